// Replacing a file keeps what the user set on it: permissions, owner and group.
#include <gm/SafeFileWrite.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// A failed stat is recorded as a test failure but does not stop the test: the caller then compares
// against the zeroed structure instead of stray bytes.
struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

TEST(SafeFileWrite, ReplacingKeepsModeAndANewFileGetsTheUsualOne) {
  const std::string folder = gmtest::ScratchFolder();
  // umask can only be read by setting it, so it is set to 0 and put back at once, before any file
  // is created. A new file is expected to get 0666 without the mask bits: a mask of 022 gives
  // 0644.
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
      // chmod sets the exact bits, whereas a mode given at creation would be cut by the umask. The
      // 0444 case also needs the write to succeed although the old file grants nobody write
      // permission.
      ASSERT_EQ(::chmod(path.c_str(), static_cast<mode_t>(c.existingMode)), 0);
    }
    std::string error;
    ASSERT_TRUE(gm::WriteFileSafely(path, "new contents", error)) << error;
    EXPECT_EQ(gmtest::ReadFileBytes(path), "new contents");
    // 07777 drops the file type bits of st_mode and keeps the permission, set-id and sticky bits,
    // so a set-id bit gained on the way would show up as well.
    EXPECT_EQ(StatOf(path).st_mode & 07777, c.expected);
  }
  // Nothing but the files themselves is left behind.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
  // One file for each of the five cases. This relies on the scratch folder starting out empty; a
  // sixth entry would be a leftover of some write.
  EXPECT_EQ(files, 5);
}

TEST(SafeFileWrite, ReplacingKeepsTheOwnerWhereThatIsAllowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only a privileged process can give a file to another owner";
  const std::string path = gmtest::ScratchFolder() + "/owned.txt";
  gmtest::WriteFileBytes(path, "old");
  // chown takes plain numbers, so no such user or group has to exist. The two ids differ, so a
  // mix-up of owner and group would be noticed.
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
  // The callback's result is an errno value, where anything but 0 means failure. This one fails
  // without writing, and the caller gets the matching strerror text.
  EXPECT_FALSE(gm::WriteFileSafely(path, [](int) { return ENOSPC; }, error));
  EXPECT_EQ(error, std::strerror(ENOSPC));
  EXPECT_EQ(gmtest::ReadFileBytes(path), "good");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 1);
}

int FilesIn(const std::string& folder) {
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
  return files;
}

// A writer killed midway left its temporary file beside the target for good (kill -9 in
// SAVEAS left files of up to 8.4 MB in most runs): the next write removes it, but never
// the temporary file of a writer still at work.
TEST(SafeFileWrite, TheNextWriteRemovesAKilledWritersTemporaryFileOnly) {
  const std::string folder = gmtest::ScratchFolder();
  const std::string path = folder + "/drawing.dxf";
  gmtest::WriteFileBytes(path, "old");
  // ready carries one byte from the waiting child to the parent, go one byte back. Both pipes must
  // exist before the fork, so that parent and child share their ends.
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  // One writer is killed while it writes; another waits in its writing until told.
  const pid_t killed = fork();
  if (killed == 0) {
    std::string error;
    // SIGKILL cannot be caught, so no cleanup runs in this child after its four bytes. If the
    // write comes up short, the callback reports 1 and the child exits normally, which the
    // WIFSIGNALED check below turns into a failure.
    gm::WriteFileSafely(path, [](int fd) { return ::write(fd, "half", 4) == 4 ? ::raise(SIGKILL) : 1; }, error);
    // _exit skips the exit handlers and buffered output that the child copied from the test
    // process.
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(killed, &status, 0), killed);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(FilesIn(folder), 2) << "the killed writer's temporary file";
  const pid_t working = fork();
  if (working == 0) {
    std::string error;
    const bool ok = gm::WriteFileSafely(path, [&](int fd) {
      char c = 0;
      // The callback already has its descriptor when it reports "r", so this writer's temporary
      // file exists by then. It stays blocked on go until the parent has done its own write, and
      // only then writes its contents.
      return ::write(ready[1], "r", 1) == 1 && ::read(go[0], &c, 1) == 1 ? gm::WriteAllBytes(fd, "slow") : EIO;
    }, error);
    _exit(ok ? 0 : 1);
  }
  char c = 0;
  // Blocks until the child is inside its callback. Without this wait, the parent's write could run
  // before the second temporary file exists.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  std::string error;
  ASSERT_TRUE(gm::WriteFileSafely(path, "new", error)) << error;
  EXPECT_EQ(gmtest::ReadFileBytes(path), "new");
  EXPECT_EQ(FilesIn(folder), 2) << "the working writer's temporary file stays, the killed one's went";
  ASSERT_EQ(::write(go[1], "g", 1), 1);
  ASSERT_EQ(waitpid(working, &status, 0), working);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The writer that finishes last wins: "slow" replaces the parent's "new", and its temporary file
  // is gone afterwards.
  EXPECT_EQ(gmtest::ReadFileBytes(path), "slow");
  EXPECT_EQ(FilesIn(folder), 1);
  for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
}

}  // namespace
