// Path helpers: both separators in, "/" out, Windows' rules otherwise.
#include <shlwapi.h>
#include <windows.h>

#include <gm/Utf.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

namespace {

std::string U8(const WCHAR* s) { return gm::ToUtf8(s); }

// Runs an in-place helper on a MAX_PATH buffer holding the input.
template <class F>
std::u16string InPlace(const WCHAR* input, F f) {
  // The helpers edit their argument, so the constant input is copied first. The returned string is
  // a copy up to the terminator, made before the buffer goes away.
  WCHAR buffer[MAX_PATH];
  wcscpy_s(buffer, MAX_PATH, input);
  f(buffer);
  return buffer;
}

TEST(Paths, FileNameAndExtension) {
  struct Case {
    const WCHAR* path;
    const WCHAR* name;
    const WCHAR* ext;
  };
  // A separator at the very end doesn't start a new name, so "C:\dir\" gives "dir\". A drive colon
  // does end the path part. The extension starts at the last dot of the last component, so the dot
  // in "my.dir/file" doesn't count, nor does one with a space after it.
  const Case cases[] = {
      {_T("C:\\dir\\file.txt"), _T("file.txt"), _T(".txt")},
      {_T("/home/u/file.tar.gz"), _T("file.tar.gz"), _T(".gz")},
      {_T("dir/sub\\name"), _T("name"), _T("")},
      {_T("C:\\dir\\"), _T("dir\\"), _T("")},
      {_T("C:file.x"), _T("file.x"), _T(".x")},
      {_T("my.dir/file"), _T("file"), _T("")},
      {_T("file. with space"), _T("file. with space"), _T("")},
      {_T(".hidden"), _T(".hidden"), _T(".hidden")},
      {_T("/"), _T("/"), _T("")},
      {_T(""), _T(""), _T("")},
  };
  // Both helpers only look at the path, so the results keep its backslashes, unlike the edits
  // below.
  for (const Case& c : cases) {
    EXPECT_EQ(std::u16string(c.name), PathFindFileNameW(c.path)) << U8(c.path);
    EXPECT_EQ(std::u16string(c.ext), PathFindExtensionW(c.path)) << U8(c.path);
  }
}

TEST(Paths, InPlaceEdits) {
  // Checks both the text left in the buffer and the returned value, as some helpers change the
  // separators and still report FALSE.
  struct Case {
    const char* what;
    const WCHAR* input;
    const WCHAR* expected;
    BOOL result;
    std::function<BOOL(LPWSTR)> edit;
  };
  auto removeFileName = [](LPWSTR p) { return PathRemoveFileSpecW(p); };
  auto addSep = [](LPWSTR p) { return static_cast<BOOL>(PathAddBackslashW(p) != nullptr); };
  auto rename = [](LPWSTR p) { return PathRenameExtensionW(p, _T(".xlsx")); };
  // This helper and PathStripPathW have no result to check, so their wrappers return a fixed TRUE.
  auto removeExt = [](LPWSTR p) {
    PathRemoveExtensionW(p);
    return TRUE;
  };
  auto strip = [](LPWSTR p) {
    PathStripPathW(p);
    return TRUE;
  };
  // The leading backslash doesn't restart the path at the root, and "sub\.." cancels out, so only
  // file.txt is added to the folder.
  auto append = [](LPWSTR p) { return PathAppendW(p, _T("\\sub\\..\\file.txt")); };
  // Removing the file name stops at a root: "/file" gives "/", and "/" itself returns FALSE. "C:\"
  // also returns FALSE, yet its separator is still turned into a slash.
  const Case cases[] = {
      {"remove file name", _T("C:\\dir\\file.txt"), _T("C:/dir"), TRUE, removeFileName},
      {"remove file name, folder", _T("/a/b/"), _T("/a/b"), TRUE, removeFileName},
      {"remove file name below root", _T("/file"), _T("/"), TRUE, removeFileName},
      {"remove file name of root", _T("/"), _T("/"), FALSE, removeFileName},
      {"remove file name of drive root", _T("C:\\"), _T("C:/"), FALSE, removeFileName},
      {"remove file name, bare name", _T("file"), _T(""), TRUE, removeFileName},
      {"add separator", _T("C:\\dir"), _T("C:/dir/"), TRUE, addSep},
      {"add separator, present", _T("/dir/"), _T("/dir/"), TRUE, addSep},
      {"add separator, empty", _T(""), _T(""), TRUE, addSep},
      {"rename extension", _T("dir\\book.xls"), _T("dir/book.xlsx"), TRUE, rename},
      {"rename without extension", _T("dir/book"), _T("dir/book.xlsx"), TRUE, rename},
      {"remove extension", _T("dir\\a.b\\c.d.e"), _T("dir/a.b/c.d"), TRUE, removeExt},
      {"strip path", _T("C:\\dir\\file.txt"), _T("file.txt"), TRUE, strip},
      {"strip path, folder", _T("C:\\dir\\"), _T("dir/"), TRUE, strip},
      {"append", _T("C:\\base"), _T("C:/base/file.txt"), TRUE, append},
      {"append to slash", _T("/base/"), _T("/base/file.txt"), TRUE, append},
  };
  for (const Case& c : cases) {
    BOOL result = FALSE;
    // InPlace drops what the helper returns, so the lambda passes the result out through a
    // captured variable.
    std::u16string out = InPlace(c.input, [&](LPWSTR p) { result = c.edit(p); });
    EXPECT_EQ(std::u16string(c.expected), out) << c.what;
    EXPECT_EQ(c.result, result) << c.what;
  }
}

TEST(Paths, BuffersAreLimitedToMaxPath) {
  // 257 characters fit the buffer of 260, but not with ".xlsx" or with a separator and "more"
  // added.
  std::u16string longName(MAX_PATH - 3, u'a');
  WCHAR buffer[MAX_PATH];
  wcscpy_s(buffer, MAX_PATH, longName.c_str());
  EXPECT_FALSE(PathRenameExtensionW(buffer, _T(".xlsx")));
  // A refused rename leaves the buffer as it was.
  EXPECT_EQ(longName, buffer);
  EXPECT_FALSE(PathAppendW(buffer, _T("more")));
  // A failed combine, in contrast, returns null and empties its output, which still held the long
  // name.
  EXPECT_EQ(nullptr, PathCombineW(buffer, longName.c_str(), _T("more")));
  EXPECT_EQ(std::u16string(), buffer);
}

TEST(Paths, CombineAndCanonicalize) {
  struct Case {
    const WCHAR* dir;
    const WCHAR* file;
    const WCHAR* expected;
  };
  // A file part with its own root or drive replaces the folder. Either part may be null. Going up
  // stops at the root, so "/a" with "../../../x" gives "/x".
  const Case combine[] = {
      {_T("C:\\a\\b"), _T("..\\c\\.\\d.txt"), _T("C:/a/c/d.txt")},
      {_T("/a/b/"), _T("c"), _T("/a/b/c")},
      {_T("/a/b"), _T("/abs/x"), _T("/abs/x")},
      {_T("/a/b"), _T("D:\\x"), _T("D:/x")},
      {_T("/a"), nullptr, _T("/a")},
      {nullptr, _T("rel\\x"), _T("rel/x")},
      {_T("/a"), _T("../../../x"), _T("/x")},
  };
  for (const Case& c : combine) {
    WCHAR out[MAX_PATH];
    ASSERT_NE(nullptr, PathCombineW(out, c.dir, c.file));
    EXPECT_EQ(std::u16string(c.expected), out);
  }
  struct Canon {
    const WCHAR* in;
    const WCHAR* out;
  };
  // In the first row "." is dropped and ".." removes name_2. A trailing slash and a leading "//"
  // are kept, and a relative path that cancels out completely becomes "/", not an empty string.
  const Canon canon[] = {
      {_T("A:\\name_1\\.\\name_2\\..\\name_3"), _T("A:/name_1/name_3")},
      {_T("A:\\name_1\\..\\name_2\\.\\name_3"), _T("A:/name_2/name_3")},
      {_T("/x/y/../../.."), _T("/")},
      {_T("a/b/../c/"), _T("a/c/")},
      {_T("a/.."), _T("/")},
      {_T("//server/share/../x"), _T("//server/x")},
  };
  for (const Canon& c : canon) {
    WCHAR out[MAX_PATH];
    ASSERT_TRUE(PathCanonicalizeW(out, c.in));
    EXPECT_EQ(std::u16string(c.out), out) << U8(c.in);
  }
}

// The attributes say whether the last part of a path is a folder. For a file the name is dropped
// before counting, so "/home/u/cad/a.dxf" as a file and "/home/u/cad" as a folder give the same
// result.
TEST(Paths, RelativePathTo) {
  struct Case {
    const WCHAR* from;
    DWORD fromAttr;
    const WCHAR* to;
    DWORD toAttr;
    BOOL ok;
    const WCHAR* expected;
  };
  const DWORD dir = FILE_ATTRIBUTE_DIRECTORY, file = FILE_ATTRIBUTE_NORMAL;
  // Each folder left behind costs one "..": from /home/u/cad/deep to /home that is three. Common
  // parts are matched without regard to case. There is no answer between different drives or when
  // a path is relative.
  const Case cases[] = {
      {_T("C:\\work\\drawing.dxf"), file, _T("C:\\work\\book.xlsx"), file, TRUE, _T("./book.xlsx")},
      {_T("C:\\work\\drawing.dxf"), file, _T("c:\\WORK\\data\\book.xlsx"), file, TRUE, _T("./data/book.xlsx")},
      {_T("/home/u/cad/a.dxf"), file, _T("/home/u/xls/b.xlsx"), file, TRUE, _T("../xls/b.xlsx")},
      {_T("/home/u/cad"), dir, _T("/home/u/xls/b.xlsx"), file, TRUE, _T("../xls/b.xlsx")},
      {_T("/home/u/cad/deep"), dir, _T("/home"), dir, TRUE, _T("../../..")},
      {_T("/a/b"), dir, _T("/a/b"), dir, TRUE, _T(".")},
      {_T("/a/x.dxf"), file, _T("/b/y.xlsx"), file, TRUE, _T("../b/y.xlsx")},
      {_T("C:\\a\\x.dxf"), file, _T("D:\\a\\y.xlsx"), file, FALSE, _T("")},
      {_T("/a/x.dxf"), file, _T("rel/y.xlsx"), file, FALSE, _T("")},
      {_T("one/x.dxf"), file, _T("two/y.xlsx"), file, FALSE, _T("")},
  };
  for (const Case& c : cases) {
    // Filled beforehand, because a failed call must leave an empty string and not the old text.
    WCHAR out[MAX_PATH] = u"junk";
    EXPECT_EQ(c.ok, PathRelativePathToW(out, c.from, c.fromAttr, c.to, c.toAttr)) << U8(c.from) << " " << U8(c.to);
    EXPECT_EQ(std::u16string(c.expected), out) << U8(c.from) << " " << U8(c.to);
  }
}

TEST(Paths, IsRelative) {
  EXPECT_TRUE(PathIsRelativeW(_T("a\\b")));
  // An empty path counts as relative, but a drive letter is enough to make a path not relative,
  // even without a separator, as in "c:a" below.
  EXPECT_TRUE(PathIsRelativeW(_T("")));
  EXPECT_FALSE(PathIsRelativeW(_T("/a")));
  EXPECT_FALSE(PathIsRelativeW(_T("\\a")));
  EXPECT_FALSE(PathIsRelativeW(_T("C:\\a")));
  EXPECT_FALSE(PathIsRelativeW(_T("c:a")));
}

TEST(Paths, SplitPath) {
  struct Case {
    const WCHAR* path;
    const WCHAR* drive;
    const WCHAR* dir;
    const WCHAR* fname;
    const WCHAR* ext;
  };
  // The drive keeps its colon, the folder its last separator and the extension its dot. Only the
  // last dot splits, so "file.name.xlsx" has the name "file.name", and ".rc" is all extension with
  // an empty name.
  const Case cases[] = {
      {_T("C:\\dir\\sub/file.name.xlsx"), _T("C:"), _T("/dir/sub/"), _T("file.name"), _T(".xlsx")},
      {_T("/home/u/file"), _T(""), _T("/home/u/"), _T("file"), _T("")},
      {_T("file.txt"), _T(""), _T(""), _T("file"), _T(".txt")},
      {_T("dir.d\\"), _T(""), _T("dir.d/"), _T(""), _T("")},
      {_T(".rc"), _T(""), _T(""), _T(""), _T(".rc")},
  };
  for (const Case& c : cases) {
    WCHAR drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    _wsplitpath(c.path, drive, dir, fname, ext);
    EXPECT_EQ(std::u16string(c.drive), drive) << U8(c.path);
    EXPECT_EQ(std::u16string(c.dir), dir) << U8(c.path);
    EXPECT_EQ(std::u16string(c.fname), fname) << U8(c.path);
    EXPECT_EQ(std::u16string(c.ext), ext) << U8(c.path);
    // A part that isn't wanted is passed as null with size 0, here the name, and the others are
    // still filled.
    ASSERT_EQ(0, _wsplitpath_s(c.path, drive, _MAX_DRIVE, dir, _MAX_DIR, nullptr, 0, ext, _MAX_EXT));
    EXPECT_EQ(std::u16string(c.dir), dir) << U8(c.path);
  }
  WCHAR fname[4] = u"xyz", ext[8];
  // The eight letters of "longname" don't fit in 4 characters. The failure clears all the given
  // buffers, including the extension, which would have fitted.
  EXPECT_EQ(ERANGE, _wsplitpath_s(_T("/d/longname.txt"), nullptr, 0, nullptr, 0, fname, 4, ext, 8));
  EXPECT_EQ(std::u16string(), fname);
  EXPECT_EQ(std::u16string(), ext);
  // A null buffer with a size other than 0 is a contradiction and is refused, as is a null path
  // below.
  EXPECT_EQ(EINVAL, _wsplitpath_s(_T("x"), nullptr, 3, nullptr, 0, nullptr, 0, nullptr, 0));
  EXPECT_EQ(EINVAL, _wsplitpath_s(nullptr, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
}

TEST(Paths, MakePath) {
  WCHAR path[_MAX_PATH];
  // The missing pieces are added: the colon after the drive, the separator after the folder and
  // the dot before the extension. The next call has them already, and they are not doubled.
  _wmakepath(path, _T("C"), _T("\\dir\\sub"), _T("file"), _T("xlsx"));
  EXPECT_EQ(std::u16string(_T("C:/dir/sub/file.xlsx")), path);
  _wmakepath(path, nullptr, _T("/dir/"), _T("file"), _T(".txt"));
  EXPECT_EQ(std::u16string(_T("/dir/file.txt")), path);
  WCHAR small[8];
  // "/dir/file.txt" needs 14 characters with its terminator, so 8 are too few, and the output is
  // emptied instead of being cut.
  EXPECT_EQ(ERANGE, _wmakepath_s(small, 8, nullptr, _T("/dir/"), _T("file"), _T(".txt")));
  EXPECT_EQ(std::u16string(), small);
}

}  // namespace
