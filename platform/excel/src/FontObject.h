// The font of a range (gathered over its cells and their character runs) or of some
// characters of one cell.
#pragma once
#include "CellFormats.h"
#include "RangeObject.h"

namespace gm::xl {

class CFontObject final : public CAutomationObject<Excel::Font> {
 public:
  // The font of the range's cells.
  explicit CFontObject(CRangeObject* range);
  // The font of the characters [start, start + length) of a cell.
  CFontObject(IDispatch* parent, CWorksheetObject* sheet, CellRef cell, size_t start, size_t length);

  STDMETHODIMP get_Application(Excel::_Application** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP get_Bold(VARIANT* RHS) override;
  STDMETHODIMP get_Color(VARIANT* RHS) override;
  STDMETHODIMP get_ColorIndex(VARIANT* RHS) override;
  STDMETHODIMP get_FontStyle(VARIANT* RHS) override;
  STDMETHODIMP get_Italic(VARIANT* RHS) override;
  STDMETHODIMP get_Name(VARIANT* RHS) override;
  STDMETHODIMP get_Size(VARIANT* RHS) override;
  STDMETHODIMP get_Strikethrough(VARIANT* RHS) override;
  STDMETHODIMP get_Subscript(VARIANT* RHS) override;
  STDMETHODIMP get_Superscript(VARIANT* RHS) override;
  STDMETHODIMP get_Underline(VARIANT* RHS) override;
  // Changes (FormatPuts.cpp).
  STDMETHODIMP put_Bold(VARIANT RHS) override;
  STDMETHODIMP put_Italic(VARIANT RHS) override;

 protected:
  const char* ObjectName() const override { return "Font"; }

 private:
  ~CFontObject() override = default;
  HRESULT Get(FontField field, VARIANT* RHS);
  HRESULT PutStyle(VARIANT value, bool CFont::*field, const char16_t* property);

  // The parent keeps the sheet and the areas (its range's) alive.
  Ref<IDispatch> m_parent;
  CWorksheetObject* m_sheet;
  const std::vector<RangeRef>& m_areas;
  // The font of a range of one cell without character runs.
  CCellFormatCache<CFont> m_single;
  bool m_characters = false;
  CellRef m_cell;
  size_t m_start = 0;
  size_t m_length = 0;
};

}  // namespace gm::xl
