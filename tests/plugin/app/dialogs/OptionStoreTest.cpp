// The option store as the plug-in reads it: every value set to what no reader takes
// by default, written with the registry API, reaches the plug-in's readers. The
// add-in's test program reads the same table of values.
#include <gm/Utf.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include "CMakerSite.h"
#include "CRegistry.h"
#include "GridmereSetup.h"
#include "GridmereState.h"
#include "OptionCases.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace {

using namespace OptionNames;
using optioncases::kCases;
using optioncases::OptionCase;

class OptionStoreTest : public ::testing::Test {
 protected:
  // The root comes first so that the stored cases and the readers meet under the same key. A case
  // that cannot be stored ends the test here, before a default could be mistaken for a wrong
  // reading.
  void SetUp() override {
    CRegistry::SetRoot(HKEY_CURRENT_USER, kGridmereCompany);
    ASSERT_TRUE(optioncases::StoreAll());
  }
  // The settings record test changes the shared FuncState, which would otherwise carry over into
  // the next test.
  void TearDown() override { CGridmereState::Reset(); }
};

// The number a case stands for: its text converted if it has one, otherwise its integer. _wtof
// gives 0 for text that is no number, so this suits numeric options only.
double Expected(const OptionCase& c) { return c.pszText ? _wtof(c.pszText) : c.nValue; }

TEST_F(OptionStoreTest, EveryOptionHasACaseThatIsNotItsDefault) {
  for (const Option* pOption : kAllOptions) {
    const OptionCase* pCase = optioncases::Find(*pOption);
    ASSERT_NE(nullptr, pCase) << gm::ToUtf8(pOption->name);
    // A null text makes an empty CString, which the next line fills with the integer in decimal.
    // Both kinds of case can then be compared with the default as text.
    CString strStored = pCase->pszText;
    if (!pCase->pszText) strStored.Format(_T("%d"), pCase->nValue);
    // A case equal to its default would prove nothing, since a reader that missed the stored value
    // would return the same.
    EXPECT_NE(DefaultText(*pOption), strStored) << gm::ToUtf8(pOption->name);
  }
  // The loop shows that every option has a case. Equal counts add that the table holds no case
  // beyond those.
  EXPECT_EQ(std::size(kAllOptions), std::size(kCases));
}

TEST_F(OptionStoreTest, ThePlugInsReadersSeeEveryValue) {
  const LPCTSTR pszTable = TableOptionsKey(kEdit);
  for (const OptionCase& c : kCases) {
    const std::string name = gm::ToUtf8(c.pOption->name);
    // The option's type picks the reader. Integers and texts must match exactly, while reals may
    // differ by the few last digits that EXPECT_DOUBLE_EQ allows.
    if (c.pOption->type == Type::kDword)
      EXPECT_EQ(c.nValue, GetDword(*c.pOption, pszTable)) << name;
    else if (c.pOption->type == Type::kReal)
      EXPECT_DOUBLE_EQ(Expected(c), GetReal(*c.pOption, pszTable)) << name;
    else
      EXPECT_EQ(CString(c.pszText), GetText(*c.pOption, pszTable)) << name;
  }
  // The host is also read through CMakerSite, which has to return the stored text as well.
  EXPECT_EQ(CString(optioncases::Find(kWebHost)->pszText), CMakerSite::GetHost());
}

// The settings record: the table's options as a new import loads them (the lengths
// it scales are read unscaled by LoadUserOptions), and the options every table shares.
TEST_F(OptionStoreTest, TheSettingsRecordTakesEveryValueItReads) {
  // Set before LoadFromRegistry(), so that the record loads as it does for a new import.
  CGridmereState::FuncState = CGridmereState::kNewImport;
  GridmereSetup table;
  table.LoadFromRegistry();
  GridmereSetup user;
  user.UseDefaultStackSize = 0;
  user.LoadUserOptions();

  using Field = std::function<double(const GridmereSetup&)>;
  // Each entry ties an option to the field it should fill. Fields of different number types are
  // all turned into double, so one loop can check them. Rotation is the exception in unit: the
  // option is in degrees and the field in radians, so a field of pi/2 is compared as 90.
  const std::map<const Option*, Field> numbers = {
      {&kFillColorByLayer, [](const GridmereSetup& s) { return s.FillColorByLayer; }},
      {&kLineClrOpt, [](const GridmereSetup& s) { return s.LineClrOpt; }},
      {&kTextClrOpt, [](const GridmereSetup& s) { return s.TextClrOpt; }},
      {&kThinColorIndex, [](const GridmereSetup& s) { return s.ThinColorIndex; }},
      {&kThickColorIndex, [](const GridmereSetup& s) { return s.ThickColorIndex; }},
      {&kRegularColorIndex, [](const GridmereSetup& s) { return s.RegularColorIndex; }},
      {&kBoldColorIndex, [](const GridmereSetup& s) { return s.BoldColorIndex; }},
      {&kCellScaleOpt, [](const GridmereSetup& s) { return s.CellScaleOpt; }},
      {&kCellScaleIndex, [](const GridmereSetup& s) { return s.CellScaleIndex; }},
      {&kCellDrawingUnits, [](const GridmereSetup& s) { return s.CellDrawingUnits; }},
      {&kCellExcelPoints, [](const GridmereSetup& s) { return s.CellExcelPoints; }},
      {&kFontScaleOpt, [](const GridmereSetup& s) { return s.FontScaleOpt; }},
      {&kFontScaleIndex, [](const GridmereSetup& s) { return s.FontScaleIndex; }},
      {&kFontDrawingUnits, [](const GridmereSetup& s) { return s.FontDrawingUnits; }},
      {&kFontExcelPoints, [](const GridmereSetup& s) { return s.FontExcelPoints; }},
      {&kTableObjOpt, [](const GridmereSetup& s) { return s.TableObjOpt; }},
      {&kBorderObjOpt, [](const GridmereSetup& s) { return s.BorderObjOpt; }},
      {&kUseFontOpt, [](const GridmereSetup& s) { return s.UseFontOpt; }},
      {&kTextObjOpt, [](const GridmereSetup& s) { return s.TextObjOpt; }},
      {&kImportObj, [](const GridmereSetup& s) { return s.ImportObj; }},
      {&kRotationDegree, [](const GridmereSetup& s) { return s.Rotation * 180 / std::numbers::pi; }},
      {&kOnlyPrintArea, [](const GridmereSetup& s) { return s.OnlyPrintArea; }},
      {&kLineSpacing, [](const GridmereSetup& s) { return s.LineSpacing; }},
      {&kEmbedWorkbook, [](const GridmereSetup& s) { return s.EmbedWorkbook; }},
  };
  // The small tolerance covers the rounding of the conversion from radians back to degrees.
  for (const auto& [pOption, field] : numbers)
    EXPECT_NEAR(Expected(*optioncases::Find(*pOption)), field(table), 1e-9) << gm::ToUtf8(pOption->name);

  // Text fields need no conversion, so a pointer to the member is enough here.
  const std::map<const Option*, CString GridmereSetup::*> layers = {
      {&kBorderLayer, &GridmereSetup::BorderLayer}, {&kTextLayer, &GridmereSetup::TextLayer},
      {&kAutoShapeLayer, &GridmereSetup::AutoShapeLayer}, {&kImageLayer, &GridmereSetup::ImageLayer},
      {&kFillLayer, &GridmereSetup::FillLayer}};
  for (const auto& [pOption, field] : layers)
    EXPECT_EQ(CString(optioncases::Find(*pOption)->pszText), table.*field) << gm::ToUtf8(pOption->name);

  // These are checked on the record filled by LoadUserOptions(), not on the one loaded for the
  // table.
  const std::map<const Option*, Field> shared = {
      {&kAutofitFontScale, [](const GridmereSetup& s) { return s.AutofitFontScale; }},
      {&kLeftMargin, [](const GridmereSetup& s) { return s.LeftMargin; }},
      {&kTopMargin, [](const GridmereSetup& s) { return s.TopMargin; }},
      {&kShadingColorOpt, [](const GridmereSetup& s) { return s.ShadingColorOpt; }},
      {&kUseDefaultStackSize, [](const GridmereSetup& s) { return s.UseDefaultStackSize; }},
      {&kSkipUnlockedCell, [](const GridmereSetup& s) { return s.SkipUnlockedCell; }},
      {&kRetainFormatsUnlockedCell, [](const GridmereSetup& s) { return s.RetainFormatsUnlockedCell; }},
      {&kUploadToExcel, [](const GridmereSetup& s) { return s.UploadToExcel; }},
      {&kImportFormula, [](const GridmereSetup& s) { return s.ImportFormula; }},
  };
  for (const auto& [pOption, field] : shared)
    EXPECT_NEAR(Expected(*optioncases::Find(*pOption)), field(user), 1e-9) << gm::ToUtf8(pOption->name);
  EXPECT_EQ(CString(optioncases::Find(kDefaultTextStyleForExcelFont)->pszText), user.DefaultTextStyleForExcelFont);

  // A copy carries every value.
  const GridmereSetup copy(table);
  // Compared exactly, without the tolerance used above: copying does not round, and the degree
  // conversion gives the same result for equal fields.
  for (const auto& [pOption, field] : numbers) EXPECT_EQ(field(table), field(copy)) << gm::ToUtf8(pOption->name);
}

// A stored real that is no number, or none that a drawing can use, reads as the
// option's default: "abc" read as 0 before, a font scale that drew nothing.
TEST_F(OptionStoreTest, AStoredRealThatIsNoFiniteNumberReadsAsTheDefault) {
  // A number at the start is enough: " 2.5mm" reads as 2.5 despite the blank and the unit. "1e999"
  // is written as a number but is beyond the range of a double, so it falls back to 0.65 like
  // "inf". The sign is not checked, and -1.5 is taken as it stands.
  const struct {
    const char16_t* stored;
    double expected;  // for AutofitFontScale, default 0.65
  } cases[] = {
      {u"", 0.65}, {u"abc", 0.65}, {u"inf", 0.65}, {u"-inf", 0.65}, {u"nan", 0.65}, {u"1e999", 0.65},
      {u"2.5", 2.5}, {u" 2.5mm", 2.5}, {u"-1.5", -1.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(gm::ToUtf8(c.stored));
    // Written as text although the option is a real, which is how something like "abc" can get
    // into the store.
    ASSERT_TRUE(SetText(kAutofitFontScale, c.stored));
    EXPECT_DOUBLE_EQ(c.expected, GetReal(kAutofitFontScale));
    GridmereSetup user;
    user.UseDefaultStackSize = 0;
    user.LoadUserOptions();
    // The record must apply the same fallback as the single reader above, so that both see one
    // value for the same stored text.
    EXPECT_DOUBLE_EQ(c.expected, user.AutofitFontScale);
  }
}

}  // namespace
