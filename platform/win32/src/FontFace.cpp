/*
 * Reads a FreeType face once, at construction, into the metrics, character sets and pitch that
 * Windows programs expect, and afterwards answers questions about single characters. ReadTables
 * prefers the OS/2 table and falls back to FreeType's general figures where that table is absent.
 * Advances are looked up on demand and cached per character, so AdvanceUnits changes the object
 * and needs the catalogue's lock.
 */
#include "FontFace.h"

#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>

namespace gm {
namespace {

// Code-page bits of the OS/2 table and the Windows character set of each; the East
// Asian sets come first because a font that has one is made for that script.
struct CodePageCharset {
  int bit;
  BYTE charset;
};
// The order of both tables carries over into m_charsets, whose first entry CFontRealized reports
// when the requested set is missing.
constexpr CodePageCharset kEastAsian[] = {
    {17, SHIFTJIS_CHARSET}, {18, GB2312_CHARSET}, {19, HANGUL_CHARSET}, {20, CHINESEBIG5_CHARSET}, {21, JOHAB_CHARSET}};
constexpr CodePageCharset kOthers[] = {
    {0, ANSI_CHARSET},     {1, EASTEUROPE_CHARSET}, {2, RUSSIAN_CHARSET}, {3, GREEK_CHARSET},
    {4, TURKISH_CHARSET},  {5, HEBREW_CHARSET},     {6, ARABIC_CHARSET},  {7, BALTIC_CHARSET},
    {8, VIETNAMESE_CHARSET}, {16, THAI_CHARSET},    {31, SYMBOL_CHARSET}};

// Family from the PANOSE classification (and the IBM class when PANOSE says "any").
BYTE FamilyOf(const TT_OS2& os2, bool monospaced) {
  const FT_Byte* panose = os2.panose;
  if (panose[0] == 3) return FF_SCRIPT;
  if (panose[0] == 4 || panose[0] == 5) return FF_DECORATIVE;
  // Tested before the serif classes, so a fixed-pitch font is FF_MODERN whether or not it has
  // serifs.
  if (monospaced) return FF_MODERN;
  // Serif styles 2 to 10 are roman and those from 11 up are sans serif. 0 and 1 say nothing
  // definite, so they fall through to the IBM class.
  if (panose[0] == 2 && panose[1] >= 2) return panose[1] >= 11 ? FF_SWISS : FF_ROMAN;
  // The class is the high byte: 0x0805 gives 8, hence FF_SWISS.
  switch (os2.sFamilyClass >> 8) {
    case 8: return FF_SWISS;
    case 10: return FF_SCRIPT;
    case 12: return FF_DECORATIVE;
    case 0: return FF_DONTCARE;
    default: return FF_ROMAN;
  }
}

}  // namespace

CFontFace::CFontFace(FT_Face face, bool syntheticBold) : m_face(face), m_syntheticBold(syntheticBold) { ReadTables(); }

CFontFace::~CFontFace() { FT_Done_Face(m_face); }

void CFontFace::ReadTables() {
  // Later code divides by this value, so a face that reports no em size gets 2048 instead of 0.
  m_units.unitsPerEm = m_face->units_per_EM > 0 ? m_face->units_per_EM : 2048;
  m_units.ascent = m_face->ascender;
  // FreeType counts the descender as negative below the baseline, while this field is a positive
  // distance.
  m_units.descent = -m_face->descender;
  m_units.maxAdvance = m_face->max_advance_width;
  bool monospaced = FT_IS_FIXED_WIDTH(m_face);
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_HHEA));
  // FreeType marks a missing OS/2 table with version 0xFFFF, so a non-null pointer alone is not
  // enough.
  if (os2 && os2->version != 0xFFFF) {
    monospaced = monospaced || (os2->panose[0] == 2 && os2->panose[3] == 9);
    m_units.ascent = os2->usWinAscent;
    m_units.descent = os2->usWinDescent;
    m_units.averageWidth = os2->xAvgCharWidth;
    m_units.firstChar = static_cast<WCHAR>(os2->usFirstCharIndex);
    m_units.lastChar = static_cast<WCHAR>(os2->usLastCharIndex);
    m_units.unicodeRanges[0] = static_cast<DWORD>(os2->ulUnicodeRange1);
    m_units.unicodeRanges[1] = static_cast<DWORD>(os2->ulUnicodeRange2);
    m_units.unicodeRanges[2] = static_cast<DWORD>(os2->ulUnicodeRange3);
    m_units.unicodeRanges[3] = static_cast<DWORD>(os2->ulUnicodeRange4);
    m_units.codePages[0] = static_cast<DWORD>(os2->ulCodePageRange1);
    m_units.codePages[1] = static_cast<DWORD>(os2->ulCodePageRange2);
    m_pitchAndFamily = static_cast<BYTE>((monospaced ? FIXED_PITCH : VARIABLE_PITCH) | FamilyOf(*os2, monospaced));
  } else {
    m_pitchAndFamily = static_cast<BYTE>(monospaced ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_DONTCARE));
  }
  // Windows' external leading: what the typographic line gap adds beyond the Windows
  // ascent and descent.
  if (hhea) {
    // The descender is negative here, so subtracting adds it: 1854 + 434 + 67 = 2355, and with
    // Windows ascent and descent totalling 2288 the external leading is 67. A smaller sum gives 0.
    int typographic = hhea->Ascender - hhea->Descender + hhea->Line_Gap;
    m_units.externalLeading = std::max(0, typographic - (m_units.ascent + m_units.descent));
  }
  // AdvanceUnits uses unitsPerEm and the bold flag, so both must be set before this call.
  if (m_units.averageWidth <= 0) m_units.averageWidth = static_cast<int>(AdvanceUnits(U'x'));
  // CAD hosts size TrueType text by its capital letters: the font's own figure, else
  // the outline of its "H", else the usual share of the ascent.
  if (os2 && os2->version >= 2 && os2->version != 0xFFFF && os2->sCapHeight > 0) m_units.capHeight = os2->sCapHeight;
  else if (FT_Load_Char(m_face, 'H', FT_LOAD_NO_SCALE) == 0 && m_face->glyph->metrics.height > 0)
    m_units.capHeight = static_cast<int>(m_face->glyph->metrics.horiBearingY);
  // Catches a missing or unusable figure from either source: an ascent of 800 gives 560.
  if (m_units.capHeight <= 0) m_units.capHeight = m_units.ascent * 7 / 10;
  // Whole units here, 85 for an em of 2048, while AdvanceUnits adds the exact 85.33.
  if (m_syntheticBold) m_units.maxAdvance += m_units.unitsPerEm / 24;

  // Each set bit adds one character set: 0x20001 has bits 17 and 0, so the list is Shift-JIS, then
  // ANSI.
  DWORD pages = m_units.codePages[0];
  for (const auto& entry : kEastAsian)
    if (pages & (1u << entry.bit)) m_charsets.push_back(entry.charset);
  for (const auto& entry : kOthers)
    if (pages & (1u << entry.bit)) m_charsets.push_back(entry.charset);
  // The list must never stay empty, because CFontRealized::Charset takes its first entry
  // unchecked.
  if (m_charsets.empty()) {
    bool symbol = false;
    for (int i = 0; i < m_face->num_charmaps; ++i)
      if (m_face->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL) symbol = true;
    m_charsets.push_back(symbol ? SYMBOL_CHARSET : ANSI_CHARSET);
  }
}

// Glyph 0 is the missing-glyph box, so index 0 means the font lacks the character.
bool CFontFace::HasChar(char32_t c) const { return FT_Get_Char_Index(m_face, c) != 0; }

double CFontFace::AdvanceUnits(char32_t c) {
  if (auto it = m_advances.find(c); it != m_advances.end()) return it->second;
  FT_UInt glyph = FT_Get_Char_Index(m_face, c);
  double advance = 0;
  FT_Fixed raw = 0;
  // Without scaling FreeType returns plain font units, so no pixel size has to be set. A failure
  // leaves 0, and that is cached as well.
  if (FT_Get_Advance(m_face, glyph, FT_LOAD_NO_SCALE, &raw) == 0) advance = static_cast<double>(raw);
  // Zero-width glyphs such as combining marks stay at zero, or they would push the text apart.
  if (m_syntheticBold && advance > 0) advance += m_units.unitsPerEm / 24.0;
  m_advances.emplace(c, advance);
  return advance;
}

bool CFontFace::IsBold() const { return (m_face->style_flags & FT_STYLE_FLAG_BOLD) || m_syntheticBold; }

bool CFontFace::IsItalic() const { return (m_face->style_flags & FT_STYLE_FLAG_ITALIC) != 0; }

}  // namespace gm
