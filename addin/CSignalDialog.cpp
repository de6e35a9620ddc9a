/*
 * Carries an import's messages to a receiver window in synchronous sends, each of which waits for
 * the receiver to answer. All sends pass through one routine, which finds the window again when
 * needed and remembers the first failure. An import request clears that memory, lets the owner
 * read and send the range, then merges the remembered failure into the result.
 */
#include "CSignalDialog.h"

#include "CXGMAddin.h"
#include "XlsRecords.h"

BEGIN_MESSAGE_MAP(CSignalDialog, CDialog)
ON_MESSAGE(WM_IMPORT_REQUEST, OnImportRequest)
END_MESSAGE_MAP()

CSignalDialog::CSignalDialog(CXGMAddin* pOwner, CWnd* pParentWnd) : CDialog(kTemplate, pParentWnd), m_pOwner(pOwner) {}

void CSignalDialog::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CSignalDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  FindReceiver();
  return TRUE;
}

BOOL CSignalDialog::FindReceiver() {
  m_hReceiver = ::FindWindowW(nullptr, GRIDMERE_RECEIVER_CAPTION);
  return m_hReceiver != nullptr;
}

BOOL CSignalDialog::Send(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pAnswer) {
  if ((!m_hReceiver || !::IsWindow(m_hReceiver)) && !FindReceiver()) {
    // Without a step -1 is stored, because 0 would read as no failure.
    if (m_nFailedStep == 0) m_nFailedStep = m_pOwner && m_pOwner->GetStep() ? m_pOwner->GetStep() : -1;
    return FALSE;
  }
  const LRESULT nAnswer = ::SendMessageW(m_hReceiver, nMessage, wParam, lParam);
  if (pAnswer) *pAnswer = nAnswer;
  return TRUE;
}

BOOL CSignalDialog::SendTableBegin(int nRows, int nColumns) {
  LRESULT nAnswer = 0;
  const BOOL bSent = Send(WM_TABLE_BEGIN, static_cast<WPARAM>(nRows), static_cast<LPARAM>(nColumns), &nAnswer);
  // A begin message that reached nobody also clears an earlier refusal.
  m_bAreaRefused = bSent && nAnswer == kTableBeginRefused;
  return bSent;
}

BOOL CSignalDialog::SendRecord(const void* pRecord, DWORD nSize) {
  // The record is only lent: the pointer need stay valid just until SendMessage returns.
  COPYDATASTRUCT data{0, nSize, const_cast<void*>(pRecord)};
  return Send(WM_COPYDATA, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&data));
}

BOOL CSignalDialog::SendTableEnd(int nStatus) { return Send(WM_TABLE_END, 0, static_cast<LPARAM>(nStatus)); }

LRESULT CSignalDialog::OnImportRequest(WPARAM, LPARAM lParam) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState())
  if (!m_pOwner) return 0;
  FindReceiver();
  ResetSendFailure();
  int nResult = m_pOwner->ImportRange(static_cast<int>(lParam));
  // An import error outranks a send failure: results 0 and 42 give 42, but 7 and 42 give 7.
  if (nResult == 0 && m_nFailedStep != 0) nResult = m_nFailedStep;
  return nResult;
}
