// The link manager command: the links of the selected tables in the "Link Manager"
// dialog, highlights taken off when it closes.
#include <acedads.h>
#include <acutads.h>
#include <dbents.h>
#include <rxmfcapi.h>

#include "AcadFunc.h"
#include "CResourceHandleScope.h"
#include "CSelectionSet.h"
#include "CXlsLinkMan.h"
#include "CXlsLinkManDlg.h"
#include "GMUtiAcadLink.h"
#include "GridmereProduct.h"
#include "UtiFunc.h"

namespace {

// Takes the highlights off on every way out of the command.
class CUnhighlightScope {
 public:
  explicit CUnhighlightScope(CXlsLinkMan& links) : m_links(links) {}
  ~CUnhighlightScope() {
    try {
      m_links.UnhighlightAll();
    } catch (...) {
    }
  }
  CUnhighlightScope(const CUnhighlightScope&) = delete;
  CUnhighlightScope& operator=(const CUnhighlightScope&) = delete;

 private:
  CXlsLinkMan& m_links;
};

// The links of the selected tables; a table whose link is damaged is left out with its
// line.
void GatherLinks(CSelectionSet& selection, CXlsLinkMan& links) {
  std::vector<std::pair<xlslinkinfo, AcDbObjectId>> linked;
  for (Adesk::Int32 i = 0; i < selection.Length(); ++i) {
    const AcDbObjectId referenceId = selection.IdAt(i, __LINE__);
    if (referenceId.isNull()) continue;
    const AcDbObjectId blockId = LinkedBlockOf(referenceId, true);
    xlslinkinfo link;
    if (!blockId.isNull() && ReadTableLinkById(blockId, link) && !CUtiFunc::IsEmbeddedPath(link.WorkbookPath))
      linked.emplace_back(link, blockId);
  }
  links.AddAll(linked);
}

}  // namespace

void ManageLink() {
  CXlsLinkMan links;
  try {
    {
      CSelectionSet selection;
      if (selection.SelectTables(nullptr) == RTNORM) {
        if (selection.Length() == 0) return;
        GatherLinks(selection, links);
      }
    }
    acedRedraw(nullptr, 0);
    const CUnhighlightScope unhighlight(links);
    const CResourceHandleScope resources;
    CXlsLinkManDlg dlg(links, acedGetAcadFrame());
    dlg.DoModal();
  } catch (...) {
    MessageBoxW(adsw_acadMainWnd(), _T("Unknown fatal error raised in ManageLink."), kMessageCaption,
                MB_OK | MB_ICONINFORMATION);
  }
}
