// A path given relative to a file (the default workbook to the drawing) made usable.
#include <gm/Utf.h>
#include <gtest/gtest.h>

#include "AcadFunc.h"

TEST(ResolveRelativePath, JoinsRelativePathsToTheBaseFilesFolder) {
  struct Case {
    const char* base;
    const char* path;
    const char* resolved;
  } cases[] = {
      {"/work/drawings/plan.dxf", "book.xlsx", "/work/drawings/book.xlsx"},
      {"/work/drawings/plan.dxf", "data/book.xlsx", "/work/drawings/data/book.xlsx"},
      {"/work/drawings/plan.dxf", "../books/book.xlsx", "/work/books/book.xlsx"},
      {"/work/drawings/plan.dxf", "./book.xlsx", "/work/drawings/book.xlsx"},
      {"/work/drawings/plan.dxf", "/elsewhere/book.xlsx", "/elsewhere/book.xlsx"},  // absolute: unchanged
      {"", "book.xlsx", "book.xlsx"},  // a drawing never saved has no folder
  };
  for (const Case& c : cases) {
    const CString resolved = ResolveRelativePath(gm::FromUtf8(c.base).c_str(), gm::FromUtf8(c.path).c_str());
    EXPECT_EQ(gm::ToUtf8(std::u16string(resolved.GetString())), c.resolved) << c.base << " + " << c.path;
  }
}
