// The workbook's palette (Excel's 64 indexed colours, or the workbook's own) and its
// theme colours, resolving the colour references of styles to 0x00BBGGRR.
#pragma once
#include <gm/xl/Color.h>

#include <array>
#include <string_view>
#include <vector>

namespace gm::xl {

class CColorResolver {
 public:
  // What a colour element of a style says.
  struct Spec {
    bool automatic = false;
    int indexed = -1;
    int theme = -1;
    double tint = 0;
    std::string_view argb;  // "FFRRGGBB" or "RRGGBB"; the alpha byte is ignored as Excel does
  };

  CColorResolver();
  // The workbook's palette replaces the default one entry by entry.
  void SetIndexedColors(const std::vector<uint32_t>& palette);
  // Theme colours in the scheme's order: dk1, lt1, dk2, lt2, accent1 to accent6, hlink, folHlink.
  void SetThemeColors(const std::array<uint32_t, 12>& scheme);
  const std::array<uint32_t, 12>& ThemeColors() const { return m_scheme; }

  // A colour reference that names no colour is the automatic one: black for a foreground, white for a background.
  CColor Resolve(const Spec& spec, bool background) const;
  // Indexes 0 to 63; 64 is the system foreground (black), 65 the background (white).
  uint32_t Indexed(int index) const;
  // Theme index as styles count them: 0 lt1, 1 dk1, 2 lt2, 3 dk2, 4 to 9 accents, 10 hlink, 11 folHlink.
  uint32_t Theme(int index) const;
  // Excel's ColorIndex (1 to 56) nearest to a colour, and the colour of a ColorIndex.
  int NearestColorIndex(uint32_t rgb) const;
  uint32_t ColorOfIndex(int colorIndex) const;

  // Lightens (tint > 0) or darkens (tint < 0) a colour in HLS space as the file format defines.
  static uint32_t ApplyTint(uint32_t rgb, double tint);
  // "FFRRGGBB" or "RRGGBB" to 0x00BBGGRR; false for anything else.
  static bool ParseArgb(std::string_view text, uint32_t& rgb);

 private:
  std::array<uint32_t, 64> m_palette;
  std::array<uint32_t, 12> m_scheme;
  // The last colour NearestColorIndex was asked for, with its answer (neighbouring cells
  // share their colours): kNearestKnown | rgb << 8 | index, read and written whole.
  static constexpr uint64_t kNearestKnown = 1ull << 63;
  alignas(8) mutable uint64_t m_lastNearest = 0;
};

}  // namespace gm::xl
