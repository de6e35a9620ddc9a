// The borders of a range: the collection (Item by XlBordersIndex) and one border.
#pragma once
#include "CellFormats.h"
#include "RangeObject.h"

namespace gm::xl {

class CBordersObject final : public CAutomationObject<Excel::Borders> {
 public:
  explicit CBordersObject(CRangeObject* range);
  CWorksheetObject& Sheet() const { return *m_sheet; }
  const std::vector<RangeRef>& Areas() const { return m_areas; }

  STDMETHODIMP get_Application(Excel::_Application** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP get_Color(VARIANT* RHS) override;
  STDMETHODIMP get_ColorIndex(VARIANT* RHS) override;
  STDMETHODIMP get_Count(long* RHS) override;
  STDMETHODIMP get_Item(enum Excel::XlBordersIndex Index, Excel::Border** RHS) override;
  STDMETHODIMP get__Default(enum Excel::XlBordersIndex Index, Excel::Border** RHS) override;
  STDMETHODIMP get_LineStyle(VARIANT* RHS) override;
  STDMETHODIMP get_Weight(VARIANT* RHS) override;

 protected:
  const char* ObjectName() const override { return "Borders"; }

 private:
  ~CBordersObject() override = default;
  // Over the four edges of the range.
  HRESULT GetAll(BorderField field, VARIANT* RHS) const;

  // The range keeps the sheet and the areas alive.
  Ref<CRangeObject> m_parent;
  CWorksheetObject* m_sheet;
  const std::vector<RangeRef>& m_areas;
};

class CBorderObject final : public CAutomationObject<Excel::Border> {
 public:
  CBorderObject(CBordersObject* borders, long index);

  STDMETHODIMP get_Application(Excel::_Application** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP get_Color(VARIANT* RHS) override;
  STDMETHODIMP get_ColorIndex(VARIANT* RHS) override;
  STDMETHODIMP get_LineStyle(VARIANT* RHS) override;
  STDMETHODIMP get_Weight(VARIANT* RHS) override;
  // Changes (FormatPuts.cpp).
  STDMETHODIMP put_ColorIndex(VARIANT RHS) override;
  STDMETHODIMP put_LineStyle(VARIANT RHS) override;
  STDMETHODIMP put_Weight(VARIANT RHS) override;

 protected:
  const char* ObjectName() const override { return "Border"; }

 private:
  ~CBorderObject() override = default;
  HRESULT Get(BorderField field, VARIANT* RHS);
  // Changes the line on the border's sides of its cells.
  HRESULT Put(const std::function<void(CBorderLine&)>& change, const char16_t* property);

  // The borders keep the sheet and the areas alive.
  Ref<CBordersObject> m_parent;
  CWorksheetObject* m_sheet;
  const std::vector<RangeRef>& m_areas;
  long m_index;
  // The line of an edge or diagonal of a range of one cell.
  CCellFormatCache<CBorderLine> m_single;
};

}  // namespace gm::xl
