/*
 * Runs the CUtiFunc helpers that need no drawing: tolerant comparison of doubles, string
 * splitting, temporary files, and the names of the system, the host and the add-ins folder.
 * Helpers that depend on their arguments alone go through tables of cases. The rest are compared
 * with what Win32 reports, with the file system, or with a host service object that a test
 * installs for itself. Such process-wide state is touched inside single tests, so no fixture is
 * shared.
 */
#include "UtiFunc.h"

#include <dbapserv.h>
#include <gm/Utf.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// The tolerance is 1e-6 and its bound is excluded, so two values are equal when they differ by
// less than that.
TEST(UtiFunc, TolerantComparisonsAreStrict) {
  struct Case {
    double a, b;
    bool equal, greater, greaterOrEqual, less, lessOrEqual;
  };
  // At a gap of exactly 1e-6 the pair is neither equal, less nor greater, yet 0.0 still counts as
  // less than or equal to 1e-6. The OrEqual forms are therefore not the strict form joined with
  // IsEqual: the bound of the first widens by the tolerance, as in 0 < 1e-6 + 1e-6.
  const Case cases[] = {
      {1.0, 1.0, true, false, true, false, true},
      {0.0, 5e-7, true, false, true, false, true},
      {0.0, 1e-6, false, false, false, false, true},  // exactly 1e-6 apart: strict
      {1e-6, 0.0, false, false, true, false, false},
      {2.0, 1.0, false, true, true, false, false},
      {1.0, 2.0, false, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(CUtiFunc::IsEqual(c.a, c.b), c.equal);
    EXPECT_EQ(CUtiFunc::IsGreater(c.a, c.b), c.greater);
    EXPECT_EQ(CUtiFunc::IsGreaterOrEqual(c.a, c.b), c.greaterOrEqual);
    EXPECT_EQ(CUtiFunc::IsLess(c.a, c.b), c.less);
    EXPECT_EQ(CUtiFunc::IsLessOrEqual(c.a, c.b), c.lessOrEqual);
  }
  int i = 1, j = 2;
  CUtiFunc::SwapInts(i, j);
  // Packs both results into one number: 1 and 2 swapped give 2 * 10 + 1.
  EXPECT_EQ(i * 10 + j, 21);
  double x = 1.5, y = -2.5;
  CUtiFunc::Swap(x, y);
  EXPECT_EQ(x, -2.5);
  EXPECT_EQ(y, 1.5);
}

TEST(UtiFunc, SplitString) {
  struct Case {
    const WCHAR* text;
    const WCHAR* delimiter;
    bool found;
    std::vector<CString> parts;
  };
  // One trailing delimiter adds no part, so "1.2." gives two, while a leading or doubled delimiter
  // does leave an empty one. An empty text still gives one empty part. The result tells whether
  // the delimiter occurred, not whether there are parts.
  const Case cases[] = {
      {_T("5.83"), _T("."), true, {_T("5"), _T("83")}},
      {_T("5"), _T("."), false, {_T("5")}},
      {_T(""), _T("."), false, {_T("")}},
      {_T("1.2."), _T("."), true, {_T("1"), _T("2")}},
      {_T("1..2"), _T("."), true, {_T("1"), _T(""), _T("2")}},
      {_T(".5"), _T("."), true, {_T(""), _T("5")}},
      {_T("a--b--c"), _T("--"), true, {_T("a"), _T("b"), _T("c")}},
      {_T("a.b"), _T(""), false, {_T("a.b")}},  // an empty delimiter occurs nowhere
  };
  for (const Case& c : cases) {
    CStringArray parts;
    // Shows that SplitString empties the array before it fills it.
    parts.Add(_T("left over"));
    EXPECT_EQ(CUtiFunc::SplitString(c.text, c.delimiter, parts), c.found) << gm::ToUtf8(c.text);
    std::vector<CString> got;
    for (INT_PTR k = 0; k < parts.GetSize(); ++k) got.push_back(parts[k]);
    EXPECT_EQ(got, c.parts) << gm::ToUtf8(c.text);
  }
}

TEST(UtiFunc, IsTempFileName) {
  struct Case {
    const WCHAR* path;
    bool temp;
  };
  // The dot is required and case is ignored; a name that is nothing but the extension counts as
  // temporary.
  for (const Case& c : {Case{_T("C:\\Temp\\GRM1A2B.TMP"), true}, {_T("book.tmp"), true}, {_T(".Tmp"), true},
                        {_T("book.tmpx"), false}, {_T("tmp"), false}, {_T(""), false}})
    EXPECT_EQ(CUtiFunc::IsTempFileName(c.path), c.temp) << gm::ToUtf8(c.path);
  EXPECT_FALSE(CUtiFunc::IsTempFileName(nullptr));
}

TEST(UtiFunc, MakeTempFileNameCreatesAFreshEmptyFile) {
  CString first = CUtiFunc::MakeTempFileName(_T("GRM"));
  CString second = CUtiFunc::MakeTempFileName(_T("GRM"));
  ASSERT_FALSE(first.IsEmpty());
  // Both calls use the same prefix, so the names can differ only in the part generated after it.
  EXPECT_NE(first, second);
  std::filesystem::path path(gm::ToUtf8(static_cast<LPCTSTR>(first)));
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  EXPECT_EQ(path.filename().string().substr(0, 3), "GRM");
  EXPECT_TRUE(CUtiFunc::IsTempFileName(first));
}

TEST(UtiFunc, MakeTempFileNameReportsFailureWithAnEmptyName) {
  WCHAR folder[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
  // A plain file where the temporary folder should be: no file can be made in it.
  std::string path = gm::ToUtf8(folder);
  while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  // The folder has to go first, because a file cannot be created under the name of an existing
  // directory.
  std::filesystem::remove_all(path);
  std::ofstream(path) << "not a folder";
  EXPECT_TRUE(CUtiFunc::MakeTempFileName(_T("GRM")).IsEmpty());
}

TEST(UtiFunc, OsNameOfThePlatform) {
  OSVERSIONINFOEXW osvi{};
  // GetVersionExW reads this size to learn which structure it was given, so it must be set before
  // the call.
  osvi.dwOSVersionInfoSize = sizeof osvi;
  ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&osvi)));
  SYSTEM_INFO info{};
  GetNativeSystemInfo(&info);
  // The platform reports a Windows 7 workstation; the edition is named only off x64.
  CString expected = info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ? _T("Windows 7 ")
                                                                                  : _T("Windows 7 Professional ");
  EXPECT_EQ(CUtiFunc::GetOsName(), expected);
}

TEST(UtiFunc, CommonAddInsFolderEndsWithOneBackslash) {
  CString folder;
  ASSERT_TRUE(CUtiFunc::GetCommonAddInsFolder(folder));
  // 17 is the length of the expected ending: 9 + 1 + 6 + 1 characters.
  EXPECT_EQ(folder.Right(17), _T("Microsoft\\AddIns\\"));
  EXPECT_EQ(folder.Find(_T("\\\\")), -1);
  EXPECT_EQ(folder.Find(_T("/\\")), -1);
}

class ReleaseServices : public AcDbHostApplicationServices {
 public:
  ReleaseServices(int major, int minor) : m_major(major), m_minor(minor) {}
  int releaseMajorVersion() const override { return m_major; }
  int releaseMinorVersion() const override { return m_minor; }

 private:
  int m_major, m_minor;
};

TEST(UtiFunc, HostVersionText) {
  ReleaseServices r19(19, 1), r20(20, 1);
  acdbSetHostApplicationServices(&r19);
  EXPECT_EQ(CUtiFunc::GetHostVersionText(), _T("AutoCAD 2014"));
  acdbSetHostApplicationServices(&r20);
  EXPECT_EQ(CUtiFunc::GetHostVersionText(), _T("AutoCAD 2017"));
  // The installed services are locals of this test, so the global pointer is cleared before they
  // are destroyed.
  acdbSetHostApplicationServices(nullptr);
}

}  // namespace
