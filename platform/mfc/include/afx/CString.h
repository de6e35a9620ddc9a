// CString: a UTF-16 string with the members and index rules of the real class.
// Narrow text handed to it is UTF-8 (the real class uses the ANSI code page).
#pragma once
#include <afx/AfxCore.h>
#include <winbase.h>
#include <gm/Utf.h>
#include <gm/WideFormat.h>

#include <string>
#include <string_view>

class CString {
 public:
  typedef WCHAR XCHAR;
  typedef LPWSTR PXSTR;
  typedef LPCWSTR PCXSTR;

  CString() = default;
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  // A pointer below 0x10000 is a string resource id, as in the real class.
  CString(LPCWSTR psz);
  CString(LPCWSTR pch, int nLength);
  CString(WCHAR ch, int nRepeat = 1);
  CString(const char* psz);
  CString(const char* pch, int nLength);
  explicit CString(std::u16string_view text) : m_str(text) {}
  ~CString() = default;

  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(LPCWSTR psz);
  CString& operator=(WCHAR ch);
  CString& operator=(const char* psz);

  operator LPCWSTR() const { return m_str.c_str(); }
  LPCWSTR GetString() const { return m_str.c_str(); }
  int GetLength() const { return static_cast<int>(m_str.size()); }
  bool IsEmpty() const { return m_str.empty(); }
  void Empty() { m_str.clear(); }

  // An index outside the string throws CInvalidArgException; GetAt may read
  // the terminator (index GetLength()).
  WCHAR GetAt(int iChar) const;
  void SetAt(int iChar, WCHAR ch);
  WCHAR operator[](int iChar) const { return GetAt(iChar); }

  CString& operator+=(const CString& str);
  CString& operator+=(LPCWSTR psz);
  CString& operator+=(WCHAR ch);
  CString& operator+=(const char* psz);
  void Append(const CString& str) { m_str += str.m_str; }
  void Append(LPCWSTR psz);
  void Append(LPCWSTR pch, int nLength);
  void AppendChar(WCHAR ch) { m_str += ch; }

  // Ordinal comparisons of UTF-16 units; the Collate forms are the same here.
  int Compare(LPCWSTR psz) const;
  int CompareNoCase(LPCWSTR psz) const;
  int Collate(LPCWSTR psz) const { return Compare(psz); }
  int CollateNoCase(LPCWSTR psz) const { return CompareNoCase(psz); }

  CString Mid(int iFirst) const;
  CString Mid(int iFirst, int nCount) const;
  CString Left(int nCount) const;
  CString Right(int nCount) const;
  CString SpanIncluding(LPCWSTR pszCharSet) const;
  CString SpanExcluding(LPCWSTR pszCharSet) const;
  // The next token after iStart, skipping leading delimiters; at the end the
  // result is empty and iStart becomes -1. A negative iStart throws.
  CString Tokenize(LPCWSTR pszTokens, int& iStart) const;

  int Find(WCHAR ch, int iStart = 0) const;
  int Find(LPCWSTR pszSub, int iStart = 0) const;
  int ReverseFind(WCHAR ch) const;
  int FindOneOf(LPCWSTR pszCharSet) const;

  int Replace(WCHAR chOld, WCHAR chNew);
  int Replace(LPCWSTR pszOld, LPCWSTR pszNew);
  int Remove(WCHAR ch);
  int Insert(int iIndex, WCHAR ch);
  int Insert(int iIndex, LPCWSTR psz);
  int Delete(int iIndex, int nCount = 1);

  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  CString& Trim();
  CString& Trim(WCHAR chTarget);
  CString& Trim(LPCWSTR pszTargets);
  CString& TrimLeft();
  CString& TrimLeft(WCHAR chTarget);
  CString& TrimLeft(LPCWSTR pszTargets);
  CString& TrimRight();
  CString& TrimRight(WCHAR chTarget);
  CString& TrimRight(LPCWSTR pszTargets);

  // Direct access for C-style callers: GetBuffer(n) gives room for n units
  // plus a terminator; ReleaseBuffer(-1) takes the length up to the first 0.
  LPWSTR GetBuffer();
  LPWSTR GetBuffer(int nMinBufferLength);
  LPWSTR GetBufferSetLength(int nLength);
  void ReleaseBuffer(int nNewLength = -1);
  void ReleaseBufferSetLength(int nNewLength);
  void Preallocate(int nLength);
  void FreeExtra() { m_str.shrink_to_fit(); }

  template <class... Args>
  void Format(LPCWSTR pszFormat, const Args&... args);
  template <class... Args>
  void AppendFormat(LPCWSTR pszFormat, const Args&... args);

  // Loads a string resource of the current module.
  BOOL LoadString(UINT nID);

  // A new BSTR with this text (the caller frees it); throws CMemoryException.
  BSTR AllocSysString() const;
  // Replaces *pbstr with this text and returns it.
  BSTR SetSysString(BSTR* pbstr) const;

  friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
  friend bool operator==(const CString& a, LPCWSTR b) { return a.Compare(b) == 0; }
  friend bool operator==(LPCWSTR a, const CString& b) { return b.Compare(a) == 0; }
  friend bool operator==(const CString& a, WCHAR b) { return a.m_str.size() == 1 && a.m_str[0] == b; }
  friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
  friend bool operator!=(const CString& a, LPCWSTR b) { return !(a == b); }
  friend bool operator!=(LPCWSTR a, const CString& b) { return !(b == a); }
  friend bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
  friend bool operator<(const CString& a, LPCWSTR b) { return a.Compare(b) < 0; }
  friend bool operator<(LPCWSTR a, const CString& b) { return b.Compare(a) > 0; }
  friend bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
  friend bool operator>(const CString& a, LPCWSTR b) { return a.Compare(b) > 0; }
  friend bool operator>(LPCWSTR a, const CString& b) { return b.Compare(a) < 0; }
  friend bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
  friend bool operator<=(const CString& a, LPCWSTR b) { return a.Compare(b) <= 0; }
  friend bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
  friend bool operator>=(const CString& a, LPCWSTR b) { return a.Compare(b) >= 0; }

  friend CString operator+(const CString& a, const CString& b);
  friend CString operator+(const CString& a, LPCWSTR b);
  friend CString operator+(LPCWSTR a, const CString& b);
  friend CString operator+(const CString& a, WCHAR b);
  friend CString operator+(WCHAR a, const CString& b);

 private:
  void SetFormatted(LPCWSTR pszFormat, const gm::FormatArg* args, size_t count, bool append);
  int CheckIndex(int i, int limit) const;

  std::u16string m_str;
};

template <class... Args>
void CString::Format(LPCWSTR pszFormat, const Args&... args) {
  const gm::FormatArg captured[sizeof...(Args) + 1] = {gm::MakeFormatArg(args)..., gm::FormatArg{}};
  SetFormatted(pszFormat, captured, sizeof...(Args), false);
}

template <class... Args>
void CString::AppendFormat(LPCWSTR pszFormat, const Args&... args) {
  const gm::FormatArg captured[sizeof...(Args) + 1] = {gm::MakeFormatArg(args)..., gm::FormatArg{}};
  SetFormatted(pszFormat, captured, sizeof...(Args), true);
}

template <class... Args>
void AfxTrace(LPCWSTR pszFormat, const Args&... args) {
  OutputDebugStringW(gm::FormatWide(pszFormat, args...).c_str());
}

template <class... Args>
void AfxTrace(const char* pszFormat, const Args&... args) {
  AfxTrace(gm::FromUtf8(pszFormat ? pszFormat : "").c_str(), args...);
}
