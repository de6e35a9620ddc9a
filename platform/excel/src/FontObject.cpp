/*
 * Answers reads of font properties, either for the cells of a range or for a stretch of characters
 * in one cell. The property getters each pass their field to Get, which collects the fonts
 * involved and folds their values into one result through CSame. A range of one cell without
 * character runs takes a shorter path through the cached m_single. Nothing is read before the
 * sheet has been found live, because the model is reached through it.
 */
#include "FontObject.h"

#include "ExcelApplication.h"
#include "WorkbookObject.h"

namespace gm::xl {

namespace {
// m_areas is a reference and has to bind to something even for a font of characters, which has no
// areas. An object of namespace lifetime serves all of them; a temporary would leave the reference
// dangling.
const std::vector<RangeRef> kNoAreas;
}  // namespace

CFontObject::CFontObject(CRangeObject* range) : m_parent(range), m_sheet(&range->Sheet()), m_areas(range->Areas()) {}

CFontObject::CFontObject(IDispatch* parent, CWorksheetObject* sheet, CellRef cell, size_t start, size_t length)
    : m_parent(parent), m_sheet(sheet), m_areas(kNoAreas), m_characters(true), m_cell(cell), m_start(start), m_length(length) {}

HRESULT CFontObject::Get(FontField field, VARIANT* RHS) {
  if (!RHS) return E_POINTER;
  if (!m_sheet->IsLive()) return FailDisconnected();
  const CWorksheet& sheet = m_sheet->Model();
  const CColorResolver& colors = sheet.Workbook().Styles().Colors();
  // One cell in one font, as the cell reader asks: its value as it is.
  const std::optional<CFont>& single = m_single.Get(sheet.Workbook(), [&]() -> std::optional<CFont> {
    // Fonts of characters and cells with runs yield nullopt, since they can hold several fonts;
    // they fall through to the gathering below.
    const std::optional<CellRef> cell = m_characters ? std::nullopt : SingleCell(m_areas);
    if (cell && !HasRuns(sheet, *cell)) return sheet.Font(*cell);
    return std::nullopt;
  });
  if (single) {
    WriteFontValue(*RHS, *single, field, colors);
    return S_OK;
  }
  CSame same;
  auto addFont = [&](const CFont& font) {
    // The VARIANT is cleared on each pass, so a value that owns a string does not leak once per
    // font.
    VARIANT v = FontValue(font, field, colors);
    bool more = same.Add(v);
    VariantClear(&v);
    return more;
  };
  auto addFonts = [&](const std::vector<CFont>& fonts) {
    // A false from same.Add ends the loop and is handed on as the visitor's result in ForEachCell.
    for (const CFont& font : fonts)
      if (!addFont(font)) return false;
    return true;
  };
  if (m_characters) addFonts(FontsOfCharacters(sheet, m_cell, m_start, m_length));
  else
    ForEachCell(sheet, m_areas, [&](CellRef cell) {
      // A cell with runs contributes the fonts from FontsOfCell in place of its single cell font.
      return HasRuns(sheet, cell) ? addFonts(FontsOfCell(sheet, cell)) : addFont(sheet.Font(cell));
    });
  *RHS = same.Take();
  return S_OK;
}

STDMETHODIMP CFontObject::get_Application(Excel::_Application** RHS) {
  if (!m_sheet->IsLive()) return FailDisconnected();
  return Give<Excel::_Application>(&m_sheet->Book().App(), RHS);
}
STDMETHODIMP CFontObject::get_Parent(IDispatch** RHS) { return m_parent.CopyTo(RHS); }
STDMETHODIMP CFontObject::get_Bold(VARIANT* RHS) { return Get(FontField::Bold, RHS); }
STDMETHODIMP CFontObject::get_Color(VARIANT* RHS) { return Get(FontField::Color, RHS); }
STDMETHODIMP CFontObject::get_ColorIndex(VARIANT* RHS) { return Get(FontField::ColorIndex, RHS); }
STDMETHODIMP CFontObject::get_FontStyle(VARIANT* RHS) { return Get(FontField::FontStyle, RHS); }
STDMETHODIMP CFontObject::get_Italic(VARIANT* RHS) { return Get(FontField::Italic, RHS); }
STDMETHODIMP CFontObject::get_Name(VARIANT* RHS) { return Get(FontField::Name, RHS); }
STDMETHODIMP CFontObject::get_Size(VARIANT* RHS) { return Get(FontField::Size, RHS); }
STDMETHODIMP CFontObject::get_Strikethrough(VARIANT* RHS) { return Get(FontField::Strikethrough, RHS); }
STDMETHODIMP CFontObject::get_Subscript(VARIANT* RHS) { return Get(FontField::Subscript, RHS); }
STDMETHODIMP CFontObject::get_Superscript(VARIANT* RHS) { return Get(FontField::Superscript, RHS); }
STDMETHODIMP CFontObject::get_Underline(VARIANT* RHS) { return Get(FontField::Underline, RHS); }

}  // namespace gm::xl
