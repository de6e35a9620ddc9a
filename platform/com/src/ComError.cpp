// _com_error and the functions that throw it.
#include <comdef.h>
#include <gm/Utf.h>
#include <winbase.h>

#include <cstdio>

// Carries a failed HRESULT, with an optional error object, as a C++ exception. Each exception
// object owns one reference to its error object, which copying, assignment and destruction keep in
// balance. The text getters read from that object, while ErrorMessage builds its text from the
// HRESULT alone. The functions at the end create the exception and throw it.
_com_error::_com_error(HRESULT hr, IErrorInfo* perrinfo, bool fAddRef) noexcept : m_hresult(hr), m_perrinfo(perrinfo) {
  if (m_perrinfo && fAddRef) m_perrinfo->AddRef();
}

_com_error::_com_error(const _com_error& that) noexcept : m_hresult(that.m_hresult), m_perrinfo(that.m_perrinfo) {
  if (m_perrinfo) m_perrinfo->AddRef();
}

_com_error& _com_error::operator=(const _com_error& that) noexcept {
  if (this != &that) {
    // The new object gains its reference before the old one is released, because both may be the
    // same object.
    if (that.m_perrinfo) that.m_perrinfo->AddRef();
    if (m_perrinfo) m_perrinfo->Release();
    m_hresult = that.m_hresult;
    m_perrinfo = that.m_perrinfo;
    // The cached message belongs to the previous HRESULT.
    m_message.clear();
  }
  return *this;
}

_com_error::~_com_error() noexcept {
  if (m_perrinfo) m_perrinfo->Release();
}

// The caller receives a reference of its own and must release it.
IErrorInfo* _com_error::ErrorInfo() const noexcept {
  if (m_perrinfo) m_perrinfo->AddRef();
  return m_perrinfo;
}

namespace {

_bstr_t Field(IErrorInfo* info, HRESULT (STDMETHODCALLTYPE IErrorInfo::*get)(BSTR*)) {
  BSTR text = nullptr;
  if (!info || FAILED((info->*get)(&text))) return _bstr_t();
  // The getter allocated this BSTR for the caller, so the wrapper adopts it without copying.
  return _bstr_t(text, false);
}

}  // namespace

_bstr_t _com_error::Description() const { return Field(m_perrinfo, &IErrorInfo::GetDescription); }
_bstr_t _com_error::Source() const { return Field(m_perrinfo, &IErrorInfo::GetSource); }
_bstr_t _com_error::HelpFile() const { return Field(m_perrinfo, &IErrorInfo::GetHelpFile); }

DWORD _com_error::HelpContext() const noexcept {
  DWORD context = 0;
  if (m_perrinfo) m_perrinfo->GetHelpContext(&context);
  return context;
}

::GUID _com_error::GUID() const noexcept {
  ::GUID guid = GUID_NULL;
  if (m_perrinfo) m_perrinfo->GetGUID(&guid);
  return guid;
}

// The text is built on the first call and kept, so the pointer lasts until the object is assigned
// to or destroyed.
const WCHAR* _com_error::ErrorMessage() const noexcept {
  if (!m_message.empty()) return m_message.c_str();
  char text[64];
  if (WORD code = WCode()) {
    std::snprintf(text, sizeof text, "IDispatch error #%d", code);
    m_message = gm::FromUtf8(text);
    return m_message.c_str();
  }
  LPWSTR buffer = nullptr;
  // The system allocates the buffer, hence the pointer to a pointer and the LocalFree below.
  // Inserts are ignored because no arguments are passed for them.
  DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, static_cast<DWORD>(m_hresult), 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
  if (length && buffer) {
    m_message.assign(buffer, length);
    LocalFree(buffer);
    // System messages end in a carriage return and a line feed, so the line feed comes off first.
    if (!m_message.empty() && m_message.back() == u'\n') m_message.pop_back();
    if (!m_message.empty() && m_message.back() == u'\r') m_message.pop_back();
  } else {
    std::snprintf(text, sizeof text, "Unknown error 0x%0lX", static_cast<unsigned long>(static_cast<DWORD>(m_hresult)));
    m_message = gm::FromUtf8(text);
  }
  return m_message.c_str();
}

void _com_issue_error(HRESULT hr) { throw _com_error(hr); }

void _com_issue_errorex(HRESULT hr, IUnknown* punk, REFIID riid) {
  IErrorInfo* info = nullptr;
  ISupportErrorInfo* support = nullptr;
  if (punk && SUCCEEDED(punk->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support)))) {
    // The thread's error is taken only if the object vouches for this interface; otherwise it
    // could stem from an unrelated call.
    if (support->InterfaceSupportsErrorInfo(riid) == S_OK && GetErrorInfo(0, &info) != S_OK) info = nullptr;
    support->Release();
  }
  throw _com_error(hr, info);
}
