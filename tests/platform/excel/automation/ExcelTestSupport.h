// Helpers of the automation tests: an Excel started through COM for a test (and
// every Excel quit at its end), and late-bound calls by name or DISPID.
#pragma once
#include <comdef.h>
#include <excel.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace xlauto {

struct CallResult {
  HRESULT hr = S_OK;
  _variant_t value;
  SCODE scode = 0;              // of a DISP_E_EXCEPTION
  std::string description;      // of a DISP_E_EXCEPTION, UTF-8
};

// One call through IDispatch::Invoke; arguments in the order of the member's parameters.
CallResult TryId(IDispatch* object, DISPID id, WORD flags, std::initializer_list<_variant_t> args = {});
CallResult Try(IDispatch* object, const char16_t* name, WORD flags, std::initializer_list<_variant_t> args = {});
// A property or method value; the test fails when the call does.
_variant_t Get(IDispatch* object, const char16_t* name, std::initializer_list<_variant_t> args = {});
IDispatchPtr Object(IDispatch* object, const char16_t* name, std::initializer_list<_variant_t> args = {});
std::string Text(IDispatch* object, const char16_t* name, std::initializer_list<_variant_t> args = {});
void Put(IDispatch* object, const char16_t* name, const _variant_t& value, std::initializer_list<_variant_t> args = {});
std::string Utf8(const _bstr_t& text);

class CExcelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A new Excel through CoCreateInstance of "Excel.Application".
  IDispatchPtr StartExcel();
  // A fixture workbook opened in the Excel (a copy of it when asked).
  IDispatchPtr OpenFixture(IDispatch* app, const std::string& name, bool copy = false);
  // Quits every Excel that still runs.
  static void QuitAll();
};

}  // namespace xlauto
