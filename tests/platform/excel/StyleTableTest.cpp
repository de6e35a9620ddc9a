// A workbook's fonts, fills, borders and formats found again rather than added twice, as
// Excel compares them.
#include <gm/xl/StyleTable.h>

#include <gtest/gtest.h>

using namespace gm::xl;

namespace {

CColor Rgb(uint32_t rgb) {
  CColor color;
  color.automatic = false;
  color.rgb = rgb;
  return color;
}

TEST(StyleTable, EntriesAreFoundAsExcelComparesThemOrAdded) {
  CStyleTable styles;  // one of everything, as a new workbook has
  // A fill without a pattern has no colours.
  CFill plain;
  plain.color = Rgb(0x0000FF);
  EXPECT_EQ(styles.FindOrAddFill(plain), 0u);
  CFill red, blue;
  red.pattern = blue.pattern = xlPatternSolid;
  red.color = Rgb(0x0000FF);
  blue.color = Rgb(0xFF0000);
  EXPECT_EQ(styles.FindOrAddFill(red), 1u);
  EXPECT_EQ(styles.FindOrAddFill(blue), 2u);
  EXPECT_EQ(styles.FindOrAddFill(red), 1u);
  EXPECT_EQ(styles.FillCount(), 3u);

  // A missing border line has no weight or colour.
  CBorder none;
  none.left.weight = xlThick;
  none.top.color = Rgb(0x00FF00);
  EXPECT_EQ(styles.FindOrAddBorder(none), 0u);
  CBorder thick = none;
  thick.left.lineStyle = xlContinuous;
  EXPECT_EQ(styles.FindOrAddBorder(thick), 1u);
  CBorder thin = thick;
  thin.left.weight = xlThin;
  EXPECT_EQ(styles.FindOrAddBorder(thin), 2u);

  // Every property of a font counts, down to the palette index its colour came from.
  CFont indexed;
  indexed.color = Rgb(0);
  indexed.color.indexed = 8;
  EXPECT_EQ(styles.FindOrAddFont(CFont{}), 0u);
  EXPECT_EQ(styles.FindOrAddFont(indexed), 1u);
  CFont zeroSize, negativeZeroSize;
  zeroSize.size = 0.0;
  negativeZeroSize.size = -0.0;
  EXPECT_EQ(styles.FindOrAddFont(zeroSize), styles.FindOrAddFont(negativeZeroSize));

  CCellFormat indented;
  indented.alignment.indent = 2;
  EXPECT_EQ(styles.FindOrAddFormat(CCellFormat{}), 0u);
  EXPECT_EQ(styles.FindOrAddFormat(indented), 1u);
  CCellFormat unlocked = indented;
  unlocked.locked = false;
  EXPECT_EQ(styles.FindOrAddFormat(unlocked), 2u);
  EXPECT_EQ(styles.FindOrAddFormat(indented), 1u);
}

TEST(StyleTable, TheFirstOfEqualEntriesIsFoundAlsoAfterEntriesAreAdded) {
  CStyleTable styles;
  CFill solid;
  solid.pattern = xlPatternSolid;
  // A stylesheet may list an entry twice; later additions are found as well.
  styles.AddFill(solid);
  styles.AddFill(solid);
  EXPECT_EQ(styles.FindOrAddFill(solid), 1u);
  CFill gray = solid;
  gray.color = Rgb(0x808080);
  styles.AddFill(gray);
  EXPECT_EQ(styles.FindOrAddFill(gray), 3u);
  // A table filled anew forgets what it held.
  styles.Clear();
  styles.AddFill(gray);
  EXPECT_EQ(styles.FindOrAddFill(gray), 0u);
  EXPECT_EQ(styles.FindOrAddFill(solid), 1u);
}

}  // namespace
