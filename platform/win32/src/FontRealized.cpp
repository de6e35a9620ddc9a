/*
 * Combines a logical font with a face to get an em size in pixels and a horizontal scale, from
 * which text widths and the Windows text metrics follow. Both constructors end in Realize, which
 * must run after the face is set because a positive height depends on its ascent and descent. A
 * null face is allowed and takes the catalogue's fixed metrics.
 */
#include "FontRealized.h"

#include <algorithm>
#include <cmath>

namespace gm {
namespace {

// The size Windows gives a logical font of height 0: 12 points at 96 dpi.
constexpr double kDefaultEmPixels = 16;

LONG Round(double value) { return static_cast<LONG>(std::lround(value)); }

}  // namespace

std::u16string FaceNameOf(const LOGFONTW& font) {
  // The name may fill the whole array without a terminator, so the length is bounded by
  // LF_FACESIZE.
  size_t length = 0;
  while (length < LF_FACESIZE && font.lfFaceName[length]) ++length;
  return std::u16string(font.lfFaceName, length);
}

CFontRealized::CFontRealized(const LOGFONTW& font) : m_face(nullptr), m_font(font) {
  std::u16string face = FaceNameOf(font);
  // Weights from 600 up ask for the bold face; an empty name stands for Arial.
  m_face = CFontCatalog::Instance().Resolve(face.empty() ? u"Arial" : face, font.lfWeight >= FW_SEMIBOLD,
                                            font.lfItalic != 0);
  Realize();
}

CFontRealized::CFontRealized(CFontFace* face, const LOGFONTW& font) : m_face(face), m_font(font) { Realize(); }

// A negative height is the em, a positive one the cell (ascent plus descent).
void CFontRealized::Realize() {
  // Height -16 gives an em of 16 pixels. Height 16 with 2048 units per em and a cell of 2288 gives
  // 16 * 2048 / 2288, about 14.3.
  const FontUnits& units = CFontCatalog::UnitsOf(m_face);
  if (m_font.lfHeight < 0)
    m_emPixels = -static_cast<double>(m_font.lfHeight);
  else if (m_font.lfHeight > 0)
    m_emPixels = m_font.lfHeight * static_cast<double>(units.unitsPerEm) / std::max(1, units.ascent + units.descent);
  else
    m_emPixels = kDefaultEmPixels;
  double average = units.averageWidth * m_emPixels / units.unitsPerEm;
  // A requested width stretches the text relative to the natural average: 4 against an average of
  // 8 gives 0.5. Zero or negative widths leave it unscaled.
  m_scaleX = (m_font.lfWidth > 0 && average > 0) ? m_font.lfWidth / average : 1.0;
}

double CFontRealized::TextWidthPixels(std::u16string_view text) const {
  return CFontCatalog::Instance().WidthEm(m_face, text) * m_emPixels * m_scaleX;
}

BYTE CFontRealized::Charset() const {
  if (!m_face) return ANSI_CHARSET;
  for (BYTE charset : m_face->Charsets())
    if (charset == m_font.lfCharSet) return charset;
  // Taking the first entry is valid because ReadTables leaves at least one.
  return m_face->Charsets().front();
}

void CFontRealized::GetMetrics(TEXTMETRICW& tm) const {
  const FontUnits& units = CFontCatalog::UnitsOf(m_face);
  double scale = m_emPixels / units.unitsPerEm;
  tm = TEXTMETRICW{};
  tm.tmAscent = Round(units.ascent * scale);
  tm.tmDescent = Round(units.descent * scale);
  // Added from the rounded parts, so height always equals ascent plus descent. In the 14.3-pixel
  // case above, 13 + 3 = 16, and the internal leading is 16 - 14 = 2.
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - Round(m_emPixels));
  tm.tmExternalLeading = Round(units.externalLeading * scale);
  // The horizontal scale applies to widths only; heights keep the plain one.
  tm.tmAveCharWidth = Round(units.averageWidth * scale * m_scaleX);
  tm.tmMaxCharWidth = Round(units.maxAdvance * scale * m_scaleX);
  tm.tmWeight = m_font.lfWeight != FW_DONTCARE ? m_font.lfWeight : FW_NORMAL;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = units.firstChar;
  tm.tmLastChar = units.lastChar;
  // The test keeps a first character of 0 from wrapping round to 0xFFFF.
  tm.tmDefaultChar = units.firstChar > 0 ? static_cast<WCHAR>(units.firstChar - 1) : 0;
  tm.tmBreakChar = u' ';
  tm.tmItalic = m_font.lfItalic ? 1 : 0;
  tm.tmUnderlined = m_font.lfUnderline ? 1 : 0;
  tm.tmStruckOut = m_font.lfStrikeOut ? 1 : 0;
  BYTE pitchAndFamily = m_face ? m_face->PitchAndFamily() : static_cast<BYTE>(VARIABLE_PITCH | FF_SWISS);
  // TMPF_FIXED_PITCH set means a variable pitch.
  tm.tmPitchAndFamily = static_cast<BYTE>((pitchAndFamily & 0xF0) | TMPF_TRUETYPE | TMPF_VECTOR |
                                          ((pitchAndFamily & 0x03) == FIXED_PITCH ? 0 : TMPF_FIXED_PITCH));
  tm.tmCharSet = Charset();
}

}  // namespace gm
