// The character runs of one cell, in the order of the text. Empty when the
// whole cell has one font.
#pragma once
#include "CCharFont.h"

#include <afxtempl.h>

class CCharMultiFont : public CObject {
 public:
  CCharMultiFont() = default;
  CCharMultiFont(const CCharMultiFont& src);
  CCharMultiFont(CCharMultiFont&& src) noexcept : CObject(), m_runs(std::move(src.m_runs)) {}
  CCharMultiFont& operator=(const CCharMultiFont& src);
  CCharMultiFont& operator=(CCharMultiFont&& src) noexcept {
    m_runs = std::move(src.m_runs);
    return *this;
  }

  // Appends the runs of a list "item:item:..."; invalid items are dropped.
  // False only for an empty text.
  bool Parse(LPCTSTR pszText);
  // The wrap step inserts codes into the text: runs after that place move on.
  void ShiftPositions(int nAfter, int nDelta);

  // MText of the characters nStart..nEnd (inclusive) of the cell text; strText
  // holds the cell text from nStart on. Characters that no run covers are
  // written in cellFont. pszUnderline is "\L" for an underlined cell, else empty.
  CString BuildRunText(const CString& strText, int nStart, int nEnd, BOOL bPlain, LPCTSTR pszUnderline,
                       const CCharFont& cellFont) const;

  INT_PTR GetCount() const { return m_runs.GetSize(); }
  const CCharFont& GetAt(INT_PTR i) const { return m_runs.GetAt(i); }
  CCharFont& GetAt(INT_PTR i) { return m_runs.GetAt(i); }
  INT_PTR Add(const CCharFont& run) { return m_runs.Add(run); }
  void RemoveAll() { m_runs.RemoveAll(); }

 private:
  CArray<CCharFont, const CCharFont&> m_runs;
};
