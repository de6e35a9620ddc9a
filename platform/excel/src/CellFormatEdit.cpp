/*
 * Applies one change to the formats of all cells in some areas. EditFormats first measures the
 * areas and refuses large requests before touching anything, then takes each distinct format
 * apart, changes it and files the parts back in the style table. Cells then only swap their format
 * index, and the workbook is told once at the end.
 */
#include "CellFormatEdit.h"

#include "WorkbookObject.h"

#include <map>

namespace gm::xl {
namespace {

// Cells formatted one by one; whole rows or columns would need row and column formats.
constexpr int64_t kMaxFormattedCells = 1000000;

}  // namespace

bool ColorOfIndex(const CColorResolver& colors, long colorIndex, CColor& color) {
  if (colorIndex < 1 || colorIndex > 56) return false;
  // ColorIndex 1 is stored as palette entry 8 and 56 as entry 63. For an index out of range, color
  // stays as it was.
  color.automatic = false;
  color.rgb = colors.ColorOfIndex(static_cast<int>(colorIndex));
  color.indexed = static_cast<int16_t>(colorIndex + 7);  // the palette's first eight entries come before ColorIndex 1
  return true;
}

HRESULT EditFormats(CWorksheetObject& sheet, const std::vector<RangeRef>& areas, const std::function<void(CFormatParts&)>& change,
                    const char16_t* property) {
  int64_t cells = 0;
  bool whole = false;
  for (const RangeRef& area : areas) {
    // Widening before the multiplication keeps the product from overflowing 32 bits. Overlapping
    // areas count their shared cells twice.
    cells += int64_t{area.Rows()} * area.Columns();
    whole = whole || area.Rows() == kMaxRows || area.Columns() == kMaxColumns;
  }
  if (whole || cells > kMaxFormattedCells) {
    std::fprintf(stderr, "gridmere excel: formatting whole rows or columns is not implemented\n");
    return Fail(E_NOTIMPL, std::u16string(u"Setting ") + property + u" on whole rows or columns is not available here.");
  }
  CWorksheet& model = sheet.Model();
  CStyleTable& styles = model.Workbook().EditStyles();
  // The change is the same for every cell: each format becomes one new format.
  std::map<uint32_t, uint32_t> changed;
  // Runs change once per distinct old index and remembers the result, so change must depend on
  // nothing but the parts it is given.
  auto changedFormat = [&](uint32_t old) {
    if (auto it = changed.find(old); it != changed.end()) return it->second;
    CFormatParts parts;
    // The parts are copies, so change can edit them without altering formats that other cells
    // share.
    parts.format = styles.Format(old);
    parts.font = styles.Font(parts.format.font);
    parts.fill = styles.Fill(parts.format.fill);
    parts.border = styles.Border(parts.format.border);
    change(parts);
    parts.format.font = styles.FindOrAddFont(parts.font);
    parts.format.fill = styles.FindOrAddFill(parts.fill);
    parts.format.border = styles.FindOrAddBorder(parts.border);
    // Looked up last, because the format is identified by the font, fill and border indexes set
    // just above.
    uint32_t index = styles.FindOrAddFormat(parts.format);
    changed[old] = index;
    return index;
  };
  for (const RangeRef& area : areas)
    for (int32_t row = area.first.row; row <= area.last.row; ++row)
      for (int32_t col = area.first.col; col <= area.last.col; ++col) {
        CellRef cell{row, col};
        uint32_t old = model.FormatIndex(cell);
        uint32_t index = changedFormat(old);
        if (index != old) model.SetFormatIndex(cell, index);
      }
  sheet.Book().Changed();
  return S_OK;
}

}  // namespace gm::xl
