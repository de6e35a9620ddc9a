/*
 * Fills a combo box with line weights, storing the number as item data beside the text, and
 * selects or reports an item by that number.
 */
#include <acui.h>

IMPLEMENT_DYNAMIC(CAcUiLineWeightComboBox, CComboBox)

int CAcUiLineWeightComboBox::GetCurrentItemLineWeight() const {
  const int index = GetCurSel();
  return index == CB_ERR ? -1 : GetLineWeight(index);
}

int CAcUiLineWeightComboBox::SetCurrentItemLineWeight(int lineWeight) {
  for (int i = 0; i < GetCount(); ++i)
    if (GetLineWeight(i) == lineWeight) return SetCurSel(i);
  return CB_ERR;
}

void CAcUiLineWeightComboBox::PreSubclassWindow() {
  static const int weights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  ResetContent();
  // AddString returns the index where the text landed, so the data stays with its text even in a
  // sorted box.
  SetItemData(AddString(_T("ByLayer")), static_cast<DWORD_PTR>(static_cast<INT_PTR>(-1)));
  SetItemData(AddString(_T("ByBlock")), static_cast<DWORD_PTR>(static_cast<INT_PTR>(-2)));
  SetItemData(AddString(_T("Default")), static_cast<DWORD_PTR>(static_cast<INT_PTR>(-3)));
  for (int weight : weights) {
    CString text;
    // Weights are hundredths of a millimetre: 5 becomes 0.05 mm and 211 becomes 2.11 mm.
    text.Format(_T("%d.%02d mm"), weight / 100, weight % 100);
    SetItemData(AddString(text), static_cast<DWORD_PTR>(weight));
  }
}
