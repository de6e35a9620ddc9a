// One font file opened with FreeType: advances in font units and the properties GDI
// reports for it (character sets, pitch and family, metrics).
#pragma once
#include <windef.h>
#include <wingdi.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <unordered_map>
#include <vector>

namespace gm {

// A font's vertical and average metrics in font units, as Windows derives them.
struct FontUnits {
  int unitsPerEm = 2048;
  int ascent = 0;         // usWinAscent
  int descent = 0;        // usWinDescent
  int externalLeading = 0;
  int averageWidth = 0;   // xAvgCharWidth
  int maxAdvance = 0;
  int capHeight = 0;      // height of the capital letters above the baseline
  WCHAR firstChar = 0x20;
  WCHAR lastChar = 0xFFFC;
  DWORD unicodeRanges[4] = {};
  DWORD codePages[2] = {};
};

class CFontFace {
 public:
  // Takes ownership of the face. A synthetic bold face widens every glyph as FreeType's
  // emboldening does (a 24th of the em).
  CFontFace(FT_Face face, bool syntheticBold);
  ~CFontFace();
  CFontFace(const CFontFace&) = delete;
  CFontFace& operator=(const CFontFace&) = delete;

  bool HasChar(char32_t c) const;
  // Advance width in font units; a character the font lacks gets the advance of its
  // missing-glyph box.
  double AdvanceUnits(char32_t c);
  const FontUnits& Units() const { return m_units; }
  // Windows character sets the font covers, the font's own script first.
  const std::vector<BYTE>& Charsets() const { return m_charsets; }
  BYTE PitchAndFamily() const { return m_pitchAndFamily; }
  bool IsBold() const;
  bool IsItalic() const;
  // Whether bold is made by widening the regular glyphs (the family has no bold face).
  bool IsSyntheticBold() const { return m_syntheticBold; }
  // The FreeType face, for drawing with it (under the catalogue's lock).
  FT_Face Face() const { return m_face; }

 private:
  void ReadTables();

  FT_Face m_face;
  bool m_syntheticBold;
  FontUnits m_units;
  std::vector<BYTE> m_charsets;
  BYTE m_pitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  std::unordered_map<char32_t, double> m_advances;
};

}  // namespace gm
