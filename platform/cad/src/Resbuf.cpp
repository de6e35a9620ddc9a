/*
 * Builds, copies and frees chains of result buffers linked through rbnext. KindOfRestype tells
 * which member of the resval union an item uses, and copying, building and releasing all branch on
 * it, so they must agree on the kinds that own memory: strings, handles and binary data. Items and
 * their data come from malloc or calloc and go back through free.
 */
#include <acutads.h>
#include <tchar.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ResbufUtil.h"

namespace gm::cad {

// Values not listed here are taken as group codes. A type that owns memory must get its kind here,
// or copies would share its pointer and acutRelRb would not free it.
ValueKind KindOfRestype(int t) {
  switch (t) {
    case RTSTR:
    case RTDXF0:  // a selection filter's entity type
    case -4:      // a selection filter's operator
      return ValueKind::kString;
    case RTREAL:
    case RTANG:
      return ValueKind::kReal;
    case RTSHORT:
      return ValueKind::kInt16;
    case RTLONG:
      return ValueKind::kInt32;
    case RTPOINT:
    case RT3DPOINT:
      return ValueKind::kPoint;
    case RTENAME:
    case RTPICKS:
      return ValueKind::kObjectId;
    default:
      return KindOfCode(t);
  }
}

resbuf* CopyRb(const resbuf* p) {
  resbuf* q = acutNewRb(p->restype);
  // This also copies the source's pointers. Strings and binary data get their own memory below,
  // since two items with one pointer would free it twice.
  q->resval = p->resval;
  switch (KindOfRestype(p->restype)) {
    case ValueKind::kString:
    case ValueKind::kHandle:
      q->resval.rstring = acutNewString(p->resval.rstring);
      break;
    case ValueKind::kBinary:
      q->resval.rbinary.buf = nullptr;
      if (p->resval.rbinary.clen > 0 && p->resval.rbinary.buf) {
        q->resval.rbinary.buf = static_cast<char*>(std::malloc(static_cast<size_t>(p->resval.rbinary.clen)));
        std::memcpy(q->resval.rbinary.buf, p->resval.rbinary.buf, static_cast<size_t>(p->resval.rbinary.clen));
      } else {
        q->resval.rbinary.clen = 0;
      }
      break;
    default:
      break;
  }
  return q;
}

resbuf* CopyRbChain(const resbuf* p) {
  resbuf* head = nullptr;
  // tail points at the link to fill next, first head and then the newest item's rbnext, so the
  // order is kept and an empty chain gives null.
  resbuf** tail = &head;
  for (; p; p = p->rbnext) {
    *tail = CopyRb(p);
    tail = &(*tail)->rbnext;
  }
  return head;
}

resbuf* NewStringRb(int restype, const ACHAR* text) {
  resbuf* rb = acutNewRb(restype);
  rb->resval.rstring = acutNewString(text ? text : u"");
  return rb;
}

resbuf* NewBinaryRb(int restype, const void* bytes, short length) {
  resbuf* rb = acutNewRb(restype);
  rb->resval.rbinary.clen = length;
  if (length > 0) {
    rb->resval.rbinary.buf = static_cast<char*>(std::malloc(static_cast<size_t>(length)));
    std::memcpy(rb->resval.rbinary.buf, bytes, static_cast<size_t>(length));
  }
  return rb;
}

}  // namespace gm::cad

using gm::cad::KindOfRestype;
using gm::cad::ValueKind;

resbuf* acutNewRb(int restype) {
  auto* rb = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
  rb->restype = static_cast<short>(restype);
  return rb;
}

int acutRelRb(resbuf* pRb) {
  if (!pRb) return RTERROR;
  while (pRb) {
    // The link has to be read before its item is freed.
    resbuf* next = pRb->rbnext;
    switch (KindOfRestype(pRb->restype)) {
      case ValueKind::kString:
      case ValueKind::kHandle:
        std::free(pRb->resval.rstring);
        break;
      case ValueKind::kBinary:
        std::free(pRb->resval.rbinary.buf);
        break;
      default:
        break;
    }
    std::free(pRb);
    pRb = next;
  }
  return RTNORM;
}

ACHAR* acutNewString(const ACHAR* pInput) {
  if (!pInput) return nullptr;
  const size_t n = wcslen(pInput) + 1;
  auto* copy = static_cast<ACHAR*>(std::malloc(n * sizeof(ACHAR)));
  std::memcpy(copy, pInput, n * sizeof(ACHAR));
  return copy;
}

Acad::ErrorStatus acutUpdString(const ACHAR* pSource, ACHAR*& pDest) {
  // The copy is made before the old string is freed, so pSource may point into pDest.
  ACHAR* copy = acutNewString(pSource);
  std::free(pDest);
  pDest = copy;
  return Acad::eOk;
}

void acutDelString(ACHAR*& pString) {
  std::free(pString);
  pString = nullptr;
}

// Reads type and value pairs up to a 0 or RTNONE; markers such as RTLB take no value. Because 0
// ends the list, an entity type has to be passed as RTDXF0. A list without items gives null.
resbuf* acutBuildList(int rtype, ...) {
  va_list args;
  va_start(args, rtype);
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (int type = rtype; type != 0 && type != RTNONE; type = va_arg(args, int)) {
    resbuf* rb = nullptr;
    switch (type) {
      case RTLB:
      case RTLE:
      case RTDOTE:
      case RTNIL:
      case RTT:
      case -3:  // a selection filter's extended-data marker
        rb = acutNewRb(type);
        break;
      default:
        switch (KindOfRestype(type)) {
          case ValueKind::kString:
          case ValueKind::kHandle:
            rb = gm::cad::NewStringRb(type, va_arg(args, const ACHAR*));
            break;
          case ValueKind::kReal:
            rb = acutNewRb(type);
            rb->resval.rreal = va_arg(args, double);
            break;
          case ValueKind::kInt16:
          case ValueKind::kBool:
            rb = acutNewRb(type);
            // A short passed through the ellipsis arrives as an int and must be read as one.
            rb->resval.rint = static_cast<short>(va_arg(args, int));
            break;
          case ValueKind::kInt32:
            rb = acutNewRb(type);
            rb->resval.rlong = va_arg(args, Adesk::Int32);
            break;
          case ValueKind::kPoint: {
            rb = acutNewRb(type);
            const double* p = va_arg(args, const double*);
            rb->resval.rpoint[0] = p[0];
            rb->resval.rpoint[1] = p[1];
            // RTPOINT reads two doubles, so {3, 4} becomes 3, 4, 0; the other point types need
            // three.
            rb->resval.rpoint[2] = (type == RTPOINT) ? 0.0 : p[2];
            break;
          }
          default:
            std::fprintf(stderr, "acutBuildList: type code %d is not supported\n", type);
            va_end(args);
            // The size of an unknown value cannot be told, so nothing after it can be read; the
            // items built so far are released.
            if (head) acutRelRb(head);
            return nullptr;
        }
    }
    *tail = rb;
    tail = &rb->rbnext;
  }
  va_end(args);
  return head;
}
