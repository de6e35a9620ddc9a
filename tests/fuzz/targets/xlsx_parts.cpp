// Workbooks (.xlsx) with their parts stored plainly, so that mutations reach the XML that
// a zip's checksums would otherwise guard. Each part starts with a line "==> NAME".
#include "XlsxWorkbook.h"

namespace {

const std::string kMark = "==> ";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input = gmfuzz::Text(data, size);
  gm::xl::CPackage package;
  size_t at = input.rfind(kMark, 0) == 0 ? 0 : input.find("\n" + kMark);
  while (at != std::string::npos && at < input.size()) {
    if (input[at] == '\n') ++at;
    size_t nameEnd = input.find('\n', at);
    if (nameEnd == std::string::npos) break;
    size_t next = input.find("\n" + kMark, nameEnd);
    std::string name = input.substr(at + kMark.size(), nameEnd - at - kMark.size());
    package.SetPart(name, input.substr(nameEnd + 1, (next == std::string::npos ? input.size() : next) - nameEnd - 1));
    at = next;
  }
  gmfuzz::ReadWorkbook(std::move(package));
  return 0;
}

void gmfuzz::MakeSeeds(Seeds& seeds) {
  for (const auto& [name, path] : FixtureWorkbooks(seeds)) {
    gm::xl::CPackage package = gm::xl::CPackage::Read(path);
    std::string text;
    for (const std::string& part : package.PartNames()) text += kMark + part + "\n" + package.Part(part) + "\n";
    seeds.Add(name + ".parts", text);
  }
}
