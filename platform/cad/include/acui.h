// The host's dialog library: dialogs that hand control to the drawing editor while
// the person picks in the drawing, pick buttons and the line-weight combo box.
#pragma once
#include <aduiDialog.h>

// Readies the dialog library; the dialogs need nothing more here.
void InitAcUiDLL();

class CAcUiDialog : public CAdUiDialog {
  DECLARE_DYNAMIC(CAcUiDialog)
 public:
  explicit CAcUiDialog(UINT idd, CWnd* pParent = nullptr, HINSTANCE hDialogResource = nullptr);
  explicit CAcUiDialog(LPCTSTR lpszTemplateName, CWnd* pParent = nullptr, HINSTANCE hDialogResource = nullptr);

  // The dialog steps aside for the editor: it is hidden and its owner takes input.
  void BeginEditorCommand();
  // The dialog comes back after the editor's prompts (with or without a result).
  void CompleteEditorCommand(BOOL restoreDialogs = TRUE);
  void CancelEditorCommand();

 private:
  bool m_bEditorCommand = false;
};

// The button that starts a pick in the drawing (">"): a push button with the host's bitmap.
class CAcUiPickButton : public CButton {
  DECLARE_DYNAMIC(CAcUiPickButton)
 public:
  CAcUiPickButton() = default;
  // Loads the host's pick bitmap; nothing is drawn here, so there is nothing to load.
  BOOL AutoLoad();
};

// The host's line weights in a drop-down list: "ByLayer", "ByBlock", "Default" and
// the standard weights in millimetres; each entry's item data is its line weight
// (AcDb::LineWeight, -1 ByLayer, -2 ByBlock, -3 Default). The list fills itself when
// the control is bound.
class CAcUiLineWeightComboBox : public CComboBox {
  DECLARE_DYNAMIC(CAcUiLineWeightComboBox)
 public:
  CAcUiLineWeightComboBox() = default;
  int GetLineWeight(int nIndex) const { return static_cast<int>(GetItemData(nIndex)); }
  // The line weight of the selected entry; -1 (ByLayer) when none is selected.
  int GetCurrentItemLineWeight() const;
  // Selects the first entry with that line weight; CB_ERR (selection kept) when none has it.
  int SetCurrentItemLineWeight(int lineWeight);

 protected:
  void PreSubclassWindow() override;
};
