/*
 * Keeps a shared list of runtime classes, which AFX_CLASSINIT objects join when constructed and
 * leave when destroyed. Lookups by name search that list under its lock, and objects can then be
 * created from the class found.
 */
#include <afx.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Registered classes. Never destroyed: modules unregister from their static
// destructors, which may run after this file's statics are gone.
struct ClassList {
  std::mutex lock;
  std::vector<CRuntimeClass*> classes;
};

ClassList& Classes() {
  // Made on first use, so static constructors elsewhere can register whatever the initialisation
  // order.
  static ClassList* list = new ClassList;
  return *list;
}

}  // namespace

CObject* CRuntimeClass::CreateObject() const {
  if (!m_pfnCreateObject) AfxThrowNotSupportedException();
  return m_pfnCreateObject();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  // Starts at the class itself, so a class counts as derived from itself.
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == pBaseClass) return TRUE;
  return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
  if (!lpszClassName) return nullptr;
  ClassList& list = Classes();
  std::lock_guard guard(list.lock);
  // If two classes share a name, the one registered first is found.
  for (CRuntimeClass* c : list.classes)
    if (std::strcmp(c->m_lpszClassName, lpszClassName) == 0) return c;
  return nullptr;
}

CRuntimeClass* CRuntimeClass::FromName(LPCWSTR lpszClassName) {
  return lpszClassName ? FromName(gm::ToUtf8(lpszClassName).c_str()) : nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
  CRuntimeClass* c = FromName(lpszClassName);
  // An unknown name gives null, while a known class without a factory throws.
  return c ? c->CreateObject() : nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCWSTR lpszClassName) {
  CRuntimeClass* c = FromName(lpszClassName);
  return c ? c->CreateObject() : nullptr;
}

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) : m_pClass(pNewClass) {
  ClassList& list = Classes();
  std::lock_guard guard(list.lock);
  list.classes.push_back(pNewClass);
}

AFX_CLASSINIT::~AFX_CLASSINIT() {
  ClassList& list = Classes();
  std::lock_guard guard(list.lock);
  std::erase(list.classes, m_pClass);
}
