/*
 * Holds a workbook's fonts, fills, borders and cell formats in lists whose entries are known by
 * position. The plain add methods append, while the find-or-add methods turn the wanted entry into
 * a byte key and return the first equal entry's position, appending when there is none. An index
 * for each list, brought up to date inside that search, makes this a map lookup. Number formats go
 * by id instead: a code is looked up among the table's own, then the built-in ones, and is
 * compiled on first use.
 */
#include <gm/xl/StyleTable.h>

#include <cstring>
#include <type_traits>

namespace gm::xl {
namespace {

// The bytes of the fields two entries are compared by, as one key.
class CComparisonKey {
 public:
  template <class T>
  CComparisonKey& operator<<(T value) {
    // Arithmetic types have no padding, so equal values give equal bytes; a struct could carry
    // stray ones.
    static_assert(std::is_arithmetic_v<T>);
    if constexpr (std::is_floating_point_v<T>) value = value == 0 ? T{} : value;  // -0 is 0
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    m_text.append(bytes, sizeof(T));
    return *this;
  }
  // The length goes first so that the text's end is fixed within the key and its characters cannot
  // be taken for the fields that follow.
  CComparisonKey& operator<<(const std::u16string& text) {
    *this << text.size();
    for (char16_t c : text) *this << c;
    return *this;
  }
  CComparisonKey& operator<<(const CColor& color) { return *this << color.automatic << color.rgb << color.indexed; }
  const std::string& Text() const { return m_text; }

 private:
  std::string m_text;
};

// A field missing from a key is a field the search ignores: it would return an entry that differs
// there.
std::string KeyOf(const CFont& font) {
  CComparisonKey key;
  key << font.name << font.size << font.bold << font.italic << font.strikethrough << font.underline << font.superscript
      << font.subscript << font.color;
  return key.Text();
}

std::string KeyOf(const CFill& fill) {
  CComparisonKey key;
  key << fill.pattern;
  // Colours don't count without a pattern, so two such fills with different colours share the
  // first one's entry.
  if (fill.pattern != xlPatternNone) key << fill.color << fill.patternColor;
  return key.Text();
}

std::string KeyOf(const CBorder& border) {
  CComparisonKey key;
  for (const CBorderLine* line :
       {&border.left, &border.right, &border.top, &border.bottom, &border.diagonalDown, &border.diagonalUp}) {
    key << line->lineStyle;
    if (line->lineStyle != xlLineStyleNone) key << line->weight << line->color;
  }
  return key.Text();
}

// Font, fill and border enter as numbers, so equal fonts at two positions make two different
// formats; find those parts first, then the format.
std::string KeyOf(const CCellFormat& format) {
  CComparisonKey key;
  const CAlignment& a = format.alignment;
  key << format.font << format.fill << format.border << format.numberFormat << a.horizontal << a.vertical << a.orientation
      << a.indent << a.wrap << a.shrink << format.locked << format.formulaHidden;
  return key.Text();
}

}  // namespace

CFont CRunFont::Over(const CFont& cellFont) const {
  CFont font = cellFont;
  if (fields & kName) font.name = this->font.name;
  if (fields & kSize) font.size = this->font.size;
  if (fields & kBold) font.bold = this->font.bold;
  if (fields & kItalic) font.italic = this->font.italic;
  if (fields & kStrike) font.strikethrough = this->font.strikethrough;
  if (fields & kUnderline) font.underline = this->font.underline;
  // Both flags move together: a superscript run over a subscript cell must also clear the
  // subscript.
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

// Even the constructor's default entries go, so position 0 is valid again only after something is
// added.
void CStyleTable::Clear() {
  m_fonts.clear();
  m_fills.clear();
  m_borders.clear();
  m_formats.clear();
  // Old keys would otherwise lead to positions that no longer exist.
  m_fontIndex = m_fillIndex = m_borderIndex = m_formatIndex = CIndex{};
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

template <class T>
uint32_t CStyleTable::FindOrAdd(const T& wanted, std::vector<T>& entries, CIndex& index) {
  // Takes in entries appended since the last search. For A, B, A the second A keeps position 0,
  // and a new C gets 3.
  for (; index.covered < entries.size(); ++index.covered)
    index.first.emplace(KeyOf(entries[index.covered]), static_cast<uint32_t>(index.covered));
  const auto [it, added] = index.first.emplace(KeyOf(wanted), static_cast<uint32_t>(entries.size()));
  if (added) {
    entries.push_back(wanted);
    ++index.covered;
  }
  return it->second;
}

uint32_t CStyleTable::FindOrAddFont(const CFont& font) { return FindOrAdd(font, m_fonts, m_fontIndex); }
uint32_t CStyleTable::FindOrAddFill(const CFill& fill) { return FindOrAdd(fill, m_fills, m_fillIndex); }
uint32_t CStyleTable::FindOrAddBorder(const CBorder& border) { return FindOrAdd(border, m_borders, m_borderIndex); }
uint32_t CStyleTable::FindOrAddFormat(const CCellFormat& format) { return FindOrAdd(format, m_formats, m_formatIndex); }

// Dropping the compiled format makes the next use compile the new code; a reference NumberFormat
// gave out for this id ends here.
void CStyleTable::SetNumberFormatCode(uint32_t id, std::u16string code) {
  m_numberFormatCodes[id] = std::move(code);
  m_compiled.erase(id);
}

std::u16string CStyleTable::NumberFormatCode(uint32_t id) const {
  if (auto it = m_numberFormatCodes.find(id); it != m_numberFormatCodes.end()) return it->second;
  std::u16string_view builtin = CNumberFormat::BuiltinCode(id);
  return builtin.empty() ? u"General" : std::u16string(builtin);
}

// The pointer keeps a returned reference valid while the map grows, until the code is set again or
// the table is cleared.
const CNumberFormat& CStyleTable::NumberFormat(uint32_t id) const {
  auto& compiled = m_compiled[id];
  if (!compiled) compiled = std::make_unique<CNumberFormat>(NumberFormatCode(id));
  return *compiled;
}

}  // namespace gm::xl
