// Walking the string items of an application's extended data.
#pragma once
#include <acdb.h>
#include <adsdef.h>
#include <tchar.h>

// Calls visit(text) for every group-1000 item that lies outside any 1002 list, in
// chain order, until visit returns false. Lists nest: "{" opens one level, "}" closes one.
template <class Visit>
void ForEachTopLevelXDataString(const resbuf* pChain, Visit visit) {
  int nDepth = 0;
  for (const resbuf* p = pChain; p; p = p->rbnext) {
    if (p->restype == AcDb::kDxfXdControlString) {
      const ACHAR* pszBrace = p->resval.rstring;
      if (pszBrace && pszBrace[0] == _T('{'))
        ++nDepth;
      else if (nDepth > 0)
        --nDepth;
    } else if (p->restype == AcDb::kDxfXdAsciiString && nDepth == 0) {
      if (!visit(p->resval.rstring ? p->resval.rstring : _T(""))) return;
    }
  }
}
