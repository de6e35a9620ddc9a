// CStdioFile: text lines, in the class library's two modes.
// Text mode (the default, typeText): files are read as UTF-8 (a UTF-8 byte order mark
// is skipped) or as UTF-16LE when they start with its byte order mark; lines end at
// "\n", a "\r" before it is dropped. Text is written in the file's encoding (UTF-8
// unless it was read as UTF-16) and every "\n" is written as "\r\n".
// Binary mode (typeBinary): the wide-string reader and writer work on UTF-16LE code
// units as they stand, without a byte order mark and without translating line ends.
#pragma once
#include <afx/CFile.h>

#include <string>

class CStdioFile : public CFile {
  DECLARE_DYNAMIC(CStdioFile)
 public:
  CStdioFile() = default;
  CStdioFile(LPCWSTR lpszFileName, UINT nOpenFlags) : CFile(lpszFileName, nOpenFlags) { SetMode(nOpenFlags); }

  BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
  // The next line without its end; FALSE at the end of the file.
  virtual BOOL ReadString(CString& rString);
  // Up to nMax - 1 units, keeping the "\n"; nullptr at the end of the file.
  virtual LPWSTR ReadString(LPWSTR lpsz, UINT nMax);
  virtual void WriteString(LPCWSTR lpsz);

  UINT Read(void* lpBuf, UINT nCount) override;
  void Write(const void* lpBuf, UINT nCount) override;
  ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
  ULONGLONG GetPosition() const override;
  void Close() override;
  void Abort() override;
  // Hands what was written to the system, as fflush does; no disk sync. Writes reach
  // the system at once here, so only the open file is checked.
  void Flush() override;

 protected:
  // Where the text's bytes come from: the file, or (CInternetFile) a response.
  virtual UINT ReadBytes(void* lpBuf, UINT nCount) { return CFile::Read(lpBuf, nCount); }
  // Bytes taken from ReadBytes and not yet given out.
  size_t BufferedBytes() const { return m_buffer.size() - m_next; }
  // Forgets the text read ahead, as closing does.
  void ResetText();

 private:
  enum class Encoding { Unknown, Utf8, Utf16 };
  void SetMode(UINT nOpenFlags);
  // Next code unit of text, or -1 at the end.
  int NextUnit();
  bool FillBuffer();
  void DropBuffer();

  std::string m_buffer;  // bytes read ahead of the position
  size_t m_next = 0;
  Encoding m_encoding = Encoding::Unknown;
  std::u16string m_pending;  // decoded units not yet returned
  bool m_bBinary = false;
};
