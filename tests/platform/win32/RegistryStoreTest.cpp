// The registry's files: what survives a re-read, what two processes see of each
// other, what a damaged file or a killed writer leaves.
#include "RegistryTestUtil.h"

#include <gm/PlatformFolder.h>
#include <gm/Utf.h>
#include <gmtest/Fixture.h>

#include <filesystem>
#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace regtest;

namespace {

std::string HiveFile(const std::string& folder, const char* root = "HKEY_CURRENT_USER") {
  return folder + "/registry/" + root + ".txt";
}

std::string JournalFile(const std::string& folder) { return folder + "/registry/HKEY_CURRENT_USER.log"; }

// Leaves the platform folder and comes back to it, as a process starting anew:
// everything is read from the files again.
void Restart() {
  const std::string folder = gmtest::CurrentPlatformFolder();
  gmtest::FreshPlatformFolder();
  HKEY key = nullptr;
  RegOpenKeyExW(HKEY_CURRENT_USER, _T("Software"), 0, KEY_READ, &key);
  RegCloseKey(key);
  setenv(gm::kPlatformHomeVariable, folder.c_str(), 1);
}

// Every key and value of a subtree, one line each, as the registry functions list them.
std::string Listing(HKEY parent, const WCHAR* path) {
  HKEY key = nullptr;
  if (Open(parent, path, KEY_READ, key) != ERROR_SUCCESS) return "(missing)";
  std::string out;
  for (const std::u16string& name : ValueNames(key)) {
    DWORD type = 0;
    std::vector<BYTE> data = Get(key, name.c_str(), &type);
    out += gm::ToUtf8(name) + "=" + std::to_string(type) + ":" + std::string(data.begin(), data.end()) + "\n";
  }
  for (const std::u16string& name : SubkeyNames(key)) out += "[" + gm::ToUtf8(name) + "]\n" + Listing(key, name.c_str());
  RegCloseKey(key);
  return out;
}

// Copies the hive files into a new platform folder and switches to it, so the
// next call reads them from disk into a fresh tree.
void ReloadFromCopy() {
  std::string from = gmtest::CurrentPlatformFolder() + "/registry";
  std::string to = gmtest::FreshPlatformFolder() + "/registry";
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

// Runs body in a child process; returns its exit status (0 when body returned true).
template <class Body>
int InChild(Body body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body() ? 0 : 1);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST(RegistryStore, EveryKindOfDataSurvivesTheFile) {
  struct Case {
    const WCHAR* name;
    DWORD type;
    std::vector<BYTE> data;
  };
  std::vector<BYTE> allBytes;
  for (int i = 0; i < 256; ++i) allBytes.push_back(static_cast<BYTE>(i));
  const std::u16string awkward = std::u16string(_T("line1\nline2\r\t\"quoted\" back\\slash ")) + u'\0' +
                                 _T(" after NUL \u00e9\u65e5\U0001F600 ") + char16_t(0xD800) + _T(" lone");
  const Case cases[] = {
      {_T("Text"), REG_SZ, Bytes(awkward)},
      {_T("Empty text"), REG_SZ, Bytes(_T(""))},
      {_T("Unterminated text"), REG_SZ, Bytes(_T("abc"), false)},
      {_T("Odd-sized text"), REG_SZ, {0x41, 0x00, 0x42}},
      {_T("Expandable"), REG_EXPAND_SZ, Bytes(_T("%TEMP%\\x"))},
      {_T("Multi"), REG_MULTI_SZ, Bytes(std::u16string(_T("a")) + u'\0' + _T("b") + u'\0')},
      {_T("Binary"), REG_BINARY, allBytes},
      {_T("Empty binary"), REG_BINARY, {}},
      {_T("Dword"), REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
      {_T("Short dword"), REG_DWORD, {1, 2}},
      {_T("Qword"), REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 0xF8}},
      {_T("None"), REG_NONE, {}},
      {_T("Odd type"), 0x1234, {9}},
      {_T(""), REG_SZ, Bytes(_T("default value"))},
      {_T("name with \"quotes\", \\ and\nnewline"), REG_DWORD, {0, 0, 0, 0}},
  };
  HKEY key = Create(HKEY_CURRENT_USER, _T("Software\\Name with \"quotes\" and \u00fcml\u00e4uts\\Empty child"));
  RegCloseKey(key);
  key = Create(HKEY_CURRENT_USER, _T("Software\\Name with \"quotes\" and \u00fcml\u00e4uts"));
  for (const Case& c : cases) ASSERT_EQ(ERROR_SUCCESS, SetBytes(key, c.name, c.type, c.data));
  RegCloseKey(key);

  ReloadFromCopy();
  ASSERT_EQ(ERROR_SUCCESS, Open(HKEY_CURRENT_USER, _T("software\\NAME WITH \"QUOTES\" AND \u00dcML\u00c4UTS"),
                                KEY_READ, key));
  for (const Case& c : cases) {
    DWORD type = 0;
    LONG rc = 0;
    EXPECT_EQ(c.data, Get(key, c.name, &type, &rc)) << gm::ToUtf8(c.name);
    EXPECT_EQ(ERROR_SUCCESS, rc);
    EXPECT_EQ(c.type, type) << gm::ToUtf8(c.name);
  }
  std::vector<std::u16string> order;
  for (const Case& c : cases) order.emplace_back(c.name);
  EXPECT_EQ(order, ValueNames(key));
  EXPECT_EQ((std::vector<std::u16string>{_T("Empty child")}), SubkeyNames(key));
  RegCloseKey(key);
}

// A change is appended to the journal; the save is rewritten only once the journal
// outgrows it, so a write costs what it changed.
TEST(RegistryStore, EveryChangeIsInTheFilesAtOnce) {
  HKEY key = Create(HKEY_CURRENT_USER, _T("Software\\Saved"));
  ASSERT_EQ(ERROR_SUCCESS, SetDword(key, _T("First"), 1));
  const std::string folder = gmtest::CurrentPlatformFolder();
  const std::string save = gmtest::ReadFileBytes(HiveFile(folder));
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteValueW(key, _T("First")));
  ASSERT_EQ(ERROR_SUCCESS, SetDword(key, _T("Second"), 2));
  RegCloseKey(Create(key, _T("Child")));
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyW(key, _T("Child")));
  RegCloseKey(key);
  EXPECT_EQ(save, gmtest::ReadFileBytes(HiveFile(folder)));
  EXPECT_NE(std::string::npos, gmtest::ReadFileBytes(JournalFile(folder)).find("value \"Second\" dword 0x00000002"));
  const std::string listing = Listing(HKEY_CURRENT_USER, _T("Software\\Saved"));
  EXPECT_EQ("Second=4:" + std::string("\x02\0\0\0", 4) + "\n", listing);
  ReloadFromCopy();
  EXPECT_EQ(listing, Listing(HKEY_CURRENT_USER, _T("Software\\Saved")));
  EXPECT_EQ(DWORD{0}, RegFlushKey(HKEY_CURRENT_USER));
  // No temporary file is left beside the hive.
  for (const auto& entry : std::filesystem::directory_iterator(folder + "/registry"))
    EXPECT_EQ(std::string::npos, entry.path().filename().string().find(".tmp")) << entry.path();
}

// A long list replaced by a short one, or emptied value by value: the files are saved
// anew, so a start reads what the registry holds rather than every list it once held.
// They were kept until the journal outgrew the save, and read at every start.
TEST(RegistryStore, AStoreThatShrankIsSavedAnew) {
  const struct {
    const char* what;
    bool bKeyDeleted;  // else every value deleted on its own
  } cases[] = {{"the key deleted", true}, {"value by value", false}};
  for (const auto& c : cases) {
    const std::string folder = gmtest::FreshPlatformFolder();
    HKEY list = Create(HKEY_CURRENT_USER, _T("Software\\Veltrop\\Gridmere\\MultiImportList"));
    std::vector<std::u16string> names;
    for (int i = 0; i < 4000; ++i)
      names.push_back(gm::FromUtf8("D:\\Plans\\Book" + std::to_string(i) + ".xlsx*Sheet1*A1:H40"));
    for (const std::u16string& name : names) ASSERT_EQ(ERROR_SUCCESS, SetText(list, name.c_str(), _T(""))) << c.what;
    const uintmax_t longList = std::filesystem::file_size(HiveFile(folder)) + std::filesystem::file_size(JournalFile(folder));
    ASSERT_GT(longList, 200000u) << c.what;
    if (c.bKeyDeleted) {
      RegCloseKey(list);
      ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyW(HKEY_CURRENT_USER, _T("Software\\Veltrop\\Gridmere\\MultiImportList")));
      list = Create(HKEY_CURRENT_USER, _T("Software\\Veltrop\\Gridmere\\MultiImportList"));
    } else {
      for (const std::u16string& name : names) ASSERT_EQ(ERROR_SUCCESS, RegDeleteValueW(list, name.c_str())) << c.what;
    }
    for (const WCHAR* name : {_T("a.xlsx*Sheet1*A1"), _T("b.xlsx*Sheet2*B2")})
      ASSERT_EQ(ERROR_SUCCESS, SetText(list, name, _T(""))) << c.what;
    RegCloseKey(list);
    const uintmax_t shortList = std::filesystem::file_size(HiveFile(folder)) + std::filesystem::file_size(JournalFile(folder));
    EXPECT_LT(shortList, 70000u) << c.what << ": the files hold " << shortList << " bytes";
    const std::string listing = Listing(HKEY_CURRENT_USER, _T("Software\\Veltrop\\Gridmere\\MultiImportList"));
    EXPECT_EQ("a.xlsx*Sheet1*A1=1:" + std::string("\0\0", 2) + "\nb.xlsx*Sheet2*B2=1:" + std::string("\0\0", 2) + "\n",
              listing)
        << c.what;
    Restart();
    EXPECT_EQ(listing, Listing(HKEY_CURRENT_USER, _T("Software\\Veltrop\\Gridmere\\MultiImportList"))) << c.what;
  }
}

// Moves the change counter of HKEY_CURRENT_USER on, as another process's writer does
// before and after it appends to the journal.
void CountAChange(const std::string& folder) {
  const std::string path = folder + "/registry/.changes";
  const int fd = open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0) << path;
  uint64_t count = 0;
  ASSERT_EQ(8, pread(fd, &count, 8, 8));
  ++count;
  ASSERT_EQ(8, pwrite(fd, &count, 8, 8));
  close(fd);
}

// A reader may find another process's change half appended: the key line there, the
// value line not yet. It reads the value line later as the key's. It took the value
// line for one without a key and refused the whole root as damaged.
TEST(RegistryStore, AChangeReadInTwoPiecesIsReadWhole) {
  const std::string folder = gmtest::CurrentPlatformFolder();
  HKEY key = Create(HKEY_CURRENT_USER, _T("Software\\Torn"));
  ASSERT_EQ(ERROR_SUCCESS, SetDword(key, _T("a"), 1));
  const std::string journal = gmtest::ReadFileBytes(JournalFile(folder));
  CountAChange(folder);
  gmtest::WriteFileBytes(JournalFile(folder), journal + "key \"Software\\\\Torn\" 5\nvalue \"b\" dwo");
  EXPECT_EQ(DWORD{1}, GetDword(key, _T("a")));
  gmtest::WriteFileBytes(JournalFile(folder), journal + "key \"Software\\\\Torn\" 5\nvalue \"b\" dword 0x00000002\n");
  CountAChange(folder);
  EXPECT_EQ(DWORD{2}, GetDword(key, _T("b")));
  RegCloseKey(key);
}

// A writer that died part way through its change had moved the counter first: a
// process that wrote last still looks at the journal before its next change and cuts
// the half line off, or its own line would join it.
TEST(RegistryStore, AChangeAfterAWriterDiedPartWayCutsItsHalfLine) {
  const std::string folder = gmtest::CurrentPlatformFolder();
  ASSERT_EQ(ERROR_SUCCESS, SetDword(HKEY_CURRENT_USER, _T("Before"), 1));
  const std::string journal = gmtest::ReadFileBytes(JournalFile(folder));
  CountAChange(folder);
  gmtest::WriteFileBytes(JournalFile(folder), journal + "key \"\" 1\nvalue \"Torn\" dwo");
  ASSERT_EQ(ERROR_SUCCESS, SetDword(HKEY_CURRENT_USER, _T("After"), 2));
  EXPECT_EQ(std::string::npos, gmtest::ReadFileBytes(JournalFile(folder)).find("Torn"));
  Restart();
  EXPECT_EQ(DWORD{1}, GetDword(HKEY_CURRENT_USER, _T("Before")));
  EXPECT_EQ(DWORD{2}, GetDword(HKEY_CURRENT_USER, _T("After")));
}

// The folder wiped while the process runs: its next change makes new files, read by
// the next start, rather than going to the files that were removed.
TEST(RegistryStore, AChangeAfterTheFolderWasWipedIsInTheNewFiles) {
  const std::string folder = gmtest::CurrentPlatformFolder();
  ASSERT_EQ(ERROR_SUCCESS, SetDword(HKEY_CURRENT_USER, _T("Before"), 1));
  std::filesystem::remove_all(folder + "/registry");
  ASSERT_EQ(ERROR_SUCCESS, SetDword(HKEY_CURRENT_USER, _T("After"), 2));
  Restart();
  EXPECT_EQ(DWORD{2}, GetDword(HKEY_CURRENT_USER, _T("After")));
}

// A key renamed takes its values and subkeys along in one journal line, however many
// it holds; handles to it and below it follow it; a process that read the tree before
// and one that starts afresh find it under its new name only.
TEST(RegistryStore, ARenamedKeyTakesWhatItHoldsInOneStep) {
  const std::string folder = gmtest::CurrentPlatformFolder();
  HKEY parent = Create(HKEY_CURRENT_USER, _T("Software\\Renamed"));
  HKEY loading = Create(parent, _T("Loading"));
  HKEY child = Create(loading, _T("Child"));
  for (int i = 0; i < 300; ++i)
    ASSERT_EQ(ERROR_SUCCESS, SetText(loading, gm::FromUtf8("item " + std::to_string(i)).c_str(), _T("")));
  ASSERT_EQ(ERROR_SUCCESS, SetDword(child, _T("Deep"), 7));
  const std::string listing = Listing(parent, _T("Loading"));
  int toChild[2], toParent[2];
  ASSERT_EQ(0, pipe(toChild));
  ASSERT_EQ(0, pipe(toParent));
  pid_t pid = fork();
  if (pid == 0) {
    char go = 0;
    bool ok = write(toParent[1], "r", 1) == 1 && read(toChild[0], &go, 1) == 1;
    HKEY key = nullptr;
    ok = ok && Listing(HKEY_CURRENT_USER, _T("Software\\Renamed\\List")) == listing &&
         Open(HKEY_CURRENT_USER, _T("Software\\Renamed\\Loading"), KEY_READ, key) == ERROR_FILE_NOT_FOUND;
    _exit(ok ? 0 : 1);
  }
  char ready = 0;
  ASSERT_EQ(1, read(toParent[0], &ready, 1));
  const uintmax_t before = std::filesystem::file_size(HiveFile(folder)) + std::filesystem::file_size(JournalFile(folder));
  ASSERT_EQ(ERROR_SUCCESS, RegRenameKey(parent, _T("Loading"), _T("List")));
  const uintmax_t after = std::filesystem::file_size(HiveFile(folder)) + std::filesystem::file_size(JournalFile(folder));
  EXPECT_LT(after - before, 200u) << "the rename wrote the key's values again";
  ASSERT_EQ(1, write(toChild[1], "g", 1));
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a reader following the journal";
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
  EXPECT_EQ(listing, Listing(parent, _T("List")));
  EXPECT_EQ(DWORD{7}, GetDword(child, _T("Deep"))) << "a handle below the key";
  EXPECT_EQ(ERROR_SUCCESS, SetDword(loading, _T("Added"), 1)) << "a handle to the key";
  EXPECT_EQ(std::vector<std::u16string>{_T("List")}, SubkeyNames(parent));
  for (HKEY key : {parent, loading, child}) RegCloseKey(key);
  const std::string renamed = Listing(HKEY_CURRENT_USER, _T("Software\\Renamed"));
  ReloadFromCopy();
  EXPECT_EQ(renamed, Listing(HKEY_CURRENT_USER, _T("Software\\Renamed"))) << "a new start";
}

// A start reads a key's long list of values only when the key is used. The list is
// then the one written, in its order, also after new saves made while it was not read;
// damage inside it is refused at the start as anywhere else, at its line.
TEST(RegistryStore, ALongListReadAtAStartIsTheListWritten) {
  const std::string folder = gmtest::CurrentPlatformFolder();
  const auto writeList = [](const WCHAR* path, const std::string& prefix) {
    HKEY key = Create(HKEY_CURRENT_USER, path);
    for (int i = 0; i < 3000; ++i) {
      const std::u16string name = gm::FromUtf8("D:\\Plans\\" + prefix + std::to_string(i) + ".xlsx*Sheet1*A1:H40");
      if (i % 3 == 0)
        EXPECT_EQ(ERROR_SUCCESS, SetDword(key, name.c_str(), static_cast<DWORD>(i)));
      else
        EXPECT_EQ(ERROR_SUCCESS, SetText(key, name.c_str(), i % 3 == 1 ? _T("") : _T("text \u65e5")));
    }
    RegCloseKey(key);
  };
  writeList(_T("Software\\Long\\First"), "Book");
  ASSERT_EQ(ERROR_SUCCESS, RegFlushKey(HKEY_CURRENT_USER));
  const std::string first = Listing(HKEY_CURRENT_USER, _T("Software\\Long\\First"));
  Restart();
  EXPECT_EQ(first, Listing(HKEY_CURRENT_USER, _T("Software\\Long\\First")));
  // A second list, saved anew while the first is not read.
  Restart();
  writeList(_T("Software\\Long\\Second"), "Other");
  ASSERT_EQ(ERROR_SUCCESS, RegFlushKey(HKEY_CURRENT_USER));
  const std::string second = Listing(HKEY_CURRENT_USER, _T("Software\\Long\\Second"));
  Restart();
  EXPECT_EQ(first, Listing(HKEY_CURRENT_USER, _T("Software\\Long\\First")));
  EXPECT_EQ(second, Listing(HKEY_CURRENT_USER, _T("Software\\Long\\Second")));

  const std::string save = gmtest::ReadFileBytes(HiveFile(folder));
  const size_t at = save.find("value \"D:\\\\Plans\\\\Book1500.xlsx");
  ASSERT_NE(std::string::npos, at);
  const size_t line = static_cast<size_t>(std::count(save.begin(), save.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1;
  const struct {
    const char* what;
    std::string inserted;
    const char* message;
  } cases[] = {
      {"a damaged line", "value \"x\" float 1.5\n", "unknown value type 'float'"},
      {"a name listed twice", "value \"d:\\\\PLANS\\\\book7.xlsx*Sheet1*A1:H40\" dword 0x00000001\n",
       "value listed twice in one key"},
  };
  for (const auto& c : cases) {
    gmtest::WriteFileBytes(HiveFile(folder), save.substr(0, at) + c.inserted + save.substr(at));
    Restart();
    testing::internal::CaptureStderr();
    HKEY key = nullptr;
    EXPECT_EQ(ERROR_REGISTRY_CORRUPT, Open(HKEY_CURRENT_USER, _T("Software"), KEY_READ, key)) << c.what;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find(HiveFile(folder) + ":" + std::to_string(line) + ": " + c.message))
        << c.what << ": " << err;
  }
  gmtest::WriteFileBytes(HiveFile(folder), save);
  Restart();
  EXPECT_EQ(first, Listing(HKEY_CURRENT_USER, _T("Software\\Long\\First")));
}

// Enough changes to fold the journal into new saves a few times: a reader starting
// afresh, and one that only follows the counter, see what the writer sees.
TEST(RegistryStore, ReadersFollowTheJournalAcrossNewSaves) {
  int toChild[2], toParent[2];
  ASSERT_EQ(0, pipe(toChild));
  ASSERT_EQ(0, pipe(toParent));
  RegCloseKey(Create(HKEY_CURRENT_USER, _T("Software\\Churn")));
  pid_t pid = fork();
  if (pid == 0) {
    // Reports the listing it sees each time it is asked, until the parent is gone.
    close(toChild[1]);
    char go = 0;
    while (read(toChild[0], &go, 1) == 1 && go == 'l') {
      std::string listing = Listing(HKEY_CURRENT_USER, _T("Software\\Churn"));
      uint32_t size = static_cast<uint32_t>(listing.size());
      if (write(toParent[1], &size, sizeof size) != sizeof size || write(toParent[1], listing.data(), size) != size)
        _exit(1);
    }
    _exit(0);
  }
  const auto childListing = [&] {
    uint32_t size = 0;
    std::string listing;
    if (write(toChild[1], "l", 1) != 1 || read(toParent[0], &size, sizeof size) != sizeof size) return listing;
    listing.resize(size);
    size_t done = 0;
    while (done < size) {
      ssize_t n = read(toParent[0], listing.data() + done, size - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    return listing;
  };
  const std::string firstSave = gmtest::ReadFileBytes(HiveFile(gmtest::CurrentPlatformFolder()));
  for (int round = 0; round < 6; ++round) {
    HKEY key = Create(HKEY_CURRENT_USER, _T("Software\\Churn"));
    for (int i = 0; i < 400; ++i) {
      std::u16string name = _T("Value") + gm::FromUtf8(std::to_string(i % 150));
      if (i % 7 == 3)
        RegDeleteValueW(key, name.c_str());
      else
        ASSERT_EQ(ERROR_SUCCESS, SetText(key, name.c_str(), name + _T(" in round ") + gm::FromUtf8(std::to_string(round))));
      if (i % 50 == 0) {
        std::u16string child = _T("Child") + gm::FromUtf8(std::to_string(i % 3));
        HKEY sub = nullptr;
        if (Open(key, child.c_str(), KEY_READ, sub) == ERROR_SUCCESS) {
          RegCloseKey(sub);
          ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyW(key, (child + _T("\\Grandchild")).c_str()));
          ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyW(key, child.c_str()));
        } else {
          sub = Create(key, (child + _T("\\Grandchild")).c_str());
          ASSERT_EQ(ERROR_SUCCESS, SetDword(sub, nullptr, static_cast<DWORD>(i)));
          RegCloseKey(sub);
        }
      }
    }
    RegCloseKey(key);
    const std::string listing = Listing(HKEY_CURRENT_USER, _T("Software\\Churn"));
    EXPECT_EQ(listing, childListing()) << "round " << round;
    Restart();
    EXPECT_EQ(listing, Listing(HKEY_CURRENT_USER, _T("Software\\Churn"))) << "round " << round;
  }
  EXPECT_NE(firstSave, gmtest::ReadFileBytes(HiveFile(gmtest::CurrentPlatformFolder())));
  close(toChild[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {toChild[0], toParent[0], toParent[1]}) close(fd);
}

// What a writer killed at any moment leaves: a line of the journal half written, a
// journal naming the save before the last, temporary files of a save not renamed.
TEST(RegistryStore, AKilledWritersLeftoversAreHarmless) {
  const std::string folder = gmtest::CurrentPlatformFolder();
  ASSERT_EQ(ERROR_SUCCESS, SetDword(HKEY_CURRENT_USER, _T("Before"), 1));
  ASSERT_EQ(ERROR_SUCCESS, SetDword(HKEY_CURRENT_USER, _T("Kept"), 2));
  const std::string journal = gmtest::ReadFileBytes(JournalFile(folder));
  ASSERT_NE(std::string::npos, journal.find("Kept"));

  // Half a line: not read; the next writer cuts it off before appending.
  gmtest::WriteFileBytes(JournalFile(folder), journal + "key \"\" 1\nvalue \"Torn\" dwo");
  Restart();
  LONG rc = 0;
  Get(HKEY_CURRENT_USER, _T("Torn"), nullptr, &rc);
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, rc);
  EXPECT_EQ(DWORD{2}, GetDword(HKEY_CURRENT_USER, _T("Kept")));
  ASSERT_EQ(ERROR_SUCCESS, SetDword(HKEY_CURRENT_USER, _T("After"), 3));
  Restart();
  EXPECT_EQ(DWORD{2}, GetDword(HKEY_CURRENT_USER, _T("Kept")));
  EXPECT_EQ(DWORD{3}, GetDword(HKEY_CURRENT_USER, _T("After")));
  EXPECT_EQ(std::string::npos, gmtest::ReadFileBytes(JournalFile(folder)).find("Torn"));

  // A journal of an earlier save: everything in it is in the save that followed.
  std::string stale = gmtest::ReadFileBytes(JournalFile(folder));
  stale.replace(0, stale.find('\n'), "gridmere-registry-log 1 0 0x0000000000000001");
  gmtest::WriteFileBytes(JournalFile(folder), stale + "key \"\" 1\nvalue \"Stale\" dword 0x00000009\n");
  Restart();
  Get(HKEY_CURRENT_USER, _T("Stale"), nullptr, &rc);
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, rc);

  // Temporary files of dead writers go at the next start and the next save; a live
  // writer's stays.
  pid_t dead = fork();
  if (dead == 0) _exit(0);
  waitpid(dead, nullptr, 0);
  const std::string live = HiveFile(folder) + ".tmp" + std::to_string(getppid());
  const auto leaveTemporaries = [&] {
    for (const char* suffix : {".txt.tmp", ".log.tmp"})
      gmtest::WriteFileBytes(folder + "/registry/HKEY_CURRENT_USER" + suffix + std::to_string(dead), "gridmere-reg");
    gmtest::WriteFileBytes(live, "gridmere-registry 1");
  };
  const auto temporaries = [&] {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/registry"))
      n += entry.path().filename().string().find(".tmp") != std::string::npos;
    return n;
  };
  leaveTemporaries();
  Restart();
  EXPECT_EQ(DWORD{1}, GetDword(HKEY_CURRENT_USER, _T("Before")));
  EXPECT_EQ(1, temporaries());
  leaveTemporaries();
  // The stale journal is replaced with a new save at the next change.
  ASSERT_EQ(ERROR_SUCCESS, SetDword(HKEY_CURRENT_USER, _T("Busy"), 1));
  EXPECT_EQ(1, temporaries());
  EXPECT_TRUE(std::filesystem::exists(live));
}

TEST(RegistryStore, ANewPlatformFolderIsANewRegistry) {
  std::string first = gmtest::CurrentPlatformFolder();
  RegCloseKey(Create(HKEY_CURRENT_USER, _T("Software\\OnlyInFirst")));
  gmtest::FreshPlatformFolder();
  HKEY key = nullptr;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, Open(HKEY_CURRENT_USER, _T("Software\\OnlyInFirst"), KEY_READ, key));
  setenv(gm::kPlatformHomeVariable, first.c_str(), 1);
  ASSERT_EQ(ERROR_SUCCESS, Open(HKEY_CURRENT_USER, _T("Software\\OnlyInFirst"), KEY_READ, key));
  RegCloseKey(key);
}

TEST(RegistryStore, ProcessesSeeEachOthersWrites) {
  HKEY key = Create(HKEY_CURRENT_USER, _T("Software\\Shared"));
  ASSERT_EQ(ERROR_SUCCESS, SetDword(key, _T("FromParent"), 1));
  int toChild[2], toParent[2];
  ASSERT_EQ(0, pipe(toChild));
  ASSERT_EQ(0, pipe(toParent));
  pid_t pid = fork();
  if (pid == 0) {
    char go = 0;
    bool ok = GetDword(key, _T("FromParent")) == 1 && SetDword(key, _T("FromChild"), 2) == ERROR_SUCCESS;
    ok = write(toParent[1], "w", 1) == 1 && read(toChild[0], &go, 1) == 1 && ok;
    // The parent wrote again in the meantime.
    HKEY added = nullptr;
    ok = ok && GetDword(key, _T("FromParent")) == 3 &&
         Open(HKEY_CURRENT_USER, _T("Software\\Shared\\AddedByParent"), KEY_READ, added) == ERROR_SUCCESS;
    _exit(ok ? 0 : 1);
  }
  char done = 0;
  ASSERT_EQ(1, read(toParent[0], &done, 1));
  EXPECT_EQ(DWORD{2}, GetDword(key, _T("FromChild")));
  EXPECT_EQ(ERROR_SUCCESS, SetDword(key, _T("FromParent"), 3));
  RegCloseKey(Create(key, _T("AddedByParent")));
  ASSERT_EQ(1, write(toChild[1], "g", 1));
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
  RegCloseKey(key);
}

// A handle used before remembers its key; another process deleting that key and
// making a new one under the same path must still reach this process's handle,
// while a handle to a key left alone goes on working across the re-read.
TEST(RegistryStore, AKeyAnotherProcessReplacedIsDeletedForOpenHandles) {
  HKEY replaced = Create(HKEY_CURRENT_USER, _T("Software\\Shared\\Replaced"));
  HKEY kept = Create(HKEY_CURRENT_USER, _T("Software\\Shared\\Kept"));
  ASSERT_EQ(ERROR_SUCCESS, SetDword(replaced, _T("Value"), 1));
  ASSERT_EQ(ERROR_SUCCESS, SetDword(kept, _T("Value"), 1));
  ASSERT_EQ(DWORD{1}, GetDword(replaced, _T("Value")));
  EXPECT_EQ(0, InChild([] {
              bool ok = RegDeleteKeyW(HKEY_CURRENT_USER, _T("Software\\Shared\\Replaced")) == ERROR_SUCCESS;
              HKEY again = Create(HKEY_CURRENT_USER, _T("Software\\Shared\\Replaced"));
              ok = ok && again && SetDword(again, _T("Value"), 2) == ERROR_SUCCESS;
              HKEY kept = nullptr;
              ok = ok && Open(HKEY_CURRENT_USER, _T("Software\\Shared\\Kept"), KEY_ALL_ACCESS, kept) == ERROR_SUCCESS &&
                   SetDword(kept, _T("Value"), 3) == ERROR_SUCCESS;
              return ok;
            }));
  EXPECT_EQ(ERROR_KEY_DELETED, RegQueryValueExW(replaced, _T("Value"), nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(ERROR_KEY_DELETED, SetDword(replaced, _T("Value"), 4));
  EXPECT_EQ(DWORD{3}, GetDword(kept, _T("Value")));
  HKEY again = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, Open(HKEY_CURRENT_USER, _T("Software\\Shared\\Replaced"), KEY_READ, again));
  EXPECT_EQ(DWORD{2}, GetDword(again, _T("Value")));
  for (HKEY key : {replaced, kept, again}) RegCloseKey(key);
}

// Each process rewrites the whole file; the lock held from re-read to rename
// keeps one process from writing back a file that lacks the other's changes.
TEST(RegistryStore, ConcurrentWritersLoseNothing) {
  constexpr int kProcesses = 4, kIncrements = 40;
  HKEY key = Create(HKEY_CURRENT_USER, _T("Software\\Counters"));
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    pid_t pid = fork();
    if (pid == 0) {
      std::u16string name = _T("Counter") + std::u16string(1, char16_t(u'A' + p));
      bool ok = SetDword(key, name.c_str(), 0) == ERROR_SUCCESS;
      for (int i = 0; ok && i < kIncrements; ++i) {
        DWORD value = 0, size = sizeof value;
        ok = RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) ==
                 ERROR_SUCCESS &&
             SetDword(key, name.c_str(), value + 1) == ERROR_SUCCESS;
      }
      _exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int p = 0; p < kProcesses; ++p) {
    std::u16string name = _T("Counter") + std::u16string(1, char16_t(u'A' + p));
    EXPECT_EQ(DWORD{kIncrements}, GetDword(key, name.c_str())) << gm::ToUtf8(name);
  }
  RegCloseKey(key);
}

// Whatever another hand does to the files shows when the registry is read anew: a
// process's calls only look at them when the change counter moves.
TEST(RegistryStore, OthersChangesToTheFileShowAtTheNextStart) {
  const auto fileWith = [](const char* nonce, const char* value) {
    return std::string("gridmere-registry 1 7 ") + nonce + "\nkey \"\" 0\nvalue \"v\" dword " + value + "\n";
  };
  const struct {
    const char* what;
    std::function<void(const std::string& file)> change;
    LONG rc;
    std::vector<BYTE> data;
  } cases[] = {
      {"replaced by a file renamed into place",
       [&](const std::string& file) {
         gmtest::WriteFileBytes(file + ".new", fileWith("0x2", "0x00000002"));
         std::filesystem::rename(file + ".new", file);
       },
       ERROR_SUCCESS, {2, 0, 0, 0}},
      {"rewritten in place, same size",
       [&](const std::string& file) { gmtest::WriteFileBytes(file, fileWith("0x3", "0x00000003")); }, ERROR_SUCCESS,
       {3, 0, 0, 0}},
      {"removed", [](const std::string& file) { std::filesystem::remove(file); }, ERROR_FILE_NOT_FOUND, {}},
      {"damaged", [](const std::string& file) { gmtest::WriteFileBytes(file, "not a hive\n"); }, ERROR_REGISTRY_CORRUPT,
       {}},
  };
  for (const auto& c : cases) {
    const std::string file = HiveFile(gmtest::FreshPlatformFolder());
    ASSERT_EQ(ERROR_SUCCESS, SetDword(HKEY_CURRENT_USER, _T("v"), 1)) << c.what;
    EXPECT_EQ(DWORD{1}, GetDword(HKEY_CURRENT_USER, _T("v"))) << c.what;
    c.change(file);
    Restart();
    testing::internal::CaptureStderr();
    LONG rc = 0;
    const std::vector<BYTE> data = Get(HKEY_CURRENT_USER, _T("v"), nullptr, &rc);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.rc, rc) << c.what;
    EXPECT_EQ(c.data, data) << c.what;
  }
}

TEST(RegistryStore, DamagedFileIsRefusedAndKept) {
  struct Case {
    const char* what;
    std::string text;
    size_t line;
  };
  const std::string header = "gridmere-registry 1 4 0x00000000000000ab\n";
  const Case cases[] = {
      {"no header", "key \"\" 0\n", 1},
      {"empty file", "", 0},
      {"unknown version", "gridmere-registry 2 1 0x1\n", 1},
      {"unclosed string", header + "key \"\" 0\nkey \"Software 0\n", 3},
      {"unknown escape", header + "key \"\" 0\nvalue \"a\\q\" dword 0x1\n", 3},
      {"invalid UTF-8", header + "key \"\" 0\nvalue \"\xff\" dword 0x1\n", 3},
      {"value before any key", header + "value \"a\" dword 0x1\n", 2},
      {"key before its parent", header + "key \"\" 0\nkey \"A\\\\B\" 0\n", 3},
      {"key listed twice", header + "key \"\" 0\nkey \"A\" 0\nkey \"a\" 0\n", 4},
      {"value listed twice", header + "key \"\" 0\nvalue \"v\" dword 0x1\nvalue \"V\" dword 0x2\n", 4},
      {"odd hex", header + "key \"\" 0\nvalue \"v\" binary abc\n", 3},
      {"unknown type", header + "key \"\" 0\nvalue \"v\" float 1.5\n", 3},
      {"trailing text", header + "key \"\" 0 extra\n", 2},
      {"half-written line", header + "key \"\" 0\nkey \"Soft", 3},
  };
  for (const Case& c : cases) {
    std::string folder = gmtest::FreshPlatformFolder();
    std::filesystem::create_directories(folder + "/registry");
    std::string file = HiveFile(folder);
    gmtest::WriteFileBytes(file, c.text);
    testing::internal::CaptureStderr();
    HKEY key = nullptr;
    EXPECT_EQ(ERROR_REGISTRY_CORRUPT, Open(HKEY_CURRENT_USER, _T("Software"), KEY_READ, key)) << c.what;
    EXPECT_EQ(ERROR_REGISTRY_CORRUPT, RegCreateKeyExW(HKEY_CURRENT_USER, _T("New"), 0, nullptr, 0, KEY_ALL_ACCESS,
                                                      nullptr, &key, nullptr))
        << c.what;
    EXPECT_EQ(ERROR_REGISTRY_CORRUPT, SetDword(HKEY_CURRENT_USER, _T("v"), 1)) << c.what;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find(file + ":" + std::to_string(c.line) + ":")) << c.what << ": " << err;
    EXPECT_EQ(c.text, gmtest::ReadFileBytes(file)) << c.what;
    // The other roots keep working.
    EXPECT_EQ(ERROR_SUCCESS, SetDword(HKEY_LOCAL_MACHINE, _T("v"), 1)) << c.what;
  }
}

// A damaged journal line makes the root unavailable, as a damaged save does, until
// the journal is repaired; nothing is written over it meanwhile.
TEST(RegistryStore, DamagedJournalIsRefusedUntilRepaired) {
  const std::string folder = gmtest::CurrentPlatformFolder();
  ASSERT_EQ(ERROR_SUCCESS, SetDword(HKEY_CURRENT_USER, _T("v"), 1));
  ASSERT_EQ(ERROR_SUCCESS, SetDword(HKEY_CURRENT_USER, _T("w"), 2));
  const std::string journal = gmtest::ReadFileBytes(JournalFile(folder));
  const std::string damaged = journal + "key \"\" 1\nvalue \"x\" float 1.5\n";
  gmtest::WriteFileBytes(JournalFile(folder), damaged);
  Restart();
  testing::internal::CaptureStderr();
  LONG rc = 0;
  Get(HKEY_CURRENT_USER, _T("w"), nullptr, &rc);
  EXPECT_EQ(ERROR_REGISTRY_CORRUPT, rc);
  EXPECT_EQ(ERROR_REGISTRY_CORRUPT, SetDword(HKEY_CURRENT_USER, _T("y"), 3));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, err.find(JournalFile(folder) + ": unknown value type 'float'")) << err;
  EXPECT_EQ(damaged, gmtest::ReadFileBytes(JournalFile(folder)));
  gmtest::WriteFileBytes(JournalFile(folder), journal);
  EXPECT_EQ(DWORD{2}, GetDword(HKEY_CURRENT_USER, _T("w")));
}

TEST(RegistryStore, RepairedFileIsReadAgain) {
  std::string file = HiveFile(gmtest::CurrentPlatformFolder());
  std::filesystem::create_directories(gmtest::CurrentPlatformFolder() + "/registry");
  gmtest::WriteFileBytes(file, "gridmere-registry 1 1 0x1\nkey \"\" 0\nkey \"Software\" 0 oops\n");
  testing::internal::CaptureStderr();
  HKEY key = nullptr;
  EXPECT_EQ(ERROR_REGISTRY_CORRUPT, Open(HKEY_CURRENT_USER, _T("Software"), KEY_READ, key));
  testing::internal::GetCapturedStderr();
  gmtest::WriteFileBytes(file, "gridmere-registry 1 1 0x1\nkey \"\" 0\nkey \"Software\" 0\n");
  ASSERT_EQ(ERROR_SUCCESS, Open(HKEY_CURRENT_USER, _T("Software"), KEY_READ, key));
  RegCloseKey(key);
}

}  // namespace
