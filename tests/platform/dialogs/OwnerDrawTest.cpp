// Owner-drawn combo boxes: the parent is asked for the item height when the control
// is made and draws the items, which the class library hands back to the control's
// own object; the console shows what was drawn. An exception that escapes a message
// handler is reported and the dialog goes on.
#include <gm/PaintLog.h>
#include <gm/UiDriver.h>
#include <gmtest/ScriptedUi.h>
#include <gtest/gtest.h>

#include "TestDialogs.h"

namespace {

using gmtest::ScriptedUi;

// Draws each entry as a swatch of its item data and its text, as colour lists do.
class CSwatchCombo : public CComboBox {
 public:
  // One itemState for each DrawItem call, oldest first; the tests look at the last one.
  std::vector<UINT> drawnStates;
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    drawnStates.push_back(dis->itemState);
    CDC* dc = CDC::FromHandle(dis->hDC);
    CRect item(dis->rcItem);
    // The whole item is painted first, so nothing of an earlier drawing shows through around the
    // swatch and the text.
    dc->FillSolidRect(&item, ::GetSysColor(COLOR_WINDOW));
    // itemID is unsigned, and -1 means there is no item, as in a selection field with nothing
    // chosen. Without this return, the item data and text of a row that does not exist would be
    // used.
    if (static_cast<int>(dis->itemID) < 0) return;
    // A square inset by two pixels. For an item 19 high it runs from left + 2 to left + 17, which
    // is 15 pixels each way.
    CRect swatch(item.left + 2, item.top + 2, item.left + item.Height() - 2, item.bottom - 2);
    dc->FillSolidRect(&swatch, static_cast<COLORREF>(dis->itemData));
    CBrush black;
    black.CreateStockObject(BLACK_BRUSH);
    dc->FrameRect(&swatch, &black);
    CString text;
    GetLBText(static_cast<int>(dis->itemID), text);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 1));
    // The text starts one item height from the left edge, just past the swatch.
    dc->TextOut(item.left + item.Height(), item.top + 2, text);
  }
};

class CSwatchDialog : public CDialog {
 public:
  CSwatchDialog() : CDialog(IDD_SWATCHES) {}
  CSwatchCombo m_combo;
  int m_measuredBy = 0;  // WM_MEASUREITEM calls the dialog answered
  // Must be set before DoModal, because the height is asked for while the combo box is being
  // created.
  int m_heightAsked = 0;

  BOOL OnInitDialog() override {
    // The base class runs the data exchange that attaches m_combo to its window, so it has to come
    // before any use of m_combo.
    CDialog::OnInitDialog();
    m_combo.AddString(_T("Red"));
    // The fixed indices rely on the list keeping the order of insertion. A sorted list would put
    // Blue at 0 and swap the colours.
    m_combo.SetItemData(0, RGB(255, 0, 0));
    m_combo.AddString(_T("Blue"));
    m_combo.SetItemData(1, RGB(0, 0, 255));
    m_combo.SetCurSel(1);
    return TRUE;
  }
  // DDX_Control subclasses the combo box, and from then on drawing requests reach
  // CSwatchCombo::DrawItem.
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_SWATCHES, m_combo); }
  // This request arrives before m_combo is attached to its window, so the dialog has to answer it.
  // Other controls are ignored, and their height is left as it was.
  afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT mis) {
    if (nIDCtl != IDC_SWATCHES || mis->CtlType != ODT_COMBOBOX) return;
    ++m_measuredBy;
    mis->itemHeight = static_cast<UINT>(m_heightAsked);
  }
  // Nothing here catches the exception. It leaves the handler and is reported by the code that
  // dispatches messages.
  afx_msg void OnThrow() { AfxThrowFileException(CFileException::fileNotFound, -1, _T("missing.opt")); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSwatchDialog, CDialog)
ON_WM_MEASUREITEM()
ON_BN_CLICKED(IDC_THROW, OnThrow)
END_MESSAGE_MAP()

TEST(OwnerDraw, TheParentMeasuresAndTheControlDrawsWhatTheConsoleShows) {
  ScriptedUi ui;
  std::vector<gm::PaintOp> drawn;
  int rowHeight = 0;
  CSwatchDialog dlg;
  dlg.m_heightAsked = 19;
  ui.Inspect(u"Swatches", [&](HWND hDlg) {
    // Paints the control while the dialog is open and returns the operations this produced. They
    // are copied out, because the window is gone once DoModal returns.
    drawn = gm::PaintControl(::GetDlgItem(hDlg, IDC_SWATCHES));
    rowHeight = static_cast<int>(::SendDlgItemMessageW(hDlg, IDC_SWATCHES, CB_GETITEMHEIGHT, 0, 0));
  });
  ui.On(u"Swatches", {u"CLICK IDOK"});
  EXPECT_EQ(IDOK, dlg.DoModal()) << ui.Transcript();
  EXPECT_EQ(2, dlg.m_measuredBy) << "the selection field and the rows are measured when the control is made";
  EXPECT_EQ(19, rowHeight);
  ASSERT_FALSE(ui.Seen().empty());
  EXPECT_NE(std::u16string::npos, ui.Seen()[0].text.find(u"[1018] list \"Colour:\" = \"Blue\"  drawn: [#0000FF] \"Blue\""))
      << ui.Transcript();
  // Background, swatch, its frame, the text: drawn by the control's own DrawItem.
  ASSERT_EQ(4u, drawn.size());
  EXPECT_EQ(gm::PaintOp::kFill, drawn[1].kind);
  EXPECT_EQ(RGB(0, 0, 255), drawn[1].color);
  EXPECT_EQ(gm::PaintOp::kFrame, drawn[2].kind);
  EXPECT_EQ(u"Blue", drawn[3].text);
  // DrawItem sets the background mode to TRANSPARENT before it writes the text.
  EXPECT_FALSE(drawn[3].opaque);
  ASSERT_FALSE(dlg.m_combo.drawnStates.empty());
  // The last drawing was the selection field, not a row of the list.
  EXPECT_TRUE(dlg.m_combo.drawnStates.back() & ODS_COMBOBOXEDIT);
}

TEST(OwnerDraw, ADisabledListIsDrawnDisabled) {
  ScriptedUi ui;
  CSwatchDialog dlg;
  ui.Inspect(u"Swatches", [&](HWND hDlg) {
    ::EnableWindow(::GetDlgItem(hDlg, IDC_SWATCHES), FALSE);
    // Painting again after disabling makes the last recorded state the one that should carry
    // ODS_DISABLED.
    gm::PaintControl(::GetDlgItem(hDlg, IDC_SWATCHES));
  });
  ui.On(u"Swatches", {u"CLICK IDOK"});
  dlg.DoModal();
  ASSERT_FALSE(dlg.m_combo.drawnStates.empty());
  EXPECT_TRUE(dlg.m_combo.drawnStates.back() & ODS_DISABLED);
}

TEST(OwnerDraw, AnExceptionFromAHandlerIsReportedAndTheDialogGoesOn) {
  ScriptedUi ui;
  CSwatchDialog dlg;
  // OK can end the dialog only if it has survived the exception thrown by the first click.
  ui.On(u"Swatches", {u"CLICK Throw", u"CLICK IDOK"});
  EXPECT_EQ(IDOK, dlg.DoModal()) << ui.Transcript();
  ASSERT_EQ(1u, ui.Boxes().size()) << ui.Transcript();
  // The handler throws with the name "missing.opt", and the message shows it with a capital.
  EXPECT_NE(std::u16string::npos, ui.Boxes()[0].find(u"Missing.opt was not found.")) << ui.Transcript();
}

TEST(OwnerDraw, APaintContextCoversTheClientAreaAndNeedsAWindow) {
  ScriptedUi ui;
  CSwatchDialog dlg;
  RECT painted{}, client{};
  std::vector<gm::PaintOp> drawn;
  ui.Inspect(u"Swatches", [&](HWND hDlg) {
    ::GetClientRect(hDlg, &client);
    // The context lives until the end of the callback, so its rectangle and paint log are taken
    // while it still exists.
    CPaintDC dc(CWnd::FromHandle(hDlg));
    painted = dc.m_ps.rcPaint;
    dc.TextOut(0, 0, CString(_T("x")));
    drawn = gm::TakePaintLog(dc);
  });
  ui.On(u"Swatches", {u"CLICK IDOK"});
  dlg.DoModal();
  EXPECT_EQ(client.right, painted.right);
  EXPECT_EQ(client.bottom, painted.bottom);
  EXPECT_GT(painted.right, 0);
  ASSERT_EQ(1u, drawn.size());
  bool bThrown = false;
  try {
    CPaintDC dc(nullptr);
  } catch (CResourceException* e) {
    bThrown = true;
    // MFC exceptions are caught by pointer and released with Delete by whoever handles them.
    e->Delete();
  }
  EXPECT_TRUE(bThrown) << "no window, no context to paint on";
}

TEST(OwnerDraw, DeviceContextCallsKeepTheirColoursAndModes) {
  HDC dc = ::GetDC(nullptr);
  CDC* cdc = CDC::FromHandle(dc);
  // Each setter returns the previous value, so these lines also check what a new context starts
  // with: black text on an opaque white background.
  EXPECT_EQ(RGB(0, 0, 0), cdc->SetTextColor(RGB(1, 2, 3)));
  EXPECT_EQ(RGB(1, 2, 3), cdc->GetTextColor());
  EXPECT_EQ(RGB(255, 255, 255), cdc->SetBkColor(RGB(9, 9, 9)));
  EXPECT_EQ(OPAQUE, cdc->SetBkMode(TRANSPARENT));
  const RECT r{0, 0, 10, 10};
  cdc->FillSolidRect(&r, RGB(4, 5, 6));
  EXPECT_EQ(RGB(4, 5, 6), cdc->GetBkColor()) << "FillSolidRect leaves its colour as the background colour";
  cdc->DrawFocusRect(&r);
  cdc->TextOut(1, 2, CString(_T("x")));
  // A text keeps the font it was drawn with.
  LOGFONTW lf{};
  lf.lfHeight = -12;
  lf.lfUnderline = TRUE;
  wcscpy_s(lf.lfFaceName, LF_FACESIZE, _T("Arial"));
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  // The old font is kept and selected back before the local CFont is destroyed, so the context is
  // not left holding a deleted font.
  CFont* pOld = cdc->SelectObject(&font);
  cdc->TextOut(0, 0, CString(_T("y")));
  cdc->SelectObject(pOld);
  // The log is taken after the old font is back. Entry 3 must still say Arial, which shows that
  // the font was stored when the text was drawn.
  const std::vector<gm::PaintOp> log = gm::TakePaintLog(dc);
  // The fill, the focus rectangle, "x" and "y", in that order; setting colours and modes adds no
  // entry.
  ASSERT_EQ(4u, log.size());
  EXPECT_EQ(gm::PaintOp::kFocus, log[1].kind);
  EXPECT_EQ(RGB(1, 2, 3), log[2].color);
  EXPECT_EQ(u"System", std::u16string(log[2].font.lfFaceName)) << "a new context's font";
  EXPECT_EQ(u"Arial", std::u16string(log[3].font.lfFaceName));
  EXPECT_TRUE(log[3].font.lfUnderline);
  EXPECT_EQ(CLR_INVALID, ::SetTextColor(nullptr, 0));
  EXPECT_FALSE(::FrameRect(dc, &r, nullptr));
  ::ReleaseDC(nullptr, dc);
}

}  // namespace
