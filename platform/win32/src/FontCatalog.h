// The machine's fonts as GDI sees them: fontconfig (with the project's own substitutes
// for the Japanese Windows families) finds the font file for a family and style,
// FreeType reads it. One process-wide catalogue; every call must hold Lock().
#pragma once
#include "FontFace.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace gm {

// Calls f with each code point of the UTF-16 text (a lone surrogate as itself).
template <typename F>
void ForEachCodePoint(std::u16string_view text, F&& f) {
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    f(c);
  }
}

// A line in the trace: on stderr when GRIDMERE_TRACE is set.
void FontTrace(const std::string& line);

class CFontCatalog {
 public:
  struct StyleInfo {
    std::u16string style;     // "Regular", "Bold", ...
    std::u16string fullName;  // "Arial Bold"
    int weight = FW_NORMAL;
    bool italic = false;
  };
  struct FamilyInfo {
    std::u16string name;
    CFontFace* face = nullptr;  // the regular style, for character sets and metrics
    std::vector<StyleInfo> styles;
  };

  static CFontCatalog& Instance();
  std::mutex& Lock() { return m_lock; }

  // The face that draws the family in that style. A family that is neither installed nor
  // a configured substitute is drawn as Arial (traced once); null when not even that
  // exists, and the fixed fallback metrics apply.
  CFontFace* Resolve(std::u16string_view family, bool bold, bool italic);
  bool IsAvailable(std::u16string_view family);
  // Width of a line of text in ems; characters the face lacks are measured in the font
  // fontconfig picks for them, as Windows links fonts.
  double WidthEm(CFontFace* face, std::u16string_view text);
  // The face that draws the character: the face itself, or for a character it lacks (and
  // not a control character) the one fontconfig picks; null only for a null face.
  CFontFace* DrawingFace(CFontFace* face, char32_t c);
  static const FontUnits& UnitsOf(const CFontFace* face);

  // Installed families and the Windows families that have a substitute, sorted by name.
  const std::vector<FamilyInfo>& Families();
  std::optional<FamilyInfo> FindFamily(std::u16string_view name);

  ~CFontCatalog();
  CFontCatalog(const CFontCatalog&) = delete;
  CFontCatalog& operator=(const CFontCatalog&) = delete;

 private:
  struct Match {
    CFontFace* face = nullptr;
    bool found = false;
    std::string family;  // the matched font's family, UTF-8
  };

  CFontCatalog();
  Match MatchFamily(std::u16string_view family, bool bold, bool italic);
  CFontFace* LoadFace(FcPattern* match);
  CFontFace* FaceForChar(CFontFace* face, char32_t c);
  std::vector<FamilyInfo> ListInstalled();
  const std::vector<FamilyInfo>& Installed();

  std::mutex m_lock;
  FcConfig* m_config = nullptr;
  FT_Library m_library = nullptr;
  std::map<std::string, std::unique_ptr<CFontFace>> m_faces;
  std::map<std::string, Match> m_matches;
  std::map<std::pair<const CFontFace*, char32_t>, CFontFace*> m_charFaces;
  std::set<std::string> m_traced;
  std::optional<std::vector<FamilyInfo>> m_installed;
  std::optional<std::vector<FamilyInfo>> m_families;
};

}  // namespace gm
