// Colours: nearest palette index and the colour modes of borders, texts, fills
// and patterns.
#include "GridFixture.h"

#include <gm/CompilerWarnings.h>

using namespace gridtest;

namespace {

std::string Describe(const AcCmColor& color) {
  if (color.isByLayer()) return "ByLayer";
  GM_BEGIN_GCC12_STRING_CONCAT
  if (color.isByACI()) return "i" + std::to_string(color.colorIndex());
  GM_END_GCC12_STRING_CONCAT
  return "rgb(" + std::to_string(color.red()) + "," + std::to_string(color.green()) + "," +
         std::to_string(color.blue()) + ")";
}

bool IsGreyEntry(int nIndex) {
  const Adesk::UInt32 rgb = AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(nIndex));
  return (rgb & 0xFF) == ((rgb >> 8) & 0xFF) && (rgb & 0xFF) == ((rgb >> 16) & 0xFF);
}

class GridColor : public GridTest {};

TEST_F(GridColor, NearestColorIndexKeepsGreysApart) {
  const struct {
    int rgb;
    int index;
  } cases[] = {
      {0x808080, 8},    // a grey finds the grey entry
      {0x0000FF, 1},    // pure red (red in the lowest byte): 1 and 10 tie, the lower wins
      {0x00FF00, 3},    // green
      {0xFF0000, 5},    // blue
      {0xFFFFFF, 255},  // white
      {0x000000, 250},  // black
      {0x010101, 250},  // near black: the darkest grey
      {0x838383, 253},  // grey 131 lies nearer 130 than 128
  };
  for (const auto& c : cases) EXPECT_EQ(CGMUtiAcad::NearestColorIndex(c.rgb), c.index) << std::hex << c.rgb;

  // Nearly grey but not grey: never a grey entry, and a grey never a coloured one.
  EXPECT_FALSE(IsGreyEntry(CGMUtiAcad::NearestColorIndex(0x808081)));
  EXPECT_TRUE(IsGreyEntry(CGMUtiAcad::NearestColorIndex(0x404040)));
}

struct BorderColorCase {
  int lineClrOpt;
  int shadingColorOpt;
  int thickColorIndex;
  int rgb;
  double width;
  const char* color;
  double widthAfter;
};

const BorderColorCase kBorderColorCases[] = {
    {1, 1, 5, 0x000000, 1.5, "i7", 1.5},
    {1, 1, 5, 0x0000FF, 0, "rgb(255,0,0)", 0},
    {1, 0, 5, 0x0000FF, 0, "i1", 0},
    {1, 0, 5, 0xFFFFFF, 0, "i255", 0},
    // Mode 2 tells thick from thin by colour only.
    {2, 1, 5, 0x0000FF, 0, "i3", 0},
    {2, 1, 5, 0x0000FF, 1.5, "i5", 0},
    {2, 1, 300, 0x0000FF, 2.25, "ByLayer", 0},
    {0, 1, 5, 0x0000FF, 2.25, "ByLayer", 2.25},
};

TEST_F(GridColor, BorderColourModes) {
  CGridmere table;
  GridmereSetup& setup = table.GetSetup();
  setup.ThinColorIndex = 3;
  for (const BorderColorCase& c : kBorderColorCases) {
    setup.LineClrOpt = c.lineClrOpt;
    setup.ShadingColorOpt = c.shadingColorOpt;
    setup.ThickColorIndex = c.thickColorIndex;
    double width = c.width;
    EXPECT_EQ(Describe(CGMUtiAcad::GetBorderColor(c.rgb, width)), c.color) << c.lineClrOpt << " " << c.rgb;
    EXPECT_EQ(width, c.widthAfter) << c.lineClrOpt << " " << c.rgb;
  }
}

TEST_F(GridColor, TextFillAndPatternColours) {
  CGridmere table;
  GridmereSetup& setup = table.GetSetup();
  setup.RegularColorIndex = 2;
  setup.BoldColorIndex = 6;
  setup.TextClrOpt = 1;
  EXPECT_EQ(Describe(CGMUtiAcad::GetTextColor(0, false)), "i7");
  EXPECT_EQ(Describe(CGMUtiAcad::GetTextColor(0x00FF00, true)), "rgb(0,255,0)");
  setup.TextClrOpt = 2;
  EXPECT_EQ(Describe(CGMUtiAcad::GetTextColor(0x00FF00, true)), "i6");
  EXPECT_EQ(Describe(CGMUtiAcad::GetTextColor(0x00FF00, false)), "i2");
  setup.BoldColorIndex = 0;
  EXPECT_EQ(Describe(CGMUtiAcad::GetTextColor(0x00FF00, true)), "ByLayer");
  setup.TextClrOpt = 0;
  EXPECT_EQ(Describe(CGMUtiAcad::GetTextColor(0x00FF00, false)), "ByLayer");

  // Black fills are dark grey, black patterns the foreground colour.
  EXPECT_EQ(Describe(CGMUtiAcad::GetFillColor(0)), "i250");
  EXPECT_EQ(Describe(CGMUtiAcad::GetPatternColor(0)), "i7");
  EXPECT_EQ(Describe(CGMUtiAcad::GetFillColor(0xFF0000)), "rgb(0,0,255)");
  setup.ShadingColorOpt = 0;
  EXPECT_EQ(Describe(CGMUtiAcad::GetFillColor(0xFF0000)), "i5");
  EXPECT_EQ(Describe(CGMUtiAcad::GetPatternColor(0xFF0000)), "i5");
  setup.FillColorByLayer = 1;
  EXPECT_EQ(Describe(CGMUtiAcad::GetFillColor(0)), "ByLayer");
  EXPECT_EQ(Describe(CGMUtiAcad::GetPatternColor(0xFF0000)), "ByLayer");
}

// The text rule set on an entity: every mode replaces the colour the entity had.
TEST_F(GridColor, ApplyTextColorSetsTheTextRulesColourOnTheEntity) {
  CGridmere table;
  GridmereSetup& setup = table.GetSetup();
  setup.RegularColorIndex = 2;
  setup.BoldColorIndex = 6;
  const struct {
    int textClrOpt;
    int rgb;
    bool bold;
    const char* color;
  } cases[] = {{1, 0, false, "i7"},          {1, 0x00FF00, true, "rgb(0,255,0)"}, {2, 0x00FF00, true, "i6"},
               {2, 0x00FF00, false, "i2"},   {0, 0x00FF00, true, "ByLayer"},      {3, 0, false, "ByLayer"}};
  for (const auto& c : cases) {
    setup.TextClrOpt = c.textClrOpt;
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    line.setColorIndex(4);
    CGMUtiAcad::ApplyTextColor(&line, c.rgb, c.bold);
    EXPECT_EQ(Describe(line.color()), c.color) << c.textClrOpt << " " << c.rgb << " " << c.bold;
  }
  CGMUtiAcad::ApplyTextColor(nullptr, 0, false);
}

}  // namespace
