// CFile: binary files with the class library's open flags and exceptions.
// Paths are UTF-16; "\" and "/" both separate folders.
#pragma once
#include <afx/CFileException.h>
#include <afx/CTime.h>

struct CFileStatus {
  CTime m_ctime;  // the status change time (Linux keeps no creation time)
  CTime m_mtime;
  CTime m_atime;
  ULONGLONG m_size = 0;
  BYTE m_attribute = 0;
  BYTE m_padding = 0;
  WCHAR m_szFullName[MAX_PATH] = {};
};

class CFile : public CObject {
  DECLARE_DYNAMIC(CFile)
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
    osNoBuffer = 0x10000,
    osWriteThrough = 0x20000,
    osRandomAccess = 0x40000,
    osSequentialScan = 0x80000,
  };
  enum Attribute : BYTE { normal = 0x00, readOnly = 0x01, hidden = 0x02, system = 0x04, volume = 0x08, directory = 0x10, archive = 0x20 };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  static const HANDLE hFileNull;

  CFile() = default;
  // Opens or throws CFileException.
  CFile(LPCWSTR lpszFileName, UINT nOpenFlags);
  // Closes the file if still open; errors are not reported here.
  ~CFile() override;

  // The share flags are accepted but not enforced: Linux has no mandatory
  // share modes. FALSE (with the cause in *pError) when the file cannot be opened.
  virtual BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
  virtual UINT Read(void* lpBuf, UINT nCount);
  virtual void Write(const void* lpBuf, UINT nCount);
  virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetLength() const;
  virtual void SetLength(ULONGLONG dwNewLen);
  virtual ULONGLONG GetPosition() const;
  virtual void Flush();
  virtual void Close();
  virtual void Abort();

  virtual CString GetFilePath() const { return m_strFileName; }
  virtual CString GetFileName() const;
  virtual CString GetFileTitle() const;
  virtual void SetFilePath(LPCWSTR lpszNewName) { m_strFileName = lpszNewName; }

  BOOL GetStatus(CFileStatus& rStatus) const;
  static BOOL GetStatus(LPCWSTR lpszFileName, CFileStatus& rStatus);
  static void Remove(LPCWSTR lpszFileName);
  // Fails when the new name exists, as on Windows.
  static void Rename(LPCWSTR lpszOldName, LPCWSTR lpszNewName);

  operator HANDLE() const { return m_hFile; }

  HANDLE m_hFile = hFileNull;

 protected:
  int Descriptor() const;
  // Throws the CFileException for errno on this file.
  [[noreturn]] void ThrowErrno(int nErrno) const;

  CString m_strFileName;
  BOOL m_bCloseOnDelete = TRUE;
};
