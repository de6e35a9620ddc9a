/*
 * Saves a system variable's whole value, sets a short in its place and writes the saved value back
 * on destruction; an empty name does nothing.
 */
#include "CSysVarGuard.h"

#include <acedads.h>
#include <acutads.h>

#include "ArxUtilsDictionary.h"

CSysVarGuard::CSysVarGuard(LPCTSTR pszName, short nValue) : m_strName(pszName ? pszName : _T("")) {
  if (m_strName.IsEmpty()) return;
  m_bSaved = acedGetVar(m_strName, &m_saved) == RTNORM;
  setSysVar(m_strName, nValue);
}

CSysVarGuard::~CSysVarGuard() {
  if (m_strName.IsEmpty() || !m_bSaved) return;
  acedSetVar(m_strName, &m_saved);
  // acedGetVar allocates the text of a string variable, so it is freed once written back.
  if (m_saved.restype == RTSTR && m_saved.resval.rstring) acutDelString(m_saved.resval.rstring);
}
