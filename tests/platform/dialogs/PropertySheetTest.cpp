// Property sheets: pages made when shown, values written only by pages that were shown.
#include <gmtest/ScriptedUi.h>
#include <gtest/gtest.h>

#include "TestDialogs.h"

namespace {

using gmtest::ScriptedUi;
using Log = std::vector<std::u16string>;

// The sheet "Options" with a name page and an integer page that log what they are told.
struct TwoPageSheet {
  // The sheet is handed the addresses of the two page members, so these must live as long as it
  // does. Being declared before the sheet, they are destroyed after it.
  explicit TwoPageSheet(UINT nStartPage = 0) : sheet(_T("Options"), nullptr, nStartPage) {
    sheet.AddPage(&one);
    sheet.AddPage(&two);
  }
  // The order of the members matters twice: the log must exist before the pages that receive its
  // address, and the tests unpack the struct by position as log, one, two, sheet.
  Log log;
  CNamePage one{&log};
  CIntegerPage two{&log};
  CPropertySheet sheet;
};

TEST(PropertySheet, OkAppliesOnlyThePagesThatWereShown) {
  ScriptedUi ui;
  ui.On(u"Options", {u"SET 1001 changed", u"CLICK IDOK"});
  TwoPageSheet pages;
  auto& [log, one, two, sheet] = pages;
  EXPECT_EQ(IDOK, sheet.DoModal()) << ui.Transcript();
  EXPECT_EQ(CString(_T("changed")), one.m_name);
  // The second page was never shown, so it logs nothing, not even an apply.
  EXPECT_EQ((Log{u"one active", u"one leave", u"one apply"}), log);
}

TEST(PropertySheet, PagesAreShownThroughTheirTabsAndKeepTheirValues) {
  ScriptedUi ui;
  std::vector<std::u16string> tabs;
  ui.Inspect(u"Options", [&](HWND hDlg) {
    CTabCtrl* tab = static_cast<CTabCtrl*>(CWnd::FromHandle(::GetDlgItem(hDlg, AFX_IDC_TAB_CONTROL)));
    for (int i = 0; i < tab->GetItemCount(); ++i) {
      WCHAR text[64] = {};
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = text;
      // The size of the buffer in characters. It must match text, which GetItem fills with the
      // tab's caption.
      item.cchTextMax = 64;
      tab->GetItem(i, &item);
      tabs.push_back(text);
    }
  });
  // A page can be named by its tab's text or by its index from zero. The sheet starts on page 1,
  // so the first action asks for the page already shown, and the log has a single "two active" at
  // that point.
  ui.On(u"Options", {u"PAGE \"Second page\"", u"SET 1016 42", u"PAGE 0", u"SET 1001 x", u"PAGE 1", u"CLICK IDOK"});
  TwoPageSheet pages(1);
  auto& [log, one, two, sheet] = pages;
  EXPECT_EQ(IDOK, sheet.DoModal()) << ui.Transcript();
  // The caption string of the second page, the template's caption (with its "&&") for the first.
  EXPECT_EQ((std::vector<std::u16string>{u"First && Best", u"Second page"}), tabs);
  EXPECT_EQ(42, two.m_value);
  EXPECT_EQ(CString(_T("x")), one.m_name);
  EXPECT_EQ(1, sheet.GetActiveIndex());
  // OK first makes the current page leave and then applies the shown pages in the order they were
  // added, not in the order they were visited.
  const Log expected{u"two active", u"two leave", u"one active", u"one leave",
                     u"two active", u"two leave", u"one apply",  u"two apply"};
  EXPECT_EQ(expected, log);
}

TEST(PropertySheet, APageThatRefusesItsValuesKeepsThePersonThere) {
  ScriptedUi ui;
  // "abc" is not an integer, so the move to page 0 is refused with a box. The next SET finds
  // control 1016 because the second page is still in front, and with 7 in place OK succeeds.
  ui.On(u"Options", {u"PAGE 1", u"SET 1016 abc", u"PAGE 0", u"SET 1016 7", u"CLICK IDOK"});
  TwoPageSheet pages;
  auto& [log, one, two, sheet] = pages;
  EXPECT_EQ(IDOK, sheet.DoModal()) << ui.Transcript();
  EXPECT_EQ(7, two.m_value);
  ASSERT_EQ(1u, ui.Boxes().size());
  EXPECT_NE(std::u16string::npos, ui.Boxes()[0].find(u"Enter an integer."));
}

TEST(PropertySheet, ApplyIsEnabledByAChangeAndCancelResetsTheShownPages) {
  ScriptedUi ui;
  // Each flag starts with the opposite of the expected value, so an inspection that did not run
  // makes the test fail.
  bool enabledBefore = true, enabledAfterChange = false, enabledAfterApply = true;
  auto applyEnabled = [](HWND hDlg) { return ::IsWindowEnabled(::GetDlgItem(hDlg, ID_APPLY_NOW)) != FALSE; };
  ui.Inspect(u"Options", [&](HWND hDlg) { enabledBefore = applyEnabled(hDlg); });
  ui.On(u"Options", {u"SET 1001 y"});
  ui.Inspect(u"Options", [&](HWND hDlg) { enabledAfterChange = applyEnabled(hDlg); });
  // Apply writes the values and keeps the sheet open, which is why another inspection and Esc can
  // follow.
  ui.On(u"Options", {u"CLICK \"Apply\""});
  ui.Inspect(u"Options", [&](HWND hDlg) { enabledAfterApply = applyEnabled(hDlg); });
  ui.On(u"Options", {u"KEY ESC"});
  TwoPageSheet pages;
  auto& [log, one, two, sheet] = pages;
  EXPECT_EQ(IDCANCEL, sheet.DoModal()) << ui.Transcript();
  EXPECT_FALSE(enabledBefore);
  EXPECT_TRUE(enabledAfterChange);
  EXPECT_FALSE(enabledAfterApply);
  // The leave and apply come from the Apply button and the cancel from Esc. The second page was
  // not shown and is not told of the cancel.
  EXPECT_EQ((Log{u"one active", u"one leave", u"one apply", u"one cancel"}), log);
}

}  // namespace
