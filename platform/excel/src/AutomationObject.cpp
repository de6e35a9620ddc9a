/*
 * Builds the thread's COM error object from a text and hands the HRESULT back, so a member can
 * fail in one return statement. The other helpers only choose the code and compose the text for
 * Fail.
 */
#include "AutomationObject.h"

namespace gm::xl {

HRESULT Fail(HRESULT hr, const std::u16string& description) {
  ICreateErrorInfo* create = nullptr;
  if (SUCCEEDED(CreateErrorInfo(&create))) {
    create->SetSource(const_cast<LPOLESTR>(u"Microsoft Excel"));
    create->SetDescription(const_cast<LPOLESTR>(description.c_str()));
    IErrorInfo* info = nullptr;
    if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
      // SetErrorInfo takes a reference of its own, so both local ones are released. If creation
      // fails, hr is still returned, just without text.
      SetErrorInfo(0, info);
      info->Release();
    }
    create->Release();
  }
  return hr;
}

HRESULT FailMethod(const char16_t* member, const char16_t* object) {
  return Fail(kExcelError, std::u16string(u"Method '") + member + u"' of object '" + object + u"' failed");
}

HRESULT FailProperty(const char16_t* verb, const char16_t* property, const char16_t* object) {
  return Fail(kExcelError, std::u16string(u"Unable to ") + verb + u" the " + property + u" property of the " + object + u" class");
}

HRESULT FailDisconnected() {
  return Fail(RPC_E_DISCONNECTED, u"The object invoked has disconnected from its clients.");
}

}  // namespace gm::xl
