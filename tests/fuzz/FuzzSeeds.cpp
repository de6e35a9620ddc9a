// Seed writing, shared by the replay programs (which write the seeds at build time) and
// the libFuzzer programs (which only link it).
#include "FuzzTarget.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace gmfuzz {

void Seeds::Add(const std::string& name, std::string_view bytes) {
  std::ofstream out(fs::path(m_folder) / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write the seed " + name);
}

std::string Seeds::FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Seeds::SourceText(const std::string& relativePath) {
  return FileText((fs::path(GRIDMERE_SOURCE_DIR) / relativePath).string());
}

void Seeds::AddSourceFile(const std::string& name, const std::string& relativePath) { Add(name, SourceText(relativePath)); }

std::string Seeds::ScratchFolder() const {
  fs::path scratch = fs::path(m_folder).parent_path() / (fs::path(m_folder).filename().string() + ".scratch");
  fs::create_directories(scratch);
  return scratch.string();
}

}  // namespace gmfuzz

