// The font map dialogs and the font map file, driven as a person would.
#include <CRegistry.h>
#include <ExcelFontMapArray.h>
#include <GridmereKeys.h>
#include <UtiFunc.h>
#include <dbapserv.h>
#include <dbmain.h>
#include <gm/PaintLog.h>
#include <gm/Utf.h>
#include <gmtest/Fixture.h>
#include <gmtest/ScriptedUi.h>
#include <gtest/gtest.h>

#include "CFontMapDlg.h"
#include "CFontMapOptionDlg.h"
#include "FontMapFile.h"

#include <filesystem>
#include <memory>
#include <set>

namespace {

using gmtest::ScriptedUi;

std::string U8(const CString& text) { return gm::ToUtf8(text.GetString()); }
std::u16string U16(const std::string& text) { return gm::FromUtf8(text); }
CString W(const std::string& text) { return CString(gm::FromUtf8(text).c_str()); }

// Each test gets its own working database and a scratch folder, with the registry root set under
// the current user. Tests prepare registry values or files, register the user's steps with
// ScriptedUi, run a dialog modally, and then check the returned map, the registry or a saved file.
class FontMapDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CRegistry::SetRoot(HKEY_CURRENT_USER, kGridmereCompany);
    m_db = std::make_unique<AcDbDatabase>();
    acdbHostApplicationServices()->setWorkingDatabase(m_db.get());
    m_dir = gmtest::ScratchFolder();
  }
  void TearDown() override {
    // The host services hold a plain pointer to the database, so it is cleared before the database
    // is freed.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    m_db.reset();
  }

  // Reads a value of the global map. "<missing>" tells a value that does not exist from one that
  // is empty.
  static CString Global(LPCTSTR pszName) { return CRegistry::GetString(kFontMapKey, pszName, _T("<missing>")); }

  static ExcelFontMapArray Map(std::initializer_list<ExcelFontMap> entries) {
    ExcelFontMapArray fontMap;
    for (const ExcelFontMap& entry : entries) fontMap.Add(entry);
    return fontMap;
  }

  // A font map file with the header and version given, then the map's image.
  std::string WriteFile(const std::string& name, LPCTSTR pszHeader, int nVersion, const ExcelFontMapArray& fontMap) {
    // The parts are written by hand instead of through SaveFontMapFile, so a test can give a wrong
    // header, a wrong version or entries the dialogs would refuse.
    const std::string path = m_dir + "/" + name;
    CFile file(W(path), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    // Serialize is not const, so it works on a copy of the caller's map.
    ExcelFontMapArray image(fontMap);
    ar << CString(pszHeader) << nVersion;
    image.Serialize(ar);
    // Closing the archive flushes its buffer into the file. The file itself is closed by its
    // destructor on return.
    ar.Close();
    return path;
  }

  std::unique_ptr<AcDbDatabase> m_db;
  std::string m_dir;
};

// Built by a lambda that is called at once, as entries can only be added one by one. The second
// entry has an empty layer, so that case goes through the file as well.
const ExcelFontMapArray kTwoFonts = [] {
  ExcelFontMapArray fontMap;
  fontMap.Add(ExcelFontMap(_T("Arial"), _T("Bold"), _T("Standard"), _T("Notes")));
  fontMap.Add(ExcelFontMap(_T("MS Gothic"), _T("Regular"), _T("Gothic"), _T("")));
  return fontMap;
}();

// The sizes are compared first, which keeps the index valid in both arrays. Entries must match in
// order and in all four strings, with case.
bool SameMap(const ExcelFontMapArray& a, const ExcelFontMapArray& b) {
  if (a.GetSize() != b.GetSize()) return false;
  for (INT_PTR i = 0; i < a.GetSize(); ++i)
    if (a[i].GetExcelFont() != b[i].GetExcelFont() || a[i].GetFontStyle() != b[i].GetFontStyle() ||
        a[i].GetTextStyle() != b[i].GetTextStyle() || a[i].GetLayer() != b[i].GetLayer())
      return false;
  return true;
}

// ---- The file ----

TEST_F(FontMapDialogTest, AFileSavedLoadsBackEqual) {
  const std::string path = m_dir + "/map.gfm";
  SaveFontMapFile(W(path), kTwoFonts);
  ExcelFontMapArray loaded;
  EXPECT_EQ(FontMapFileStatus::kLoaded, LoadFontMapFile(W(path), loaded));
  EXPECT_TRUE(SameMap(kTwoFonts, loaded));
  // Counts what lies in the scratch folder: one entry means the map alone, and a leftover
  // temporary file would make it two.
  EXPECT_EQ(1u, std::distance(std::filesystem::directory_iterator(m_dir), {})) << "no temporary file stays";
}

// One header and version to write, with the status and the number of entries expected after
// loading. Every case writes the same two fonts, so 2 means all were read and 0 means the array
// was left empty.
struct HeaderCase {
  const char* name;
  const char16_t* header;
  int nVersion;
  FontMapFileStatus status;
  int nEntries;
};

class FontMapFileHeaders : public FontMapDialogTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(FontMapFileHeaders, AreComparedWithoutCaseAndVersionsUpToTwoRead) {
  const HeaderCase& c = GetParam();
  ExcelFontMapArray loaded;
  EXPECT_EQ(c.status, LoadFontMapFile(W(WriteFile("h.gfm", c.header, c.nVersion, kTwoFonts)), loaded));
  EXPECT_EQ(c.nEntries, loaded.GetSize());
}

// VersionThree has the right header and OtherHeader a readable version, so each of these two is
// refused for one reason alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontMapFileHeaders,
    ::testing::Values(HeaderCase{"Exact", u"Gridmere Font Map File", 2, FontMapFileStatus::kLoaded, 2},
                      HeaderCase{"OtherCase", u"GRIDMERE font map FILE", 2, FontMapFileStatus::kLoaded, 2},
                      HeaderCase{"VersionOne", u"Gridmere Font Map File", 1, FontMapFileStatus::kLoaded, 2},
                      HeaderCase{"VersionThree", u"Gridmere Font Map File", 3, FontMapFileStatus::kNotAFontMap, 0},
                      HeaderCase{"OtherHeader", u"Gridmere Options", 2, FontMapFileStatus::kNotAFontMap, 0}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

TEST_F(FontMapDialogTest, ATruncatedFileIsRefusedWithNoEntries) {
  const std::string path = WriteFile("t.gfm", kFontMapFileHeader, 2, kTwoFonts);
  const std::string bytes = gmtest::ReadFileBytes(path);
  // An empty file, a cut in the first bytes, a cut in the middle, and a file that lacks just its
  // last byte.
  for (size_t length : {size_t(0), size_t(10), bytes.size() / 2, bytes.size() - 1}) {
    gmtest::WriteFileBytes(path, bytes.substr(0, length));
    ExcelFontMapArray loaded;
    // The array starts with an entry, so a size of 0 afterwards proves that the failed load
    // emptied it and did not merely add nothing.
    loaded.Add(ExcelFontMap(_T("Old"), _T("Regular"), _T("Old"), _T("")));
    bool bThrew = false;
    try {
      LoadFontMapFile(W(path), loaded);
    } catch (CException* e) {
      bThrew = true;
      // MFC exceptions are caught by pointer, and the handler that ends them has to delete them.
      e->Delete();
    }
    EXPECT_TRUE(bThrew) << length;
    EXPECT_EQ(0, loaded.GetSize()) << length;
  }
}

TEST_F(FontMapDialogTest, AFailedSaveLeavesWhatWasThereAndNoTemporaryFile) {
  // A folder in the file's place: the finished file cannot take its place.
  const std::string path = m_dir + "/taken.gfm";
  // The folder holds another one, so it is not empty and cannot simply be replaced or removed to
  // make room for the file.
  std::filesystem::create_directories(path + "/inside");
  bool bThrew = false;
  try {
    SaveFontMapFile(W(path), kTwoFonts);
  } catch (CException* e) {
    bThrew = true;
    e->Delete();
  }
  EXPECT_TRUE(bThrew);
  EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
  // The one entry is the folder "taken.gfm"; a temporary file left by the failed save would be a
  // second.
  EXPECT_EQ(1u, std::distance(std::filesystem::directory_iterator(m_dir), {}));
}

// ---- The dialog shown while a table is drawn ----

const char16_t* const kCaption = u"Font Map";

TEST_F(FontMapDialogTest, TheTableMapTakesTheGlobalStylesAndOkGivesTheListBack) {
  // The global map keeps one registry value per font: the name is "font*style" and the data is
  // "text style:layer". This one gives Arial Regular the style Notes on the layer Texts, while
  // Calibri Bold has no value and ends with the active text style.
  CRegistry::SetString(kFontMapKey, _T("Arial*Regular"), _T("Notes:Texts"));
  ExcelFontMapArray fontMap = Map({ExcelFontMap(_T("Arial"), _T("Regular"), _T("*"), _T("")),
                                   ExcelFontMap(_T("Calibri"), _T("Bold"), _T("*"), _T(""))});
  ScriptedUi ui;
  // The steps are registered before the call, because the modal dialog does not return until one
  // of them closes it.
  ui.On(kCaption, {u"CLICK IDOK"});
  EditTableFontMap(fontMap);
  ASSERT_EQ(2, fontMap.GetSize()) << ui.Transcript();
  EXPECT_EQ("Notes", U8(fontMap[0].GetTextStyle())) << "shown as not found, stored without the marker";
  EXPECT_EQ("Texts", U8(fontMap[0].GetLayer()));
  EXPECT_EQ("*Active Text Style*", U8(fontMap[1].GetTextStyle()));
  EXPECT_NE(std::u16string::npos, ui.Seen()[0].text.find(u"*Not Found*Notes")) << ui.Transcript();
  // The default of 9 is neither on nor off, so reading 1 shows that OK really wrote the switch.
  EXPECT_EQ(1, CRegistry::GetDword(kGridmereKey, _T("ShowFontMap"), 9));
}

TEST_F(FontMapDialogTest, ThePaintRoutineDrawsTheIconWhereTheHiddenStaticLies) {
  CFontMapDlg dlg;
  ScriptedUi ui;
  RECT place{};
  std::vector<gm::PaintOp> painted;
  // Steps for one caption run in the order they are registered, so this look at the open dialog
  // comes before the click on OK that closes it.
  ui.Inspect(kCaption, [&](HWND hDlg) {
    HWND hPlace = GetDlgItem(hDlg, 249);
    EXPECT_FALSE(IsWindowVisible(hPlace));
    GetWindowRect(hPlace, &place);
    // A rectangle is passed as two points, and the null window stands for the screen: the corners
    // go from screen to client coordinates, in which the icon is painted.
    MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&place), 2);
    HDC hdc = GetDC(hDlg);
    dlg.PaintIcon(*CDC::FromHandle(hdc));
    painted = gm::TakePaintLog(hdc);
    ReleaseDC(hDlg, hdc);
  });
  ui.On(kCaption, {u"CLICK IDOK"});
  dlg.DoModal();
  ASSERT_EQ(1u, painted.size()) << ui.Transcript();
  EXPECT_EQ(gm::PaintOp::kIcon, painted[0].kind);
  // LoadIcon gives the same shared handle for a resource that is already loaded, so the handles
  // themselves can be compared.
  const HICON hIcon = LoadIconW(AfxGetResourceHandle(), u"525DD010-6F60-47b6-9B7E-1D4936C3AE29");
  ASSERT_NE(nullptr, hIcon);
  EXPECT_EQ(hIcon, painted[0].icon);
  EXPECT_EQ(place.left, painted[0].rect.left);
  EXPECT_EQ(place.top, painted[0].rect.top);
  // The icon is drawn 16 by 16 pixels from the static's top left corner, whatever the size of the
  // static.
  EXPECT_EQ(place.left + 16, painted[0].rect.right);
  EXPECT_EQ(place.top + 16, painted[0].rect.bottom);
}

// The style from the registry is filled in for the "*" when the dialog opens, and Escape does not
// undo that: the caller gets "Standard". The switch stays unwritten, so its default of 9 comes
// back.
TEST_F(FontMapDialogTest, EscapeStillGivesTheDialogsMapBack) {
  CRegistry::SetString(kFontMapKey, _T("Arial*Regular"), _T("Standard"));
  ExcelFontMapArray fontMap = Map({ExcelFontMap(_T("Arial"), _T("Regular"), _T("*"), _T(""))});
  ScriptedUi ui;
  ui.On(kCaption, {u"KEY ESC"});
  EditTableFontMap(fontMap);
  EXPECT_EQ("Standard", U8(fontMap[0].GetTextStyle()));
  EXPECT_EQ(9, CRegistry::GetDword(kGridmereKey, _T("ShowFontMap"), 9)) << "Escape writes no switches";
}

TEST_F(FontMapDialogTest, UpdateSetsTheSelectedRowsAndTheGlobalMap) {
  ExcelFontMapArray fontMap = Map({ExcelFontMap(_T("Arial"), _T("Regular"), _T("*"), _T("")),
                                   ExcelFontMap(_T("Calibri"), _T("Bold"), _T("*"), _T(""))});
  ScriptedUi ui;
  // Row 1 is selected, then given a text style through 247 and 248 and the layer "0" through 105
  // and 106. Row 0 is not selected and must keep the active text style.
  ui.On(kCaption, {u"SELECT 244 1", u"PICK 247 Standard", u"CLICK 248", u"PICK 105 0", u"CLICK 106", u"CLICK IDOK"});
  EditTableFontMap(fontMap);
  EXPECT_TRUE(ui.Refusals().empty()) << ui.Transcript();
  EXPECT_EQ("*Active Text Style*", U8(fontMap[0].GetTextStyle()));
  EXPECT_EQ("Standard", U8(fontMap[1].GetTextStyle()));
  EXPECT_EQ("0", U8(fontMap[1].GetLayer()));
  // The update goes into the registry too, under font and style, as "text style:layer".
  EXPECT_EQ("Standard:0", U8(Global(_T("Calibri*Bold"))));
}

// The file names Arial Bold alone. That row takes the file's style, and Verdana keeps the one it
// came with.
TEST_F(FontMapDialogTest, LoadingAFileKeepsTheStylesOfFontsItDoesNotName) {
  const std::string path = WriteFile("m.gfm", kFontMapFileHeader, 2,
                                     Map({ExcelFontMap(_T("Arial"), _T("Bold"), _T("Standard"), _T(""))}));
  ExcelFontMapArray fontMap = Map({ExcelFontMap(_T("Arial"), _T("Bold"), _T("*"), _T("")),
                                   ExcelFontMap(_T("Verdana"), _T("Regular"), _T("Kept"), _T(""))});
  ScriptedUi ui;
  // Control 245 opens the file dialog inside the click, so the steps for "Open" run before the
  // click on OK.
  ui.On(kCaption, {u"CLICK 245", u"CLICK IDOK"});
  ui.On(u"Open", {u"FILE " + U16(path)});
  EditTableFontMap(fontMap);
  EXPECT_EQ("Standard", U8(fontMap[0].GetTextStyle())) << ui.Transcript();
  EXPECT_EQ("Kept", U8(fontMap[1].GetTextStyle()));
  EXPECT_EQ("Standard", U8(Global(_T("Arial*Bold")))) << "the loaded map goes into the global map";
}

// A cancelled file dialog applied an empty map and refilled the list from the table's
// map, losing what Update had set in it.
TEST_F(FontMapDialogTest, CancellingLoadFromFileKeepsTheList) {
  // No steps are given for "Open", so the file dialog ends without a file. The style set just
  // before through 248 must survive that and reach the caller.
  ExcelFontMapArray fontMap = Map({ExcelFontMap(_T("Arial"), _T("Regular"), _T("*"), _T(""))});
  ScriptedUi ui;
  ui.On(kCaption, {u"SELECT 244 0", u"PICK 247 Standard", u"CLICK 248", u"CLICK 245", u"CLICK IDOK"});
  EditTableFontMap(fontMap);
  EXPECT_TRUE(ui.Refusals().empty()) << ui.Transcript();
  EXPECT_EQ("Standard", U8(fontMap[0].GetTextStyle()));
}

// Entries Add refuses are refused on load too: "A*B" went into the registry as the name
// "A*B*Regular" and came back as the font "A" of the style "B*Regular".
TEST_F(FontMapDialogTest, ALoadedFileGivesOnlyEntriesAddWouldTake) {
  // The first four entries break one rule each: a star in the font, an empty font, a star in the
  // style, an empty text style. The last one alone may reach the global map.
  const std::string path =
      WriteFile("bad.gfm", kFontMapFileHeader, 2,
                Map({ExcelFontMap(_T("A*B"), _T("Regular"), _T("Standard"), _T("")),
                     ExcelFontMap(_T(""), _T("Bold"), _T("Standard"), _T("")),
                     ExcelFontMap(_T("Arial"), _T("Bo*ld"), _T("Standard"), _T("")),
                     ExcelFontMap(_T("Arial"), _T("Italic"), _T(""), _T("")),
                     ExcelFontMap(_T("Arial"), _T("Bold"), _T("Standard"), _T("Notes"))}));
  ExcelFontMapArray fontMap;
  ScriptedUi ui;
  ui.On(kCaption, {u"CLICK 245", u"CLICK IDOK"});
  ui.On(u"Open", {u"FILE " + U16(path)});
  ui.On(u"Veltrop Gridmere", {u"CLICK IDOK"});
  EditTableFontMap(fontMap);
  // Four entries are refused, but a single box is shown for the whole file.
  ASSERT_EQ(1u, ui.Boxes().size()) << ui.Transcript();
  EXPECT_EQ(u"Veltrop Gridmere: Invalid font name.", ui.Boxes()[0]);
  // Read back the way the dialogs read it, so a badly formed registry name would show up as a
  // second entry.
  ExcelFontMapArray global;
  global.LoadFromRegistry();
  ASSERT_EQ(1, global.GetSize());
  EXPECT_EQ("Arial", U8(global[0].GetExcelFont()));
  EXPECT_EQ("Bold", U8(global[0].GetFontStyle()));
  EXPECT_EQ("Notes", U8(global[0].GetLayer()));
}

// The header is right and the version is 3, so the load gives kNotAFontMap without an exception
// and the dialog shows its message. No entry of the file may get into the registry.
TEST_F(FontMapDialogTest, AFileOfANewerVersionIsRefusedWithItsMessage) {
  const std::string path = WriteFile("v3.gfm", kFontMapFileHeader, 3, kTwoFonts);
  ExcelFontMapArray fontMap = Map({ExcelFontMap(_T("Arial"), _T("Bold"), _T("*"), _T(""))});
  ScriptedUi ui;
  ui.On(kCaption, {u"CLICK 245", u"CLICK IDOK"});
  ui.On(u"Open", {u"FILE " + U16(path)});
  ui.On(u"Veltrop Gridmere", {u"CLICK IDOK"});
  EditTableFontMap(fontMap);
  ASSERT_EQ(1u, ui.Boxes().size()) << ui.Transcript();
  EXPECT_EQ(u"Veltrop Gridmere: This is not a valid font map file.", ui.Boxes()[0]);
  EXPECT_EQ("<missing>", U8(Global(_T("Arial*Bold")))) << "the registry is not changed";
}

TEST_F(FontMapDialogTest, SavingAnEmptyListAsksForNoFile) {
  ExcelFontMapArray fontMap;
  ScriptedUi ui;
  ui.On(kCaption, {u"CLICK 246", u"CLICK IDOK"});
  EditTableFontMap(fontMap);
  // Goes through everything that was shown, as a save prompt could have come up at any point.
  for (const ScriptedUi::Shown& shown : ui.Seen()) EXPECT_NE(gm::ui::Prompt::kSaveFile, shown.kind);
}

TEST_F(FontMapDialogTest, SaveToFileWritesTheList) {
  const std::string path = m_dir + "/saved.gfm";
  // A copy, because EditTableFontMap writes the dialog's list back into its argument and the
  // constant is shared by other tests.
  ExcelFontMapArray fontMap = kTwoFonts;
  ScriptedUi ui;
  ui.On(kCaption, {u"CLICK 246", u"CLICK IDOK"});
  ui.On(u"Save As", {u"FILE " + U16(path)});
  EditTableFontMap(fontMap);
  ExcelFontMapArray loaded;
  ASSERT_EQ(FontMapFileStatus::kLoaded, LoadFontMapFile(W(path), loaded)) << ui.Transcript();
  ASSERT_EQ(2, loaded.GetSize());
  EXPECT_EQ("Notes", U8(loaded[0].GetLayer()));
}

// ---- The dialog of the global map ----

class FontMapOptions : public FontMapDialogTest {
 protected:
  // Runs the dialog with the given actions and returns the result of DoModal. The actions are
  // registered here, so a step a test registered earlier for the same caption comes before them.
  INT_PTR Run(ScriptedUi& ui, const std::vector<std::u16string>& actions) {
    ui.On(kCaption, actions);
    CFontMapOptionDlg dlg;
    return dlg.DoModal();
  }
};

TEST_F(FontMapOptions, AddWritesTheGlobalMapAndAskedBeforeReplacing) {
  ScriptedUi ui;
  ui.On(u"Veltrop Gridmere", {u"CLICK IDYES"});
  // The first click on 257 adds Arial Bold with the style Notes. The second finds the same font
  // and style, asks, and after Yes replaces the value with "Other:0".
  Run(ui, {u"PICK 253 Arial", u"PICK 254 Bold", u"SET 255 Notes", u"CLICK 257", u"SET 255 Other", u"PICK 104 0",
           u"CLICK 257", u"CLICK IDOK"});
  EXPECT_TRUE(ui.Refusals().empty()) << ui.Transcript();
  EXPECT_EQ("Other:0", U8(Global(_T("Arial*Bold"))));
  // Only the second add asks; a new font goes in without a question.
  ASSERT_EQ(1u, ui.Boxes().size());
  EXPECT_EQ(u"Veltrop Gridmere: The font map already contains a same font. Would you like to replace it?",
            ui.Boxes()[0]);
}

TEST_F(FontMapOptions, AnEmptyTextStyleIsRefused) {
  ScriptedUi ui;
  ui.On(u"Veltrop Gridmere", {u"CLICK IDOK"});
  // The empty text is set just before the add, so the refusal concerns the text style. The refused
  // add leaves the dialog open, and Cancel closes it.
  Run(ui, {u"SET 255 \"\"", u"CLICK 257", u"CLICK IDCANCEL"});
  ASSERT_EQ(1u, ui.Boxes().size()) << ui.Transcript();
  EXPECT_EQ(u"Veltrop Gridmere: Invalid text style.", ui.Boxes()[0]);
}

TEST_F(FontMapOptions, RemoveDeletesTheValue) {
  CRegistry::SetString(kFontMapKey, _T("Arial*Bold"), _T("Notes"));
  CRegistry::SetString(kFontMapKey, _T("Arial*Regular"), _T("Plain"));
  ScriptedUi ui;
  ui.On(u"Veltrop Gridmere", {u"CLICK IDYES"});
  // Row 0 is Arial Bold. Its removal is confirmed with Yes, and the other value has to stay as it
  // was.
  Run(ui, {u"SELECT 244 0", u"CLICK 258", u"CLICK IDOK"});
  EXPECT_EQ("<missing>", U8(Global(_T("Arial*Bold")))) << ui.Transcript();
  EXPECT_EQ("Plain", U8(Global(_T("Arial*Regular"))));
}

// A text typed as the cell width factor and the number that must be stored. Zero and negative
// input give 1, so the factor is always above zero.
struct FactorCase {
  const char* name;
  const char16_t* typed;
  double stored;
};

class CellWidthFactors : public FontMapOptions, public ::testing::WithParamInterface<FactorCase> {};

TEST_P(CellWidthFactors, AreStoredInTheDrawingPositive) {
  const FactorCase& c = GetParam();
  ScriptedUi ui;
  // Every case must close with OK, also those with unusable input: the factor is corrected without
  // holding the user in the dialog.
  ASSERT_EQ(IDOK, Run(ui, {u"SET 100 " + std::u16string(c.typed), u"CLICK IDOK"})) << ui.Transcript();
  EXPECT_DOUBLE_EQ(c.stored, CUtiFunc::GetCellWidthFactor());
}

INSTANTIATE_TEST_SUITE_P(Cases, CellWidthFactors,
                         ::testing::Values(FactorCase{"Given", u"1.25", 1.25}, FactorCase{"Zero", u"0", 1},
                                           FactorCase{"Negative", u"-2", 1}),
                         [](const ::testing::TestParamInfo<FactorCase>& info) { return std::string(info.param.name); });

// Both ways of a switch are covered: one is checked and must read 1, two are unchecked and must
// read 0. With 9 as the default, a switch that was not written cannot pass for either.
TEST_F(FontMapOptions, OkWritesTheSwitches) {
  ScriptedUi ui;
  Run(ui, {u"CHECK 251", u"SET 261 Standard", u"UNCHECK 103", u"UNCHECK 250", u"CLICK IDOK"});
  EXPECT_TRUE(ui.Refusals().empty()) << ui.Transcript();
  EXPECT_EQ(1, CRegistry::GetDword(kGridmereKey, _T("UseSameTextStyle"), 9));
  EXPECT_EQ("Standard", U8(CRegistry::GetString(kGridmereKey, _T("SameTextStyle"), _T(""))));
  EXPECT_EQ(0, CRegistry::GetDword(kGridmereKey, _T("UseGlobalFontmap"), 9));
  EXPECT_EQ(0, CRegistry::GetDword(kGridmereKey, _T("ShowFontMap"), 9));
}

TEST_F(FontMapOptions, SaveSettingsWritesTheMembersAsTheyStandWithoutOksChecks) {
  CFontMapOptionDlg dlg;
  ScriptedUi ui;
  // Starts as "not found", so the check after the dialog also fails when the inspection never ran.
  int nSelected = CB_ERR;
  ui.Inspect(kCaption, [&](HWND) {
    // The controls still show what the dialog read; only the members and the two
    // combo boxes that OK reads change.
    dlg.m_nUseSameTextStyle = 1;
    dlg.m_nShowFontMap = 0;
    dlg.m_nHasBoldLineWeight = 1;
    dlg.m_nUseGlobalFontmap = 0;
    dlg.m_dCellWidthFactor = 2.5;
    dlg.m_cbSameTextStyle.SetWindowText(_T("Notes"));
    // Gives the index of the line weight 30 in the combo box, or CB_ERR if the list does not have
    // it. The result is kept because SaveSettings reads the selection.
    nSelected = dlg.m_cbLineWeight.SetCurrentItemLineWeight(30);
    dlg.SaveSettings();
  });
  ui.On(kCaption, {u"CLICK IDCANCEL"});
  EXPECT_EQ(IDCANCEL, dlg.DoModal()) << ui.Transcript();
  // Without a selected line weight, the check for 30 below would say nothing about SaveSettings.
  ASSERT_NE(CB_ERR, nSelected);
  EXPECT_EQ(1, CRegistry::GetDword(kGridmereKey, _T("UseSameTextStyle"), 9));
  EXPECT_EQ("Notes", U8(CRegistry::GetString(kGridmereKey, _T("SameTextStyle"), _T(""))));
  EXPECT_EQ(0, CRegistry::GetDword(kGridmereKey, _T("ShowFontMap"), 9));
  EXPECT_EQ(1, CRegistry::GetDword(kGridmereKey, _T("HasBoldLineWeight"), 9));
  EXPECT_EQ(0, CRegistry::GetDword(kGridmereKey, _T("UseGlobalFontmap"), 9));
  EXPECT_EQ(30, CRegistry::GetDword(kGridmereKey, _T("BoldLineWeight"), 9));
  EXPECT_DOUBLE_EQ(2.5, CUtiFunc::GetCellWidthFactor()) << "Cancel does not take it back";
}

// A cancelled file dialog emptied the list of the global map.
TEST_F(FontMapOptions, CancellingLoadFromFileKeepsTheList) {
  CRegistry::SetString(kFontMapKey, _T("Arial*Bold"), _T("Notes"));
  const std::string path = m_dir + "/kept.gfm";
  ScriptedUi ui;
  ui.On(u"Save As", {u"FILE " + U16(path)});
  // 263 opens the file dialog that is cancelled, and 262 then saves the list. The saved file shows
  // what the list held; the registry could not, as its value would still be there after the list
  // was emptied.
  Run(ui, {u"CLICK 263", u"CLICK 262", u"CLICK IDOK"});
  ExcelFontMapArray saved;
  ASSERT_EQ(FontMapFileStatus::kLoaded, LoadFontMapFile(W(path), saved)) << ui.Transcript();
  ASSERT_EQ(1, saved.GetSize());
  EXPECT_EQ("Notes", U8(saved[0].GetTextStyle()));
}

// Collects the entries of the face combo box while the dialog is open, then checks them twice: no
// name comes up again, and the names are just those the system reports.
TEST_F(FontMapOptions, EveryFaceIsListedOnce) {
  ScriptedUi ui;
  std::vector<std::u16string> faces;
  ui.Inspect(kCaption, [&](HWND hDlg) {
    HWND hCombo = GetDlgItem(hDlg, 253);
    const int n = static_cast<int>(SendMessageW(hCombo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      // CB_GETLBTEXT takes no buffer size, so the buffer has to hold the longest face name with
      // its terminator.
      WCHAR szFace[LF_FACESIZE + 1] = {};
      SendMessageW(hCombo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(szFace));
      faces.emplace_back(szFace);
    }
  });
  Run(ui, {u"CLICK IDCANCEL"});
  ASSERT_FALSE(faces.empty());
  // Sorting brings equal names together, so looking at neighbours finds any repeated one. The copy
  // leaves the list's own order alone.
  std::vector<std::u16string> sorted = faces;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted.end(), std::adjacent_find(sorted.begin(), sorted.end()));
  // Every face the system has, also one whose name begins another's ("Liberation Sans"
  // was left out after "Liberation Sans Narrow").
  std::set<std::u16string> installed;
  // An empty face name with DEFAULT_CHARSET asks for all faces in all character sets. A face can
  // be reported once for each character set, and the set keeps it once.
  LOGFONTW font{};
  font.lfCharSet = DEFAULT_CHARSET;
  HDC hDC = GetDC(nullptr);
  EnumFontFamiliesExW(
      hDC, &font,
      [](const LOGFONTW* pFont, const TEXTMETRICW*, DWORD, LPARAM lParam) -> int {
        reinterpret_cast<std::set<std::u16string>*>(lParam)->insert(pFont->lfFaceName);
        // Any value but 0 goes on with the next font; 0 would end the enumeration.
        return 1;
      },
      reinterpret_cast<LPARAM>(&installed), 0);
  ReleaseDC(nullptr, hDC);
  EXPECT_EQ(std::set<std::u16string>(faces.begin(), faces.end()), installed);
}

}  // namespace
