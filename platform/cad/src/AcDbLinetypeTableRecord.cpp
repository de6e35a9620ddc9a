/*
 * Holds a linetype as a description, a pattern length and a list of dash lengths, and moves it to
 * and from DXF. Groups that describe a dash's element are not interpreted: they are stored as code
 * and text beside the dash they follow, and written back right after its length. The dash list and
 * the element list are matched by position.
 */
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
  // The negated test also refuses NaN, for which every ordering comparison is false.
  if (!(length >= 0)) return Acad::eInvalidInput;
  m_patternLength = length;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setNumDashes(int count) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (count < 0 || count > 12) return Acad::eInvalidInput;
  // Growing the list fills the new places with 0.0, and shrinking it drops dashes from the end.
  m_dashes.resize(static_cast<size_t>(count), 0.0);
  return Acad::eOk;
}

double AcDbLinetypeTableRecord::dashLengthAt(int index) const {
  // Reading outside the list gives 0.0, while the setter reports an invalid index.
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
  writeHeader(f, "AcDbLinetypeTableRecord", m_flags);
  f->writeString(3, m_comments);
  // 65 is the character code of A, the only alignment DXF defines.
  f->writeInt(72, 65);
  f->writeInt(73, numDashes());
  f->writeDouble(40, m_patternLength);
  for (size_t i = 0; i < m_dashes.size(); ++i) {
    f->writeDouble(49, m_dashes[i]);
    if (i < m_dashElements.size() && !m_dashElements[i].empty()) {
      for (const auto& [code, text] : m_dashElements[i]) f->writeAscii(code, text);
    } else {
      // DXF expects an element type after each dash length; 0 stands for a dash without a shape or
      // text.
      f->writeInt(74, 0);
    }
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
        // Growing this list together with the dashes makes its last entry belong to the dash just
        // read, which the element groups below rely on.
        m_dashElements.resize(m_dashes.size());
        break;
      }
      case 72: {  // alignment, always "A"
        int alignment = 0;
        f->readInt16(item, alignment);
        break;
      }
      case 74: case 75: case 340: case 46: case 50: case 44: case 45: case 9:
        // Before the first dash length there is no dash to own such a group, so it is kept as an
        // ordinary field.
        if (!m_dashes.empty()) {
          m_dashElements.back().emplace_back(item.code, std::string(item.text));
          break;
        }
        f->keep(item);
        break;
      default:
        f->keep(item);
        break;
    }
  }
  // The count can only be checked once all dashes are in. A declared 4 with three dashes fails at
  // the line of the 73 group, and a missing 73 counts as 0.
  if (f->status() == Acad::eOk && declared != numDashes())
    f->fail(declaredLine, "the linetype declares " + std::to_string(declared) + " dashes but has " +
                              std::to_string(numDashes()));
  return f->status();
}
