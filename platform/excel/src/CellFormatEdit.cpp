#include "CellFormatEdit.h"

#include "WorkbookObject.h"

#include <map>

namespace gm::xl {
namespace {

// Cells formatted one by one; whole rows or columns would need row and column formats.
constexpr int64_t kMaxFormattedCells = 1000000;

bool SameLine(const CBorderLine& a, const CBorderLine& b) {
  return a.lineStyle == b.lineStyle && (a.lineStyle == xlLineStyleNone || (a.weight == b.weight && a.color == b.color));
}

bool SameBorder(const CBorder& a, const CBorder& b) {
  return SameLine(a.left, b.left) && SameLine(a.right, b.right) && SameLine(a.top, b.top) && SameLine(a.bottom, b.bottom) &&
         SameLine(a.diagonalDown, b.diagonalDown) && SameLine(a.diagonalUp, b.diagonalUp);
}

bool SameFill(const CFill& a, const CFill& b) {
  return a.pattern == b.pattern && (a.pattern == xlPatternNone || (a.color == b.color && a.patternColor == b.patternColor));
}

bool SameAlignment(const CAlignment& a, const CAlignment& b) {
  return a.horizontal == b.horizontal && a.vertical == b.vertical && a.orientation == b.orientation && a.indent == b.indent &&
         a.wrap == b.wrap && a.shrink == b.shrink;
}

bool SameFormat(const CCellFormat& a, const CCellFormat& b) {
  return a.font == b.font && a.fill == b.fill && a.border == b.border && a.numberFormat == b.numberFormat &&
         SameAlignment(a.alignment, b.alignment) && a.locked == b.locked && a.formulaHidden == b.formulaHidden;
}

template <class T, class Count, class Get, class Same, class Add>
uint32_t FindOrAdd(const T& wanted, Count count, Get get, Same same, Add add) {
  for (size_t i = 0; i < count(); ++i)
    if (same(get(static_cast<uint32_t>(i)), wanted)) return static_cast<uint32_t>(i);
  return add(wanted);
}

}  // namespace

bool ColorOfIndex(const CColorResolver& colors, long colorIndex, CColor& color) {
  if (colorIndex < 1 || colorIndex > 56) return false;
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
  auto changedFormat = [&](uint32_t old) {
    if (auto it = changed.find(old); it != changed.end()) return it->second;
    CFormatParts parts;
    parts.format = styles.Format(old);
    parts.font = styles.Font(parts.format.font);
    parts.fill = styles.Fill(parts.format.fill);
    parts.border = styles.Border(parts.format.border);
    change(parts);
    parts.format.font = FindOrAdd(
        parts.font, [&] { return styles.FontCount(); }, [&](uint32_t i) -> const CFont& { return styles.Font(i); },
        [](const CFont& a, const CFont& b) { return a == b; }, [&](const CFont& f) { return styles.AddFont(f); });
    parts.format.fill = FindOrAdd(
        parts.fill, [&] { return styles.FillCount(); }, [&](uint32_t i) -> const CFill& { return styles.Fill(i); }, SameFill,
        [&](const CFill& f) { return styles.AddFill(f); });
    parts.format.border = FindOrAdd(
        parts.border, [&] { return styles.BorderCount(); }, [&](uint32_t i) -> const CBorder& { return styles.Border(i); },
        SameBorder, [&](const CBorder& b) { return styles.AddBorder(b); });
    uint32_t index = FindOrAdd(
        parts.format, [&] { return styles.FormatCount(); }, [&](uint32_t i) -> const CCellFormat& { return styles.Format(i); },
        SameFormat, [&](const CCellFormat& f) { return styles.AddFormat(f); });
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
