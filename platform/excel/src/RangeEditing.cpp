// The members of Range that change the sheet beyond values: alignments and wrapping,
// merging, inserting and deleting cells, fitting columns and rows, comments and
// hyperlinks.
#include "RangeObject.h"

#include <gm/TextMeasure.h>
#include <gm/xl/XlError.h>
#include <windows.h>

#include "CellFormatEdit.h"
#include "CommentObject.h"
#include "ExcelApplication.h"
#include "HyperlinksObject.h"
#include "WorkbookObject.h"

#include <cmath>

namespace gm::xl {
namespace {

constexpr long xlShiftDown = -4121;
constexpr long xlShiftToRight = -4161;
constexpr long xlShiftUp = -4162;
constexpr long xlShiftToLeft = -4159;
// This is 4/3, so a text measured at 12 points is 16 pixels wide.
constexpr double kPixelsPerPoint = 96.0 / 72.0;
// Excel's room around a fitted column's text, in pixels.
constexpr double kColumnPadding = 5;

// It returns from the method it stands in, so it fits only members that give an HRESULT and have
// m_sheet. It has to come before the first use of Model(). get_Comment and raw_AddComment clear
// their out pointer before it, so that a failed call leaves no stale pointer with the caller.
#define LIVE_OR_FAIL() \
  if (!m_sheet->IsLive()) return FailDisconnected()

bool WholeRows(const RangeRef& area) { return area.first.col == 1 && area.last.col == kMaxColumns; }
bool WholeColumns(const RangeRef& area) { return area.first.row == 1 && area.last.row == kMaxRows; }

// A missing value and one that is no number both fail as a refused set of the named property, and
// number then keeps what it had.
HRESULT LongValue(const VARIANT& value, long& number, const char16_t* property) {
  std::optional<long> read;
  if (IsMissing(value) || !OptionalLong(value, read) || !read) return FailProperty(u"set", property, u"Range");
  number = *read;
  return S_OK;
}

// The lines a cell's text takes: its own line breaks, and with wrapping the words that
// no longer fit the width.
std::vector<std::u16string> Lines(const std::u16string& text, const CFont& font, bool wrap, double widthPixels) {
  // There is at least one line in the result: an empty text gives one empty line, and "a\nb\n"
  // gives three, the last one empty. The row fitting relies on this when it multiplies the count
  // by the height of a line.
  std::vector<std::u16string> lines;
  size_t start = 0;
  while (true) {
    size_t end = text.find(u'\n', start);
    std::u16string line = text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    if (!wrap) {
      lines.push_back(line);
    } else {
      // Words are added for as long as they fit. With a width of 50, if "aa bb" measures 44 and
      // "aa bb cc" measures 68, "cc" starts the second line. A word wider than the column is not
      // split; it gets a line to itself.
      std::u16string current;
      size_t i = 0;
      // i may equal the size, so an empty line still passes through once and a line that ends in a
      // space gets a last empty word. The break after the last word ends the loop.
      while (i <= line.size()) {
        size_t space = line.find(u' ', i);
        std::u16string word = line.substr(i, space == std::u16string::npos ? std::u16string::npos : space - i);
        std::u16string tried = current.empty() ? word : current + u" " + word;
        double pixels = MeasureTextWidthPoints(font.name, font.size, font.bold, font.italic, tried) * kPixelsPerPoint;
        if (!current.empty() && pixels > widthPixels) {
          lines.push_back(current);
          current = word;
        } else {
          current = tried;
        }
        if (space == std::u16string::npos) break;
        i = space + 1;
      }
      lines.push_back(current);
    }
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  return lines;
}

// A cell outside any merge is taken to have just itself as its merge area, so two different
// corners mean a real merge.
bool IsMerged(const CWorksheet& sheet, CellRef cell) {
  RangeRef merge = sheet.MergeArea(cell);
  return !(merge.first == merge.last);
}

// The cells of the sheet that hold something, inside the area.
std::vector<CellRef> StoredCells(const CWorksheet& sheet, const RangeRef& area) {
  // This walks the cells the sheet stores and not the positions of the area, so a whole column
  // costs no more than a small range. The callers only count the cells or sort them into maps, so
  // their order does not matter.
  std::vector<CellRef> cells;
  for (const auto& [key, cell] : sheet.Cells()) {
    CellRef at = CellRef::FromKey(key);
    if (area.Contains(at) && cell.type != CellType::Empty) cells.push_back(at);
  }
  return cells;
}

}  // namespace

// Only the axis is decided here; the caller knows whether cells come or go. For a missing
// direction, 2 rows by 3 columns move vertically, 5 rows by 2 columns sideways, and a square
// vertically. The whole sheet counts as whole rows, because that test comes first.
HRESULT CRangeObject::ShiftOf(const VARIANT& shift, bool& vertical, const char16_t* method) const {
  std::optional<long> value;
  if (!OptionalLong(shift, value)) return FailMethod(method, u"Range");
  const RangeRef& area = m_areas.front();
  if (!value) {
    // Without a direction Excel decides by the range's shape.
    vertical = WholeRows(area) || (!WholeColumns(area) && area.Columns() >= area.Rows());
    return S_OK;
  }
  // Both directions of an axis are accepted for either method, so xlShiftDown given to Delete
  // works like xlShiftUp. Any other number is refused before the sheet is touched.
  if (*value == xlShiftDown || *value == xlShiftUp) vertical = true;
  else if (*value == xlShiftToRight || *value == xlShiftToLeft) vertical = false;
  else return FailMethod(method, u"Range");
  return S_OK;
}

STDMETHODIMP CRangeObject::raw_Insert(VARIANT Shift, VARIANT CopyOrigin, VARIANT* RHS) {
  (void)CopyOrigin;  // the inserted cells take no format from their neighbours here
  LIVE_OR_FAIL();
  if (m_areas.size() != 1) return Fail(kExcelError, u"This command cannot be used on multiple selections.");
  bool down = true;
  if (HRESULT hr = ShiftOf(Shift, down, u"Insert"); FAILED(hr)) return hr;
  std::u16string why;
  try {
    // The model can refuse in two ways, by returning false with the reason in why or by throwing
    // CXlError. Both become a failed HRESULT with the text, since a C++ exception must not cross
    // the COM boundary. The book is told of a change only after success.
    if (!Model().InsertCells(m_areas.front(), down, why)) return Fail(kExcelError, why);
  } catch (const CXlError& fault) {
    return Fail(kExcelError, fault.Message());
  }
  m_sheet->Book().Changed();
  return Put(MakeBool(true), RHS);
}

STDMETHODIMP CRangeObject::raw_Delete(VARIANT Shift, VARIANT* RHS) {
  LIVE_OR_FAIL();
  if (m_areas.size() != 1) return Fail(kExcelError, u"This command cannot be used on multiple selections.");
  bool up = true;
  if (HRESULT hr = ShiftOf(Shift, up, u"Delete"); FAILED(hr)) return hr;
  std::u16string why;
  try {
    // The outcome is handled as in raw_Insert: a refusal leaves through one of the two failure
    // returns, and Changed() is reached only when the cells are gone.
    if (!Model().DeleteCells(m_areas.front(), up, why)) return Fail(kExcelError, why);
  } catch (const CXlError& fault) {
    return Fail(kExcelError, fault.Message());
  }
  m_sheet->Book().Changed();
  return Put(MakeBool(true), RHS);
}

STDMETHODIMP CRangeObject::raw_Merge(VARIANT Across) {
  LIVE_OR_FAIL();
  bool across = OptionalBool(Across, false);
  CWorksheet& sheet = Model();
  for (const RangeRef& area : m_areas) {
    std::vector<RangeRef> merges;
    // With Across, B2:D4 becomes the three merges B2:D2, B3:D3 and B4:D4; without it the area is
    // one merge.
    if (across)
      for (int32_t row = area.first.row; row <= area.last.row; ++row) merges.push_back({{row, area.first.col}, {row, area.last.col}});
    else
      merges.push_back(area);
    for (const RangeRef& merge : merges) {
      // Values beyond the upper-left cell are lost: Excel asks first while it shows alerts.
      size_t values = 0;
      // The count is taken before Merge, while the other values are still there. The upper-left
      // cell does not count, so an area with a value only there merges without a question. The
      // question comes once for each merge, so with Across it can appear for several rows.
      for (CellRef cell : StoredCells(sheet, merge)) values += cell == merge.first ? 0 : 1;
      if (values && m_sheet->Book().App().AlertsShown() &&
          m_sheet->Book().App().Ask(u"Merging cells only keeps the upper-left value and discards other values.",
                                    MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return Fail(kExcelError, u"Merge method of Range class failed");
      sheet.Merge(merge);
    }
  }
  m_sheet->Book().Changed();
  return S_OK;
}

STDMETHODIMP CRangeObject::put_HorizontalAlignment(VARIANT RHS) {
  LIVE_OR_FAIL();
  long value = 0;
  if (HRESULT hr = LongValue(RHS, value, u"HorizontalAlignment"); FAILED(hr)) return hr;
  // The number is checked against the known alignments before any format is edited, so an unknown
  // one leaves every cell as it was.
  if (value != xlHAlignGeneral && value != xlHAlignLeft && value != xlHAlignCenter && value != xlHAlignRight &&
      value != xlHAlignFill && value != xlHAlignJustify && value != xlHAlignCenterAcrossSelection && value != xlHAlignDistributed)
    return FailProperty(u"set", u"HorizontalAlignment", u"Range");
  return EditFormats(*m_sheet, m_areas, [&](CFormatParts& parts) { parts.format.alignment.horizontal = value; },
                     u"HorizontalAlignment");
}

STDMETHODIMP CRangeObject::put_VerticalAlignment(VARIANT RHS) {
  LIVE_OR_FAIL();
  long value = 0;
  if (HRESULT hr = LongValue(RHS, value, u"VerticalAlignment"); FAILED(hr)) return hr;
  if (value != xlVAlignTop && value != xlVAlignCenter && value != xlVAlignBottom && value != xlVAlignJustify &&
      value != xlVAlignDistributed)
    return FailProperty(u"set", u"VerticalAlignment", u"Range");
  return EditFormats(*m_sheet, m_areas, [&](CFormatParts& parts) { parts.format.alignment.vertical = value; },
                     u"VerticalAlignment");
}

STDMETHODIMP CRangeObject::put_WrapText(VARIANT RHS) {
  LIVE_OR_FAIL();
  VARIANT flag = MakeEmpty();
  // The conversion lets numbers and texts such as "True" through as well as real booleans; any
  // number but 0 turns wrapping on. Null cannot be converted and fails.
  if (IsMissing(RHS) || FAILED(VariantChangeType(&flag, &RHS, 0, VT_BOOL))) return FailProperty(u"set", u"WrapText", u"Range");
  bool wrap = flag.boolVal != VARIANT_FALSE;
  return EditFormats(*m_sheet, m_areas, [&](CFormatParts& parts) { parts.format.alignment.wrap = wrap; }, u"WrapText");
}

STDMETHODIMP CRangeObject::raw_AutoFit(VARIANT* RHS) {
  LIVE_OR_FAIL();
  // Fitting needs a range that counts in columns or rows, as Columns, Rows, EntireColumn and
  // EntireRow give it. A plain range of cells fails.
  if (m_mode == RangeMode::Cells) return Fail(kExcelError, u"AutoFit method of Range class failed");
  CWorksheet& sheet = Model();
  for (const RangeRef& area : m_areas) {
    std::vector<CellRef> cells = StoredCells(sheet, area);
    if (m_mode == RangeMode::Columns) {
      // The widest text of each column; a column without text gets the standard width.
      std::map<int32_t, double> widest;
      for (CellRef cell : cells) {
        // The text of a merged cell spreads over the whole merge, so it must not widen the one
        // column it is stored in.
        if (IsMerged(sheet, cell)) continue;
        const CFont& font = sheet.Font(cell);
        // Wrapping is off here, because the width is what is being looked for; only the text's own
        // line breaks divide it.
        for (const std::u16string& line : Lines(sheet.Text(cell), font, false, 0)) {
          double pixels = std::ceil(MeasureTextWidthPoints(font.name, font.size, font.bold, font.italic, line) * kPixelsPerPoint);
          widest[cell.col] = std::max(widest[cell.col], pixels);
        }
      }
      if (area.Columns() > 16384) return FailMethod(u"AutoFit", u"Range");
      int mdw = sheet.Workbook().MaxDigitWidth();
      for (int32_t col = area.first.col; col <= area.last.col; ++col) {
        auto it = widest.find(col);
        if (it == widest.end() || it->second == 0) {
          sheet.SetColumnWidth(col, -1);
          continue;
        }
        double pixels = it->second + kColumnPadding;
        // The width is in digits of the standard font, cut down to a 256th. With a widest text of
        // 45 pixels and a digit of 7, 50 / 7 is 7.1428 and becomes 1828 / 256 = 7.140625.
        sheet.SetColumnWidth(col, std::trunc(pixels / mdw * 256) / 256);
      }
    } else {
      // The tallest cell of each row: its lines, each as high as a row of its font (the
      // font's height in whole pixels and a pixel above and below).
      std::map<int32_t, double> tallest;
      for (CellRef cell : cells) {
        if (IsMerged(sheet, cell)) continue;
        const CFont& font = sheet.Font(cell);
        bool wrap = sheet.Format(cell).alignment.wrap;
        // Wrapping is measured in the width left for text, so the column's points become pixels
        // and the padding comes off.
        double width = sheet.ColumnWidth(cell.col) * kPixelsPerPoint - kColumnPadding;
        size_t lines = Lines(sheet.Text(cell), font, wrap, width).size();
        double linePixels = FontLineHeightPoints(font.name, font.size, font.bold, font.italic) * kPixelsPerPoint;
        // A line height of 20 pixels gives 22 with the two extra ones, or 16.5 points, and two
        // such lines give 33. The small amount taken off before rounding up keeps a 20 with a tiny
        // floating-point excess from becoming 21.
        double points = static_cast<double>(lines) * (std::ceil(linePixels - 1e-9) + 2) * 0.75;
        tallest[cell.row] = std::max(tallest[cell.row], points);
      }
      // A very large area without text is passed over as a whole instead of row by row, and its
      // heights stay as they are.
      if (area.Rows() > 65536 && tallest.empty()) continue;
      for (int32_t row = area.first.row; row <= area.last.row; ++row) {
        auto it = tallest.find(row);
        double standard = sheet.StandardHeight();
        // A row without text, or one that would come out at the standard height, goes back to that
        // height through -1 and not through a fixed number. Rows already there are left untouched.
        if (it == tallest.end() || std::abs(it->second - standard) < 1e-9) {
          if (sheet.RowHeight(row) != standard) sheet.SetRowHeight(row, -1);
          continue;
        }
        // Excel allows no row higher than 409.5 points, so a cell with many lines is cut off
        // there.
        sheet.SetRowHeight(row, std::min(it->second, 409.5));
      }
    }
  }
  m_sheet->Book().Changed();
  return Put(MakeBool(true), RHS);
}

STDMETHODIMP CRangeObject::get_Comment(Excel::Comment** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  LIVE_OR_FAIL();
  CellRef cell = m_areas.front().first;
  try {
    // A cell without a comment is no error: the call succeeds with the null pointer set above.
    // Only the first cell of the first area is asked.
    if (!Model().Comments().count(cell.Key())) return S_OK;  // Nothing
  } catch (const CXlError& fault) {
    return Fail(kExcelError, fault.Message());
  }
  return MakeRef<CCommentObject>(this, m_sheet.Get(), cell).CopyTo(RHS);
}

STDMETHODIMP CRangeObject::raw_AddComment(VARIANT Text, Excel::Comment** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  LIVE_OR_FAIL();
  std::u16string text;
  // A missing text gives an empty comment, while a value that cannot be read as text fails before
  // the sheet is changed.
  if (!IsMissing(Text) && !VariantText(Text, text)) return FailMethod(u"AddComment", u"Range");
  CellRef cell = m_areas.front().first;
  try {
    if (Model().Comments().count(cell.Key())) return FailMethod(u"AddComment", u"Range");  // delete it first, as in Excel
    Model().SetComment(cell, text);
  } catch (const CXlError& fault) {
    return Fail(kExcelError, fault.Message());
  }
  m_sheet->Book().Changed();
  return MakeRef<CCommentObject>(this, m_sheet.Get(), cell).CopyTo(RHS);
}

STDMETHODIMP CRangeObject::raw_ClearComments() {
  LIVE_OR_FAIL();
  CWorksheet& sheet = Model();
  try {
    // The cells are gathered first, because removing comments while walking the map that holds
    // them could invalidate the loop.
    std::vector<CellRef> cells;
    for (const auto& [key, text] : sheet.Comments())
      for (const RangeRef& area : m_areas)
        if (area.Contains(CellRef::FromKey(key))) cells.push_back(CellRef::FromKey(key));
    for (CellRef cell : cells) sheet.SetComment(cell, std::nullopt);
    if (!cells.empty()) m_sheet->Book().Changed();
  } catch (const CXlError& fault) {
    return Fail(kExcelError, fault.Message());
  }
  return S_OK;
}

STDMETHODIMP CRangeObject::get_Hyperlinks(Excel::Hyperlinks** RHS) {
  LIVE_OR_FAIL();
  // The hyperlinks get all areas of the range, unlike the comment members, which look at one cell.
  return MakeRef<CHyperlinksObject>(this, m_sheet.Get(), m_areas).CopyTo(RHS);
}

}  // namespace gm::xl
