// Format properties put through Font, Interior and Border: each applies to every cell
// of the range (see EditFormats).
#include "BordersObject.h"
#include "CellFormatEdit.h"
#include "FontObject.h"
#include "InteriorObject.h"
#include "WorkbookObject.h"

namespace gm::xl {
namespace {

// A boolean property's new value; false when it is not one.
bool BoolValue(const VARIANT& value, bool& flag) {
  // VariantChangeType does the reading: 5 becomes true and 0 false, while Null or a text that is
  // no boolean fails. flag is written only on success, and a VT_BOOL owns nothing that would need
  // clearing.
  VARIANT converted = MakeEmpty();
  if (IsMissing(value) || FAILED(VariantChangeType(&converted, &value, 0, VT_BOOL))) return false;
  flag = converted.boolVal != VARIANT_FALSE;
  return true;
}

bool LongValue(const VARIANT& value, long& number) {
  std::optional<long> read;
  // OptionalLong can succeed without a number, so the value is checked as well; a property put
  // needs one. number is untouched on failure.
  if (IsMissing(value) || !OptionalLong(value, read) || !read) return false;
  number = *read;
  return true;
}

CBorderLine& LineOf(CBorder& border, BorderSide side) {
  switch (side) {
    case BorderSide::Left: return border.left;
    case BorderSide::Right: return border.right;
    case BorderSide::Top: return border.top;
    case BorderSide::Bottom: return border.bottom;
    case BorderSide::DiagonalDown: return border.diagonalDown;
    // Leaves the switch for the final return, so that each path returns a line. The reference
    // points into the caller's border, and assigning to it changes that border.
    case BorderSide::DiagonalUp: break;
  }
  return border.diagonalUp;
}

// The neighbour's side that faces a cell's side, for the four edges.
std::optional<std::pair<CellRef, BorderSide>> Facing(CellRef cell, BorderSide side) {
  // The right side of C3 faces the left side of D3. Rows and columns count from 1, and a side on
  // the sheet's edge has no neighbour, nor has a diagonal.
  switch (side) {
    case BorderSide::Left: if (cell.col > 1) return std::make_pair(CellRef{cell.row, cell.col - 1}, BorderSide::Right); break;
    case BorderSide::Right: if (cell.col < kMaxColumns) return std::make_pair(CellRef{cell.row, cell.col + 1}, BorderSide::Left); break;
    case BorderSide::Top: if (cell.row > 1) return std::make_pair(CellRef{cell.row - 1, cell.col}, BorderSide::Bottom); break;
    case BorderSide::Bottom: if (cell.row < kMaxRows) return std::make_pair(CellRef{cell.row + 1, cell.col}, BorderSide::Top); break;
    default: break;
  }
  return std::nullopt;
}

}  // namespace

HRESULT CFontObject::PutStyle(VARIANT value, bool CFont::*field, const char16_t* property) {
  if (!m_sheet->IsLive()) return FailDisconnected();
  // This has to be refused before EditFormats: a font of characters carries an empty m_areas, so
  // there would be no cells to edit.
  if (m_characters) {
    std::fprintf(stderr, "gridmere excel: formatting characters is not implemented\n");
    return Fail(E_NOTIMPL, u"Formatting some characters of a cell is not available here.");
  }
  bool flag = false;
  if (!BoolValue(value, flag)) return FailProperty(u"set", property, u"Font");
  // The member pointer lets Bold and Italic share this code; only that one field is assigned, so
  // the other font settings of each cell are kept.
  return EditFormats(*m_sheet, m_areas, [&](CFormatParts& parts) { parts.font.*field = flag; }, property);
}

STDMETHODIMP CFontObject::put_Bold(VARIANT RHS) { return PutStyle(RHS, &CFont::bold, u"Bold"); }
STDMETHODIMP CFontObject::put_Italic(VARIANT RHS) { return PutStyle(RHS, &CFont::italic, u"Italic"); }

STDMETHODIMP CInteriorObject::put_ColorIndex(VARIANT RHS) {
  if (!m_sheet->IsLive()) return FailDisconnected();
  long index = 0;
  CColor color;
  const CColorResolver& colors = m_sheet->Model().Workbook().Styles().Colors();
  // The index is checked and its color looked up before any cell is edited, so a bad value changes
  // nothing. None and automatic skip the lookup because they are handled below.
  if (!LongValue(RHS, index) || (index != xlColorIndexNone && index != xlColorIndexAutomatic && !ColorOfIndex(colors, index, color)))
    return FailProperty(u"set", u"ColorIndex", u"Interior");
  return EditFormats(
      *m_sheet, m_areas,
      [&](CFormatParts& parts) {
        if (index == xlColorIndexNone || index == xlColorIndexAutomatic) {
          // Replaces the whole fill, pattern included, and then resolves both colors from an unset
          // color.
          parts.fill = CFill{};
          parts.fill.color = colors.Resolve({}, true);
          parts.fill.patternColor = colors.Resolve({}, false);
        } else {
          // A color on a cell without a pattern would not show, so the fill becomes solid; an
          // existing pattern is kept.
          if (parts.fill.pattern == xlPatternNone) parts.fill.pattern = xlPatternSolid;
          parts.fill.color = color;
        }
      },
      u"ColorIndex");
}

// Works area by area: first the cells along the border, then the outside cells that share the
// line. A failure stops the work, and areas already done keep their changes.
HRESULT CBorderObject::Put(const std::function<void(CBorderLine&)>& change, const char16_t* property) {
  if (!m_sheet->IsLive()) return FailDisconnected();
  for (const RangeRef& area : m_areas) {
    std::vector<RangeRef> strip;
    BorderSide side = BorderSide::Left;
    if (!BorderStrip(area, m_index, strip, side)) return FailProperty(u"set", property, u"Border");
    // An area can have no cells for this border; that is no error, and the next area is tried.
    if (strip.empty()) continue;
    HRESULT hr = EditFormats(*m_sheet, strip, [&](CFormatParts& parts) { change(LineOf(parts.border, side)); }, property);
    if (FAILED(hr)) return hr;
    // What the neighbours show on the same line gives way to the cell's own line.
    std::vector<RangeRef> facing;
    BorderSide facingSide = side;
    for (const RangeRef& cells : strip)
      for (int32_t row = cells.first.row; row <= cells.last.row; ++row)
        for (int32_t col = cells.first.col; col <= cells.last.col; ++col)
          if (auto neighbour = Facing({row, col}, side)) {
            // Only cells outside the area give way. For the left edge of B2:C3 the strip is B2:B3,
            // and A2 and A3 lose their right line.
            if (area.Contains(neighbour->first)) continue;
            facing.push_back({neighbour->first, neighbour->first});
            // The same for every neighbour, since side does not change within an area; one value
            // therefore serves the whole edit.
            facingSide = neighbour->second;
          }
    // Stays empty for a left edge in column A, for example; hr then still holds the success of the
    // first edit.
    if (!facing.empty())
      hr = EditFormats(*m_sheet, facing, [&](CFormatParts& parts) { LineOf(parts.border, facingSide) = CBorderLine{}; }, property);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

STDMETHODIMP CBorderObject::put_LineStyle(VARIANT RHS) {
  long style = 0;
  if (!LongValue(RHS, style) || (style != xlContinuous && style != xlDash && style != xlDashDot && style != xlDashDotDot &&
                                 style != xlDot && style != xlDouble && style != xlLineStyleNone && style != xlSlantDashDot))
    return FailProperty(u"set", u"LineStyle", u"Border");
  return Put(
      [&](CBorderLine& line) {
        // None resets weight and color along with the style; another style leaves both as they
        // were.
        if (style == xlLineStyleNone) line = CBorderLine{};
        else line.lineStyle = style;
      },
      u"LineStyle");
}

STDMETHODIMP CBorderObject::put_Weight(VARIANT RHS) {
  long weight = 0;
  if (!LongValue(RHS, weight) || (weight != xlHairline && weight != xlThin && weight != xlMedium && weight != xlThick))
    return FailProperty(u"set", u"Weight", u"Border");
  return Put(
      [&](CBorderLine& line) {
        line.weight = weight;
        // Setting a weight on a side without a line draws one, as a weight alone would show
        // nothing. An existing style, such as a dashed one, stays.
        if (line.lineStyle == xlLineStyleNone) line.lineStyle = xlContinuous;
      },
      u"Weight");
}

STDMETHODIMP CBorderObject::put_ColorIndex(VARIANT RHS) {
  long index = 0;
  CColor color;
  const CColorResolver& colors = m_sheet->Model().Workbook().Styles().Colors();
  if (!LongValue(RHS, index) || (index != xlColorIndexAutomatic && !ColorOfIndex(colors, index, color)))
    return FailProperty(u"set", u"ColorIndex", u"Border");
  // Resolved once before the edit, so each cell gets the same color.
  if (index == xlColorIndexAutomatic) color = colors.Resolve({}, false);
  return Put(
      [&](CBorderLine& line) {
        line.color = color;
        // As with the weight, coloring a side that has no line gives it a continuous one.
        if (line.lineStyle == xlLineStyleNone) line.lineStyle = xlContinuous;
      },
      u"ColorIndex");
}

}  // namespace gm::xl
