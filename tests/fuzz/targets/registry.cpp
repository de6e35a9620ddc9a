// The registry store's text file and its journal. What reads must write back and read again
// to the same text; a journal applied to a tree must leave a tree that does so too.
#include "FuzzTarget.h"

#include "RegistryFile.h"

#include <winreg.h>

#include <cstdio>
#include <cstdlib>

using namespace gm::registry;

namespace {

void CheckRoundTrip(const Key& root, const StoreHeader& header) {
  std::string written = FormatStore(root, header, "HKEY_CURRENT_USER");
  Key again;
  StoreHeader headerAgain;
  StoreError error;
  if (!ParseStore(written, again, headerAgain, error) || FormatStore(again, headerAgain, "HKEY_CURRENT_USER") != written) {
    std::fprintf(stderr, "the store does not read back what it wrote (line %zu: %s)\n", error.line, error.message.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = gmfuzz::Text(data, size);
  Key root;
  StoreHeader header;
  StoreError error;
  if (ParseStore(text, root, header, error)) CheckRoundTrip(root, header);
  // The same text as a journal's lines, over a tree of a few keys.
  Key base;
  base.AddSubkey(u"Software", 1)->AddSubkey(u"Veltrop", 2)->values.push_back({u"Name", REG_DWORD, {1, 0, 0, 0}});
  StoreHeader continues;
  const size_t firstLine = text.find('\n') + 1;
  if (ParseJournalHeader(text.substr(0, firstLine), continues) && ApplyJournal(text.substr(firstLine), 1, base, error))
    CheckRoundTrip(base, continues);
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
  seeds.Add("store", FormatStore(root, {7, 0x1234}, "HKEY_CURRENT_USER"));
  seeds.Add("empty", FormatStore(Key{}, {1, 1}, "HKEY_LOCAL_MACHINE"));
  const std::vector<std::u16string> path{u"Software", u"Veltrop", u"New"};
  seeds.Add("journal", FormatJournalHeader({7, 0x1234}) + FormatKeyLine(path, 5) + FormatValueLine(company->values[0]) +
                           FormatDeleteValueLine(u"Name") + FormatDeleteKeyLine(path) +
                           FormatKeyLine({u"Software"}, 6) + FormatDeleteKeyLine({u"Software", u"Veltrop"}));
  // A key renamed with what it holds, then renamed again onto a name in another case.
  seeds.Add("journal_rename", FormatJournalHeader({7, 0x1234}) + FormatKeyLine(path, 5) +
                                  FormatValueLine(company->values[3]) +
                                  FormatRenameKeyLine({u"Software", u"Veltrop"}, u"Loaded \u65e5") +
                                  FormatRenameKeyLine({u"Software", u"Loaded \u65e5"}, u"LOADED \u65e5") +
                                  FormatKeyLine({u"Software", u"LOADED \u65e5", u"New"}, 6));
}
