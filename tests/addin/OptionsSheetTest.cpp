// The options sheet inside Excel, driven as a person drives it: each page reads the
// options key the command state chooses and writes it on OK, and the Template menu
// saves and loads the options file.
#include <gm/Utf.h>
#include <gmtest/Fixture.h>
#include <gmtest/ScriptedUi.h>
#include <gtest/gtest.h>

#include "AddinKeys.h"
#include "COptionsSheet.h"
#include "CRegistry.h"
#include "XlsRecords.h"
#include "resource.h"

#include <cstring>
#include <filesystem>
#include <functional>

namespace {

using gmtest::ScriptedUi;

// Runs the sheet against scripted answers and then reads the registry, which is where the tests
// look for the outcome. Several runs within one test share the store, so a later run sees what an
// earlier one wrote.
class OptionsSheetTest : public ::testing::Test {
 protected:
  void SetUp() override { SetAddinRegistryRoot(); }

  // Opens the sheet as the Options command does and lets the person act.
  INT_PTR RunSheet(ScriptedUi& ui, int nFuncState = 0) {
    // The sheet edits the current table's options just when the state is 1 and UseGlobalOption is
    // 0 or absent. State 1 with UseGlobalOption set to 1 gives the plain "Options" caption, as
    // state 0 does.
    const bool bCurrent = nFuncState == 1 && CRegistry::GetDword(kGridmereKey, _T("UseGlobalOption"), 0) == 0;
    COptionsSheet sheet(bCurrent ? _T("Current Gridmere Options") : _T("Options"));
    sheet.m_nFuncState = nFuncState;
    const INT_PTR result = sheet.DoModal();
    // Kept in the fixture so that a failing expectation on the result, which is evaluated after
    // this call, can print what was shown and answered.
    transcript = ui.Transcript();
    return result;
  }
  static CString Text(LPCTSTR pszKey, LPCTSTR pszValue) { return CRegistry::GetString(pszKey, pszValue, _T("<none>")); }
  static int Dword(LPCTSTR pszKey, LPCTSTR pszValue) { return CRegistry::GetDword(pszKey, pszValue, -1); }
  // The description of the sheet as shown last.
  static std::u16string LastShown(const ScriptedUi& ui, const std::u16string& caption) {
    // Goes through everything shown and keeps the last match, because a sheet may be recorded more
    // than once. The result is empty if no window had that caption.
    std::u16string text;
    for (const auto& shown : ui.Seen())
      if (shown.caption == caption) text = shown.text;
    return text;
  }

  std::string transcript;
};

// A named mapping holding the given UTF-16 bytes, as the plug-in publishes the layers.
struct LayerMapping {
  explicit LayerMapping(const std::u16string& text, bool bTerminated = true) {
    // The size is in bytes and includes the terminator when one is wanted.
    const DWORD cb = static_cast<DWORD>((text.size() + (bTerminated ? 1 : 0)) * sizeof(WCHAR));
    // INVALID_HANDLE_VALUE asks for shared memory backed by the paging file, with no file on disk.
    // Such memory starts out zeroed.
    handle = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, cb, GRIDMERE_LAYER_MAPPING_NAME);
    void* view = MapViewOfFile(handle, FILE_MAP_WRITE, 0, 0, 0);
    MEMORY_BASIC_INFORMATION info{};
    // The view is rounded up to whole pages, so its real size has to be queried. The 41 characters
    // of the unterminated case take 82 bytes, yet with pages of 4096 bytes the view holds 2048
    // characters.
    VirtualQuery(view, &info, sizeof info);
    // Without a terminator the text fills the whole view, to its last byte.
    std::u16string filled = text;
    if (!bTerminated) filled.resize(info.RegionSize / sizeof(WCHAR), u'x');
    // Bounded by the view, so the copy cannot run past it. For a terminated text no terminator is
    // copied: the zeroed memory behind the last character serves as one.
    std::memcpy(view, filled.data(), std::min<size_t>(info.RegionSize, filled.size() * sizeof(WCHAR)));
    UnmapViewOfFile(view);
  }
  // The name exists as long as some handle to the mapping is open, so the object has to stay alive
  // while the sheet runs.
  ~LayerMapping() { CloseHandle(handle); }
  HANDLE handle = nullptr;
};

TEST_F(OptionsSheetTest, AnEmptyStoreShowsTheDefaultsAndOkWritesThem) {
  ScriptedUi ui;
  // Page numbers count from 0, so PAGE 3 is the fourth page, and that is the number expected in
  // ActivePageIndex after OK.
  ui.On(u"Options", {u"PAGE 1", u"PAGE 2", u"PAGE 3", u"CLICK IDOK"});
  EXPECT_EQ(IDOK, RunSheet(ui)) << transcript;
  const std::u16string first = ui.Seen().empty() ? u"" : ui.Seen()[0].text;
  // Disabled colour lists draw their swatches in the inactive caption text colour.
  EXPECT_NE(std::u16string::npos, first.find(u"[241] list \"Thin:\" = \"Red\"  drawn: [#000000] \"Red\"")) << transcript;
  for (LPCTSTR value : {_T("ThinColorIndex"), _T("ThickColorIndex"), _T("RegularColorIndex"), _T("BoldColorIndex")})
    EXPECT_EQ(1, Dword(kGridmereKey, value)) << gm::ToUtf8(value);
  EXPECT_EQ(CString(_T("*")), Text(kGridmereKey, _T("BorderLayer")));
  // 127 is 0x7F: the seven low switches are on by default.
  EXPECT_EQ(127, Dword(kGridmereKey, _T("ImportObj")));
  EXPECT_EQ(CString(_T("72")), Text(kGridmereKey, _T("CellExcelPoints")));
  EXPECT_EQ(CString(_T("-1.16")), Text(kGridmereKey, _T("LineSpacing")));
  EXPECT_EQ(3, Dword(kGridmereKey, _T("ActivePageIndex")));
}

TEST_F(OptionsSheetTest, TheLayerListComesFromTheMappingSortedWithoutTheCurrentMark) {
  // The identifying text comes first, then the names with a bar after each. The star before Walls
  // marks it and is not part of the name, and the names are shown sorted, not in the order given.
  LayerMapping mapping(u"9E8AD1F9-1A5E-48c9-BB9E-20FBA39AA9DB|0|*Walls|Doors|\n");
  ScriptedUi ui;
  ui.On(u"Options", {u"CLICK IDCANCEL"});
  RunSheet(ui);
  EXPECT_NE(std::u16string::npos, LastShown(ui, u"Options").find(u"entries: \"0\", \"Doors\", \"Walls\"")) << transcript;
}

// Any process may make the mapping: one with no zero character was copied past the
// end of its view.
TEST_F(OptionsSheetTest, AMappingWithoutATerminatorIsReadUpToTheEndOfItsView) {
  LayerMapping mapping(u"9E8AD1F9-1A5E-48c9-BB9E-20FBA39AA9DB|A|B|", false);
  ScriptedUi ui;
  ui.On(u"Options", {u"CLICK IDCANCEL"});
  RunSheet(ui);
  // The expected text has no closing quote after B, so the check does not depend on how the
  // filling characters that follow are listed.
  EXPECT_NE(std::u16string::npos, LastShown(ui, u"Options").find(u"entries: \"A\", \"B")) << transcript;
}

TEST_F(OptionsSheetTest, LayerNamesAndColourValuesAsTheStoreHoldsThem) {
  CRegistry::SetString(kGridmereKey, _T("TextLayer"), _T("*"));
  CRegistry::SetDword(kGridmereKey, _T("ThinColorIndex"), 256);
  CRegistry::SetDword(kGridmereKey, _T("ThickColorIndex"), 257);
  // With the option at 2 the swatches are drawn in their own colours; in the empty store, where it
  // is 1, they are drawn in the disabled colour.
  CRegistry::SetDword(kGridmereKey, _T("LineClrOpt"), 2);
  CRegistry::SetDword(kGridmereKey, _T("RegularColorIndex"), 5);
  CRegistry::SetDword(kGridmereKey, _T("TextClrOpt"), 2);
  ScriptedUi ui;
  // The slash makes the first OK fail and leaves the sheet open, so the same script can correct
  // the name and press OK again.
  ui.On(u"Options", {u"SET 1016 Walls/North", u"CLICK IDOK", u"SET 1016 Walls", u"CLICK IDOK"});
  EXPECT_EQ(IDOK, RunSheet(ui)) << transcript;
  const std::u16string shown = ui.Seen()[0].text;
  EXPECT_NE(std::u16string::npos, shown.find(u"[241] list \"Thin:\" = \"ByLayer\"  drawn: [#FFFFFF] \"ByLayer\""))
      << transcript;
  // 257 matches no entry, so the list has no selection and its text is empty. OK then stores 0 for
  // it, as checked at the end.
  EXPECT_NE(std::u16string::npos, shown.find(u"[242] list \"Thick:\" = \"\"  drawn: [#FFFFFF]  entries")) << transcript;
  EXPECT_NE(std::u16string::npos, shown.find(u"[243] list \"Regular:\" = \"Blue\"  drawn: [#0000FF] \"Blue\""))
      << transcript;
  ASSERT_FALSE(ui.Boxes().empty());
  EXPECT_NE(std::u16string::npos, ui.Boxes()[0].find(u"Invalid characters in layer name.\n\nThe following characters "
                                                      u"are not valid in layer names:\n<>/\":?*|,=`"));
  EXPECT_EQ(CString(_T("Walls")), Text(kGridmereKey, _T("BorderLayer")));
  // The star is among the characters refused in a typed name, but as a whole value it has its own
  // meaning and has to come through OK unchanged.
  EXPECT_EQ(CString(_T("*")), Text(kGridmereKey, _T("TextLayer")));
  EXPECT_EQ(256, Dword(kGridmereKey, _T("ThinColorIndex")));
  EXPECT_EQ(0, Dword(kGridmereKey, _T("ThickColorIndex")));
}

TEST_F(OptionsSheetTest, ACaptionFromTheStringTableIsInTheThreadsLanguage) {
  struct Case {
    LANGID language;
    const char16_t* caption;
  };
  for (const Case& c : {Case{0x0409, u"Options"}, Case{0x0411, u"オプション"}}) {
    // The first pass stores 3 here; without the deletion the second pass would begin from that
    // page and not from an empty setting.
    CRegistry::DeleteValue(kGridmereKey, _T("ActivePageIndex"));
    const LANGID previous = GetThreadUILanguage();
    // The language is set before the sheet is built from its string id and restored as soon as it
    // closes, so later tests do not inherit it. 0x0409 is US English and 0x0411 Japanese.
    SetThreadUILanguage(c.language);
    ScriptedUi ui;
    ui.On(c.caption, {u"PAGE 3", u"CLICK IDOK"});
    COptionsSheet sheet(IDS_OPTIONS);
    const INT_PTR result = sheet.DoModal();
    SetThreadUILanguage(previous);
    EXPECT_EQ(IDOK, result) << ui.Transcript();
    EXPECT_EQ(4, sheet.GetPageCount());
    EXPECT_EQ(3, Dword(kGridmereKey, _T("ActivePageIndex"))) << "the fourth page, the Other page, applied";
  }
}

// The colour lists' "Custom..." entry takes its colour from the colour dialog.
struct CustomCase {
  const char* name;
  bool bSelectCustom;
  std::vector<std::u16string> answers;  // of the colour dialog
  COLORREF colour;                       // of the "Custom..." entry afterwards
  bool bAsked;
};

// Adds the parameter to the sheet's fixture, so these cases get the same registry setup as the
// other tests.
class CustomColours : public OptionsSheetTest, public ::testing::WithParamInterface<CustomCase> {};

TEST_P(CustomColours, AreChosenInTheColourDialogOnlyForTheCustomEntry) {
  const CustomCase& c = GetParam();
  COptionsSheet sheet(_T("Options"));
  ScriptedUi ui;
  COLORREF colour = 0;
  // The picker is a real window only while the sheet is up, so the work is done in this callback
  // and the colour is carried out through a captured variable.
  ui.Inspect(u"Options", [&](HWND) {
    CColourPickerCB& picker = sheet.m_pageLayerColor.m_cbThinColor;
    // Gives the custom entry a known starting colour: the dialog has to open with "now 1 2 3", and
    // a cancelled dialog has to leave exactly that.
    const int nCustom = picker.AddColour(CColourPickerCB::kCustomEntry, RGB(1, 2, 3));
    // In the case without the custom entry the first entry is selected, and OnCustomColour then
    // has to return without opening the dialog.
    picker.SetCurSel(c.bSelectCustom ? nCustom : 0);
    picker.OnCustomColour();
    colour = static_cast<COLORREF>(picker.GetItemData(nCustom));
  });
  ui.On(u"Color", c.answers);
  ui.On(u"Options", {u"CLICK IDCANCEL"});
  sheet.DoModal();
  EXPECT_EQ(c.colour, colour) << ui.Transcript();
  bool bAsked = false;
  for (const ScriptedUi::Shown& shown : ui.Seen())
    if (shown.caption == u"Color") {
      bAsked = true;
      EXPECT_NE(std::u16string::npos, shown.text.find(u"(now 1 2 3)")) << "the dialog starts at the entry's colour";
    }
  // Compared in both directions: a dialog that opens for an ordinary entry fails the test just as
  // a missing one does.
  EXPECT_EQ(c.bAsked, bAsked);
}

// In the first case 300 is above the limit of 255 for a colour part, so that answer must not be
// taken and the next one supplies RGB(10, 20, 30). Enter and Esc both leave 1 2 3, although the
// dialog was shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, CustomColours,
    ::testing::Values(CustomCase{"Chosen", true, {u"COLOR 10 20 300", u"COLOR 10 20 30"}, RGB(10, 20, 30), true},
                      CustomCase{"KeptWithEnter", true, {u"KEY ENTER"}, RGB(1, 2, 3), true},
                      CustomCase{"Cancelled", true, {u"KEY ESC"}, RGB(1, 2, 3), true},
                      CustomCase{"AnotherEntry", false, {u"COLOR 10 20 30"}, RGB(1, 2, 3), false}),
    [](const ::testing::TestParamInfo<CustomCase>& info) { return std::string(info.param.name); });

TEST_F(OptionsSheetTest, TheColourExchangeTakesTheSelectedColourOnlyFromTheDialog) {
  COptionsSheet sheet(_T("Options"));
  ScriptedUi ui;
  std::vector<COLORREF> taken;
  ui.Inspect(u"Options", [&](HWND) {
    CLayerColorPage& page = sheet.m_pageLayerColor;
    page.m_cbThinColor.SetCurSel(4);  // Blue
    // FALSE is the direction from the variable to the control, and the variable has to keep 7 7 7.
    // TRUE reads the control, and the variable becomes blue.
    for (BOOL bSave : {FALSE, TRUE}) {
      COLORREF colour = RGB(7, 7, 7);
      CDataExchange dx(&page, bSave);
      DDX_ColourPicker(&dx, 241, colour);
      taken.push_back(colour);
    }
    // With no entry selected, reading gives 0, which is black; the earlier 7 7 7 does not survive.
    page.m_cbThinColor.SetCurSel(-1);
    COLORREF colour = RGB(7, 7, 7);
    CDataExchange dx(&page, TRUE);
    DDX_ColourPicker(&dx, 241, colour);
    taken.push_back(colour);
    EXPECT_EQ(-1, page.m_cbThinColor.GetCurSel()) << "the exchange changes no selection";
  });
  ui.On(u"Options", {u"CLICK IDCANCEL"});
  sheet.DoModal();
  EXPECT_EQ((std::vector<COLORREF>{RGB(7, 7, 7), RGB(0, 0, 255), 0}), taken) << ui.Transcript();
}

// A page that failed its checks still let the sheet close; it now stays open on that
// page, and nothing of the page is written.
TEST_F(OptionsSheetTest, APageThatFailsItsChecksKeepsTheSheetOpen) {
  ScriptedUi ui;
  // 0.0000005 is greater than zero but still refused as not positive, so the first OK leaves the
  // sheet open. 12.3456789 is accepted and stored with six significant digits as 12.3457.
  ui.On(u"Options", {u"PAGE Scale", u"SET 1032 0.0000005", u"CLICK IDOK", u"SET 1032 12.3456789", u"CLICK IDOK"});
  EXPECT_EQ(IDOK, RunSheet(ui)) << transcript;
  ASSERT_EQ(1u, ui.Boxes().size()) << transcript;
  EXPECT_NE(std::u16string::npos, ui.Boxes()[0].find(u"Please enter a positive real in drawing units field."));
  EXPECT_EQ(CString(_T("12.3457")), Text(kGridmereKey, _T("CellDrawingUnits")));
  EXPECT_EQ(0, Dword(kGridmereKey, _T("CellScaleIndex"))) << "typing selects Custom";
}

// Picking a named scale filled the fields, whose change notifications chose "Custom" again.
TEST_F(OptionsSheetTest, ANamedScaleStaysChosen) {
  ScriptedUi ui;
  ui.On(u"Options", {u"PAGE Scale", u"PICK 1031 1:50", u"CLICK IDOK"});
  EXPECT_EQ(IDOK, RunSheet(ui)) << transcript;
  // Position 10 is the entry for 1:50, and 0 would mean Custom. The two fields follow the chosen
  // name with 1 and 50.
  EXPECT_EQ(10, Dword(kGridmereKey, _T("CellScaleIndex")));
  EXPECT_EQ(CString(_T("1")), Text(kGridmereKey, _T("CellDrawingUnits")));
  EXPECT_EQ(CString(_T("50")), Text(kGridmereKey, _T("CellExcelPoints")));
}

TEST_F(OptionsSheetTest, ThePicturesFolderMustFitAPath) {
  const std::string drawingFolder = gmtest::ScratchFolder();
  CRegistry::SetString(kGridmereKey, _T("CurDrawingFolder"), CString(gm::FromUtf8(drawingFolder).c_str()));
  ScriptedUi ui;
  const std::u16string tooLong(240, u'p');
  // Field 227 gets three values in turn: 240 letters, nothing, and "Pics". The first two are
  // refused with the same message and keep the sheet open, so one script covers them all.
  ui.On(u"Options", {u"PAGE Other", u"SET 227 " + tooLong, u"CLICK IDOK", u"SET 227", u"CLICK IDOK", u"SET 227 Pics",
                     u"CLICK IDOK"});
  EXPECT_EQ(IDOK, RunSheet(ui)) << transcript;
  ASSERT_EQ(2u, ui.Boxes().size()) << transcript;
  EXPECT_NE(std::u16string::npos, ui.Boxes()[0].find(u"Please enter a valid path."));
  EXPECT_NE(std::u16string::npos, ui.Boxes()[1].find(u"Please enter a valid path."));
  EXPECT_EQ(CString(_T("Pics")), Text(kGridmereKey, _T("PicturesFolder")));
  // A relative name is taken from CurDrawingFolder, and accepting the page creates the folder if
  // it is missing.
  EXPECT_TRUE(std::filesystem::is_directory(drawingFolder + "/Pics"));
}

TEST_F(OptionsSheetTest, WhileATableIsEditedThePerTableValuesGoToCurrentOptions) {
  CRegistry::SetDword(kCurrentOptionsKey, _T("ImportObj"), 0x7FF);
  ScriptedUi ui;
  ui.On(u"Current Gridmere Options", {u"PAGE 2", u"UNCHECK 1007", u"PAGE 3", u"CLICK IDOK"});
  EXPECT_EQ(IDOK, RunSheet(ui, 1)) << transcript;
  // 0x7FF & ~0x201 is 0x5FE: the bits 0x200 and 0x001 are cleared and the other nine keep their
  // stored state.
  EXPECT_EQ(0x7FF & ~0x201, Dword(kCurrentOptionsKey, _T("ImportObj")));
  // -1 means that the value is missing: the general key received nothing of the table's settings.
  // The page index below is not a table setting and goes to the general key even in this mode.
  EXPECT_EQ(-1, Dword(kGridmereKey, _T("ImportObj")));
  EXPECT_EQ(3, Dword(kGridmereKey, _T("ActivePageIndex")));
  EXPECT_EQ(std::u16string::npos, LastShown(ui, u"Current Gridmere Options").find(u"Embed Workbook"));
}

// ---- The options file ----

std::string OptionsFile(int nVersion, const std::function<void(CArchive&)>& body, LPCTSTR pszHeader = _T("Gridmere Options")) {
  const std::string path = gmtest::ScratchFolder() + "/options.opt";
  CFile file(CString(gm::FromUtf8(path).c_str()), CFile::modeCreate | CFile::modeWrite);
  CArchive ar(&file, CArchive::store);
  ar << CString(pszHeader) << nVersion;
  body(ar);
  // The archive buffers what it is given and writes it out on Close, so it has to be closed before
  // the file under it.
  ar.Close();
  file.Close();
  return path;
}

// Blocks 3 to 5 of a version 1 file: two layer names, the colour options, scales, objects.
void WriteVersion1Blocks(CArchive& ar) {
  ar << CString(_T("B1")) << CString(_T("T1"));
  ar << 2 << 2 << 4 << 5 << 6 << 7;
  ar << 1 << 10 << 1.0 << 50.0 << 1 << 0 << 2.0 << 3.0;
  for (int v : {0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1}) ar << v;
}

TEST_F(OptionsSheetTest, SavingAndLoadingRoundTripEveryField) {
  const std::string folder = gmtest::ScratchFolder();
  const std::string path = folder + "/saved.opt";
  {
    ScriptedUi ui;
    ui.On(u"Options", {u"SET 1016 Edge", u"SET 255 Shapes", u"CHECK 206", u"CHECK 239", u"PICK 241 Blue",
                       u"PAGE Scale", u"PICK 1031 1:20", u"PAGE 2", u"CHECK 205", u"UNCHECK 231", u"PAGE Other",
                       u"SET 225 45", u"PICK 232 No path", u"SET 227 C:\\Pics", u"CHECK 233", u"SET 234  #$ ",
                       u"SET 235 2.5", u"CLICK Template", u"CLICK IDCANCEL"});
    ui.On(u"Menu", {u"MENU Save to file"});
    ui.On(u"Save As", {u"FILE " + gm::FromUtf8(path)});
    // This run ends with Cancel, so OK writes none of the fields to the registry. What the second
    // run stores can therefore have come just from the file.
    RunSheet(ui);
  }
  ASSERT_TRUE(std::filesystem::exists(path)) << transcript;
  ScriptedUi ui;
  // The second sheet touches no field itself: it loads the file and presses OK, which carries the
  // loaded values into the registry.
  ui.On(u"Options", {u"CLICK Template", u"CLICK IDOK"});
  ui.On(u"Menu", {u"MENU Load from file"});
  ui.On(u"Open", {u"FILE " + gm::FromUtf8(path)});
  EXPECT_EQ(IDOK, RunSheet(ui)) << transcript;
  EXPECT_EQ(CString(_T("Edge")), Text(kGridmereKey, _T("BorderLayer")));
  EXPECT_EQ(CString(_T("Shapes")), Text(kGridmereKey, _T("AutoShapeLayer")));
  EXPECT_EQ(1, Dword(kGridmereKey, _T("FillColorByLayer")));
  EXPECT_EQ(2, Dword(kGridmereKey, _T("LineClrOpt")));
  // The list entry Blue is stored as colour number 5, not as its position in the list, which is 4.
  EXPECT_EQ(5, Dword(kGridmereKey, _T("ThinColorIndex")));
  EXPECT_EQ(7, Dword(kGridmereKey, _T("CellScaleIndex")));
  EXPECT_EQ(CString(_T("20")), Text(kGridmereKey, _T("CellExcelPoints")));
  EXPECT_EQ(0, Dword(kGridmereKey, _T("UseFontOpt")));
  EXPECT_EQ(127 & ~0x40, Dword(kGridmereKey, _T("ImportObj")));
  EXPECT_EQ(CString(_T("45")), Text(kGridmereKey, _T("RotationDegree")));
  EXPECT_EQ(2, Dword(kGridmereKey, _T("LinkPathType")));
  EXPECT_EQ(CString(_T("C:\\Pics")), Text(kGridmereKey, _T("PicturesFolder")));
  EXPECT_EQ(1, Dword(kGridmereKey, _T("HasShiftChar")));
  // One space ends the field number in the script and the other belongs to the text typed, " #$ ".
  // The outer spaces are dropped before the value is stored.
  EXPECT_EQ(CString(_T("#$")), Text(kGridmereKey, _T("ShiftChar")));
  EXPECT_EQ(CString(_T("2.5")), Text(kGridmereKey, _T("ShiftPoints")));
  // The folder of the file last used is remembered with its closing slash.
  EXPECT_EQ(folder + "/", gm::ToUtf8(Text(kGridmereKey, _T("OptionFileFolder")).GetString()));
}

TEST_F(OptionsSheetTest, EveryVersionIsReadWithWhatItHolds) {
  struct Case {
    int version;
    const WCHAR* header;
    const WCHAR* shapeLayer;  // what the shape layer field holds afterwards
    int fillColorByLayer;
    const WCHAR* rotation;
  } cases[] = {
      {1, _T("Gridmere Options"), _T("*"), 1, _T("0")},
      {0, _T("GRIDMERE OPTIONS"), _T("*"), 1, _T("0")},
      {2, _T("gridmere options"), _T("S2"), 1, _T("30")},
      {3, _T("Gridmere Options"), _T("S2"), 1, _T("30")},
      {4, _T("Gridmere Options"), _T("S2"), 0, _T("30")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // Seeded again on each pass with values the file may replace. FillColorByLayer stays 1 until
    // version 4 brings its 0, while "Before" has to be gone in every case, even when the file has
    // no shape layer.
    CRegistry::SetDword(kGridmereKey, _T("FillColorByLayer"), 1);
    CRegistry::SetString(kGridmereKey, _T("AutoShapeLayer"), _T("Before"));
    const std::string path = OptionsFile(c.version, [&](CArchive& ar) {
      ar << CString(_T("B1")) << CString(_T("T1"));
      // Later versions put new values between the old ones, so these conditions have to stay in
      // this order: two more layers from version 2, one more from 3, a number from 4. The closing
      // block exists from version 2 on.
      if (c.version >= 2) ar << CString(_T("S2")) << CString(_T("I2"));
      if (c.version >= 3) ar << CString(_T("F3"));
      if (c.version >= 4) ar << 0;
      ar << 2 << 2 << 4 << 5 << 6 << 7;
      ar << 1 << 10 << 1.0 << 50.0 << 1 << 0 << 2.0 << 3.0;
      for (int v : {0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1}) ar << v;
      if (c.version >= 2) ar << 10.0 << 1 << CString(_T("Pics")) << 1 << CString(_T("#")) << 30.0 << 4.0;
    }, c.header);
    ScriptedUi ui;
    ui.On(u"Options", {u"CLICK Template", u"CLICK IDOK"});
    ui.On(u"Menu", {u"MENU Load from file"});
    ui.On(u"Open", {u"FILE " + gm::FromUtf8(path)});
    EXPECT_EQ(IDOK, RunSheet(ui)) << transcript;
    EXPECT_TRUE(ui.Boxes().empty()) << transcript;
    EXPECT_EQ(CString(_T("B1")), Text(kGridmereKey, _T("BorderLayer")));
    EXPECT_EQ(CString(c.shapeLayer), Text(kGridmereKey, _T("AutoShapeLayer")));
    EXPECT_EQ(c.fillColorByLayer, Dword(kGridmereKey, _T("FillColorByLayer")));
    EXPECT_EQ(7, Dword(kGridmereKey, _T("RegularColorIndex")));
    EXPECT_EQ(CString(_T("50")), Text(kGridmereKey, _T("CellExcelPoints")));
    // Of the eleven switches written, the last seven are 1 0 1 0 1 0 1. They give the bits 0x1,
    // 0x4, 0x10 and 0x40, together 0x55; the four before them are not part of this value.
    EXPECT_EQ(0x1 | 0x4 | 0x10 | 0x40, Dword(kGridmereKey, _T("ImportObj"))) << "the seven switches of the file";
    EXPECT_EQ(CString(c.rotation), Text(kGridmereKey, _T("RotationDegree")));
  }
}

TEST_F(OptionsSheetTest, FilesThatAreNotCompleteOptionsFilesChangeNothing) {
  struct Case {
    const char* what;
    std::function<std::string()> make;
    const char16_t* message;
  } cases[] = {
      {"version 5", [] { return OptionsFile(5, WriteVersion1Blocks); }, u"This is not a valid options file."},
      {"another header", [] { return OptionsFile(1, WriteVersion1Blocks, _T("Gridmere Font Map File")); },
       u"This is not a valid options file."},
      {"ends in the object block",
       [] {
         // Stops after two of the eleven switches. The blocks before them are complete and
         // readable, which shows that a late failure also discards what was already read.
         return OptionsFile(1, [](CArchive& ar) {
           ar << CString(_T("B1")) << CString(_T("T1")) << 2 << 2 << 4 << 5 << 6 << 7;
           ar << 1 << 10 << 1.0 << 50.0 << 1 << 0 << 2.0 << 3.0 << 0 << 1;
         });
       },
       u"This options file is incomplete or damaged; nothing was loaded."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = c.make();
    ScriptedUi ui;
    ui.On(u"Options", {u"CLICK Template", u"CLICK IDOK"});
    ui.On(u"Menu", {u"MENU Load from file"});
    ui.On(u"Open", {u"FILE " + gm::FromUtf8(path)});
    EXPECT_EQ(IDOK, RunSheet(ui)) << transcript;
    ASSERT_EQ(1u, ui.Boxes().size()) << transcript;
    EXPECT_NE(std::u16string::npos, ui.Boxes()[0].find(c.message)) << transcript;
    // OK still writes the pages, so the store shows what they held: "*" and 1 are the defaults,
    // where the file had "B1" and 2.
    EXPECT_EQ(CString(_T("*")), Text(kGridmereKey, _T("BorderLayer"))) << "the pages kept their values";
    EXPECT_EQ(1, Dword(kGridmereKey, _T("LineClrOpt")));
  }
}

// Saving truncated the file before the pages' values were checked: a page that
// refused left a file of a header and a version in place of the earlier one.
TEST_F(OptionsSheetTest, ASaveThatFailsLeavesTheEarlierFileIntact) {
  // A complete file is put in place first, and its bytes are kept for the comparison at the end.
  const std::string path = OptionsFile(1, WriteVersion1Blocks);
  const std::string before = gmtest::ReadFileBytes(path);
  ScriptedUi ui;
  // "abc" is no number, so the page refuses its values when the save asks for them. The field gets
  // a number again afterwards, and the sheet is left with Cancel.
  ui.On(u"Options", {u"PAGE Scale", u"SET 1033 abc", u"CLICK Template", u"SET 1033 72", u"CLICK IDCANCEL"});
  ui.On(u"Menu", {u"MENU Save to file"});
  // The save is aimed at the existing file itself, so any write before the check would change its
  // bytes.
  ui.On(u"Save As", {u"FILE " + gm::FromUtf8(path)});
  RunSheet(ui);
  EXPECT_EQ(before, gmtest::ReadFileBytes(path)) << transcript;
}

}  // namespace
