/*
 * Reads the hyperlink ranges from a sheet's part in the package, less those touched by later
 * deletions, and counts or deletes the ones that meet a given set of areas. Each count parses the
 * part again, so it reflects deletions made in between; deleting goes through the sheet's model
 * and marks the workbook as changed.
 */
#include "HyperlinksObject.h"

#include <gm/xl/XlError.h>

#include "ExcelApplication.h"
#include "WorkbookObject.h"
#include "XmlPart.h"

namespace gm::xl {

bool Overlap(const RangeRef& a, const RangeRef& b) {
  // Both ends are inclusive, so A1:B2 and B2:C3 overlap in B2.
  return a.first.row <= b.last.row && b.first.row <= a.last.row && a.first.col <= b.last.col && b.first.col <= a.last.col;
}

std::vector<RangeRef> SheetHyperlinks(const CWorksheet& sheet) {
  std::vector<RangeRef> links;
  const CPackage& package = sheet.Workbook().Package();
  // A sheet without a part in the package has no links to list, which is no error.
  if (sheet.PartName().empty() || !package.Has(sheet.PartName())) return links;
  CXmlPart part(package, sheet.PartName());
  for (pugi::xml_node link : ChildNamed(part.Root(), "hyperlinks").children()) {
    if (!IsNamed(link, "hyperlink")) continue;
    auto range = CAddress::ParseRange(std::string_view(link.attribute("ref").value()));
    if (!range) continue;
    bool removed = false;
    // Touching one cell of a link is enough to drop the whole link.
    for (const RangeRef& gone : sheet.Edits().removedHyperlinks) removed = removed || Overlap(gone, *range);
    if (!removed) links.push_back(*range);
  }
  return links;
}

CHyperlinksObject::CHyperlinksObject(IDispatch* parent, CWorksheetObject* sheet, std::vector<RangeRef> areas)
    : m_parent(parent), m_sheet(sheet), m_areas(std::move(areas)) {}

STDMETHODIMP CHyperlinksObject::get_Application(Excel::_Application** RHS) {
  if (!m_sheet->IsLive()) return FailDisconnected();
  return Give<Excel::_Application>(&m_sheet->Book().App(), RHS);
}

STDMETHODIMP CHyperlinksObject::get_Parent(IDispatch** RHS) { return m_parent.CopyTo(RHS); }

STDMETHODIMP CHyperlinksObject::get_Count(long* RHS) {
  if (!RHS) return E_POINTER;
  if (!m_sheet->IsLive()) return FailDisconnected();
  try {
    long count = 0;
    for (const RangeRef& link : SheetHyperlinks(m_sheet->Model()))
      for (const RangeRef& area : m_areas)
        if (Overlap(link, area)) {
          ++count;
          // A link that meets two of the areas still counts once.
          break;
        }
    *RHS = count;
  } catch (const CXlError& fault) {
    return Fail(kExcelError, fault.Message());
  }
  return S_OK;
}

STDMETHODIMP CHyperlinksObject::raw_Delete() {
  if (!m_sheet->IsLive()) return FailDisconnected();
  for (const RangeRef& area : m_areas) m_sheet->Model().RemoveHyperlinks(area);
  m_sheet->Book().Changed();
  return S_OK;
}

}  // namespace gm::xl
