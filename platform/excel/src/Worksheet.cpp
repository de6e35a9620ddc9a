/*
 * Reads, edits and measures one worksheet of the workbook model. Cells are stored sparsely; one
 * without an entry takes its format from its row, then its column, then format 0. Values come from
 * the stored cell or, where it needs calculation, from the formula engine, and edits pass through
 * Touch, which records the cell as changed. Row tops and merged areas rely on tables that
 * BuildIndexes must rebuild after rows or merges change, while the table of cell edges renews
 * itself when the workbook's change count differs.
 */
#include <gm/CompilerWarnings.h>
#include <gm/xl/Workbook.h>
#include <gm/xl/Worksheet.h>

#include "CellTextFit.h"
#include "FormulaEngine.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace gm::xl {
namespace {

// 72 points and 96 pixels to the inch make a pixel 0.75 points, so 20 pixels are 15 points.
constexpr double kPointsPerPixel = 72.0 / 96.0;
// Merged areas taller than this are looked up by scanning instead of a row index.
constexpr int32_t kIndexedMergeRows = 1000;

// Heights are shown in whole pixels.
double SnapToPixel(double points) { return std::round(points / kPointsPerPixel) * kPointsPerPixel; }

// A stored column width (characters of the standard font's widest digit, padding
// included) in whole pixels, as the file format defines it.
double WidthToPixels(double width, int mdw) {
  // With a digit width of 7, a stored width of 9.140625 gives 2340 + 18 = 2358, then 2358 / 256 *
  // 7 = 64.47, cut to 64 pixels. Both truncations are part of the formula; rounding instead would
  // shift some columns by a pixel.
  return std::trunc(((256 * width + std::trunc(128.0 / mdw)) / 256) * mdw);
}

const CBorderLine& Side(const CBorder& border, CellEdge edge) {
  switch (edge) {
    case CellEdge::Left: return border.left;
    case CellEdge::Top: return border.top;
    case CellEdge::Right: return border.right;
    case CellEdge::Bottom: return border.bottom;
  }
  // Reached only by a value outside the four edges, since the function has to return some
  // reference.
  return border.left;
}

CellEdge Opposite(CellEdge edge) {
  switch (edge) {
    case CellEdge::Left: return CellEdge::Right;
    case CellEdge::Top: return CellEdge::Bottom;
    case CellEdge::Right: return CellEdge::Left;
    case CellEdge::Bottom: return CellEdge::Top;
  }
  return edge;
}

// The neighbour across an edge; false at the sheet's border.
bool Neighbour(CellRef cell, CellEdge edge, CellRef& neighbour) {
  neighbour = cell;
  switch (edge) {
    case CellEdge::Left: --neighbour.col; break;
    case CellEdge::Top: --neighbour.row; break;
    case CellEdge::Right: ++neighbour.col; break;
    case CellEdge::Bottom: ++neighbour.row; break;
  }
  // Rows and columns count from 1, so the left neighbour of a cell in column 1 gets column 0 and
  // the result is false. The output then names a cell outside the sheet and must not be used.
  return neighbour.row >= 1 && neighbour.row <= kMaxRows && neighbour.col >= 1 && neighbour.col <= kMaxColumns;
}

// ResolveEdges writes its codes in this order and EdgeLine finds them by the numeric value of the
// edge, so the order must match the enumerators' values.
constexpr CellEdge kEdges[] = {CellEdge::Left, CellEdge::Top, CellEdge::Right, CellEdge::Bottom};

std::u16string ShortestNumber(double value) {
  char buf[40];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  std::u16string text(buf, res.ptr);
  // Excel writes exponents as E+20 and E-05.
  if (size_t e = text.find(u'e'); e != std::u16string::npos) {
    text[e] = u'E';
    if (text[e + 1] != u'-' && text[e + 1] != u'+') text.insert(e + 1, u"+");
    if (text.size() - (e + 2) < 2) text.insert(e + 2, u"0");
  }
  return text;
}

}  // namespace

CWorksheet::CWorksheet(CWorkbook& workbook, std::u16string name) : m_workbook(workbook), m_name(std::move(name)) {}

const CCell* CWorksheet::Find(CellRef cell) const { return m_cells.Find(cell); }

std::optional<RangeRef> CWorksheet::UsedRange() const {
  if (m_cells.empty()) return std::nullopt;
  const auto& rows = m_cells.Rows();
  // Relies on rows in ascending order, each with at least one cell and its cells sorted by column.
  // The row bounds are then known at once, but the column bounds need a look at each row: cells
  // B2, D2 and A5 give A2:D5. Cells stored only for their format count too.
  RangeRef used{{rows.front().row, rows.front().cells.front().col}, {rows.back().row, rows.back().cells.back().col}};
  for (const CCellRows::Row& row : rows) {
    used.first.col = std::min(used.first.col, row.cells.front().col);
    used.last.col = std::max(used.last.col, row.cells.back().col);
  }
  return used;
}

uint32_t CWorksheet::FormatIndex(CellRef cell) const {
  // A stored cell's style is final even when it is 0; the row's and column's styles apply only
  // where no cell is stored.
  if (const CCell* stored = Find(cell)) return stored->style;
  if (auto row = m_rows.find(cell.row); row != m_rows.end() && row->second.style) return *row->second.style;
  if (const CColumnInfo* column = Column(cell.col); column && column->style) return *column->style;
  return 0;
}

const CCellFormat& CWorksheet::Format(CellRef cell) const { return m_workbook.Styles().Format(FormatIndex(cell)); }

const CFont& CWorksheet::Font(CellRef cell) const { return m_workbook.Styles().Font(Format(cell).font); }

const CNumberFormat& CWorksheet::NumberFormat(CellRef cell) const {
  return m_workbook.Styles().NumberFormat(Format(cell).numberFormat);
}

CCellValue CWorksheet::Value2(CellRef cell) const {
  CCellValue value;
  const CCell* stored = Find(cell);
  if (!stored) return value;
  // Asked before the stored value is looked at, so that a cell needing calculation returns the
  // engine's result.
  if (CFormulaEngine::NeedsCalculation(*this, cell)) return CFormulaEngine::CellValue(*this, cell);
  switch (stored->type) {
    case CellType::Empty: break;
    case CellType::Number: value.type = CCellValue::Type::Double; value.number = stored->number; break;
    case CellType::String: value.type = CCellValue::Type::String; value.text = m_workbook.String(stored->string).text; break;
    case CellType::Boolean: value.type = CCellValue::Type::Boolean; value.number = stored->number; break;
    case CellType::Error: value.type = CCellValue::Type::Error; value.number = stored->number; break;
  }
  return value;
}

CCellValue CWorksheet::Value(CellRef cell) const {
  CCellValue value = Value2(cell);
  if (value.type != CCellValue::Type::Double) return value;
  const CNumberFormat& format = NumberFormat(cell);
  // A date-formatted number below 0, or from 2958466 up, isn't turned into a date and normally
  // remains a Double. Otherwise the workbook's serial is converted to an automation date; SetValue
  // converts the other way.
  if (format.IsDate() && value.number >= 0 && value.number < 2958466) {
    value.type = CCellValue::Type::Date;
    value.number = m_workbook.OleDateOf(value.number);
  } else if (format.IsCurrency()) {
    value.type = CCellValue::Type::Currency;
  }
  return value;
}

std::u16string CWorksheet::Text(CellRef cell) const {
  const CCell* stored = Find(cell);
  if (!stored) return {};
  auto numberText = [&](double number) {
    const CNumberFormat& format = NumberFormat(cell);
    std::u16string text = format.Format(number, m_workbook.Date1904());
    // A formatted number that does not fit its cell (its merged area) shows "#"s;
    // General numbers, rotated and shrinking cells and hidden columns keep the text.
    const std::u16string& code = format.Code();
    const std::u16string_view general = u"general";
    // Compares without regard to ASCII case. The four-iterator form also compares lengths, so a
    // longer code that merely begins with General doesn't match.
    if (std::equal(code.begin(), code.end(), general.begin(), general.end(),
                   [](char16_t a, char16_t b) { return (a >= u'A' && a <= u'Z' ? a + 32 : a) == b; }))
      return text;
    const CAlignment& alignment = Format(cell).alignment;
    if (alignment.shrink || (alignment.orientation != xlHorizontal && alignment.orientation != 0)) return text;
    const RangeRef area = MergeArea(cell);
    double width = 0;
    // Hidden columns add 0, so a partly hidden merged area is measured by its visible columns, and
    // the width is 0 only when none is visible.
    for (int32_t col = area.first.col; col <= area.last.col; ++col) width += ColumnWidth(col);
    if (width <= 0) return text;
    return FitNumberText(text, Font(cell), width);
  };
  // Displays calculated results by the same rules as the switch on stored types below; a change to
  // how a type is shown belongs in both places.
  if (CFormulaEngine::NeedsCalculation(*this, cell)) {
    CCellValue value = Value2(cell);
    switch (value.type) {
      case CCellValue::Type::String: return NumberFormat(cell).FormatText(value.text);
      case CCellValue::Type::Boolean: return std::u16string(value.number != 0 ? u"TRUE" : u"FALSE");
      case CCellValue::Type::Error: return ErrorTextOf(static_cast<int32_t>(value.number));
      case CCellValue::Type::Empty: return std::u16string();
      default: return numberText(value.number);
    }
  }
  switch (stored->type) {
    case CellType::Number: return numberText(stored->number);
    case CellType::String: return NumberFormat(cell).FormatText(m_workbook.String(stored->string).text);
    case CellType::Boolean: return std::u16string(stored->number != 0 ? u"TRUE" : u"FALSE");
    case CellType::Error: return ErrorTextOf(static_cast<int32_t>(stored->number));
    case CellType::Empty: break;
  }
  return std::u16string();
}

std::u16string CWorksheet::Formula(CellRef cell) const {
  const CCell* stored = Find(cell);
  if (!stored) return {};
  // Formulas are stored without the leading equals sign, which SetFormula strips, so it is put
  // back here.
  if (!stored->formula.empty()) return u"=" + stored->formula;
  switch (stored->type) {
    // A constant is given in full and not as displayed: 0.5 formatted as a percentage returns 0.5.
    case CellType::Number: return ShortestNumber(stored->number);
    case CellType::String: return m_workbook.String(stored->string).text;
    case CellType::Boolean:
    case CellType::Error: return Text(cell);
    case CellType::Empty: break;
  }
  return {};
}

bool CWorksheet::HasFormula(CellRef cell) const {
  const CCell* stored = Find(cell);
  return stored && !stored->formula.empty();
}

std::vector<CFontRun> CWorksheet::Runs(CellRef cell) const { return Runs(cell, 0, SIZE_MAX); }

std::vector<CFontRun> CWorksheet::Runs(CellRef cell, size_t start, size_t length) const {
  std::vector<CFontRun> runs;
  const CCell* stored = Find(cell);
  if (!stored || stored->type != CellType::String || length == 0) return runs;
  const std::vector<CTextRun>& all = m_workbook.String(stored->string).runs;
  // Stops at SIZE_MAX instead of wrapping: the overload for the whole cell passes SIZE_MAX as
  // length, and with a start of 5 a plain sum would become 4.
  const size_t end = length > SIZE_MAX - start ? SIZE_MAX : start + length;
  // The first run that ends after start; runs lie in text order, apart.
  auto run = std::upper_bound(all.begin(), all.end(), start,
                              [](size_t at, const CTextRun& r) { return at < size_t{r.start} + r.length; });
  const CFont& cellFont = Font(cell);
  // Runs that only overlap the requested stretch are returned whole, with their original start and
  // length. With runs at 0 to 3 and 4 to 9, asking for 2 characters from 3 returns both. A
  // negative font index means that the run uses the cell's font unchanged.
  for (; run != all.end() && run->start < end; ++run)
    runs.push_back({run->start, run->length, run->font >= 0 ? m_workbook.RunFont(run->font).Over(cellFont) : cellFont});
  return runs;
}

const CBorderLine& CWorksheet::ResolveEdge(CellRef cell, CellEdge edge) const {
  const CStyleTable& styles = m_workbook.Styles();
  const CBorderLine& own = Side(styles.Border(Format(cell).border), edge);
  CellRef neighbour;
  // The line between two cells may be stored on either of them: A1's right side or B1's left. The
  // cell's own line wins, and the neighbour's facing side counts only where the cell has none. At
  // the sheet's border the own side is returned even if empty.
  if (own.lineStyle != xlLineStyleNone || !Neighbour(cell, edge, neighbour)) return own;
  return Side(styles.Border(Format(neighbour).border), Opposite(edge));
}

void CWorksheet::ResolveEdges() const {
  // Marked as resolved before the early returns below, so a sheet that gets no table isn't
  // examined again on each lookup. Its empty codes send EdgeLine to ResolveEdge.
  m_edges = CEdgeTable{true, m_workbook.ChangeCount(), {}, {}};
  std::optional<RangeRef> used = UsedRange();
  if (!used) return;
  // The used range and the cells around it, whose sides its cells' lines may be.
  const RangeRef area{{std::max(1, used->first.row - 1), std::max(1, used->first.col - 1)},
                      {std::min(kMaxRows, used->last.row + 1), std::min(kMaxColumns, used->last.col + 1)}};
  const size_t rows = static_cast<size_t>(area.Rows()), columns = static_cast<size_t>(area.Columns());
  // Keeps the table in proportion to the stored cells. Two cells in opposite corners of the sheet
  // span over 17 billion positions against a limit of 4 * 2 + 65536 = 65544, so such a sheet is
  // resolved cell by cell.
  if (rows * columns > 4 * m_cells.size() + 65536) return;
  // The border of each cell's format over the area and one more ring (index 0 the ring).
  const size_t ringColumns = columns + 2;
  // The extra ring supplies the neighbours of the area's outermost cells, so the loop below can
  // look across an edge without testing bounds. Indexes are shifted by one: the area's first cell
  // is at row 1, column 1.
  std::vector<uint32_t> own((rows + 2) * ringColumns, 0);
  for (size_t r = 0; r < rows + 2; ++r)
    for (size_t c = 0; c < ringColumns; ++c) {
      const CellRef at{area.first.row + static_cast<int32_t>(r) - 1, area.first.col + static_cast<int32_t>(c) - 1};
      // Ring positions beyond the sheet keep 0; they aren't read, because Neighbour returns false
      // for them.
      if (at.row >= 1 && at.row <= kMaxRows && at.col >= 1 && at.col <= kMaxColumns) own[r * ringColumns + c] = Format(at).border;
    }
  const CStyleTable& styles = m_workbook.Styles();
  m_edges.area = area;
  m_edges.codes.resize(rows * columns * 4);
  uint32_t* code = m_edges.codes.data();
  for (size_t r = 0; r < rows; ++r)
    for (size_t c = 0; c < columns; ++c) {
      const CellRef at{area.first.row + static_cast<int32_t>(r), area.first.col + static_cast<int32_t>(c)};
      const uint32_t border = own[(r + 1) * ringColumns + c + 1];
      // Packs the deciding border's index and the side to use into one number, with the side in
      // the low two bits. Border 5 with side number 2 becomes 5 << 2 | 2 = 22, which EdgeLine
      // splits into 22 >> 2 = 5 and 22 & 3 = 2. Where the neighbour decides, its border and its
      // opposite side are stored.
      for (CellEdge edge : kEdges) {
        CellRef neighbour;
        *code++ = Side(styles.Border(border), edge).lineStyle != xlLineStyleNone || !Neighbour(at, edge, neighbour)
                      ? border << 2 | static_cast<uint32_t>(edge)
                      : own[static_cast<size_t>(neighbour.row - area.first.row + 1) * ringColumns +
                            static_cast<size_t>(neighbour.col - area.first.col + 1)] << 2 |
                            static_cast<uint32_t>(Opposite(edge));
      }
    }
}

const CBorderLine& CWorksheet::EdgeLine(CellRef cell, CellEdge edge) const {
  // The table refers to borders by index and reflects the formats at one change count, so another
  // count makes it stale and it is rebuilt before use.
  if (!m_edges.resolved || m_edges.changeCount != m_workbook.ChangeCount()) ResolveEdges();
  // Gives the same answer as the table by the slower way, for sheets without one and for cells
  // outside its area.
  if (m_edges.codes.empty() || !m_edges.area.Contains(cell)) return ResolveEdge(cell, edge);
  const size_t index = static_cast<size_t>(cell.row - m_edges.area.first.row) * static_cast<size_t>(m_edges.area.Columns()) +
                       static_cast<size_t>(cell.col - m_edges.area.first.col);
  const uint32_t code = m_edges.codes[index * 4 + static_cast<size_t>(edge)];
  return Side(m_workbook.Styles().Border(code >> 2), static_cast<CellEdge>(code & 3));
}

CCell& CWorksheet::Touch(CellRef cell) {
  // Must be read before Emplace: afterwards the lookup would find the new entry itself, and the
  // format inherited from the row or column would be lost.
  const uint32_t style = FormatIndex(cell);
  auto [stored, added] = m_cells.Emplace(cell);
  if (added) stored->style = style;
  m_changed.insert(cell.Key());
  m_workbook.MarkChanged();
  return *stored;
}

void CWorksheet::SetValue(CellRef cell, const CCellValue& value) {
  uint32_t style = FormatIndex(cell);
  CCell& stored = Touch(cell);
  // Resetting the whole cell drops the old formula along with the old value. It resets the style
  // too, which is why that was saved first and is put back.
  stored = CCell{};
  stored.style = style;
  switch (value.type) {
    case CCellValue::Type::Empty: break;
    case CCellValue::Type::Double:
    case CCellValue::Type::Currency: stored.type = CellType::Number; stored.number = value.number; break;
    case CCellValue::Type::Date: stored.type = CellType::Number; stored.number = m_workbook.SerialOf(value.number); break;
    case CCellValue::Type::String: stored.type = CellType::String; stored.string = m_workbook.AddString(value.text); break;
    // Any nonzero number is stored as 1, so automation's -1 for true becomes 1.
    case CCellValue::Type::Boolean: stored.type = CellType::Boolean; stored.number = value.number != 0 ? 1 : 0; break;
    case CCellValue::Type::Error: stored.type = CellType::Error; stored.number = value.number; break;
  }
}

void CWorksheet::SetFormula(CellRef cell, std::u16string_view formula) {
  if (!formula.empty() && formula.front() == u'=') formula.remove_prefix(1);
  uint32_t style = FormatIndex(cell);
  CCell& stored = Touch(cell);
  stored = CCell{};
  stored.style = style;
  // No value is stored with the formula. An empty text or a lone equals sign leaves the formula
  // empty, and HasFormula is then false.
  stored.formula = std::u16string(formula);
}

// The cell stays stored, empty but with its format, so it still counts in UsedRange.
void CWorksheet::ClearContents(CellRef cell) { SetValue(cell, CCellValue{}); }

const CColumnInfo* CWorksheet::Column(int32_t col) const {
  // Finds the first range that starts after the column, so only the one before it can contain the
  // column. This needs ranges that are sorted and don't overlap. With ranges 2 to 4 and 7 to 9,
  // column 5 steps back to the first, lies past its end and gives null.
  auto it = std::upper_bound(m_columns.begin(), m_columns.end(), col, [](int32_t c, const CColumnInfo& info) { return c < info.first; });
  if (it == m_columns.begin()) return nullptr;
  --it;
  return col <= it->last ? &*it : nullptr;
}

double CWorksheet::DefaultColumnPixels() const {
  int mdw = m_workbook.MaxDigitWidth();
  if (m_defaultColumnWidth >= 0) return WidthToPixels(m_defaultColumnWidth, mdw);
  // Without a default width, Excel pads the base width by 5 pixels and rounds up to a
  // multiple of 8: 64 pixels for 8 digits of Calibri 11.
  return std::ceil((m_baseColumnWidth * mdw + 5) / 8.0) * 8;
}

double CWorksheet::ColumnPixels(int32_t col) const {
  const CColumnInfo* info = Column(col);
  // Hiding wins over a stored width, which the column keeps for when it is shown again.
  if (info && info->hidden) return 0;
  if (info && info->width >= 0) return WidthToPixels(info->width, m_workbook.MaxDigitWidth());
  return DefaultColumnPixels();
}

double CWorksheet::ColumnWidth(int32_t col) const { return ColumnPixels(col) * kPointsPerPixel; }

double CWorksheet::StandardWidth() const { return DefaultColumnPixels() * kPointsPerPixel; }

double CWorksheet::ColumnLeft(int32_t col) const {
  double standard = DefaultColumnPixels();
  // Starts as if all columns before this one had the standard width, then adds each range's
  // difference. With a standard of 64 pixels and columns 2 to 3 at 100, column 3 starts at 2 * 64
  // + 1 * 36 = 164 pixels, or 123 points.
  double pixels = (col - 1) * standard;
  for (const CColumnInfo& info : m_columns) {
    // Ranges are sorted, so none after this one can matter. The count below is cut at col - 1 for
    // a range that reaches past the column.
    if (info.first >= col) break;
    int32_t count = std::min(info.last, col - 1) - info.first + 1;
    pixels += count * (ColumnPixels(info.first) - standard);
  }
  return pixels * kPointsPerPixel;
}

double CWorksheet::StandardHeight() const {
  return SnapToPixel(m_defaultRowHeight > 0 ? m_defaultRowHeight : m_workbook.FontRowHeight());
}

double CWorksheet::RowHeight(int32_t row) const {
  auto it = m_rows.find(row);
  // The hidden default applies only to rows without an entry; a row with one is shown unless it is
  // hidden itself.
  if (it == m_rows.end()) return m_rowsHiddenByDefault ? 0 : StandardHeight();
  if (it->second.hidden) return 0;
  return it->second.height >= 0 ? SnapToPixel(it->second.height) : StandardHeight();
}

double CWorksheet::RowTop(int32_t row) const {
  double standard = m_rowsHiddenByDefault ? 0 : StandardHeight();
  // The rows of their own height before this one, each with the difference it makes.
  auto it = std::lower_bound(m_rowOffsets.begin(), m_rowOffsets.end(), row,
                             [](const std::pair<int32_t, double>& entry, int32_t r) { return entry.first < r; });
  // Each entry holds the running sum up to and including its row, so the last entry before this
  // row gives the whole correction. With a standard of 15 and row 3 at 30, the only entry is (3,
  // 15): row 3 starts at 30, and row 4 at 45 + 15 = 60.
  double extra = it == m_rowOffsets.begin() ? 0 : std::prev(it)->second;
  return (row - 1) * standard + extra;
}

// Rebuilds the tables behind RowTop and MergeArea from scratch and discards the edge table. The
// merge tables hold positions in m_merges, so reordering or removing merges without a rebuild
// would make them point at the wrong areas.
void CWorksheet::BuildIndexes() {
  m_edges = CEdgeTable{};
  m_rowOffsets.clear();
  // Must be the same standard that RowTop multiplies by, since the sums are differences from it.
  double standard = m_rowsHiddenByDefault ? 0 : StandardHeight(), sum = 0;
  for (const auto& [row, info] : m_rows) {
    double difference = RowHeight(row) - standard;
    if (difference == 0) continue;
    sum += difference;
    m_rowOffsets.emplace_back(row, sum);
  }
  m_mergesByRow.clear();
  m_tallMerges.clear();
  // An area of up to 1000 rows is listed under each row it covers, so a lookup sees only its own
  // row's areas. A taller one, such as a merged full column, would need an entry for each of its
  // rows and goes to the scanned list.
  for (size_t i = 0; i < m_merges.size(); ++i)
    if (m_merges[i].Rows() > kIndexedMergeRows)
      m_tallMerges.push_back(i);
    else
      for (int32_t row = m_merges[i].first.row; row <= m_merges[i].last.row; ++row) m_mergesByRow[row].push_back(i);
}

RangeRef CWorksheet::MergeArea(CellRef cell) const {
  if (auto it = m_mergesByRow.find(cell.row); it != m_mergesByRow.end())
    for (size_t index : it->second)
      if (m_merges[index].Contains(cell)) return m_merges[index];
  for (size_t index : m_tallMerges)
    if (m_merges[index].Contains(cell)) return m_merges[index];
  // An unmerged cell is its own area, so callers can loop over the result without a special case.
  return RangeRef{cell, cell};
}

std::vector<RangeRef> CWorksheet::PrintArea() const {
  // Defined names refer to their sheet by its position in the workbook, so this sheet's position
  // is looked up first.
  int32_t index = -1;
  for (size_t i = 0; i < m_workbook.SheetCount(); ++i)
    if (&m_workbook.Sheet(i) == this) index = static_cast<int32_t>(i);
  for (const CDefinedName& name : m_workbook.Names()) {
    if (name.sheet != index || name.name != u"_xlnm.Print_Area") continue;
    // A name whose formula isn't a plain list of areas is passed over, and without a usable one
    // the result is empty.
    if (auto areas = CAddress::ParseList(name.formula, u',')) return *areas;
  }
  return {};
}

std::u16string CWorksheet::PrintAreaText() const {
  std::u16string text;
  // The comma is added only once there is text, so a single area has none and a sheet without a
  // print area gives an empty string.
  GM_BEGIN_GCC12_STRING_CONCAT
  for (const RangeRef& area : PrintArea()) text += (text.empty() ? u"" : u",") + CAddress::Format(area);
  GM_END_GCC12_STRING_CONCAT
  return text;
}

}  // namespace gm::xl
