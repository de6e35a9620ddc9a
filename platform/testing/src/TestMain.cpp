/*
 * Holds the test program's main and the file helpers of the fixtures. A listener calls
 * FreshPlatformFolder as each test starts, which makes a numbered folder below one run folder and
 * names it in the environment. ScratchFolder then builds inside the current platform folder, and
 * main removes the run folder at the end.
 */
#include <gmtest/Fixture.h>

#include <gm/PlatformFolder.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace gmtest {
namespace {

std::string MakeTempFolder(const char* stem) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
  // mkdtemp replaces the X's in pattern itself, so pattern then holds the real name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  return pattern;
}

std::string g_runFolder;
// Shared by platform and scratch folders and never reset, so no number comes twice in a run.
int g_counter = 0;

// Every test starts with its own platform folder: no registry, files or state
// leak from one test into the next.
class FreshPlatformListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { FreshPlatformFolder(); }
};

}  // namespace

std::string CurrentPlatformFolder() { return gm::PlatformFolder(); }

std::string FreshPlatformFolder() {
  // Made on first use, so a run without tests leaves nothing behind.
  if (g_runFolder.empty()) g_runFolder = MakeTempFolder("gridmere-test");
  std::string folder = g_runFolder + "/p" + std::to_string(++g_counter);
  // Private whatever the umask: the platform refuses a folder others can write into.
  if (mkdir(folder.c_str(), 0700) != 0) throw std::runtime_error("cannot create " + folder);
  setenv(gm::kPlatformHomeVariable, folder.c_str(), 1);
  return folder;
}

std::string ScratchFolder() {
  std::string folder = CurrentPlatformFolder() + "/scratch" + std::to_string(++g_counter);
  std::filesystem::create_directories(folder);
  return folder;
}

std::string FixturePath(const std::string& name) {
  const char* src = std::getenv("GRIDMERE_SOURCE_DIR");
  return std::string(src ? src : ".") + "/tests/fixtures/" + name;
}

// A file that cannot be opened reads as empty, the same as an empty file.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace gmtest

int main(int argc, char** argv) {
  // The last argument 0 keeps a value the caller has already set.
  setenv("GRIDMERE_SOURCE_DIR", GRIDMERE_SOURCE_TREE, 0);
  setenv("GRIDMERE_BINARY_DIR", GRIDMERE_BINARY_TREE, 0);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new gmtest::FreshPlatformListener);
  int rc = RUN_ALL_TESTS();
  if (!gmtest::g_runFolder.empty() && !std::getenv("GRIDMERE_KEEP_TEST_FILES")) {
    // With an error code remove_all does not throw on file system errors, so a failed clean-up
    // leaves the test result as it is.
    std::error_code ec;
    std::filesystem::remove_all(gmtest::g_runFolder, ec);
  }
  return rc;
}
