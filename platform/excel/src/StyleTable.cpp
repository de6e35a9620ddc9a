#include <gm/xl/StyleTable.h>

namespace gm::xl {

CFont CRunFont::Over(const CFont& cellFont) const {
  CFont font = cellFont;
  if (fields & kName) font.name = this->font.name;
  if (fields & kSize) font.size = this->font.size;
  if (fields & kBold) font.bold = this->font.bold;
  if (fields & kItalic) font.italic = this->font.italic;
  if (fields & kStrike) font.strikethrough = this->font.strikethrough;
  if (fields & kUnderline) font.underline = this->font.underline;
  if (fields & kScript) {
    font.superscript = this->font.superscript;
    font.subscript = this->font.subscript;
  }
  if (fields & kColor) font.color = this->font.color;
  return font;
}

// A table that a workbook without a stylesheet can use: one of everything, as Excel
// makes a new workbook.
CStyleTable::CStyleTable() {
  m_fonts.emplace_back();
  m_fills.emplace_back();
  m_borders.emplace_back();
  m_formats.emplace_back();
}

void CStyleTable::Clear() {
  m_fonts.clear();
  m_fills.clear();
  m_borders.clear();
  m_formats.clear();
  m_numberFormatCodes.clear();
  m_compiled.clear();
  m_normalFont = 0;
}

uint32_t CStyleTable::AddFont(const CFont& font) {
  m_fonts.push_back(font);
  return static_cast<uint32_t>(m_fonts.size() - 1);
}

uint32_t CStyleTable::AddFill(const CFill& fill) {
  m_fills.push_back(fill);
  return static_cast<uint32_t>(m_fills.size() - 1);
}

uint32_t CStyleTable::AddBorder(const CBorder& border) {
  m_borders.push_back(border);
  return static_cast<uint32_t>(m_borders.size() - 1);
}

uint32_t CStyleTable::AddFormat(const CCellFormat& format) {
  m_formats.push_back(format);
  return static_cast<uint32_t>(m_formats.size() - 1);
}

void CStyleTable::SetNumberFormatCode(uint32_t id, std::u16string code) {
  m_numberFormatCodes[id] = std::move(code);
  m_compiled.erase(id);
}

std::u16string CStyleTable::NumberFormatCode(uint32_t id) const {
  if (auto it = m_numberFormatCodes.find(id); it != m_numberFormatCodes.end()) return it->second;
  std::u16string_view builtin = CNumberFormat::BuiltinCode(id);
  return builtin.empty() ? u"General" : std::u16string(builtin);
}

const CNumberFormat& CStyleTable::NumberFormat(uint32_t id) const {
  auto& compiled = m_compiled[id];
  if (!compiled) compiled = std::make_unique<CNumberFormat>(NumberFormatCode(id));
  return *compiled;
}

}  // namespace gm::xl
