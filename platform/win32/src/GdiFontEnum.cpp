/*
 * Answers font enumeration in two phases: matching catalogue families are turned into complete GDI
 * records while the catalogue is locked, then the records go to the caller's callback with the
 * lock released. AddEntries converts one family, and EnumFontFamiliesExW picks the families by
 * face name and character set. The device context is only checked for being known; what is
 * selected into it does not affect the result.
 */
#include "FontRealized.h"
#include "GdiObjects.h"

#include <cstring>
#include <vector>

namespace {

const char16_t* ScriptName(BYTE charset) {
  switch (charset) {
    case ANSI_CHARSET: return u"Western";
    case SYMBOL_CHARSET: return u"Symbol";
    case SHIFTJIS_CHARSET: return u"Japanese";
    case HANGUL_CHARSET: return u"Hangul";
    case JOHAB_CHARSET: return u"Hangul(Johab)";
    case GB2312_CHARSET: return u"CHINESE_GB2312";
    case CHINESEBIG5_CHARSET: return u"CHINESE_BIG5";
    case GREEK_CHARSET: return u"Greek";
    case TURKISH_CHARSET: return u"Turkish";
    case VIETNAMESE_CHARSET: return u"Vietnamese";
    case HEBREW_CHARSET: return u"Hebrew";
    case ARABIC_CHARSET: return u"Arabic";
    case BALTIC_CHARSET: return u"Baltic";
    case RUSSIAN_CHARSET: return u"Cyrillic";
    case THAI_CHARSET: return u"Thai";
    case EASTEUROPE_CHARSET: return u"Central European";
    default: return u"";
  }
}

// Both structures are held by value, so an entry stays usable once the catalogue is unlocked.
struct Entry {
  ENUMLOGFONTEXW font;
  NEWTEXTMETRICEXW metrics;
};

// One entry per style and character set of a family, described as GDI describes a
// TrueType font: the metrics at the font's em size in design units.
void AddEntries(const gm::CFontCatalog::FamilyInfo& family, BYTE wantedCharset, bool firstOnly,
                std::vector<Entry>& entries) {
  std::vector<BYTE> charsets = family.face ? family.face->Charsets() : std::vector<BYTE>{ANSI_CHARSET};
  const gm::FontUnits& units = gm::CFontCatalog::UnitsOf(family.face);
  for (BYTE charset : charsets) {
    // DEFAULT_CHARSET acts as a wildcard. A family with two character sets and three styles gives
    // 6 entries for it, 3 when one of those sets is asked for, and 1 with firstOnly.
    if (wantedCharset != DEFAULT_CHARSET && charset != wantedCharset) continue;
    for (const auto& style : family.styles) {
      Entry entry{};
      LOGFONTW& lf = entry.font.elfLogFont;
      // A negative lfHeight means em height, not cell height: 2048 units per em gives -2048.
      lf.lfHeight = -units.unitsPerEm;
      lf.lfWeight = style.weight;
      lf.lfItalic = style.italic ? 1 : 0;
      lf.lfCharSet = charset;
      lf.lfOutPrecision = OUT_STROKE_PRECIS;
      lf.lfClipPrecision = CLIP_STROKE_PRECIS;
      lf.lfQuality = DRAFT_QUALITY;
      lf.lfPitchAndFamily = family.face ? family.face->PitchAndFamily() : static_cast<BYTE>(VARIABLE_PITCH | FF_SWISS);
      wcscpy_s(lf.lfFaceName, LF_FACESIZE, family.name.c_str());
      wcscpy_s(entry.font.elfFullName, LF_FULLFACESIZE, style.fullName.c_str());
      wcscpy_s(entry.font.elfStyle, LF_FACESIZE, style.style.c_str());
      wcscpy_s(entry.font.elfScript, LF_FACESIZE, ScriptName(charset));

      TEXTMETRICW tm;
      gm::CFontRealized(family.face, lf).GetMetrics(tm);
      // The copy fills the leading fields that both structures share; the assertion stops the
      // build if ntmFlags would not follow straight after them.
      static_assert(offsetof(NEWTEXTMETRICW, ntmFlags) == sizeof(TEXTMETRICW));
      std::memcpy(&entry.metrics.ntmTm, &tm, sizeof tm);
      NEWTEXTMETRICW& ntm = entry.metrics.ntmTm;
      ntm.ntmFlags = (style.italic ? NTM_ITALIC : 0) | (style.weight >= FW_SEMIBOLD ? NTM_BOLD : 0);
      // Regular is set only when neither other bit is: weight 700 italic gives NTM_ITALIC |
      // NTM_BOLD, weight 400 upright gives NTM_REGULAR.
      if (!ntm.ntmFlags) ntm.ntmFlags = NTM_REGULAR;
      ntm.ntmSizeEM = static_cast<UINT>(units.unitsPerEm);
      ntm.ntmCellHeight = static_cast<UINT>(units.ascent + units.descent);
      ntm.ntmAvgWidth = static_cast<UINT>(units.averageWidth);
      for (int i = 0; i < 4; ++i) entry.metrics.ntmFontSig.fsUsb[i] = units.unicodeRanges[i];
      entry.metrics.ntmFontSig.fsCsb[0] = units.codePages[0];
      entry.metrics.ntmFontSig.fsCsb[1] = units.codePages[1];
      entries.push_back(entry);
      if (firstOnly) return;
    }
  }
}

}  // namespace

int EnumFontFamiliesExW(HDC dc, LPLOGFONTW logFont, FONTENUMPROCW proc, LPARAM param, DWORD) {
  if (!logFont || !proc || !gm::IsDeviceContext(dc)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string face = gm::FaceNameOf(*logFont);
  BYTE charset = logFont->lfCharSet;
  // Collected under the catalogue's lock, reported after it: the callback may measure text.
  std::vector<Entry> entries;
  {
    auto& catalog = gm::CFontCatalog::Instance();
    std::lock_guard guard(catalog.Lock());
    if (face.empty()) {
      // All families: one font per name in every character set, else every style of the
      // families that have the character set asked for.
      for (const auto& family : catalog.Families()) AddEntries(family, charset, charset == DEFAULT_CHARSET, entries);
    } else if (auto family = catalog.FindFamily(face)) {
      AddEntries(*family, charset, false, entries);
    }
  }
  // Stays 1 when nothing matched, so an unknown face name does not look like a callback that
  // stopped the enumeration.
  int last = 1;
  for (const Entry& entry : entries) {
    // Both pointers lead to the start of a larger structure, so the callback can cast them to
    // ENUMLOGFONTEXW and NEWTEXTMETRICEXW. They point into the local vector and are dead once this
    // function returns.
    last = proc(&entry.font.elfLogFont, reinterpret_cast<const TEXTMETRICW*>(&entry.metrics), TRUETYPE_FONTTYPE, param);
    if (last == 0) break;
  }
  return last;
}
