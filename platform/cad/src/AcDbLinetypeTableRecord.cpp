#include <dbfiler.h>
#include <dbsymtb.h>

#include "RxDefine.h"

GM_RX_DEFINE(AcDbLinetypeTableRecord, AcDbSymbolTableRecord, u"LTYPE")

AcDbLinetypeTableRecord::AcDbLinetypeTableRecord() = default;

Acad::ErrorStatus AcDbLinetypeTableRecord::comments(const ACHAR*& pComments) const {
  pComments = m_comments.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setComments(const ACHAR* pComments) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_comments = pComments ? pComments : u"";
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setPatternLength(double length) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!(length >= 0)) return Acad::eInvalidInput;
  m_patternLength = length;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setNumDashes(int count) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (count < 0 || count > 12) return Acad::eInvalidInput;
  m_dashes.resize(static_cast<size_t>(count), 0.0);
  return Acad::eOk;
}

double AcDbLinetypeTableRecord::dashLengthAt(int index) const {
  return index >= 0 && index < numDashes() ? m_dashes[static_cast<size_t>(index)] : 0.0;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setDashLengthAt(int index, double value) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (index < 0 || index >= numDashes()) return Acad::eInvalidIndex;
  m_dashes[static_cast<size_t>(index)] = value;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbSymbolTableRecord::dxfOutFields(f);
  writeHeader(f, "AcDbLinetypeTableRecord", 0);
  f->writeString(3, m_comments);
  f->writeInt(72, 65);
  f->writeInt(73, numDashes());
  f->writeDouble(40, m_patternLength);
  for (double dash : m_dashes) {
    f->writeDouble(49, dash);
    f->writeInt(74, 0);
  }
  return f->status();
}

Acad::ErrorStatus AcDbLinetypeTableRecord::dxfInFields(AcDbDxfFiler* f) {
  if (!readHeader(f, "AcDbLinetypeTableRecord")) return f->status();
  AcDbDxfItem item;
  int declared = 0;
  int declaredLine = 0;
  while (f->nextField(item)) {
    if (readCommon(f, item)) continue;
    switch (item.code) {
      case 3:
        f->readString(item, m_comments);
        break;
      case 40:
        f->readDouble(item, m_patternLength);
        break;
      case 73:
        f->readInt16(item, declared);
        declaredLine = item.line;
        break;
      case 49: {
        double dash = 0.0;
        if (f->readDouble(item, dash)) m_dashes.push_back(dash);
        break;
      }
      default:
        break;
    }
  }
  if (f->status() == Acad::eOk && declared != numDashes())
    f->fail(declaredLine, "the linetype declares " + std::to_string(declared) + " dashes but has " +
                              std::to_string(numDashes()));
  return f->status();
}
