/*
 * Turns an archive failure's cause and file name into a readable sentence, and provides the
 * function that throws such exceptions.
 */
#include <afx.h>

IMPLEMENT_DYNAMIC(CArchiveException, CException)

BOOL CArchiveException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  // Indexed by m_cause, so the order must match the cause values.
  static const WCHAR* const kText[] = {
      u"No error occurred.",
      u"An unexpected error occurred while reading or writing %s.",
      u"Cannot write to %s: it was opened for reading.",
      u"Unexpected end of file while reading %s.",
      u"Cannot read from %s: it was opened for writing.",
      u"%s has an invalid format.",
      u"%s contains an unexpected object.",
      u"%s contains an unsupported version of an object.",
      u"The buffer of %s is full.",
  };
  // A cause outside the table gets the general text.
  int cause = m_cause >= 0 && m_cause < static_cast<int>(std::size(kText)) ? m_cause : genericException;
  CString name = m_strFileName.IsEmpty() ? CString(_T("the archive")) : m_strFileName;
  CString message;
  message.Format(kText[cause], name);
  if (message.GetLength() > 0 && message[0] >= u'a' && message[0] <= u'z') message.SetAt(0, towupper16(message[0]));
  return CopyMessage(message, lpszError, nMaxError, pnHelpContext);
}

void AfxThrowArchiveException(int cause, LPCWSTR lpszArchiveName) { throw new CArchiveException(cause, lpszArchiveName); }
