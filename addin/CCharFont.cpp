/*
 * Turns the character runs of a cell into one text of limited length. JoinRuns walks the runs in
 * order, copies each into a local so that the caller's array stays as it is, and has Format render
 * it. SameFormat and CopyFormat deal with the format alone and leave the position out.
 */
#include "CCharFont.h"

#include "CharRuns.h"

CString CCharFont::Format() const {
  return CharRuns::Format(m_strName, m_bBold != 0, m_bItalic != 0, m_nScript, m_nPosition);
}

void CCharFont::Reset() {
  m_strName.Empty();
  m_bBold = 0;
  m_bItalic = 0;
  m_nPosition = -1;
  m_nScript = 0;
}

bool CCharFont::SameFormat(const CCharFont& other) const {
  // The flags are compared as truth values, so a bold byte of 1 equals one of 255.
  return m_strName.CompareNoCase(other.m_strName) == 0 && (m_bBold != 0) == (other.m_bBold != 0) &&
         (m_bItalic != 0) == (other.m_bItalic != 0) && m_nScript == other.m_nScript;
}

void CCharFont::CopyFormat(const CCharFont& other) {
  m_strName = other.m_strName;
  m_bBold = other.m_bBold;
  m_bItalic = other.m_bItalic;
  m_nScript = other.m_nScript;
}

CString CCharFont::JoinRuns(const CArray<CCharFont, const CCharFont&>& runs, int nTextLength, int nCapacity) {
  CString strJoined;
  if (nTextLength <= 0) return strJoined;
  int nStart = 0;
  for (INT_PTR i = 0; i < runs.GetSize() && nStart < nTextLength; ++i) {
    CCharFont run;
    run.CopyFormat(runs[i]);
    run.m_nPosition = runs[i].m_nPosition;
    // With a text of 10 characters, a run at position 9 or beyond is the last one and is set to 9.
    const bool bLast = i + 1 == runs.GetSize() || run.m_nPosition + 1 >= nTextLength;
    if (bLast) run.m_nPosition = nTextLength - 1;
    CString strItem = (strJoined.IsEmpty() ? CString() : CString(CharRuns::kRunSeparator)) + run.Format();
    // The next run must still fit behind this one, else this one ends with the text.
    if (!bLast) {
      // This run stretched to the end of the text, the form it takes when the next run has no
      // room.
      CCharFont ending = run;
      ending.m_nPosition = nTextLength - 1;
      const CString strEnding = (strJoined.IsEmpty() ? CString() : CString(CharRuns::kRunSeparator)) + ending.Format();
      CCharFont next;
      next.CopyFormat(runs[i + 1]);
      next.m_nPosition = nTextLength - 1;
      // The 1 counts the separator before the next run. That run is measured as if it ended the
      // text, so once this test passes there is room to end with it.
      if (strJoined.GetLength() + strItem.GetLength() + 1 + next.Format().GetLength() > nCapacity - 1) {
        if (strJoined.GetLength() + strEnding.GetLength() <= nCapacity - 1) strJoined += strEnding;
        return strJoined;
      }
    }
    if (strJoined.GetLength() + strItem.GetLength() > nCapacity - 1) return strJoined;
    strJoined += strItem;
    nStart = run.m_nPosition + 1;
  }
  return strJoined;
}
