// One run of differently formatted characters in a cell text.
#pragma once
#include <afx.h>

class CCharFont {
 public:
  enum { kNormal = 0, kSubscript = 1, kSuperscript = 2 };

  CCharFont() = default;
  CCharFont(LPCTSTR pszName, bool bBold, bool bItalic, int nPosition = -1, int nScript = kNormal);
  CCharFont(const CCharFont& src) = default;
  CCharFont& operator=(const CCharFont& src) = default;
  virtual ~CCharFont();

  // The run in its exchange form (CharRuns.h), "name|b1|i0|s0|4".
  CString Format() const;
  // Reads one item of the exchange form; fields the item lacks keep their
  // values. True when the run has a name and a position that is not negative.
  bool Parse(LPCTSTR pszItem);

  // The MText font code "\fname|b1|i0|c0|p34;" of a font. The characters that end or
  // open codes (; | { } \) are left out of the name: a workbook's font name could
  // otherwise cut the text short or unbalance its braces.
  static CString FontCode(LPCTSTR pszName, bool bBold, bool bItalic, int nCharset, int nPitchAndFamily);

  const CString& GetName() const { return m_strName; }
  bool GetBold() const { return m_bBold; }
  bool GetItalic() const { return m_bItalic; }
  int GetPosition() const { return m_nPosition; }
  int GetScript() const { return m_nScript; }
  void SetName(LPCTSTR psz) { m_strName = psz; }
  void SetBold(bool b) { m_bBold = b; }
  void SetItalic(bool b) { m_bItalic = b; }
  void SetPosition(int n) { m_nPosition = n; }
  void SetScript(int n) { m_nScript = n; }

 private:
  CString m_strName;
  bool m_bBold = false;
  bool m_bItalic = false;
  // Index of the run's last character in the cell text as escaped for MText.
  int m_nPosition = -1;
  int m_nScript = kNormal;
};
