// The import trace: written byte for byte in its format while LogImport is set, and
// not at all while it is not.
#include <gmtest/Fixture.h>
#include <gmtest/ScriptedUi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <gm/Utf.h>

#include <dlfcn.h>
#include <cstdio>
#include <unistd.h>

#include <atomic>
#include <regex>

#include "AddinKeys.h"
#include "CLogFile.h"
#include "CRegistry.h"

namespace {

void SetLogImport(int value) {
  SetAddinRegistryRoot();
  CRegistry::SetDword(kGridmereKey, _T("LogImport"), value);
}

std::u16string Utf16(const std::string& bytes) {
  std::u16string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
  return text;
}

// The trace with its time stamps (as "%B %d, %Y %H:%M:%S" writes them) replaced by @TIME@.
std::string WithoutTimes(const std::string& bytes) {
  EXPECT_EQ(bytes.size() % 2, 0u);
  std::string text = gm::ToUtf8(Utf16(bytes));
  static const std::regex stamp("(January|February|March|April|May|June|July|August|September|October|November|December) "
                                "[0-3][0-9], [0-9]{4} [0-2][0-9]:[0-5][0-9]:[0-6][0-9]");
  return std::regex_replace(text, stamp, "@TIME@");
}

// Disk syncs of files named Gridmere-Import.log, counted by the fsync below, which
// stands in for the C library's in this test program and passes every call on to it.
std::atomic<int> g_traceSyncs{0};

}  // namespace

extern "C" int fsync(int fd) {
  char szLink[64];
  char szTarget[4096];
  snprintf(szLink, sizeof szLink, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(szLink, szTarget, sizeof szTarget - 1);
  if (n > 0) {
    const std::string target(szTarget, static_cast<size_t>(n));
    if (target.ends_with("/Gridmere-Import.log")) ++g_traceSyncs;
  }
  using Fsync = int (*)(int);
  static const Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
  return real ? real(fd) : 0;
}

// Each line used to be synced to the disk (a 10 x 6 import with the trace on took
// 9.6 s); the lines are handed to the system as they come and the trace synced once.
TEST(LogFileTest, TheTraceIsSyncedOnceWhenItCloses) {
  SetLogImport(1);
  const std::string path = gmtest::ScratchFolder() + "/Gridmere-Import.log";
  g_traceSyncs = 0;
  {
    CLogFile log;
    ASSERT_EQ(log.Open(gm::FromUtf8(path).c_str()), 1);
    for (int i = 1; i <= 100; ++i) log.AddEntry(_T("iRow "), i);
    EXPECT_EQ(g_traceSyncs, 0);
    EXPECT_NE(WithoutTimes(gmtest::ReadFileBytes(path)).find("\r\niRow : 100\r\n"), std::string::npos)
        << "every line reaches the file at once";
  }
  EXPECT_EQ(g_traceSyncs, 1);
  EXPECT_NE(WithoutTimes(gmtest::ReadFileBytes(path)).find("Session end: @TIME@\n"), std::string::npos);
}

TEST(LogFileTest, TraceIsWrittenInItsFormat) {
  SetLogImport(1);
  std::string path = gmtest::ScratchFolder() + "/Gridmere-Import.log";
  {
    CLogFile log;
    ASSERT_EQ(log.Open(gm::FromUtf8(path).c_str()), 1);
    log.AddEntry(_T("/work/src/addin/XGMAddin.cpp"), 1048);
    log.AddEntry(_T("C:\\Books\\Plan.xlsx"), 691);
    log.AddEntry(_T("Q3 Sheet"), 692);
    log.AddEntry(_T("iRow "), 3);
    log.AddEntry(_T("iCol "), 2);
  }
  std::string golden = gmtest::ReadFileBytes("golden/import-trace.log");
  std::string written = gmtest::ReadFileBytes(path);
  ASSERT_GE(written.size(), 2u);
  EXPECT_FALSE(written[0] == '\xFF' && written[1] == '\xFE') << "no byte-order mark";
  EXPECT_EQ(WithoutTimes(written), gm::ToUtf8(Utf16(golden)));
}

TEST(LogFileTest, NothingIsWrittenWithoutLogImport) {
  for (bool set : {false, true}) {
    if (set) SetLogImport(0);
    std::string path = gmtest::ScratchFolder() + "/Gridmere-Import.log";
    {
      CLogFile log;
      EXPECT_EQ(log.Open(gm::FromUtf8(path).c_str()), 1);
      EXPECT_FALSE(log.IsOpen());
      log.AddEntry(_T("iRow "), 1);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

// Each import opens the trace again while the earlier one is still open: the file
// starts anew with its header, without an error about the add-in's own open file.
TEST(LogFileTest, EachOpenStartsTheTraceAnew) {
  SetLogImport(1);
  gmtest::ScriptedUi ui;
  std::string path = gmtest::ScratchFolder() + "/Gridmere-Import.log";
  {
    CLogFile log;
    ASSERT_EQ(log.Open(gm::FromUtf8(path).c_str()), 1);
    log.AddEntry(_T("first"), 1);
    ASSERT_EQ(log.Open(gm::FromUtf8(path).c_str()), 1);
    log.AddEntry(_T("second"), 2);
  }
  std::string text = WithoutTimes(gmtest::ReadFileBytes(path));
  EXPECT_EQ(text, "Product: Gridmere.\r\nVersion 5.7.0.0.\r\nSession start: @TIME@\r\nsecond: 2\r\nSession end: @TIME@\n");
  EXPECT_TRUE(ui.Boxes().empty()) << ui.Transcript();
}

TEST(LogFileTest, AFileThatCannotBeMadeIsReportedOnce) {
  SetLogImport(1);
  gmtest::ScriptedUi ui;
  std::string folder = gmtest::ScratchFolder() + "/missing/folder/Gridmere-Import.log";
  CLogFile log;
  EXPECT_EQ(log.Open(gm::FromUtf8(folder).c_str()), 0);
  EXPECT_FALSE(log.IsOpen());
  log.AddEntry(_T("iRow "), 1);
  EXPECT_EQ(ui.Boxes().size(), 1u) << ui.Transcript();
}

// A checkpoint names its source file by the file's name; a message keeps the file it
// names whole.
TEST(LogFileTest, MessagesKeepTheFilesTheyName) {
  SetLogImport(1);
  std::string path = gmtest::ScratchFolder() + "/Gridmere-Import.log";
  {
    CLogFile log;
    ASSERT_EQ(log.Open(gm::FromUtf8(path).c_str()), 1);
    log.AddEntry(_T("/work/src/addin/XGMAddin.cpp"), 1715);
    log.AddMessage(_T("Failed to save the picture file: C:\\Pics\\Plan_Chart 1.bmp. Error Code: 5."), 1715);
  }
  std::string text = WithoutTimes(gmtest::ReadFileBytes(path));
  EXPECT_NE(text.find("\r\nXGMAddin: 1715\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nFailed to save the picture file: C:\\Pics\\Plan_Chart 1.bmp. Error Code: 5.: 1715\r\n"),
            std::string::npos)
      << text;
}
