/*
 * Exposes worksheets and chart sheets to automation as thin objects over the workbook model. An
 * object holds a reference to its workbook object and a sheet index, and looks the sheet up at
 * each use, so Renumber must be called when its position changes. Members here that reach the
 * model for a client test first that the workbook is open. A range argument passes from get_Range
 * through AreasOf to ParseReference, and the resulting areas are wrapped by MakeRange. A new name
 * or visibility is checked, written to the model and then reported to the workbook object through
 * Changed.
 */
#include "WorksheetObject.h"

#include "ExcelApplication.h"
#include "NamesObject.h"
#include "PageSetupObject.h"
#include "RangeAddress.h"
#include "RangeObject.h"
#include "WorkbookObject.h"

#include <algorithm>

namespace gm::xl {
namespace {

// Rows and columns count from 1, and both corners belong to the range.
constexpr RangeRef kWholeSheet{{1, 1}, {kMaxRows, kMaxColumns}};

bool BareNameMatches(const CDefinedName& name, std::u16string_view text) {
  std::u16string_view bare = name.name;
  // Built-in names are stored with this six-character prefix: "_xlnm.Print_Area" is found as
  // "Print_Area" and by its full name.
  if (bare.substr(0, 6) == u"_xlnm.") bare.remove_prefix(6);
  return SameName(bare, text) || SameName(name.name, text);
}

}  // namespace

bool ValidSheetName(const std::u16string& name) {
  // The length is counted in UTF-16 units, so a character outside the basic plane takes two of the
  // 31.
  if (name.empty() || name.size() > 31 || name.front() == u'\'' || name.back() == u'\'' || name == u"History") return false;
  return name.find_first_of(u":\\/?*[]") == std::u16string::npos;
}

CWorksheetObject::CWorksheetObject(CWorkbookObject* book, size_t index) : m_book(book), m_index(index) {}

// m_book is released only after this body has run, so the workbook object still exists when it is
// told.
CWorksheetObject::~CWorksheetObject() { m_book->Forget(this); }

bool CWorksheetObject::IsLive() const { return m_book->IsOpen(); }

// Callers test IsLive first. The sheet is fetched anew each time, so a changed index takes effect
// at once.
CWorksheet& CWorksheetObject::Model() const { return m_book->Model().Sheet(m_index); }

bool CWorksheetObject::IsActive() const {
  // IsLive comes first, so the model is not asked once the workbook is closed.
  return IsLive() && m_book->App().ActiveWorkbook() == m_book.Get() && m_book->Model().ActiveSheet() == m_index;
}

Ref<CRangeObject> CWorksheetObject::MakeRange(std::vector<RangeRef> areas, RangeMode mode) {
  return MakeRef<CRangeObject>(this, std::move(areas), mode);
}

HRESULT CWorksheetObject::FailRange(const char16_t* object) { return FailMethod(u"Range", object); }

bool CWorksheetObject::ParseReference(std::u16string_view text, std::vector<RangeRef>& areas) const {
  std::u16string sheetName;
  std::u16string_view rest;
  if (!SplitSheet(text, sheetName, rest)) return false;
  if (!sheetName.empty() && !SameName(sheetName, Model().Name())) return false;
  // Cell notation wins over defined names: text that reads as a reference is not looked up as a
  // name.
  if (ParseA1List(rest, areas)) return true;
  if (!sheetName.empty() || rest.empty()) return false;
  // A defined name: this sheet's own first, then the workbook's.
  const CWorkbook& book = m_book->Model();
  const std::vector<size_t> candidates = book.NamesCalled(rest, true);
  // Pass 0 takes names scoped to this sheet, pass 1 those of the workbook, whose scope is
  // negative. A name scoped to another sheet matches in neither.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t candidate : candidates) {
      const CDefinedName& name = book.Names()[candidate];
      bool scope = pass == 0 ? name.sheet == static_cast<int32_t>(m_index) : name.sheet < 0;
      if (!scope || !BareNameMatches(name, rest)) continue;
      size_t target = 0;
      // The first match decides. If this sheet's own name refers to another sheet, the answer is
      // false, and a workbook name with the same text is not tried.
      return CNameObject::ReferredRange(book, name, target, areas) && target == m_index;
    }
  }
  return false;
}

// Reports a change of state to the application, but does not mark the workbook as changed.
void CWorksheetObject::SetSelection(const std::vector<RangeRef>& areas, CellRef active) {
  CSheetView& view = Model().View();
  view.selection = areas;
  view.activeCell = active;
  m_book->App().StateChanged();
}

STDMETHODIMP CWorksheetObject::get_Application(Excel::_Application** RHS) {
  if (!IsLive()) return FailDisconnected();
  return Give<Excel::_Application>(&m_book->App(), RHS);
}

// Needs no open workbook, since m_book keeps the parent object alive.
STDMETHODIMP CWorksheetObject::get_Parent(IDispatch** RHS) { return Give<IDispatch>(m_book.Get(), RHS); }

STDMETHODIMP CWorksheetObject::raw_Activate(long) {
  if (!IsLive()) return FailDisconnected();
  if (Model().Visibility() != xlSheetVisible) return Fail(kExcelError, u"Activate method of Worksheet class failed");
  m_book->Activate(m_index);
  return S_OK;
}

STDMETHODIMP CWorksheetObject::get_Cells(Excel::Range** RHS) {
  if (!IsLive()) return FailDisconnected();
  return MakeRange({kWholeSheet}).CopyTo(RHS);
}

STDMETHODIMP CWorksheetObject::get_Columns(Excel::Range** RHS) {
  if (!IsLive()) return FailDisconnected();
  return MakeRange({kWholeSheet}, RangeMode::Columns).CopyTo(RHS);
}

STDMETHODIMP CWorksheetObject::get_Rows(Excel::Range** RHS) {
  if (!IsLive()) return FailDisconnected();
  return MakeRange({kWholeSheet}, RangeMode::Rows).CopyTo(RHS);
}

// Automation counts sheets from 1 and the model from 0, so the first sheet answers 1.
STDMETHODIMP CWorksheetObject::get_Index(long, long* RHS) {
  if (!RHS) return E_POINTER;
  if (!IsLive()) return FailDisconnected();
  *RHS = static_cast<long>(m_index) + 1;
  return S_OK;
}

STDMETHODIMP CWorksheetObject::get_Name(BSTR* RHS) {
  if (!IsLive()) return FailDisconnected();
  return PutText(Model().Name(), RHS);
}

STDMETHODIMP CWorksheetObject::put_Name(BSTR RHS) {
  if (!IsLive()) return FailDisconnected();
  // A null BSTR stands for an empty string in COM; ValidSheetName then refuses it.
  std::u16string name = RHS ? std::u16string(RHS) : std::u16string();
  if (!ValidSheetName(name))
    return Fail(kExcelError, u"You typed an invalid name for a sheet or chart: it must have 1 to 31 characters, none of "
                             u": \\ / ? * [ ], and must not begin or end with an apostrophe.");
  CWorksheet* other = m_book->Model().FindSheet(name);
  // Finding this sheet itself is no clash, so writing back its own name is not refused.
  if (other && other != &Model()) return Fail(kExcelError, u"That name is already taken. Try a different one.");
  // Leaves before SetName, so that an unchanged name does not mark the workbook as changed.
  if (Model().Name() == name) return S_OK;
  Model().SetName(std::move(name));
  m_book->Changed();
  return S_OK;
}

STDMETHODIMP CWorksheetObject::get_Names(Excel::Names** RHS) {
  if (!IsLive()) return FailDisconnected();
  return MakeRef<CNamesObject>(this, m_book.Get(), m_index).CopyTo(RHS);
}

STDMETHODIMP CWorksheetObject::get_PageSetup(Excel::PageSetup** RHS) {
  if (!IsLive()) return FailDisconnected();
  return MakeRef<CPageSetupObject>(this).CopyTo(RHS);
}

namespace {

// The areas a Range argument stands for: a reference text or a range of the same sheet.
bool AreasOf(const CWorksheetObject& sheet, const VARIANT& argument, std::vector<RangeRef>& areas) {
  VARIANT plain = MakeEmpty();
  // Follows VT_BYREF, so an argument passed as a variable works like a plain value. The copy is
  // owned here, which is why both kinds of argument run on to the VariantClear below.
  if (FAILED(VariantCopyInd(&plain, &argument))) return false;
  bool ok = false;
  if (plain.vt == VT_BSTR) {
    std::u16string text;
    ok = VariantText(plain, text) && sheet.ParseReference(text, areas);
  } else if (plain.vt == VT_DISPATCH && plain.pdispVal) {
    auto* range = dynamic_cast<CRangeObject*>(plain.pdispVal);
    // The range must come from this very sheet object; one from another sheet is refused, as is an
    // object that is no CRangeObject.
    ok = range && &range->Sheet() == &sheet;
    if (ok) areas = range->Areas();
  }
  VariantClear(&plain);
  return ok;
}

}  // namespace

STDMETHODIMP CWorksheetObject::get_Range(VARIANT Cell1, VARIANT Cell2, Excel::Range** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!IsLive()) return FailDisconnected();
  std::vector<RangeRef> first, second;
  if (IsMissing(Cell1) || !AreasOf(*this, Cell1, first)) return FailRange(u"_Worksheet");
  // A single argument keeps its areas apart: "A1,C3" gives a range of two areas. Only a second
  // argument joins them into one rectangle.
  if (IsMissing(Cell2)) return MakeRange(first).CopyTo(RHS);
  if (!AreasOf(*this, Cell2, second)) return FailRange(u"_Worksheet");
  // Two corners: the rectangle that holds both.
  RangeRef box = first.front();
  // Takes the smallest first corner and the largest last corner over all areas of both arguments,
  // so their order does not matter: C5 with A2:B3 gives A2:C5.
  for (const std::vector<RangeRef>* list : {&first, &second})
    for (const RangeRef& area : *list) {
      box.first = {std::min(box.first.row, area.first.row), std::min(box.first.col, area.first.col)};
      box.last = {std::max(box.last.row, area.last.row), std::max(box.last.col, area.last.col)};
    }
  return MakeRange({box}).CopyTo(RHS);
}

STDMETHODIMP CWorksheetObject::raw_Select(VARIANT Replace, long lcid) {
  (void)Replace;  // one sheet is selected at a time here
  // Going through raw_Activate means that a sheet that is not visible is refused here too.
  return raw_Activate(lcid);
}

STDMETHODIMP CWorksheetObject::get_UsedRange(long, Excel::Range** RHS) {
  if (!IsLive()) return FailDisconnected();
  std::optional<RangeRef> used = Model().UsedRange();
  // A sheet with nothing in use still yields a range, made from a default RangeRef, rather than a
  // null object.
  return MakeRange({used ? *used : RangeRef{}}).CopyTo(RHS);
}

STDMETHODIMP CWorksheetObject::get_Visible(long, enum Excel::XlSheetVisibility* RHS) {
  if (!RHS) return E_POINTER;
  if (!IsLive()) return FailDisconnected();
  *RHS = static_cast<Excel::XlSheetVisibility>(Model().Visibility());
  return S_OK;
}

STDMETHODIMP CWorksheetObject::put_Visible(long, enum Excel::XlSheetVisibility RHS) {
  if (!IsLive()) return FailDisconnected();
  // Values other than the two hidden states count as visible.
  int32_t visibility = RHS == Excel::xlSheetHidden ? xlSheetHidden : RHS == Excel::xlSheetVeryHidden ? xlSheetVeryHidden : xlSheetVisible;
  if (visibility != xlSheetVisible) {
    // A workbook keeps at least one visible sheet.
    const CWorkbook& book = m_book->Model();
    // Counts the visible sheets besides this one, chart sheets included. With two sheets of which
    // the other is hidden, the count is 0 and hiding this one fails.
    size_t visible = 0;
    for (size_t i = 0; i < book.SheetCount(); ++i)
      if (i != m_index && book.Sheet(i).Visibility() == xlSheetVisible) ++visible;
    if (visible == 0) return FailProperty(u"set", u"Visible", u"Worksheet");
  }
  // Setting the state the sheet already has does not mark the workbook as changed.
  if (Model().Visibility() != visibility) {
    Model().SetVisibility(visibility);
    m_book->Changed();
  }
  return S_OK;
}

CChartObject::CChartObject(CWorkbookObject* book, size_t index) : m_book(book), m_index(index) {}

CChartObject::~CChartObject() { m_book->Forget(this); }

STDMETHODIMP CChartObject::get_Application(Excel::_Application** RHS) {
  if (!m_book->IsOpen()) return FailDisconnected();
  return Give<Excel::_Application>(&m_book->App(), RHS);
}

STDMETHODIMP CChartObject::get_Parent(IDispatch** RHS) { return Give<IDispatch>(m_book.Get(), RHS); }

STDMETHODIMP CChartObject::raw_Activate(long) {
  if (!m_book->IsOpen()) return FailDisconnected();
  m_book->Activate(m_index);
  return S_OK;
}

// Reads only the stored index, so it answers without asking whether the workbook is open.
STDMETHODIMP CChartObject::get_Index(long, long* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = static_cast<long>(m_index) + 1;
  return S_OK;
}

STDMETHODIMP CChartObject::get_Name(BSTR* RHS) {
  if (!m_book->IsOpen()) return FailDisconnected();
  // Chart sheets share one numbering with worksheets in the model, so the same index finds the
  // name.
  return PutText(m_book->Model().Sheet(m_index).Name(), RHS);
}

STDMETHODIMP CChartObject::get_Visible(long, enum Excel::XlSheetVisibility* RHS) {
  if (!RHS) return E_POINTER;
  if (!m_book->IsOpen()) return FailDisconnected();
  *RHS = static_cast<Excel::XlSheetVisibility>(m_book->Model().Sheet(m_index).Visibility());
  return S_OK;
}

}  // namespace gm::xl
