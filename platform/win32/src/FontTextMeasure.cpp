/*
 * Answers font questions in points, pixels and ems by resolving the family in the shared catalogue
 * and scaling its figures. Each function takes the catalogue's lock for its whole run, since even
 * a query may load faces and fill caches; the mutex is not recursive, so none may call another
 * while holding it.
 */
#include <gm/TextMeasure.h>

#include "FontCatalog.h"

#include <algorithm>

namespace gm {

double MeasureTextWidthPoints(std::u16string_view family, double pointSize, bool bold, bool italic,
                              std::u16string_view text) {
  auto& catalog = CFontCatalog::Instance();
  std::lock_guard guard(catalog.Lock());
  return catalog.WidthEm(catalog.Resolve(family, bold, italic), text) * pointSize;
}

int MaxDigitWidthPixels(std::u16string_view family, double pointSize, int dpi) {
  auto& catalog = CFontCatalog::Instance();
  std::lock_guard guard(catalog.Lock());
  CFontFace* face = catalog.Resolve(family, false, false);
  double widest = 0;
  // Digits are measured singly and the widest counts. At 0.5 em, 11 points and 96 dpi the result
  // is 7.33, cut to 7.
  for (char16_t digit = u'0'; digit <= u'9'; ++digit)
    widest = std::max(widest, catalog.WidthEm(face, std::u16string_view(&digit, 1)));
  // A tiny allowance keeps an exact whole number from truncating to the one below.
  return static_cast<int>(widest * pointSize * dpi / 72.0 + 1e-9);
}

double FontLineHeightPoints(std::u16string_view family, double pointSize, bool bold, bool italic) {
  auto& catalog = CFontCatalog::Instance();
  std::lock_guard guard(catalog.Lock());
  const FontUnits& units = CFontCatalog::UnitsOf(catalog.Resolve(family, bold, italic));
  // Ascent and descent without external leading: 2288 units of a 2048 em at 10 points give about
  // 11.2.
  return (units.ascent + units.descent) * pointSize / units.unitsPerEm;
}

double FontCapHeightEm(std::u16string_view family, bool bold, bool italic) {
  auto& catalog = CFontCatalog::Instance();
  std::lock_guard guard(catalog.Lock());
  const FontUnits& units = CFontCatalog::UnitsOf(catalog.Resolve(family, bold, italic));
  // The fixed metrics have no capital height, so a missing font gets 0.7 em.
  return units.capHeight > 0 ? static_cast<double>(units.capHeight) / units.unitsPerEm : 0.7;
}

bool IsFontAvailable(std::u16string_view family) {
  auto& catalog = CFontCatalog::Instance();
  std::lock_guard guard(catalog.Lock());
  return catalog.IsAvailable(family);
}

}  // namespace gm
