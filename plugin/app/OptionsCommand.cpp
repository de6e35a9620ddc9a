/*
 * Shows the options dialog modally, inside a resource scope that outlives it.
 */
#include "OptionsCommand.h"

#include <rxmfcapi.h>

#include "COptionsDialog.h"
#include "CResourceHandleScope.h"

void ShowOptions() {
  CResourceHandleScope resources;
  COptionsDialog dlg(acedGetAcadFrame());
  dlg.DoModal();
}
