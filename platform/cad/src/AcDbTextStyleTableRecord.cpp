/*
 * Keeps the properties of one text style and carries them to and from DXF. The setters ask for
 * write access first, check the range where there is one and assign last, so a refused call leaves
 * the record as it was. File names, sizes and angle are members that the two DXF methods write and
 * read. The typeface with its bold, italic, charset and pitch values has no member here: setFont
 * packs it into the record's extended data and font unpacks it from there.
 */
#include <acutads.h>
#include <dbfiler.h>
#include <dbsymtb.h>

#include "DatabaseAccess.h"
#include "ResbufUtil.h"
#include "RxDefine.h"
#include "XDataRules.h"

using gm::cad::DatabaseAccess;

GM_RX_DEFINE(AcDbTextStyleTableRecord, AcDbSymbolTableRecord, u"STYLE")

namespace {
// Both style bits lie above the low 16 bits, which hold the charset (bits 8 to 15) and the pitch
// and family (bits 0 to 7), so all four values share one integer.
constexpr Adesk::Int32 kItalic = 0x1000000;
constexpr Adesk::Int32 kBold = 0x2000000;
}  // namespace

AcDbTextStyleTableRecord::AcDbTextStyleTableRecord() = default;

Acad::ErrorStatus AcDbTextStyleTableRecord::fileName(const ACHAR*& pFileName) const {
  // The caller gets a pointer into the member string, not a copy; it goes stale when the name is
  // set again or the record is destroyed.
  pFileName = m_fileName.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setFileName(const ACHAR* pFileName) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // Null is stored as an empty name, since a string cannot be assigned from a null pointer.
  m_fileName = pFileName ? pFileName : u"";
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::bigFontFileName(const ACHAR*& pFileName) const {
  pFileName = m_bigFontFileName.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setBigFontFileName(const ACHAR* pFileName) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_bigFontFileName = pFileName ? pFileName : u"";
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setTextSize(double size) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // The negated comparison also refuses NaN, which a plain size < 0 would let through. Zero is
  // accepted here, but not by setPriorSize.
  if (!(size >= 0)) return Acad::eInvalidInput;
  m_textSize = size;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setXScale(double scale) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!(scale > 0)) return Acad::eInvalidInput;
  m_xScale = scale;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setObliquingAngle(double angle) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_obliquingAngle = angle;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setPriorSize(double size) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!(size > 0)) return Acad::eInvalidInput;
  m_priorSize = size;
  return Acad::eOk;
}

// Takes the first string and the first 32-bit integer of the "ACAD" data and ignores later ones.
// Without such data the result is still eOk, with an empty face, both styles false and zero
// numbers. The typeface is a new string that the caller must release.
Acad::ErrorStatus AcDbTextStyleTableRecord::font(ACHAR*& pTypeface, bool& bold, bool& italic, int& charset,
                                                 int& pitchAndFamily) const {
  std::u16string face;
  Adesk::Int32 flags = 0;
  if (resbuf* pChain = xData(u"ACAD")) {
    bool haveFace = false, haveFlags = false;
    // The walk starts at the second node because the first one carries the application name, which
    // would otherwise be taken for the face.
    for (const resbuf* rb = pChain->rbnext; rb; rb = rb->rbnext) {
      if (rb->restype == AcDb::kDxfXdAsciiString && !haveFace) {
        face = rb->resval.rstring ? rb->resval.rstring : u"";
        haveFace = true;
      } else if (rb->restype == AcDb::kDxfXdInteger32 && !haveFlags) {
        flags = rb->resval.rlong;
        haveFlags = true;
      }
    }
    acutRelRb(pChain);
  }
  pTypeface = acutNewString(face.c_str());
  bold = (flags & kBold) != 0;
  italic = (flags & kItalic) != 0;
  charset = (flags >> 8) & 0xFF;
  pitchAndFamily = flags & 0xFF;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setFont(const ACHAR* pTypeface, bool bold, bool italic, int charset,
                                                    int pitchAndFamily) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  resbuf* pChain = gm::cad::NewStringRb(AcDb::kDxfRegAppName, u"ACAD");
  if (pTypeface && *pTypeface) {
    pChain->rbnext = gm::cad::NewStringRb(AcDb::kDxfXdAsciiString, pTypeface);
    pChain->rbnext->rbnext = acutNewRb(AcDb::kDxfXdInteger32);
    // Bold and italic with charset 204 and pitch 34 give 0x300CC22. The masks keep an oversized
    // charset or pitch from spilling into neighbouring bits.
    pChain->rbnext->rbnext->resval.rlong =
        (bold ? kBold : 0) | (italic ? kItalic : 0) | ((charset & 0xFF) << 8) | (pitchAndFamily & 0xFF);
  }
  // The face lives in the style's extended data of application "ACAD", as the host keeps it.
  resbuf* pOld = xData();
  // The merge joins the new "ACAD" chain with the existing data. Both inputs are released right
  // after it, so the merged chain must not share nodes with either.
  DatabaseAccess::TakeXData(this, gm::cad::MergeXData(pOld, pChain));
  if (pOld) acutRelRb(pOld);
  acutRelRb(pChain);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbSymbolTableRecord::dxfOutFields(f);
  writeHeader(f, "AcDbTextStyleTableRecord", m_flags);
  f->writeDouble(40, m_textSize);
  f->writeDouble(41, m_xScale);
  f->writeAngle(50, m_obliquingAngle);
  f->writeInt(71, m_generation);
  f->writeDouble(42, m_priorSize);
  f->writeString(3, m_fileName);
  f->writeString(4, m_bigFontFileName);
  return f->status();
}

Acad::ErrorStatus AcDbTextStyleTableRecord::dxfInFields(AcDbDxfFiler* f) {
  if (!readHeader(f, "AcDbTextStyleTableRecord")) return f->status();
  AcDbDxfItem item;
  while (f->nextField(item)) {
    // Codes claimed by readCommon never reach the switch; codes unknown to both are handed to
    // keep.
    if (readCommon(f, item)) continue;
    switch (item.code) {
      case 40: f->readDouble(item, m_textSize); break;
      case 41: f->readDouble(item, m_xScale); break;
      case 50: f->readAngle(item, m_obliquingAngle); break;
      case 71: f->readInt16(item, m_generation); break;
      case 42: f->readDouble(item, m_priorSize); break;
      case 3: f->readString(item, m_fileName); break;
      case 4: f->readString(item, m_bigFontFileName); break;
      default: f->keep(item); break;
    }
  }
  return f->status();
}
