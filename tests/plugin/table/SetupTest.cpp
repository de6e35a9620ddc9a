// The table settings record: factors, loading from the option store, and the
// options written for the add-in.
#include "TableFixture.h"

#include <dbsymtb.h>

#include <clocale>
#include <cstring>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

using namespace tabletest;

namespace {

// Every value of a key as text: REG_SZ as it is, REG_DWORD as its number.
std::map<std::string, std::string> KeyValues(const WCHAR* path) {
  std::map<std::string, std::string> values;
  HKEY key = nullptr;
  // A missing key gives an empty map, which is how the tests recognise that nothing was written.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return values;
  // The index counts up until RegEnumValueW reports something other than success, which includes
  // the end of the values.
  for (DWORD i = 0;; ++i) {
    WCHAR name[260];
    BYTE data[1024];
    // RegEnumValueW takes both sizes as capacities and overwrites them with the lengths it found,
    // so they are set anew for each value.
    DWORD cchName = 260, cbData = sizeof data, type = 0;
    if (RegEnumValueW(key, i, name, &cchName, nullptr, &type, data, &cbData) != ERROR_SUCCESS) break;
    if (type == REG_DWORD) {
      // A signed number, so a stored 0xFFFFFFFF reads as "-1".
      int32_t number;
      std::memcpy(&number, data, 4);
      values[U8(name)] = std::to_string(number);
    } else {
      values[U8(name)] = U8(reinterpret_cast<LPCWSTR>(data));
    }
  }
  RegCloseKey(key);
  return values;
}

// The full path below HKEY_CURRENT_USER, because KeyValues and RegDeleteKeyW go to the registry
// API directly and not through CRegistry.
const WCHAR* kCurrentOptionsPath = _T("Software\\Veltrop\\Gridmere\\CurrentOptions");

bool HasLayer(AcDbDatabase* pDb, const WCHAR* name) {
  AcDbLayerTable* pTable = nullptr;
  if (pDb->getLayerTable(pTable, AcDb::kForRead) != Acad::eOk) return false;
  // The answer is kept in a local so that the layer table can be closed before returning.
  const bool has = pTable->has(name);
  pTable->close();
  return has;
}

class Setup : public TableTest {};

// The scale settings of one record and the two factors they must give: unitFactor turns lengths in
// points into drawing units, fontFactor does the same for font sizes.
struct FactorCase {
  const char* what;
  int cellScaleOpt;
  double cellUnits, cellPoints;
  int fontScaleOpt;
  double fontUnits, fontPoints, autofit;
  double unitFactor, fontFactor;
};

// With cellScaleOpt 1 the unit factor is units over points, 10 / 72 in "cell scale"; with 0 it
// comes from the font scale, 1 / (0.65 * 72). Where a zero or a nearly zero value would spoil the
// division, the unit factor is 1. The font factor is units over points with fontScaleOpt 1, and
// the autofit scale with 0 or when the font units or points are 0.
const FactorCase kFactorCases[] = {
    {"fresh record", 1, 1, 72, 0, 1, 72, 0.65, 1.0 / 72, 0.65},
    {"cell scale", 1, 10, 72, 0, 1, 72, 0.65, 10.0 / 72, 0.65},
    {"lengths follow the font scale", 0, 1, 72, 0, 1, 72, 0.65, 1 / (0.65 * 72), 0.65},
    {"cell points 0", 1, 1, 0, 0, 1, 72, 0.65, 1, 0.65},
    {"cell units 0", 1, 0, 72, 0, 1, 72, 0.65, 1, 0.65},
    {"font scale", 1, 1, 72, 1, 2, 72, 0.65, 1.0 / 72, 2.0 / 72},
    {"font units 0", 1, 1, 72, 1, 0, 72, 0.65, 1.0 / 72, 0.65},
    {"font points 0", 0, 1, 72, 1, 1, 0, 0.65, 1, 0.65},
    // Used to divide by zero: the autofit scale is a text the user may edit.
    {"autofit 0", 0, 1, 72, 0, 1, 72, 0, 1, 0},
    {"autofit almost 0", 0, 1, 72, 0, 1, 72, 1e-12, 1, 1e-12},
};

TEST(SetupFactors, FollowTheScaleOptions) {
  for (const FactorCase& c : kFactorCases) {
    GridmereSetup setup;
    setup.CellScaleOpt = c.cellScaleOpt;
    setup.CellDrawingUnits = c.cellUnits;
    setup.CellExcelPoints = c.cellPoints;
    setup.FontScaleOpt = c.fontScaleOpt;
    setup.FontDrawingUnits = c.fontUnits;
    setup.FontExcelPoints = c.fontPoints;
    setup.AutofitFontScale = c.autofit;
    EXPECT_DOUBLE_EQ(setup.GetUnitFactor(), c.unitFactor) << c.what;
    EXPECT_DOUBLE_EQ(setup.GetFontScale(), c.fontFactor) << c.what;
    // An expected value worked out in the table could itself be infinite and compare equal, so
    // finiteness is asked for separately.
    EXPECT_TRUE(std::isfinite(setup.GetUnitFactor())) << c.what;
  }
}

TEST_F(Setup, LoadingWithTheDefaultsScalesTheLengths) {
  CGridmere table;
  GridmereSetup& setup = table.GetSetup();
  // The second pass shows that a load starts from the unscaled defaults again: 1.5 must give 1.5 /
  // 72 both times, and not 1.5 / 72 / 72.
  for (int load = 1; load <= 2; ++load) {
    setup.LoadFromRegistry();
    EXPECT_DOUBLE_EQ(setup.MediumLineWidth, 1.5 / 72) << load;
    EXPECT_DOUBLE_EQ(setup.ThickLineWidth, 2.25 / 72) << load;
    EXPECT_DOUBLE_EQ(setup.DoubleLineGap, 1.5 / 72) << load;
    EXPECT_DOUBLE_EQ(setup.IndentWidth, 9.0 / 72) << load;
    EXPECT_DOUBLE_EQ(setup.LinetypeScale, 20.0 / 72) << load;
    EXPECT_DOUBLE_EQ(setup.LeftMargin, 3.0 / 72) << load;
    EXPECT_DOUBLE_EQ(setup.TopMargin, 3.0 / 72) << load;
    // The autofit scale is multiplied by the unit factor like the lengths, while the line spacing
    // below is a plain factor and stays as it is.
    EXPECT_DOUBLE_EQ(setup.AutofitFontScale, 0.65 / 72) << load;
    EXPECT_DOUBLE_EQ(setup.LineSpacing, -1.16) << load;
    EXPECT_EQ(setup.ThinColorIndex, 256) << load;
    EXPECT_EQ(setup.ImportObj, 127) << load;
    EXPECT_EQ(setup.UseFontOpt, 1) << load;
    EXPECT_EQ(U8(setup.BorderLayer), "") << load;
  }
}

TEST_F(Setup, LoadingTwiceKeepsLengthsScaledOnce) {
  // 36 points to 2 drawing units make the unit factor 2 / 36, so the margin of 6 points loads as
  // 0.333.
  CRegistry::SetString(kGridmereKey, _T("CellExcelPoints"), _T("36"));
  CRegistry::SetString(kGridmereKey, _T("CellDrawingUnits"), _T("2"));
  CRegistry::SetString(kGridmereKey, _T("LeftMargin"), _T("6"));
  GridmereSetup setup;
  setup.LoadFromRegistry();
  // Copied before the second load, which overwrites the same record.
  const GridmereSetup first(setup);
  setup.LoadFromRegistry();
  // Pointers to members let one loop compare the eight scaled fields; a new scaled field has to be
  // added here to be covered.
  for (auto field : {&GridmereSetup::MediumLineWidth, &GridmereSetup::ThickLineWidth, &GridmereSetup::DoubleLineGap,
                     &GridmereSetup::IndentWidth, &GridmereSetup::LinetypeScale, &GridmereSetup::LeftMargin,
                     &GridmereSetup::TopMargin, &GridmereSetup::AutofitFontScale})
    EXPECT_DOUBLE_EQ(setup.*field, first.*field);
  EXPECT_DOUBLE_EQ(setup.LeftMargin, 6.0 * 2 / 36);
  EXPECT_DOUBLE_EQ(setup.MediumLineWidth, 1.5 * 2 / 36);
}

// Settings read while no table is current come from the registry, loaded once for
// each stretch without a table and reported once in the trace. They used to be the
// defaults, whatever the user had set.
TEST_F(Setup, SettingsReadWithoutATableAreLoadedFromTheRegistry) {
  CRegistry::SetString(kGridmereKey, _T("CellExcelPoints"), _T("36"));
  CRegistry::SetDword(kGridmereKey, _T("BorderObjOpt"), 1);
  // A table read in between ends any stretch without one that began before.
  const auto withTable = [] {
    GridmereSetup current;
    CurrentSetup = &current;
    // The call itself matters as well as its result, since it is this read with a table that ends
    // the stretch.
    EXPECT_EQ(&GridmereSetup::Active(), &current);
    // Cleared while current still exists; the pointer would otherwise outlive the local record.
    CurrentSetup = nullptr;
  };
  // An earlier test may have left a stretch open, in which the settings would count as loaded and
  // reported already.
  withTable();
  ASSERT_EQ(setenv("GRIDMERE_TRACE", "1", 1), 0);
  for (int nFuncState : {CGridmereState::kNone, CGridmereState::kUpdate}) {
    CGridmereState::FuncState = nFuncState;
    ::testing::internal::CaptureStderr();
    // Two reads in one stretch must give the same record and a single line in the trace.
    const GridmereSetup& first = GridmereSetup::Active();
    const GridmereSetup& second = GridmereSetup::Active();
    const std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(&first, &second) << nFuncState;
    const size_t at = trace.find("settings read without a current table");
    EXPECT_NE(at, std::string::npos) << trace;
    EXPECT_EQ(trace.find("settings read without a current table", at + 1), std::string::npos) << trace;
    // An update reads nothing from the registry, yet its lengths are drawing units.
    const bool bUpdate = nFuncState == CGridmereState::kUpdate;
    // The stored 36 points give 1.5 / 36. An update ignores them and scales with the default 72,
    // which gives 1.5 / 72, and BorderObjOpt likewise keeps its default 0.
    EXPECT_DOUBLE_EQ(first.DoubleLineGap, bUpdate ? 1.5 / 72 : 1.5 / 36) << nFuncState;
    EXPECT_EQ(first.BorderObjOpt, bUpdate ? 0 : 1) << nFuncState;
    // Ends the stretch, so the next state loads and reports again.
    withTable();
  }
  unsetenv("GRIDMERE_TRACE");
}

// The size may run from 0.5 to 4, with a small tolerance at both ends: 0.4999995 and 4.0000005 are
// kept. Outside it the factor becomes 1.16 with the sign of the value, so 4.1 gives 1.16 and -5
// gives -1.16. Zero and texts that are no finite number give the default -1.16.
TEST_F(Setup, LineSpacingOutsideItsRangeBecomesTheUsualFactor) {
  const std::pair<const char16_t*, double> cases[] = {
      {u"0.3", 1.16},       {u"-5", -1.16},       {u"2", 2},         {u"-2", -2},        {u"0", -1.16},
      {u"-0.3", -1.16},     {u"0.5", 0.5},        {u"4", 4},         {u"4.1", 1.16},     {u"0.4999995", 0.4999995},
      {u"4.0000005", 4.0000005}, {u"nan", -1.16}, {u"inf", -1.16},   {u"words", -1.16},  {u"1.5", 1.5},
  };
  for (const auto& [text, expected] : cases) {
    CRegistry::SetString(kGridmereKey, _T("LineSpacing"), text);
    GridmereSetup setup;
    setup.LoadFromRegistry();
    EXPECT_DOUBLE_EQ(setup.LineSpacing, expected) << U8(text);
  }
}

// The default replaces the value before scaling: the points return to 72, so the margin becomes
// the default 3 times 1 / 72.
TEST_F(Setup, UnusableRealsFallBackToTheirDefaults) {
  CRegistry::SetString(kGridmereKey, _T("CellExcelPoints"), _T("nan"));
  CRegistry::SetString(kGridmereKey, _T("LeftMargin"), _T("-inf"));
  GridmereSetup setup;
  setup.LoadFromRegistry();
  EXPECT_DOUBLE_EQ(setup.CellExcelPoints, 72);
  EXPECT_DOUBLE_EQ(setup.LeftMargin, 3.0 / 72);
}

// Unlike "nan", a stored 0 is not replaced by the default 72, which would give 1 / 72. It makes
// the factor 1, and the lengths keep their numbers.
TEST_F(Setup, CellPointsZeroGiveTheUnitFactorOne) {
  CRegistry::SetString(kGridmereKey, _T("CellExcelPoints"), _T("0"));
  GridmereSetup setup;
  setup.LoadFromRegistry();
  EXPECT_DOUBLE_EQ(setup.GetUnitFactor(), 1);
  EXPECT_DOUBLE_EQ(setup.MediumLineWidth, 1.5);
}

// With CellScaleOpt 0 the unit factor derives from the font scale, here 0, so 1 / (0 * 72) has to
// be avoided. The factor 1 leaves the margin at 3.
TEST_F(Setup, AutofitZeroWithFontLengthsLoadsFiniteLengths) {
  CRegistry::SetDword(kGridmereKey, _T("CellScaleOpt"), 0);
  CRegistry::SetString(kGridmereKey, _T("AutofitFontScale"), _T("0"));
  GridmereSetup setup;
  setup.LoadFromRegistry();
  EXPECT_DOUBLE_EQ(setup.GetUnitFactor(), 1);
  EXPECT_DOUBLE_EQ(setup.LeftMargin, 3);
}

// The registry holds degrees and the record radians, so 90 loads as pi / 2.
TEST_F(Setup, RotationIsReadInDegrees) {
  CRegistry::SetString(kGridmereKey, _T("RotationDegree"), _T("90"));
  GridmereSetup setup;
  setup.LoadFromRegistry();
  EXPECT_NEAR(setup.Rotation, std::numbers::pi / 2, 1e-14);
}

TEST_F(Setup, LayersWithAnAsteriskMeanNoLayer) {
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"*", ""}, {u"Grid*", ""}, {u"", ""}, {u"Grid", "Grid"}};
  for (const auto& [value, layer] : cases) {
    CRegistry::SetString(kGridmereKey, _T("TextLayer"), value);
    GridmereSetup setup;
    setup.LoadFromRegistry();
    EXPECT_EQ(U8(setup.TextLayer), layer) << U8(value);
  }
  // Loading a plain name has to leave that layer in the drawing, while a name with an asterisk
  // must not turn into one.
  EXPECT_TRUE(HasLayer(Db(), _T("Grid")));
  EXPECT_FALSE(HasLayer(Db(), _T("Grid*")));
}

// The record stays as constructed, without even the scaling: the margin is 3 and not 3 / 72.
// GridmereSetup::Active differs here, as it returns scaled lengths during an update too.
TEST_F(Setup, AnUpdateReadsNothing) {
  CGridmereState::FuncState = CGridmereState::kUpdate;
  CRegistry::SetDword(kGridmereKey, _T("ImportObj"), 3);
  CRegistry::SetString(kGridmereKey, _T("LeftMargin"), _T("9"));
  GridmereSetup setup;
  setup.LoadFromRegistry();
  EXPECT_EQ(setup.ImportObj, 127);
  EXPECT_DOUBLE_EQ(setup.LeftMargin, 3);
  EXPECT_DOUBLE_EQ(setup.MediumLineWidth, 1.5);
}

TEST_F(Setup, AnEditReadsTheTableKeyUnlessGlobalOptionsAreOn) {
  CRegistry::SetDword(kGridmereKey, _T("ImportObj"), 1);
  CRegistry::SetDword(kCurrentOptionsKey, _T("ImportObj"), 2);
  // Main-key values stay in the main key.
  CRegistry::SetDword(kGridmereKey, _T("ShadingColorOpt"), 0);
  CRegistry::SetDword(kCurrentOptionsKey, _T("ShadingColorOpt"), 5);
  // An edit takes ImportObj from the current options, 2, unless UseGlobalOption is 1; the other
  // states take the main key's 1. ShadingColorOpt has to be 0 in all four cases, although the
  // current options hold 5.
  const struct {
    int funcState, useGlobal, importObj;
  } cases[] = {{CGridmereState::kEdit, 0, 2}, {CGridmereState::kEdit, 1, 1}, {CGridmereState::kNewImport, 0, 1},
               {CGridmereState::kNone, 0, 1}};
  for (const auto& c : cases) {
    CGridmereState::FuncState = c.funcState;
    CRegistry::SetDword(kGridmereKey, _T("UseGlobalOption"), c.useGlobal);
    GridmereSetup setup;
    setup.LoadFromRegistry();
    EXPECT_EQ(setup.ImportObj, c.importObj) << c.funcState << " " << c.useGlobal;
    EXPECT_EQ(setup.ShadingColorOpt, 0) << c.funcState << " " << c.useGlobal;
  }
}

TEST_F(Setup, OnlyANewImportReadsEmbedWorkbook) {
  // The stored 1 stays in place for all three states, so a 0 below means that the value was not
  // read.
  CRegistry::SetDword(kGridmereKey, _T("EmbedWorkbook"), 1);
  for (const auto& [funcState, embed] : {std::pair{CGridmereState::kNewImport, 1}, std::pair{CGridmereState::kEdit, 0},
                                         std::pair{CGridmereState::kNone, 0}}) {
    CGridmereState::FuncState = funcState;
    GridmereSetup setup;
    setup.LoadFromRegistry();
    EXPECT_EQ(setup.EmbedWorkbook, embed) << funcState;
  }
}

// SaveCurrentOptions has to leave the key empty both for a new import and when no function is
// running.
TEST_F(Setup, ANewImportWritesNoOptionsForTheAddIn) {
  for (int funcState : {CGridmereState::kNewImport, CGridmereState::kNone}) {
    CGridmereState::FuncState = funcState;
    GridmereSetup().SaveCurrentOptions(_T("Names"));
    EXPECT_TRUE(KeyValues(kCurrentOptionsPath).empty()) << funcState;
  }
}

TEST_F(Setup, AnUpdateWritesOnlyWhatTheAddInReads) {
  CGridmereState::FuncState = CGridmereState::kUpdate;
  GridmereSetup setup;
  setup.ImportObj = 5;
  setup.OnlyPrintArea = 1;
  setup.SaveCurrentOptions(_T("Names"));
  // The whole map is compared, so one more value written during an update fails the test.
  EXPECT_EQ(KeyValues(kCurrentOptionsPath), (std::map<std::string, std::string>{{"ImportObj", "5"},
                                                                                 {"OnlyPrintArea", "1"}}));
}

TEST_F(Setup, AnEditWritesTheTableOptions) {
  CGridmereState::FuncState = CGridmereState::kEdit;
  GridmereSetup setup;
  setup.BorderLayer = _T("Grid");
  setup.CellExcelPoints = 36;
  setup.CellDrawingUnits = 0.5;
  setup.FontExcelPoints = 72;
  setup.FontDrawingUnits = 1.25;
  // Held in radians, about 0.5236, and expected in the key as the degrees "30".
  setup.Rotation = 30 * 3.1415926535897922 / 180;
  setup.LineSpacing = 1.5;
  setup.ThinColorIndex = 3;
  setup.SaveCurrentOptions(_T("$A$1:$B$2"));
  std::map<std::string, std::string> values = KeyValues(kCurrentOptionsPath);
  // Empty layers are written as "*", the counterpart of loading, where an asterisk means no layer.
  // The line spacing has two fixed decimals, "1.50", while other reals are written without
  // padding, as "0.5". The range has dollar signs, hence UseRangeName 0.
  const std::map<std::string, std::string> expected = {
      {"ImportObj", "127"},         {"OnlyPrintArea", "0"},     {"UseRangeName", "0"},    {"BorderLayer", "Grid"},
      {"TextLayer", "*"},           {"AutoShapeLayer", "*"},    {"ImageLayer", "*"},      {"FillLayer", "*"},
      {"OptionsFormatVersion", "4"}, {"CellExcelPoints", "36"},  {"CellDrawingUnits", "0.5"}, {"CellScaleIndex", "0"},
      {"CellScaleOpt", "1"},        {"FontExcelPoints", "72"},  {"FontDrawingUnits", "1.25"}, {"FontScaleIndex", "0"},
      {"FontScaleOpt", "0"},        {"LineClrOpt", "1"},        {"TextClrOpt", "1"},      {"ThinColorIndex", "3"},
      {"ThickColorIndex", "1"},     {"RegularColorIndex", "1"}, {"BoldColorIndex", "1"},  {"UseFontOpt", "1"},
      {"TableObjOpt", "0"},         {"BorderObjOpt", "0"},      {"TextObjOpt", "0"},      {"RotationDegree", "30"},
      {"FillColorByLayer", "0"},    {"LineSpacing", "1.50"},
  };
  EXPECT_EQ(values, expected);
}

TEST_F(Setup, UseRangeNameSaysWhetherTheLinkNamesARange) {
  CGridmereState::FuncState = CGridmereState::kEdit;
  // Dollar signs decide between the two addresses: $A$1:$C$9 gives 0, while A1:C9 counts as a name
  // and gives 1. An empty range gives 0, and a null one leaves the value out.
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"Prices", "1"}, {u"$A$1:$C$9", "0"}, {u"A1:C9", "1"}, {u"", "0"}, {nullptr, "absent"}};
  for (const auto& [range, useRangeName] : cases) {
    // Removes what the case before wrote, or the null range could not show "absent".
    RegDeleteKeyW(HKEY_CURRENT_USER, kCurrentOptionsPath);
    GridmereSetup().SaveCurrentOptions(range);
    std::map<std::string, std::string> values = KeyValues(kCurrentOptionsPath);
    EXPECT_EQ(values.count("UseRangeName") ? values["UseRangeName"] : "absent", useRangeName) << U8(range);
  }
}

TEST_F(Setup, RealsAreWrittenWithAFullStopInAnyLocale) {
  // A locale with a decimal comma, when the machine has one.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the text that previous points to.
  const std::string saved = previous ? previous : "C";
  bool commaLocale = false;
  // The first locale found is used. Without any of them the checks still run in the present
  // locale, and commaLocale in a failure message tells which it was.
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"})
    if (std::setlocale(LC_NUMERIC, name)) {
      commaLocale = true;
      break;
    }
  CGridmereState::FuncState = CGridmereState::kEdit;
  GridmereSetup setup;
  setup.CellDrawingUnits = 0.5;
  setup.LineSpacing = -1.16;
  setup.SaveCurrentOptions(nullptr);
  CRegistry::SetString(kGridmereKey, _T("CellDrawingUnits"), _T("2.5"));
  // Switched from edit to new import so that the load reads the main key, where 2.5 was just
  // stored, and not the options saved above.
  CGridmereState::FuncState = CGridmereState::kNewImport;
  GridmereSetup loaded;
  loaded.LoadFromRegistry();
  // Put back before the checks, after both the writing and the reading have run under the other
  // locale.
  std::setlocale(LC_NUMERIC, saved.c_str());
  std::map<std::string, std::string> values = KeyValues(kCurrentOptionsPath);
  EXPECT_EQ(values["CellDrawingUnits"], "0.5") << commaLocale;
  EXPECT_EQ(values["LineSpacing"], "-1.16") << commaLocale;
  EXPECT_DOUBLE_EQ(loaded.CellDrawingUnits, 2.5) << commaLocale;
}

TEST(SetupCopy, CopiesEveryFieldAndTheFontMap) {
  GridmereSetup source;
  source.LeftMargin = 7;
  source.BlockScale = AcGeScale3d(2, 3, 4);
  source.FillLayer = _T("Fills");
  source.FontMap.AddFont(_T("Arial"), TRUE, FALSE);
  GridmereSetup target;
  // The target starts with a font of its own: assignment has to replace the map, leaving one entry
  // and not two.
  target.FontMap.AddFont(_T("Times"), FALSE, FALSE);
  target = source;
  EXPECT_DOUBLE_EQ(target.LeftMargin, 7);
  EXPECT_DOUBLE_EQ(target.BlockScale.sz, 4);
  EXPECT_EQ(U8(target.FillLayer), "Fills");
  ASSERT_EQ(target.FontMap.GetSize(), 1);
  EXPECT_EQ(U8(target.FontMap[0].GetFontStyle()), "Bold");
  GridmereSetup& self = source;
  // Assigning a record to itself must not empty the font map before copying from it. The reference
  // makes this a self assignment without naming source twice.
  source = self;
  EXPECT_EQ(source.FontMap.GetSize(), 1);
}

}  // namespace
