/*
 * Turns a family name and style into an opened font face, and text into a width, with fontconfig
 * choosing the file and FreeType reading it. Lookups by name go through MatchFamily, which ends in
 * LoadFace; WidthEm goes through DrawingFace, which turns to FaceForChar for a character the face
 * lacks. Results, failed matches included, stay in member maps until the catalogue dies, so an
 * answer once given for a family does not change. These functions fill the maps without taking the
 * lock themselves, so the caller must already hold it, even for what looks like a plain query.
 */
#include "FontCatalog.h"

#include <gm/Utf.h>
#include <tchar.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <cstdio>
#include <cstdlib>

#ifndef GRIDMERE_FONTS_CONF
#error "GRIDMERE_FONTS_CONF must name the project's fontconfig fragment"
#endif

namespace gm {
namespace {

// Windows families that workbooks and drawings name; listed when a substitute exists.
constexpr const char16_t* kWindowsFamilies[] = {u"Arial",     u"Times New Roman", u"Courier New", u"Calibri",
                                                u"Cambria",   u"MS Gothic",       u"MS Mincho",   u"MS PGothic",
                                                u"MS PMincho", u"Meiryo"};
// Resolve looks this name up through MatchFamily like any other, so a configured substitute for it
// serves as well as the font itself.
constexpr const char16_t* kFallbackFamily = u"Arial";

// Metrics used when not even the fallback family is installed: a fixed half-em advance,
// a full em for East Asian wide characters.
const FontUnits kFixedUnits = [] {
  // Ascent and descent add up to the em, so a line is exactly as high as its point size. capHeight
  // stays 0, which FontCapHeightEm answers with its own default.
  FontUnits units;
  units.unitsPerEm = 1000;
  units.ascent = 800;
  units.descent = 200;
  // This and maxAdvance match the 0.5 and 1.0 em that WidthEm adds when it has no face; change
  // them together.
  units.averageWidth = 500;
  units.maxAdvance = 1000;
  units.codePages[0] = 1;
  return units;
}();

// U+FF61 to U+FFDF, the halfwidth katakana among them, fall between two ranges and so count as
// half an em.
bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
}

std::u16string Lower(std::u16string_view text) {
  std::u16string out(text);
  for (auto& c : out) c = towlower16(c);
  return out;
}

// Copies the text out, because fontconfig's string belongs to the pattern and goes away with it.
// An absent property gives an empty string, which the callers test for.
std::string PatternString(FcPattern* pattern, const char* object, int index = 0) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch || !value) return {};
  return reinterpret_cast<const char*>(value);
}

// Family names compare as fontconfig compares them: without regard to blanks and case.
bool SameFamilyName(const FcChar8* a, const FcChar8* b) {
  // Skips blanks and returns the next character in lower case, ASCII letters only. At the end it
  // returns 0 and leaves the pointer on the terminator.
  auto next = [](const FcChar8*& p) {
    while (*p == ' ') ++p;
    FcChar8 c = *p;
    if (c) ++p;
    return (c >= 'A' && c <= 'Z') ? static_cast<FcChar8>(c + 32) : c;
  };
  // Both names must end together: "MS Gothic" equals "msgothic", and "Arial" differs from "Arial
  // Black" once one side gives 0 and the other 'b'.
  for (;;) {
    FcChar8 x = next(a), y = next(b);
    if (x != y) return false;
    if (!x) return true;
  }
}

// Reduces a weight to two steps: 600 and above is bold, so 500 still comes out as "Regular".
std::u16string StyleName(int weight, bool italic) {
  if (weight >= FW_SEMIBOLD) return italic ? u"Bold Italic" : u"Bold";
  return italic ? u"Italic" : u"Regular";
}

}  // namespace

void FontTrace(const std::string& line) {
  if (const char* trace = std::getenv("GRIDMERE_TRACE"); trace && *trace) std::fprintf(stderr, "gridmere: fonts: %s\n", line.c_str());
}

// Built on the first call. The language makes that safe between threads, which matters because the
// mutex is a member and cannot guard its own construction.
CFontCatalog& CFontCatalog::Instance() {
  static CFontCatalog catalog;
  return catalog;
}

// Neither library is required: a failed start leaves m_library or m_config null, and the methods
// that use them test for that.
CFontCatalog::CFontCatalog() {
  if (FT_Init_FreeType(&m_library) != 0) {
    m_library = nullptr;
    FontTrace("FreeType cannot be initialised; every text gets the fixed fallback measure");
  }
  m_config = FcInitLoadConfigAndFonts();
  // A non-empty environment variable wins over the path built in. The fragment is added to the
  // configuration already loaded, and a failure leaves the system's own rules in force.
  const char* conf = std::getenv("GRIDMERE_FONTS_CONF");
  if (!conf || !*conf) conf = GRIDMERE_FONTS_CONF;
  if (m_config && !FcConfigParseAndLoad(m_config, reinterpret_cast<const FcChar8*>(conf), FcTrue))
    FontTrace(std::string("cannot load the font substitutes from '") + conf + "'");
}

CFontCatalog::~CFontCatalog() {
  // The faces must go first: FT_Done_FreeType destroys the faces still open in the library, and
  // ~CFontFace would then release them a second time.
  m_faces.clear();
  if (m_library) FT_Done_FreeType(m_library);
  if (m_config) FcConfigDestroy(m_config);
}

const FontUnits& CFontCatalog::UnitsOf(const CFontFace* face) { return face ? face->Units() : kFixedUnits; }

// Opens the file a match names, or returns the face already opened for it. The catalogue owns the
// face and does not drop it before its own end, so the plain pointers kept in the other maps stay
// valid.
CFontFace* CFontCatalog::LoadFace(FcPattern* match) {
  std::string file = PatternString(match, FC_FILE);
  int index = 0;
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  FcBool embolden = FcFalse;
  FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
  if (file.empty() || !m_library) return nullptr;
  // One file can hold several fonts, hence the index, and the same font emboldened has other
  // advances, hence the suffix: index 0 of a.ttf made bold is "a.ttf#0+bold".
  std::string key = file + "#" + std::to_string(index) + (embolden ? "+bold" : "");
  if (auto it = m_faces.find(key); it != m_faces.end()) return it->second.get();
  FT_Face ftFace = nullptr;
  CFontFace* face = nullptr;
  // The map entry is made only once the file is open, so m_faces never holds a null face.
  if (FT_New_Face(m_library, file.c_str(), index, &ftFace) == 0)
    face = (m_faces[key] = std::make_unique<CFontFace>(ftFace, embolden != FcFalse)).get();
  else
    FontTrace("cannot open the font file '" + file + "'");
  return face;
}

// A family is found when fontconfig's match is the family itself or a substitute bound to
// it (metric aliases, our own mapping); a match reached only through the generic
// sans-serif default is a missing font.
CFontCatalog::Match CFontCatalog::MatchFamily(std::u16string_view family, bool bold, bool italic) {
  // "Arial" in bold italic becomes "arial|bi" and in regular "arial|", so spellings that differ in
  // case share an entry.
  std::string key = ToUtf8(Lower(family)) + (bold ? "|b" : "|") + (italic ? "i" : "");
  if (auto it = m_matches.find(key); it != m_matches.end()) return it->second;
  Match result;
  if (m_config && !family.empty()) {
    FcPattern* pattern = FcPatternCreate();
    std::string name = ToUtf8(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must run before the match. They extend the pattern in place, so its
    // family list becomes the requested name plus the candidates that the rules supply, which the
    // loop below reads.
    FcConfigSubstitute(m_config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    FcPattern* match = FcFontMatch(m_config, pattern, &status);
    if (match) {
      result.family = PatternString(match, FC_FAMILY);
      FcValue value;
      FcValueBinding binding;
      // Finds the candidate that led to the match and judges by how firmly it was bound. The
      // requested name is added with a strong binding; a family that came in by default has a weak
      // one, so a match through it is not found.
      for (int i = 0; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
        if (value.type != FcTypeString) continue;
        bool same = false;
        FcChar8* matched = nullptr;
        // A font may carry several family names, localised ones for instance, so the candidate is
        // compared with all of them.
        for (int k = 0; FcPatternGetString(match, FC_FAMILY, k, &matched) == FcResultMatch; ++k)
          if (SameFamilyName(value.u.s, matched)) same = true;
        if (same) {
          result.found = binding != FcValueBindingWeak;
          break;
        }
      }
      // The face is loaded even when the family was not found, so a Match can have a face while
      // found is false. It must happen before the match is destroyed.
      result.face = LoadFace(match);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  // Found must imply a face: otherwise Resolve would return null for a file FreeType cannot open,
  // instead of trying the fallback.
  if (!result.face) result.found = false;
  m_matches[key] = result;
  return result;
}

CFontFace* CFontCatalog::Resolve(std::u16string_view family, bool bold, bool italic) {
  Match match = MatchFamily(family, bold, italic);
  if (match.found) return match.face;
  Match fallback = MatchFamily(kFallbackFamily, bold, italic);
  std::string name = ToUtf8(family);
  // The key leaves out the style, so a missing family asked for in regular and then in bold is
  // traced once.
  if (m_traced.insert(ToUtf8(Lower(family))).second)
    FontTrace("font '" + name + "' is not installed; measured " +
              (fallback.found ? "as Arial" : "with the fixed fallback metrics"));
  return fallback.found ? fallback.face : nullptr;
}

bool CFontCatalog::IsAvailable(std::u16string_view family) { return MatchFamily(family, false, false).found; }

// Needs a non-null face, which DrawingFace ensures. A null result is stored too, so a character
// that no font covers is searched for once per face.
CFontFace* CFontCatalog::FaceForChar(CFontFace* face, char32_t c) {
  auto key = std::make_pair(static_cast<const CFontFace*>(face), c);
  if (auto it = m_charFaces.find(key); it != m_charFaces.end()) return it->second;
  CFontFace* other = nullptr;
  if (m_config) {
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, c);
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    FcPatternAddInteger(pattern, FC_WEIGHT, face->IsBold() ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, face->IsItalic() ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(m_config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(m_config, pattern, &status)) {
      FcCharSet* covered = nullptr;
      // fontconfig returns its nearest font even when none has the character, so coverage has to
      // be checked before the match is used.
      if (FcPatternGetCharSet(match, FC_CHARSET, 0, &covered) == FcResultMatch && FcCharSetHasChar(covered, c))
        other = LoadFace(match);
      FcPatternDestroy(match);
    }
    // The pattern holds its own reference to the set, so this gives up only the one made here.
    FcCharSetDestroy(chars);
    FcPatternDestroy(pattern);
  }
  m_charFaces[key] = other;
  return other;
}

CFontFace* CFontCatalog::DrawingFace(CFontFace* face, char32_t c) {
  // Control characters stay with the face, which spares a font search for tabs and line breaks.
  if (!face || face->HasChar(c) || c < 0x20) return face;
  CFontFace* other = FaceForChar(face, c);
  return other ? other : face;
}

double CFontCatalog::WidthEm(CFontFace* face, std::u16string_view text) {
  double em = 0;
  ForEachCodePoint(text, [&](char32_t c) {
    if (!face) {
      em += IsWide(c) ? 1.0 : 0.5;
      return;
    }
    CFontFace* drawing = DrawingFace(face, c);
    // Each advance is divided by the em of the face that draws it, since linked fonts can differ:
    // 1024 of 2048 units and 500 of 1000 both add 0.5. Kerning is not counted.
    em += drawing->AdvanceUnits(c) / drawing->Units().unitsPerEm;
  });
  return em;
}

std::vector<CFontCatalog::FamilyInfo> CFontCatalog::ListInstalled() {
  std::map<std::u16string, FamilyInfo> byName;
  if (!m_config) return {};
  FcPattern* all = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_FULLNAME, FC_WEIGHT, FC_SLANT, nullptr);
  FcFontSet* set = FcFontList(m_config, all, objects);
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* font = set->fonts[i];
    // The English name when the font has several.
    int nameIndex = 0;
    FcChar8* lang = nullptr;
    // The language list runs parallel to the family list: with "ja" then "en", index 1 names the
    // English family. Without an English entry the first name is used.
    for (int k = 0; FcPatternGetString(font, FC_FAMILYLANG, k, &lang) == FcResultMatch; ++k)
      if (FcStrCmpIgnoreCase(lang, reinterpret_cast<const FcChar8*>("en")) == 0) {
        nameIndex = k;
        break;
      }
    std::u16string family = FromUtf8(PatternString(font, FC_FAMILY, nameIndex));
    if (family.empty()) continue;
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    StyleInfo style;
    // fontconfig has its own weight scale, on which bold is 200; StyleName and the sort below
    // expect the Windows scale, where it is 700.
    style.weight = static_cast<int>(FcWeightToOpenType(weight));
    style.italic = slant != FC_SLANT_ROMAN;
    style.style = FromUtf8(PatternString(font, FC_STYLE));
    if (style.style.empty()) style.style = StyleName(style.weight, style.italic);
    style.fullName = FromUtf8(PatternString(font, FC_FULLNAME));
    if (style.fullName.empty()) style.fullName = family + u" " + style.style;
    FamilyInfo& info = byName[family];
    info.name = family;
    info.styles.push_back(style);
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(all);
  std::vector<FamilyInfo> families;
  for (auto& [name, info] : byName) {
    // Upright styles precede italic ones, then the distance from 400 decides: 400, 300 and 700
    // sort in that order, at distances 0, 100 and 300. The style name settles ties.
    std::sort(info.styles.begin(), info.styles.end(), [](const StyleInfo& a, const StyleInfo& b) {
      // The regular style first: it stands for the family when only one is reported.
      return std::make_tuple(a.italic, std::abs(a.weight - FW_NORMAL), a.style) <
             std::make_tuple(b.italic, std::abs(b.weight - FW_NORMAL), b.style);
    });
    info.face = MatchFamily(name, false, false).face;
    families.push_back(std::move(info));
  }
  return families;
}

const std::vector<CFontCatalog::FamilyInfo>& CFontCatalog::Installed() {
  if (!m_installed) m_installed = ListInstalled();
  return *m_installed;
}

const std::vector<CFontCatalog::FamilyInfo>& CFontCatalog::Families() {
  if (m_families) return *m_families;
  // Works on a copy, so that the installed list stays free of substitutes; FindFamily relies on
  // that list to tell real families from aliases.
  std::vector<FamilyInfo> families = Installed();
  for (const char16_t* windowsName : kWindowsFamilies) {
    bool listed = std::any_of(Installed().begin(), Installed().end(),
                              [&](const FamilyInfo& f) { return Lower(f.name) == Lower(windowsName); });
    if (!listed)
      if (auto alias = FindFamily(windowsName)) families.push_back(std::move(*alias));
  }
  // Needed even without aliases, because the installed list comes from a map ordered by case and
  // this order ignores case.
  std::sort(families.begin(), families.end(), [](const FamilyInfo& a, const FamilyInfo& b) { return Lower(a.name) < Lower(b.name); });
  m_families = std::move(families);
  return *m_families;
}

std::optional<CFontCatalog::FamilyInfo> CFontCatalog::FindFamily(std::u16string_view name) {
  if (name.empty()) return std::nullopt;
  std::u16string wanted = Lower(name);
  // Must be the installed list and not Families(), which calls this function while it builds its
  // own.
  const std::vector<FamilyInfo>& installed = Installed();
  for (const auto& family : installed)
    if (Lower(family.name) == wanted) return family;
  Match match = MatchFamily(name, false, false);
  if (!match.found) return std::nullopt;
  // A font asked for by another of its names (a localised one) or a substitute: the
  // requested name with the styles of the font that draws it.
  FamilyInfo info;
  info.name = std::u16string(name);
  // Restores the usual spelling, so a request for "ms gothic" is reported as "MS Gothic".
  for (const char16_t* windowsName : kWindowsFamilies)
    if (Lower(windowsName) == wanted) info.name = windowsName;
  info.face = match.face;
  std::u16string drawn = Lower(FromUtf8(match.family));
  for (const auto& family : installed)
    if (Lower(family.name) == drawn) info.styles = family.styles;
  // These are copies, so renaming leaves the installed family alone. A style of weight 700 found
  // for "Calibri" becomes "Bold" with the full name "Calibri Bold".
  for (auto& style : info.styles) {
    style.style = StyleName(style.weight, style.italic);
    style.fullName = style.style == u"Regular" ? info.name : info.name + u" " + style.style;
  }
  // When no installed family bears the matched name, one regular style stands in, so the result
  // always has a style.
  if (info.styles.empty()) info.styles.push_back({u"Regular", info.name, FW_NORMAL, false});
  return info;
}

}  // namespace gm
