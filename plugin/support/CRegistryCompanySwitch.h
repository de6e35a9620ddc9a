// Switches the option store to another company path for one scope, such as the
// Office add-ins key while the add-in is registered with Excel, and restores
// the previous root and company on every way out of that scope.
#pragma once
#include "CRegistry.h"

class CRegistryCompanySwitch {
 public:
  explicit CRegistryCompanySwitch(LPCTSTR lpszCompany);
  ~CRegistryCompanySwitch();
  CRegistryCompanySwitch(const CRegistryCompanySwitch&) = delete;
  CRegistryCompanySwitch& operator=(const CRegistryCompanySwitch&) = delete;

 private:
  HKEY m_hPreviousRoot;
  CString m_strPreviousCompany;
};
