#include "CGridCell.h"

#include "ExcelConstants.h"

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

CGridCell::CGridCell(const CGridCell& src) : CGridCell() { *this = src; }

CGridCell& CGridCell::operator=(const CGridCell& src) {
  if (this == &src) return *this;
  m_strAddress = src.m_strAddress;
  m_strMergeArea = src.m_strMergeArea;
  m_nOrientation = src.m_nOrientation;
  m_strFieldText = src.m_strFieldText;
  m_strFormula = src.m_strFormula;
  m_strText = src.m_strText;
  m_nWrapText = src.m_nWrapText;
  m_dHeight = src.m_dHeight;
  m_dWidth = src.m_dWidth;
  m_dMergeWidth = src.m_dMergeWidth;
  m_dMergeHeight = src.m_dMergeHeight;
  m_dLeft = src.m_dLeft;
  m_dTop = src.m_dTop;
  m_nHorizontalAlignment = src.m_nHorizontalAlignment;
  m_nIndentLevel = src.m_nIndentLevel;
  m_nVerticalAlignment = src.m_nVerticalAlignment;
  m_borders = src.m_borders;
  m_font = src.m_font;
  m_interior = src.m_interior;
  return *this;
}

void CGridCell::SetOrientation(int nOrientation) {
  m_nOrientation = nOrientation;
  const bool bGeneral = m_nHorizontalAlignment == xlHAlignGeneral;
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
    m_nOrientation = nOrientation + 180;
    if (bGeneral) m_nHorizontalAlignment = xlHAlignRight;
  } else if (nOrientation == 0 && bGeneral) {
    m_nHorizontalAlignment = xlHAlignLeft;
  }
}
