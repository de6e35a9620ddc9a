// The main of a fuzz target's replay program, for builds without libFuzzer (GCC, the
// sanitizer build): it runs every input of the given files and folders once, as
// libFuzzer's -runs=0 does, or writes the target's seeds.
//
//   fuzz_NAME_replay PATH...              replays the files, and the files in the folders
//   fuzz_NAME_replay --write-seeds FOLDER  writes the seeds into FOLDER
#include "FuzzTarget.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return bytes.str();
}

int WriteSeeds(const std::string& folder) {
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directories(folder);
  gmfuzz::Seeds seeds(folder);
  gmfuzz::MakeSeeds(seeds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 3 && std::string(argv[1]) == "--write-seeds") return WriteSeeds(argv[2]);
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
      fs::path path = argv[i];
      if (fs::is_directory(path)) {
        for (const auto& entry : fs::directory_iterator(path))
          if (entry.is_regular_file()) inputs.push_back(entry.path());
      } else if (fs::exists(path)) {
        inputs.push_back(path);
      }
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
      std::string bytes = ReadFile(input);
      std::fprintf(stderr, "replaying %s\n", input.string().c_str());
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return inputs.empty() ? 1 : 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
