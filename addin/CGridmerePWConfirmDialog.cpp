/*
 * Shows a document name and records which button closed the dialog. The handlers set m_nChoice
 * before they close it, so a caller reads the choice after DoModal; Cancel has no handler here and
 * leaves the initial 1013.
 */
#include "CGridmerePWConfirmDialog.h"

#include "ProjectWiseConnector.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CGridmerePWConfirmDialog, CDialog)
ON_BN_CLICKED(IDC_PW_UPDATE_SERVER_COPY, OnUpdateServerCopy)
ON_BN_CLICKED(IDC_PW_FREE, OnFree)
END_MESSAGE_MAP()

CGridmerePWConfirmDialog::CGridmerePWConfirmDialog(CWnd* pParentWnd) : CDialog(IDD_PW_CONFIRM, pParentWnd) {}

void CGridmerePWConfirmDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_PW_DOCUMENT, m_strDocument);
}

void CGridmerePWConfirmDialog::OnOK() {
  m_nChoice = kProjectWiseCheckIn;
  CDialog::OnOK();
}

void CGridmerePWConfirmDialog::OnUpdateServerCopy() {
  m_nChoice = kProjectWiseUpdateServerCopy;
  // Calls the base class directly, because this class's own OnOK would overwrite the choice with
  // Check In.
  CDialog::OnOK();
}

void CGridmerePWConfirmDialog::OnFree() {
  m_nChoice = kProjectWiseFree;
  CDialog::OnOK();
}
