// The drop-down list of a combo box is widened to its widest entry.
#include <afxwin.h>
#include <gtest/gtest.h>

#include "UtiFunc.h"

namespace {

// A parent window and a drop-down list 40 pixels wide in it. The list is destroyed before its
// parent, and the font goes after both windows because members outlive the destructor's body.
struct Combo {
  Combo() {
    parent = CreateWindowExW(0, u"Static", u"parent", 0, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 40, 20), CWnd::FromHandle(parent), 116);
    font.CreatePointFont(80, _T("Arial"));
    combo.SetFont(&font);
  }
  ~Combo() {
    combo.DestroyWindow();
    DestroyWindow(parent);
  }
  HWND parent;
  CComboBox combo;
  CFont font;
};

// The text's width in the list's own font plus one average character. The old font goes back in
// before the device context is released.
int Measure(CComboBox& combo, const CString& text) {
  CClientDC dc(&combo);
  CFont* old = dc.SelectObject(combo.GetFont());
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  const int width = dc.GetTextExtent(text).cx + tm.tmAveCharWidth;
  dc.SelectObject(old);
  return width;
}

TEST(FitComboDropWidth, TakesTheWidestEntryWithItsMargins) {
  Combo c;
  c.combo.AddString(_T("0"));
  c.combo.AddString(_T("A much longer layer name"));
  c.combo.AddString(_T("Walls"));
  CUtiFunc::FitComboDropWidth(&c.combo);
  // The second entry is the widest, so its measure counts, with two edges and a scroll bar added.
  const int expected = Measure(c.combo, _T("A much longer layer name")) + 2 * GetSystemMetrics(SM_CXEDGE) +
                       GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_GT(expected, 40);
  EXPECT_EQ(expected, c.combo.GetDroppedWidth());
}

TEST(FitComboDropWidth, AnEmptyListKeepsTheControlsWidth) {
  Combo c;
  CUtiFunc::FitComboDropWidth(&c.combo);
  EXPECT_EQ(40, c.combo.GetDroppedWidth()) << "21 pixels are less than the control, which the list never is";
  // A null pointer has to be taken without a crash.
  CUtiFunc::FitComboDropWidth(nullptr);
}

}  // namespace
