// Registry values for the tests' set-up and checks, named by root, key path and value.
#pragma once
#include <windows.h>

#include <string>

namespace gmtest {

// A REG_DWORD value; -1 when the key or the value is missing.
long long RegistryDword(HKEY root, const std::u16string& key, const char16_t* name);
// Write a value (a null name: the key's default value), creating the key first; false
// when the registry refused.
bool SetRegistryDword(HKEY root, const std::u16string& key, const char16_t* name, DWORD value);
bool SetRegistryText(HKEY root, const std::u16string& key, const char16_t* name, const std::u16string& text);

}  // namespace gmtest
