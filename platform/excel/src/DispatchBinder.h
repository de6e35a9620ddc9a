// The dispatch face of the automation objects: a table per interface that maps
// names and DISPIDs to the interface's raw methods, and the thunks that turn an
// Invoke's DISPPARAMS into a call of a raw method (coercing each argument to the
// parameter's type, with Excel's rules for optional and locale arguments) and its
// out value into the Invoke's result.
#pragma once
#include <excel.h>

#include <initializer_list>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace gm::xl {

struct ParamInfo {
  // kHidden: a parameter an older form of the member lacks (always left out).
  enum : uint8_t { kOptional = 1, kDefault = 2, kLocale = 4, kHidden = 8 };
  const char16_t* name;
  uint8_t flags;
  long defaultValue;
};

// The arguments of one Invoke, by parameter.
class CDispCall {
 public:
  CDispCall(LCID lcid, WORD flags, const ParamInfo* params, size_t paramCount, VARIANT* result)
      : m_lcid(lcid), m_flags(flags), m_params(params), m_paramCount(paramCount), m_result(result) {}
  // Sorts the DISPPARAMS into the parameters; a DISP_E_ code when they do not fit.
  HRESULT Bind(const DISPPARAMS& params, UINT* argErr);

  enum class Source { Missing, Value, Locale };
  // What the raw method's parameter at index is given: the locale, a value, or nothing.
  Source At(size_t index, const VARIANT*& value, const ParamInfo*& info) const;
  LCID Locale() const { return m_lcid; }
  VARIANT* Result() const { return m_result; }
  // A coercion failure of the parameter at index.
  HRESULT Mismatch(size_t index, HRESULT hr);
  UINT ArgError() const { return m_argError; }

 private:
  LCID m_lcid;
  WORD m_flags;
  const ParamInfo* m_params;
  size_t m_paramCount;
  VARIANT* m_result;
  std::vector<const VARIANT*> m_slots;  // by parameter; null when left out
  std::vector<UINT> m_slotArg;          // the rgvarg index of each slot
  const VARIANT* m_putValue = nullptr;
  UINT m_putArg = 0;
  UINT m_argError = 0;
};

using ThunkFn = HRESULT (*)(IDispatch* self, CDispCall& call);

struct DispatchEntry {
  DISPID id;
  const char16_t* name;
  WORD kind;  // DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT or DISPATCH_METHOD
  ThunkFn thunk;
  const ParamInfo* params;
  size_t paramCount;
};

class DispatchTable {
 public:
  DispatchTable(std::initializer_list<DispatchEntry> entries) : m_entries(entries) {}
  // Member names without regard to case; further names are the member's parameters.
  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const;
  // self is the object's interface that the table belongs to. A failure that set the
  // thread's error object comes back as DISP_E_EXCEPTION with its texts.
  HRESULT Invoke(IDispatch* self, const char* objectName, DISPID id, WORD flags, LCID lcid, DISPPARAMS* params,
                 VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) const;

 private:
  const DispatchEntry* Find(DISPID id, WORD flags, bool& known) const;
  std::vector<DispatchEntry> m_entries;
};

template <class Interface>
const DispatchTable& DispatchTableOf();

namespace bind {

template <class T>
constexpr bool kIsInterfacePointer = std::is_pointer_v<T> && std::is_base_of_v<IUnknown, std::remove_pointer_t<T>>;

// Whether a raw method's last parameter is its out value.
template <class T>
constexpr bool IsOut() {
  if constexpr (!std::is_pointer_v<T>) {
    return false;
  } else {
    using P = std::remove_pointer_t<T>;
    return std::is_same_v<P, VARIANT> || std::is_same_v<P, BSTR> || std::is_same_v<P, long> ||
           std::is_same_v<P, double> || std::is_same_v<P, VARIANT_BOOL> || std::is_enum_v<P> || kIsInterfacePointer<P>;
  }
}

// Coerces a value; the result is owned by the caller.
HRESULT Coerce(const VARIANT& value, VARTYPE vt, VARIANT& out);

template <class T>
class InArg {
 public:
  InArg() { VariantInit(&m_value); }
  ~InArg() { VariantClear(&m_value); }
  InArg(const InArg&) = delete;
  InArg& operator=(const InArg&) = delete;

  HRESULT Fetch(CDispCall& call, size_t index) {
    const VARIANT* value = nullptr;
    const ParamInfo* info = nullptr;
    CDispCall::Source source = call.At(index, value, info);
    if constexpr (std::is_same_v<T, VARIANT> || std::is_same_v<T, VARIANT*>) {
      if (source == CDispCall::Source::Value) {
        HRESULT hr = VariantCopyInd(&m_value, value);
        if (FAILED(hr)) return call.Mismatch(index, hr);
      } else {
        m_value.vt = VT_ERROR;
        m_value.scode = DISP_E_PARAMNOTFOUND;
      }
      return S_OK;
    } else {
      if (source == CDispCall::Source::Locale) {
        if constexpr (std::is_same_v<T, long>) m_number = static_cast<long>(call.Locale());
        return S_OK;
      }
      if (source == CDispCall::Source::Missing) {
        if (info && (info->flags & ParamInfo::kDefault)) {
          m_number = info->defaultValue;
          return S_OK;
        }
        if (info && (info->flags & ParamInfo::kOptional)) return S_OK;
        return DISP_E_PARAMNOTOPTIONAL;
      }
      VARTYPE vt = VT_I4;
      if constexpr (std::is_same_v<T, BSTR>) vt = VT_BSTR;
      else if constexpr (std::is_same_v<T, double>) vt = VT_R8;
      else if constexpr (std::is_same_v<T, VARIANT_BOOL>) vt = VT_BOOL;
      else if constexpr (kIsInterfacePointer<T>) vt = VT_DISPATCH;
      HRESULT hr = Coerce(*value, vt, m_value);
      if (FAILED(hr)) return call.Mismatch(index, hr);
      if constexpr (std::is_same_v<T, long> || std::is_enum_v<T>) m_number = m_value.lVal;
      return S_OK;
    }
  }

  T Value() {
    if constexpr (std::is_same_v<T, VARIANT>) return m_value;
    else if constexpr (std::is_same_v<T, VARIANT*>) return &m_value;
    else if constexpr (std::is_same_v<T, BSTR>) return m_value.vt == VT_BSTR ? m_value.bstrVal : nullptr;
    else if constexpr (std::is_same_v<T, double>) return m_value.vt == VT_R8 ? m_value.dblVal : 0.0;
    else if constexpr (std::is_same_v<T, VARIANT_BOOL>) return m_value.vt == VT_BOOL ? m_value.boolVal : VARIANT_FALSE;
    else if constexpr (kIsInterfacePointer<T>) return m_value.vt == VT_DISPATCH ? static_cast<T>(m_value.pdispVal) : nullptr;
    else return static_cast<T>(m_number);
  }

 private:
  VARIANT m_value;
  long m_number = 0;
};

template <class T>
class OutArg {
 public:
  OutArg() {
    if constexpr (std::is_same_v<T, VARIANT*>) VariantInit(&m_variant);
  }
  ~OutArg() {
    if constexpr (std::is_same_v<T, VARIANT*>) VariantClear(&m_variant);
    else if constexpr (std::is_same_v<T, BSTR*>) SysFreeString(m_value);
    else if constexpr (kIsInterfacePointer<std::remove_pointer_t<T>>) {
      if (m_value) m_value->Release();
    }
  }
  OutArg(const OutArg&) = delete;
  OutArg& operator=(const OutArg&) = delete;

  T Address() {
    if constexpr (std::is_same_v<T, VARIANT*>) return &m_variant;
    else return &m_value;
  }
  // Moves the value into the Invoke's result (when there is one).
  void Store(VARIANT* result) {
    if (!result) return;
    VariantInit(result);
    if constexpr (std::is_same_v<T, VARIANT*>) {
      *result = m_variant;
      VariantInit(&m_variant);
    } else if constexpr (std::is_same_v<T, BSTR*>) {
      result->vt = VT_BSTR;
      result->bstrVal = m_value;
      m_value = nullptr;
    } else if constexpr (std::is_same_v<T, double*>) {
      result->vt = VT_R8;
      result->dblVal = m_value;
    } else if constexpr (std::is_same_v<T, VARIANT_BOOL*>) {
      result->vt = VT_BOOL;
      result->boolVal = m_value;
    } else if constexpr (kIsInterfacePointer<std::remove_pointer_t<T>>) {
      result->vt = VT_DISPATCH;
      result->pdispVal = m_value;  // every interface here derives from IDispatch
      m_value = nullptr;
    } else {
      result->vt = VT_I4;
      result->lVal = static_cast<LONG>(m_value);
    }
  }

 private:
  std::remove_pointer_t<T> m_value{};
  VARIANT m_variant;
};

template <class M>
struct Method;

template <class Tuple>
constexpr bool LastIsOut() {
  if constexpr (std::tuple_size_v<Tuple> == 0) return false;
  else return IsOut<std::tuple_element_t<std::tuple_size_v<Tuple> - 1, Tuple>>();
}

template <class C, class... P>
struct Method<HRESULT (STDMETHODCALLTYPE C::*)(P...)> {
  using Class = C;
  using Types = std::tuple<P...>;
  static constexpr size_t kCount = sizeof...(P);

  template <auto M, bool kOut, size_t... I>
  static HRESULT Run(C* object, CDispCall& call, std::index_sequence<I...>) {
    std::tuple<InArg<std::tuple_element_t<I, Types>>...> args;
    HRESULT hr = S_OK;
    ((hr = SUCCEEDED(hr) ? std::get<I>(args).Fetch(call, I) : hr), ...);
    if (FAILED(hr)) return hr;
    if constexpr (kOut) {
      OutArg<std::tuple_element_t<kCount - 1, Types>> out;
      hr = (object->*M)(std::get<I>(args).Value()..., out.Address());
      if (SUCCEEDED(hr)) out.Store(call.Result());
      return hr;
    } else {
      return (object->*M)(std::get<I>(args).Value()...);
    }
  }
};

}  // namespace bind

template <auto M>
HRESULT Thunk(IDispatch* self, CDispCall& call) {
  using Traits = bind::Method<decltype(M)>;
  constexpr bool kOut = bind::LastIsOut<typename Traits::Types>();
  constexpr size_t kIn = Traits::kCount - (kOut ? 1 : 0);
  return Traits::template Run<M, kOut>(static_cast<typename Traits::Class*>(self), call, std::make_index_sequence<kIn>());
}

}  // namespace gm::xl
