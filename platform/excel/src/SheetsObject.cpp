/*
 * Answers automation calls for the sheets of one workbook: how many there are, which one an index
 * means, and adding new ones. It keeps no list of its own but asks the workbook each time, and one
 * flag narrows counting and lookup to worksheets. Apart from get_Parent, a call on a closed
 * workbook ends in FailDisconnected.
 */
#include "SheetsObject.h"

#include "ExcelApplication.h"
#include "WorksheetObject.h"

#include <cstdio>

namespace gm::xl {

CSheetsObject::CSheetsObject(CWorkbookObject* book, bool worksheetsOnly) : m_book(book), m_worksheetsOnly(worksheetsOnly) {}

STDMETHODIMP CSheetsObject::get_Application(Excel::_Application** RHS) {
  if (!m_book->IsOpen()) return FailDisconnected();
  return Give<Excel::_Application>(&m_book->App(), RHS);
}
STDMETHODIMP CSheetsObject::get_Parent(IDispatch** RHS) { return Give<IDispatch>(m_book.Get(), RHS); }

STDMETHODIMP CSheetsObject::get_Count(long* RHS) {
  if (!RHS) return E_POINTER;
  if (!m_book->IsOpen()) return FailDisconnected();
  long count = 0;
  for (size_t i = 0; i < m_book->Model().SheetCount(); ++i)
    if (!m_worksheetsOnly || m_book->Model().Sheet(i).IsWorksheet()) ++count;
  *RHS = count;
  return S_OK;
}

STDMETHODIMP CSheetsObject::get_Item(VARIANT Index, IDispatch** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_book->IsOpen()) return FailDisconnected();
  std::optional<size_t> index = m_book->FindSheet(Index, m_worksheetsOnly);
  if (!index) return DISP_E_BADINDEX;
  *RHS = m_book->SheetObject(*index);
  return S_OK;
}

STDMETHODIMP CSheetsObject::raw_Add(VARIANT Before, VARIANT After, VARIANT Count, VARIANT Type, long, IDispatch** RHS) {
  constexpr long xlWorksheet = -4167;
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_book->IsOpen()) return FailDisconnected();
  std::optional<long> count, type;
  // Before and After exclude each other, and a given Count must lie in 1 to 255.
  if (!OptionalLong(Count, count) || !OptionalLong(Type, type) || (count && (*count < 1 || *count > 255)) ||
      (!IsMissing(Before) && !IsMissing(After)))
    return FailMethod(u"Add", ObjectName16());
  if (type && *type != xlWorksheet) {
    std::fprintf(stderr, "gridmere excel: Sheets.Add of other sheet types is not implemented\n");
    return Fail(E_NOTIMPL, u"Only worksheets can be added here.");
  }
  // A new sheet goes before the active sheet unless Before or After names another.
  size_t position = m_book->Model().ActiveSheet();
  for (const VARIANT* where : {&Before, &After}) {
    if (IsMissing(*where)) continue;
    VARIANT plain = MakeEmpty();
    // Follows a by-reference variant to its value. The copy holds its own reference to the object,
    // so the index is read before VariantClear releases it. Anything but a worksheet object of
    // this same workbook leaves index empty and fails.
    VariantCopyInd(&plain, where);
    auto* sheet = plain.vt == VT_DISPATCH ? dynamic_cast<CWorksheetObject*>(plain.pdispVal) : nullptr;
    std::optional<size_t> index;
    if (sheet && &sheet->Book() == m_book.Get()) index = sheet->Index();
    VariantClear(&plain);
    if (!index) return FailMethod(u"Add", ObjectName16());
    // With a sheet at index 2, Before gives position 2 and After gives 3.
    position = *index + (where == &After ? 1 : 0);
  }
  Ref<CWorksheetObject> added;
  for (long i = 0; i < (count ? *count : 1); ++i) {
    // The first "SheetN" that no sheet has.
    std::u16string name;
    // The empty name forces the first round. With Sheet1 and Sheet3 present, n = 2 ends the
    // search.
    for (int n = 1; name.empty() || m_book->Model().FindSheet(name); ++n) {
      std::string digits = std::to_string(n);
      name = u"Sheet";
      name.append(digits.begin(), digits.end());
    }
    // The position is the same for each new sheet, and the caller gets the one added last.
    added = m_book->AddWorksheet(position, name);
  }
  return added.CopyTo(RHS);
}

STDMETHODIMP CSheetsObject::get__Default(VARIANT Index, IDispatch** RHS) { return get_Item(Index, RHS); }

}  // namespace gm::xl
