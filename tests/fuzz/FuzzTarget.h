// What every fuzz target defines, next to libFuzzer's entry point:
//
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
//   void gmfuzz::MakeSeeds(gmfuzz::Seeds& seeds);
//
// MakeSeeds writes the inputs the target starts from, made by our own writers (or the
// fixture scripts) at build time; see README.md.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace gmfuzz {

class Seeds {
 public:
  explicit Seeds(std::string folder) : m_folder(std::move(folder)) {}
  // Writes one seed; the name is a file name within the target's seed folder.
  void Add(const std::string& name, std::string_view bytes);
  // A file of the source tree (a path below the top folder) as a seed.
  void AddSourceFile(const std::string& name, const std::string& relativePath);
  // The text of a file of the source tree, or of any file.
  static std::string SourceText(const std::string& relativePath);
  static std::string FileText(const std::string& path);
  // The folder for scratch files of seed makers (fixture scripts write there).
  std::string ScratchFolder() const;

 private:
  std::string m_folder;
};

void MakeSeeds(Seeds& seeds);

// The input as text (the readers of text files take std::string).
inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace gmfuzz
