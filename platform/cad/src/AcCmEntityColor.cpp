/*
 * Holds an entity's colour as a method plus either a palette index or red, green and blue parts,
 * and converts between the two forms. The 256-colour palette is computed once on first use. Going
 * from index to RGB is a plain table lookup; going from RGB to index searches for the nearest
 * palette colour and remembers the answer per thread. The setters keep method and index in step,
 * which comparison relies on.
 */
#include <acedads.h>
#include <dbcolor.h>

#include <array>
#include <climits>

namespace {

// The standard palette. 1-9 are fixed colours; 10-249 are 24 hues 15 degrees apart,
// ten shades each: brightness 100, 80, 60, 50 and 30 percent, each at full and at half
// saturation (the half-saturated shade follows the full one), components truncated;
// 250-255 are greys.
std::array<Adesk::UInt32, 256> BuildPalette() {
  std::array<Adesk::UInt32, 256> palette{};
  const Adesk::UInt32 fixed[10] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                   0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
  for (int i = 0; i < 10; ++i) palette[static_cast<size_t>(i)] = fixed[i];
  const double brightness[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
  for (int hue = 0; hue < 24; ++hue) {
    const double h = hue * 15.0 / 60.0;  // sector 0..6
    const int sector = static_cast<int>(h);
    const double f = h - sector;
    // For hue 1, h is 0.25, so sector is 0 and f is 0.25. Shade 0 has v = 1 and s = 1, giving t =
    // 0.25 and p = 0: index 20 is (255, 63, 0). Shade 1 halves s, giving t = 0.625 and p = 0.5:
    // index 21 is (255, 159, 127).
    for (int shade = 0; shade < 10; ++shade) {
      const double v = brightness[shade / 2];
      const double s = (shade % 2) ? 0.5 : 1.0;
      const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
      double r = 0, g = 0, b = 0;
      switch (sector % 6) {
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        default: r = v; g = p; b = q; break;
      }
      // The tiny addition keeps a product meant to be whole, such as 0.6 * 255 = 153, from
      // truncating to one less when rounding leaves it just below.
      auto channel = [](double x) { return static_cast<Adesk::UInt32>(x * 255.0 + 1e-9); };
      palette[static_cast<size_t>(10 + hue * 10 + shade)] = (channel(r) << 16) | (channel(g) << 8) | channel(b);
    }
  }
  const Adesk::UInt32 greys[6] = {51, 80, 105, 130, 190, 255};
  // The multiplication copies the grey into all three channels: 51 is 0x33 and becomes 0x333333.
  for (int i = 0; i < 6; ++i) palette[static_cast<size_t>(250 + i)] = greys[i] * 0x010101u;
  return palette;
}

const std::array<Adesk::UInt32, 256>& Palette() {
  static const std::array<Adesk::UInt32, 256> palette = BuildPalette();
  return palette;
}

}  // namespace

AcCmEntityColor::AcCmEntityColor(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue) { setRGB(red, green, blue); }

Acad::ErrorStatus AcCmEntityColor::setColorMethod(ColorMethod method) {
  m_method = method;
  // These methods have one fixed index each. It is stored as well because operator== compares
  // m_index for every method except kByColor.
  if (method == kByLayer) m_index = 256;
  if (method == kByBlock) m_index = 0;
  if (method == kForeground) m_index = 7;
  return Acad::eOk;
}

Acad::ErrorStatus AcCmEntityColor::setColorIndex(Adesk::Int16 index) {
  if (index < 0 || index > 256) return Acad::eInvalidInput;
  m_index = index;
  // The two ends of the range are not palette colours: 256 selects by layer and 0 by block.
  m_method = index == 256 ? kByLayer : (index == 0 ? kByBlock : kByACI);
  return Acad::eOk;
}

Adesk::Int16 AcCmEntityColor::colorIndex() const {
  switch (m_method) {
    case kByLayer: return 256;
    case kByBlock: return 0;
    // A true colour has no index of its own, so the nearest one is reported.
    case kByColor: return lookUpACI(m_red, m_green, m_blue);
    case kForeground: return 7;
    default: return m_index;
  }
}

Acad::ErrorStatus AcCmEntityColor::setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue) {
  m_method = kByColor;
  m_red = red;
  m_green = green;
  m_blue = blue;
  return Acad::eOk;
}

Adesk::UInt8 AcCmEntityColor::red() const {
  if (m_method == kByColor) return m_red;
  // A palette colour is looked up and the cast keeps the low eight bits after the shift. By layer,
  // by block and foreground carry no RGB here and give 0.
  return m_method == kByACI ? static_cast<Adesk::UInt8>(lookUpRGB(static_cast<Adesk::UInt8>(m_index)) >> 16) : 0;
}

Adesk::UInt8 AcCmEntityColor::green() const {
  if (m_method == kByColor) return m_green;
  return m_method == kByACI ? static_cast<Adesk::UInt8>(lookUpRGB(static_cast<Adesk::UInt8>(m_index)) >> 8) : 0;
}

Adesk::UInt8 AcCmEntityColor::blue() const {
  if (m_method == kByColor) return m_blue;
  return m_method == kByACI ? static_cast<Adesk::UInt8>(lookUpRGB(static_cast<Adesk::UInt8>(m_index))) : 0;
}

bool AcCmEntityColor::operator==(const AcCmEntityColor& o) const {
  // The method counts too: index 1 and the RGB colour (255, 0, 0) look alike but are not equal.
  if (m_method != o.m_method) return false;
  if (m_method == kByColor) return m_red == o.m_red && m_green == o.m_green && m_blue == o.m_blue;
  return m_index == o.m_index;
}

Adesk::UInt32 AcCmEntityColor::lookUpRGB(Adesk::UInt8 colorIndex) { return Palette()[colorIndex]; }

Adesk::UInt8 AcCmEntityColor::lookUpACI(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue) {
  // A drawing uses few colours, each many times (every entity written names its index):
  // the answers of the search are remembered by colour, 64 places, one colour each.
  struct Remembered {
    // All bits set lies above any 24-bit colour, so an unused place can never match.
    Adesk::UInt32 rgb = ~Adesk::UInt32{0};  // no colour
    Adesk::UInt8 index = 0;
  };
  thread_local std::array<Remembered, 64> remembered;
  const Adesk::UInt32 rgb = (Adesk::UInt32{red} << 16) | (Adesk::UInt32{green} << 8) | blue;
  // Folds the four 6-bit groups of the colour into a place from 0 to 63: 0xFF0000 has the groups
  // 63, 48, 0 and 0 and goes to place 15. A different colour with the same place overwrites it,
  // which costs only a new search.
  Remembered& place = remembered[(rgb ^ (rgb >> 6) ^ (rgb >> 12) ^ (rgb >> 18)) & 63];
  if (place.rgb == rgb) return place.index;
  int best = 1;
  long bestDistance = LONG_MAX;
  // Index 0 means by block, so it is never an answer; black gives 18, a dark red, as the nearest.
  for (int i = 1; i < 256; ++i) {
    const Adesk::UInt32 c = Palette()[static_cast<size_t>(i)];
    const long dr = static_cast<long>((c >> 16) & 0xFF) - red;
    const long dg = static_cast<long>((c >> 8) & 0xFF) - green;
    const long db = static_cast<long>(c & 0xFF) - blue;
    const long d = dr * dr + dg * dg + db * db;
    // Strictly less, so the lowest index wins a tie: pure red is both 1 and 10, and gives 1.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  place = {rgb, static_cast<Adesk::UInt8>(best)};
  return place.index;
}

Adesk::UInt32 acedGetRGB(int color) {
  // Indices outside the palette, including 256 for by layer, give 0, which is black.
  return color < 0 || color > 255 ? 0 : AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(color));
}
