/*
 * Turns a short call in a test into IDispatch::Invoke and reports the outcome as a CallResult or a
 * test failure. Try finds the DISPID of a name and hands over to TryId; Get builds on Try, and
 * Object and Text convert what Get returns, while Put invokes by itself. The fixture clears queued
 * answers around each test and quits every registered Excel before COM is uninitialised.
 */
#include "ExcelTestSupport.h"

#include <gm/Utf.h>
#include <gm/xl/ExcelServer.h>
#include <gm/xl/ExcelUser.h>

#include "XlsxFixtures.h"

#include <vector>

namespace xlauto {

std::string Utf8(const _bstr_t& text) { return static_cast<const WCHAR*>(text) ? gm::ToUtf8(static_cast<const WCHAR*>(text)) : ""; }

CallResult TryId(IDispatch* object, DISPID id, WORD flags, std::initializer_list<_variant_t> args) {
  CallResult result;
  std::vector<VARIANT> reversed;
  // Invoke expects the arguments last to first. These are shallow copies whose strings and objects
  // still belong to args, so they must not be cleared.
  for (auto it = std::rbegin(args); it != std::rend(args); ++it) reversed.push_back(*it);
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  // A property put must name its new value DISPID_PROPERTYPUT. That name applies to the first
  // entry of the reversed array, which is the caller's last argument.
  if (flags & DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &named;
    params.cNamedArgs = 1;
  }
  EXCEPINFO info{};
  UINT argError = 0;
  VARIANT value;
  VariantInit(&value);
  result.hr = object->Invoke(id, IID_NULL, 0, flags, &params, &value, &info, &argError);
  // Attach takes over the returned contents, so value needs no VariantClear.
  result.value.Attach(value);
  if (result.hr == DISP_E_EXCEPTION) {
    result.scode = info.scode;
    result.description = info.bstrDescription ? gm::ToUtf8(info.bstrDescription) : "";
  }
  // The caller of Invoke owns these strings; SysFreeString accepts null for those left unset.
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrHelpFile);
  return result;
}

CallResult Try(IDispatch* object, const char16_t* name, WORD flags, std::initializer_list<_variant_t> args) {
  LPOLESTR names[1] = {const_cast<LPOLESTR>(name)};
  DISPID id = DISPID_UNKNOWN;
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  if (FAILED(hr)) {
    CallResult result;
    // An unknown name comes back as the lookup's own code, with no description.
    result.hr = hr;
    return result;
  }
  return TryId(object, id, flags, args);
}

_variant_t Get(IDispatch* object, const char16_t* name, std::initializer_list<_variant_t> args) {
  // Both flags are sent because a name alone does not tell a property from a method.
  CallResult result = Try(object, name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, args);
  EXPECT_EQ(result.hr, S_OK) << gm::ToUtf8(name) << ": " << result.description;
  return result.value;
}

IDispatchPtr Object(IDispatch* object, const char16_t* name, std::initializer_list<_variant_t> args) {
  return IDispatchPtr(Get(object, name, args));
}

std::string Text(IDispatch* object, const char16_t* name, std::initializer_list<_variant_t> args) {
  _variant_t value = Get(object, name, args);
  // Other types give a marker instead of being converted, so a number cannot pass for a text.
  if (value.vt != VT_BSTR) return "<not a text>";
  return Utf8(_bstr_t(value));
}

void Put(IDispatch* object, const char16_t* name, const _variant_t& value, std::initializer_list<_variant_t> args) {
  LPOLESTR names[1] = {const_cast<LPOLESTR>(name)};
  DISPID id = DISPID_UNKNOWN;
  ASSERT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  std::vector<_variant_t> all(args);
  // The new value goes last, so that after reversing it is first, where the named argument points.
  all.push_back(value);
  std::vector<VARIANT> reversed(all.rbegin(), all.rend());
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), &named, static_cast<UINT>(reversed.size()), 1};
  EXCEPINFO info{};
  HRESULT hr = object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, &info, nullptr);
  EXPECT_EQ(hr, S_OK) << gm::ToUtf8(name) << ": " << (info.bstrDescription ? gm::ToUtf8(info.bstrDescription) : "");
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrHelpFile);
}

void CExcelTest::SetUp() {
  CoInitialize(nullptr);
  gm::xl::CExcelUser::ClearAnswers();
}

void CExcelTest::TearDown() {
  QuitAll();
  gm::xl::CExcelUser::ClearAnswers();
  CoUninitialize();
}

void CExcelTest::QuitAll() {
  IUnknown* running = nullptr;
  // The loop ends only when no Excel is registered as active, so each Quit must take its instance
  // off that table.
  while (GetActiveObject(gm::xl::kExcelApplicationClsid, nullptr, &running) == S_OK) {
    IDispatchPtr app(running);
    // The smart pointer holds its own reference; this gives back the one from GetActiveObject.
    running->Release();
    // Without this, Quit could stop at a question about unsaved workbooks.
    Put(app, u"DisplayAlerts", _variant_t(false));
    TryId(app, 0x12E, DISPATCH_METHOD);
  }
}

IDispatchPtr CExcelTest::StartExcel() {
  IDispatch* app = nullptr;
  HRESULT hr = CoCreateInstance(gm::xl::kExcelApplicationClsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                reinterpret_cast<void**>(&app));
  EXPECT_EQ(hr, S_OK);
  // The false hands over the reference from CoCreateInstance without adding another.
  return IDispatchPtr(app, false);
}

IDispatchPtr CExcelTest::OpenFixture(IDispatch* app, const std::string& name, bool copy) {
  std::string path = copy ? xltest::CopyOfFixture(name) : xltest::Fixture(name);
  IDispatchPtr books = Object(app, u"Workbooks");
  return Object(books, u"Open", {_variant_t(gm::FromUtf8(path).c_str())});
}

}  // namespace xlauto
