/*
 * Holds a chain of result buffers as free-form data and carries it to and from DXF. The record
 * owns its chain: callers receive copies, setFromRbChain stores a copy, and the destructor
 * releases it. Both ways in, from a caller or from a file, admit only group codes that
 * IsXrecordDataCode accepts.
 */
#include <acutads.h>
#include <dbfiler.h>
#include <dbxrecrd.h>

#include "GroupCodes.h"
#include "ResbufUtil.h"
#include "RxDefine.h"

GM_RX_DEFINE(AcDbXrecord, AcDbObject, u"XRECORD")

AcDbXrecord::AcDbXrecord() = default;

AcDbXrecord::~AcDbXrecord() {
  if (m_pData) acutRelRb(m_pData);
}

Acad::ErrorStatus AcDbXrecord::rbChain(resbuf** ppRb, AcDbDatabase*) const {
  if (!ppRb) return Acad::eInvalidInput;
  *ppRb = gm::cad::CopyRbChain(m_pData);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbXrecord::setFromRbChain(const resbuf& pRb, AcDbDatabase*) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // The whole chain is checked before anything is replaced, so a bad node near the end leaves the
  // old data intact. A binary length of 127 passes and 128 is refused.
  for (const resbuf* rb = &pRb; rb; rb = rb->rbnext) {
    if (!gm::cad::IsXrecordDataCode(rb->restype)) return Acad::eInvalidDxfCode;
    if (gm::cad::KindOfCode(rb->restype) == gm::cad::ValueKind::kBinary &&
        (rb->resval.rbinary.clen < 0 || rb->resval.rbinary.clen > 127))
      return Acad::eInvalidResBuf;
  }
  resbuf* pCopy = gm::cad::CopyRbChain(&pRb);
  if (m_pData) acutRelRb(m_pData);
  m_pData = pCopy;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbXrecord::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbObject::dxfOutFields(f);
  f->writeSubclass("AcDbXrecord");
  f->writeInt(280, m_cloning);
  f->writeChain(m_pData);
  return f->status();
}

Acad::ErrorStatus AcDbXrecord::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbObject::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbXrecord")) return f->status();
  AcDbDxfItem item;
  // The cloning flag leads the record; everything after it is data.
  if (f->next(item)) {
    // An item that is not the flag goes back to the filer, so the loop below reads it as the first
    // piece of data.
    if (item.code == 280) f->readInt16(item, m_cloning);
    else f->pushBack();
  }
  // tail points at the link to fill next, so nodes are appended in file order without walking the
  // chain. Nodes read before a failure stay attached and are released with the record.
  resbuf** tail = &m_pData;
  while (f->status() == Acad::eOk && f->nextField(item)) {
    if (!gm::cad::IsXrecordDataCode(item.code))
      return f->fail(item, "group code " + std::to_string(item.code) + " cannot stand in xrecord data"), f->status();
    resbuf* rb = nullptr;
    if (!f->readResbuf(item, rb)) break;
    *tail = rb;
    tail = &rb->rbnext;
  }
  return f->status();
}
