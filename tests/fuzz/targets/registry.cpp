// The registry store's text file. What reads must write back and read again to the same text.
#include "FuzzTarget.h"

#include "RegistryFile.h"

#include <winreg.h>

#include <cstdio>
#include <cstdlib>

using namespace gm::registry;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Key root;
  uint64_t generation = 0;
  StoreError error;
  if (!ParseStore(gmfuzz::Text(data, size), root, generation, error)) return 0;
  std::string written = FormatStore(root, generation, 1, "HKEY_CURRENT_USER");
  Key again;
  uint64_t generationAgain = 0;
  if (!ParseStore(written, again, generationAgain, error) || FormatStore(again, generationAgain, 1, "HKEY_CURRENT_USER") != written) {
    std::fprintf(stderr, "the store does not read back what it wrote (line %zu: %s)\n", error.line, error.message.c_str());
    std::abort();
  }
  return 0;
}

void gmfuzz::MakeSeeds(Seeds& seeds) {
  Key root;
  Key* software = root.AddSubkey(u"Software", 1);
  Key* company = software->AddSubkey(u"Veltrop", 2);
  auto text = [](std::u16string_view s) {
    std::vector<BYTE> bytes;
    for (char16_t c : s) {
      bytes.push_back(static_cast<BYTE>(c & 0xFF));
      bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
  };
  company->values.push_back({u"Name", REG_SZ, text(u"Quote \" backslash \\ newline \n \u65e5\u672c")});
  company->values.push_back({u"Path", REG_EXPAND_SZ, text(u"%TEMP%\\x")});
  company->values.push_back({u"List", REG_MULTI_SZ, text(std::u16string_view(u"a\0b\0", 4))});
  company->values.push_back({u"DragMode", REG_DWORD, {1, 0, 0, 0}});
  company->values.push_back({u"Big", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}});
  company->values.push_back({u"Blob", REG_BINARY, {0, 0xFF, 0x10}});
  company->values.push_back({u"Odd", REG_SZ, {0x41}});
  company->AddSubkey(u"Empty", 3);
  seeds.Add("store", FormatStore(root, 7, 0x1234, "HKEY_CURRENT_USER"));
  seeds.Add("empty", FormatStore(Key{}, 1, 1, "HKEY_LOCAL_MACHINE"));
}
