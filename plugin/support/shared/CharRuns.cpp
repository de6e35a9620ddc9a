/*
 * Joins one run's fields into text; the name goes in unescaped, so it must hold no separator.
 */
#include "CharRuns.h"

namespace CharRuns {

CString Format(LPCTSTR pszName, bool bBold, bool bItalic, int nScript, int nPosition) {
  CString strRun;
  strRun.Format(_T("%s|b%d|i%d|s%d|%d"), pszName, bBold ? 1 : 0, bItalic ? 1 : 0, nScript, nPosition);
  return strRun;
}

}  // namespace CharRuns
