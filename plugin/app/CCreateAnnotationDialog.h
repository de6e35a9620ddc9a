// "Create Annotation Link": the workbook, worksheet, active cell and its text as the
// user's Excel has them (read again whenever the dialog is activated), and how a new
// text is placed, or the choice of an existing text.
#pragma once
#include <acui.h>
#include <afxdisp.h>
#include <afxwin.h>

class CCreateAnnotationDialog : public CAcUiDialog {
  DECLARE_DYNAMIC(CCreateAnnotationDialog)
 public:
  explicit CCreateAnnotationDialog(CWnd* pParent = nullptr);

  // The justifications of the justify box, in box order.
  static constexpr int kJustificationCount = 15;
  static const WCHAR* const kJustifications[kJustificationCount];

  CComboBox m_cbTextStyle;
  CComboBox m_cbJustify;
  CString m_strWorkbook;      // shown: the relative path when chosen and formed, else the full path
  CString m_strRelativePath;  // from the drawing's file; empty when none can be formed
  CString m_strFullPath;
  CString m_strWorksheet;
  CString m_strActiveCell;
  CString m_strContent;
  CString m_strTextContent;  // the content with characters from code 128 on escaped
  CString m_strRotation = _T("0");
  CString m_strHeight;
  int m_nRelativePath = 0;
  int m_nLinkMode = 0;  // 0 new text, 1 existing text
  CString m_strTextStyle;
  double m_dHeight = 0;
  double m_dRotation = 0;  // degrees
  int m_nJustification = 0;
  CAcUiPickButton m_btnPickRotation;
  CAcUiPickButton m_btnPickHeight;
  // The user's Excel, set by the caller before the dialog runs.
  COleDispatchDriver m_excel;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnRefresh();
  afx_msg void OnRelativePath();
  afx_msg void OnLinkMode();
  afx_msg void OnPickHeight();
  afx_msg void OnPickRotation();
  DECLARE_MESSAGE_MAP()

 private:
  // Reads the active workbook, sheet and cell from Excel into the members and the
  // controls; a failure is shown in the dialog's status line.
  void ReadExcel();
  // The workbook text from the switch: relative or full; bAsk shows why a relative
  // path cannot be used and clears the switch.
  void ApplyRelativePath(bool bAsk);
  // Height and text style selection from the drawing: TEXTSIZE, or the current text
  // style's own height when it has one.
  void SetHeightFromDrawing();
  void SetStatus(LPCTSTR pszText);
};
