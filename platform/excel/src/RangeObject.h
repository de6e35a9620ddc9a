// A range of cells of a worksheet: one or more areas, seen as cells, rows or columns.
#pragma once
#include "WorksheetObject.h"

#include <functional>

namespace gm::xl {

// Puts the Excel Range interface over a list of areas on one worksheet. The same areas serve as
// cells, rows or columns according to the mode given at construction, so a change of view calls
// for another range object and not other areas. Per-cell getters can share CellProperty, while
// reads and writes of contents have ReadValues and WriteValues, and cell data is reached through
// the sheet object's model. Methods answer with an HRESULT and put their result in RHS, so a
// caller must check the first before using the second.
class CRangeObject final : public CAutomationObject<Excel::Range> {
 public:
  // The areas come by value and end in the range's own vector, so a caller may change or drop its
  // list afterwards. Put them in the order wanted: the first area is the one ReadValues works on.
  CRangeObject(CWorksheetObject* sheet, std::vector<RangeRef> areas, RangeMode mode);

  // Dereferences the pointer without a test, so a range needs a sheet for its whole life.
  CWorksheetObject& Sheet() const { return *m_sheet; }
  // A reference into this object: copy the list if it must outlive the range.
  const std::vector<RangeRef>& Areas() const { return m_areas; }

  STDMETHODIMP get_Application(Excel::_Application** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP raw_Activate(VARIANT* RHS) override;
  STDMETHODIMP get_Address(VARIANT RowAbsolute, VARIANT ColumnAbsolute, enum Excel::XlReferenceStyle ReferenceStyle, VARIANT External, VARIANT RelativeTo, BSTR* RHS) override;
  STDMETHODIMP get_Areas(Excel::Areas** RHS) override;
  STDMETHODIMP get_Borders(Excel::Borders** RHS) override;
  STDMETHODIMP get_Cells(Excel::Range** RHS) override;
  STDMETHODIMP get_Characters(VARIANT Start, VARIANT Length, Excel::Characters** RHS) override;
  STDMETHODIMP raw_ClearContents(VARIANT* RHS) override;
  STDMETHODIMP get_Column(long* RHS) override;
  STDMETHODIMP get_Columns(Excel::Range** RHS) override;
  STDMETHODIMP get_ColumnWidth(VARIANT* RHS) override;
  STDMETHODIMP get_Count(long* RHS) override;
  STDMETHODIMP get__Default(VARIANT RowIndex, VARIANT ColumnIndex, VARIANT* RHS) override;
  // RHS is passed by value, but under COM rules the caller still owns the string or array inside
  // it. Copy what is to be kept and don't clear it here.
  STDMETHODIMP put__Default(VARIANT RowIndex, VARIANT ColumnIndex, VARIANT RHS) override;
  STDMETHODIMP get_EntireColumn(Excel::Range** RHS) override;
  STDMETHODIMP get_EntireRow(Excel::Range** RHS) override;
  STDMETHODIMP raw_Find(VARIANT What, VARIANT After, VARIANT LookIn, VARIANT LookAt, VARIANT SearchOrder, enum Excel::XlSearchDirection SearchDirection, VARIANT MatchCase, VARIANT MatchByte, VARIANT SearchFormat, Excel::Range** RHS) override;
  STDMETHODIMP get_Font(Excel::Font** RHS) override;
  STDMETHODIMP get_FormatConditions(Excel::FormatConditions** RHS) override;
  STDMETHODIMP get_Formula(VARIANT* RHS) override;
  STDMETHODIMP put_Formula(VARIANT RHS) override;
  STDMETHODIMP get_HasFormula(VARIANT* RHS) override;
  STDMETHODIMP get_Height(VARIANT* RHS) override;
  STDMETHODIMP get_Hidden(VARIANT* RHS) override;
  STDMETHODIMP get_HorizontalAlignment(VARIANT* RHS) override;
  STDMETHODIMP get_IndentLevel(VARIANT* RHS) override;
  STDMETHODIMP get_Interior(Excel::Interior** RHS) override;
  STDMETHODIMP get_Item(VARIANT RowIndex, VARIANT ColumnIndex, VARIANT* RHS) override;
  STDMETHODIMP put_Item(VARIANT RowIndex, VARIANT ColumnIndex, VARIANT RHS) override;
  STDMETHODIMP get_Left(VARIANT* RHS) override;
  STDMETHODIMP get_MergeArea(Excel::Range** RHS) override;
  STDMETHODIMP get_MergeCells(VARIANT* RHS) override;
  STDMETHODIMP get_Name(VARIANT* RHS) override;
  STDMETHODIMP get_NumberFormat(VARIANT* RHS) override;
  STDMETHODIMP get_Orientation(VARIANT* RHS) override;
  STDMETHODIMP get_Resize(VARIANT RowSize, VARIANT ColumnSize, Excel::Range** RHS) override;
  STDMETHODIMP get_Row(long* RHS) override;
  STDMETHODIMP get_RowHeight(VARIANT* RHS) override;
  STDMETHODIMP get_Rows(Excel::Range** RHS) override;
  STDMETHODIMP raw_Select(VARIANT* RHS) override;
  STDMETHODIMP get_Text(VARIANT* RHS) override;
  STDMETHODIMP get_Top(VARIANT* RHS) override;
  STDMETHODIMP get_Value(VARIANT RangeValueDataType, VARIANT* RHS) override;
  STDMETHODIMP put_Value(VARIANT RangeValueDataType, VARIANT RHS) override;
  STDMETHODIMP get_Value2(VARIANT* RHS) override;
  STDMETHODIMP put_Value2(VARIANT RHS) override;
  STDMETHODIMP get_VerticalAlignment(VARIANT* RHS) override;
  STDMETHODIMP get_Width(VARIANT* RHS) override;
  STDMETHODIMP get_Worksheet(Excel::_Worksheet** RHS) override;
  STDMETHODIMP get_WrapText(VARIANT* RHS) override;
  // Changes (RangeEditing.cpp).
  STDMETHODIMP raw_AddComment(VARIANT Text, Excel::Comment** RHS) override;
  STDMETHODIMP raw_AutoFit(VARIANT* RHS) override;
  STDMETHODIMP raw_ClearComments() override;
  STDMETHODIMP get_Comment(Excel::Comment** RHS) override;
  STDMETHODIMP raw_Delete(VARIANT Shift, VARIANT* RHS) override;
  STDMETHODIMP get_Hyperlinks(Excel::Hyperlinks** RHS) override;
  STDMETHODIMP raw_Insert(VARIANT Shift, VARIANT CopyOrigin, VARIANT* RHS) override;
  STDMETHODIMP raw_Merge(VARIANT Across) override;
  STDMETHODIMP put_HorizontalAlignment(VARIANT RHS) override;
  STDMETHODIMP put_VerticalAlignment(VARIANT RHS) override;
  STDMETHODIMP put_WrapText(VARIANT RHS) override;

 protected:
  const char* ObjectName() const override { return "Range"; }

 private:
  // Private, so a range can't live on the stack or be deleted by its users; its lifetime follows
  // the COM reference count.
  ~CRangeObject() override = default;
  // The range's value of a per-cell property, gathered (Null when the cells differ).
  VARIANT CellProperty(const std::function<VARIANT(CellRef)>& value) const;
  // The cell, row or column an index names (Item and _Default).
  HRESULT ItemRange(const VARIANT& rowIndex, const VARIANT& columnIndex, Ref<CRangeObject>& item) const;
  // Value, Value2 or Formula of the first area: one value, or a 2-D array of them.
  HRESULT ReadValues(const std::function<VARIANT(CellRef)>& value, VARIANT* result) const;
  // Not const, unlike ReadValues, because it changes the range's cells; the flag tells formula
  // input from plain values.
  HRESULT WriteValues(const VARIANT& value, bool formula);
  // Const covers just the range's own members: the worksheet returned can be modified, even from a
  // const method.
  CWorksheet& Model() const { return m_sheet->Model(); }
  // Insert and Delete: whether cells move down or up (else right or left) for a Shift argument.
  HRESULT ShiftOf(const VARIANT& shift, bool& vertical, const char16_t* method) const;

  // A counted reference, so the sheet object outlives a range that a script still holds.
  Ref<CWorksheetObject> m_sheet;
  std::vector<RangeRef> m_areas;
  // Decides what an item or a count means. In Excel's terms A1:C5 has 15 cells, but 5 items seen
  // as rows and 3 seen as columns, with the same areas behind all three.
  RangeMode m_mode;
};

}  // namespace gm::xl
