// The format properties that Range, Font, Interior and Border report, gathered over
// the cells (and character runs) they cover as Excel does: one value when every cell
// agrees, Null when they differ.
#pragma once
#include "ExcelObjects.h"
#include "FunctionRef.h"

#include <functional>

namespace gm::xl {

// Visits the cells of the areas that can carry a format; visit returns false to stop.
// Areas of up to a few hundred thousand cells are visited cell by cell; larger ones
// (whole columns, the whole sheet) only where the sheet holds cells, plus one cell
// outside them that stands for the rest.
bool ForEachCell(const CWorksheet& sheet, const std::vector<RangeRef>& areas, CFunctionRef<bool(CellRef)> visit);
// A value per cell gathered over the areas; one cell's value as it is.
VARIANT Gather(const CWorksheet& sheet, const std::vector<RangeRef>& areas, CFunctionRef<VARIANT(CellRef)> value);
// The cell when the areas are that one cell (the cell reader reads cell by cell).
std::optional<CellRef> SingleCell(const std::vector<RangeRef>& areas);

// The text a cell's characters are counted in: a string as stored, else the cell's text;
// or the characters [start, start + length) of it, copying no more of a stored string.
std::u16string CharacterText(const CWorksheet& sheet, CellRef cell, size_t start = 0, size_t length = std::u16string::npos);
// The fonts of the characters [start, start + length) of a cell, each once per run.
std::vector<CFont> FontsOfCharacters(const CWorksheet& sheet, CellRef cell, size_t start, size_t length);
// True when the cell holds a string with runs of differently formatted characters.
bool HasRuns(const CWorksheet& sheet, CellRef cell);
// The fonts of a cell: those of its runs (and of the characters outside them), or its own.
std::vector<CFont> FontsOfCell(const CWorksheet& sheet, CellRef cell);

enum class FontField { Bold, Color, ColorIndex, FontStyle, Italic, Name, Size, Strikethrough, Subscript, Superscript, Underline };
// The values of the properties, written into `out` (an empty VARIANT) as ExcelObjects.h
// writes them; the forms that return them serve callers that gather values.
inline long ColorIndexOf(const CColor& color, const CColorResolver& colors) {
  if (color.automatic) return xlColorIndexAutomatic;
  return colors.NearestColorIndex(color.rgb);
}
inline void WriteFontValue(VARIANT& out, const CFont& font, FontField field, const CColorResolver& colors) {
  switch (field) {
    case FontField::Bold: return SetBool(out, font.bold);
    case FontField::Color: return SetDouble(out, static_cast<double>(font.color.rgb));
    case FontField::ColorIndex: return SetLong(out, ColorIndexOf(font.color, colors));
    case FontField::FontStyle:
      out = MakeText(font.bold && font.italic ? u"Bold Italic" : font.bold ? u"Bold" : font.italic ? u"Italic" : u"Regular");
      return;
    case FontField::Italic: return SetBool(out, font.italic);
    case FontField::Name: out = MakeText(font.name); return;
    case FontField::Size: return SetDouble(out, font.size);
    case FontField::Strikethrough: return SetBool(out, font.strikethrough);
    case FontField::Subscript: return SetBool(out, font.subscript);
    case FontField::Superscript: return SetBool(out, font.superscript);
    case FontField::Underline: return SetLong(out, font.underline);
  }
  SetPlain(out, VT_EMPTY);
}
inline VARIANT FontValue(const CFont& font, FontField field, const CColorResolver& colors) {
  VARIANT v;
  WriteFontValue(v, font, field, colors);
  return v;
}

enum class InteriorField { Color, ColorIndex, Pattern, PatternColor, PatternColorIndex };
inline void WriteInteriorValue(VARIANT& out, const CFill& fill, InteriorField field, const CColorResolver& colors) {
  bool none = fill.pattern == xlPatternNone;
  switch (field) {
    case InteriorField::Color: return SetDouble(out, none ? 0xFFFFFF : static_cast<double>(fill.color.rgb));
    case InteriorField::ColorIndex:
      return SetLong(out, none                   ? xlColorIndexNone
                          : fill.color.automatic ? xlColorIndexAutomatic
                                                 : colors.NearestColorIndex(fill.color.rgb));
    case InteriorField::Pattern: return SetLong(out, fill.pattern);
    case InteriorField::PatternColor: return SetDouble(out, none ? 0 : static_cast<double>(fill.patternColor.rgb));
    case InteriorField::PatternColorIndex:
      return SetLong(out, none || fill.patternColor.automatic ? xlColorIndexAutomatic
                                                              : colors.NearestColorIndex(fill.patternColor.rgb));
  }
  SetPlain(out, VT_EMPTY);
}
inline VARIANT InteriorValue(const CFill& fill, InteriorField field, const CColorResolver& colors) {
  VARIANT v;
  WriteInteriorValue(v, fill, field, colors);
  return v;
}

enum class BorderSide { Left, Top, Right, Bottom, DiagonalDown, DiagonalUp };
// The line on a side of a cell as Excel shows it: the cell's own, else the facing
// side of its neighbour.
CBorderLine EffectiveBorder(const CWorksheet& sheet, CellRef cell, BorderSide side);
enum class BorderField { Color, ColorIndex, LineStyle, Weight };
inline void WriteBorderValue(VARIANT& out, const CBorderLine& line, BorderField field, const CColorResolver& colors) {
  bool none = line.lineStyle == xlLineStyleNone;
  switch (field) {
    case BorderField::Color: return SetDouble(out, none ? 0 : static_cast<double>(line.color.rgb));
    case BorderField::ColorIndex: return SetLong(out, none ? xlColorIndexNone : ColorIndexOf(line.color, colors));
    case BorderField::LineStyle: return SetLong(out, line.lineStyle);
    case BorderField::Weight: return SetLong(out, none ? xlThin : line.weight);
  }
  SetPlain(out, VT_EMPTY);
}
inline VARIANT BorderValue(const CBorderLine& line, BorderField field, const CColorResolver& colors) {
  VARIANT v;
  WriteBorderValue(v, line, field, colors);
  return v;
}

// The cells and side an Excel border index stands for in an area (xlEdgeTop: the top
// sides of the top row...); false for an index that is not a border.
bool BorderStrip(const RangeRef& area, long index, std::vector<RangeRef>& strip, BorderSide& side);
// The line an edge or diagonal index (xlDiagonalDown to xlEdgeRight) stands for on one
// cell; nothing for the inside borders.
std::optional<CBorderLine> SingleCellBorder(const CWorksheet& sheet, CellRef cell, long index);
// The lines an Excel border index stands for over the areas (xlEdgeTop: the top sides
// of the top row...), gathered for one field; false for an index that is not a border.
bool GatherBorder(const CWorksheet& sheet, const std::vector<RangeRef>& areas, long index, BorderField field,
                  VARIANT& value);

// What a Font, Interior or Border object of one cell reports, kept by the object and
// derived again once the workbook changes: the cell reader asks for property after
// property of one cell's font, fill and borders.
template <class T>
class CCellFormatCache {
 public:
  template <class Derive>
  const std::optional<T>& Get(const CWorkbook& book, Derive derive) {
    if (!m_known || m_changeCount != book.ChangeCount()) {
      m_value = derive();
      m_changeCount = book.ChangeCount();
      m_known = true;
    }
    return m_value;
  }

 private:
  std::optional<T> m_value;
  uint64_t m_changeCount = 0;
  bool m_known = false;
};

}  // namespace gm::xl
