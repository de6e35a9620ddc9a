// A worksheet of an open workbook.
#pragma once
#include "ExcelObjects.h"

namespace gm::xl {

enum class RangeMode { Cells, Rows, Columns };

// Whether Excel takes the text as a sheet's name.
bool ValidSheetName(const std::u16string& name);

class CWorksheetObject final : public CAutomationObject<Excel::_Worksheet> {
 public:
  CWorksheetObject(CWorkbookObject* book, size_t index);

  // False once the workbook is closed; every member then fails.
  bool IsLive() const;
  CWorkbookObject& Book() const { return *m_book; }
  CWorksheet& Model() const;
  size_t Index() const { return m_index; }
  void Renumber(size_t index) { m_index = index; }
  bool IsActive() const;

  Ref<CRangeObject> MakeRange(std::vector<RangeRef> areas, RangeMode mode = RangeMode::Cells);
  // A1 references ("B2", "$B$2:$D$9", "A:C", "3:5", areas joined by ","), optionally
  // behind this sheet's name and "!", or a defined name; false when it names nothing here.
  bool ParseReference(std::u16string_view text, std::vector<RangeRef>& areas) const;
  // The text of Excel's error for a reference that does not parse.
  static HRESULT FailRange(const char16_t* object);
  // Excel's Evaluate on this sheet, from its active cell: the value, or the range of a
  // formula that is a reference alone.
  HRESULT Evaluate(const VARIANT& name, VARIANT* result);
  // The sheet's selection and active cell (the user's or Select's).
  void SetSelection(const std::vector<RangeRef>& areas, CellRef active);

  // _Worksheet
  STDMETHODIMP get_Application(Excel::_Application** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP raw_Activate(long lcid) override;
  STDMETHODIMP get_Cells(Excel::Range** RHS) override;
  STDMETHODIMP get_Columns(Excel::Range** RHS) override;
  STDMETHODIMP raw_Evaluate(VARIANT Name, long lcid, VARIANT* RHS) override;
  STDMETHODIMP get_Index(long lcid, long* RHS) override;
  STDMETHODIMP get_Name(BSTR* RHS) override;
  STDMETHODIMP put_Name(BSTR RHS) override;
  STDMETHODIMP get_Names(Excel::Names** RHS) override;
  STDMETHODIMP get_PageSetup(Excel::PageSetup** RHS) override;
  STDMETHODIMP get_Range(VARIANT Cell1, VARIANT Cell2, Excel::Range** RHS) override;
  STDMETHODIMP get_Rows(Excel::Range** RHS) override;
  STDMETHODIMP raw_Select(VARIANT Replace, long lcid) override;
  STDMETHODIMP get_Shapes(Excel::Shapes** RHS) override;  // in ShapeObjects.cpp
  STDMETHODIMP get_UsedRange(long lcid, Excel::Range** RHS) override;
  STDMETHODIMP get_Visible(long lcid, enum Excel::XlSheetVisibility* RHS) override;
  STDMETHODIMP put_Visible(long lcid, enum Excel::XlSheetVisibility RHS) override;

 protected:
  const char* ObjectName() const override { return "Worksheet"; }

 private:
  ~CWorksheetObject() override;

  Ref<CWorkbookObject> m_book;
  size_t m_index;
};

// A chart sheet: a sheet without cells.
class CChartObject final : public CAutomationObject<Excel::_Chart> {
 public:
  CChartObject(CWorkbookObject* book, size_t index);

  void Renumber(size_t index) { m_index = index; }

  STDMETHODIMP get_Application(Excel::_Application** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP raw_Activate(long lcid) override;
  STDMETHODIMP get_Index(long lcid, long* RHS) override;
  STDMETHODIMP get_Name(BSTR* RHS) override;
  STDMETHODIMP get_Visible(long lcid, enum Excel::XlSheetVisibility* RHS) override;

 protected:
  const char* ObjectName() const override { return "Chart"; }

 private:
  ~CChartObject() override;

  Ref<CWorkbookObject> m_book;
  size_t m_index;
};

}  // namespace gm::xl
