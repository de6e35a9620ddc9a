#include "CVersionList.h"

#include "CStringTokenizer.h"
#include "GridmereProduct.h"

namespace {

// Text, as a person would write the list: no control characters but tabs and line
// ends, and no character that stands for broken UTF-8.
bool IsText(const CString& strLine) {
  for (int i = 0; i < strLine.GetLength(); ++i) {
    const WCHAR c = strLine[i];
    if ((c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') || c == 0x7F || c == 0xFFFD) return false;
  }
  return true;
}

}  // namespace

CString CVersionList::MakeKey(int nHostVersion) {
  CString strKey;
  strKey.Format(_T("%s*%d*%s:"), kPlatformTag, nHostVersion, kProductName);
  strKey.MakeLower();
  return strKey;
}

CVersionList::Outcome CVersionList::ReadNewestVersion(CStdioFile& file, const CString& strKey, CString& strNewest) {
  strNewest.Empty();
  WCHAR szLine[kLineChars];
  while (file.GetPosition() <= kMaxBytes && file.ReadString(szLine, kLineChars)) {
    if (file.GetPosition() > kMaxBytes) return kTooLarge;
    CString strLine(szLine);
    if (!IsText(strLine)) return kNotText;
    strLine.MakeLower();
    const int found = strLine.Find(strKey);
    if (found < 0) continue;
    // What follows the key's first as many characters as the key has: the key is
    // expected at the start of its line.
    strNewest = strLine.Mid(strKey.GetLength());
    strNewest.Trim();
    return IsVersion(strNewest) ? kFound : kBadVersion;
  }
  return file.GetPosition() > kMaxBytes ? kTooLarge : kNotListed;
}

bool CVersionList::IsVersion(const CString& strVersion) {
  int nParts = 0;
  int nDigits = 0;
  for (int i = 0; i <= strVersion.GetLength(); ++i) {
    const WCHAR c = i < strVersion.GetLength() ? strVersion[i] : u'.';
    if (c >= u'0' && c <= u'9') {
      if (++nDigits > 9) return false;
    } else if (c == u'.') {
      if (nDigits == 0 || ++nParts > 16) return false;
      nDigits = 0;
    } else {
      return false;
    }
  }
  return true;
}

bool CVersionList::IsNewer(const CString& strCurrent, const CString& strNewest) {
  CStringTokenizer current(strCurrent, _T("."));
  CStringTokenizer newest(strNewest, _T("."));
  CString strA;
  CString strB;
  while (current.NextToken(strA) && newest.NextToken(strB)) {
    const int a = _wtoi(strA);
    const int b = _wtoi(strB);
    if (a != b) return b > a;
  }
  return false;
}
