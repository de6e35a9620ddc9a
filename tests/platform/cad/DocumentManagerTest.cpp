/*
 * Tests the host side of the drawing library: nested document locks and the current document, then
 * command-line output and the main window handles. The state behind these calls is global, so each
 * test undoes what it set: the first closes its document, the second restores the earlier handler
 * and clears the windows. Printed text reaches the checks through Capture, which adds it to one
 * shared string.
 */
#include <acdocman.h>
#include <acedads.h>
#include <acutads.h>
#include <dbapserv.h>
#include <gm/HostFace.h>
#include <gm/Utf.h>
#include <gtest/gtest.h>

#include <string>

namespace {

std::string g_printed;
void Capture(const std::u16string& text) { g_printed += gm::ToUtf8(text); }

TEST(DocumentManager, LocksNestAndOpeningMakesTheDrawingCurrent) {
  AcDbDatabase db;
  EXPECT_EQ(acDocManager->curDocument(), nullptr);
  EXPECT_EQ(acDocManager->lockDocument(nullptr, AcAp::kWrite), Acad::eInvalidInput);

  AcApDocument* pDoc = gm::cad::OpenDocument(&db);
  EXPECT_EQ(acDocManager->curDocument(), pDoc);
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), &db);
  EXPECT_EQ(pDoc->myLockMode(), AcAp::kNotLocked);
  EXPECT_EQ(acDocManager->lockDocument(pDoc, AcAp::kNotLocked), Acad::eInvalidInput);
  EXPECT_EQ(acDocManager->lockDocument(pDoc, AcAp::kWrite), Acad::eOk);
  EXPECT_EQ(acDocManager->lockDocument(pDoc, AcAp::kRead), Acad::eOk);
  // The innermost lock decides the mode, even where it is weaker than the outer one. Unlocking
  // uncovers kWrite again.
  EXPECT_EQ(pDoc->myLockMode(), AcAp::kRead);
  EXPECT_EQ(acDocManager->unlockDocument(pDoc), Acad::eOk);
  EXPECT_EQ(pDoc->myLockMode(), AcAp::kWrite);
  EXPECT_EQ(acDocManager->unlockDocument(pDoc), Acad::eOk);
  // Two locks were taken and two released, so a third release has nothing to undo.
  EXPECT_EQ(acDocManager->unlockDocument(pDoc), Acad::eNotApplicable);

  gm::cad::CloseDocument(pDoc);
  EXPECT_EQ(acDocManager->curDocument(), nullptr);
  EXPECT_EQ(acDocManager->documentCount(), 0);
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), nullptr);
}

TEST(HostFace, CommandLineAndWindows) {
  const gm::cad::CommandLineHandler previous = gm::cad::SetCommandLineHandler(&Capture);
  g_printed.clear();
  acutPrintf(u"\n%s(%d): %s", u"Source", 12, std::u16string(u"text"));
  acutPrintf(u"\n100%%");
  gm::cad::SetCommandLineHandler(previous);
  EXPECT_EQ(g_printed, "\nSource(12): text\n100%");

  EXPECT_EQ(adsw_acadMainWnd(), nullptr);
  // The handles are only compared, so they need not belong to real windows.
  gm::cad::SetHostWindows(reinterpret_cast<HWND>(0x10), reinterpret_cast<HWND>(0x20));
  EXPECT_EQ(adsw_acadMainWnd(), reinterpret_cast<HWND>(0x10));
  EXPECT_EQ(adsw_acadDocWnd(), reinterpret_cast<HWND>(0x20));
  gm::cad::SetHostWindows(nullptr, nullptr);
}

}  // namespace
