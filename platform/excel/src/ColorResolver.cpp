/*
 * Turns the ways a workbook can state a colour into one RGB value, and maps RGB values back to
 * palette indexes. Colours are held with red in the low byte, so hex text and the built-in tables
 * pass through FromRrggbb first. Resolve picks the source of a colour and then applies the tint.
 * The palette serves both directions, and NearestColorIndex remembers its last answer, which has
 * to be dropped whenever the palette changes.
 */
#include <gm/xl/ColorResolver.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace gm::xl {
namespace {

// Excel's default palette, indexes 8 to 63, as 0xRRGGBB (0 to 7 repeat 8 to 15).
constexpr uint32_t kDefaultPalette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// The Office theme's colours, for a workbook without a theme part: dk1, lt1, dk2, lt2,
// six accents, hyperlink, followed hyperlink.
constexpr uint32_t kDefaultScheme[12] = {0x000000, 0xFFFFFF, 0x1F497D, 0xEEECE1, 0x4F81BD, 0xC0504D,
                                         0x9BBB59, 0x8064A2, 0x4BACC6, 0xF79646, 0x0000FF, 0x800080};

// Black and white read the same in either byte order, so these need no conversion.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

// Swaps red and blue and drops anything above 24 bits: 0xFF8000 becomes 0x0080FF.
uint32_t FromRrggbb(uint32_t v) { return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF); }

}  // namespace

CColorResolver::CColorResolver() {
  // Entries 0 to 7 and 8 to 15 both take the table's first eight colours, so entry 9 is white just
  // as entry 1 is.
  for (int i = 0; i < 64; ++i) m_palette[static_cast<size_t>(i)] = FromRrggbb(kDefaultPalette[i < 8 ? i : i - 8]);
  for (int i = 0; i < 12; ++i) m_scheme[static_cast<size_t>(i)] = FromRrggbb(kDefaultScheme[i]);
}

// Takes colours already in red-low order. A short list leaves the remaining entries as they were,
// and extra ones are ignored. The writes are not synchronised, so no other thread may be reading
// the palette meanwhile.
void CColorResolver::SetIndexedColors(const std::vector<uint32_t>& palette) {
  for (size_t i = 0; i < palette.size() && i < m_palette.size(); ++i) m_palette[i] = palette[i];
  // The remembered index was found in the old palette; clearing it forces a new search.
  m_lastNearest = 0;
}

void CColorResolver::SetThemeColors(const std::array<uint32_t, 12>& scheme) { m_scheme = scheme; }

uint32_t CColorResolver::Indexed(int index) const {
  if (index >= 0 && index < 64) return m_palette[static_cast<size_t>(index)];
  return index == 65 ? kWhite : kBlack;
}

uint32_t CColorResolver::Theme(int index) const {
  // Styles count the first two pairs the other way round: light 1 is 0, dark 1 is 1.
  static constexpr int kSchemeOf[12] = {1, 0, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11};
  if (index < 0 || index >= 12) return kBlack;
  return m_scheme[static_cast<size_t>(kSchemeOf[index])];
}

CColor CColorResolver::Resolve(const Spec& spec, bool background) const {
  CColor color;
  uint32_t rgb = 0;
  // ARGB text comes before theme, and theme before index; text that does not parse falls through
  // to the next source.
  if (!spec.argb.empty() && ParseArgb(spec.argb, rgb)) {
    color.rgb = rgb;
  } else if (spec.theme >= 0) {
    color.rgb = Theme(spec.theme);
  } else if (spec.indexed >= 0 && spec.indexed < 64) {
    color.rgb = Indexed(spec.indexed);
    color.indexed = static_cast<int16_t>(spec.indexed);
  } else {
    // Automatic, or the system colours 64 (foreground) and 65 (background).
    color.automatic = true;
    color.rgb = spec.indexed == 64 ? kBlack : spec.indexed == 65 ? kWhite : background ? kWhite : kBlack;
    if (spec.indexed >= 0) color.indexed = static_cast<int16_t>(spec.indexed);
    // Returns before the tint, so automatic colours stay plain black or white.
    return color;
  }
  color.automatic = false;
  if (spec.tint != 0) color.rgb = ApplyTint(color.rgb, spec.tint);
  return color;
}

int CColorResolver::NearestColorIndex(uint32_t rgb) const {
  // Colour and index share one 64-bit word, so concurrent callers cannot see the colour of one
  // search with the index of another. Relaxed order is enough because no other data depends on it.
  std::atomic_ref<uint64_t> last(m_lastNearest);
  const uint64_t known = last.load(std::memory_order_relaxed);
  if ((known & kNearestKnown) && static_cast<uint32_t>(known >> 8) == rgb) return static_cast<int>(known & 0xFF);
  int best = 1;
  long bestDistance = -1;
  for (int index = 1; index <= 56; ++index) {
    uint32_t p = m_palette[static_cast<size_t>(index + 7)];
    long dr = static_cast<long>(p & 0xFF) - static_cast<long>(rgb & 0xFF);
    long dg = static_cast<long>((p >> 8) & 0xFF) - static_cast<long>((rgb >> 8) & 0xFF);
    long db = static_cast<long>((p >> 16) & 0xFF) - static_cast<long>((rgb >> 16) & 0xFF);
    long distance = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lowest index on a tie: in the default palette pure blue is
    // both 5 and 32, and 5 is returned.
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best = index;
    }
  }
  last.store(kNearestKnown | uint64_t{rgb} << 8 | static_cast<uint64_t>(best), std::memory_order_relaxed);
  return best;
}

uint32_t CColorResolver::ColorOfIndex(int colorIndex) const {
  return colorIndex >= 1 && colorIndex <= 56 ? m_palette[static_cast<size_t>(colorIndex + 7)] : kBlack;
}

// Changes only the lightness, going through hue, saturation and lightness and back. A negative
// tint scales towards black, a positive one towards white: white at -0.25 gets lightness 0.75 and
// becomes 0xBFBFBF, black at 0.5 becomes 0x808080.
uint32_t CColorResolver::ApplyTint(uint32_t rgb, double tint) {
  double r = (rgb & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0, b = ((rgb >> 16) & 0xFF) / 255.0;
  double maxc = std::max({r, g, b}), minc = std::min({r, g, b});
  double l = (maxc + minc) / 2, h = 0, s = 0;
  // Greys have no hue, and skipping them avoids dividing by zero; their channels all equal the
  // lightness below.
  if (maxc != minc) {
    double d = maxc - minc;
    s = l <= 0.5 ? d / (maxc + minc) : d / (2 - maxc - minc);
    if (maxc == r) h = (g - b) / d + (g < b ? 6 : 0);
    else if (maxc == g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
    h /= 6;
  }
  l = tint < 0 ? l * (1 + tint) : l * (1 - tint) + tint;
  auto channel = [&](double t) {
    double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
    // Hue is a circle from 0 to 1, so the shifts by a third wrap round.
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
  };
  double nr = l, ng = l, nb = l;
  if (s != 0) {
    nr = channel(h + 1.0 / 3);
    ng = channel(h);
    nb = channel(h - 1.0 / 3);
  }
  auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(std::lround(v * 255), 0L, 255L)); };
  return byte(nr) | (byte(ng) << 8) | (byte(nb) << 16);
}

// Accepts six or eight hex digits without a prefix; `rgb` is left untouched on failure.
bool CColorResolver::ParseArgb(std::string_view text, uint32_t& rgb) {
  if (text.size() != 8 && text.size() != 6) return false;
  uint32_t value = 0;
  for (char c : text) {
    int digit = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
    if (digit < 0) return false;
    value = (value << 4) | static_cast<uint32_t>(digit);
  }
  // The mask drops the alpha of the eight-digit form: "FF112233" gives 0x332211.
  rgb = FromRrggbb(value & 0xFFFFFF);
  return true;
}

}  // namespace gm::xl
