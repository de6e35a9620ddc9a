/*
 * Works out what a format property is over a set of areas, and which fonts a cell's text uses.
 * ForEachCell walks the cells and cuts large areas down to their used part plus one cell outside
 * it. Gather and GatherBorder feed each cell's value to CSame and stop as soon as it reports that
 * more cells are not needed. For borders, BorderStrip first turns an Excel border index into the
 * cells to visit and the side to read.
 */
#include "CellFormats.h"

#include <algorithm>

namespace gm::xl {
namespace {

// Larger areas are cut down to the used range; a full column, with 1,048,576 rows, is already
// above this.
constexpr int64_t kCellByCellLimit = 300000;

int64_t CellCount(const RangeRef& area) { return int64_t{area.Rows()} * area.Columns(); }

std::optional<RangeRef> Intersect(const RangeRef& a, const RangeRef& b) {
  RangeRef r{{std::max(a.first.row, b.first.row), std::max(a.first.col, b.first.col)},
             {std::min(a.last.row, b.last.row), std::min(a.last.col, b.last.col)}};
  if (r.first.row > r.last.row || r.first.col > r.last.col) return std::nullopt;
  return r;
}

bool Visit(const RangeRef& area, CFunctionRef<bool(CellRef)> visit) {
  for (int32_t row = area.first.row; row <= area.last.row; ++row)
    for (int32_t col = area.first.col; col <= area.last.col; ++col)
      if (!visit({row, col})) return false;
  return true;
}


}  // namespace

// Returns false as soon as visit does, and true when the walk reached its end. Cells shared by
// overlapping areas are visited once for each area.
bool ForEachCell(const CWorksheet& sheet, const std::vector<RangeRef>& areas, CFunctionRef<bool(CellRef)> visit) {
  std::optional<RangeRef> used;
  bool usedKnown = false;
  for (const RangeRef& area : areas) {
    if (CellCount(area) <= kCellByCellLimit) {
      if (!Visit(area, visit)) return false;
      continue;
    }
    // The used range is fetched at the first large area and kept for the rest, as it is the same
    // for the whole sheet.
    if (!usedKnown) {
      used = sheet.UsedRange();
      usedKnown = true;
    }
    std::optional<RangeRef> inner = used ? Intersect(area, *used) : std::nullopt;
    if (inner && !Visit(*inner, visit)) return false;
    // One cell beyond the cells the sheet holds stands for all the others.
    CellRef outside = area.first;
    // For column A with A1:C10 in use, A1 to A10 were visited and A1 is among them, so A11 is
    // taken instead. If the used rows reach the area's end, the column after the used ones is
    // tried; if those reach it too, no cell is left over. When the first cell lies outside the
    // used part, it serves as it is.
    if (inner && inner->Contains(outside)) {
      if (used->last.row < area.last.row) outside = {used->last.row + 1, area.first.col};
      else if (used->last.col < area.last.col) outside = {area.first.row, used->last.col + 1};
      else continue;
    }
    if (!visit(outside)) return false;
  }
  return true;
}

std::optional<CellRef> SingleCell(const std::vector<RangeRef>& areas) {
  if (areas.size() != 1 || !(areas.front().first == areas.front().last)) return std::nullopt;
  return areas.front().first;
}

// A single cell's value is returned directly, without the comparison. The caller owns the returned
// VARIANT and has to clear it.
VARIANT Gather(const CWorksheet& sheet, const std::vector<RangeRef>& areas, CFunctionRef<VARIANT(CellRef)> value) {
  if (std::optional<CellRef> cell = SingleCell(areas)) return value(*cell);
  CSame same;
  ForEachCell(sheet, areas, [&](CellRef cell) {
    VARIANT v = value(cell);
    bool more = same.Add(v);
    VariantClear(&v);
    return more;
  });
  return same.Take();
}

std::u16string CharacterText(const CWorksheet& sheet, CellRef cell, size_t start, size_t length) {
  // Guards substr, which throws when start is past the end. For "abc", start 5 gives an empty
  // text, and start 1 with length 10 gives "bc".
  auto part = [&](const std::u16string& text) { return start < text.size() ? text.substr(start, length) : std::u16string(); };
  const CCell* stored = sheet.Find(cell);
  if (stored && stored->type == CellType::String) return part(sheet.Workbook().String(stored->string).text);
  return part(sheet.Text(cell));
}

// Lists the fonts in text order, filling the gaps between runs with the cell's font. For start 2,
// length 6 and one run over characters 4 and 5, the result is cell font, run font, cell font.
// Equal neighbours are not merged, and the runs are expected in ascending order.
std::vector<CFont> FontsOfCharacters(const CWorksheet& sheet, CellRef cell, size_t start, size_t length) {
  std::vector<CFont> fonts;
  const CFont& cellFont = sheet.Font(cell);
  // Only the runs over these characters: asking the font of each character of a cell
  // costs the same for a cell of two runs as for one of thousands.
  const std::vector<CFontRun> runs = sheet.Runs(cell, start, length);
  size_t end = start + length;
  size_t at = start;
  for (const CFontRun& run : runs) {
    size_t runEnd = size_t{run.start} + run.length;
    // Skips a run that ends before the position reached, so at only moves forward.
    if (runEnd <= at) continue;
    if (run.start >= end) break;
    if (run.start > at) fonts.push_back(cellFont);  // characters before the run
    fonts.push_back(run.font);
    at = runEnd;
  }
  // Covers the characters after the last run; the second test gives an empty stretch of text the
  // cell's font, so the list has at least one entry.
  if (at < end || fonts.empty()) fonts.push_back(cellFont);
  return fonts;
}

bool HasRuns(const CWorksheet& sheet, CellRef cell) {
  const CCell* stored = sheet.Find(cell);
  return stored && stored->type == CellType::String && !sheet.Workbook().String(stored->string).runs.empty();
}

std::vector<CFont> FontsOfCell(const CWorksheet& sheet, CellRef cell) {
  if (!HasRuns(sheet, cell)) return {sheet.Font(cell)};
  return FontsOfCharacters(sheet, cell, 0, CharacterText(sheet, cell).size());
}

namespace {

// The reference points into the workbook's style table, so use it before the styles are edited.
const CBorderLine& OwnLine(const CWorksheet& sheet, CellRef cell, BorderSide side) {
  const CBorder& border = sheet.Workbook().Styles().Border(sheet.Format(cell).border);
  switch (side) {
    case BorderSide::Left: return border.left;
    case BorderSide::Top: return border.top;
    case BorderSide::Right: return border.right;
    case BorderSide::Bottom: return border.bottom;
    case BorderSide::DiagonalDown: return border.diagonalDown;
    case BorderSide::DiagonalUp: return border.diagonalUp;
  }
  return border.left;
}

}  // namespace

// The four edges are asked of the sheet, whereas the diagonals come from the cell's own format.
CBorderLine EffectiveBorder(const CWorksheet& sheet, CellRef cell, BorderSide side) {
  switch (side) {
    case BorderSide::Left: return sheet.EdgeLine(cell, CellEdge::Left);
    case BorderSide::Top: return sheet.EdgeLine(cell, CellEdge::Top);
    case BorderSide::Right: return sheet.EdgeLine(cell, CellEdge::Right);
    case BorderSide::Bottom: return sheet.EdgeLine(cell, CellEdge::Bottom);
    default: break;
  }
  return OwnLine(sheet, cell, side);
}

// Maps an Excel border index to the cells to visit and the side to read on each. For B2:D5, index
// 7 gives B2:B5 with left, and 9 gives B5:D5 with bottom. An inside border of a single row or
// column leaves strip empty but still returns true; false is kept for an unknown index.
bool BorderStrip(const RangeRef& area, long index, std::vector<RangeRef>& strip, BorderSide& side) {
  strip.clear();
  switch (index) {
    case 5: strip = {area}; side = BorderSide::DiagonalDown; break;
    case 6: strip = {area}; side = BorderSide::DiagonalUp; break;
    case 7: strip = {{area.first, {area.last.row, area.first.col}}}; side = BorderSide::Left; break;
    case 8: strip = {{area.first, {area.first.row, area.last.col}}}; side = BorderSide::Top; break;
    case 9: strip = {{{area.last.row, area.first.col}, area.last}}; side = BorderSide::Bottom; break;
    case 10: strip = {{{area.first.row, area.last.col}, area.last}}; side = BorderSide::Right; break;
    case 11:  // inside vertical: the left sides of all but the first column
      if (area.Columns() > 1) strip = {{{area.first.row, area.first.col + 1}, area.last}};
      side = BorderSide::Left;
      break;
    case 12:
      // The counterpart for inside horizontal lines: B2:D5 becomes B3:D5, read at the top sides.
      if (area.Rows() > 1) strip = {{{area.first.row + 1, area.first.col}, area.last}};
      side = BorderSide::Top;
      break;
    default: return false;
  }
  return true;
}

std::optional<CBorderLine> SingleCellBorder(const CWorksheet& sheet, CellRef cell, long index) {
  // The order follows Excel's indexes from 5, with bottom (9) before right (10). Index 8 reads
  // element 3, top.
  static constexpr BorderSide kSides[] = {BorderSide::DiagonalDown, BorderSide::DiagonalUp, BorderSide::Left,
                                          BorderSide::Top, BorderSide::Bottom, BorderSide::Right};
  if (index < 5 || index > 10) return std::nullopt;
  return EffectiveBorder(sheet, cell, kSides[index - 5]);
}

bool GatherBorder(const CWorksheet& sheet, const std::vector<RangeRef>& areas, long index, BorderField field,
                  VARIANT& value) {
  const CColorResolver& colors = sheet.Workbook().Styles().Colors();
  // One cell's edge or diagonal, as the cell reader asks: its line as it is.
  if (std::optional<CellRef> cell = SingleCell(areas))
    if (std::optional<CBorderLine> line = SingleCellBorder(sheet, *cell, index)) {
      value = BorderValue(*line, field, colors);
      return true;
    }
  // One comparison spans all areas, so two areas that are each uniform but differ from one another
  // still count as mixed.
  CSame same;
  auto add = [&](CellRef cell, BorderSide side) {
    VARIANT v = BorderValue(EffectiveBorder(sheet, cell, side), field, colors);
    bool more = same.Add(v);
    VariantClear(&v);
    return more;
  };
  for (const RangeRef& area : areas) {
    std::vector<RangeRef> strip;
    BorderSide side;
    // An unknown index returns before value is written, so the caller must not read it after
    // false.
    if (!BorderStrip(area, index, strip, side)) return false;
    // A false here means the result is settled, so the remaining areas are skipped and the value
    // is taken below.
    if (!ForEachCell(sheet, strip, [&](CellRef cell) { return add(cell, side); })) break;
  }
  value = same.Take();
  if (value.vt == VT_EMPTY) value = BorderValue(CBorderLine{}, field, colors);  // an inside border of one cell: none
  return true;
}

}  // namespace gm::xl
