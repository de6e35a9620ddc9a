// One run of differently formatted characters of a cell, as the add-in sends it in the
// text form of CharRuns.h that the plug-in parses back.
#pragma once
#include <afx.h>
#include <afxtempl.h>

class CCharFont {
 public:
  CCharFont() = default;
  virtual ~CCharFont() = default;

  // The run's text (CharRuns::Format).
  CString Format() const;
  void Reset();
  // Same name (without regard to case), bold, italic and script.
  bool SameFormat(const CCharFont& other) const;
  // Takes name, bold, italic and script; keeps the position.
  void CopyFormat(const CCharFont& other);

  // The runs' texts joined by CharRuns::kRunSeparator for a cell text of nTextLength characters (the text
  // may have been cut to fit its field): runs that begin beyond the text are left out,
  // the last one ends with the text, and runs that would not fit in nCapacity - 1
  // characters are left out with the last one kept ending with the text.
  static CString JoinRuns(const CArray<CCharFont, const CCharFont&>& runs, int nTextLength, int nCapacity);

  CString m_strName;
  BYTE m_bBold = 0;
  BYTE m_bItalic = 0;
  // The index (from 0) of the run's last character in the escaped cell text.
  int m_nPosition = -1;
  // 0 normal, 1 subscript, 2 superscript.
  int m_nScript = 0;
};
