// The add-in's own helpers beside the ones it shares with the plug-in.
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "UtiFunc.h"

// Checks that folder helpers give paths a file name can be appended to; a closing slash does not
// count as a backslash, and an empty path becomes a lone one.
TEST(AddinUtilitiesTest, AddBackslashCompletesFolders) {
  const struct {
    const WCHAR* path;
    const WCHAR* expected;
  } cases[] = {
      {_T("C:\\Data\\"), _T("C:\\Data\\")},
      {_T("C:\\Data"), _T("C:\\Data\\")},
      {_T(""), _T("\\")},
      {_T("/home/user/"), _T("/home/user/\\")},
  };
  for (const auto& c : cases) {
    CString path(c.path);
    CUtiFunc::AddBackslash(path);
    EXPECT_EQ(path, c.expected) << gm::ToUtf8(c.path);
  }
}

TEST(AddinUtilitiesTest, DocumentsFolderEndsWithABackslashAndExists) {
  CString folder = CUtiFunc::GetDocumentsFolder();
  // Stops here when empty, as the index below would be -1.
  ASSERT_FALSE(folder.IsEmpty());
  EXPECT_EQ(folder[folder.GetLength() - 1], _T('\\'));
  // Where a backslash is an ordinary character, it would belong to the name.
  std::string path = gm::ToUtf8(folder.Left(folder.GetLength() - 1).GetString());
  EXPECT_TRUE(std::filesystem::is_directory(path)) << path;
}
