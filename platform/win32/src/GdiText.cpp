/*
 * Measures text and reports metrics for the font selected into a device context, and scales
 * integers through a 64-bit product. Both measuring functions copy the logical font out under the
 * object table's lock before taking the catalogue's, so the two locks are not held together here.
 */
#include "FontRealized.h"
#include "GdiObjects.h"

#include <climits>
#include <cmath>

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size) {
  LOGFONTW font;
  if (!size || count < 0 || (!text && count > 0) || !gm::SelectedLogFont(dc, font)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto& catalog = gm::CFontCatalog::Instance();
  std::lock_guard guard(catalog.Lock());
  gm::CFontRealized realized(font);
  TEXTMETRICW metrics;
  realized.GetMetrics(metrics);
  // Rounded once for the whole string; count sets the length, so no terminator is needed.
  size->cx = static_cast<LONG>(std::lround(realized.TextWidthPixels(std::u16string_view(text ? text : u"", count))));
  size->cy = metrics.tmHeight;
  return TRUE;
}

BOOL GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics) {
  LOGFONTW font;
  if (!metrics || !gm::SelectedLogFont(dc, font)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto& catalog = gm::CFontCatalog::Instance();
  std::lock_guard guard(catalog.Lock());
  gm::CFontRealized(font).GetMetrics(*metrics);
  return TRUE;
}

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  // MulDiv(8, 96, 72) gives (768 + 36) / 72 = 11, and MulDiv(-5, 1, 2) gives -3.
  long long product = static_cast<long long>(number) * numerator;
  long long divisor = denominator;
  if (divisor < 0) {
    product = -product;
    divisor = -divisor;
  }
  // Round half away from zero.
  long long result = product >= 0 ? (product + divisor / 2) / divisor : -((-product + divisor / 2) / divisor);
  if (result > INT_MAX || result < INT_MIN) return -1;
  return static_cast<int>(result);
}
