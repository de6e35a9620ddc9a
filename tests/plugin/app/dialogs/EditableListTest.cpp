// In-place editing of list cells: the edit box, its three endings and what the
// list's parent hears.
#include <gm/UiDriver.h>
#include <gm/Utf.h>
#include <gmtest/ScriptedUi.h>
#include <gtest/gtest.h>

#include "ListEditTest.h"

// A double-click on a list cell opens an edit box inside the list, and the list reports the start
// and the end of the edit to its parent dialog by message. The dialog, whose message map stands
// here, records these messages in m_log. Each test queues clicks and keys in a ScriptedUi, runs
// the dialog modally so that they are played, and then compares the log, and often the cell, with
// what is expected. Cell texts and window states are taken by Inspect steps, since the controls
// are gone once DoModal returns.
BEGIN_MESSAGE_MAP(CListEditDialog, CDialog)
ON_MESSAGE(WM_EDITLIST_BEGIN, OnBegin)
ON_MESSAGE(WM_EDITLIST_COMMIT, OnCommit)
ON_MESSAGE(WM_EDITLIST_CANCEL, OnCancelEdit)
END_MESSAGE_MAP()

namespace {

using gmtest::ScriptedUi;
using Log = std::vector<std::string>;

const char16_t* const kCaption = u"List Edit";

struct EndingCase {
  // Becomes the last part of the test's name, so it has to be unique and made of letters and
  // digits.
  const char* name;
  std::vector<std::u16string> actions;  // after the double-click on row 1, column 1
  Log expected;
  const char* cell;  // row 1, column 1 afterwards
};

class EditEndings : public ::testing::TestWithParam<EndingCase> {};

TEST_P(EditEndings, EachEditEndsWithOneMessage) {
  const EndingCase& c = GetParam();
  ScriptedUi ui;
  ui.On(kCaption, {u"DBLCLICK 211 1 1"});
  ui.On(kCaption, c.actions);
  CString cell;
  ui.Inspect(kCaption, [&](HWND hDlg) {
    // Read before the closing Cancel, so it shows what the edit itself left in the cell.
    cell = static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(hDlg, IDC_EDIT_LIST)))->GetItemText(1, 1);
  });
  ui.On(kCaption, {u"CLICK IDCANCEL"});
  CListEditDialog dlg;
  dlg.DoModal();
  EXPECT_EQ(c.expected, dlg.m_log) << ui.Transcript();
  EXPECT_EQ(CString(gm::FromUtf8(c.cell).c_str()), cell);
  // Without this, an action that could not be carried out might go unnoticed in a case whose cell
  // stays the same.
  EXPECT_TRUE(ui.Refusals().empty()) << ui.Transcript();
}

// Enter and a click on another control both commit, even when the text is unchanged. Escape keeps
// "Data", and its message reports 0 0 although cell 1 1 was being edited, so a handler cannot take
// the cell from it.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditEndings,
    ::testing::Values(
        EndingCase{"Enter", {u"TYPE Summary", u"KEY ENTER"}, {"begin 1 1", "commit 1 1 Summary"}, "Summary"},
        EndingCase{"ClickElsewhere", {u"TYPE Other", u"CLICK 1000"}, {"begin 1 1", "commit 1 1 Other"}, "Other"},
        EndingCase{"Escape", {u"TYPE Dropped", u"KEY ESC"}, {"begin 1 1", "cancel 0 0"}, "Data"},
        EndingCase{"Unchanged", {u"KEY ENTER"}, {"begin 1 1", "commit 1 1 Data"}, "Data"}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

TEST(EditableList, TheEditBoxOpensOverTheCellWithItsTextSelected) {
  ScriptedUi ui;
  CRect cell, box;
  std::u16string text;
  DWORD selection = 0;
  bool visible = false, focused = false;
  ui.On(kCaption, {u"DBLCLICK 211 0 2"});
  ui.Inspect(kCaption, [&](HWND hDlg) {
    HWND hList = ::GetDlgItem(hDlg, IDC_EDIT_LIST);
    // The box is a child of the list, not of the dialog, so it is looked up in two steps.
    HWND hEdit = ::GetDlgItem(hList, IDC_EDITLIST_SUBEDIT);
    ASSERT_NE(nullptr, hEdit);
    // This rectangle is in the list's client coordinates, while the box's window rectangle is in
    // screen coordinates. Both corners of the latter are converted before the two are compared.
    static_cast<CListCtrl*>(CWnd::FromHandle(hList))->GetSubItemRect(0, 2, LVIR_LABEL, cell);
    ::GetWindowRect(hEdit, &box);
    ::ScreenToClient(hList, reinterpret_cast<POINT*>(&box.left));
    ::ScreenToClient(hList, reinterpret_cast<POINT*>(&box.right));
    WCHAR buffer[64] = {};
    ::GetWindowTextW(hEdit, buffer, 64);
    text = buffer;
    // The start of the selection is in the low word and its end in the high word. "A1:B2" has five
    // characters, so a full selection is 0 and 5.
    selection = static_cast<DWORD>(::SendMessageW(hEdit, EM_GETSEL, 0, 0));
    visible = ::IsWindowVisible(hEdit);
    focused = ::GetFocus() == hEdit;
  });
  ui.On(kCaption, {u"KEY ESC", u"CLICK IDCANCEL"});
  CListEditDialog dlg;
  dlg.DoModal();
  EXPECT_EQ(cell, box);
  EXPECT_EQ(u"A1:B2", text);
  EXPECT_EQ(static_cast<DWORD>(MAKELONG(0, 5)), selection);
  EXPECT_TRUE(visible);
  EXPECT_TRUE(focused);
}

TEST(EditableList, TheFirstColumnIsEditedLikeAnyOther) {
  ScriptedUi ui;
  CString stored;
  // Column 0 is the list item's own label rather than a subitem, so it gets a test of its own.
  ui.On(kCaption, {u"DBLCLICK 211 0 0", u"TYPE c.xlsx", u"KEY ENTER"});
  ui.Inspect(kCaption, [&](HWND hDlg) {
    stored = static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(hDlg, IDC_EDIT_LIST)))->GetItemText(0, 0);
  });
  ui.On(kCaption, {u"CLICK IDCANCEL"});
  CListEditDialog dlg;
  dlg.DoModal();
  EXPECT_EQ(CString(_T("c.xlsx")), stored);
  EXPECT_EQ((Log{"begin 0 0", "commit 0 0 c.xlsx"}), dlg.m_log);
}

TEST(EditableList, ASecondEditReusesTheEditBoxAndTheFirstClickOfADoubleClickCommits) {
  ScriptedUi ui;
  HWND first = nullptr, second = nullptr, hiddenAfterEnter = nullptr;
  // Gives null as long as the list has no edit box.
  auto editBox = [](HWND hDlg) { return ::GetDlgItem(::GetDlgItem(hDlg, IDC_EDIT_LIST), IDC_EDITLIST_SUBEDIT); };
  ui.On(kCaption, {u"DBLCLICK 211 0 1", u"TYPE One"});
  ui.Inspect(kCaption, [&](HWND hDlg) { first = editBox(hDlg); });
  // The first click of this double-click takes the focus from the open box, which commits "One".
  // The log therefore has "commit 0 1" before "begin 1 2".
  ui.On(kCaption, {u"DBLCLICK 211 1 2", u"TYPE Two"});
  ui.Inspect(kCaption, [&](HWND hDlg) { second = editBox(hDlg); });
  ui.On(kCaption, {u"KEY ENTER"});
  ui.Inspect(kCaption, [&](HWND hDlg) {
    // The handle is stored only if the box is hidden and the list has the focus, so the single
    // comparison below covers both conditions and the reuse of the box.
    if (!::IsWindowVisible(editBox(hDlg)) && ::GetFocus() == ::GetDlgItem(hDlg, IDC_EDIT_LIST))
      hiddenAfterEnter = editBox(hDlg);
  });
  ui.On(kCaption, {u"CLICK IDCANCEL"});
  CListEditDialog dlg;
  dlg.DoModal();
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, hiddenAfterEnter) << "Enter hides the box and gives the list the focus";
  EXPECT_EQ((Log{"begin 0 1", "commit 0 1 One", "begin 1 2", "commit 1 2 Two"}), dlg.m_log);
}

TEST(EditableList, ADoubleClickOutsideTheCellsOpensNothing) {
  ScriptedUi ui;
  ui.Inspect(kCaption, [&](HWND hDlg) {
    HWND hList = ::GetDlgItem(hDlg, IDC_EDIT_LIST);
    RECT client{};
    ::GetClientRect(hList, &client);
    // Below the rows, then to the right of the columns.
    for (POINT pt : {POINT{5, client.bottom - 3}, POINT{client.right - 3, 25}}) {
      // Sent as the mouse would: a complete click comes before the double-click message, so
      // neither of them may start an edit.
      gm::ui::DeliverInput(hList, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y), nullptr);
      gm::ui::DeliverInput(hList, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y), nullptr);
      gm::ui::DeliverInput(hList, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y), nullptr);
    }
    // Null here means that the box was not even created, not merely that it is hidden.
    EXPECT_EQ(nullptr, ::GetDlgItem(hList, IDC_EDITLIST_SUBEDIT));
  });
  ui.On(kCaption, {u"CLICK IDCANCEL"});
  CListEditDialog dlg;
  dlg.DoModal();
  EXPECT_TRUE(dlg.m_log.empty());
}

}  // namespace
