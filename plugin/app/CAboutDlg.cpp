/*
 * Fills the "About" box when it opens: both texts are built from the product constants and written
 * straight to the static controls.
 */
#include "CAboutDlg.h"

#include "../res/resource.h"
#include "GridmereProduct.h"

namespace {
const WCHAR* const kTemplate = _T("IDD_DEAF365F_720F_4D79_A59D_64D3B5577F27");
}  // namespace

IMPLEMENT_DYNAMIC(CAboutDlg, CDialog)

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(CWnd* pParent) : CDialog(kTemplate, pParent) {}

BOOL CAboutDlg::OnInitDialog() {
  // The base call comes first as in any MFC dialog; no data exchange binds the two strings, so
  // they are set by hand below.
  CDialog::OnInitDialog();
  CString strCaption;
  strCaption.Format(_T("About %s for BricsCAD"), kProductName);
  SetWindowText(strCaption);
  m_strTitle.Format(_T("%s for BricsCAD Version %s\nCopyright (C) Veltrop. All rights reserved."), kProductName,
                    kProductVersion);
  m_strNotice =
      _T("This program is protected by copyright law and international treaties. Copying or distributing it, or ")
      _T("any part of it, without the maker's permission may lead to civil and criminal penalties.");
  SetDlgItemText(IDC_ABOUT_TITLE, m_strTitle);
  SetDlgItemText(IDC_ABOUT_NOTICE, m_strNotice);
  return TRUE;
}
