// Texts read as numbers, currency, truth values and dates, as the plug-in converts cell
// values and the link dates stored in drawings. A value that reads is finite; a date
// written again must read back to the same second.
#include "FuzzTarget.h"

#include <afxdisp.h>
#include <gm/Utf.h>
#include <oleauto.h>

#include <cmath>
#include <string_view>

namespace {

constexpr double kSecond = 1.0 / 86400;

void Convert(const std::u16string& text) {
  BSTR bstr = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_BSTR;
  source.bstrVal = bstr;
  for (VARTYPE vt : {VT_R8, VT_I4, VT_I2, VT_CY, VT_BOOL, VT_DATE}) {
    VARIANT converted;
    VariantInit(&converted);
    if (SUCCEEDED(VariantChangeType(&converted, &source, 0, vt)) && (vt == VT_R8 || vt == VT_DATE) &&
        !std::isfinite(vt == VT_R8 ? converted.dblVal : converted.date))
      __builtin_trap();
    VariantClear(&converted);
  }
  VariantClear(&source);
}

void Date(const std::u16string& text) {
  DATE date = 0;
  if (FAILED(VarDateFromStr(text.c_str(), LOCALE_USER_DEFAULT, 0, &date))) return;
  BSTR written = nullptr;
  if (FAILED(VarBstrFromDate(date, LOCALE_USER_DEFAULT, 0, &written))) __builtin_trap();
  DATE back = 0;
  const HRESULT hr = VarDateFromStr(written, LOCALE_USER_DEFAULT, 0, &back);
  SysFreeString(written);
  if (FAILED(hr) || std::fabs(back - date) > kSecond) __builtin_trap();

  COleDateTime parsed;
  if (!parsed.ParseDateTime(text.c_str())) return;
  COleDateTime again;
  if (!again.ParseDateTime(parsed.Format()) || std::fabs(DATE(again) - DATE(parsed)) > kSecond) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = gm::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  Convert(text);
  Date(text);
  return 0;
}

void gmfuzz::MakeSeeds(Seeds& seeds) {
  seeds.Add("number", "-1,234.5e3");
  seeds.Add("currency", "$922,337,203,685,477.5807");
  seeds.Add("truth", "True");
  seeds.Add("link-date", "3/14/2024 9:26:53 PM");
  seeds.Add("iso-date", "2024-03-14T21:26:53");
  seeds.Add("time", "23:59:59");
  seeds.Add("month-name", "14 March 2024");
}
