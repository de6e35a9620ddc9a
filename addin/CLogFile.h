// The import trace "Gridmere-Import.log": while LogImport is set, an import writes a
// header, one line per checkpoint and, when the add-in object goes, a closing line.
// The file is UTF-16LE without a byte-order mark; line ends are exactly the format's.
#pragma once
#include <afx.h>

class CLogFile {
 public:
  CLogFile() = default;
  virtual ~CLogFile();
  CLogFile(const CLogFile&) = delete;
  CLogFile& operator=(const CLogFile&) = delete;

  // With LogImport 0 nothing is opened and 1 comes back. Otherwise the file is created
  // anew (a trace still open from an earlier import is closed first) and gets the
  // header; 0 after the framework's file-error message.
  int Open(LPCTSTR pszPath);
  // "<name>: <number>" where a path of a source file is named by its file name alone.
  void AddEntry(LPCTSTR pszText, int nNumber);
  // "<text>: <number>" with the text as it is: a message that names a file keeps it.
  void AddMessage(LPCTSTR pszText, int nNumber);
  bool IsOpen() const { return m_file.m_hFile != CFile::hFileNull; }

 private:
  void Write(const CString& strText);
  static CString TimeStamp();

  CStdioFile m_file;
};
