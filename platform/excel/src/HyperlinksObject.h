// The hyperlinks of a range's cells.
#pragma once
#include "WorksheetObject.h"

namespace gm::xl {

// The cells or ranges of the sheet that carry a hyperlink (as its file lists them, less
// those deleted since).
std::vector<RangeRef> SheetHyperlinks(const CWorksheet& sheet);
bool Overlap(const RangeRef& a, const RangeRef& b);

class CHyperlinksObject final : public CAutomationObject<Excel::Hyperlinks> {
 public:
  CHyperlinksObject(IDispatch* parent, CWorksheetObject* sheet, std::vector<RangeRef> areas);

  STDMETHODIMP get_Application(Excel::_Application** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP get_Count(long* RHS) override;
  STDMETHODIMP raw_Delete() override;

 protected:
  const char* ObjectName() const override { return "Hyperlinks"; }

 private:
  ~CHyperlinksObject() override = default;

  Ref<IDispatch> m_parent;
  Ref<CWorksheetObject> m_sheet;
  std::vector<RangeRef> m_areas;
};

}  // namespace gm::xl
