// Message boxes, file dialogs, the folder browser, the colour dialog and popup menus answered
// by the person.
#include <gmtest/Fixture.h>
#include <gmtest/ScriptedUi.h>
#include <gm/Utf.h>
#include <gmtest/ParamNames.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include "TestDialogs.h"

#include <filesystem>

namespace {

using gmtest::ScriptedUi;

// Each test here creates a ScriptedUi, which queues text actions under a window caption, and then
// makes an ordinary Win32 or MFC modal call that those actions answer. The queue has to be filled
// before the call, because the call returns only once the window has been answered or has given up
// for want of answers. Afterwards the test compares the returned value with what the script
// recorded: message boxes in Boxes, actions that could not be carried out in Refusals, and prompts
// in Seen. A box raised by a dialog under the same caption takes its answer from that dialog's
// queue, so the order of the actions matters.
struct BoxCase {
  UINT type;
  const char16_t* action;  // null: no answer
  int expected;
};

class MessageBoxAnswers : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxAnswers, AreTheButtonsThePersonPresses) {
  const BoxCase& c = GetParam();
  ScriptedUi ui;
  // With no action nothing is queued, and the box must still return: the cases below expect IDNO
  // from a yes/no box and IDOK from a box that has only OK.
  if (c.action) ui.On(u"Veltrop Gridmere", {c.action});
  EXPECT_EQ(c.expected, MessageBoxW(nullptr, u"Question?", u"Veltrop Gridmere", c.type)) << ui.Transcript();
}

// A button can be named by its identifier, its label or its number: IDYES, No and 7, which is the
// value of IDNO. ENTER presses the default button, so with MB_DEFBUTTON2 a yes/no box answers
// IDNO. Closing a box that has only OK counts as IDOK.
INSTANTIATE_TEST_SUITE_P(Cases, MessageBoxAnswers,
                         ::testing::Values(BoxCase{MB_YESNO, u"CLICK IDYES", IDYES},
                                           BoxCase{MB_YESNO, u"CLICK No", IDNO},
                                           BoxCase{MB_YESNO | MB_DEFBUTTON2, u"KEY ENTER", IDNO},
                                           BoxCase{MB_YESNO, nullptr, IDNO}, BoxCase{MB_OKCANCEL, u"KEY ESC", IDCANCEL},
                                           BoxCase{MB_OK, u"CLOSE", IDOK}, BoxCase{MB_YESNOCANCEL, u"CLICK 7", IDNO},
                                           BoxCase{MB_OK, nullptr, IDOK}),
                         [](const ::testing::TestParamInfo<BoxCase>& info) {
                           // GoogleTest needs a distinct name for each case. Two cases have no
                           // action, so without the index both would be called no_answer; with it
                           // they are 3_no_answer and 7_no_answer.
                           return std::to_string(info.index) + "_" +
                                  (info.param.action ? gmtest::TestName(gm::ToUtf8(info.param.action)) : "no_answer");
                         });

TEST(MessageBoxes, AYesNoBoxCannotBeEscapedAndAWrongButtonIsRefused) {
  ScriptedUi ui;
  // A yes/no box has no Cancel button, so neither Esc nor a click on Cancel can end it. Both are
  // recorded as refusals while the box stays open, and the third action answers it.
  ui.On(u"Q", {u"KEY ESC", u"CLICK Cancel", u"CLICK Yes"});
  EXPECT_EQ(IDYES, MessageBoxW(nullptr, u"Sure?", u"Q", MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(2u, ui.Refusals().size());
}

TEST(MessageBoxes, TheFrameworksBoxIsCaptionedWithTheApplicationsName) {
  ScriptedUi ui;
  // The name has to be set before the box is shown, as AfxMessageBox is given no caption here and
  // the answer is queued under "Host".
  AfxSetAppName(_T("Host"));
  ui.On(u"Host", {u"CLICK IDOK"});
  EXPECT_EQ(IDOK, AfxMessageBox(_T("Done.")));
  ASSERT_EQ(1u, ui.Boxes().size());
  EXPECT_EQ(u"Host: Done.", ui.Boxes()[0]);
  // The application name outlives this test's own objects, so "Host" is not left behind for the
  // tests that follow.
  AfxSetAppName(nullptr);
}

// Scratch paths are UTF-8 std::string values, while actions and dialog results are UTF-16.
std::u16string Wide(const std::string& s) { return gm::FromUtf8(s); }

TEST(FileDialogs, OpenInsistsOnAnExistingFile) {
  const std::string folder = gmtest::ScratchFolder();
  gmtest::WriteFileBytes(folder + "/book.xlsx", "x");
  ScriptedUi ui;
  // The missing file raises a "File not found." box, which the second action dismisses. The dialog
  // is then still open and takes the third action, so one box is recorded in all.
  ui.On(u"Open", {u"FILE " + Wide(folder) + u"/missing.xlsx", u"CLICK IDOK", u"FILE " + Wide(folder) + u"/book.xlsx"});
  CFileDialog dlg(TRUE, _T("*.xls;*.xlsx"), nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST,
                  _T("Microsoft Excel Files(*.xls;*.xlsx)|*.xls;*.xlsx|All Files(*.*)|*.*||"));
  ASSERT_EQ(IDOK, dlg.DoModal()) << ui.Transcript();
  EXPECT_EQ(CString(Wide(folder + "/book.xlsx").c_str()), dlg.GetPathName());
  EXPECT_EQ(CString(_T("book.xlsx")), dlg.GetFileName());
  // The extension comes back without its dot and the title without the extension: book.xlsx gives
  // "xlsx" and "book".
  EXPECT_EQ(CString(_T("xlsx")), dlg.GetFileExt());
  EXPECT_EQ(CString(_T("book")), dlg.GetFileTitle());
  ASSERT_EQ(1u, ui.Boxes().size());
  EXPECT_NE(std::u16string::npos, ui.Boxes()[0].find(u"File not found."));
}

TEST(FileDialogs, AWildcardDefaultExtensionIsNotAppended) {
  ScriptedUi ui;
  ui.On(u"Open", {u"FILE /tmp/name"});
  // The second argument is the default extension. A pattern such as this is no usable suffix, so
  // "name" must come back unchanged and with an empty extension. No flag demands an existing file,
  // so /tmp/name need not be there.
  CFileDialog dlg(TRUE, _T("*.xls;*.xlsx"));
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(CString(_T("name")), dlg.GetFileName());
  EXPECT_TRUE(dlg.GetFileExt().IsEmpty());
}

TEST(FileDialogs, SaveAppendsTheDefaultExtensionAndAsksBeforeReplacing) {
  const std::string folder = gmtest::ScratchFolder();
  // The file that "list" will resolve to must already exist, otherwise the dialog would have
  // nothing to ask about.
  gmtest::WriteFileBytes(folder + "/list.gmxls", "x");
  ScriptedUi ui;
  // The overwrite question is a box captioned like the dialog, so its answers share the queue.
  ui.On(u"Save As",
        {u"FILE " + Wide(folder) + u"/list", u"CLICK No", u"FILE " + Wide(folder) + u"/list", u"CLICK Yes"});
  // The default extension is given with its leading dot, and the typed "list" must still become
  // "list.gmxls" with a single dot.
  CFileDialog dlg(FALSE, _T(".gmxls"), _T("Untitled"), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  _T("Excel File List (*.gmxls)|*.gmxls|All Files (*.*)|*.*||"));
  ASSERT_EQ(IDOK, dlg.DoModal()) << ui.Transcript();
  EXPECT_EQ(CString(Wide(folder + "/list.gmxls").c_str()), dlg.GetPathName());
  // Answering No returns to the file dialog, where the same name is entered again and raises the
  // question a second time; Yes then ends the dialog.
  ASSERT_EQ(2u, ui.Boxes().size());
  EXPECT_EQ(u"Save As: list.gmxls already exists.\nDo you want to replace it?", ui.Boxes()[0]);
}

TEST(FileDialogs, CancellingLeavesThePathEmpty) {
  ScriptedUi ui;
  ui.On(u"Open", {u"CLICK IDCANCEL"});
  CFileDialog dlg(TRUE);
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  // A common dialog returns the same value for a cancel and for a failure; an extended error of
  // zero is what marks a cancel.
  EXPECT_EQ(0u, CommDlgExtendedError());
}

TEST(FolderBrowser, ReturnsTheChosenFolder) {
  const std::string folder = gmtest::ScratchFolder();
  ScriptedUi ui;
  // The first folder does not exist, so choosing it raises a box that ENTER dismisses. The browser
  // stays open for the second choice. The answers are queued under the text passed as lpszTitle.
  ui.On(u"Pick a Directory", {u"FOLDER " + Wide(folder) + u"/nowhere", u"KEY ENTER", u"FOLDER " + Wide(folder)});
  WCHAR name[MAX_PATH] = {};
  BROWSEINFOW bi{};
  bi.lpszTitle = u"Pick a Directory";
  bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN;
  bi.pszDisplayName = name;
  PIDLIST_ABSOLUTE pidl = SHBrowseForFolderW(&bi);
  ASSERT_NE(nullptr, pidl) << ui.Transcript();
  WCHAR path[MAX_PATH] = {};
  EXPECT_TRUE(SHGetPathFromIDListW(pidl, path));
  // The expected path is normalised first, so a redundant separator or dot in the scratch path
  // does not make the comparison fail.
  EXPECT_EQ(Wide(std::filesystem::path(folder).lexically_normal().string()), std::u16string(path));
  // pszDisplayName receives just the last component of the folder, not its path.
  EXPECT_EQ(Wide(std::filesystem::path(folder).filename().string()), std::u16string(name));
  // The item list returned by SHBrowseForFolderW belongs to the caller.
  ILFree(pidl);
  EXPECT_EQ(1u, ui.Boxes().size());
}

// chosen is what GetColor must return however the dialog ends, so the cancelled cases repeat the
// initial colour there. An empty answers list stands for a person who never responds.
struct ColourCase {
  const char* name;
  COLORREF initial;
  std::vector<std::u16string> answers;
  INT_PTR result;
  COLORREF chosen;
};

class ColourDialogAnswers : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourDialogAnswers, GiveTheColourThePersonChooses) {
  const ColourCase& c = GetParam();
  ScriptedUi ui;
  ui.On(u"Color", c.answers);
  CColorDialog dlg(c.initial);
  EXPECT_EQ(c.result, dlg.DoModal()) << ui.Transcript();
  EXPECT_EQ(c.chosen, dlg.GetColor());
  ASSERT_FALSE(ui.Seen().empty());
  EXPECT_EQ(gm::ui::Prompt::kColour, ui.Seen()[0].kind);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColourDialogAnswers,
    ::testing::Values(ColourCase{"Typed", RGB(1, 2, 3), {u"COLOR 255 128 0"}, IDOK, RGB(255, 128, 0)},
                      // Numbers beyond a channel, too few or not numbers are refused and asked again.
                      ColourCase{"Refused", 0, {u"COLOR 256 0 0", u"COLOR 1 2", u"COLOR a b c", u"COLOR 0 0 9"}, IDOK,
                                 RGB(0, 0, 9)},
                      ColourCase{"EnterKeepsTheStart", RGB(9, 8, 7), {u"KEY ENTER"}, IDOK, RGB(9, 8, 7)},
                      ColourCase{"Cancelled", RGB(9, 8, 7), {u"CLICK IDCANCEL"}, IDCANCEL, RGB(9, 8, 7)},
                      ColourCase{"NoAnswer", RGB(9, 8, 7), {}, IDCANCEL, RGB(9, 8, 7)}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

TEST(ColourDialog, StartsAtBlackWithoutTheInitFlagAndRefusesWhatItCannotDo) {
  ScriptedUi ui;
  ui.On(u"Color", {u"KEY ENTER"});
  // lpCustColors must point to sixteen colours, even when none of them is used.
  COLORREF custom[16] = {};
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof cc;
  cc.lpCustColors = custom;
  // Flags lacks CC_RGBINIT, so this colour must be ignored: the dialog starts at 0 0 0, and ENTER
  // returns that instead of 50 60 70.
  cc.rgbResult = RGB(50, 60, 70);
  ASSERT_TRUE(ChooseColorW(&cc));
  EXPECT_EQ(RGB(0, 0, 0), cc.rgbResult);
  EXPECT_NE(std::u16string::npos, ui.Seen()[0].text.find(u"(now 0 0 0)"));

  struct Bad {
    DWORD size;
    COLORREF* custom;
    DWORD flags;
    DWORD error;
  };
  // Each row spoils one thing and leaves the rest valid: a size one byte short, no custom colours,
  // or the hook flag while lpfnHook is still null.
  for (const Bad& bad : {Bad{sizeof cc - 1, custom, 0, CDERR_STRUCTSIZE}, Bad{sizeof cc, nullptr, 0, CDERR_INITIALIZATION},
                         Bad{sizeof cc, custom, CC_ENABLEHOOK, CDERR_INITIALIZATION}}) {
    cc.lStructSize = bad.size;
    cc.lpCustColors = bad.custom;
    cc.Flags = bad.flags;
    EXPECT_FALSE(ChooseColorW(&cc));
    // The error is read straight after the failing call, since the next common dialog call
    // replaces it.
    EXPECT_EQ(bad.error, CommDlgExtendedError());
  }
  EXPECT_EQ(1u, ui.Seen().size()) << "refused before anything is shown";
}

TEST(PopupMenus, ThePickedCommandReachesTheOwner) {
  ScriptedUi ui;
  // The first action names the item by its path through the menu and is refused because the item
  // is grayed. The menu stays open, and the second action picks a command by its number.
  ui.On(u"Menu", {u"MENU \"Template > Save to file\"", u"MENU 32768"});
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_POPUP));
  HWND owner = CreateWindowExW(0, u"Static", u"owner", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // TPM_RETURNCMD makes the call return the chosen identifier. A loaded menu resource is a menu
  // bar, so the popup to track is its first submenu.
  EXPECT_EQ(ID_COMMAND_LOAD, TrackPopupMenu(menu.GetSubMenu(0)->m_hMenu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr));
  EXPECT_EQ(1u, ui.Refusals().size()) << "the grayed item cannot be picked";
  DestroyWindow(owner);
}

}  // namespace
