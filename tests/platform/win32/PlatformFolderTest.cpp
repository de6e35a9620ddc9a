// Where the platform keeps its state, and which folders it refuses to keep it in.
#include <gm/PlatformFolder.h>

#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks how a folder path is chosen from settings, how that folder is then created or refused on
// disk, and both together through the process environment. The choice takes its inputs as
// arguments, the user database included, so its table of cases needs no environment variable;
// these two functions stand in for a database with a home and one without. The disk cases each
// work in a numbered folder of their own, because modes left by one case could change the result
// of another. The last test changes the environment of the whole process and so has to end by
// giving it a fresh platform folder.
std::string DatabaseHome() { return "/home/from-database"; }
std::string NoDatabaseHome() { return ""; }

// The rows go down the order of precedence, each taking away the source that won before it. Null
// and "" both count as not set. The variable's path is used as it stands, while the other sources
// get a suffix: "/data" becomes "/data/gridmere-platform".
TEST(PlatformFolder, TheSettingsNameTheFolderAndAMissingHomeIsTheUserDatabases) {
  const struct {
    const char* name;
    const char* platformHome;
    const char* xdgDataHome;
    const char* home;
    // May be null, as in the last row, which has to be refused just like a lookup that returns an
    // empty string.
    std::string (*databaseHome)();
    const char* folder;  // "" when refused
  } cases[] = {
      {"the variable first", "/work/state", "/data", "/home/me", DatabaseHome, "/work/state"},
      {"then the data home", "", "/data", "/home/me", DatabaseHome, "/data/gridmere-platform"},
      {"a relative data home is ignored", nullptr, "data", "/home/me", DatabaseHome,
       "/home/me/.local/share/gridmere-platform"},
      {"then HOME", nullptr, nullptr, "/home/me", DatabaseHome, "/home/me/.local/share/gridmere-platform"},
      {"no HOME: the user database's home", nullptr, nullptr, nullptr, DatabaseHome,
       "/home/from-database/.local/share/gridmere-platform"},
      {"an empty HOME is none", "", "", "", DatabaseHome, "/home/from-database/.local/share/gridmere-platform"},
      {"no home anywhere", nullptr, nullptr, nullptr, NoDatabaseHome, ""},
      {"no home, and no user database", nullptr, "", nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with text in it so that a success has to clear it; from an empty start, a call that
    // never touched the string would pass too.
    std::string problem = "left over";
    EXPECT_EQ(c.folder, gm::ChoosePlatformFolder(c.platformHome, c.xdgDataHome, c.home, c.databaseHome, problem));
    if (*c.folder) {
      EXPECT_EQ("", problem);
    } else {
      EXPECT_NE(std::string::npos, problem.find("HOME is not set")) << problem;
      EXPECT_NE(std::string::npos, problem.find("set GRIDMERE_PLATFORM_HOME to a folder of your own")) << problem;
    }
  }
}

// Returns void because ASSERT_EQ leaves the function it stands in with a plain return. A failure
// here ends only this helper, not the test that called it.
void MakeFolder(const std::string& path, mode_t mode) {
  std::filesystem::create_directories(path);
  // The umask cuts down the mode of a folder when it is created, but not chmod: with umask 022,
  // 0777 would otherwise end as 0755. Only the last folder of the path gets the mode.
  ASSERT_EQ(0, chmod(path.c_str(), mode)) << path;
}

// Keeps the permission and sticky bits and drops the file type, so a folder's 040700 gives 0700. A
// path that cannot be read gives 0, which none of the checks expect.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(PlatformFolder, OnlyAFolderNoOneElseCanWriteIntoOrReplaceIsUsed) {
  const uid_t me = geteuid();
  const struct {
    const char* name;
    std::function<void(const std::string& base)> arrange;
    const char* folder;     // below the case's own folder
    // The owner the call is told to require. The other-user row passes me + 1 for a folder this
    // process made, since really giving a folder away needs special rights.
    uid_t owner;
    const char* refusal;    // "" when the folder is used
    const char* created;    // a folder the call makes, private; "" for none
  } cases[] = {
      {"a new folder and the folders on the way", [](const std::string&) {}, "a/b/state", me, "", "a"},
      {"a new folder in a sticky folder anyone may write (as /tmp)",
       [](const std::string& base) { MakeFolder(base + "/tmp", 01777); }, "tmp/state", me, "", "tmp/state"},
      {"an own folder others may read", [](const std::string& base) { MakeFolder(base + "/state", 0755); },
       "state", me, "", ""},
      {"a link to an own folder", [](const std::string& base) {
         // The path "state/../state" goes through the link to real, up to the case's folder, and
         // through the link again, so it ends in real, which is private.
         MakeFolder(base + "/real", 0700);
         std::filesystem::create_directory_symlink("real", base + "/state");
       }, "state/../state", me, "", ""},
      {"an own folder its group may write", [](const std::string& base) { MakeFolder(base + "/state", 0770); },
       "state", me, "state can be written by others", ""},
      {"an own folder anyone may write", [](const std::string& base) { MakeFolder(base + "/state", 0707); },
       "state", me, "state can be written by others", ""},
      {"a new folder in a folder anyone may write", [](const std::string& base) { MakeFolder(base + "/open", 0777); },
       "open/state", me, "open can be written by others", ""},
      {"a link into a folder anyone may write", [](const std::string& base) {
         // The folder linked to is itself private. The refusal has to come from open, which
         // appears only once the link is followed, not in the path asked for.
         MakeFolder(base + "/open/state", 0700);
         ASSERT_EQ(0, chmod((base + "/open").c_str(), 0777));
         std::filesystem::create_directory_symlink("open/state", base + "/state");
       }, "state", me, "open can be written by others", ""},
      {"a folder of another user", [](const std::string& base) { MakeFolder(base + "/state", 0700); }, "state",
       me + 1, "belongs to another user", ""},
      {"a file on the way", [](const std::string& base) { gmtest::WriteFileBytes(base + "/file", "x"); },
       "file/state", me, "file is not a folder", ""},
  };
  const std::string scratch = gmtest::ScratchFolder();
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The numbers start at 1 and follow the order of the rows. The checks after the loop name
    // cases 6 and 7 by number, so a row added above those shifts them.
    const std::string base = scratch + "/" + std::to_string(++n);
    MakeFolder(base, 0700);
    c.arrange(base);
    const std::string folder = base + "/" + c.folder;
    std::string problem;
    const bool used = gm::PreparePrivateFolder(folder, c.owner, problem);
    EXPECT_EQ(!*c.refusal, used) << problem;
    if (*c.refusal) {
      // The message begins with the folder as it was asked for, even when another one is the
      // cause: for the link into open it names state here and open in the reason.
      EXPECT_NE(std::string::npos, problem.find("The platform folder " + folder + " cannot be used: ")) << problem;
      EXPECT_NE(std::string::npos, problem.find(c.refusal)) << problem;
      EXPECT_NE(std::string::npos, problem.find("GRIDMERE_PLATFORM_HOME")) << problem;
      EXPECT_EQ(std::string::npos, problem.find('\n')) << "one line";
    } else {
      EXPECT_EQ("", problem);
      EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
    if (*c.created) {
      EXPECT_EQ(0700u, ModeOf(base + "/" + c.created)) << c.created;
    }
  }
  // Nothing is made where it is refused.
  EXPECT_FALSE(std::filesystem::exists(scratch + "/7/open/state"));
  EXPECT_EQ(0707u, ModeOf(scratch + "/6/state")) << "a refused folder is left as it was";
}

TEST(PlatformFolder, TheProcessGetsTheFolderFromTheVariableOrOneLineWhyNot) {
  const std::string scratch = gmtest::ScratchFolder();
  const std::string fresh = scratch + "/fresh";
  setenv(gm::kPlatformHomeVariable, fresh.c_str(), 1);
  EXPECT_EQ("", gm::PlatformFolderProblem());
  EXPECT_EQ(fresh, gm::PlatformFolder());
  EXPECT_EQ(0700u, ModeOf(fresh));

  MakeFolder(scratch + "/open", 0777);
  const std::string refused = scratch + "/open/state";
  // The variable changes within one process, so the good result of the first folder must not be
  // kept for the second.
  setenv(gm::kPlatformHomeVariable, refused.c_str(), 1);
  const std::string problem = gm::PlatformFolderProblem();
  EXPECT_NE(std::string::npos, problem.find("open can be written by others")) << problem;
  EXPECT_FALSE(std::filesystem::exists(refused));
  // Without this the variable would still name the refused folder for the tests that run later in
  // this process.
  gmtest::FreshPlatformFolder();
}

}  // namespace
