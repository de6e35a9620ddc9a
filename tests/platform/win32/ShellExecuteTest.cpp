// ShellExecuteW hands pages, mail and files to the desktop's opener, or prints them
// where there is none.
#include <windows.h>

#include <gm/Utf.h>
#include <gmtest/FakeOpener.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// ShellExecuteW returns its result in the form of a handle, but it is really a number: above 32
// means success, and smaller values are SE_ERR codes.
INT_PTR Open(const std::u16string& target, const WCHAR* directory = nullptr, const WCHAR* verb = u"open",
             const WCHAR* parameters = nullptr) {
  return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, verb, target.c_str(), parameters, directory, SW_SHOWNORMAL));
}

TEST(ShellExecute, UrlsGoToTheOpenerAsTheyAre) {
  const std::string targets[] = {
      "https://www.example.org/redirect.php?page=faq&product=GM",
      "mailto:support@example.org?body=Line%20one%0D%0ALine%20two",
      // Quotes, blanks and semicolons are no shell syntax for the opener.
      "http://host/a b;rm -rf x'\"$(id)`",
  };
  gmtest::FakeOpener opener;
  for (const std::string& target : targets) EXPECT_GT(Open(gm::FromUtf8(target)), 32) << target;
  std::vector<std::string> expected(std::begin(targets), std::end(targets));
  // The match needs both lists in sorted order, not in the order of the calls: the "http:" target
  // moves to the front, because ':' sorts before the 's' of "https:", and "mailto:" comes last.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, opener.Targets(3));
}

TEST(ShellExecute, FilesAreOpenedByTheirFullPath) {
  const std::string folder = gmtest::ScratchFolder();
  std::filesystem::create_directories(folder + "/Tools");
  gmtest::WriteFileBytes(folder + "/Tools/Gridmere.chm", "help");
  gmtest::FakeOpener opener;
  // Windows separators, a null verb (the default, "open") and a folder for a relative name.
  EXPECT_GT(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, nullptr, gm::FromUtf8(folder + "\\Tools\\Gridmere.chm").c_str(),
                                                    nullptr, nullptr, SW_SHOWNORMAL)),
            32);
  EXPECT_GT(Open(u"Tools\\Gridmere.chm", gm::FromUtf8(folder).c_str()), 32);
  const std::string path = folder + "/Tools/Gridmere.chm";
  // Both spellings must arrive as the same absolute path with forward slashes, the second one
  // after being joined to the folder passed as directory.
  EXPECT_EQ((std::vector<std::string>{path, path}), opener.Targets(2));
}

TEST(ShellExecute, RefusalsOpenNothing) {
  const std::string folder = gmtest::ScratchFolder();
  struct Case {
    const char* name;
    std::u16string target;
    const WCHAR* verb;
    const WCHAR* parameters;
    INT_PTR result;
    DWORD error;
  };
  // The first two cases differ only in whether the folder exists, and that decides between "file
  // not found" and "path not found". The last two use a target that would be opened with a plain
  // "open", so it is the verb or the parameters that cause the refusal.
  const Case cases[] = {
      {"MissingFile", gm::FromUtf8(folder + "/Gridmere.chm"), u"open", nullptr, SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {"MissingFolder", gm::FromUtf8(folder + "/none/Gridmere.chm"), u"open", nullptr, SE_ERR_PNF,
       ERROR_PATH_NOT_FOUND},
      {"Empty", u"", u"open", nullptr, SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {"OtherVerb", u"https://example.org/", u"print", nullptr, SE_ERR_NOASSOC, ERROR_CALL_NOT_IMPLEMENTED},
      {"Parameters", u"https://example.org/", u"open", u"-x", SE_ERR_NOASSOC, ERROR_CALL_NOT_IMPLEMENTED},
  };
  gmtest::FakeOpener opener;
  for (const Case& c : cases) {
    // Clears the error left by the case before, so that a call which sets none cannot pass with an
    // old value.
    SetLastError(0);
    EXPECT_EQ(c.result, Open(c.target, nullptr, c.verb, c.parameters)) << c.name;
    EXPECT_EQ(c.error, GetLastError()) << c.name;
  }
  // A drive letter is no scheme: "C:" names a (missing) file, not a URL.
  EXPECT_EQ(SE_ERR_PNF, Open(u"C:\\Tools\\Gridmere.chm"));
  // One accepted call at the end: a refused target that had reached the opener after all would
  // stand in the list beside this one.
  EXPECT_GT(Open(u"https://example.org/last"), 32);
  EXPECT_EQ(std::vector<std::string>{"https://example.org/last"}, opener.Targets(1)) << "only the last call opened";
}

TEST(ShellExecute, AMissingFileIsReportedOnOneLine) {
  // It used to open nothing without a word, as a missing help file did.
  const std::string folder = gmtest::ScratchFolder();
  testing::internal::CaptureStdout();
  // Standard output is captured around this single call, so the comparison covers all that it
  // prints, including the newline at the end.
  EXPECT_EQ(SE_ERR_FNF, Open(gm::FromUtf8(folder + "/Gridmere.chm")));
  EXPECT_EQ("Cannot open " + folder + "/Gridmere.chm: there is no such file.\n", testing::internal::GetCapturedStdout());
}

TEST(ShellExecute, WithoutAnOpenerTheTargetIsPrintedOnOneLine) {
  gmtest::FakeOpener none(gmtest::FakeOpener::kNone);
  testing::internal::CaptureStdout();
  // Printing the target counts as success, so callers see a value above 32 with or without an
  // opener.
  EXPECT_GT(Open(u"mailto:a@example.org?body=x"), 32);
  // The line feed and the tab come out percent-encoded, as %0A and %09. Printed raw, the line feed
  // would split the target over two lines.
  EXPECT_GT(Open(u"https://example.org/a\nb\tc"), 32);
  EXPECT_EQ("mailto:a@example.org?body=x\nhttps://example.org/a%0Ab%09c\n", testing::internal::GetCapturedStdout());
}

}  // namespace
