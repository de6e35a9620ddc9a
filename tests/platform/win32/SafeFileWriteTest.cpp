// Replacing a file keeps what the user set on it: permissions, owner and group.
#include <gm/SafeFileWrite.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

TEST(SafeFileWrite, ReplacingKeepsModeAndANewFileGetsTheUsualOne) {
  const std::string folder = gmtest::ScratchFolder();
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const struct {
    const char* name;
    int existingMode;  // -1: no file before
    mode_t expected;
  } cases[] = {{"new", -1, static_cast<mode_t>(0666 & ~mask)},
               {"shared", 0644, 0644},
               {"private", 0600, 0600},
               {"group", 0640, 0640},
               {"readonly", 0444, 0444}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder + "/" + c.name + ".txt";
    if (c.existingMode >= 0) {
      gmtest::WriteFileBytes(path, "old");
      ASSERT_EQ(::chmod(path.c_str(), static_cast<mode_t>(c.existingMode)), 0);
    }
    std::string error;
    ASSERT_TRUE(gm::WriteFileSafely(path, "new contents", error)) << error;
    EXPECT_EQ(gmtest::ReadFileBytes(path), "new contents");
    EXPECT_EQ(StatOf(path).st_mode & 07777, c.expected);
  }
  // Nothing but the files themselves is left behind.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 5);
}

TEST(SafeFileWrite, ReplacingKeepsTheOwnerWhereThatIsAllowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only a privileged process can give a file to another owner";
  const std::string path = gmtest::ScratchFolder() + "/owned.txt";
  gmtest::WriteFileBytes(path, "old");
  ASSERT_EQ(::chown(path.c_str(), 4242, 4343), 0);
  std::string error;
  ASSERT_TRUE(gm::WriteFileSafely(path, "new", error)) << error;
  EXPECT_EQ(StatOf(path).st_uid, 4242u);
  EXPECT_EQ(StatOf(path).st_gid, 4343u);
}

TEST(SafeFileWrite, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  const std::string folder = gmtest::ScratchFolder();
  const std::string path = folder + "/kept.txt";
  gmtest::WriteFileBytes(path, "good");
  std::string error;
  EXPECT_FALSE(gm::WriteFileSafely(path, [](int) { return ENOSPC; }, error));
  EXPECT_EQ(error, std::strerror(ENOSPC));
  EXPECT_EQ(gmtest::ReadFileBytes(path), "good");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 1);
}

}  // namespace
