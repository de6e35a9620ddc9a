// Type libraries: loading the platform's binary form from a file or a module's TYPELIB
// resource, registering them below HKEY_CLASSES_ROOT, their type information
// (names, documentation, function descriptions) and the dispatch helpers that call
// an interface's methods through its table of functions.
#include <atlbase.h>
#include <ffi.h>
#include <gm/NativePath.h>
#include <gm/TypeLibrary.h>
#include <gm/Utf.h>
#include <oleauto.h>
#include <tchar.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using gm::com::TypeLibDescription;
using gm::com::TypeLibMethod;
using gm::com::TypeLibType;

// A GUID in braces takes 38 characters and a terminator, so 40 are enough. The registry key names
// below are built from this form.
std::u16string GuidText(REFGUID guid) {
  WCHAR text[40] = {};
  StringFromGUID2(guid, text, 40);
  return text;
}

// Passing the length keeps embedded nulls, and an empty string gives an empty BSTR rather than a
// null one. The receiver frees the result with SysFreeString.
BSTR Alloc(const std::u16string& text) { return SysAllocStringLen(text.data(), static_cast<UINT>(text.size())); }

// The declaration is enough for the pointer in CTypeInfo; the members that look into the library
// are defined after CTypeLib is complete.
class CTypeLib;

// A view of one entry in the library's list of types. It stores just the library and an index and
// looks the entry up on each call, so it holds a reference that keeps the library alive. The
// library keeps no pointer back, so no reference cycle arises.
class CTypeInfo final : public ITypeInfo {
 public:
  CTypeInfo(CTypeLib* library, UINT index);

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override;

  STDMETHODIMP GetTypeAttr(TYPEATTR** ppTypeAttr) override;
  STDMETHODIMP GetTypeComp(ITypeComp** ppTComp) override;
  STDMETHODIMP GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc) override;
  STDMETHODIMP GetVarDesc(UINT index, VARDESC** ppVarDesc) override;
  STDMETHODIMP GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames, UINT* pcNames) override;
  STDMETHODIMP GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType) override;
  STDMETHODIMP GetImplTypeFlags(UINT index, INT* pImplTypeFlags) override;
  STDMETHODIMP GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId) override;
  STDMETHODIMP Invoke(PVOID pvInstance, MEMBERID memid, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                      EXCEPINFO* pExcepInfo, UINT* puArgErr) override;
  STDMETHODIMP GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString, DWORD* pdwHelpContext,
                                BSTR* pBstrHelpFile) override;
  STDMETHODIMP GetDllEntry(MEMBERID memid, INVOKEKIND invKind, BSTR* pBstrDllName, BSTR* pBstrName, WORD* pwOrdinal) override;
  STDMETHODIMP GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo) override;
  STDMETHODIMP AddressOfMember(MEMBERID memid, INVOKEKIND invKind, PVOID* ppv) override;
  STDMETHODIMP CreateInstance(IUnknown* pUnkOuter, REFIID riid, PVOID* ppvObj) override;
  STDMETHODIMP GetMops(MEMBERID memid, BSTR* pBstrMops) override;
  STDMETHODIMP GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex) override;
  STDMETHODIMP_(void) ReleaseTypeAttr(TYPEATTR* pTypeAttr) override { delete pTypeAttr; }
  STDMETHODIMP_(void) ReleaseFuncDesc(FUNCDESC* pFuncDesc) override;
  // GetVarDesc hands out no descriptions, so there is nothing to free.
  STDMETHODIMP_(void) ReleaseVarDesc(VARDESC*) override {}

 private:
  // Private, so that an object can go away through Release alone and not by a delete from outside.
  ~CTypeInfo();
  const TypeLibType& Type() const;
  const TypeLibMethod* Method(MEMBERID memid, UINT* index = nullptr) const;

  // The count starts at 1 for whoever creates the object, which is why GetTypeInfo returns a new
  // one without calling AddRef.
  std::atomic<ULONG> m_refs{1};
  CTypeLib* m_library;
  UINT m_index;
};

// Owns the parsed description, which no method here changes after construction. Type information
// objects refer to its entries by index, so the order of the types must stay as it was loaded.
class CTypeLib final : public ITypeLib {
 public:
  explicit CTypeLib(TypeLibDescription description) : m_description(std::move(description)) {}

  const TypeLibDescription& Description() const { return m_description; }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_ITypeLib)) {
      *ppv = static_cast<ITypeLib*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override {
    // The result of the decrement is kept in a local, because m_refs must not be read again once
    // the object may be gone.
    ULONG refs = --m_refs;
    if (!refs) delete this;
    return refs;
  }
  STDMETHODIMP_(UINT) GetTypeInfoCount() override { return static_cast<UINT>(m_description.types.size()); }
  // Builds a new CTypeInfo on each call, so two calls with the same index return different
  // pointers. The caller releases each.
  STDMETHODIMP GetTypeInfo(UINT index, ITypeInfo** ppTInfo) override {
    if (!ppTInfo) return E_INVALIDARG;
    *ppTInfo = nullptr;
    if (index >= m_description.types.size()) return TYPE_E_ELEMENTNOTFOUND;
    *ppTInfo = new CTypeInfo(this, index);
    return S_OK;
  }
  STDMETHODIMP GetTypeInfoType(UINT index, TYPEKIND* pTKind) override {
    if (!pTKind) return E_INVALIDARG;
    // Unsigned comparison, so an index of -1 converted to UINT is rejected as well.
    if (index >= m_description.types.size()) return TYPE_E_ELEMENTNOTFOUND;
    *pTKind = m_description.types[index].kind == TypeLibType::CoClass ? TKIND_COCLASS : TKIND_INTERFACE;
    return S_OK;
  }
  // Searches in library order and returns the first type with this GUID, whether interface or
  // coclass.
  STDMETHODIMP GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** ppTinfo) override {
    if (!ppTinfo) return E_INVALIDARG;
    *ppTinfo = nullptr;
    for (UINT i = 0; i < m_description.types.size(); ++i)
      if (IsEqualGUID(m_description.types[i].guid, guid)) return GetTypeInfo(i, ppTinfo);
    return TYPE_E_ELEMENTNOTFOUND;
  }
  // The structure is allocated here and must come back through ReleaseTLibAttr, which deletes it.
  STDMETHODIMP GetLibAttr(TLIBATTR** ppTLibAttr) override {
    if (!ppTLibAttr) return E_INVALIDARG;
    *ppTLibAttr = new TLIBATTR{m_description.guid, m_description.lcid, SYS_WIN64, m_description.major, m_description.minor, 0};
    return S_OK;
  }
  STDMETHODIMP GetTypeComp(ITypeComp** ppTComp) override {
    if (ppTComp) *ppTComp = nullptr;
    std::fprintf(stderr, "gridmere com: ITypeLib::GetTypeComp is not implemented\n");
    return E_NOTIMPL;
  }
  STDMETHODIMP GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString, DWORD* pdwHelpContext,
                                BSTR* pBstrHelpFile) override {
    // Index -1 stands for the library itself, and 0 up to the number of types minus 1 for a type.
    // With two types, -1, 0 and 1 are accepted.
    if (index < -1 || index >= static_cast<INT>(m_description.types.size())) return TYPE_E_ELEMENTNOTFOUND;
    const std::u16string& name = index < 0 ? m_description.name : m_description.types[index].name;
    const std::u16string& help = index < 0 ? m_description.help : m_description.types[index].help;
    // Each output is optional. The strings are new BSTRs that the caller frees.
    if (pBstrName) *pBstrName = Alloc(name);
    if (pBstrDocString) *pBstrDocString = Alloc(help);
    if (pdwHelpContext) *pdwHelpContext = 0;
    if (pBstrHelpFile) *pBstrHelpFile = nullptr;
    return S_OK;
  }
  // Compares without regard to case against type and method names; parameter names are not
  // searched.
  STDMETHODIMP IsName(LPOLESTR szNameBuf, ULONG, BOOL* pfName) override {
    if (!szNameBuf || !pfName) return E_INVALIDARG;
    *pfName = FALSE;
    for (const TypeLibType& type : m_description.types) {
      if (_wcsicmp(type.name.c_str(), szNameBuf) == 0) *pfName = TRUE;
      for (const TypeLibMethod& method : type.methods)
        if (_wcsicmp(method.name.c_str(), szNameBuf) == 0) *pfName = TRUE;
    }
    return S_OK;
  }
  // On entry *pcFound is the capacity of both arrays, on return the number of entries filled. A
  // type contributes at most one entry, so a name used by two methods of one type is reported
  // once, for the first of them.
  STDMETHODIMP FindName(LPOLESTR szNameBuf, ULONG, ITypeInfo** ppTInfo, MEMBERID* rgMemId, USHORT* pcFound) override {
    if (!szNameBuf || !ppTInfo || !rgMemId || !pcFound) return E_INVALIDARG;
    USHORT found = 0;
    for (UINT i = 0; i < m_description.types.size() && found < *pcFound; ++i) {
      const TypeLibType& type = m_description.types[i];
      // Stays MEMBERID_NIL when the type's own name matches, which tells the caller that the hit
      // is the type and not a member.
      MEMBERID memid = MEMBERID_NIL;
      bool match = _wcsicmp(type.name.c_str(), szNameBuf) == 0;
      for (const TypeLibMethod& method : type.methods)
        if (!match && _wcsicmp(method.name.c_str(), szNameBuf) == 0) match = true, memid = method.dispid;
      if (!match) continue;
      GetTypeInfo(i, &ppTInfo[found]);
      // The two arrays run in parallel: entry n of rgMemId belongs to entry n of ppTInfo, so found
      // moves on after both are written.
      rgMemId[found++] = memid;
    }
    *pcFound = found;
    return S_OK;
  }
  STDMETHODIMP_(void) ReleaseTLibAttr(TLIBATTR* pTLibAttr) override { delete pTLibAttr; }

 private:
  ~CTypeLib() = default;
  std::atomic<ULONG> m_refs{1};
  TypeLibDescription m_description;
};

// ---- Type information ----

CTypeInfo::CTypeInfo(CTypeLib* library, UINT index) : m_library(library), m_index(index) { m_library->AddRef(); }

// Matches the AddRef in the constructor; if this was the last reference, the library is deleted
// here too.
CTypeInfo::~CTypeInfo() { m_library->Release(); }

STDMETHODIMP CTypeInfo::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_ITypeInfo)) {
    *ppv = static_cast<ITypeInfo*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CTypeInfo::Release() {
  ULONG refs = --m_refs;
  if (!refs) delete this;
  return refs;
}

// The reference points into the library's description and is good for as long as this object holds
// the library.
const TypeLibType& CTypeInfo::Type() const { return m_library->Description().types[m_index]; }

// Finds a method by its dispatch id and returns null if there is none. The optional index is its
// position in the list, from which Invoke derives the slot in the table of functions.
const TypeLibMethod* CTypeInfo::Method(MEMBERID memid, UINT* index) const {
  const auto& methods = Type().methods;
  for (UINT i = 0; i < methods.size(); ++i) {
    if (methods[i].dispid != memid) continue;
    if (index) *index = i;
    return &methods[i];
  }
  return nullptr;
}

// The methods of an interface follow IUnknown's three and IDispatch's four.
constexpr UINT kDispatchSlots = 7;

// Fills a zeroed TYPEATTR from the type and its library. The caller gives it back through
// ReleaseTypeAttr, which deletes it.
STDMETHODIMP CTypeInfo::GetTypeAttr(TYPEATTR** ppTypeAttr) {
  if (!ppTypeAttr) return E_INVALIDARG;
  const TypeLibType& type = Type();
  const TypeLibDescription& library = m_library->Description();
  auto* attr = new TYPEATTR{};
  attr->guid = type.guid;
  attr->lcid = library.lcid;
  attr->memidConstructor = MEMBERID_NIL;
  attr->memidDestructor = MEMBERID_NIL;
  attr->cbSizeInstance = sizeof(void*);
  attr->cbAlignment = sizeof(void*);
  attr->wMajorVerNum = library.major;
  attr->wMinorVerNum = library.minor;
  if (type.kind == TypeLibType::CoClass) {
    attr->typekind = TKIND_COCLASS;
    // For a coclass this counts the entries that GetRefTypeOfImplType and GetImplTypeFlags accept
    // as an index.
    attr->cImplTypes = static_cast<WORD>(type.implemented.size());
    attr->wTypeFlags = TYPEFLAG_FCANCREATE;
  } else {
    attr->typekind = TKIND_INTERFACE;
    attr->cFuncs = static_cast<WORD>(type.methods.size());
    attr->cImplTypes = 1;  // IDispatch
    // The size covers the inherited slots too: three methods make 7 + 3 = 10 slots, or 80 bytes
    // with 8-byte pointers.
    attr->cbSizeVft = static_cast<WORD>((kDispatchSlots + type.methods.size()) * sizeof(void*));
    attr->wTypeFlags = TYPEFLAG_FDISPATCHABLE | TYPEFLAG_FOLEAUTOMATION | (type.dual ? TYPEFLAG_FDUAL : 0);
  }
  *ppTypeAttr = attr;
  return S_OK;
}

STDMETHODIMP CTypeInfo::GetTypeComp(ITypeComp** ppTComp) {
  if (ppTComp) *ppTComp = nullptr;
  std::fprintf(stderr, "gridmere com: ITypeInfo::GetTypeComp is not implemented\n");
  return E_NOTIMPL;
}

// A function description with the storage of its parameters' descriptions.
struct FuncDescBlock {
  FUNCDESC desc;
  std::vector<ELEMDESC> params;
  std::vector<TYPEDESC> pointed;  // what each pointer parameter points at
};
// The caller sees just the FUNCDESC, and ReleaseFuncDesc casts its address back to the whole
// block. That works while desc is the first member.
static_assert(offsetof(FuncDescBlock, desc) == 0);

// Describes the method at this position in the list, not the one with this dispatch id. The
// FUNCDESC and the arrays it points into form one allocation unit that ReleaseFuncDesc frees.
STDMETHODIMP CTypeInfo::GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc) {
  if (!ppFuncDesc) return E_INVALIDARG;
  *ppFuncDesc = nullptr;
  const auto& methods = Type().methods;
  if (index >= methods.size()) return TYPE_E_ELEMENTNOTFOUND;
  const TypeLibMethod& method = methods[index];
  auto block = std::make_unique<FuncDescBlock>();
  // Both vectors get their final size before any address is taken; growing them later would
  // invalidate lptdesc and lprgelemdescParam.
  block->params.resize(method.params.size());
  block->pointed.resize(method.params.size());
  for (size_t i = 0; i < method.params.size(); ++i) {
    ELEMDESC& element = block->params[i];
    element = ELEMDESC{};
    // A pointer parameter is described in two steps: VT_PTR in the element, and the type it points
    // at in the matching entry of pointed.
    if (method.params[i].depth > 0) {
      block->pointed[i].vt = method.params[i].vt;
      element.tdesc.vt = VT_PTR;
      element.tdesc.lptdesc = &block->pointed[i];
    } else {
      element.tdesc.vt = method.params[i].vt;
    }
    element.paramdesc.wParamFlags = method.params[i].flags;
  }
  FUNCDESC& desc = block->desc;
  desc = FUNCDESC{};
  desc.memid = method.dispid;
  desc.lprgelemdescParam = block->params.empty() ? nullptr : block->params.data();
  desc.funckind = FUNC_PUREVIRTUAL;
  desc.invkind = INVOKE_FUNC;
  desc.callconv = CC_STDCALL;
  desc.cParams = static_cast<SHORT>(method.params.size());
  // Byte offset of the slot, by the same rule that Invoke uses: method 2 is in slot 7 + 2 = 9, at
  // offset 72 with 8-byte pointers.
  desc.oVft = static_cast<SHORT>((kDispatchSlots + index) * sizeof(void*));
  // The methods return an HRESULT; a logical return value is a parameter marked PARAMFLAG_FRETVAL.
  desc.elemdescFunc.tdesc.vt = VT_HRESULT;
  *ppFuncDesc = &block.release()->desc;
  return S_OK;
}

STDMETHODIMP_(void) CTypeInfo::ReleaseFuncDesc(FUNCDESC* pFuncDesc) {
  delete reinterpret_cast<FuncDescBlock*>(pFuncDesc);
}

STDMETHODIMP CTypeInfo::GetVarDesc(UINT, VARDESC** ppVarDesc) {
  if (ppVarDesc) *ppVarDesc = nullptr;
  return TYPE_E_ELEMENTNOTFOUND;  // the libraries here describe no variables
}

// Writes the method's name first and then its parameters' names in order, stopping at cMaxNames
// without an error. For a method with three parameters and room for two names, the caller gets the
// method and the first parameter.
STDMETHODIMP CTypeInfo::GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames, UINT* pcNames) {
  if (!rgBstrNames || !pcNames) return E_INVALIDARG;
  *pcNames = 0;
  const TypeLibMethod* method = Method(memid);
  if (!method) return TYPE_E_ELEMENTNOTFOUND;
  if (cMaxNames > 0) rgBstrNames[(*pcNames)++] = Alloc(method->name);
  for (const auto& param : method->params)
    if (*pcNames < cMaxNames) rgBstrNames[(*pcNames)++] = Alloc(param.name);
  return S_OK;
}

STDMETHODIMP CTypeInfo::GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType) {
  if (!pRefType) return E_INVALIDARG;
  const TypeLibType& type = Type();
  // The reference type returned below is an index into the library's types, the form that
  // GetRefTypeInfo expects.
  if (type.kind != TypeLibType::CoClass || index >= type.implemented.size()) return TYPE_E_ELEMENTNOTFOUND;
  *pRefType = type.implemented[index].first;
  return S_OK;
}

STDMETHODIMP CTypeInfo::GetImplTypeFlags(UINT index, INT* pImplTypeFlags) {
  if (!pImplTypeFlags) return E_INVALIDARG;
  const TypeLibType& type = Type();
  if (type.kind != TypeLibType::CoClass || index >= type.implemented.size()) return TYPE_E_ELEMENTNOTFOUND;
  *pImplTypeFlags = type.implemented[index].second ? IMPLTYPEFLAG_FDEFAULT : 0;
  return S_OK;
}

// Names without regard to case: the member, then its parameters.
STDMETHODIMP CTypeInfo::GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId) {
  if (!rgszNames || !pMemId || cNames == 0) return E_INVALIDARG;
  // Filled in advance, so that a name which is not found leaves MEMBERID_NIL in its place.
  for (UINT i = 0; i < cNames; ++i) pMemId[i] = MEMBERID_NIL;
  const TypeLibMethod* found = nullptr;
  // The loop runs to the end, so if several methods share a name the last one wins.
  for (const TypeLibMethod& method : Type().methods)
    if (rgszNames[0] && _wcsicmp(method.name.c_str(), rgszNames[0]) == 0) found = &method;
  if (!found) return DISP_E_UNKNOWNNAME;
  pMemId[0] = found->dispid;
  HRESULT hr = S_OK;
  // A parameter's id is its position from 0. An unknown parameter makes the whole call fail, but
  // the ids that were found stay filled in.
  for (UINT i = 1; i < cNames; ++i) {
    for (size_t p = 0; p < found->params.size(); ++p)
      if (rgszNames[i] && _wcsicmp(found->params[p].name.c_str(), rgszNames[i]) == 0) pMemId[i] = static_cast<MEMBERID>(p);
    if (pMemId[i] == MEMBERID_NIL) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

// Turns an automation call into a direct call through the object's table of functions. It checks
// the argument count, builds one value per parameter, calls DispCallFunc, and then sorts out two
// separate results: whether the call could be made, and what the method itself returned. The
// temporaries are cleared on either path.
STDMETHODIMP CTypeInfo::Invoke(PVOID pvInstance, MEMBERID memid, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                               EXCEPINFO* pExcepInfo, UINT* puArgErr) {
  UINT index = 0;
  const TypeLibMethod* method = Method(memid, &index);
  // Methods and property reads take the same route, since each entry is a plain function; a
  // request that only sets a property is refused.
  if (!method || !(wFlags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return DISP_E_MEMBERNOTFOUND;
  if (!pvInstance) return E_INVALIDARG;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  DISPPARAMS& params = pDispParams ? *pDispParams : none;
  if (params.cNamedArgs) return DISP_E_NONAMEDARGS;
  // The caller does not supply the return value or the locale, so these parameters are left out of
  // the count. A method with two inputs and a return value expects cArgs to be 2.
  UINT inputs = 0;
  for (const auto& param : method->params)
    if (!(param.flags & (PARAMFLAG_FRETVAL | PARAMFLAG_FLCID))) ++inputs;
  if (params.cArgs != inputs) return DISP_E_BADPARAMCOUNT;

  const size_t count = method->params.size();
  // Value initialization sets every entry to VT_EMPTY, so the cleanup loop may visit entries that
  // a failed conversion left unfilled. The vector must not grow afterwards, because pointers holds
  // addresses inside it.
  std::vector<VARIANT> values(count);       // what is passed, by parameter
  std::vector<VARTYPE> types(count);
  std::vector<VARIANTARG*> pointers(count);
  VARIANT retval;
  VariantInit(&retval);
  UINT next = 0;  // the next argument, counted from the first
  HRESULT hr = S_OK;
  for (size_t i = 0; i < count && SUCCEEDED(hr); ++i) {
    const auto& param = method->params[i];
    VARIANT& value = values[i];
    VariantInit(&value);
    pointers[i] = &value;
    // The method expects a locale here that the caller was not asked for, so the user default is
    // supplied.
    if (param.flags & PARAMFLAG_FLCID) {
      value.vt = VT_I4;
      value.lVal = static_cast<LONG>(LOCALE_USER_DEFAULT);
    } else if (param.flags & PARAMFLAG_FRETVAL) {
      // The method writes through a pointer straight into retval's union. The type is set
      // beforehand, because the method stores just the bare value, for example a BSTR.
      retval.vt = param.vt;
      value.vt = VT_BYREF | param.vt;
      value.byref = &retval.llVal;
    } else {
      const UINT position = next++;
      // Automation passes arguments in reverse order. With two arguments, position 0 is rgvarg[1]
      // and position 1 is rgvarg[0].
      VARIANT& arg = params.rgvarg[params.cArgs - 1 - position];
      if (param.depth > 0) {
        // An out parameter takes the caller's own storage of exactly its type.
        if (arg.vt != (VT_BYREF | param.vt)) {
          hr = DISP_E_TYPEMISMATCH;
        } else {
          value.vt = arg.vt;
          value.byref = arg.byref;
        }
      } else if (param.vt == VT_VARIANT) {
        hr = DISP_E_BADVARTYPE;  // VARIANTs by value are not described here
      } else if ((param.vt == VT_DISPATCH || param.vt == VT_UNKNOWN) && (arg.vt == VT_EMPTY || arg.vt == VT_NULL)) {
        value.vt = param.vt;
        value.punkVal = nullptr;
      } else {
        // Converts into a temporary of exactly the parameter's type, so the caller's argument is
        // not changed; the cleanup loop below frees what the conversion allocated.
        hr = VariantChangeType(&value, &arg, 0, param.vt);
      }
      // The reported index refers to the reversed rgvarg array, not to the parameter's position in
      // the method.
      if (FAILED(hr) && puArgErr) *puArgErr = params.cArgs - 1 - position;
    }
    // Taken from the finished value, so by-reference parameters carry VT_BYREF and DispCallFunc
    // passes them as pointers.
    types[i] = value.vt;
  }
  VARIANT returned;
  VariantInit(&returned);
  if (SUCCEEDED(hr))
    hr = DispCallFunc(pvInstance, (kDispatchSlots + index) * sizeof(void*), CC_STDCALL, VT_ERROR, static_cast<UINT>(count),
                      types.data(), pointers.data(), &returned);
  // By-reference entries point at the caller's storage or at retval, which outlive this step, so
  // only the converted temporaries are cleared.
  for (size_t i = 0; i < count; ++i)
    if (!(values[i].vt & VT_BYREF)) VariantClear(&values[i]);
  // At this point hr says whether the arguments fitted and the call could be made; the method's
  // own HRESULT is looked at afterwards.
  if (FAILED(hr)) {
    VariantClear(&retval);
    return hr;
  }
  HRESULT result = returned.scode;
  // A failure of the method itself is reported as DISP_E_EXCEPTION, with its real code in scode.
  // Success codes other than S_OK are folded into S_OK at the end.
  if (FAILED(result)) {
    VariantClear(&retval);
    if (pExcepInfo) {
      *pExcepInfo = EXCEPINFO{};
      pExcepInfo->scode = result;
      IErrorInfo* error = nullptr;
      // GetErrorInfo hands over the thread's error object, if the method left one. The strings go
      // to the caller, who frees them.
      if (GetErrorInfo(0, &error) == S_OK && error) {
        error->GetSource(&pExcepInfo->bstrSource);
        error->GetDescription(&pExcepInfo->bstrDescription);
        error->Release();
      }
    }
    return DISP_E_EXCEPTION;
  }
  if (pVarResult) {
    // The caller's VARIANT is treated as uninitialized. The assignment that follows moves retval
    // with whatever it owns, so retval must not be cleared on this path.
    VariantInit(pVarResult);
    *pVarResult = retval;
  } else {
    VariantClear(&retval);
  }
  return S_OK;
}

STDMETHODIMP CTypeInfo::GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString, DWORD* pdwHelpContext,
                                         BSTR* pBstrHelpFile) {
  // MEMBERID_NIL asks for the type itself; any other id has to belong to one of its methods.
  const std::u16string* name = &Type().name;
  const std::u16string* help = &Type().help;
  if (memid != MEMBERID_NIL) {
    const TypeLibMethod* method = Method(memid);
    if (!method) return TYPE_E_ELEMENTNOTFOUND;
    name = &method->name;
    help = &method->help;
  }
  if (pBstrName) *pBstrName = Alloc(*name);
  if (pBstrDocString) *pBstrDocString = Alloc(*help);
  if (pdwHelpContext) *pdwHelpContext = 0;
  if (pBstrHelpFile) *pBstrHelpFile = nullptr;
  return S_OK;
}

// Entry points in a DLL belong to module types, and the kinds described here are interfaces and
// coclasses.
STDMETHODIMP CTypeInfo::GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) { return TYPE_E_BADMODULEKIND; }

STDMETHODIMP CTypeInfo::GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo) {
  // Reference types are plain indexes into the library, so its GetTypeInfo does the range check as
  // well.
  return m_library->GetTypeInfo(static_cast<UINT>(hRefType), ppTInfo);
}

STDMETHODIMP CTypeInfo::AddressOfMember(MEMBERID, INVOKEKIND, PVOID* ppv) {
  if (ppv) *ppv = nullptr;
  return TYPE_E_BADMODULEKIND;
}

STDMETHODIMP CTypeInfo::CreateInstance(IUnknown* pUnkOuter, REFIID riid, PVOID* ppvObj) {
  if (!ppvObj) return E_INVALIDARG;
  *ppvObj = nullptr;
  // Interfaces have no class to create; for a coclass the type's GUID serves as the CLSID.
  if (Type().kind != TypeLibType::CoClass) return TYPE_E_BADMODULEKIND;
  return CoCreateInstance(Type().guid, pUnkOuter, CLSCTX_SERVER, riid, ppvObj);
}

STDMETHODIMP CTypeInfo::GetMops(MEMBERID, BSTR* pBstrMops) {
  if (pBstrMops) *pBstrMops = nullptr;
  return S_OK;
}

STDMETHODIMP CTypeInfo::GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex) {
  if (ppTLib) {
    // The pointer handed out carries its own reference, which the caller releases.
    m_library->AddRef();
    *ppTLib = m_library;
  }
  if (pIndex) *pIndex = m_index;
  return S_OK;
}

// ---- Loading ----

HRESULT FromBytes(const uint8_t* data, size_t size, ITypeLib** pptlib) {
  TypeLibDescription description;
  std::string error;
  if (!gm::com::ReadTypeLibrary(data, size, description, error)) {
    std::fprintf(stderr, "gridmere com: the type library cannot be read: %s\n", error.c_str());
    return TYPE_E_INVDATAREAD;
  }
  *pptlib = new CTypeLib(std::move(description));
  return S_OK;
}

// "path" or "path\N": the TYPELIB resource N (1 by default) of a module, or a file.
HRESULT LoadFromPath(LPCOLESTR szFile, ITypeLib** pptlib) {
  std::u16string path(szFile);
  WORD resource = 1;
  // The tail after the last separator is a resource number if it is one to five digits: "a.dll\2"
  // becomes the module "a.dll" and resource 2. The limit of 6 includes the separator and keeps
  // std::stoi within the range of int.
  size_t separator = path.find_last_of(u"\\/");
  if (separator != std::u16string::npos && separator + 1 < path.size() &&
      path.find_first_not_of(u"0123456789", separator + 1) == std::u16string::npos && path.size() - separator <= 6) {
    resource = static_cast<WORD>(std::stoi(gm::ToUtf8(path.substr(separator + 1))));
    path.resize(separator);
  }
  std::ifstream in(gm::NativePath(path), std::ios::binary);
  if (!in) return TYPE_E_CANTLOADLIBRARY;
  // A type library file starts with its mark; a module (megabytes of code) is not read here.
  char mark[4] = {};
  // A file shorter than four bytes fails the read and is tried as a module as well.
  if (in.read(mark, sizeof mark) && std::memcmp(mark, "GMTL", sizeof mark) == 0) {
    // The four bytes already taken from the stream are put back in front, because the parser
    // expects the complete image.
    std::string bytes(mark, sizeof mark);
    bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return FromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), pptlib);
  }
  // A module: its resource, taken from the loaded module (loaded for the look only when it is not).
  HMODULE module = GetModuleHandleW(path.c_str());
  // GetModuleHandleW adds no reference, so a module found that way must not be freed here; one
  // from LoadLibraryW must be.
  bool loaded = false;
  if (!module) {
    module = LoadLibraryW(path.c_str());
    loaded = module != nullptr;
  }
  if (!module) return TYPE_E_CANTLOADLIBRARY;
  HRESULT hr = TYPE_E_CANTLOADLIBRARY;
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resource), u"TYPELIB");
  HGLOBAL data = found ? LoadResource(module, found) : nullptr;
  if (const void* p = data ? LockResource(data) : nullptr)
    hr = FromBytes(static_cast<const uint8_t*>(p), SizeofResource(module, found), pptlib);
  // This has to follow FromBytes, since the resource data lies inside the mapped module.
  if (loaded) FreeLibrary(module);
  return hr;
}

// Versions are written in hexadecimal, as the registry keys expect: 1 and 10 give "1.a". The
// longest text, "ffff.ffff", fits the buffer.
std::u16string VersionText(WORD major, WORD minor) {
  char text[16];
  std::snprintf(text, sizeof text, "%x.%x", major, minor);
  return gm::FromUtf8(text);
}

// Writes one string value and creates the key, with any missing parents, on the way. A null name
// sets the key's default value.
LSTATUS SetText(HKEY root, const std::u16string& key, const char16_t* name, const std::u16string& text) {
  HKEY handle = nullptr;
  LSTATUS status = RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr);
  if (status != ERROR_SUCCESS) return status;
  // The size is in bytes and includes the terminator: "0" takes 4 bytes.
  status = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(handle);
  return status;
}

// Deletes a key with everything below it, children first, because RegDeleteKeyW refuses a key that
// still has subkeys.
LSTATUS DeleteTree(HKEY parent, const std::u16string& name) {
  HKEY key = nullptr;
  LSTATUS status = RegOpenKeyExW(parent, name.c_str(), 0, KEY_ALL_ACCESS, &key);
  if (status != ERROR_SUCCESS) return status;
  for (;;) {
    WCHAR child[256];
    DWORD length = 256;
    // Index 0 each time: deleting a child moves the next one to the front, so counting upward
    // would skip keys.
    if (RegEnumKeyExW(key, 0, child, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    // Stopping here matters, since a child that cannot be deleted would otherwise be found at
    // index 0 forever.
    if ((status = DeleteTree(key, child)) != ERROR_SUCCESS) {
      RegCloseKey(key);
      return status;
    }
  }
  RegCloseKey(key);
  return RegDeleteKeyW(parent, name.c_str());
}

bool ReadText(HKEY root, const std::u16string& key, std::u16string& text) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  WCHAR buffer[MAX_PATH + 1] = {};
  // One character less than the buffer is offered, so the text stays terminated even if the stored
  // value lacks its terminator. A longer value makes the query fail.
  DWORD type = 0, size = MAX_PATH * sizeof(WCHAR);
  bool ok = RegQueryValueExW(handle, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) == ERROR_SUCCESS &&
            type == REG_SZ;
  RegCloseKey(handle);
  if (ok) text = buffer;
  // An empty value counts as missing, because callers use the text as a path.
  return ok && !text.empty();
}

// The automation marshaler, which Windows names for every dispatch interface.
constexpr const char16_t* kAutomationMarshaler = u"{00020424-0000-0000-C000-000000000046}";

}  // namespace

STDAPI LoadTypeLib(LPCOLESTR szFile, ITypeLib** pptlib) { return LoadTypeLibEx(szFile, REGKIND_NONE, pptlib); }

STDAPI LoadTypeLibEx(LPCOLESTR szFile, REGKIND regkind, ITypeLib** pptlib) {
  if (!pptlib) return E_INVALIDARG;
  *pptlib = nullptr;
  if (!szFile || !*szFile) return E_INVALIDARG;
  HRESULT hr = LoadFromPath(szFile, pptlib);
  // Just REGKIND_REGISTER writes to the registry; the other kinds load the library and nothing
  // more.
  if (SUCCEEDED(hr) && regkind == REGKIND_REGISTER) {
    // szFile is registered as given, so a resource number at its end is kept for later loads. If
    // registration fails, the caller gets no library at all.
    hr = RegisterTypeLib(*pptlib, szFile, nullptr);
    if (FAILED(hr)) {
      (*pptlib)->Release();
      *pptlib = nullptr;
    }
  }
  return hr;
}

// Finds the library's path by GUID and version in the registry and loads it from there. The locale
// is not used: the path is read from the language key 0, where RegisterTypeLib puts it.
STDAPI LoadRegTypeLib(REFGUID rguid, WORD wVerMajor, WORD wVerMinor, LCID, ITypeLib** pptlib) {
  if (!pptlib) return E_INVALIDARG;
  *pptlib = nullptr;
  std::u16string root = std::u16string(u"TypeLib\\") + GuidText(rguid);
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, root.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return TYPE_E_LIBNOTREGISTERED;
  // The highest minor version of the major version asked for, at least the minor asked for.
  int best = -1;
  for (DWORD i = 0;; ++i) {
    WCHAR name[64];
    DWORD length = 64;
    if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    unsigned major = 0, minor = 0;
    // Key names are parsed as hexadecimal, matching VersionText. If 1.0, 1.3 and 1.a are
    // registered and 1.2 is asked for, best goes from 3 to 10 and the key "1.a" is used.
    if (std::sscanf(gm::ToUtf8(name).c_str(), "%x.%x", &major, &minor) == 2 && major == wVerMajor && minor >= wVerMinor &&
        static_cast<int>(minor) > best)
      best = static_cast<int>(minor);
  }
  RegCloseKey(key);
  if (best < 0) return TYPE_E_LIBNOTREGISTERED;
  std::u16string path;
  if (!ReadText(HKEY_CLASSES_ROOT, root + u"\\" + VersionText(wVerMajor, static_cast<WORD>(best)) + u"\\0\\win32", path))
    return TYPE_E_LIBNOTREGISTERED;
  return LoadTypeLib(path.c_str(), pptlib);
}

// Writes the library's keys first and then those of its interfaces. Each step runs only if the
// previous status was good, and a registry failure is reported as TYPE_E_REGISTRYACCESS.
STDAPI RegisterTypeLib(ITypeLib* ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir) {
  if (!ptlib || !szFullPath) return E_INVALIDARG;
  TLIBATTR* attr = nullptr;
  HRESULT hr = ptlib->GetLibAttr(&attr);
  if (FAILED(hr)) return hr;
  // GUID and version are turned into text before the attributes are released, as attr is invalid
  // afterwards.
  const std::u16string libid = GuidText(attr->guid);
  const std::u16string version = VersionText(attr->wMajorVerNum, attr->wMinorVerNum);
  ptlib->ReleaseTLibAttr(attr);
  BSTR help = nullptr;
  ptlib->GetDocumentation(-1, nullptr, &help, nullptr, nullptr);
  // The description may be null; SysStringLen then returns 0 and the text is empty.
  std::u16string helpText(help ? help : u"", SysStringLen(help));
  SysFreeString(help);
  std::u16string key = u"TypeLib\\" + libid + u"\\" + version;
  std::u16string folder(szHelpDir ? szHelpDir : u"");
  // Without a help folder the library's own folder is used: "C:\x\y.dll" gives "C:\x". A path with
  // no separator leaves it empty.
  if (folder.empty()) {
    folder = szFullPath;
    size_t slash = folder.find_last_of(u"\\/");
    folder = slash == std::u16string::npos ? std::u16string() : folder.substr(0, slash);
  }
  LSTATUS status = SetText(HKEY_CLASSES_ROOT, key, nullptr, helpText);
  if (status == ERROR_SUCCESS) status = SetText(HKEY_CLASSES_ROOT, key + u"\\0\\win32", nullptr, szFullPath);
  if (status == ERROR_SUCCESS) status = SetText(HKEY_CLASSES_ROOT, key + u"\\FLAGS", nullptr, u"0");
  if (status == ERROR_SUCCESS) status = SetText(HKEY_CLASSES_ROOT, key + u"\\HELPDIR", nullptr, folder);
  // Every interface gets its key, so automation finds its library.
  for (UINT i = 0; status == ERROR_SUCCESS && i < ptlib->GetTypeInfoCount(); ++i) {
    TYPEKIND kind{};
    // Coclasses are passed over, because the Interface keys are for interfaces alone.
    if (FAILED(ptlib->GetTypeInfoType(i, &kind)) || kind != TKIND_INTERFACE) continue;
    ITypeInfo* info = nullptr;
    if (FAILED(ptlib->GetTypeInfo(i, &info))) continue;
    TYPEATTR* typeAttr = nullptr;
    BSTR name = nullptr;
    if (SUCCEEDED(info->GetTypeAttr(&typeAttr)) && SUCCEEDED(info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr))) {
      std::u16string interfaceKey = std::u16string(u"Interface\\") + GuidText(typeAttr->guid);
      status = SetText(HKEY_CLASSES_ROOT, interfaceKey, nullptr, std::u16string(name ? name : u""));
      if (status == ERROR_SUCCESS) status = SetText(HKEY_CLASSES_ROOT, interfaceKey + u"\\ProxyStubClsid32", nullptr, kAutomationMarshaler);
      if (status == ERROR_SUCCESS) status = SetText(HKEY_CLASSES_ROOT, interfaceKey + u"\\TypeLib", nullptr, libid);
      if (status == ERROR_SUCCESS) status = SetText(HKEY_CLASSES_ROOT, interfaceKey + u"\\TypeLib", u"Version", version);
    }
    // Runs on failure too; SysFreeString accepts null, while the attributes need the test below.
    SysFreeString(name);
    if (typeAttr) info->ReleaseTypeAttr(typeAttr);
    info->Release();
  }
  return status == ERROR_SUCCESS ? S_OK : TYPE_E_REGISTRYACCESS;
}

// The library is loaded first, because the registry does not list which interfaces belong to it.
// If it cannot be found or loaded, nothing is removed.
STDAPI UnRegisterTypeLib(REFGUID libID, WORD wVerMajor, WORD wVerMinor, LCID lcid, SYSKIND) {
  ITypeLib* library = nullptr;
  HRESULT hr = LoadRegTypeLib(libID, wVerMajor, wVerMinor, lcid, &library);
  if (FAILED(hr)) return hr;
  // Its interfaces' keys go first, while the library still tells which they are.
  for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
    TYPEKIND kind{};
    ITypeInfo* info = nullptr;
    // GetTypeInfo comes last in the chain, so info is obtained only for interfaces and no
    // reference is left behind by the continue.
    if (FAILED(library->GetTypeInfoType(i, &kind)) || kind != TKIND_INTERFACE || FAILED(library->GetTypeInfo(i, &info))) continue;
    TYPEATTR* typeAttr = nullptr;
    if (SUCCEEDED(info->GetTypeAttr(&typeAttr))) {
      DeleteTree(HKEY_CLASSES_ROOT, std::u16string(u"Interface\\") + GuidText(typeAttr->guid));
      info->ReleaseTypeAttr(typeAttr);
    }
    info->Release();
  }
  library->Release();
  std::u16string libraryKey = std::u16string(u"TypeLib\\") + GuidText(libID);
  LSTATUS status = DeleteTree(HKEY_CLASSES_ROOT, libraryKey + u"\\" + VersionText(wVerMajor, wVerMinor));
  // The library's key goes with its last version.
  HKEY key = nullptr;
  // Counts the subkeys that remain, one for each version still registered.
  DWORD versions = 0;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, libraryKey.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &versions, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(key);
    if (versions == 0) RegDeleteKeyW(HKEY_CLASSES_ROOT, libraryKey.c_str());
  }
  return status == ERROR_SUCCESS ? S_OK : TYPE_E_REGISTRYACCESS;
}

// Lets an object implement IDispatch::GetIDsOfNames by handing the names to its type information.
STDAPI DispGetIDsOfNames(ITypeInfo* ptinfo, LPOLESTR* rgszNames, UINT cNames, DISPID* rgdispid) {
  if (!ptinfo) return E_INVALIDARG;
  return ptinfo->GetIDsOfNames(rgszNames, cNames, rgdispid);
}

// The counterpart for IDispatch::Invoke. _this must point at the interface that ptinfo describes,
// because the method is found by its slot in that table of functions.
STDAPI DispInvoke(void* _this, ITypeInfo* ptinfo, DISPID dispidMember, WORD wFlags, DISPPARAMS* pparams,
                  VARIANT* pvarResult, EXCEPINFO* pexcepinfo, UINT* puArgErr) {
  if (!ptinfo) return E_INVALIDARG;
  return ptinfo->Invoke(_this, dispidMember, wFlags, pparams, pvarResult, pexcepinfo, puArgErr);
}

STDAPI DispCallFunc(void* pvInstance, ULONG_PTR oVft, CALLCONV cc, VARTYPE vtReturn, UINT cActuals, VARTYPE* prgvt,
                    VARIANTARG** prgpvarg, VARIANT* pvargResult) {
  // One calling convention on this platform: the C one, which every method uses.
  if (cc != CC_STDCALL && cc != CC_CDECL) return E_INVALIDARG;
  if (cActuals && (!prgvt || !prgpvarg)) return E_INVALIDARG;
  // With an instance, its pointer becomes the hidden first argument and the others move up by one
  // place.
  const UINT first = pvInstance ? 1 : 0;
  std::vector<ffi_type*> types(first + cActuals);
  std::vector<void*> values(first + cActuals);
  void* instance = pvInstance;
  if (pvInstance) {
    types[0] = &ffi_type_pointer;
    // libffi wants the address of each argument's value, so this is the address of a local that
    // holds the pointer, not the pointer itself.
    values[0] = &instance;
  }
  for (UINT i = 0; i < cActuals; ++i) {
    VARIANTARG* arg = prgpvarg[i];
    if (!arg) return E_INVALIDARG;
    ffi_type* type = nullptr;
    // The members of the VARIANT's union share one address, so this serves for every by-value type
    // below; the ffi type decides how many bytes are read.
    void* value = &arg->llVal;
    // References and arrays are passed as one pointer, whatever their base type is.
    if (prgvt[i] & (VT_BYREF | VT_ARRAY)) {
      type = &ffi_type_pointer;
      value = &arg->byref;
    } else {
      switch (prgvt[i]) {
        case VT_I1: type = &ffi_type_sint8; break;
        case VT_UI1: type = &ffi_type_uint8; break;
        case VT_I2: case VT_BOOL: type = &ffi_type_sint16; break;
        case VT_UI2: type = &ffi_type_uint16; break;
        case VT_I4: case VT_INT: case VT_ERROR: case VT_HRESULT: type = &ffi_type_sint32; break;
        case VT_UI4: case VT_UINT: type = &ffi_type_uint32; break;
        case VT_I8: case VT_CY: type = &ffi_type_sint64; break;
        case VT_UI8: type = &ffi_type_uint64; break;
        case VT_R4: type = &ffi_type_float; break;
        case VT_R8: case VT_DATE: type = &ffi_type_double; break;
        case VT_BSTR: case VT_DISPATCH: case VT_UNKNOWN: case VT_PTR: type = &ffi_type_pointer; break;
        default: return DISP_E_BADVARTYPE;
      }
    }
    types[first + i] = type;
    values[first + i] = value;
  }
  ffi_type* returnType = nullptr;
  switch (vtReturn) {
    case VT_EMPTY: returnType = &ffi_type_void; break;
    case VT_I4: case VT_INT: case VT_ERROR: case VT_HRESULT: returnType = &ffi_type_sint32; break;
    case VT_UI4: case VT_UINT: returnType = &ffi_type_uint32; break;
    default: return DISP_E_BADVARTYPE;
  }
  // With an instance, oVft is a byte offset into its table: 72 / 8 is entry 9. Without one, oVft
  // is itself the address of the function.
  void* function = pvInstance ? (*static_cast<void***>(pvInstance))[oVft / sizeof(void*)] : reinterpret_cast<void*>(oVft);
  if (!function) return E_INVALIDARG;
  ffi_cif cif;
  if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, first + cActuals, returnType, types.data()) != FFI_OK) return E_INVALIDARG;
  // libffi widens small integer results to a full ffi_arg, so a 32-bit variable would be too
  // small; the cast to LONG below takes the low half back.
  ffi_arg result = 0;
  ffi_call(&cif, reinterpret_cast<void (*)()>(function), &result, values.data());
  if (pvargResult) {
    VariantInit(pvargResult);
    if (vtReturn != VT_EMPTY) {
      // VT_HRESULT is not a type that a VARIANT carries, so it is reported as VT_ERROR, whose
      // scode shares storage with lVal.
      pvargResult->vt = vtReturn == VT_HRESULT ? static_cast<VARTYPE>(VT_ERROR) : vtReturn;
      pvargResult->lVal = static_cast<LONG>(result);
    }
  }
  // Says just that the call took place. What the function returned is in pvargResult, and Invoke
  // checks it separately.
  return S_OK;
}

namespace gm::atl {

// Registers or unregisters the type library that a module carries as its resource 1, the default
// when the path has no number.
HRESULT RegisterModuleTypeLib(HINSTANCE hInstance, BOOL bRegister) {
  WCHAR path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(hInstance, path, MAX_PATH);
  // A path that does not fit is cut off and the buffer size is returned, so a length of MAX_PATH
  // means that the name is incomplete.
  if (length == 0 || length >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
  ITypeLib* library = nullptr;
  HRESULT hr = LoadTypeLib(path, &library);
  if (FAILED(hr)) return hr;
  if (bRegister) {
    hr = RegisterTypeLib(library, path, nullptr);
  } else {
    TLIBATTR* attr = nullptr;
    hr = library->GetLibAttr(&attr);
    if (SUCCEEDED(hr)) {
      // The attributes are read from the module's own library, so the version removed is the one
      // this module describes.
      hr = UnRegisterTypeLib(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid, attr->syskind);
      library->ReleaseTLibAttr(attr);
      if (hr == TYPE_E_LIBNOTREGISTERED) hr = S_OK;  // nothing left to remove
    }
  }
  library->Release();
  return hr;
}

}  // namespace gm::atl
