// Workbooks (.xlsx) as users open them: the zip package and every part the model reads.
#include "XlsxWorkbook.h"

#include <gm/xl/XlError.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gm::xl::CPackage package;
  try {
    package = gm::xl::CPackage::ReadBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const gm::xl::CXlError&) {
    return 0;
  }
  gmfuzz::ReadWorkbook(std::move(package));
  return 0;
}

void gmfuzz::MakeSeeds(Seeds& seeds) {
  for (const auto& [name, path] : FixtureWorkbooks(seeds)) seeds.Add(name, Seeds::FileText(path));
}
