// The platform's type libraries: the binary form that platform/tools/midl/midl.py
// writes from an interface description and LoadTypeLib reads ("GMTL", version 1).
#pragma once
#include <wtypes.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gm::com {

struct TypeLibParam {
  std::u16string name;
  USHORT flags = 0;   // PARAMFLAG_ bits
  VARTYPE vt = 0;     // the value's automation type (interfaces: VT_DISPATCH or VT_UNKNOWN)
  uint8_t depth = 0;  // pointers beyond the value (1 for out parameters)
};

struct TypeLibMethod {
  LONG dispid = 0;
  std::u16string name;
  std::u16string help;
  std::vector<TypeLibParam> params;
};

struct TypeLibType {
  enum Kind : uint8_t { Interface = 1, CoClass = 2 } kind = Interface;
  GUID guid{};
  std::u16string name;
  std::u16string help;
  bool dual = false;
  std::vector<TypeLibMethod> methods;                   // interfaces
  std::vector<std::pair<uint32_t, bool>> implemented;  // coclasses: type index, default
};

struct TypeLibDescription {
  GUID guid{};
  WORD major = 0;
  WORD minor = 0;
  LCID lcid = 0;
  std::u16string name;
  std::u16string help;
  std::vector<TypeLibType> types;
};

// False with the reason (and where) when the bytes are not a whole, consistent type library.
bool ReadTypeLibrary(const uint8_t* data, size_t size, TypeLibDescription& library, std::string& error);

}  // namespace gm::com
