// A dialog driven through the scripted UI driver as a person would.
#include <gmtest/ScriptedUi.h>
#include <gtest/gtest.h>

#include "TestDialogs.h"

namespace {

using gmtest::ScriptedUi;
using Log = std::vector<std::u16string>;

// These tests queue actions for the dialog captioned "Everything", run it modally and check what
// reached its members and its logs. Actions and Inspect callbacks share one sequence, so an
// inspection placed between two batches sees the dialog as the first batch left it. An action that
// cannot be carried out is added to Refusals and the dialog stays open for the next one. The
// controls' values reach the members when OK is pressed; Esc, the close box and Cancel leave the
// members as they were.
TEST(DialogDriver, ActionsReachTheMembersThroughDataExchangeOnOk) {
  ScriptedUi ui;
  ui.On(u"Everything", {u"SET 1001 Gridmere", u"CHECK 1002", u"CHECK IDC_RADIO_B_IS_NOT_A_NAME", u"CHECK 1004",
                        u"PICK 1006 notes", u"SET 1007 Beta", u"SET \"Name:\" renamed", u"CLICK IDOK"});
  CEverythingDialog dlg;
  EXPECT_EQ(IDOK, dlg.DoModal()) << ui.Transcript();
  EXPECT_EQ(CString(_T("renamed")), dlg.m_name);
  EXPECT_EQ(BST_CHECKED, dlg.m_check);
  EXPECT_EQ(1, dlg.m_radio);
  EXPECT_EQ(CString(_T("Notes")), dlg.m_style);
  EXPECT_EQ(CString(_T("Beta")), dlg.m_combo);
  ASSERT_EQ(1u, ui.Refusals().size());  // the unknown control name
  EXPECT_NE(std::u16string::npos, ui.Refusals()[0].find(u"no control"));
}

TEST(DialogDriver, NotificationsFollowThePersonsInput) {
  ScriptedUi ui;
  // Esc ends the dialog without a data exchange, so m_name keeps "initial" although the edit shows
  // "ab".
  ui.On(u"Everything", {u"SET 1001 ab", u"CLICK 1002", u"PICK 1006 Notes", u"PICK 1006 Notes", u"KEY ESC"});
  CEverythingDialog dlg;
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  // Typing two characters changes the text twice; picking the selected entry again changes nothing.
  const Log expected{u"EN_CHANGE", u"EN_CHANGE", u"EN_CHANGE", u"BN_CLICKED check", u"CBN_SELCHANGE"};
  Log logged;
  // The list view's notifications are left out, as this test is about the edit, the check box and
  // the list of styles.
  for (const auto& entry : dlg.m_log)
    if (entry.rfind(u"LVN", 0) != 0) logged.push_back(entry);
  EXPECT_EQ(expected, logged);  // the first EN_CHANGE comes from showing the initial text
  EXPECT_EQ(CString(_T("initial")), dlg.m_name) << "Esc must not take the controls' data";
}

TEST(DialogDriver, HiddenAndDisabledControlsCannotBeUsed) {
  ScriptedUi ui;
  // Three different reasons to refuse, in the order checked below: 1013 is hidden, 1014 is
  // disabled, and 1006 is a list that takes PICK, not SET.
  ui.On(u"Everything", {u"CHECK 1013", u"CLICK 1014", u"SET 1006 x", u"CLICK IDCANCEL"});
  CEverythingDialog dlg;
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  ASSERT_EQ(3u, ui.Refusals().size()) << ui.Transcript();
  EXPECT_NE(std::u16string::npos, ui.Refusals()[0].find(u"not shown"));
  EXPECT_NE(std::u16string::npos, ui.Refusals()[1].find(u"disabled"));
  EXPECT_NE(std::u16string::npos, ui.Refusals()[2].find(u"PICK"));
}

// Switching to another application and back: the dialog is deactivated, the command
// runs there, and the dialog is activated again; an application nobody registered is
// refused without leaving the dialog.
TEST(DialogDriver, SwitchingToAnotherApplicationAndBack) {
  std::vector<std::u16string> commands;
  // The callback holds a reference to the local vector, so the registration must be removed before
  // this test returns.
  gm::ui::RegisterApplication(u"xl", [&commands](const std::u16string& command) { commands.push_back(command); });
  ScriptedUi ui;
  // Application names ignore case: "xl" is registered, and both 'XL and 'xl reach it. The name is
  // set to "back" between the two successful switches, which is how the activation log tells them
  // apart.
  ui.On(u"Everything", {u"'XL SELECT Sheet2!B3", u"SET 1001 back", u"'NOSUCH do", u"'xl SHOW", u"CLICK IDCANCEL"});
  CEverythingDialog dlg;
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  // A null callback removes the registration made above.
  gm::ui::RegisterApplication(u"XL", nullptr);
  EXPECT_EQ((std::vector<std::u16string>{u"SELECT Sheet2!B3", u"SHOW"}), commands);
  const std::vector<std::u16string> expected{u"on initial", u"off initial", u"on initial", u"off back", u"on back"};
  // Only the first five entries are compared, so whatever the dialog logs while closing does not
  // matter.
  ASSERT_GE(dlg.m_activations.size(), expected.size()) << ui.Transcript();
  EXPECT_EQ(expected, std::vector<std::u16string>(dlg.m_activations.begin(), dlg.m_activations.begin() + 5))
      << "shown: activated; each switch: deactivated, then activated again";
  ASSERT_EQ(1u, ui.Refusals().size());
  EXPECT_NE(std::u16string::npos, ui.Refusals()[0].find(u"no application NOSUCH"));
}

TEST(DialogDriver, ADialogWithoutAnswersIsCancelled) {
  ScriptedUi ui;
  CEverythingDialog dlg;
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  ASSERT_FALSE(ui.Seen().empty());
  EXPECT_NE(std::u16string::npos, ui.Seen()[0].text.find(u"[1001] edit \"Name:\" = \"initial\""));
}

TEST(DialogDriver, TheCloseBoxCancels) {
  ScriptedUi ui;
  // Closing the window acts as Cancel, so the changed text is never copied to m_name.
  ui.On(u"Everything", {u"SET 1001 changed", u"CLOSE"});
  CEverythingDialog dlg;
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  EXPECT_EQ(CString(_T("initial")), dlg.m_name);
}

TEST(DialogDriver, EnterPressesTheDefaultButtonAndTabMovesTheFocus) {
  ScriptedUi ui;
  int focused = 0;
  // The focus is inspected between the two batches, after TAB has moved from the name edit to the
  // check box.
  ui.On(u"Everything", {u"FOCUS 1001", u"KEY TAB"});
  ui.Inspect(u"Everything", [&](HWND) { focused = ::GetDlgCtrlID(::GetFocus()); });
  // SHIFT+TAB returns to the edit and selects its whole text, so "!" replaces "initial" instead of
  // being added to it. ENTER then presses OK.
  ui.On(u"Everything", {u"KEY SHIFT+TAB", u"TYPE !", u"KEY ENTER"});
  CEverythingDialog dlg;
  EXPECT_EQ(IDOK, dlg.DoModal()) << ui.Transcript();
  EXPECT_EQ(IDC_CHECK, focused);
  EXPECT_EQ(CString(_T("!")), dlg.m_name) << "tabbing into an edit selects its text";
}

TEST(DialogDriver, ListViewSelectionAndDoubleClickNotifyTheDialog) {
  ScriptedUi ui;
  std::vector<int> selected;
  // The first action selects rows 0 and 2 together. Double-clicking row 1 clears both and selects
  // that row alone, and the double-click is notified after those changes.
  ui.On(u"Everything", {u"SELECT 1008 0 2", u"DBLCLICK 1008 1 1"});
  ui.Inspect(u"Everything", [&](HWND hDlg) {
    auto* table = static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(hDlg, IDC_TABLE)));
    // GetNextSelectedItem returns the current row and advances pos, which becomes null after the
    // last selected row.
    for (POSITION pos = table->GetFirstSelectedItemPosition(); pos;)
      selected.push_back(table->GetNextSelectedItem(pos));
  });
  ui.On(u"Everything", {u"CLICK IDCANCEL"});
  CEverythingDialog dlg;
  dlg.DoModal();
  EXPECT_EQ((std::vector<int>{1}), selected);
  const Log expected{u"LVN_ITEMCHANGED 0 on",  u"LVN_ITEMCHANGED 2 on", u"LVN_ITEMCHANGED 0 off",
                     u"LVN_ITEMCHANGED 2 off", u"LVN_ITEMCHANGED 1 on", u"NM_DBLCLK 1 1"};
  Log logged;
  // Showing the initial name logs an EN_CHANGE that has nothing to do with the list view.
  for (const auto& entry : dlg.m_log)
    if (entry.rfind(u"EN_", 0) != 0) logged.push_back(entry);
  EXPECT_EQ(expected, logged);
}

// A cell's text comes back whole at every length, around the first buffer's size too.
TEST(DialogDriver, ListViewTextsOfAnyLengthReadBackWhole) {
  ScriptedUi ui;
  std::vector<std::pair<size_t, CString>> read;
  ui.Inspect(u"Everything", [&](HWND hDlg) {
    auto* table = static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(hDlg, IDC_TABLE)));
    for (size_t length : {0, 1, 255, 256, 257, 511, 512, 513, 3000}) {
      // The letter changes with the length, so text left over from an earlier round would be
      // noticed: 255 gives a run of 'v', 256 a run of 'w'. Length 0 gives an empty string.
      const CString text(static_cast<WCHAR>(u'a' + length % 26), static_cast<int>(length));
      table->SetItemText(0, 1, text);
      read.emplace_back(length, table->GetItemText(0, 1));
    }
  });
  ui.On(u"Everything", {u"CLICK IDCANCEL"});
  CEverythingDialog dlg;
  dlg.DoModal();
  // Without this check the loop below would pass with nothing to compare if the inspection had not
  // run.
  ASSERT_EQ(9u, read.size());
  for (const auto& [length, text] : read)
    EXPECT_EQ(CString(static_cast<WCHAR>(u'a' + length % 26), static_cast<int>(length)), text) << length;
}

TEST(DialogDriver, ARefusedRangeKeepsTheDialogOpenWithTheFocusOnTheField) {
  ScriptedUi ui;
  int focused = 0;
  // 11 is above the upper limit of 10, so OK raises the range message and the dialog stays open.
  // The second batch corrects the value and presses OK again.
  ui.On(u"Everything", {u"SET 1010 11", u"CLICK IDOK"});
  ui.Inspect(u"Everything", [&](HWND) { focused = ::GetDlgCtrlID(::GetFocus()); });
  ui.On(u"Everything", {u"SET 1010 9", u"CLICK IDOK"});
  CEverythingDialog dlg;
  EXPECT_EQ(IDOK, dlg.DoModal()) << ui.Transcript();
  EXPECT_EQ(IDC_COUNT, focused);
  EXPECT_EQ(9, dlg.m_count);
  ASSERT_EQ(1u, ui.Boxes().size());
  EXPECT_NE(std::u16string::npos, ui.Boxes()[0].find(u"Enter an integer between 0 and 10."));
}

TEST(DialogDriver, TheEditLimitOfMaxCharsStopsTyping) {
  ScriptedUi ui;
  // Sixteen characters are typed and the edit accepts twelve, so the text ends at "l".
  ui.On(u"Everything", {u"SET 1001 abcdefghijklmnop", u"CLICK IDOK"});
  CEverythingDialog dlg;
  EXPECT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(CString(_T("abcdefghijkl")), dlg.m_name);
}

TEST(DialogDriver, TheSpinShowsItsPositionInItsBuddy) {
  ScriptedUi ui;
  ui.Inspect(u"Everything", [&](HWND hDlg) {
    auto* spin = static_cast<CSpinButtonCtrl*>(CWnd::FromHandle(::GetDlgItem(hDlg, IDC_SPIN)));
    // Setting the position also writes "6" into the buddy edit. OK then reads that edit, which is
    // how the number arrives in m_count.
    spin->SetPos32(6);
    CString text;
    CWnd::FromHandle(::GetDlgItem(hDlg, IDC_COUNT))->GetWindowText(text);
    EXPECT_EQ(CString(_T("6")), text);
    EXPECT_EQ(6, spin->GetPos32());
  });
  ui.On(u"Everything", {u"CLICK IDOK"});
  CEverythingDialog dlg;
  EXPECT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(6, dlg.m_count);
}

}  // namespace
