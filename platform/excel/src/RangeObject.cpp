/*
 * Answers the calls a COM client makes on a range. A range is a list of areas on one worksheet
 * object and a mode that tells whether it counts in cells, rows or columns; it keeps no cell data,
 * so reads and writes go to the sheet's model each time. Value arrays are built by ReadValues,
 * properties with one answer for many cells go through CellProperty or CSame, and values and
 * formulas are written by WriteValues, which then reports the change to the book. Members that
 * reach the model check first that the sheet is still live. Those that lead to other cells, such
 * as Item, Resize and Find, answer with a new range and leave this one as it was.
 */
#include "RangeObject.h"

#include <gm/CompilerWarnings.h>
#include <gm/xl/NumberFormat.h>

#include "AreasObject.h"
#include "BordersObject.h"
#include "CellFormats.h"
#include "CharactersObject.h"
#include "ExcelApplication.h"
#include "FontObject.h"
#include "FormulaShifter.h"
#include "InteriorObject.h"
#include "NamesObject.h"
#include "RangeAddress.h"
#include "RangeFind.h"
#include "TypedEntry.h"
#include "WorkbookObject.h"

#include <cmath>

namespace gm::xl {
namespace {

// The product needs 64 bits: a whole sheet of 1048576 rows and 16384 columns has over 17 billion
// cells.
int64_t CellCount(const RangeRef& area) { return int64_t{area.Rows()} * area.Columns(); }

// It leaves the calling member with an error once the sheet is gone. The helpers that give no such
// check of their own, ItemRange, ReadValues and CellProperty, count on their callers for it.
#define LIVE_OR_FAIL() \
  if (!m_sheet->IsLive()) return FailDisconnected()

// The arguments are 64 bits wide so that callers can test a computed position before they narrow
// it to a cell reference; a sum that is far too large is refused and does not wrap around.
bool InSheet(int64_t row, int64_t col) { return row >= 1 && row <= kMaxRows && col >= 1 && col <= kMaxColumns; }

// Excel's ColumnWidth: characters of the standard font's widest digit, padding taken off.
double CharactersOfWidth(double points, int maxDigitWidth) {
  // With a digit of 7 pixels, 48 points are 64 pixels, and (64 - 5) / 7 rounds to 8.43 characters.
  // Below one digit and its padding, 12 pixels here, the width is a share of that first character,
  // so 6 pixels give 0.5. Both formulas give 1 at 12 pixels, so there is no jump between them.
  double pixels = points * 96.0 / 72.0;
  if (pixels <= 0) return 0;
  double padding = 5;
  if (pixels < maxDigitWidth + padding) return std::trunc(pixels / (maxDigitWidth + padding) * 100 + 0.5) / 100;
  return std::trunc((pixels - padding) / maxDigitWidth * 100 + 0.5) / 100;
}

}  // namespace

CRangeObject::CRangeObject(CWorksheetObject* sheet, std::vector<RangeRef> areas, RangeMode mode)
    : m_sheet(sheet), m_areas(std::move(areas)), m_mode(mode) {}

// Every area of the range goes to Gather, unlike ReadValues, which looks at the first area only.
VARIANT CRangeObject::CellProperty(const std::function<VARIANT(CellRef)>& value) const {
  return Gather(Model(), m_areas, value);
}

STDMETHODIMP CRangeObject::get_Application(Excel::_Application** RHS) {
  LIVE_OR_FAIL();
  return Give<Excel::_Application>(&m_sheet->Book().App(), RHS);
}

STDMETHODIMP CRangeObject::get_Parent(IDispatch** RHS) { return Give<IDispatch>(m_sheet.Get(), RHS); }

STDMETHODIMP CRangeObject::get_Worksheet(Excel::_Worksheet** RHS) { return m_sheet.CopyTo(RHS); }

STDMETHODIMP CRangeObject::raw_Activate(VARIANT* RHS) {
  LIVE_OR_FAIL();
  // Only the active sheet has a selection to work on for the user, so a range on another sheet
  // fails and does not bring its sheet to the front.
  if (!m_sheet->IsActive()) return Fail(kExcelError, u"Activate method of Range class failed");
  CellRef first = m_areas.front().first;
  const CSheetView& view = Model().View();
  // With A1:C5 selected, activating B2 keeps the selection and moves the active cell; activating
  // B2:B3 or E9 replaces the selection. Only the first area's upper-left cell is looked for.
  bool inside = false;
  for (const RangeRef& area : view.selection) inside = inside || area.Contains(first);
  // A cell inside the selection only becomes the active cell; otherwise the range is selected.
  if (inside && CellCount(m_areas.front()) == 1) m_sheet->SetSelection(view.selection, first);
  else m_sheet->SetSelection(m_areas, first);
  return Put(MakeBool(true), RHS);
}

STDMETHODIMP CRangeObject::raw_Select(VARIANT* RHS) {
  LIVE_OR_FAIL();
  if (!m_sheet->IsActive()) return Fail(kExcelError, u"Select method of Range class failed");
  // The selection is always replaced here, even by a cell that lies inside it, and the active cell
  // becomes the first cell of the first area.
  m_sheet->SetSelection(m_areas, m_areas.front().first);
  return Put(MakeBool(true), RHS);
}

STDMETHODIMP CRangeObject::get_Address(VARIANT RowAbsolute, VARIANT ColumnAbsolute,
                                       enum Excel::XlReferenceStyle ReferenceStyle, VARIANT External,
                                       VARIANT RelativeTo, BSTR* RHS) {
  LIVE_OR_FAIL();
  CAddressStyle style;
  style.rowAbsolute = OptionalBool(RowAbsolute, true);
  style.columnAbsolute = OptionalBool(ColumnAbsolute, true);
  style.r1c1 = ReferenceStyle == Excel::xlR1C1;
  if (!IsMissing(RelativeTo)) {
    // The argument may come by reference, so it is copied out first. The origin cell has to be
    // read before VariantClear, which releases the copy's hold on the range object; after that the
    // pointer is only tested. An argument that is not one of these ranges fails.
    VARIANT plain = MakeEmpty();
    VariantCopyInd(&plain, &RelativeTo);
    auto* origin = plain.vt == VT_DISPATCH ? dynamic_cast<CRangeObject*>(plain.pdispVal) : nullptr;
    if (origin) style.relativeTo = origin->Areas().front().first;
    VariantClear(&plain);
    if (!origin) return FailProperty(u"get", u"Address", u"Range");
  }
  std::u16string text = FormatAreas(m_areas, style);
  // The prefix is put once in front of the whole text, so with several areas only the first one
  // carries the book and sheet.
  if (OptionalBool(External, false)) text = SheetPrefix(m_sheet->Book().Name(), Model().Name(), true) + text;
  return PutText(text, RHS);
}

STDMETHODIMP CRangeObject::get_Areas(Excel::Areas** RHS) {
  LIVE_OR_FAIL();
  return MakeRef<CAreasObject>(this).CopyTo(RHS);
}

STDMETHODIMP CRangeObject::get_Borders(Excel::Borders** RHS) {
  LIVE_OR_FAIL();
  return MakeRef<CBordersObject>(this).CopyTo(RHS);
}

STDMETHODIMP CRangeObject::get_Cells(Excel::Range** RHS) {
  LIVE_OR_FAIL();
  // The new range has the same areas, but the row or column mode is not passed on.
  return m_sheet->MakeRange(m_areas).CopyTo(RHS);
}

STDMETHODIMP CRangeObject::get_Characters(VARIANT Start, VARIANT Length, Excel::Characters** RHS) {
  LIVE_OR_FAIL();
  std::optional<long> start, length;
  // Start counts from 1 and is turned into an offset from 0 below. A length of 0 is accepted, a
  // negative one is not, and a missing length stays unset so that it can be told from 0.
  if (!OptionalLong(Start, start) || !OptionalLong(Length, length) || (start && *start < 1) || (length && *length < 0))
    return FailProperty(u"get", u"Characters", u"Range");
  std::optional<size_t> count;
  if (length) count = static_cast<size_t>(*length);
  auto characters = MakeRef<CCharactersObject>(this, m_sheet.Get(), m_areas.front().first,
                                               static_cast<size_t>(start ? *start - 1 : 0), count);
  return characters.CopyTo(RHS);
}

STDMETHODIMP CRangeObject::raw_ClearContents(VARIANT* RHS) {
  LIVE_OR_FAIL();
  CWorksheet& sheet = Model();
  std::vector<CellRef> cells;
  // Stored cells are walked instead of the areas, so clearing whole columns stays cheap. They are
  // listed first because clearing them could change the map during the loop, and the break keeps a
  // cell in two overlapping areas from being listed twice.
  for (const auto& [key, stored] : sheet.Cells()) {
    CellRef cell = CellRef::FromKey(key);
    for (const RangeRef& area : m_areas)
      if (area.Contains(cell) && stored.type != CellType::Empty) {
        cells.push_back(cell);
        break;
      }
  }
  for (CellRef cell : cells) sheet.ClearContents(cell);
  // A range that held nothing does not mark the book as changed.
  if (!cells.empty()) m_sheet->Book().Changed();
  return Put(MakeBool(true), RHS);
}

// The answer comes from the areas alone, so this works without a live sheet, as get_Row does.
STDMETHODIMP CRangeObject::get_Column(long* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = m_areas.front().first.col;
  return S_OK;
}

STDMETHODIMP CRangeObject::get_Row(long* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = m_areas.front().first.row;
  return S_OK;
}

STDMETHODIMP CRangeObject::get_Columns(Excel::Range** RHS) {
  LIVE_OR_FAIL();
  return m_sheet->MakeRange(m_areas, RangeMode::Columns).CopyTo(RHS);
}

STDMETHODIMP CRangeObject::get_Rows(Excel::Range** RHS) {
  LIVE_OR_FAIL();
  return m_sheet->MakeRange(m_areas, RangeMode::Rows).CopyTo(RHS);
}

STDMETHODIMP CRangeObject::get_EntireColumn(Excel::Range** RHS) {
  LIVE_OR_FAIL();
  std::vector<RangeRef> columns;
  // Each area keeps its columns and is stretched over all rows, so B2:C5 becomes B:C. Areas that
  // share columns are not joined.
  for (const RangeRef& area : m_areas) columns.push_back({{1, area.first.col}, {kMaxRows, area.last.col}});
  return m_sheet->MakeRange(columns, RangeMode::Columns).CopyTo(RHS);
}

STDMETHODIMP CRangeObject::get_EntireRow(Excel::Range** RHS) {
  LIVE_OR_FAIL();
  std::vector<RangeRef> rows;
  for (const RangeRef& area : m_areas) rows.push_back({{area.first.row, 1}, {area.last.row, kMaxColumns}});
  return m_sheet->MakeRange(rows, RangeMode::Rows).CopyTo(RHS);
}

STDMETHODIMP CRangeObject::get_ColumnWidth(VARIANT* RHS) {
  LIVE_OR_FAIL();
  const CWorksheet& sheet = Model();
  int mdw = sheet.Workbook().MaxDigitWidth();
  // The widths are compared after rounding to hundredths of a character, as the caller would see
  // them. The loop ends as soon as Add returns false.
  CSame same;
  const RangeRef& area = m_areas.front();
  for (int32_t col = area.first.col; col <= area.last.col && col < area.first.col + 16384; ++col) {
    VARIANT v = MakeDouble(CharactersOfWidth(sheet.ColumnWidth(col), mdw));
    if (!same.Add(v)) break;
  }
  return Put(same.Take(), RHS);
}

STDMETHODIMP CRangeObject::get_RowHeight(VARIANT* RHS) {
  LIVE_OR_FAIL();
  const CWorksheet& sheet = Model();
  CSame same;
  const RangeRef& area = m_areas.front();
  for (int32_t row = area.first.row; row <= area.last.row; ++row) {
    VARIANT v = MakeDouble(sheet.RowHeight(row));
    if (!same.Add(v)) break;
  }
  return Put(same.Take(), RHS);
}

STDMETHODIMP CRangeObject::get_Count(long* RHS) {
  if (!RHS) return E_POINTER;
  LIVE_OR_FAIL();
  int64_t count = 0;
  // Rows and columns are counted in the first area only, cells in all areas, where a cell that
  // lies in two areas counts twice.
  switch (m_mode) {
    case RangeMode::Rows: count = m_areas.front().Rows(); break;
    case RangeMode::Columns: count = m_areas.front().Columns(); break;
    case RangeMode::Cells:
      for (const RangeRef& area : m_areas) count += CellCount(area);
      break;
  }
  // A long has 32 bits on Windows: 2047 whole columns of 1048576 rows still fit, and 2048 are one
  // cell too many. The test has to come before the cast.
  if (count > INT32_MAX) return Fail(DISP_E_OVERFLOW, u"Overflow");
  *RHS = static_cast<long>(count);
  return S_OK;
}

// Finds the range that one or two indices name, counted from 1 at the upper-left cell of the first
// area. The result may lie outside the area but not outside the sheet. item is set only on
// success.
HRESULT CRangeObject::ItemRange(const VARIANT& rowIndex, const VARIANT& columnIndex, Ref<CRangeObject>& item) const {
  const RangeRef& area = m_areas.front();
  std::optional<long> row, col;
  std::u16string letters;
  bool rowIsNumber = OptionalLong(rowIndex, row);
  if (!OptionalLong(columnIndex, col)) {
    // A column by its letters: Cells(1, "B").
    if (!VariantText(columnIndex, letters) || !CAddress::ParseRange(letters + u":" + letters)) return DISP_E_TYPEMISMATCH;
    col = CAddress::ParseRange(letters + u":" + letters)->first.col - area.first.col + 1;
  }
  // This is the case of Columns("B"), where the single index holds letters.
  if (m_mode == RangeMode::Columns && !rowIsNumber && !col) {
    if (!VariantText(rowIndex, letters)) return DISP_E_TYPEMISMATCH;
    std::optional<RangeRef> column = CAddress::ParseRange(letters + u":" + letters);
    if (!column) return FailProperty(u"get", u"Item", u"Range");
    // The letters count from the area's first column: for an area that starts at C, "B" gives 3 +
    // 2 - 1 = 4, column D.
    int64_t c = area.first.col + column->first.col - 1;
    if (!InSheet(1, c)) return FailProperty(u"get", u"Item", u"Range");
    item = m_sheet->MakeRange({{{area.first.row, static_cast<int32_t>(c)}, {area.last.row, static_cast<int32_t>(c)}}},
                              RangeMode::Columns);
    return S_OK;
  }
  // OptionalLong accepts a missing index but leaves it unset, so both tests are needed to turn
  // away text and a missing row alike.
  if (!rowIsNumber || !row) return FailProperty(u"get", u"Item", u"Range");
  int64_t r = 0, c = 0;
  // With two indices the result is a single cell, whatever the mode. Zero and negative numbers
  // reach above or left of the area: row index 0 on an area that starts at row 5 gives row 4.
  if (col) {
    r = area.first.row + int64_t{*row} - 1;
    c = area.first.col + int64_t{*col} - 1;
  } else if (m_mode == RangeMode::Rows) {
    // One index on a range of rows picks a whole row of the area, with the area's own columns, and
    // the result counts in rows again.
    r = area.first.row + int64_t{*row} - 1;
    if (!InSheet(r, 1)) return FailProperty(u"get", u"Item", u"Range");
    item = m_sheet->MakeRange({{{static_cast<int32_t>(r), area.first.col}, {static_cast<int32_t>(r), area.last.col}}},
                              RangeMode::Rows);
    return S_OK;
  } else if (m_mode == RangeMode::Columns) {
    c = area.first.col + int64_t{*row} - 1;
    if (!InSheet(1, c)) return FailProperty(u"get", u"Item", u"Range");
    item = m_sheet->MakeRange({{{area.first.row, static_cast<int32_t>(c)}, {area.last.row, static_cast<int32_t>(c)}}},
                              RangeMode::Columns);
    return S_OK;
  } else {
    // One index counts the cells row by row across the area's width.
    int64_t index = *row - 1;
    if (index < 0) return FailProperty(u"get", u"Item", u"Range");
    // In B2:D9, three columns wide, index 5 becomes 4, which is one row down and one column right:
    // C3. An index past the last cell goes on below the area.
    r = area.first.row + index / area.Columns();
    c = area.first.col + index % area.Columns();
  }
  // This covers the case of two indices and the counted one; the row and column cases above have
  // checked their positions already.
  if (!InSheet(r, c)) return FailProperty(u"get", u"Item", u"Range");
  CellRef cell{static_cast<int32_t>(r), static_cast<int32_t>(c)};
  item = m_sheet->MakeRange({{cell, cell}});
  return S_OK;
}

STDMETHODIMP CRangeObject::get_Item(VARIANT RowIndex, VARIANT ColumnIndex, VARIANT* RHS) {
  if (!RHS) return E_POINTER;
  LIVE_OR_FAIL();
  Ref<CRangeObject> item;
  HRESULT hr = ItemRange(RowIndex, ColumnIndex, item);
  if (FAILED(hr)) return hr;
  return Put(MakeObject(item.Get()), RHS);
}

STDMETHODIMP CRangeObject::put_Item(VARIANT RowIndex, VARIANT ColumnIndex, VARIANT RHS) {
  LIVE_OR_FAIL();
  Ref<CRangeObject> item;
  HRESULT hr = ItemRange(RowIndex, ColumnIndex, item);
  if (FAILED(hr)) return hr;
  // The item is written through its own Value, so with one index on a range of rows or columns the
  // whole row or column of the area is filled.
  return item->put_Value(MakeEmpty(), RHS);
}

STDMETHODIMP CRangeObject::get__Default(VARIANT RowIndex, VARIANT ColumnIndex, VARIANT* RHS) {
  // Without indices the default member is the range's Value, with them it is Item. Assigning a
  // range object to cells depends on the first case, since WriteValues asks an object for its
  // default value.
  if (IsMissing(RowIndex) && IsMissing(ColumnIndex)) return get_Value(MakeEmpty(), RHS);
  return get_Item(RowIndex, ColumnIndex, RHS);
}

STDMETHODIMP CRangeObject::put__Default(VARIANT RowIndex, VARIANT ColumnIndex, VARIANT RHS) {
  if (IsMissing(RowIndex) && IsMissing(ColumnIndex)) return put_Value(MakeEmpty(), RHS);
  return put_Item(RowIndex, ColumnIndex, RHS);
}

STDMETHODIMP CRangeObject::raw_Find(VARIANT What, VARIANT After, VARIANT LookIn, VARIANT LookAt, VARIANT SearchOrder,
                                    enum Excel::XlSearchDirection SearchDirection, VARIANT MatchCase, VARIANT MatchByte,
                                    VARIANT SearchFormat, Excel::Range** RHS) {
  (void)MatchByte;  // double-byte characters match as any other here
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  LIVE_OR_FAIL();
  // A format search is refused openly, so that a caller does not take a hit that ignores the
  // format for a right one. False or a missing argument goes on as usual.
  if (!IsMissing(SearchFormat) && OptionalBool(SearchFormat, false)) {
    std::fprintf(stderr, "gridmere excel: Find by format is not implemented\n");
    return Fail(E_NOTIMPL, u"Find by format is not available here.");
  }
  CFindOptions options;
  std::optional<long> lookIn, lookAt, order;
  if (!VariantText(What, options.what) || !OptionalLong(LookIn, lookIn) || !OptionalLong(LookAt, lookAt) ||
      !OptionalLong(SearchOrder, order))
    return FailMethod(u"Find", u"Range");
  // The search begins behind this cell, so without an After argument a forward search of one area
  // comes to the first cell last.
  options.after = m_areas.front().first;
  if (!IsMissing(After)) {
    VARIANT plain = MakeEmpty();
    VariantCopyInd(&plain, &After);
    auto* cell = plain.vt == VT_DISPATCH ? dynamic_cast<CRangeObject*>(plain.pdispVal) : nullptr;
    // The cell is taken while the copy still holds the object; VariantClear may release it.
    if (cell) options.after = cell->Areas().front().first;
    VariantClear(&plain);
    if (!cell) return FailMethod(u"Find", u"Range");
  }
  // The settings start afresh with each call: a missing LookIn searches formulas, a missing LookAt
  // accepts a part of the content, and a missing order goes by rows. Nothing is carried over from
  // an earlier search.
  options.inFormulas = !lookIn || *lookIn != Excel::xlValues;
  options.whole = lookAt && *lookAt == Excel::xlWhole;
  options.byColumns = order && *order == Excel::xlByColumns;
  options.previous = SearchDirection == Excel::xlPrevious;
  options.matchCase = OptionalBool(MatchCase, false);
  std::optional<CellRef> found = FindCell(Model(), m_areas, options);
  // No hit is a success with a null range, so the caller has to test for Nothing and not for an
  // error.
  if (!found) return S_OK;  // Nothing
  return m_sheet->MakeRange({{*found, *found}}).CopyTo(RHS);
}

STDMETHODIMP CRangeObject::get_Font(Excel::Font** RHS) {
  LIVE_OR_FAIL();
  return MakeRef<CFontObject>(this).CopyTo(RHS);
}

STDMETHODIMP CRangeObject::get_Interior(Excel::Interior** RHS) {
  LIVE_OR_FAIL();
  return MakeRef<CInteriorObject>(this).CopyTo(RHS);
}

// One cell gives its plain value, more cells give a two-dimensional array with both bounds from 1,
// even for a single row or column. Only the first area is read. B2:C4 gives an array of 3 by 2
// with the value of B2 at (1, 1).
HRESULT CRangeObject::ReadValues(const std::function<VARIANT(CellRef)>& value, VARIANT* result) const {
  if (!result) return E_POINTER;
  const RangeRef& area = m_areas.front();
  if (CellCount(area) == 1) return Put(value(area.first), result);
  // More than 16777216 cells are refused before anything is allocated, which stops a read of the
  // whole sheet.
  if (CellCount(area) > 16 * 1048576) return Fail(E_OUTOFMEMORY, u"Not enough memory");
  SAFEARRAYBOUND bounds[2] = {{static_cast<ULONG>(area.Rows()), 1}, {static_cast<ULONG>(area.Columns()), 1}};
  SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 2, bounds);
  if (!array) return E_OUTOFMEMORY;
  for (int32_t r = 0; r < area.Rows(); ++r)
    for (int32_t c = 0; c < area.Columns(); ++c) {
      LONG index[2] = {r + 1, c + 1};
      VARIANT v = value({area.first.row + r, area.first.col + c});
      // SafeArrayPutElement stores a copy, so the local value has to be cleared in each round or
      // its text would leak.
      SafeArrayPutElement(array, index, &v);
      VariantClear(&v);
    }
  VARIANT v = MakeEmpty();
  v.vt = VT_ARRAY | VT_VARIANT;
  v.parray = array;
  return Put(v, result);
}

// Both the value and the formula setters end here. If an entry fails, writing stops, but the cells
// written before it keep their new contents.
HRESULT CRangeObject::WriteValues(const VARIANT& source, bool formula) {
  LIVE_OR_FAIL();
  VARIANT value = MakeEmpty();
  if (FAILED(VariantCopyInd(&value, &source))) return DISP_E_TYPEMISMATCH;
  // An object stands for its default value (a range for its Value).
  if (value.vt == VT_DISPATCH && value.pdispVal) {
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT inner = MakeEmpty();
    HRESULT hr = value.pdispVal->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &inner, nullptr, nullptr);
    VariantClear(&value);
    if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
    value = inner;
  }
  CWorksheet& sheet = Model();
  const RangeRef& area = m_areas.front();
  bool ok = true;
  if (value.vt & VT_ARRAY) {
    SAFEARRAY* array = value.parray;
    UINT dims = SafeArrayGetDim(array);
    VARTYPE type = VT_EMPTY;
    SafeArrayGetVartype(array, &type);
    // The bounds start out as an empty array, so a dimension that is not there has no valid index.
    LONG lower[2] = {0, 0}, upper[2] = {-1, -1};
    for (UINT d = 0; d < dims && d < 2; ++d) {
      SafeArrayGetLBound(array, d + 1, &lower[d]);
      SafeArrayGetUBound(array, d + 1, &upper[d]);
    }
    // A one-dimensional array fills each row alike; cells beyond the array get #N/A, as in Excel.
    for (int32_t r = 0; r < area.Rows() && ok; ++r)
      for (int32_t c = 0; c < area.Columns() && ok; ++c) {
        CellRef cell{area.first.row + r, area.first.col + c};
        // Three values from index 0, written to two rows of four columns, put elements 0 to 2 into
        // each row and #N/A into the fourth column. With two dimensions the first index follows
        // the rows and the second the columns, each from its own lower bound.
        LONG index[2] = {dims == 1 ? lower[0] + c : lower[0] + r, lower[1] + c};
        bool inside = dims == 1 ? index[0] <= upper[0] : index[0] <= upper[0] && index[1] <= upper[1];
        if (!inside || dims > 2) {
          sheet.SetValue(cell, {CCellValue::Type::Error, static_cast<double>(xlErrNA), {}});
          continue;
        }
        VARIANT element = MakeEmpty();
        if (type == VT_VARIANT) {
          ok = SUCCEEDED(SafeArrayGetElement(array, index, &element));
        } else {
          // An array of a fixed type gives the bare value without a type, so the type is set by
          // hand and the value goes into the shared storage of the variant. Arrays of variants
          // bring their type with them.
          element.vt = type;
          ok = SUCCEEDED(SafeArrayGetElement(array, index, &element.llVal));
        }
        if (ok) ok = EnterValue(sheet, cell, element);
        VariantClear(&element);
      }
  } else {
    std::u16string text;
    // Only a single text that starts with "=" and goes on after it is shifted as a formula; a lone
    // "=" goes through EnterValue like any other entry. The test also fills text, which the loops
    // below use.
    bool isFormula = formula && value.vt == VT_BSTR && VariantText(value, text) && text.size() > 1 && text[0] == u'=';
    // One value goes into every cell of every area; one formula moves its relative
    // references with each cell, counted from the first cell of the range.
    const CellRef origin = area.first;
    for (const RangeRef& part : m_areas)
      for (int32_t row = part.first.row; row <= part.last.row && ok; ++row)
        for (int32_t col = part.first.col; col <= part.last.col && ok; ++col) {
          GM_BEGIN_GCC12_STRING_CONCAT
          if (isFormula)
            sheet.SetFormula({row, col}, u"=" + CFormulaShifter::Shift(std::u16string_view(text).substr(1), row - origin.row,
                                                                       col - origin.col));
          else
            ok = EnterValue(sheet, {row, col}, value);
          GM_END_GCC12_STRING_CONCAT
        }
  }
  VariantClear(&value);
  // The book hears of a change even after a failed entry, because earlier cells may already be
  // different.
  m_sheet->Book().Changed();
  return ok ? S_OK : FailProperty(u"set", formula ? u"Formula" : u"Value", u"Range");
}

STDMETHODIMP CRangeObject::get_Value(VARIANT RangeValueDataType, VARIANT* RHS) {
  LIVE_OR_FAIL();
  std::optional<long> kind;
  // A missing kind means the default form; any other kind is refused before a cell is read.
  if (!OptionalLong(RangeValueDataType, kind) || (kind && *kind != Excel::xlRangeValueDefault)) {
    std::fprintf(stderr, "gridmere excel: Range.Value in XML form is not implemented\n");
    return Fail(E_NOTIMPL, u"Range values in XML form are not available here.");
  }
  const CWorksheet& sheet = Model();
  return ReadValues([&](CellRef cell) { return MakeCellValue(sheet.Value(cell)); }, RHS);
}

STDMETHODIMP CRangeObject::put_Value(VARIANT RangeValueDataType, VARIANT RHS) {
  (void)RangeValueDataType;
  return WriteValues(RHS, false);
}

STDMETHODIMP CRangeObject::get_Value2(VARIANT* RHS) {
  LIVE_OR_FAIL();
  const CWorksheet& sheet = Model();
  return ReadValues([&](CellRef cell) { return MakeCellValue(sheet.Value2(cell)); }, RHS);
}

STDMETHODIMP CRangeObject::put_Value2(VARIANT RHS) { return WriteValues(RHS, false); }

STDMETHODIMP CRangeObject::get_Formula(VARIANT* RHS) {
  LIVE_OR_FAIL();
  const CWorksheet& sheet = Model();
  return ReadValues([&](CellRef cell) { return MakeText(sheet.Formula(cell)); }, RHS);
}

STDMETHODIMP CRangeObject::put_Formula(VARIANT RHS) { return WriteValues(RHS, true); }

STDMETHODIMP CRangeObject::get_HasFormula(VARIANT* RHS) {
  LIVE_OR_FAIL();
  const CWorksheet& sheet = Model();
  // The reader refers to sheet, a local reference, so it has to be used up before the method
  // returns, as it is here and in the properties that follow.
  return Put(CellProperty([&](CellRef cell) { return MakeBool(sheet.HasFormula(cell)); }), RHS);
}

STDMETHODIMP CRangeObject::get_Text(VARIANT* RHS) {
  LIVE_OR_FAIL();
  const CWorksheet& sheet = Model();
  return Put(CellProperty([&](CellRef cell) { return MakeText(sheet.Text(cell)); }), RHS);
}

STDMETHODIMP CRangeObject::get_NumberFormat(VARIANT* RHS) {
  LIVE_OR_FAIL();
  const CWorksheet& sheet = Model();
  return Put(CellProperty([&](CellRef cell) { return MakeText(sheet.NumberFormat(cell).Code()); }), RHS);
}

STDMETHODIMP CRangeObject::get_HorizontalAlignment(VARIANT* RHS) {
  LIVE_OR_FAIL();
  const CWorksheet& sheet = Model();
  return Put(CellProperty([&](CellRef cell) { return MakeLong(sheet.Format(cell).alignment.horizontal); }), RHS);
}

STDMETHODIMP CRangeObject::get_VerticalAlignment(VARIANT* RHS) {
  LIVE_OR_FAIL();
  const CWorksheet& sheet = Model();
  return Put(CellProperty([&](CellRef cell) { return MakeLong(sheet.Format(cell).alignment.vertical); }), RHS);
}

STDMETHODIMP CRangeObject::get_IndentLevel(VARIANT* RHS) {
  LIVE_OR_FAIL();
  const CWorksheet& sheet = Model();
  return Put(CellProperty([&](CellRef cell) { return MakeLong(sheet.Format(cell).alignment.indent); }), RHS);
}

STDMETHODIMP CRangeObject::get_Orientation(VARIANT* RHS) {
  LIVE_OR_FAIL();
  const CWorksheet& sheet = Model();
  return Put(CellProperty([&](CellRef cell) { return MakeLong(sheet.Format(cell).alignment.orientation); }), RHS);
}

STDMETHODIMP CRangeObject::get_WrapText(VARIANT* RHS) {
  LIVE_OR_FAIL();
  const CWorksheet& sheet = Model();
  return Put(CellProperty([&](CellRef cell) { return MakeBool(sheet.Format(cell).alignment.wrap); }), RHS);
}

STDMETHODIMP CRangeObject::get_MergeCells(VARIANT* RHS) {
  LIVE_OR_FAIL();
  const CWorksheet& sheet = Model();
  return Put(CellProperty([&](CellRef cell) {
               // The answer is found cell by cell: a merge area with two different corners means
               // that the cell is merged.
               RangeRef merge = sheet.MergeArea(cell);
               return MakeBool(!(merge.first == merge.last));
             }),
             RHS);
}

STDMETHODIMP CRangeObject::get_MergeArea(Excel::Range** RHS) {
  LIVE_OR_FAIL();
  const RangeRef& area = m_areas.front();
  RangeRef merge = Model().MergeArea(area.first);
  // A range inside one merged area gives that area; any other range gives itself.
  bool inside = merge.Contains(area.first) && merge.Contains(area.last);
  return m_sheet->MakeRange({inside ? merge : area}).CopyTo(RHS);
}

STDMETHODIMP CRangeObject::get_Name(VARIANT* RHS) {
  if (!RHS) return E_POINTER;
  LIVE_OR_FAIL();
  CWorkbookObject& book = m_sheet->Book();
  const std::vector<CDefinedName>& names = book.Model().Names();
  for (size_t i = 0; i < names.size(); ++i) {
    size_t sheet = 0;
    std::vector<RangeRef> areas;
    // A name counts only if it refers to this sheet and to exactly the same areas in the same
    // order; a name for a larger range does not match. The first match in the book's list wins,
    // and the name's number counts from 1.
    if (CNameObject::ReferredRange(book.Model(), names[i], sheet, areas) && sheet == m_sheet->Index() && areas == m_areas) {
      auto name = MakeRef<CNameObject>(&book, i, static_cast<long>(i) + 1);
      return Put(MakeObject(name.Get()), RHS);
    }
  }
  // A range without a name is an error and not an empty answer.
  return Fail(kExcelError, u"Application-defined or object-defined error");
}

STDMETHODIMP CRangeObject::get_Resize(VARIANT RowSize, VARIANT ColumnSize, Excel::Range** RHS) {
  LIVE_OR_FAIL();
  const RangeRef& area = m_areas.front();
  std::optional<long> rows, cols;
  if (!OptionalLong(RowSize, rows) || !OptionalLong(ColumnSize, cols) || (rows && *rows < 1) || (cols && *cols < 1))
    return FailProperty(u"get", u"Resize", u"Range");
  // A missing size keeps the area's own. B2 resized to 3 rows and 2 columns ends at row 2 + 3 - 1
  // = 4 and column 3, so it gives B2:C4. The sums are made in 64 bits and tested before they are
  // narrowed.
  int64_t lastRow = area.first.row + int64_t{rows ? *rows : area.Rows()} - 1;
  int64_t lastCol = area.first.col + int64_t{cols ? *cols : area.Columns()} - 1;
  if (!InSheet(lastRow, lastCol)) return FailProperty(u"get", u"Resize", u"Range");
  return m_sheet->MakeRange({{area.first, {static_cast<int32_t>(lastRow), static_cast<int32_t>(lastCol)}}}).CopyTo(RHS);
}

STDMETHODIMP CRangeObject::get_Left(VARIANT* RHS) {
  LIVE_OR_FAIL();
  return Put(MakeDouble(Model().ColumnLeft(m_areas.front().first.col)), RHS);
}

STDMETHODIMP CRangeObject::get_Top(VARIANT* RHS) {
  LIVE_OR_FAIL();
  return Put(MakeDouble(Model().RowTop(m_areas.front().first.row)), RHS);
}

STDMETHODIMP CRangeObject::get_Width(VARIANT* RHS) {
  LIVE_OR_FAIL();
  const RangeRef& area = m_areas.front();
  const CWorksheet& sheet = Model();
  // The right edge of the last column less the left edge of the first gives the width without
  // adding up the columns between them. Further areas do not count.
  double width = sheet.ColumnLeft(area.last.col) + sheet.ColumnWidth(area.last.col) - sheet.ColumnLeft(area.first.col);
  return Put(MakeDouble(width), RHS);
}

STDMETHODIMP CRangeObject::get_Height(VARIANT* RHS) {
  LIVE_OR_FAIL();
  const RangeRef& area = m_areas.front();
  const CWorksheet& sheet = Model();
  // The same difference of edges is used here, from the top of the first row to the bottom of the
  // last.
  double height = sheet.RowTop(area.last.row) + sheet.RowHeight(area.last.row) - sheet.RowTop(area.first.row);
  return Put(MakeDouble(height), RHS);
}

STDMETHODIMP CRangeObject::get_Hidden(VARIANT* RHS) {
  LIVE_OR_FAIL();
  const RangeRef& area = m_areas.front();
  const CWorksheet& sheet = Model();
  bool wholeRows = area.first.col == 1 && area.last.col == kMaxColumns;
  bool wholeColumns = area.first.row == 1 && area.last.row == kMaxRows;
  CSame same;
  // Hidden is answered only for whole rows or whole columns, and a height or width of 0 means
  // hidden. The whole sheet fits both tests and is treated as rows, because they are tested first.
  if (wholeRows) {
    for (int32_t row = area.first.row; row <= area.last.row; ++row) {
      VARIANT v = MakeBool(sheet.RowHeight(row) == 0);
      if (!same.Add(v)) break;
    }
  } else if (wholeColumns) {
    for (int32_t col = area.first.col; col <= area.last.col; ++col) {
      VARIANT v = MakeBool(sheet.ColumnWidth(col) == 0);
      if (!same.Add(v)) break;
    }
  } else {
    return FailProperty(u"get", u"Hidden", u"Range");
  }
  return Put(same.Take(), RHS);
}

}  // namespace gm::xl
