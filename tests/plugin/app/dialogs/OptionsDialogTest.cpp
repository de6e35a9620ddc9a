// The options dialog over the registry option store, driven as a person would.
#include <gm/Utf.h>
#include <gmtest/Fixture.h>
#include <gmtest/ScriptedUi.h>
#include <gtest/gtest.h>

#include "../../../../plugin/res/resource.h"
#include "COptionsDialog.h"
#include "CRegistry.h"
#include "GridmereKeys.h"

namespace {

using gmtest::ScriptedUi;

// Drives the options dialog with scripted clicks and typing, then checks what the registry holds
// afterwards. A test seeds values where it needs them, hands its actions to a ScriptedUi under the
// dialog's caption and runs the dialog modally; the fixture's readers then fetch the stored texts,
// numbers and value names. Seeding and scripting have to come before the dialog runs, because the
// modal call returns only once the dialog has ended. Two parameterised suites cover typed real
// numbers and stored text style names.
const char16_t* const kCaption = u"Options";

class OptionsDialogTest : public ::testing::Test {
 protected:
  // Only the root is chosen here and no value is deleted. Tests that compare the complete list of
  // names need the option key to be empty when they start.
  void SetUp() override { CRegistry::SetRoot(HKEY_CURRENT_USER, kGridmereCompany); }

  // The fallback separates a value that is absent from one stored as an empty string, which the
  // DefaultWorkbook check depends on.
  static CString Text(LPCTSTR value) { return CRegistry::GetString(kGridmereKey, value, _T("<missing>")); }
  // No test expects -99, so an absent number cannot pass for a stored 0 or 1.
  static int Number(LPCTSTR value) { return CRegistry::GetDword(kGridmereKey, value, -99); }

  // The names of the option key's values in registry order.
  static std::vector<std::u16string> ValueNames() {
    std::vector<std::u16string> names;
    HKEY key = nullptr;
    // The key is opened by its full path, past CRegistry, so this path must name the same key as
    // the root in SetUp plus kGridmereKey. A key that does not exist gives an empty list, just
    // like a key without values.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Veltrop\\Gridmere", 0, KEY_READ, &key) != ERROR_SUCCESS)
      return names;
    for (DWORD i = 0;; ++i) {
      WCHAR name[256];
      // The call takes the buffer size in characters and returns the name's length without its
      // terminator, so the size must be set anew on each pass.
      DWORD length = 256;
      if (RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      names.emplace_back(name, length);
    }
    RegCloseKey(key);
    return names;
  }

  // Registers the actions, then builds and runs a fresh dialog, so it sees everything the test
  // seeded before. The caller gets the dialog's result and decides whether OK or Cancel was right.
  INT_PTR Run(ScriptedUi& ui, const std::vector<std::u16string>& actions) {
    ui.On(kCaption, actions);
    COptionsDialog dlg;
    const INT_PTR result = dlg.DoModal();
    // An EXPECT, since the ASSERT macros can't be used in a function that returns a value. An
    // action the script could not carry out fails the test even if the dialog closed as wanted.
    EXPECT_TRUE(ui.Refusals().empty()) << ui.Transcript();
    return result;
  }
};

// One typed number: the control it goes into, the registry value it ends up in and the text
// expected there after OK. The name becomes part of the test's name, so it must be unique and hold
// only letters and digits.
struct RealCase {
  const char* name;
  int control;
  const char16_t* typed;
  const char16_t* value;
  const char16_t* stored;
};

class OptionsReals : public OptionsDialogTest, public ::testing::WithParamInterface<RealCase> {};

TEST_P(OptionsReals, AreStoredInShortFormOrAsTheirDefault) {
  const RealCase& c = GetParam();
  ScriptedUi ui;
  // The quotes keep the leading blanks of "  4.25" and let the empty text be passed as an operand.
  const std::u16string set = u"SET " + gm::FromUtf8(std::to_string(c.control)) + u" \"" + c.typed + u"\"";
  ASSERT_EQ(IDOK, Run(ui, {set, u"CLICK IDOK"}));
  EXPECT_EQ(CString(c.stored), Text(c.value));
}

// A number is read from the front of the text, so "2.5mm" gives 2.5, and is written without
// trailing zeros, so "1.50" gives 1.5. Zero, negative, unreadable and very small input such as
// 1e-7 falls back to the control's own default: 0.65 for the scale, 3 for the margins.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsReals,
    ::testing::Values(RealCase{"ScaleZero", IDC_AUTOFIT_FONT_SCALE, u"0", u"AutofitFontScale", u"0.65"},
                      RealCase{"ScaleOnePointFifty", IDC_AUTOFIT_FONT_SCALE, u"1.50", u"AutofitFontScale", u"1.5"},
                      RealCase{"ScaleTiny", IDC_AUTOFIT_FONT_SCALE, u"1e-7", u"AutofitFontScale", u"0.65"},
                      RealCase{"ScaleWithUnit", IDC_AUTOFIT_FONT_SCALE, u"2.5mm", u"AutofitFontScale", u"2.5"},
                      RealCase{"ScaleNotANumber", IDC_AUTOFIT_FONT_SCALE, u"abc", u"AutofitFontScale", u"0.65"},
                      RealCase{"ScaleEmpty", IDC_AUTOFIT_FONT_SCALE, u"", u"AutofitFontScale", u"0.65"},
                      // Not finite: an overflowing number and "nan" would be stored as "inf" and "nan".
                      RealCase{"ScaleOverflow", IDC_AUTOFIT_FONT_SCALE, u"1e999", u"AutofitFontScale", u"0.65"},
                      RealCase{"ScaleNan", IDC_AUTOFIT_FONT_SCALE, u"nan", u"AutofitFontScale", u"0.65"},
                      RealCase{"MarginNegative", IDC_LEFT_MARGIN, u"-2", u"LeftMargin", u"3"},
                      RealCase{"MarginLeadingBlank", IDC_TOP_MARGIN, u"  4.25", u"TopMargin", u"4.25"},
                      RealCase{"MarginTiny", IDC_TOP_MARGIN, u"0.0000005", u"TopMargin", u"3"}),
    [](const ::testing::TestParamInfo<RealCase>& info) { return std::string(info.param.name); });

TEST_F(OptionsDialogTest, OkOnAnEmptyStoreWritesEveryValueInOrderWithItsDefault) {
  ScriptedUi ui;
  ASSERT_EQ(IDOK, Run(ui, {u"CLICK IDOK"}));
  const std::vector<std::u16string> expected{u"DefaultWorkbook",
                                             u"AutofitFontScale",
                                             u"SpecifyBlockName",
                                             u"IgoreBrokenLinks",
                                             u"UseDefaultStackSize",
                                             u"ShadingColorOpt",
                                             u"LeftMargin",
                                             u"TopMargin",
                                             u"ImportFormula",
                                             u"UploadToExcel",
                                             u"SkipUnlockedCell",
                                             u"RetainFormatsUnlockedCell",
                                             u"DefaultTextStyleForExcelFont"};
  // Compares order and count too, so an additional, absent or moved value fails.
  EXPECT_EQ(expected, ValueNames());
  EXPECT_EQ(CString(), Text(_T("DefaultWorkbook")));
  EXPECT_EQ(CString(_T("0.65")), Text(_T("AutofitFontScale")));
  EXPECT_EQ(CString(_T("3")), Text(_T("LeftMargin")));
  EXPECT_EQ(1, Number(_T("ShadingColorOpt")));
  EXPECT_EQ(1, Number(_T("ImportFormula")));
  EXPECT_EQ(0, Number(_T("UploadToExcel")));
  EXPECT_EQ(0, Number(_T("SkipUnlockedCell")));
  EXPECT_EQ(0, Number(_T("RetainFormatsUnlockedCell")));
  EXPECT_EQ(CString(kActiveTextStyle), Text(_T("DefaultTextStyleForExcelFont")));
}

TEST_F(OptionsDialogTest, ValuesWithoutControlsAreWrittenBackUnchanged) {
  CRegistry::SetDword(kGridmereKey, _T("ImportFormula"), 0);
  CRegistry::SetDword(kGridmereKey, _T("UploadToExcel"), 1);
  CRegistry::SetDword(kGridmereKey, _T("SkipUnlockedCell"), 1);
  // A 7 shows that the number itself survives; passing it through a yes/no conversion would bring
  // back 1.
  CRegistry::SetDword(kGridmereKey, _T("RetainFormatsUnlockedCell"), 7);
  CRegistry::SetDword(kGridmereKey, _T("SpecifyBlockName"), 1);
  ScriptedUi ui;
  ASSERT_EQ(IDOK, Run(ui, {u"CLICK IDOK"}));
  EXPECT_EQ(0, Number(_T("ImportFormula")));
  EXPECT_EQ(1, Number(_T("UploadToExcel")));
  EXPECT_EQ(1, Number(_T("SkipUnlockedCell")));
  EXPECT_EQ(7, Number(_T("RetainFormatsUnlockedCell")));
  EXPECT_EQ(1, Number(_T("SpecifyBlockName"))) << "the hidden box keeps its value";
}

TEST_F(OptionsDialogTest, TheDialogShowsWhatIsStored) {
  CRegistry::SetString(kGridmereKey, _T("DefaultWorkbook"), _T("/data/book.xlsx"));
  CRegistry::SetString(kGridmereKey, _T("AutofitFontScale"), _T("0.8"));
  CRegistry::SetDword(kGridmereKey, _T("IgoreBrokenLinks"), 1);
  CRegistry::SetDword(kGridmereKey, _T("ShadingColorOpt"), 0);
  CRegistry::SetString(kGridmereKey, _T("TopMargin"), _T("1.25"));
  ScriptedUi ui;
  // Cancel merely closes the dialog; the check is on the text recorded while it was shown.
  Run(ui, {u"CLICK IDCANCEL"});
  ASSERT_FALSE(ui.Seen().empty());
  const std::u16string& shown = ui.Seen()[0].text;
  // The stored scheme 0 lights the first radio button, 103. No text style was stored, so the list
  // stands on its first entry.
  for (const char16_t* line :
       {u"[101] edit \"Default workbook:\" = \"/data/book.xlsx\"",
        u"[102] edit \"Autofit Font Height Scale:\" = \"0.8\"",
        u"[100] check \"Ignore the broken links when updating the tables.\" = on", u"[103] radio \"Index Color\" = on",
        u"[104] radio \"True Color\" = off", u"[111] edit \"Vertical:\" = \"1.25\"",
        u"[116] list \"Default Text Style for Excel Font:\" = \"*Active Text Style*\"  entries: \"*Active Text "
        u"Style*\", \"Standard\""})
    EXPECT_NE(std::u16string::npos, shown.find(line)) << gm::ToUtf8(line) << "\n" << gm::ToUtf8(shown);
  EXPECT_EQ(std::u16string::npos, shown.find(u"[108]")) << "the block name box is hidden";
}

TEST_F(OptionsDialogTest, ControlsChangeTheirValues) {
  ScriptedUi ui;
  ASSERT_EQ(IDOK, Run(ui, {u"CHECK 100", u"CHECK 107", u"CHECK 103", u"SET 101 /x/y.xlsx", u"PICK 116 Standard",
                           u"CLICK IDOK"}));
  EXPECT_EQ(1, Number(_T("IgoreBrokenLinks")));
  EXPECT_EQ(1, Number(_T("UseDefaultStackSize")));
  // Button 103 stores 0, which differs from the default 1, so the click is what made the change.
  EXPECT_EQ(0, Number(_T("ShadingColorOpt")));
  EXPECT_EQ(CString(_T("/x/y.xlsx")), Text(_T("DefaultWorkbook")));
  EXPECT_EQ(CString(_T("Standard")), Text(_T("DefaultTextStyleForExcelFont")));
}

// The style name seeded before the dialog opens, and the one found after OK with the list left
// untouched.
struct StyleCase {
  const char* name;
  const char16_t* stored;
  const char16_t* written;
};

class OptionsTextStyles : public OptionsDialogTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(OptionsTextStyles, AStoredBeginningSelectsItsEntry) {
  const StyleCase& c = GetParam();
  CRegistry::SetString(kGridmereKey, _T("DefaultTextStyleForExcelFont"), c.stored);
  ScriptedUi ui;
  ASSERT_EQ(IDOK, Run(ui, {u"CLICK IDOK"}));
  EXPECT_EQ(CString(c.written), Text(_T("DefaultTextStyleForExcelFont")));
}

// The stored text must be the beginning of an entry, ignoring case: "St" selects Standard and is
// written back in full. "Standard2" is longer than the entry, so it matches nothing and the first
// entry is taken.
INSTANTIATE_TEST_SUITE_P(Cases, OptionsTextStyles,
                         ::testing::Values(StyleCase{"Whole", u"Standard", u"Standard"},
                                           StyleCase{"OtherCase", u"standard", u"Standard"},
                                           StyleCase{"Beginning", u"St", u"Standard"},
                                           StyleCase{"ActiveBeginning", u"*act", u"*Active Text Style*"},
                                           StyleCase{"NoEntry", u"Notes", u"*Active Text Style*"},
                                           StyleCase{"LongerThanAnEntry", u"Standard2", u"*Active Text Style*"}),
                         [](const ::testing::TestParamInfo<StyleCase>& info) { return std::string(info.param.name); });

TEST_F(OptionsDialogTest, CancelWritesNothing) {
  CRegistry::SetString(kGridmereKey, _T("AutofitFontScale"), _T("0"));
  ScriptedUi ui;
  EXPECT_EQ(IDCANCEL, Run(ui, {u"SET 102 9", u"CHECK 100", u"CLICK IDCANCEL"}));
  // A single name left in the key shows that Cancel added none of the other values, not even
  // defaults.
  EXPECT_EQ(std::vector<std::u16string>{u"AutofitFontScale"}, ValueNames());
  EXPECT_EQ(CString(_T("0")), Text(_T("AutofitFontScale")));
}

TEST_F(OptionsDialogTest, AColourSchemeOutsideTheRadioGroupIsKept) {
  // Neither radio button stands for 5; OK used to write the "nothing chosen" index -1.
  CRegistry::SetDword(kGridmereKey, _T("ShadingColorOpt"), 5);
  ScriptedUi ui;
  ASSERT_EQ(IDOK, Run(ui, {u"CLICK IDOK"}));
  EXPECT_EQ(5, Number(_T("ShadingColorOpt")));
}

TEST_F(OptionsDialogTest, TheBrowseButtonFillsTheWorkbookAndKeepsWhatWasTyped) {
  const std::string folder = gmtest::ScratchFolder();
  // The file holds one byte and is no real workbook; only its path matters here.
  gmtest::WriteFileBytes(folder + "/book.xlsx", "x");
  ScriptedUi ui;
  // Answers the file dialog that button 202 opens while the options dialog is still running, so it
  // has to be registered before Run.
  ui.On(u"Open", {u"FILE " + gm::FromUtf8(folder) + u"/book.xlsx"});
  // The margin is typed before browsing, so a refresh of the controls from old values after the
  // file choice would lose the 7.
  ASSERT_EQ(IDOK, Run(ui, {u"SET 110 7", u"CLICK 202", u"CLICK IDOK"}));
  EXPECT_EQ(CString(gm::FromUtf8(folder + "/book.xlsx").c_str()), Text(_T("DefaultWorkbook")));
  EXPECT_EQ(CString(_T("7")), Text(_T("LeftMargin")));
}

TEST_F(OptionsDialogTest, TheJapaneseDialogHasNoBlockNameBoxAndKeepsItsValue) {
  // The Japanese template lacks control 108; exchanging it would stop the dialog.
  const LANGID previous = GetThreadUILanguage();
  // Set before the dialog is built, so that its template is looked up in Japanese.
  SetThreadUILanguage(0x0411);
  CRegistry::SetDword(kGridmereKey, _T("SpecifyBlockName"), 1);
  ScriptedUi ui;
  // The caption is translated, so Run, which listens for the English one, can't be used and its
  // steps are repeated here.
  ui.On(u"オプション", {u"SET 102 1.5", u"CHECK \"テーブルの更新時にリンク切れを無視する。\"", u"CLICK IDOK"});
  COptionsDialog dlg;
  const INT_PTR result = dlg.DoModal();
  // Restored ahead of the assertions: a failing ASSERT leaves the test at once and would hand the
  // Japanese setting to later tests on this thread.
  SetThreadUILanguage(previous);
  ASSERT_EQ(IDOK, result) << ui.Transcript();
  EXPECT_TRUE(ui.Refusals().empty()) << ui.Transcript();
  EXPECT_EQ(CString(_T("1.5")), Text(_T("AutofitFontScale")));
  EXPECT_EQ(1, Number(_T("IgoreBrokenLinks")));
  EXPECT_EQ(1, Number(_T("SpecifyBlockName")));
}

}  // namespace
