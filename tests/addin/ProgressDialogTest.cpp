// The progress window as a person sees it while an import runs: its text and its bar.
#include <gm/UiDriver.h>
#include <gm/Utf.h>
#include <gtest/gtest.h>

#include "CProgressDialog.h"
#include "resource.h"

TEST(ProgressDialogTest, ShowsTheTableSizeAndAdvancesOneStepPerCell) {
  CProgressDialog dialog;
  // Create makes a modeless window, so the test runs on while it is up and has to take it down
  // itself with DestroyWindow.
  ASSERT_TRUE(dialog.Create(CProgressDialog::kTemplate, nullptr));
  dialog.ShowWindow(SW_SHOW);
  std::u16string before = gm::ui::DescribeDialog(dialog.GetSafeHwnd());
  EXPECT_NE(before.find(u"Reading the Excel data..."), std::u16string::npos) << gm::ToUtf8(before);

  CString text;
  text.Format(_T("Table Size: %d rows X %d columns"), 5, 4);
  dialog.m_text.SetWindowText(text);
  // The range is the cell count, 5 * 4 = 20, so one StepIt with a step of 1 stands for one cell.
  // Seven steps leave the bar at 7, well short of the upper end, where StepIt would wrap round to
  // the start.
  dialog.m_progress.SetRange32(0, 5 * 4);
  dialog.m_progress.SetPos(0);
  dialog.m_progress.SetStep(1);
  for (int i = 0; i < 7; ++i) dialog.m_progress.StepIt();
  int lower = -1, upper = -1;
  dialog.m_progress.GetRange(lower, upper);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, 20);
  EXPECT_EQ(dialog.m_progress.GetPos(), 7);
  std::u16string shown = gm::ui::DescribeDialog(dialog.GetSafeHwnd());
  EXPECT_NE(shown.find(u"Table Size: 5 rows X 4 columns"), std::u16string::npos) << gm::ToUtf8(shown);
  dialog.DestroyWindow();
}
