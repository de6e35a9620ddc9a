// How spreadsheet colours become drawing colours, and the colour modes of borders
// and texts.
#include "GMUtiAcad.h"
#include "GridmereSetup.h"

#include <UtiFunc.h>

#include <climits>

namespace {

constexpr int kWhite = 0xFFFFFF;

int Red(int nRGB) { return nRGB & 0xFF; }
int Green(int nRGB) { return (nRGB >> 8) & 0xFF; }
int Blue(int nRGB) { return (nRGB >> 16) & 0xFF; }

AcCmColor IndexColor(int nIndex) {
  AcCmColor color;
  color.setColorIndex(static_cast<Adesk::UInt16>(nIndex));
  return color;
}

// A colour of the spreadsheet in the drawing: a true colour, or the nearest index
// when the settings ask for indexes.
AcCmColor RGBColor(int nRGB) {
  if (!GridmereSetup::Active().ShadingColorOpt) return IndexColor(CGMUtiAcad::NearestColorIndex(nRGB));
  AcCmColor color;
  color.setRGB(static_cast<Adesk::UInt8>(Red(nRGB)), static_cast<Adesk::UInt8>(Green(nRGB)),
               static_cast<Adesk::UInt8>(Blue(nRGB)));
  return color;
}

// Mode 1 of borders and texts: black shows as the foreground colour 7.
AcCmColor ColorOfMode1(int nRGB) { return nRGB == 0 ? IndexColor(7) : RGBColor(nRGB); }

// A fixed index of mode 2; an index outside the palette leaves the colour ByLayer.
AcCmColor ColorOfIndex(int nIndex) {
  AcCmColor color;
  if (nIndex >= 1 && nIndex <= 255) color.setColorIndex(static_cast<Adesk::UInt16>(nIndex));
  return color;
}

}  // namespace

int CGMUtiAcad::NearestColorIndex(int nRGB) {
  const int r = Red(nRGB), g = Green(nRGB), b = Blue(nRGB);
  if ((nRGB & kWhite) == kWhite) return 255;
  if ((nRGB & kWhite) == 0) return 250;
  const bool bGrey = r == g && g == b;
  int nBest = 7;
  long long nBestDistance = LLONG_MAX;
  for (int i = 1; i <= 255; ++i) {
    const Adesk::UInt32 entry = AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(i));
    const int er = static_cast<int>((entry >> 16) & 0xFF), eg = static_cast<int>((entry >> 8) & 0xFF),
              eb = static_cast<int>(entry & 0xFF);
    if ((er == eg && eg == eb) != bGrey) continue;
    const long long distance = static_cast<long long>(er - r) * (er - r) + static_cast<long long>(eg - g) * (eg - g) +
                               static_cast<long long>(eb - b) * (eb - b);
    if (distance < nBestDistance) {
      nBestDistance = distance;
      nBest = i;
    }
  }
  return nBest;
}

AcCmColor CGMUtiAcad::GetBorderColor(int nRGB, double& dWidth) {
  const GridmereSetup& setup = GridmereSetup::Active();
  switch (setup.LineClrOpt) {
    case 1: return ColorOfMode1(nRGB);
    case 2: {
      const int nIndex = CUtiFunc::IsGreater(dWidth, 1e-6) ? setup.ThickColorIndex : setup.ThinColorIndex;
      // Such lines differ by colour only.
      dWidth = 0;
      return ColorOfIndex(nIndex);
    }
    default: return AcCmColor();
  }
}

void CGMUtiAcad::ApplyBorderColor(AcDbEntity* pEntity, int nRGB, double& dWidth) {
  const AcCmColor color = GetBorderColor(nRGB, dWidth);
  if (pEntity) pEntity->setColor(color);
}

AcCmColor CGMUtiAcad::GetTextColor(int nRGB, bool bBold) {
  const GridmereSetup& setup = GridmereSetup::Active();
  switch (setup.TextClrOpt) {
    case 1: return ColorOfMode1(nRGB);
    case 2: return ColorOfIndex(bBold ? setup.BoldColorIndex : setup.RegularColorIndex);
    default: return AcCmColor();
  }
}

void CGMUtiAcad::ApplyTextColor(AcDbEntity* pEntity, int nRGB, bool bBold) {
  if (pEntity) pEntity->setColor(GetTextColor(nRGB, bBold));
}

AcCmColor CGMUtiAcad::GetFillColor(int nRGB) {
  if (GridmereSetup::Active().FillColorByLayer) return AcCmColor();
  // Black fills show in dark grey.
  return nRGB == 0 ? IndexColor(250) : RGBColor(nRGB);
}

AcCmColor CGMUtiAcad::GetPatternColor(int nRGB) {
  if (GridmereSetup::Active().FillColorByLayer) return AcCmColor();
  return ColorOfMode1(nRGB);
}
