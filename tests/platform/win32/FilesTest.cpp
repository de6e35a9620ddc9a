// Files, folders and temporary files.
#include <windows.h>

#include <gm/NativePath.h>
#include <gm/Utf.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::u16string W(const std::string& s) { return gm::FromUtf8(s); }

// Fixture whose SetUp runs before each TEST_F, so both tests start with a.txt holding "alpha",
// b.txt holding "beta" and an empty folder sub, whatever the other test did to its files.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = gmtest::ScratchFolder();
    gmtest::WriteFileBytes(m_dir + "/a.txt", "alpha");
    gmtest::WriteFileBytes(m_dir + "/b.txt", "beta");
    std::filesystem::create_directory(m_dir + "/sub");
  }
  // The scratch folder written Windows-style, with backslashes.
  std::u16string Win(const std::string& name) {
    // The path is joined with a slash first and then turned as a whole, so the separators of m_dir
    // become backslashes too: "/tmp/s" and "a.txt" give "\tmp\s\a.txt".
    std::u16string p = W(m_dir + "/" + name);
    for (char16_t& c : p)
      if (c == u'/') c = u'\\';
    return p;
  }
  std::string m_dir;
};

TEST_F(Files, Attributes) {
  // The checks compare the whole value, not single bits, so an extra attribute beside the expected
  // one fails them.
  EXPECT_EQ(DWORD{FILE_ATTRIBUTE_NORMAL}, GetFileAttributesW(Win("a.txt").c_str()));
  EXPECT_EQ(DWORD{FILE_ATTRIBUTE_DIRECTORY}, GetFileAttributesW(Win("sub").c_str()));
  // Mode 0444 takes the write permission from everyone. That has to show as READONLY alone,
  // without NORMAL beside it.
  chmod((m_dir + "/b.txt").c_str(), 0444);
  EXPECT_EQ(DWORD{FILE_ATTRIBUTE_READONLY}, GetFileAttributesW(Win("b.txt").c_str()));
  // Two kinds of missing path are told apart: only the last part is missing here, which is "file
  // not found", while a missing parent folder below is "path not found".
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(Win("missing.txt").c_str()));
  EXPECT_EQ(DWORD{ERROR_FILE_NOT_FOUND}, GetLastError());
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(Win("nodir\\missing.txt").c_str()));
  EXPECT_EQ(DWORD{ERROR_PATH_NOT_FOUND}, GetLastError());
}

// The cases share one folder and run in the order of the table, each relying on what the earlier
// ones left behind. Moving or removing a row can change the outcome of the later ones.
TEST_F(Files, DeleteCopyMoveCreate) {
  // The call is kept as a function, so it runs in the loop and not while the table is built. The
  // error is compared only when ok is FALSE.
  struct Case {
    const char* what;
    std::function<BOOL()> call;
    BOOL ok;
    DWORD error;
  };
  // The state moves on like this: "copy over" puts "alpha" into b.txt, "copy new" creates
  // sub\c.txt, and the replacing move takes b.txt away. That is why the next move of b.txt finds
  // nothing. a.txt has to survive the refused moves so that "delete" can succeed.
  const Case cases[] = {
      {"copy onto an existing file when told to fail",
       [&] { return CopyFileW(Win("a.txt").c_str(), Win("b.txt").c_str(), TRUE); }, FALSE, ERROR_FILE_EXISTS},
      {"copy a missing file", [&] { return CopyFileW(Win("none").c_str(), Win("c.txt").c_str(), FALSE); }, FALSE,
       ERROR_FILE_NOT_FOUND},
      {"copy a folder", [&] { return CopyFileW(Win("sub").c_str(), Win("c.txt").c_str(), FALSE); }, FALSE,
       ERROR_ACCESS_DENIED},
      {"copy over", [&] { return CopyFileW(Win("a.txt").c_str(), Win("b.txt").c_str(), FALSE); }, TRUE, 0},
      {"copy new", [&] { return CopyFileW(Win("a.txt").c_str(), Win("sub\\c.txt").c_str(), TRUE); }, TRUE, 0},
      {"move onto an existing file without replacing",
       [&] { return MoveFileExW(Win("a.txt").c_str(), Win("b.txt").c_str(), 0); }, FALSE, ERROR_ALREADY_EXISTS},
      {"move with replacing",
       [&] { return MoveFileExW(Win("b.txt").c_str(), Win("sub\\c.txt").c_str(), MOVEFILE_REPLACE_EXISTING); },
       TRUE, 0},
      {"move a missing file", [&] { return MoveFileExW(Win("b.txt").c_str(), Win("d.txt").c_str(), 0); }, FALSE,
       ERROR_FILE_NOT_FOUND},
      {"move until reboot", [&] { return MoveFileExW(Win("a.txt").c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT); },
       FALSE, ERROR_CALL_NOT_IMPLEMENTED},
      {"delete a folder", [&] { return DeleteFileW(Win("sub").c_str()); }, FALSE, ERROR_ACCESS_DENIED},
      {"delete a missing file", [&] { return DeleteFileW(Win("zzz").c_str()); }, FALSE, ERROR_FILE_NOT_FOUND},
      {"delete", [&] { return DeleteFileW(Win("a.txt").c_str()); }, TRUE, 0},
      {"create a folder", [&] { return CreateDirectoryW(Win("new").c_str(), nullptr); }, TRUE, 0},
      {"create it again", [&] { return CreateDirectoryW(Win("new").c_str(), nullptr); }, FALSE,
       ERROR_ALREADY_EXISTS},
      {"create below a missing folder", [&] { return CreateDirectoryW(Win("x\\y").c_str(), nullptr); }, FALSE,
       ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    // Clears the code left by the previous case, so a failing call has to set its own error to
    // pass.
    SetLastError(0);
    EXPECT_EQ(c.ok, c.call()) << c.what;
    if (!c.ok) {
      EXPECT_EQ(c.error, GetLastError()) << c.what;
    }
  }
  // The content tells whether "copy over" worked: sub/c.txt was last replaced by b.txt, which
  // began as "beta" and holds "alpha" only if that copy really overwrote it.
  EXPECT_EQ("alpha", gmtest::ReadFileBytes(m_dir + "/sub/c.txt"));
  EXPECT_FALSE(std::filesystem::exists(m_dir + "/a.txt"));
  EXPECT_TRUE(std::filesystem::is_directory(m_dir + "/new"));
}

TEST(CurrentDirectory, SizeRules) {
  char cwd[4096];
  ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
  std::u16string expected = W(cwd);
  // The result has two meanings. When the buffer is too small it is the size needed with the
  // terminator, and on success it is the length without it: for "/tmp" that is 5 here and 4 below.
  EXPECT_EQ(DWORD(expected.size() + 1), GetCurrentDirectoryW(0, nullptr));
  WCHAR buffer[4096];
  EXPECT_EQ(DWORD(expected.size()), GetCurrentDirectoryW(4096, buffer));
  // Compares up to the terminator, so this also shows that the text was terminated.
  EXPECT_EQ(expected, buffer);
}

TEST(TempFiles, TempPathIsInThePlatformFolder) {
  WCHAR path[MAX_PATH];
  DWORD n = GetTempPathW(MAX_PATH, path);
  std::string expected = gmtest::CurrentPlatformFolder() + "/temp/";
  // The string is built from the returned length, so a wrong count fails even when the text is
  // right. The path ends in a slash.
  EXPECT_EQ(W(expected), std::u16string(path, n));
  EXPECT_TRUE(std::filesystem::is_directory(expected));
  // Three characters can't hold the path, so the needed size comes back, terminator included.
  EXPECT_EQ(DWORD(expected.size() + 1), GetTempPathW(3, path));
}

TEST(TempFiles, UniqueNamesAreCreated) {
  WCHAR folder[MAX_PATH], first[MAX_PATH], second[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  // The number 0 asks the call to find a free number and create the file. Of the prefix only the
  // first three characters count, so "GRMextra" has to give the same names as "GRM".
  UINT a = GetTempFileNameW(folder, _T("GRMextra"), 0, first);
  UINT b = GetTempFileNameW(folder, _T("GRM"), 0, second);
  ASSERT_NE(0u, a);
  ASSERT_NE(0u, b);
  EXPECT_NE(std::u16string(first), std::u16string(second));
  char hex[8];
  // The returned number is the one in the name, as at least four upper-case hex digits: 0x2F would
  // give GRM002F.TMP.
  std::snprintf(hex, sizeof hex, "%04X", a);
  EXPECT_EQ(std::u16string(folder) + _T("GRM") + W(hex) + _T(".TMP"), first);
  struct stat st {};
  // The file must already exist, and be empty, because creating it is what reserves the name.
  ASSERT_EQ(0, stat(gm::NativePath(first).c_str(), &st));
  EXPECT_EQ(0, st.st_size);
  // A given number only makes the name.
  WCHAR named[MAX_PATH];
  // The name takes just the low 16 bits, so 0x1abcd gives ABCD, while the whole number is
  // returned. The missing separator after the folder is added and the backslash becomes a slash.
  EXPECT_EQ(0x1abcdu, GetTempFileNameW(_T("C:\\t"), _T("x"), 0x1abcd, named));
  EXPECT_EQ(std::u16string(_T("C:/t/xABCD.TMP")), named);
  EXPECT_FALSE(std::filesystem::exists("C:/t/xABCD.TMP"));
}

TEST(TempFiles, FailsWhenEveryNumberIsTaken) {
  std::string dir = gmtest::ScratchFolder();
  char name[32];
  // Takes the numbers 1 to 0xFFFF. Z0000.TMP is left free, and the call still has to fail, so 0 is
  // not a number it may pick.
  for (unsigned n = 1; n <= 0xFFFF; ++n) {
    std::snprintf(name, sizeof name, "/Z%04X.TMP", n);
    int fd = open((dir + name).c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // Closed at once, since tens of thousands of open descriptors could exceed the limit of the
    // process.
    close(fd);
  }
  // Filled beforehand to show that a failed call leaves the output alone.
  WCHAR out[MAX_PATH] = u"untouched";
  EXPECT_EQ(0u, GetTempFileNameW(W(dir).c_str(), _T("Z"), 0, out));
  EXPECT_EQ(DWORD{ERROR_FILE_EXISTS}, GetLastError());
  EXPECT_EQ(std::u16string(_T("untouched")), out);
}

TEST(TempFiles, BadFolders) {
  WCHAR out[MAX_PATH];
  // With a MAX_PATH of 260 this is 247 characters. The full name would just fit, 247 + 1 + 3 + 4 +
  // 4 and a terminator making 260, so it is the folder's own length that is refused.
  std::u16string tooLong(MAX_PATH - 13, u'a');
  EXPECT_EQ(0u, GetTempFileNameW(tooLong.c_str(), _T("GRM"), 0, out));
  EXPECT_EQ(DWORD{ERROR_BUFFER_OVERFLOW}, GetLastError());
  // A folder that doesn't exist gives ERROR_DIRECTORY here, not the "path not found" of the file
  // calls.
  EXPECT_EQ(0u, GetTempFileNameW(W(gmtest::CurrentPlatformFolder() + "/none").c_str(), _T("GRM"), 0, out));
  EXPECT_EQ(DWORD{ERROR_DIRECTORY}, GetLastError());
}

}  // namespace
