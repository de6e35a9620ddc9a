/*
 * Holds the look of one cell edge and derives its drawing width and linetype from the
 * spreadsheet's weight and style. The setters store values without deriving anything, so
 * UpdateWidthAndLinetype has to run after the weight, the style or the line width settings change.
 * All copying and moving goes through Assign.
 */
#include "CGridBorder.h"

#include <utility>

#include "ExcelConstants.h"
#include "GridmereSetup.h"

IMPLEMENT_SERIAL(CGridBorder, CObject, 1)

// A fresh border has the continuous style but no linetype: it draws nothing
// until its linetype is derived.
CGridBorder::CGridBorder()
    : m_nColor(0xFFFFFF), m_dWidth(0), m_nLineStyle(xlContinuous), m_nWeight(xlThin), m_bFromCondition(false) {}

template <class Source>
void CGridBorder::Assign(Source&& src) {
  // Forwarding src repeatedly is fine because each line takes just one member from it. A new
  // member must be added here, or copies will lose it.
  m_strLinetype = std::forward<Source>(src).m_strLinetype;
  m_nColor = std::forward<Source>(src).m_nColor;
  m_dWidth = std::forward<Source>(src).m_dWidth;
  m_nLineStyle = std::forward<Source>(src).m_nLineStyle;
  m_nWeight = std::forward<Source>(src).m_nWeight;
  m_bFromCondition = std::forward<Source>(src).m_bFromCondition;
}

// Delegating to the default constructor avoids CObject's copy constructor, which cannot be used.
CGridBorder::CGridBorder(const CGridBorder& src) : CGridBorder() { Assign(src); }

CGridBorder::CGridBorder(CGridBorder&& src) noexcept : CGridBorder() { Assign(std::move(src)); }

CGridBorder& CGridBorder::operator=(const CGridBorder& src) {
  if (this != &src) Assign(src);
  return *this;
}

CGridBorder& CGridBorder::operator=(CGridBorder&& src) noexcept {
  if (this != &src) Assign(std::move(src));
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
    // On a fresh border the linetype stays empty; on a reused one the previous name remains.
    default: break;
  }
}
