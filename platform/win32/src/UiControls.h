// What the UI driver needs to know of a control: its kind, its text without
// mnemonic marks, and the texts of its entries.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace gm::ui {

enum class ControlKind {
  kOther,
  kStatic,
  kLine,
  kGroup,
  kPushButton,
  kCheckBox,
  kRadio,
  kEdit,
  kCombo,
  kDropList,
  kListBox,
  kListView,
  kSpin,
  kProgress,
  kTabs
};

ControlKind KindOf(HWND hCtl);
std::u16string ClassName(HWND hWnd);
std::u16string TextOf(HWND hWnd);
// The text as shown: "&&" is one "&", a single "&" marks the next letter and is dropped.
std::u16string WithoutMnemonic(const std::u16string& text);
// Entries of a combo box, list box or tab control; first-column labels of a list view.
std::vector<std::u16string> EntriesOf(HWND hCtl);
std::u16string CellText(HWND hList, int row, int column);
int ColumnCount(HWND hList);

}  // namespace gm::ui
