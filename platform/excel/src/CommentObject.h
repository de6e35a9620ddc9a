// The comment of a cell.
#pragma once
#include "WorksheetObject.h"

namespace gm::xl {

class CCommentObject final : public CAutomationObject<Excel::Comment> {
 public:
  CCommentObject(IDispatch* parent, CWorksheetObject* sheet, CellRef cell);

  STDMETHODIMP get_Application(Excel::_Application** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP raw_Delete() override;
  // Without Text: the comment's text; with it: sets the text (from Start, over or into it).
  STDMETHODIMP raw_Text(VARIANT Text, VARIANT Start, VARIANT Overwrite, BSTR* RHS) override;

 protected:
  const char* ObjectName() const override { return "Comment"; }

 private:
  ~CCommentObject() override = default;

  Ref<IDispatch> m_parent;
  Ref<CWorksheetObject> m_sheet;
  CellRef m_cell;
};

}  // namespace gm::xl
