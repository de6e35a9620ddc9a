/*
 * Finds the options key through the sheet's command state, and on OK or Apply runs the field
 * exchange, then the page's own save, then stores the active page index, stopping at the first
 * refusal.
 */
#include "COptionsPage.h"

#include "OptionNames.h"
#include "COptionsSheet.h"

IMPLEMENT_DYNAMIC(COptionsPage, CPropertyPage)

BEGIN_MESSAGE_MAP(COptionsPage, CPropertyPage)
END_MESSAGE_MAP()

int COptionsPage::FuncState() const {
  const auto* pSheet = dynamic_cast<const COptionsSheet*>(m_pSheet);
  return pSheet ? pSheet->m_nFuncState : 0;
}

LPCTSTR COptionsPage::OptionsKey() const { return OptionNames::TableOptionsKey(FuncState()); }

BOOL COptionsPage::OnApply() {
  if (!UpdateData(TRUE) || !SaveValues()) return FALSE;
  if (m_pSheet) OptionNames::SetDword(OptionNames::kActivePageIndex, m_pSheet->GetActiveIndex());
  return CPropertyPage::OnApply();
}

void COptionsPage::OnChanged() { SetModified(); }
