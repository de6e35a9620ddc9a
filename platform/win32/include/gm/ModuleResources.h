// How a module carries its resources: the resource compiler (platform/tools/rccompile)
// turns the module's resource scripts into a table of entries in a generated source
// file, whose one static registration makes them the resources of the module that
// holds the table (found from the table's address), for as long as it is loaded.
#pragma once
#include <windef.h>

namespace gm::res {

struct ResourceEntry {
  LPCWSTR type;  // MAKEINTRESOURCE number or upper-case text
  LPCWSTR name;
  WORD language;
  const BYTE* data;
  DWORD size;
};

class ModuleRegistration {
 public:
  ModuleRegistration(const ResourceEntry* entries, size_t count);
  ~ModuleRegistration();
  ModuleRegistration(const ModuleRegistration&) = delete;
  ModuleRegistration& operator=(const ModuleRegistration&) = delete;

 private:
  HMODULE m_module;
  const ResourceEntry* m_entries;
};

}  // namespace gm::res
