// The add-in's hidden window: what it sends reaches the plug-in's receiver, found
// again when the receiver was made after the window or made anew.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "CSignalDialog.h"
#include "CXGMAddin.h"
#include "ReceiverWindow.h"

namespace {

std::unique_ptr<CSignalDialog> MakeSignalDialog() {
  auto dialog = std::make_unique<CSignalDialog>(nullptr);
  EXPECT_TRUE(dialog->Create(CSignalDialog::kTemplate, nullptr));
  return dialog;
}

}  // namespace

TEST(SignalDialogTest, WindowHasTheCaptionThePluginLooksFor) {
  auto dialog = MakeSignalDialog();
  EXPECT_EQ(FindWindowW(nullptr, GRIDMERE_ADDIN_WINDOW_CAPTION), dialog->GetSafeHwnd());
  dialog->DestroyWindow();
}

TEST(SignalDialogTest, SendsBeginRecordsAndEndInOrder) {
  addintest::ReceiverWindow receiver;
  auto dialog = MakeSignalDialog();
  EXPECT_EQ(dialog->GetReceiver(), receiver.Handle());
  xlscellinfo cell{};
  cell.RecordSize = xlscellinfo::kSize;
  CXlsRecordText::Write(cell.Address, _T("$B$2"));
  xlsshapeinfo shape{};
  shape.RecordSize = xlsshapeinfo::kSize;
  EXPECT_TRUE(dialog->SendTableBegin(3, 2));
  EXPECT_TRUE(dialog->SendRecord(&cell, sizeof cell));
  EXPECT_TRUE(dialog->SendRecord(&shape, sizeof shape));
  EXPECT_TRUE(dialog->SendTableEnd(1));
  const auto& got = receiver.Messages();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].message, static_cast<UINT>(WM_TABLE_BEGIN));
  EXPECT_EQ(got[0].wParam, 3u);
  EXPECT_EQ(got[0].lParam, 2);
  EXPECT_EQ(got[1].message, static_cast<UINT>(WM_COPYDATA));
  ASSERT_EQ(got[1].record.size(), 13064u);
  EXPECT_EQ(std::memcmp(got[1].record.data(), &cell, sizeof cell), 0);
  EXPECT_EQ(got[2].record.size(), 5072u);
  EXPECT_EQ(got[3].message, static_cast<UINT>(WM_TABLE_END));
  EXPECT_EQ(got[3].lParam, 1);
  EXPECT_EQ(dialog->GetFailedStep(), 0);
  dialog->DestroyWindow();
}

// The window was looked up once when the add-in connected: a receiver made later, or
// made anew by the next command, was never reached and every send was silently lost.
TEST(SignalDialogTest, ReachesAReceiverMadeLaterOrMadeAnew) {
  auto dialog = MakeSignalDialog();
  EXPECT_EQ(dialog->GetReceiver(), nullptr);
  {
    addintest::ReceiverWindow first;
    EXPECT_TRUE(dialog->SendTableBegin(1, 1));
    EXPECT_EQ(first.Messages().size(), 1u);
  }
  addintest::ReceiverWindow second;
  EXPECT_TRUE(dialog->SendTableEnd(1));
  ASSERT_EQ(second.Messages().size(), 1u);
  EXPECT_EQ(second.Messages()[0].message, static_cast<UINT>(WM_TABLE_END));
  EXPECT_EQ(dialog->GetFailedStep(), 0);
  dialog->DestroyWindow();
}

TEST(SignalDialogTest, SendsWithoutAReceiverFailAndAreKept) {
  auto dialog = MakeSignalDialog();
  xlscellinfo cell{};
  EXPECT_FALSE(dialog->SendTableBegin(1, 1));
  EXPECT_FALSE(dialog->SendRecord(&cell, sizeof cell));
  EXPECT_FALSE(dialog->SendTableEnd(1));
  EXPECT_NE(dialog->GetFailedStep(), 0);
  dialog->ResetSendFailure();
  EXPECT_EQ(dialog->GetFailedStep(), 0);
  dialog->DestroyWindow();
}

TEST(SignalDialogTest, AnImportRequestWithoutAnOwnerAnswersZero) {
  auto dialog = MakeSignalDialog();
  EXPECT_EQ(SendMessageW(dialog->GetSafeHwnd(), WM_IMPORT_REQUEST, 0, 1), 0);
  dialog->DestroyWindow();
}

// The request's result is the import's: an add-in that cannot import (here: not
// connected to an Excel) does not answer with success.
TEST(SignalDialogTest, AnImportRequestAnswersWithTheImportsFailure) {
  CComObject<CXGMAddin>* addin = nullptr;
  ASSERT_EQ(CComObject<CXGMAddin>::CreateInstance(&addin), S_OK);
  addin->AddRef();
  {
    CSignalDialog dialog(addin);
    ASSERT_TRUE(dialog.Create(CSignalDialog::kTemplate, nullptr));
    EXPECT_NE(SendMessageW(dialog.GetSafeHwnd(), WM_IMPORT_REQUEST, 0, 1), 0);
    dialog.DestroyWindow();
  }
  addin->Release();
}
