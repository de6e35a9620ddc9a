/*
 * Prepares an OPENFILENAMEW structure, shows the system open or save dialog, and cuts the chosen
 * path into parts. The structure points at buffers inside the object, so the dialog writes its
 * answer there. The getters rely on offsets that the dialog fills in, and are meant for use after
 * DoModal returns IDOK.
 */
#include <afxdlgs.h>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd, DWORD, BOOL)
    : CDialog(static_cast<UINT>(0), pParentWnd), m_bOpenFileDialog(bOpenFileDialog), m_strDefExt(lpszDefExt) {
  m_ofn.lStructSize = sizeof(m_ofn);
  m_ofn.hwndOwner = gm::mfc::HwndOf(pParentWnd);
  m_ofn.lpstrFile = m_szFileName;
  m_ofn.nMaxFile = _MAX_PATH;
  m_ofn.lpstrFileTitle = m_szFileTitle;
  m_ofn.nMaxFileTitle = _MAX_FNAME;
  m_ofn.Flags = dwFlags | OFN_EXPLORER;
  m_ofn.nFilterIndex = 1;
  if (lpszDefExt) m_ofn.lpstrDefExt = m_strDefExt.GetString();
  if (lpszFileName) wcscpy_s(m_szFileName, _MAX_PATH, lpszFileName);
  if (lpszFilter) {
    // "A|*.a|B|*.b||" becomes the list of NUL-ended texts that the dialog reads.
    m_filter = lpszFilter;
    for (char16_t& c : m_filter)
      if (c == u'|') c = u'\0';
    // An extra NUL ends the list even when the filter has only one closing bar.
    m_filter.push_back(u'\0');
    m_ofn.lpstrFilter = m_filter.c_str();
  }
}

INT_PTR CFileDialog::DoModal() {
  const BOOL chosen = m_bOpenFileDialog ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
  return chosen ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const { return CString(m_ofn.lpstrFile); }

CString CFileDialog::GetFileName() const { return CString(m_ofn.lpstrFile + m_ofn.nFileOffset); }

CString CFileDialog::GetFileExt() const {
  const size_t length = wcslen(m_ofn.lpstrFile);
  // An offset of 0 means no extension; one at the end means the name stops at its dot.
  if (m_ofn.nFileExtension == 0 || m_ofn.nFileExtension >= length) return CString();
  return CString(m_ofn.lpstrFile + m_ofn.nFileExtension);
}

CString CFileDialog::GetFileTitle() const {
  CString name = GetFileName();
  const CString ext = GetFileExt();
  // Drops the extension and its dot: "report.txt" keeps 10 - 3 - 1 = 6 characters, "report".
  return ext.IsEmpty() ? name : name.Left(name.GetLength() - ext.GetLength() - 1);
}

// Keeps the trailing separator, as the offset points just past it.
CString CFileDialog::GetFolderPath() const { return CString(m_ofn.lpstrFile).Left(m_ofn.nFileOffset); }
