/*
 * Sets the shared CRegistry root in one call, which CLogFile::Open makes before it reads an
 * option.
 */
#include "AddinKeys.h"

#include "CRegistry.h"

void SetAddinRegistryRoot() { CRegistry::SetRoot(HKEY_CURRENT_USER, kGridmereCompany); }
