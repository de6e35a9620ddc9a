#include "CGridLine.h"

#include <deque>
#include <mutex>

namespace {

// The names in the order first seen; a deque keeps every name where it is.
const CString* Intern(LPCTSTR pszName) {
  static std::mutex s_mutex;
  static std::deque<CString> s_names;
  const std::lock_guard<std::mutex> lock(s_mutex);
  for (const CString& name : s_names)
    if (name == pszName) return &name;
  return &s_names.emplace_back(pszName);
}

const CString* Continuous() {
  static const CString* const s_pContinuous = Intern(_T("CONTINUOUS"));
  return s_pContinuous;
}

}  // namespace

CLinetypeName::CLinetypeName() : m_pName(Continuous()) {}
CLinetypeName::CLinetypeName(LPCTSTR pszName) : m_pName(Intern(pszName ? pszName : _T(""))) {}
CLinetypeName::CLinetypeName(const CString& strName) : m_pName(Intern(strName)) {}

CGridLine::CGridLine() : Color(0), Width(0) {}
