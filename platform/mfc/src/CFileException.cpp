/*
 * Turns Win32 and errno codes into CFileException causes, throws exceptions that carry a cause
 * with its system code, and puts a cause into words. An errno value first becomes a Win32 code, so
 * both kinds pass through one switch. The throwers end in AfxThrowFileException, which creates the
 * exception object; GetErrorMessage later works from the cause and file name stored in it.
 */
#include <afx.h>

#include <gm/NativePath.h>

IMPLEMENT_DYNAMIC(CFileException, CException)

int CFileException::OsErrorToException(LONG lOsError) {
  switch (lOsError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: case ERROR_NO_MORE_FILES: return fileNotFound;
    case ERROR_PATH_NOT_FOUND: case ERROR_INVALID_NAME: case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE: case ERROR_NOT_SAME_DEVICE: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED: case ERROR_FILE_EXISTS: case ERROR_ALREADY_EXISTS: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_NOT_ENOUGH_MEMORY: case ERROR_OUTOFMEMORY: return genericException;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_DISK_FULL: return diskFull;
    case ERROR_GEN_FAILURE: case ERROR_WRITE_FAULT: case ERROR_READ_FAULT: return hardIO;
    case gm::mfc::kErrorNegativeSeek: return badSeek;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return genericException;
  }
}

int CFileException::ErrnoToException(int nErrno) { return OsErrorToException(static_cast<LONG>(gm::Win32ErrorFromErrno(nErrno))); }

void CFileException::ThrowOsError(LONG lOsError, LPCWSTR lpszFileName) {
  AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void CFileException::ThrowErrno(int nErrno, LPCWSTR lpszFileName) {
  // The exception keeps this Win32 code, not the errno, so a handler sees one kind of system code.
  LONG os = static_cast<LONG>(gm::Win32ErrorFromErrno(nErrno));
  AfxThrowFileException(OsErrorToException(os), os, lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  // Indexed by cause, so the entries must stay in the numeric order of the causes. Entry 0 has no
  // %s and leaves the name unused.
  static const WCHAR* const kText[] = {
      u"No error occurred.",
      u"An unexpected error occurred while accessing %s.",
      u"%s was not found.",
      u"%s contains an invalid path.",
      u"%s could not be opened because there are too many open files.",
      u"Access to %s was denied.",
      u"An invalid file handle was associated with %s.",
      u"%s could not be removed because it is the current directory.",
      u"%s could not be created because the directory is full.",
      u"Seek failed on %s.",
      u"A hardware I/O error was reported while accessing %s.",
      u"A sharing violation occurred while accessing %s.",
      u"A locking violation occurred while accessing %s.",
      u"Disk full while accessing %s.",
      u"An attempt was made to access %s past its end.",
  };
  // The 15 texts cover causes 0 to 14; a cause such as -1 or 15 gets the generic text instead of
  // reading outside the table.
  int cause = m_cause >= 0 && m_cause < static_cast<int>(std::size(kText)) ? m_cause : genericException;
  CString name = m_strFileName.IsEmpty() ? CString(_T("an unnamed file")) : m_strFileName;
  CString message;
  message.Format(kText[cause], name);
  // A text can begin with the name, so its first letter is raised: "an unnamed file" gives "An
  // unnamed file was not found."
  if (message.GetLength() > 0 && message[0] >= u'a' && message[0] <= u'z') message.SetAt(0, towupper16(message[0]));
  return CopyMessage(message, lpszError, nMaxError, pnHelpContext);
}

void AfxThrowFileException(int cause, LONG lOsError, LPCWSTR lpszFileName) {
  // Thrown as a pointer to a heap object, as MFC does; the handler that finishes with it calls
  // Delete.
  throw new CFileException(cause, lOsError, lpszFileName);
}
