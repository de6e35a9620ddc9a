/*
 * Runs the update check on the dialog's own thread. A click on the check button fetches the
 * version list over HTTP, picks the newest version for the running host's release and compares it
 * with the product's own. The outcome goes to the status text. The download link is built hidden
 * when the dialog opens and shown only when the comparison finds a newer version.
 */
#include "CLiveUpdateDlg.h"

#include <afxinet.h>
#include <dbapserv.h>

#include <memory>

#include "../res/resource.h"
#include "CMakerSite.h"
#include "CVersionList.h"
#include "GridmereProduct.h"

namespace {

const WCHAR* const kTemplate = _T("IDD_50FC3BF2_28F7_46F4_A3C8_B7739A3F67CE");
const WCHAR* const kLinkCursor = _T("6FEDA74C-74A1-423A-ABC8-4A7CDA89E154");
constexpr UINT kLinkId = 3556;

// The host's major release, from which the key into the version list is made; 0 when the host
// services are not available.
int HostVersion() {
  const AcDbHostApplicationServices* pServices = acdbHostApplicationServices();
  return pServices ? pServices->releaseMajorVersion() : 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CLiveUpdateDlg, CDialog)
ON_BN_CLICKED(IDC_CHECK_UP, OnCheckUp)
END_MESSAGE_MAP()

CLiveUpdateDlg::CLiveUpdateDlg(CWnd* pParent) : CDialog(kTemplate, pParent) {}

CLiveUpdateDlg::~CLiveUpdateDlg() = default;

void CLiveUpdateDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_UPDATE_STATUS, m_stStatus);
  DDX_Control(pDX, IDC_UPDATE_LINK_PLACE, m_stLinkPlace);
  DDX_Control(pDX, IDC_UPDATE_HINT, m_stHint);
}

BOOL CLiveUpdateDlg::OnInitDialog() {
  if (!CDialog::OnInitDialog()) return FALSE;
  // Only after the base call, which attaches m_stLinkPlace through DoDataExchange: the link is
  // created over that control.
  SetUpLink();
  m_stHint.ShowWindow(SW_HIDE);
  return TRUE;
}

void CLiveUpdateDlg::SetUpLink() {
  // The same CHyperlink object is used again, and MFC creates a window only for an object that has
  // none.
  if (m_link.m_hWnd) m_link.DestroyWindow();
  const CString strDownload = CMakerSite::GetDownloadPage();
  m_link.SetColours(RGB(255, 0, 0), RGB(0, 0, 255), ::GetSysColor(COLOR_BTNFACE));
  m_link.SetDisplayText(strDownload);
  m_link.SetTarget(strDownload);
  // Without the cursor resource the link keeps the arrow rather than showing none.
  const HCURSOR hCursor = ::LoadCursorW(AfxGetResourceHandle(), kLinkCursor);
  m_link.SetLinkCursor(hCursor ? hCursor : ::LoadCursorW(nullptr, IDC_ARROW));
  m_link.SetUnderline(0);
  m_link.CreateOverStatic(&m_stLinkPlace, kLinkId);
  // Set after the window exists: the link keeps the static's font as it is.
  m_link.SetUnderline(1);
  m_link.ShowWindow(SW_HIDE);
}

void CLiveUpdateDlg::OnCheckUp() {
  CWnd* pCheck = GetDlgItem(IDC_CHECK_UP);
  CWnd* pClose = GetDlgItem(IDOK);
  pCheck->EnableWindow(FALSE);
  pClose->EnableWindow(FALSE);
  m_link.ShowWindow(SW_HIDE);
  m_stHint.ShowWindow(SW_HIDE);
  CheckForUpdate();
  pCheck->EnableWindow(TRUE);
  pClose->EnableWindow(TRUE);
}

void CLiveUpdateDlg::SetStatus(LPCTSTR pszText) { m_stStatus.SetWindowText(pszText); }

void CLiveUpdateDlg::CheckForUpdate() {
  // Declared in this order so that every return destroys the file before its connection and the
  // connection before its session.
  std::unique_ptr<CInternetSession> session;
  std::unique_ptr<CHttpConnection> connection;
  std::unique_ptr<CHttpFile> file;
  try {
    session = std::make_unique<CInternetSession>();
    SetStatus(_T("Connecting..."));
    CString strServer;
    INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER;
    CMakerSite::GetServer(strServer, nPort);
    connection.reset(session->GetHttpConnection(strServer, nPort));
    file.reset(connection->OpenRequest(CHttpConnection::HTTP_VERB_GET, kListPath));
    file->SendRequest();
    DWORD dwStatus = 0;
    file->QueryInfoStatusCode(dwStatus);
    // An HTTP error raises no exception, so the status is tested here: a missing list shows
    // "Network connection failed: 404."
    if (dwStatus != HTTP_STATUS_OK) {
      CString strStatus;
      strStatus.Format(_T("Network connection failed: %ld."), static_cast<long>(dwStatus));
      SetStatus(strStatus);
      return;
    }
    CString strNewest;
    const CVersionList::Outcome outcome =
        CVersionList::ReadNewestVersion(*file, CVersionList::MakeKey(HostVersion()), strNewest);
    file.reset();
    connection.reset();
    session->Close();
    // Without an entry for this host release the installed version stands in as the newest, so the
    // comparison below sets it against itself.
    if (outcome == CVersionList::kNotListed) {
      strNewest = kProductVersion;
    } else if (outcome != CVersionList::kFound) {
      SetStatus(_T("The version list of the web site could not be read."));
      return;
    }
    if (CVersionList::IsNewer(kProductVersion, strNewest)) {
      CString strStatus;
      strStatus.Format(_T("The new version %s is available.\nPlease download the new version by visiting"),
                       strNewest.GetString());
      SetStatus(strStatus);
      m_link.ShowWindow(SW_SHOW);
    } else {
      SetStatus(_T("Gridmere version is current and up-to-date."));
    }
  } catch (CInternetException* e) {
    // Released from the inside out before ReportError, whose message box waits for the person. MFC
    // exceptions caught by pointer are freed with Delete.
    file.reset();
    connection.reset();
    session.reset();
    SetStatus(_T("Network connection failed."));
    e->ReportError();
    e->Delete();
  }
}
