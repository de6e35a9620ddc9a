/*
 * Stores the data of one cell and keeps its orientation and horizontal alignment consistent. Most
 * values are set without any checks; SetOrientation is the exception, since it reads the alignment
 * and may replace it. Copying and moving run through Assign, which also hands over the shared
 * borders, font and fill.
 */
#include "CGridCell.h"

#include "ExcelConstants.h"

#include <utility>

IMPLEMENT_SERIAL(CGridCell, CObject, 1)

CGridCell::CGridCell()
    : m_nOrientation(xlHorizontal),
      m_nWrapText(0),
      m_dHeight(0),
      m_dWidth(0),
      m_dMergeWidth(0),
      m_dMergeHeight(0),
      m_dLeft(0),
      m_dTop(0),
      m_nHorizontalAlignment(xlHAlignLeft),
      m_nIndentLevel(0),
      m_nVerticalAlignment(xlVAlignBottom) {}

template <class Source>
void CGridCell::Assign(Source&& src) {
  // Each member is listed by hand, so a new one must be added here or it keeps its old value in
  // the target.
  m_strAddress = std::forward<Source>(src).m_strAddress;
  m_strMergeArea = std::forward<Source>(src).m_strMergeArea;
  m_nOrientation = std::forward<Source>(src).m_nOrientation;
  m_strFieldText = std::forward<Source>(src).m_strFieldText;
  m_strFormula = std::forward<Source>(src).m_strFormula;
  m_strText = std::forward<Source>(src).m_strText;
  m_nWrapText = std::forward<Source>(src).m_nWrapText;
  m_dHeight = std::forward<Source>(src).m_dHeight;
  m_dWidth = std::forward<Source>(src).m_dWidth;
  m_dMergeWidth = std::forward<Source>(src).m_dMergeWidth;
  m_dMergeHeight = std::forward<Source>(src).m_dMergeHeight;
  m_dLeft = std::forward<Source>(src).m_dLeft;
  m_dTop = std::forward<Source>(src).m_dTop;
  m_nHorizontalAlignment = std::forward<Source>(src).m_nHorizontalAlignment;
  m_nIndentLevel = std::forward<Source>(src).m_nIndentLevel;
  m_nVerticalAlignment = std::forward<Source>(src).m_nVerticalAlignment;
  m_borders = std::forward<Source>(src).m_borders;
  m_font = std::forward<Source>(src).m_font;
  m_interior = std::forward<Source>(src).m_interior;
}

CGridCell::CGridCell(const CGridCell& src) : CGridCell() { Assign(src); }

CGridCell::CGridCell(CGridCell&& src) noexcept : CGridCell() { Assign(std::move(src)); }

CGridCell& CGridCell::operator=(const CGridCell& src) {
  if (this != &src) Assign(src);
  return *this;
}

CGridCell& CGridCell::operator=(CGridCell&& src) noexcept {
  if (this != &src) Assign(std::move(src));
  return *this;
}

void CGridCell::SetOrientation(int nOrientation) {
  m_nOrientation = nOrientation;
  // True only if a general alignment was set beforehand; a new cell starts left aligned, and an
  // explicit alignment is left alone.
  const bool bGeneral = m_nHorizontalAlignment == xlHAlignGeneral;
  // Excel's named orientations are large negative numbers. They must be sorted out before the sign
  // test below, which would otherwise treat them as angles.
  switch (nOrientation) {
    case xlUpward:
    case xlDownward:
    case xlHorizontal:
      return;
    case xlVertical:
      if (bGeneral) m_nHorizontalAlignment = xlHAlignCenter;
      return;
    default:
      break;
  }
  // An angle: a general alignment follows the side the text leans to, and
  // negative angles are kept as their counterpart in 0..180.
  if (nOrientation < 0) {
    // An angle of -30 is stored as 150 and -90 as 90. Positive angles are stored unchanged and
    // keep a general alignment.
    m_nOrientation = nOrientation + 180;
    if (bGeneral) m_nHorizontalAlignment = xlHAlignRight;
  } else if (nOrientation == 0 && bGeneral) {
    m_nHorizontalAlignment = xlHAlignLeft;
  }
}
