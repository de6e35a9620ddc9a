// The text form of one registry root on disk.
//
//   gridmere-registry 1 <generation> 0x<nonce>
//   ; comment lines and blank lines are ignored
//   key "" <last write>
//   value "Name" sz "text with \n, \" and \\ escaped"
//   key "Software\\Veltrop" <last write>
//   value "DragMode" dword 0x00000001
//   value "Blob" binary 00ff10
//   value "Odd" hex(1) 410042
//
// Every key is listed after its parent, with its path below the root in a quoted
// string (a key name never holds a backslash, so the backslash separates names).
// Strings are UTF-8 with C-like escapes; \uXXXX carries any UTF-16 code unit, so
// embedded NULs and unpaired surrogates survive. Texts (sz, expand_sz, multi_sz)
// are written as text only when their data is whole UTF-16 ending with a NUL, the
// NUL not written; any other data of any type is written as hex(<type>) bytes,
// so every value reads back byte for byte. The header's generation and random
// nonce change with every save: a reader that sees the same first line has the
// same contents.
#pragma once
#include "RegistryTree.h"

#include <string>
#include <string_view>

namespace gm::registry {

std::string FormatStore(const Key& root, uint64_t generation, uint64_t nonce, std::string_view rootName);

struct StoreError {
  size_t line = 0;
  std::string message;
};

// Fills an empty root from the text; false with the first error's line and reason.
bool ParseStore(std::string_view text, Key& root, uint64_t& generation, StoreError& error);

}  // namespace gm::registry
