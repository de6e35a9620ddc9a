#include "CellTextFit.h"

#include <gm/TextMeasure.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace gm::xl {

namespace {

// Excel keeps two pixels free at each side of a cell's text.
constexpr double kCellPaddingPoints = 4 * 72.0 / 96.0;

constexpr char16_t kFirstPrintable = u' ';
constexpr char16_t kLastPrintable = u'~';

// The em widths of a font's printable ASCII characters, of which formatted numbers are
// mostly made, measured once per font and thread. A text is as wide as its characters
// summed in order, so the sum of these gives the measure's own figure.
struct CPrintableWidths {
  std::u16string name;
  bool bold = false;
  bool italic = false;
  std::array<double, kLastPrintable - kFirstPrintable + 1> em{};
};

const CPrintableWidths& PrintableWidths(const CFont& font) {
  thread_local std::vector<CPrintableWidths> fonts;
  for (const CPrintableWidths& known : fonts)
    if (known.bold == font.bold && known.italic == font.italic && known.name == font.name) return known;
  CPrintableWidths widths;
  widths.name = font.name;
  widths.bold = font.bold;
  widths.italic = font.italic;
  for (char16_t c = kFirstPrintable; c <= kLastPrintable; ++c)
    widths.em[c - kFirstPrintable] = MeasureTextWidthPoints(font.name, 1.0, font.bold, font.italic, std::u16string_view(&c, 1));
  fonts.push_back(std::move(widths));
  return fonts.back();
}

double Width(const CFont& font, std::u16string_view text) {
  if (!std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= kFirstPrintable && c <= kLastPrintable; }))
    return MeasureTextWidthPoints(font.name, font.size, font.bold, font.italic, text);
  const CPrintableWidths& widths = PrintableWidths(font);
  double em = 0;
  for (char16_t c : text) em += widths.em[c - kFirstPrintable];
  return em * font.size;
}

}  // namespace

std::u16string FitNumberText(const std::u16string& text, const CFont& font, double widthPoints) {
  const double available = widthPoints - kCellPaddingPoints;
  if (Width(font, text) <= available) return text;
  const double hash = Width(font, u"#");
  if (!(hash > 0) || available < hash) return u"#";
  return std::u16string(static_cast<size_t>(std::floor(available / hash)), u'#');
}

}  // namespace gm::xl
