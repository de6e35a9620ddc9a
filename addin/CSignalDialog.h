// The add-in's hidden window "EE31D9CE-5075-4dd4-B3B9-431D727FADD0": it sends the
// begin message, the records and the end message of an import to the plug-in's
// receiver window, and runs the import that the plug-in requests with WM_USER+104.
#pragma once
#include <afxwin.h>

class CXGMAddin;

class CSignalDialog : public CDialog {
 public:
  static constexpr LPCTSTR kTemplate = _T("IDD_1BB651A6_7851_4B35_88D0_5E157812D3A4");
  explicit CSignalDialog(CXGMAddin* pOwner, CWnd* pParentWnd = nullptr);

  // Looks the plug-in's receiver window up by its caption; FALSE when there is none.
  // Done at the window's creation and again at each import, so a receiver that came
  // later or was made anew is reached.
  BOOL FindReceiver();
  HWND GetReceiver() const { return m_hReceiver; }

  // Each send goes to the receiver found (looked up again when the one kept is gone);
  // FALSE when there is none. The first failure is kept with the owner's step.
  BOOL SendTableBegin(int nRows, int nColumns);
  // The receiver refused the area of the last begin message: nothing more of the
  // import is to be read or sent but its end.
  bool IsAreaRefused() const { return m_bAreaRefused; }
  BOOL SendRecord(const void* pRecord, DWORD nSize);
  BOOL SendTableEnd(int nStatus);

  // The step at which a send failed since ResetSendFailure, or 0.
  int GetFailedStep() const { return m_nFailedStep; }
  void ResetSendFailure() { m_nFailedStep = 0; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // WM_USER+104: the import's result, or the step of a send that failed when the import
  // itself succeeded (the plug-in then knows its table is incomplete); 0 without an owner.
  afx_msg LRESULT OnImportRequest(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  BOOL Send(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pAnswer = nullptr);

  HWND m_hReceiver = nullptr;
  CXGMAddin* m_pOwner;
  int m_nFailedStep = 0;
  bool m_bAreaRefused = false;
};
