// Some characters of one cell: their text and their font.
#pragma once
#include "WorksheetObject.h"

namespace gm::xl {

class CCharactersObject final : public CAutomationObject<Excel::Characters> {
 public:
  // Characters from start (counted from 0) on, length of them (clipped to the text).
  CCharactersObject(IDispatch* parent, CWorksheetObject* sheet, CellRef cell, size_t start, std::optional<size_t> length);

  STDMETHODIMP get_Application(Excel::_Application** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP get_Caption(BSTR* RHS) override;
  STDMETHODIMP get_Count(long* RHS) override;
  STDMETHODIMP get_Font(Excel::Font** RHS) override;
  STDMETHODIMP get_Text(BSTR* RHS) override;

 protected:
  const char* ObjectName() const override { return "Characters"; }

 private:
  ~CCharactersObject() override = default;
  std::u16string Span() const;

  Ref<IDispatch> m_parent;
  Ref<CWorksheetObject> m_sheet;
  CellRef m_cell;
  size_t m_start;
  std::optional<size_t> m_length;
};

}  // namespace gm::xl
