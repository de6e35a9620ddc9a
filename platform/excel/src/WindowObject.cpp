/*
 * Answers Excel's Window and Windows interfaces for one workbook. Neither object keeps window
 * state: selection, active cell and zoom are read from the view of whichever sheet is active at
 * the time of the call, and zoom is written back there. Calls that need the workbook's model first
 * check that it is still open and otherwise report a disconnected object.
 */
#include "WindowObject.h"

#include "ExcelApplication.h"
#include "RangeObject.h"

namespace gm::xl {

CWindowObject::CWindowObject(CWorkbookObject* book) : m_book(book) {}

// Expects an open book, which the getters below check before calling. The sheet's type is tested
// first because only a worksheet can make a range.
Ref<CRangeObject> CWindowObject::SelectionOf(CWorkbookObject& book) {
  size_t index = book.Model().ActiveSheet();
  if (!book.Model().Sheet(index).IsWorksheet()) return nullptr;
  Ref<CWorksheetObject> sheet = book.Worksheet(index);
  return sheet->MakeRange(sheet->Model().View().selection);
}

STDMETHODIMP CWindowObject::get_Application(Excel::_Application** RHS) {
  if (!m_book->IsOpen()) return FailDisconnected();
  return Give<Excel::_Application>(&m_book->App(), RHS);
}
// Needs only the workbook object, so it still answers after the book is closed.
STDMETHODIMP CWindowObject::get_Parent(IDispatch** RHS) { return Give<IDispatch>(m_book.Get(), RHS); }

STDMETHODIMP CWindowObject::raw_Activate(VARIANT* RHS) {
  if (!m_book->IsOpen()) return FailDisconnected();
  // Passing the sheet that is already active brings the book forward without switching sheets.
  m_book->Activate(m_book->Model().ActiveSheet());
  return Put(MakeBool(true), RHS);
}

// The result is nulled first, so the early returns below leave the caller a defined pointer.
STDMETHODIMP CWindowObject::get_ActiveCell(Excel::Range** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_book->IsOpen()) return FailDisconnected();
  size_t index = m_book->Model().ActiveSheet();
  // A chart sheet has no active cell: the call succeeds with a null range.
  if (!m_book->Model().Sheet(index).IsWorksheet()) return S_OK;
  Ref<CWorksheetObject> sheet = m_book->Worksheet(index);
  CellRef active = sheet->Model().View().activeCell;
  // A range of one cell, from the active cell to itself, however large the selection around it is.
  return sheet->MakeRange({{active, active}}).CopyTo(RHS);
}

// Without the worksheet test of get_ActiveCell, a chart sheet is handed out too.
STDMETHODIMP CWindowObject::get_ActiveSheet(IDispatch** RHS) {
  if (!RHS) return E_POINTER;
  if (!m_book->IsOpen()) return FailDisconnected();
  *RHS = m_book->SheetObject(m_book->Model().ActiveSheet());
  return S_OK;
}

STDMETHODIMP CWindowObject::get_Caption(VARIANT* RHS) {
  if (!m_book->IsOpen()) return FailDisconnected();
  return Put(MakeText(m_book->Name()), RHS);
}

STDMETHODIMP CWindowObject::get_RangeSelection(Excel::Range** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_book->IsOpen()) return FailDisconnected();
  return SelectionOf(*m_book).CopyTo(RHS);
}

// Same result as get_RangeSelection, handed out as IDispatch.
STDMETHODIMP CWindowObject::get_Selection(IDispatch** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_book->IsOpen()) return FailDisconnected();
  return SelectionOf(*m_book).CopyTo(RHS);
}

STDMETHODIMP CWindowObject::get_Visible(VARIANT_BOOL* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = VARIANT_TRUE;
  return S_OK;
}

// Zoom belongs to the active sheet, so the value can change when another sheet is activated.
STDMETHODIMP CWindowObject::get_Zoom(VARIANT* RHS) {
  if (!m_book->IsOpen()) return FailDisconnected();
  const CWorksheet& sheet = m_book->Model().Sheet(m_book->Model().ActiveSheet());
  return Put(MakeDouble(sheet.View().zoom), RHS);
}

STDMETHODIMP CWindowObject::put_Zoom(VARIANT RHS) {
  if (!m_book->IsOpen()) return FailDisconnected();
  std::optional<long> zoom;
  // Values that don't convert, a missing value and numbers outside 10 to 400 are refused before
  // anything is stored; 10 and 400 themselves pass.
  if (!OptionalLong(RHS, zoom) || !zoom || *zoom < 10 || *zoom > 400)
    return FailProperty(u"set", u"Zoom", u"Window");
  m_book->Model().Sheet(m_book->Model().ActiveSheet()).View().zoom = static_cast<int32_t>(*zoom);
  // Reached only after the zoom is stored, so a refused value doesn't count as a change.
  m_book->Changed();
  return S_OK;
}

CWindowsObject::CWindowsObject(CWorkbookObject* book) : m_book(book) {}

STDMETHODIMP CWindowsObject::get_Application(Excel::_Application** RHS) {
  if (!m_book->IsOpen()) return FailDisconnected();
  return Give<Excel::_Application>(&m_book->App(), RHS);
}
STDMETHODIMP CWindowsObject::get_Parent(IDispatch** RHS) { return Give<IDispatch>(m_book.Get(), RHS); }

STDMETHODIMP CWindowsObject::get_Count(long* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = 1;
  return S_OK;
}

STDMETHODIMP CWindowsObject::get_Item(VARIANT Index, Excel::Window** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_book->IsOpen()) return FailDisconnected();
  std::optional<long> number;
  std::u16string name;
  // Accepts the number 1 or the workbook's name, the same text get_Caption returns. An empty
  // optional doesn't equal 1, so a missing index falls through to the name test.
  bool match = (OptionalLong(Index, number) && number == 1) || (VariantText(Index, name) && SameName(name, m_book->Name()));
  if (!match) return DISP_E_BADINDEX;
  // A new object for each call: two results are different objects but act on the same workbook.
  return MakeRef<CWindowObject>(m_book.Get()).CopyTo(RHS);
}

STDMETHODIMP CWindowsObject::get__Default(VARIANT Index, Excel::Window** RHS) { return get_Item(Index, RHS); }

}  // namespace gm::xl
