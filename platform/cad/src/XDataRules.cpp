/*
 * Measures, checks and merges chains of extended data, in which items follow the name of the
 * application they belong to. The check walks a chain once, stops at the first broken rule and
 * measures strings in UTF-8 bytes rather than characters. The merge cuts the old and new chains
 * into segments by application, chooses between them by name and copies only those that remain. It
 * applies none of the check's rules, so a chain's validity has to be settled beforehand.
 */
#include "XDataRules.h"

#include <acutads.h>
#include <gm/Utf.h>
#include <tchar.h>

#include <vector>

#include "DatabaseAccess.h"
#include "ResbufUtil.h"
#include "SymbolTableAccess.h"

namespace gm::cad {

// Counts the bytes without converting the text; null counts as 0. For example, é takes 2 and €
// takes 3, so the two together give 5.
size_t Utf8Length(const ACHAR* text) {
  size_t n = 0;
  for (const ACHAR* p = text; p && *p; ++p) {
    const char16_t c = *p;
    if (c < 0x80) {
      n += 1;
    } else if (c < 0x800) {
      n += 2;
    } else if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      n += 4;
      // The pair is two units but one character, so its second unit must not be counted again.
      ++p;
    } else {
      // A surrogate without its partner also ends up here and counts as three.
      n += 3;
    }
  }
  return n;
}

// Each item adds 2 plus an amount that depends on its kind: a string of three ASCII letters gives
// 2 + 2 + 3 = 7 and a real 2 + 8 = 10, so a chain of both measures 17.
size_t XDataSize(const resbuf* rb) {
  size_t size = 0;
  for (; rb; rb = rb->rbnext) {
    size += 2;
    switch (KindOfCode(rb->restype)) {
      case ValueKind::kString:
        size += 2 + Utf8Length(rb->resval.rstring);
        break;
      case ValueKind::kBinary:
        // A negative length counts as 0; cast directly to size_t it would become a huge size.
        size += 2 + static_cast<size_t>(rb->resval.rbinary.clen > 0 ? rb->resval.rbinary.clen : 0);
        break;
      case ValueKind::kHandle:
        size += 8;
        break;
      case ValueKind::kPoint:
        size += 24;
        break;
      case ValueKind::kReal:
        size += 8;
        break;
      case ValueKind::kInt16:
        size += 2;
        break;
      default:
        size += 4;
        break;
    }
  }
  return size;
}

// The message is written only on refusal and is left untouched on eOk; pMessage may be null. As
// the first item must be an application name to look up, a chain cannot pass with a null pDb.
Acad::ErrorStatus CheckXDataChain(const resbuf* rb, AcDbDatabase* pDb, std::string* pMessage) {
  auto refuse = [pMessage](Acad::ErrorStatus es, const std::string& why) {
    if (pMessage) *pMessage = why;
    return es;
  };
  if (!rb) return refuse(Acad::eInvalidInput, "no extended data");
  if (rb->restype != AcDb::kDxfRegAppName)
    return refuse(Acad::eInvalidInput, "extended data must begin with an application name (1001)");
  int depth = 0;
  for (; rb; rb = rb->rbnext) {
    const int code = rb->restype;
    if (!IsXDataCode(code)) return refuse(Acad::eInvalidDxfCode, "group code " + std::to_string(code) + " is no extended-data code");
    switch (code) {
      case AcDb::kDxfRegAppName: {
        // A list may not run on into the next application's data, so depth must be back at 0 here.
        if (depth != 0) return refuse(Acad::eInvalidInput, "a 1002 list is not closed");
        const ACHAR* name = rb->resval.rstring;
        if (!name || !*name) return refuse(Acad::eInvalidInput, "an application name is empty");
        if (!pDb) return refuse(Acad::eNoDatabase, "no database to look the application up in");
        if (FindRecord(pDb, DatabaseAccess::Impl(pDb).regAppTable, name).isNull())
          return refuse(Acad::eRegappIdNotFound, "application \"" + gm::ToUtf8(name) + "\" is not registered");
        break;
      }
      case AcDb::kDxfXdControlString: {
        const ACHAR* s = rb->resval.rstring;
        if (s && wcscmp(s, u"{") == 0) {
          ++depth;
        } else if (s && wcscmp(s, u"}") == 0) {
          // Tested at each closing brace, because the final test of depth alone would accept a }
          // followed by a {.
          if (--depth < 0) return refuse(Acad::eInvalidInput, "a 1002 \"}\" closes no list");
        } else {
          return refuse(Acad::eInvalidInput, "a 1002 control string must be \"{\" or \"}\"");
        }
        break;
      }
      case AcDb::kDxfXdAsciiString:
        // The limit is on encoded bytes: 200 characters of two bytes each make 400 and are
        // refused.
        if (Utf8Length(rb->resval.rstring) > kMaxXDataStringBytes)
          return refuse(Acad::eStringTooLong, "a 1000 string holds more than 255 bytes");
        break;
      case AcDb::kDxfXdBinaryChunk:
        if (rb->resval.rbinary.clen < 0 || static_cast<size_t>(rb->resval.rbinary.clen) > kMaxBinaryChunkBytes)
          return refuse(Acad::eInvalidInput, "a 1004 chunk holds more than 127 bytes");
        break;
      case AcDb::kDxfXdHandle:
        // Only the handle itself is tested here, not whether an object has it.
        if (AcDbHandle(rb->resval.rstring ? rb->resval.rstring : u"").isNull())
          return refuse(Acad::eInvalidInput, "a 1005 item holds no handle");
        break;
      default:
        break;
    }
  }
  if (depth != 0) return refuse(Acad::eInvalidInput, "a 1002 list is not closed");
  return Acad::eOk;
}

namespace {

// Both pointers borrow from a chain, which must outlive the segment. When they are equal, the
// segment is a single item, which MergeXData takes as a request to remove that application's data.
struct AppSegment {
  const resbuf* first;  // the 1001 item
  const resbuf* last;   // the segment's last item
};

std::vector<AppSegment> Segments(const resbuf* rb) {
  std::vector<AppSegment> out;
  for (; rb; rb = rb->rbnext) {
    // The test for an empty list opens a segment even if the chain does not begin with a 1001
    // item, so back() below has an element.
    if (rb->restype == AcDb::kDxfRegAppName || out.empty()) out.push_back({rb, rb});
    else out.back().last = rb;
  }
  return out;
}

const ACHAR* AppName(const AppSegment& s) {
  return s.first->restype == AcDb::kDxfRegAppName && s.first->resval.rstring ? s.first->resval.rstring : u"";
}

}  // namespace

// New segments replace old ones of the same name, ignoring case, in their old place; others go to
// the end. With old A(1), B(2) and new B alone, C(3), the result is A(1), C(3). A bare name that
// matches nothing is ignored. Neither input is changed, and the result is null when no segment
// remains.
resbuf* MergeXData(const resbuf* pOld, const resbuf* pNew) {
  std::vector<AppSegment> result = Segments(pOld);
  for (const AppSegment& incoming : Segments(pNew)) {
    bool placed = false;
    for (size_t i = 0; i < result.size(); ++i) {
      if (_wcsicmp(AppName(result[i]), AppName(incoming)) != 0) continue;
      if (incoming.first == incoming.last) result.erase(result.begin() + static_cast<long>(i));
      else result[i] = incoming;
      placed = true;
      break;
    }
    if (!placed && incoming.first != incoming.last) result.push_back(incoming);
  }
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (const AppSegment& s : result) {
    for (const resbuf* rb = s.first;; rb = rb->rbnext) {
      *tail = CopyRb(rb);
      // Points at the link to fill next, so the first copy needs no special case.
      tail = &(*tail)->rbnext;
      // Tested before moving on, since a segment's last item may still link to the next
      // application's data.
      if (rb == s.last) break;
    }
  }
  return head;
}

}  // namespace gm::cad
