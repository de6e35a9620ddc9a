// Error objects: CreateErrorInfo's object and the calling thread's current error.
#include <oleauto.h>

#include <atomic>
#include <string>

namespace {

// Stores the details of an error and passes them between a callee and its caller through a slot
// that each thread has for itself. One object offers a writing interface to fill in the fields and
// a reading interface to fetch them, over a single reference count. SetErrorInfo puts a reference
// into the slot, and GetErrorInfo takes it out again, so an error is delivered once.
class CErrorObject final : public IErrorInfo, public ICreateErrorInfo {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    // IUnknown is answered from the IErrorInfo side whichever interface was asked, so comparing
    // IUnknown pointers identifies the object.
    if (riid == IID_IUnknown || riid == IID_IErrorInfo) *ppv = static_cast<IErrorInfo*>(this);
    else if (riid == IID_ICreateErrorInfo) *ppv = static_cast<ICreateErrorInfo*>(this);
    else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG refs = --m_refs;
    if (refs == 0) delete this;
    return refs;
  }

  STDMETHODIMP GetGUID(GUID* pGUID) override { return pGUID ? (*pGUID = m_guid, S_OK) : E_INVALIDARG; }
  STDMETHODIMP GetSource(BSTR* pBstr) override { return Give(m_source, pBstr); }
  STDMETHODIMP GetDescription(BSTR* pBstr) override { return Give(m_description, pBstr); }
  STDMETHODIMP GetHelpFile(BSTR* pBstr) override { return Give(m_helpFile, pBstr); }
  STDMETHODIMP GetHelpContext(DWORD* pdw) override { return pdw ? (*pdw = m_helpContext, S_OK) : E_INVALIDARG; }

  STDMETHODIMP SetGUID(REFGUID rguid) override { return m_guid = rguid, S_OK; }
  STDMETHODIMP SetSource(LPOLESTR sz) override { return Take(m_source, sz); }
  STDMETHODIMP SetDescription(LPOLESTR sz) override { return Take(m_description, sz); }
  STDMETHODIMP SetHelpFile(LPOLESTR sz) override { return Take(m_helpFile, sz); }
  STDMETHODIMP SetHelpContext(DWORD dw) override { return m_helpContext = dw, S_OK; }

 private:
  static HRESULT Give(const std::u16string& text, BSTR* pBstr) {
    if (!pBstr) return E_INVALIDARG;
    *pBstr = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *pBstr ? S_OK : E_OUTOFMEMORY;
  }
  static HRESULT Take(std::u16string& field, LPOLESTR sz) {
    // A null argument clears the field.
    field = sz ? sz : u"";
    return S_OK;
  }

  // Starts at one, the reference that CreateErrorInfo hands to its caller.
  std::atomic<ULONG> m_refs{1};
  GUID m_guid = GUID_NULL;
  std::u16string m_source, m_description, m_helpFile;
  DWORD m_helpContext = 0;
};

// The thread's error object; released when the thread ends.
struct ThreadError {
  IErrorInfo* info = nullptr;
  ~ThreadError() {
    if (info) info->Release();
  }
};
thread_local ThreadError t_error;

}  // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo** pperrinfo) {
  if (!pperrinfo) return E_INVALIDARG;
  *pperrinfo = new CErrorObject;
  return S_OK;
}

HRESULT SetErrorInfo(ULONG dwReserved, IErrorInfo* perrinfo) {
  if (dwReserved) return E_INVALIDARG;
  // Added before the old reference is dropped, since the same object may be set twice. A null
  // argument just empties the slot.
  if (perrinfo) perrinfo->AddRef();
  IErrorInfo* old = t_error.info;
  t_error.info = perrinfo;
  if (old) old->Release();
  return S_OK;
}

HRESULT GetErrorInfo(ULONG dwReserved, IErrorInfo** pperrinfo) {
  if (dwReserved || !pperrinfo) return E_INVALIDARG;
  *pperrinfo = t_error.info;
  // The slot's reference passes to the caller, so no AddRef is needed. A second call in a row
  // gives null and S_FALSE.
  t_error.info = nullptr;
  return *pperrinfo ? S_OK : S_FALSE;
}
