/*
 * Turns a spreadsheet fill pattern into a drawing hatch and defines how a fill is created, copied
 * and moved. SetPattern looks the pattern up in the fixed table kHatches and derives name, scale
 * and angle from the entry, the active settings' unit factor and the working database's
 * measurement. The results are fixed at that call, so a later change of settings or database needs
 * another SetPattern. Both kinds of copy and move go through the one template Assign.
 */
#include "CGridInterior.h"

#include "ExcelConstants.h"
#include "GridmereSetup.h"

#include <dbapserv.h>
#include <dbmain.h>

#include <numbers>
#include <utility>

IMPLEMENT_SERIAL(CGridInterior, CObject, 1)

namespace {

struct HatchForPattern {
  int pattern;
  const WCHAR* hatch;
  double scale;  // times the base length
  double degrees;
};

constexpr HatchForPattern kHatches[] = {
    {xlPatternChecker, _T("NET"), 15, 45},
    {xlPatternCrissCross, _T("NET"), 15, 45},
    {xlPatternGrid, _T("NET"), 20, 0},
    {xlPatternLightHorizontal, _T("LINE"), 15, 0},
    {xlPatternLightVertical, _T("LINE"), 15, 90},
    {xlPatternLightDown, _T("LINE"), 15, 315},
    {xlPatternLightUp, _T("LINE"), 15, 45},
    {xlPatternHorizontal, _T("PLAST"), 10, 0},
    {xlPatternVertical, _T("PLAST"), 10, 90},
    {xlPatternUp, _T("PLAST"), 10, 45},
    {xlPatternDown, _T("PLAST"), 10, 315},
    {xlPatternGray75, _T("DOTS"), 10, 0},
    {xlPatternSemiGray75, _T("DOTS"), 10, 0},
    {xlPatternGray50, _T("DOTS"), 15, 0},
    {xlPatternGray25, _T("DOTS"), 20, 0},
    {xlPatternGray16, _T("DOTS"), 25, 0},
    {xlPatternGray8, _T("DOTS"), 40, 0},
};

// The hatch patterns are defined in inches; a metric drawing reads them in millimetres.
bool IsMetricDrawing() {
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  return pDb && pDb->measurement() == AcDb::kMetric;
}

}  // namespace

CGridInterior::CGridInterior()
    : m_nColor(0), m_nPatternColor(0), m_dScale(1), m_dAngle(10), m_nColorIndex(xlColorIndexNone) {}

template <class Source>
void CGridInterior::Assign(Source&& src) {
  // Forwarding the source before the member access makes the member an rvalue in a move, so the
  // string is moved, and a const lvalue in a copy. Forwarding src again on the next lines works
  // because each line takes a different member.
  m_nColor = std::forward<Source>(src).m_nColor;
  m_nPatternColor = std::forward<Source>(src).m_nPatternColor;
  m_strHatchPattern = std::forward<Source>(src).m_strHatchPattern;
  m_dScale = std::forward<Source>(src).m_dScale;
  m_dAngle = std::forward<Source>(src).m_dAngle;
  m_nColorIndex = std::forward<Source>(src).m_nColorIndex;
}

CGridInterior::CGridInterior(const CGridInterior& src) : CGridInterior() { Assign(src); }

CGridInterior::CGridInterior(CGridInterior&& src) noexcept : CGridInterior() { Assign(std::move(src)); }

CGridInterior& CGridInterior::operator=(const CGridInterior& src) {
  if (this != &src) Assign(src);
  return *this;
}

CGridInterior& CGridInterior::operator=(CGridInterior&& src) noexcept {
  if (this != &src) Assign(std::move(src));
  return *this;
}

void CGridInterior::SetPattern(int nPattern, int nPatternColor) {
  for (const HatchForPattern& entry : kHatches) {
    if (entry.pattern != nPattern) continue;
    double base = GridmereSetup::Active().GetUnitFactor();
    // With a unit factor of 1, xlPatternChecker gets scale 15 in an inch drawing and 15 / 25.4,
    // about 0.59, in a metric one.
    if (IsMetricDrawing()) base /= 25.4;
    m_strHatchPattern = entry.hatch;
    m_dScale = base * entry.scale;
    m_dAngle = entry.degrees * std::numbers::pi / 180;
    m_nPatternColor = nPatternColor;
    return;
  }
  m_strHatchPattern.Empty();
}
