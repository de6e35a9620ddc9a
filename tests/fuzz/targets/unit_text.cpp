// Distances and angles typed in the host's unit modes (acdbDisToF, acdbAngToF). What
// reads must be a finite value; written again (acdbRToS, acdbAngToS) at the finest
// precision it must read back to the same value.
#include "FuzzTarget.h"

#include <acedads.h>
#include <acutads.h>
#include <gm/Utf.h>

#include <cmath>
#include <numbers>
#include <string_view>

namespace {

void SetDimzin(short value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = value;
  if (acedSetVar(u"DIMZIN", &rb) != RTNORM) __builtin_trap();
}

void Distance(const std::u16string& text, int unit, int prec) {
  ads_real value = 0;
  if (acdbDisToF(text.c_str(), unit, &value) != RTNORM) return;
  if (!std::isfinite(value)) __builtin_trap();
  ACHAR written[1024];
  acdbRToS(value, unit, prec, written);
  if (acdbRToS(value, unit, 8, written) != RTNORM) __builtin_trap();
  ads_real back = 0;
  if (acdbDisToF(written, unit, &back) != RTNORM) __builtin_trap();
  const double step = unit == 1 ? std::fabs(value) * 1e-8 : unit <= 3 ? 1e-8 : 1.0 / 256;
  if (!(std::fabs(back - value) <= step + std::fabs(value) * 1e-12)) __builtin_trap();
}

void Angle(const std::u16string& text, int unit, int prec) {
  ads_real value = 0;
  if (acdbAngToF(text.c_str(), unit, &value) != RTNORM) return;
  const double full = 2 * std::numbers::pi;
  if (!(value >= 0 && value < full)) __builtin_trap();  // read into one turn
  ACHAR written[1024];
  acdbAngToS(value, unit, prec, written);
  if (acdbAngToS(value, unit, 8, written) != RTNORM) __builtin_trap();
  ads_real back = 0;
  if (acdbAngToF(written, unit, &back) != RTNORM) __builtin_trap();
  const double degree = std::numbers::pi / 180;
  const double step = unit == 1 || unit == 4 ? 1e-4 / 3600 * degree : unit == 0 ? 1e-8 * degree : unit == 2 ? 1e-8 * std::numbers::pi / 200 : 1e-8;
  const double apart = std::fabs(back - value);
  if (!(std::fmin(apart, full - apart) <= step + 1e-12)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte chooses the modes (bits 0-2), the precision of the first writing
  // (bits 3-6) and DIMZIN (bit 7).
  const uint8_t options = data[0];
  const std::u16string text = gm::FromUtf8(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  const int mode = (options & 7) % 5;
  const int prec = ((options >> 3) & 15) % 9;
  SetDimzin(options & 0x80 ? 12 : 0);
  Distance(text, 1 + mode, prec);
  Angle(text, mode, prec);
  return 0;
}

void gmfuzz::MakeSeeds(Seeds& seeds) {
  using namespace std::string_view_literals;
  seeds.Add("scientific", "\x00" "1.5500E+01"sv);
  seeds.Add("decimal", "\x01" "-0.25"sv);
  seeds.Add("engineering", "\x12" "1'-3.50\""sv);
  seeds.Add("architectural", "\x8B" "-1'-3 1/2\""sv);
  seeds.Add("fractional", "\x1C" "15 1/2"sv);
  seeds.Add("dms", "\x01" "45d30'15.5\""sv);
  seeds.Add("surveyor", "\x04" "N 45d30' E"sv);
  seeds.Add("grads", "\x02" "50g"sv);
  seeds.Add("radians", "\x03" "1.5r"sv);
}
