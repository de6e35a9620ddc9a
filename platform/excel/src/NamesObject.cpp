/*
 * Presents the defined names of a workbook, or of one sheet, as a collection and its items.
 * Neither object stores a name's data: the collection filters the model's list at each call, and
 * an item keeps an index into that list and looks the name up when asked. An item is found by its
 * text, its position or the formula it refers to, and ReferredRange turns that formula into areas
 * of one sheet.
 */
#include "NamesObject.h"

#include "ExcelApplication.h"
#include "RangeAddress.h"
#include "RangeObject.h"

#include <algorithm>

namespace gm::xl {

// Without a sheet, the collection covers the whole workbook.
CNamesObject::CNamesObject(IDispatch* parent, CWorkbookObject* book, std::optional<size_t> sheet)
    : m_parent(parent), m_book(book), m_sheet(sheet) {}

// Gives indices into the workbook's list, in its order. A sheet's collection leaves out the
// workbook's own names, whose sheet is negative.
std::vector<size_t> CNamesObject::Members() const {
  std::vector<size_t> members;
  const std::vector<CDefinedName>& names = m_book->Model().Names();
  for (size_t i = 0; i < names.size(); ++i)
    if (!m_sheet || names[i].sheet == static_cast<int32_t>(*m_sheet)) members.push_back(i);
  return members;
}

STDMETHODIMP CNamesObject::get_Application(Excel::_Application** RHS) {
  if (!m_book->IsOpen()) return FailDisconnected();
  return Give<Excel::_Application>(&m_book->App(), RHS);
}
STDMETHODIMP CNamesObject::get_Parent(IDispatch** RHS) { return m_parent.CopyTo(RHS); }

STDMETHODIMP CNamesObject::get_Count(long* RHS) {
  if (!RHS) return E_POINTER;
  if (!m_book->IsOpen()) return FailDisconnected();
  *RHS = static_cast<long>(Members().size());
  return S_OK;
}

STDMETHODIMP CNamesObject::raw_Item(VARIANT Index, VARIANT IndexLocal, VARIANT RefersTo, Excel::Name** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_book->IsOpen()) return FailDisconnected();
  const CWorkbook& book = m_book->Model();
  // Index goes before IndexLocal, and RefersTo is looked at only when both are missing.
  const VARIANT& key = IsMissing(Index) ? IndexLocal : Index;
  std::u16string text;
  std::optional<long> number;
  auto give = [&](size_t index) {
    // The position in this collection: the index itself in the workbook's.
    long position = static_cast<long>(index) + 1;
    if (m_sheet) {
      // If the sheet's names have the indices 2, 5 and 7 in the workbook, the one at 5 gets
      // position 2.
      const std::vector<size_t> members = Members();
      position = static_cast<long>(std::find(members.begin(), members.end(), index) - members.begin()) + 1;
    }
    return MakeRef<CNameObject>(m_book.Get(), index, position).CopyTo(RHS);
  };
  auto member = [&](size_t index) { return !m_sheet || book.Names()[index].sheet == static_cast<int32_t>(*m_sheet); };
  if (!IsMissing(key) && key.vt == VT_BSTR && VariantText(key, text)) {
    // Found through the names stored as the text, or as its part after the sheet's name.
    const size_t bang = text.rfind(u'!');
    std::vector<size_t> candidates = book.NamesCalled(text, true);
    if (bang != std::u16string::npos) {
      const std::vector<size_t> bare = book.NamesCalled(std::u16string_view(text).substr(bang + 1), true);
      candidates.insert(candidates.end(), bare.begin(), bare.end());
      // Puts the candidates back in the workbook's order, so the earliest match wins. An index
      // listed twice does no harm, as the first match returns.
      std::sort(candidates.begin(), candidates.end());
    }
    for (size_t index : candidates) {
      const CDefinedName& name = book.Names()[index];
      // A sheet's own name is compared with its sheet in front, as in Sheet1!Rate. The stored name
      // is tried only for the workbook's names, which also finds a built-in one by its full _xlnm.
      // form.
      if (member(index) &&
          (SameName(CNameObject::DisplayName(book, name), text) || (name.sheet < 0 && SameName(name.name, text))))
        return give(index);
    }
  } else if (!IsMissing(key) && OptionalLong(key, number) && number && *number >= 1) {
    // Positions start at 1. One past the end falls through to the error at the bottom.
    if (!m_sheet && static_cast<size_t>(*number) <= book.Names().size()) return give(static_cast<size_t>(*number) - 1);
    if (m_sheet) {
      const std::vector<size_t> members = Members();
      if (static_cast<size_t>(*number) <= members.size()) return give(members[static_cast<size_t>(*number) - 1]);
    }
  } else if (IsMissing(key) && !IsMissing(RefersTo) && VariantText(RefersTo, text)) {
    // The "=" is put in front as get_RefersTo does, so a text read from there finds its name
    // again.
    for (size_t index = 0; index < book.Names().size(); ++index)
      if (member(index) && SameName(u"=" + book.Names()[index].formula, text)) return give(index);
  }
  return Fail(kExcelError, u"Application-defined or object-defined error");
}

STDMETHODIMP CNamesObject::raw__Default(VARIANT Index, VARIANT IndexLocal, VARIANT RefersTo, Excel::Name** RHS) {
  return raw_Item(Index, IndexLocal, RefersTo, RHS);
}

CNameObject::CNameObject(CWorkbookObject* book, size_t index, long position)
    : m_book(book), m_index(index), m_position(position) {}

const CDefinedName& CNameObject::Defined() const { return m_book->Model().Names().at(m_index); }

std::u16string CNameObject::DisplayName(const CWorkbook& book, const CDefinedName& name) {
  std::u16string bare = name.name;
  // Built-in names are stored with a prefix of six characters: _xlnm.Print_Area is shown as
  // Print_Area.
  if (bare.rfind(u"_xlnm.", 0) == 0) bare = bare.substr(6);
  // A sheet index outside the workbook gives the bare name, as there is no sheet to put in front.
  if (name.sheet < 0 || static_cast<size_t>(name.sheet) >= book.SheetCount()) return bare;
  return SheetPrefix(u"", book.Sheet(static_cast<size_t>(name.sheet)).Name(), false) + bare;
}

bool CNameObject::ReferredRange(const CWorkbook& book, const CDefinedName& name, size_t& sheet,
                                std::vector<RangeRef>& areas) {
  // On false, sheet is unchanged but areas may hold the parts read so far, so callers must use
  // neither.
  std::u16string_view formula = name.formula;
  if (!formula.empty() && formula[0] == u'=') formula.remove_prefix(1);
  // Every area names the same sheet: "Sheet1!$A$1:$B$2,Sheet1!$D$4".
  areas.clear();
  std::optional<size_t> found;
  size_t start = 0;
  while (start <= formula.size()) {
    size_t comma = start;
    bool quoted = false;
    // A comma within quotes belongs to the sheet's name, as in 'North, South'!$A$1. A doubled
    // apostrophe flips the flag twice and so leaves it right.
    while (comma < formula.size() && (quoted || formula[comma] != u',')) {
      if (formula[comma] == u'\'') quoted = !quoted;
      ++comma;
    }
    std::u16string sheetName;
    std::u16string_view rest;
    if (!SplitSheet(formula.substr(start, comma - start), sheetName, rest) || sheetName.empty()) return false;
    CWorksheet* target = book.FindSheet(sheetName);
    if (!target) return false;
    // The search below has no end test: it relies on FindSheet having returned a sheet of this
    // same workbook.
    size_t index = 0;
    while (&book.Sheet(index) != target) ++index;
    if (found && *found != index) return false;
    found = index;
    std::vector<RangeRef> part;
    if (!ParseA1List(rest, part)) return false;
    areas.insert(areas.end(), part.begin(), part.end());
    if (comma >= formula.size()) break;
    start = comma + 1;
  }
  if (!found) return false;
  sheet = *found;
  return true;
}

STDMETHODIMP CNameObject::get_Application(Excel::_Application** RHS) {
  if (!m_book->IsOpen()) return FailDisconnected();
  return Give<Excel::_Application>(&m_book->App(), RHS);
}
STDMETHODIMP CNameObject::get_Parent(IDispatch** RHS) { return Give<IDispatch>(m_book.Get(), RHS); }

// The position is fixed when the item is made, so it is given even after the workbook is closed.
STDMETHODIMP CNameObject::get_Index(long* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = m_position;
  return S_OK;
}

STDMETHODIMP CNameObject::get_Name(BSTR* RHS) {
  if (!m_book->IsOpen()) return FailDisconnected();
  return PutText(DisplayName(m_book->Model(), Defined()), RHS);
}

STDMETHODIMP CNameObject::get_RefersTo(VARIANT* RHS) {
  if (!m_book->IsOpen()) return FailDisconnected();
  return Put(MakeText(u"=" + Defined().formula), RHS);
}

STDMETHODIMP CNameObject::get_RefersToRange(Excel::Range** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_book->IsOpen()) return FailDisconnected();
  size_t sheet = 0;
  std::vector<RangeRef> areas;
  // The order counts: sheet has a meaning only once ReferredRange has succeeded. A sheet that is
  // not a worksheet has no cells to return.
  if (!ReferredRange(m_book->Model(), Defined(), sheet, areas) || !m_book->Model().Sheet(sheet).IsWorksheet())
    return Fail(kExcelError, u"Application-defined or object-defined error");
  return m_book->Worksheet(sheet)->MakeRange(areas).CopyTo(RHS);
}

STDMETHODIMP CNameObject::get_Value(BSTR* RHS) {
  if (!m_book->IsOpen()) return FailDisconnected();
  return PutText(u"=" + Defined().formula, RHS);
}

STDMETHODIMP CNameObject::get_Visible(VARIANT_BOOL* RHS) {
  if (!RHS) return E_POINTER;
  if (!m_book->IsOpen()) return FailDisconnected();
  *RHS = Defined().hidden ? VARIANT_FALSE : VARIANT_TRUE;
  return S_OK;
}

}  // namespace gm::xl
