// __uuidof for this compiler: the IID of an interface type comes from a trait that
// DECLARE_UUIDOF specialises, at global scope, next to the interface's declaration:
//   DECLARE_UUIDOF(Excel::Range, "00020846-0000-0000-C000-000000000046")
// __uuidof takes a type (not an expression) and gives a const IID&.
#pragma once
#include <oaidl.h>
#include <ocidl.h>
#include <objidl.h>

template <class T>
struct _com_uuid_traits;  // no IID is known for this type: declare one with DECLARE_UUIDOF

#define __uuidof(T) (::_com_uuid_traits<T>::iid)

namespace gm::detail {

constexpr int HexDigit(char c) {
  return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

constexpr uint32_t HexField(const char* text, int first, int digits) {
  uint32_t value = 0;
  for (int i = 0; i < digits; ++i) {
    int digit = HexDigit(text[first + i]);
    if (digit < 0) throw "not a GUID: hexadecimal digit expected";  // a compile-time error in constant evaluation
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return value;
}

// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" (no braces), checked at compile time.
constexpr GUID GuidFromText(const char (&text)[37]) {
  if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') throw "not a GUID: '-' expected";
  GUID guid{};
  guid.Data1 = HexField(text, 0, 8);
  guid.Data2 = static_cast<uint16_t>(HexField(text, 9, 4));
  guid.Data3 = static_cast<uint16_t>(HexField(text, 14, 4));
  constexpr int kBytes[8] = {19, 21, 24, 26, 28, 30, 32, 34};
  for (int i = 0; i < 8; ++i) guid.Data4[i] = static_cast<uint8_t>(HexField(text, kBytes[i], 2));
  return guid;
}

}  // namespace gm::detail

#define DECLARE_UUIDOF(Type, text)                                                  \
  template <>                                                                       \
  struct _com_uuid_traits<Type> {                                                   \
    static constexpr GUID iid = ::gm::detail::GuidFromText(text);                   \
  }

// The platform's own interfaces, whose IIDs are defined in the COM library.
#define DECLARE_UUIDOF_EXTERN(Type, name) \
  template <>                             \
  struct _com_uuid_traits<Type> {         \
    static constexpr const IID& iid = name; \
  }

DECLARE_UUIDOF_EXTERN(IUnknown, IID_IUnknown);
DECLARE_UUIDOF_EXTERN(IDispatch, IID_IDispatch);
DECLARE_UUIDOF_EXTERN(IClassFactory, IID_IClassFactory);
DECLARE_UUIDOF_EXTERN(IMalloc, IID_IMalloc);
DECLARE_UUIDOF_EXTERN(IErrorInfo, IID_IErrorInfo);
DECLARE_UUIDOF_EXTERN(ICreateErrorInfo, IID_ICreateErrorInfo);
DECLARE_UUIDOF_EXTERN(ISupportErrorInfo, IID_ISupportErrorInfo);
DECLARE_UUIDOF_EXTERN(IConnectionPointContainer, IID_IConnectionPointContainer);
DECLARE_UUIDOF_EXTERN(IConnectionPoint, IID_IConnectionPoint);
DECLARE_UUIDOF_EXTERN(ITypeInfo, IID_ITypeInfo);
DECLARE_UUIDOF_EXTERN(ITypeLib, IID_ITypeLib);
DECLARE_UUIDOF_EXTERN(IStream, IID_IStream);
DECLARE_UUIDOF_EXTERN(IPicture, IID_IPicture);
DECLARE_UUIDOF_EXTERN(IPictureDisp, IID_IPictureDisp);
