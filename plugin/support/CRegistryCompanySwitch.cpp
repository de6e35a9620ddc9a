/*
 * Saves CRegistry's static root and company before SetRoot replaces the company, so nested scopes
 * unwind correctly in reverse order.
 */
#include "CRegistryCompanySwitch.h"

CRegistryCompanySwitch::CRegistryCompanySwitch(LPCTSTR lpszCompany)
    : m_hPreviousRoot(CRegistry::s_hRoot), m_strPreviousCompany(CRegistry::s_strCompany) {
  CRegistry::SetRoot(m_hPreviousRoot, lpszCompany);
}

CRegistryCompanySwitch::~CRegistryCompanySwitch() { CRegistry::SetRoot(m_hPreviousRoot, m_strPreviousCompany); }
