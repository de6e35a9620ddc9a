#include "AddinKeys.h"

#include "CRegistry.h"
#include "OptionNames.h"

void SetAddinRegistryRoot() { CRegistry::SetRoot(HKEY_CURRENT_USER, kAddinCompany); }

LPCTSTR OptionsSheetKey(int nFuncState) {
  const bool bTable = nFuncState == 1 && CRegistry::GetDword(kAddinMainKey, OptionNames::kUseGlobalOption, 0) == 0;
  return bTable ? kAddinCurrentOptionsKey : kAddinMainKey;
}
