/*
 * Keeps UTF-16 text in a std::u16string behind an interface of int lengths and positions. Narrow
 * char input is read as UTF-8 through gm::FromUtf8. Wide assignment also takes a resource ID in
 * place of a pointer and then loads the text through LoadString. Slicing methods clamp their
 * arguments and searches answer -1, whereas bad lengths, indexes and buffer sizes throw. A caller
 * that writes through GetBuffer must call ReleaseBuffer afterwards, because the stored size is
 * what the other methods go by.
 */
#include <afx.h>
#include <oleauto.h>
#include <afx/AfxWinFunctions.h>

#include <algorithm>
#include <cstdio>

namespace {

// A resource ID is a number below 65536 passed as a pointer: 101 shifted right by 16 is 0, while a
// real string address has higher bits set.
bool IsResourceId(LPCWSTR p) { return p && (reinterpret_cast<uintptr_t>(p) >> 16) == 0; }

// wcschr also matches the terminator of the set, so without the last test an embedded null would
// belong to each set. A null set has no members.
bool InSet(WCHAR c, LPCWSTR set) { return set && wcschr(set, c) != nullptr && c != 0; }

}  // namespace

CString::CString(LPCWSTR psz) { *this = psz; }

CString::CString(LPCWSTR pch, int nLength) {
  // A null pointer is accepted only together with length 0, which leaves the string empty.
  if (nLength < 0 || (!pch && nLength > 0)) AfxThrowInvalidArgException();
  if (nLength > 0) m_str.assign(pch, static_cast<size_t>(nLength));
}

CString::CString(WCHAR ch, int nRepeat) {
  if (nRepeat > 0) m_str.assign(static_cast<size_t>(nRepeat), ch);
}

CString::CString(const char* psz) { *this = psz; }

CString::CString(const char* pch, int nLength) {
  if (nLength < 0 || (!pch && nLength > 0)) AfxThrowInvalidArgException();
  if (nLength > 0) m_str = gm::FromUtf8(std::string_view(pch, static_cast<size_t>(nLength)));
}

CString& CString::operator=(LPCWSTR psz) {
  if (IsResourceId(psz)) {
    // LoadString leaves the text alone when it fails, so clearing first makes an unknown ID give
    // an empty string instead of the old contents.
    m_str.clear();
    LoadString(static_cast<UINT>(reinterpret_cast<uintptr_t>(psz)));
  } else if (psz) {
    m_str.assign(psz);
  } else {
    m_str.clear();
  }
  return *this;
}

CString& CString::operator=(WCHAR ch) {
  m_str.assign(1, ch);
  return *this;
}

CString& CString::operator=(const char* psz) {
  m_str = psz ? gm::FromUtf8(psz) : std::u16string();
  return *this;
}

// The limit itself is allowed. GetAt passes the length, so reading at the end yields the
// terminator; SetAt passes the length less one, which is -1 for an empty string and makes every
// index throw.
int CString::CheckIndex(int i, int limit) const {
  if (i < 0 || i > limit) AfxThrowInvalidArgException();
  return i;
}

WCHAR CString::GetAt(int iChar) const { return m_str.c_str()[CheckIndex(iChar, GetLength())]; }

void CString::SetAt(int iChar, WCHAR ch) { m_str[static_cast<size_t>(CheckIndex(iChar, GetLength() - 1))] = ch; }

CString& CString::operator+=(const CString& str) {
  m_str += str.m_str;
  return *this;
}

CString& CString::operator+=(LPCWSTR psz) {
  Append(psz);
  return *this;
}

CString& CString::operator+=(WCHAR ch) {
  m_str += ch;
  return *this;
}

CString& CString::operator+=(const char* psz) {
  if (psz) m_str += gm::FromUtf8(psz);
  return *this;
}

void CString::Append(LPCWSTR psz) {
  if (psz) m_str.append(psz);
}

void CString::Append(LPCWSTR pch, int nLength) {
  if (nLength < 0 || (!pch && nLength > 0)) AfxThrowInvalidArgException();
  if (nLength > 0) m_str.append(pch, static_cast<size_t>(nLength));
}

// Null compares as an empty string, and an embedded null ends the comparison.
int CString::Compare(LPCWSTR psz) const { return wcscmp(m_str.c_str(), psz ? psz : u""); }

int CString::CompareNoCase(LPCWSTR psz) const { return _wcsicmp(m_str.c_str(), psz ? psz : u""); }

CString CString::Mid(int iFirst) const { return Mid(iFirst, GetLength()); }

CString CString::Mid(int iFirst, int nCount) const {
  iFirst = std::max(iFirst, 0);
  nCount = std::max(nCount, 0);
  if (iFirst >= GetLength()) return CString();
  // Limits the count by subtraction, since iFirst + nCount could overflow an int. For "abcdef",
  // Mid(4, 10) takes min(10, 2) characters and gives "ef".
  nCount = std::min(nCount, GetLength() - iFirst);
  return CString(std::u16string_view(m_str).substr(static_cast<size_t>(iFirst), static_cast<size_t>(nCount)));
}

CString CString::Left(int nCount) const { return Mid(0, nCount); }

CString CString::Right(int nCount) const {
  // Clamping comes first so that the start below cannot be negative: Right(10) of "abc" becomes
  // Mid(0, 3).
  nCount = std::clamp(nCount, 0, GetLength());
  return Mid(GetLength() - nCount, nCount);
}

CString CString::SpanIncluding(LPCWSTR pszCharSet) const {
  int n = 0;
  while (n < GetLength() && InSet(m_str[static_cast<size_t>(n)], pszCharSet)) ++n;
  return Left(n);
}

// A null set excludes nothing, so the whole string comes back; SpanIncluding gives an empty string
// for it.
CString CString::SpanExcluding(LPCWSTR pszCharSet) const {
  int n = 0;
  while (n < GetLength() && !InSet(m_str[static_cast<size_t>(n)], pszCharSet)) ++n;
  return Left(n);
}

// Skips leading delimiters, so no empty tokens come out. With "a,,b" and ",", a start of 0 gives
// "a" and sets iStart to 2, the next call gives "b" and sets it to 5, and the third sets it to -1
// and returns an empty string.
CString CString::Tokenize(LPCWSTR pszTokens, int& iStart) const {
  if (iStart < 0) AfxThrowInvalidArgException();
  int len = GetLength();
  if (!pszTokens || !*pszTokens) {
    // No delimiters: the rest is one token. Moving iStart to the end keeps a
    // caller's loop from seeing the same token forever.
    if (iStart < len) {
      CString rest = Mid(iStart);
      iStart = len;
      return rest;
    }
  } else {
    int from = iStart;
    while (from < len && InSet(m_str[static_cast<size_t>(from)], pszTokens)) ++from;
    if (from < len) {
      int until = from;
      while (until < len && !InSet(m_str[static_cast<size_t>(until)], pszTokens)) ++until;
      iStart = until + 1;
      return Mid(from, until - from);
    }
  }
  // The caller's loop must stop on -1, because passing it back in throws.
  iStart = -1;
  return CString();
}

int CString::Find(WCHAR ch, int iStart) const {
  if (iStart < 0 || iStart >= GetLength()) return -1;
  size_t at = m_str.find(ch, static_cast<size_t>(iStart));
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCWSTR pszSub, int iStart) const {
  // A start equal to the length is allowed here, unlike in the character search, because an empty
  // substring is found there.
  if (!pszSub || iStart < 0 || iStart > GetLength()) return -1;
  size_t at = m_str.find(pszSub, static_cast<size_t>(iStart));
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(WCHAR ch) const {
  size_t at = m_str.rfind(ch);
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(LPCWSTR pszCharSet) const {
  for (int i = 0; i < GetLength(); ++i)
    if (InSet(m_str[static_cast<size_t>(i)], pszCharSet)) return i;
  return -1;
}

int CString::Replace(WCHAR chOld, WCHAR chNew) {
  int n = 0;
  for (auto& c : m_str)
    if (c == chOld) c = chNew, ++n;
  return n;
}

int CString::Replace(LPCWSTR pszOld, LPCWSTR pszNew) {
  // An empty pattern would match at each position without moving pos forward, and the loop below
  // would not end.
  if (!pszOld || !*pszOld) return 0;
  std::u16string_view from(pszOld), to(pszNew ? pszNew : u"");
  std::u16string result;
  int n = 0;
  size_t pos = 0;
  // The search goes on behind the match in the old text, so inserted text is not searched again:
  // replacing "aa" by "b" in "aaa" gives "ba" and a count of 1. Building into a separate string
  // lets both arguments point into this one.
  for (size_t at; (at = m_str.find(from, pos)) != std::u16string::npos; pos = at + from.size(), ++n)
    result.append(m_str, pos, at - pos).append(to);
  if (n) m_str = result.append(m_str, pos);
  return n;
}

int CString::Remove(WCHAR ch) {
  size_t before = m_str.size();
  std::erase(m_str, ch);
  return static_cast<int>(before - m_str.size());
}

// The character passes through a null-terminated string, so a null character inserts nothing.
int CString::Insert(int iIndex, WCHAR ch) { return Insert(iIndex, std::u16string(1, ch).c_str()); }

int CString::Insert(int iIndex, LPCWSTR psz) {
  // A negative index inserts at the front and one past the end appends.
  iIndex = std::clamp(iIndex, 0, GetLength());
  if (psz) m_str.insert(static_cast<size_t>(iIndex), psz);
  return GetLength();
}

int CString::Delete(int iIndex, int nCount) {
  iIndex = std::max(iIndex, 0);
  if (nCount > 0 && iIndex < GetLength())
    m_str.erase(static_cast<size_t>(iIndex), static_cast<size_t>(std::min(nCount, GetLength() - iIndex)));
  return GetLength();
}

CString& CString::MakeUpper() {
  for (auto& c : m_str) c = towupper16(c);
  return *this;
}

CString& CString::MakeLower() {
  for (auto& c : m_str) c = towlower16(c);
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(m_str.begin(), m_str.end());
  return *this;
}

// With the right end gone first, the erase in TrimLeft has fewer characters to move.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(WCHAR chTarget) { return TrimRight(chTarget).TrimLeft(chTarget); }
CString& CString::Trim(LPCWSTR pszTargets) { return TrimRight(pszTargets).TrimLeft(pszTargets); }

CString& CString::TrimLeft() {
  size_t n = 0;
  while (n < m_str.size() && iswspace16(m_str[n])) ++n;
  m_str.erase(0, n);
  return *this;
}

CString& CString::TrimLeft(WCHAR chTarget) {
  size_t n = 0;
  while (n < m_str.size() && m_str[n] == chTarget) ++n;
  m_str.erase(0, n);
  return *this;
}

CString& CString::TrimLeft(LPCWSTR pszTargets) {
  size_t n = 0;
  while (n < m_str.size() && InSet(m_str[n], pszTargets)) ++n;
  m_str.erase(0, n);
  return *this;
}

CString& CString::TrimRight() {
  while (!m_str.empty() && iswspace16(m_str.back())) m_str.pop_back();
  return *this;
}

CString& CString::TrimRight(WCHAR chTarget) {
  while (!m_str.empty() && m_str.back() == chTarget) m_str.pop_back();
  return *this;
}

CString& CString::TrimRight(LPCWSTR pszTargets) {
  while (!m_str.empty() && InSet(m_str.back(), pszTargets)) m_str.pop_back();
  return *this;
}

// The pointer holds only until the string is next changed.
LPWSTR CString::GetBuffer() { return m_str.data(); }

LPWSTR CString::GetBuffer(int nMinBufferLength) {
  if (nMinBufferLength < 0) AfxThrowInvalidArgException();
  // Resizing rather than reserving keeps the caller's writes inside the string's size. The added
  // part is filled with nulls, which is where ReleaseBuffer finds the end; a longer string is not
  // cut.
  if (static_cast<size_t>(nMinBufferLength) > m_str.size()) m_str.resize(static_cast<size_t>(nMinBufferLength));
  return m_str.data();
}

LPWSTR CString::GetBufferSetLength(int nLength) {
  if (nLength < 0) AfxThrowInvalidArgException();
  m_str.resize(static_cast<size_t>(nLength));
  return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength) {
  // A negative length means up to the first null, or the whole size if there is none. After
  // GetBuffer(260) and a write of "abc" into an empty string, the scan stops at 3.
  if (nNewLength < 0) {
    nNewLength = 0;
    while (static_cast<size_t>(nNewLength) < m_str.size() && m_str[static_cast<size_t>(nNewLength)]) ++nNewLength;
  }
  ReleaseBufferSetLength(nNewLength);
}

void CString::ReleaseBufferSetLength(int nNewLength) {
  // Releasing can only shorten the text; a length beyond the buffer throws.
  if (nNewLength < 0 || static_cast<size_t>(nNewLength) > m_str.size()) AfxThrowInvalidArgException();
  m_str.resize(static_cast<size_t>(nNewLength));
}

void CString::Preallocate(int nLength) {
  if (nLength > 0) m_str.reserve(static_cast<size_t>(nLength));
}

void CString::SetFormatted(LPCWSTR pszFormat, const gm::FormatArg* args, size_t count, bool append) {
  if (!pszFormat) AfxThrowInvalidArgException();
  // The text is complete before m_str changes, so arguments may point into this very string.
  std::u16string text = gm::FormatWideArgs(pszFormat, args, count);
  if (append) m_str += text;
  else m_str = std::move(text);
}

CString operator+(const CString& a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(const CString& a, LPCWSTR b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(LPCWSTR a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(const CString& a, WCHAR b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(WCHAR a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

BOOL CString::LoadString(UINT nID) {
  // The text comes from the resource module in the thread's user-interface language.
  const WCHAR* text = nullptr;
  // With a buffer size of 0, LoadStringW stores a pointer to the resource's own text and returns
  // its length. That text need not end in a null, so the length must be used to copy it.
  const int length = LoadStringW(AfxGetResourceHandle(), nID, reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0 || !text) return FALSE;
  m_str.assign(text, static_cast<size_t>(length));
  return TRUE;
}

// The caller owns the result and frees it with SysFreeString. Embedded nulls are kept, since the
// length is passed.
BSTR CString::AllocSysString() const {
  BSTR b = SysAllocStringLen(m_str.data(), static_cast<UINT>(m_str.size()));
  if (!b) AfxThrowMemoryException();
  return b;
}

BSTR CString::SetSysString(BSTR* pbstr) const {
  if (!pbstr) AfxThrowInvalidArgException();
  // The old BSTR may be freed or moved here, so other copies of that pointer are no longer valid.
  // The caller still owns the one in *pbstr.
  if (!SysReAllocStringLen(pbstr, m_str.data(), static_cast<UINT>(m_str.size()))) AfxThrowMemoryException();
  return *pbstr;
}
