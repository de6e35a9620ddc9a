/*
 * Lets automation clients read, replace, splice and delete the comment text of one cell. The
 * object holds the sheet and the cell but no text: raw_Text and raw_Delete look the comment up in
 * the sheet's model by the cell's key, and fail when it has none. A change goes to the model first
 * and then to the workbook's Changed().
 */
#include "CommentObject.h"

#include <gm/xl/XlError.h>

#include "ExcelApplication.h"
#include "WorkbookObject.h"

namespace gm::xl {

CCommentObject::CCommentObject(IDispatch* parent, CWorksheetObject* sheet, CellRef cell)
    : m_parent(parent), m_sheet(sheet), m_cell(cell) {}

STDMETHODIMP CCommentObject::get_Application(Excel::_Application** RHS) {
  if (!m_sheet->IsLive()) return FailDisconnected();
  return Give<Excel::_Application>(&m_sheet->Book().App(), RHS);
}

STDMETHODIMP CCommentObject::get_Parent(IDispatch** RHS) { return m_parent.CopyTo(RHS); }

STDMETHODIMP CCommentObject::raw_Delete() {
  if (!m_sheet->IsLive()) return FailDisconnected();
  try {
    if (!m_sheet->Model().Comments().count(m_cell.Key())) return FailMethod(u"Delete", u"Comment");
    m_sheet->Model().SetComment(m_cell, std::nullopt);
  } catch (const CXlError& fault) {
    return Fail(kExcelError, fault.Message());
  }
  m_sheet->Book().Changed();
  return S_OK;
}

STDMETHODIMP CCommentObject::raw_Text(VARIANT Text, VARIANT Start, VARIANT Overwrite, BSTR* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_sheet->IsLive()) return FailDisconnected();
  try {
    const auto& comments = m_sheet->Model().Comments();
    auto it = comments.find(m_cell.Key());
    if (it == comments.end()) return FailMethod(u"Text", u"Comment");
    std::u16string text = it->second;
    if (!IsMissing(Text)) {
      std::u16string added;
      std::optional<long> start;
      if (!VariantText(Text, added) || !OptionalLong(Start, start) || (start && *start < 1)) return FailMethod(u"Text", u"Comment");
      // Start counts from 1 and is capped at the text's length, so a Start past the end appends.
      size_t at = start ? std::min(static_cast<size_t>(*start - 1), text.size()) : 0;
      bool overwrite = OptionalBool(Overwrite, true);
      // With "abcdef", Start 3 and "XY", at is 2: overwriting gives "abXYef", inserting
      // "abXYcdef". The inner min keeps substr in range when the added text runs past the end.
      text = start ? text.substr(0, at) + added + (overwrite ? text.substr(std::min(text.size(), at + added.size())) : text.substr(at))
                   : added;
      m_sheet->Model().SetComment(m_cell, text);
      m_sheet->Book().Changed();
    }
    return PutText(text, RHS);
  } catch (const CXlError& fault) {
    return Fail(kExcelError, fault.Message());
  }
}

}  // namespace gm::xl
