// Special folders and item lists from the shell.
#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

#include <gm/Utf.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ShellFolders, KnownFoldersLieInThePlatformFolder) {
  struct Case {
    int csidl;
    const char* folder;
  };
  // The second entry has CSIDL_FLAG_CREATE mixed into the folder number. Both shell calls have to
  // separate the flag from the number to find the folder.
  const Case cases[] = {{CSIDL_PERSONAL, "Documents"},
                        {CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE, "ProgramData"},
                        {CSIDL_APPDATA, "AppData/Roaming"},
                        {CSIDL_LOCAL_APPDATA, "AppData/Local"}};
  for (const Case& c : cases) {
    std::string expected = gmtest::CurrentPlatformFolder() + "/" + c.folder;
    LPITEMIDLIST pidl = nullptr;
    ASSERT_EQ(S_OK, SHGetSpecialFolderLocation(nullptr, c.csidl, &pidl)) << c.folder;
    WCHAR path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDListW(pidl, path));
    EXPECT_EQ(gm::FromUtf8(expected), path);
    // The folder must exist on disk after the lookup, also for the entries that do not pass the
    // create flag.
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    ILFree(pidl);
    // The direct route, without an item list, must give the same path as the route through one. It
    // overwrites the same buffer, so the first path has to be checked before.
    ASSERT_EQ(S_OK, SHGetFolderPathW(nullptr, c.csidl, nullptr, SHGFP_TYPE_CURRENT, path));
    EXPECT_EQ(gm::FromUtf8(expected), path);
  }
}

TEST(ShellFolders, UnknownFolderIsRefused) {
  // Starts as a non-null dummy, so the null check below proves that the failing call cleared it.
  LPITEMIDLIST pidl = reinterpret_cast<LPITEMIDLIST>(1);
  EXPECT_EQ(E_INVALIDARG, SHGetSpecialFolderLocation(nullptr, 0x0014 /* fonts */, &pidl));
  EXPECT_EQ(nullptr, pidl);
  WCHAR path[MAX_PATH];
  EXPECT_FALSE(SHGetPathFromIDListW(nullptr, path));
}

// What the add-in does for its Documents folder: allocator, item list, path, free.
TEST(ShellFolders, ItemListsComeFromTheTaskAllocator) {
  IMalloc* malloc = nullptr;
  ASSERT_EQ(S_OK, SHGetMalloc(&malloc));
  IMalloc* task = nullptr;
  ASSERT_EQ(S_OK, CoGetMalloc(MEMCTX_TASK, &task));
  // Both calls hand out the same allocator object, but each one gives its own reference, hence the
  // two Release calls below.
  EXPECT_EQ(task, malloc);
  LPITEMIDLIST pidl = nullptr;
  ASSERT_EQ(S_OK, SHGetSpecialFolderLocation(nullptr, CSIDL_PERSONAL, &pidl));
  WCHAR path[MAX_PATH];
  ASSERT_TRUE(SHGetPathFromIDListW(pidl, path));
  EXPECT_GT(malloc->GetSize(pidl), 0u);
  // The list goes back to the allocator it came from, while the test still holds its references.
  malloc->Free(pidl);
  malloc->Release();
  task->Release();
  // And CoTaskMemFree takes them too.
  ASSERT_EQ(S_OK, SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &pidl));
  CoTaskMemFree(pidl);
}

}  // namespace
