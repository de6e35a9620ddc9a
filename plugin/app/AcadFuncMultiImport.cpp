// The multiple import: the ranges of the list the user puts together in the dialog,
// each read in one visible Excel and drawn as a linked table that the user drags into
// place.
#include <rxmfcapi.h>

#include "AcadFunc.h"
#include "CImportMultiTablesDialog.h"
#include "CResourceHandleScope.h"

#include <vector>

void ImportMultiTables() {
  std::vector<xlslinkinfo> links;
  {
    CResourceHandleScope resources;
    CImportMultiTablesDialog dlg(acedGetAcadFrame());
    if (dlg.DoModal() != IDOK) return;
    for (INT_PTR i = 0; i < dlg.m_links.GetSize(); ++i) links.push_back(dlg.m_links[i]);
  }
  // Each table is dragged into place; a range that fails does not stop the others.
  ImportLinkedRanges(links, AcGePoint3d(0, 0, 0), true);
}
