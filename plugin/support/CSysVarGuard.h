// Sets a CAD system variable for the length of a scope and restores it afterwards.
#pragma once
#include <afx.h>
#include <adsdef.h>

class CSysVarGuard {
 public:
  CSysVarGuard(LPCTSTR pszName, short nValue);
  ~CSysVarGuard();
  CSysVarGuard(const CSysVarGuard&) = delete;
  CSysVarGuard& operator=(const CSysVarGuard&) = delete;

 private:
  CString m_strName;
  resbuf m_saved{};
  bool m_bSaved = false;  // the variable could be read, so there is a value to put back
};
