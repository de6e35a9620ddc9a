#include "CGridBorder.h"

#include "ExcelConstants.h"
#include "GridmereSetup.h"

IMPLEMENT_SERIAL(CGridBorder, CObject, 1)

// A fresh border has the continuous style but no linetype: it draws nothing
// until its linetype is derived.
CGridBorder::CGridBorder()
    : m_nColor(0xFFFFFF), m_dWidth(0), m_nLineStyle(xlContinuous), m_nWeight(xlThin), m_bFromCondition(false) {}

CGridBorder::CGridBorder(const CGridBorder& src) : CGridBorder() { *this = src; }

CGridBorder& CGridBorder::operator=(const CGridBorder& src) {
  if (this != &src) {
    m_strLinetype = src.m_strLinetype;
    m_nColor = src.m_nColor;
    m_dWidth = src.m_dWidth;
    m_nLineStyle = src.m_nLineStyle;
    m_nWeight = src.m_nWeight;
    m_bFromCondition = src.m_bFromCondition;
  }
  return *this;
}

void CGridBorder::UpdateWidthAndLinetype() {
  const GridmereSetup& setup = GridmereSetup::Active();
  if (m_nWeight == xlMedium)
    m_dWidth = setup.MediumLineWidth;
  else if (m_nWeight == xlThick)
    m_dWidth = setup.ThickLineWidth;
  else
    m_dWidth = 0;

  switch (m_nLineStyle) {
    case xlContinuous: m_strLinetype = _T("CONTINUOUS"); break;
    case xlDashDot: m_strLinetype = _T("DASHDOT"); break;
    case xlDashDotDot: m_strLinetype = _T("DIVIDE"); break;
    case xlDot: m_strLinetype = _T("DOT"); break;
    case xlDash: m_strLinetype = _T("DASHED"); break;
    // Not a linetype: the border renderer draws it as two strokes.
    case xlDouble: m_strLinetype = _T("Double"); break;
    default: break;
  }
}
