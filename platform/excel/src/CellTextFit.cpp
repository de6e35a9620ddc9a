#include "CellTextFit.h"

#include <gm/TextMeasure.h>

#include <cmath>

namespace gm::xl {

namespace {

// Excel keeps two pixels free at each side of a cell's text.
constexpr double kCellPaddingPoints = 4 * 72.0 / 96.0;

double Width(const CFont& font, std::u16string_view text) {
  return MeasureTextWidthPoints(font.name, font.size, font.bold, font.italic, text);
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
