// Modules: the executable, this platform as "kernel32.dll", and a loaded module.
#include <windows.h>

#include <gm/Utf.h>
#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>

namespace {

// Uses the returned length, so a failed call, which returns 0, gives an empty string and the unset
// buffer is not read.
std::u16string FileOf(HMODULE module) {
  WCHAR path[4096];
  DWORD n = GetModuleFileNameW(module, path, 4096);
  return std::u16string(path, n);
}

TEST(Modules, ExecutableAndKernel32) {
  char exe[PATH_MAX];
  // readlink adds no terminator, so the string below is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  std::u16string self = gm::FromUtf8(std::string(exe, static_cast<size_t>(n)));
  EXPECT_EQ(self, FileOf(nullptr));
  HMODULE program = GetModuleHandleW(nullptr);
  ASSERT_NE(nullptr, program);
  // The null handle and the program's own handle must name the same file.
  EXPECT_EQ(self, FileOf(program));

  HMODULE kernel = GetModuleHandleW(_T("KERNEL32.DLL"));
  ASSERT_NE(nullptr, kernel);
  EXPECT_NE(std::u16string::npos, FileOf(kernel).find(_T("libgm_win32")));
  // The name works in any case and without ".dll", and loading it again returns the same handle.
  // The FreeLibrary below balances this load, and the handle is still used afterwards.
  EXPECT_EQ(kernel, LoadLibraryW(_T("kernel32")));
  EXPECT_TRUE(FreeLibrary(kernel));
  using Fn = void (*)(LPSYSTEM_INFO);
  auto native = reinterpret_cast<Fn>(GetProcAddress(kernel, "GetNativeSystemInfo"));
  ASSERT_NE(nullptr, native);
  SYSTEM_INFO info{};
  native(&info);
  // The structure was zeroed, so a nonzero count proves that the looked-up function really ran.
  EXPECT_NE(0u, info.dwNumberOfProcessors);
  EXPECT_EQ(nullptr, GetProcAddress(kernel, "NoSuchFunction"));
  EXPECT_EQ(DWORD{ERROR_PROC_NOT_FOUND}, GetLastError());
}

TEST(Modules, LoadFindCallFree) {
  std::u16string path = gm::FromUtf8(GM_TEST_MODULE);
  EXPECT_EQ(nullptr, GetModuleHandleW(_T("gmtestmodule")));
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  ASSERT_NE(nullptr, module);
  EXPECT_EQ(module, GetModuleHandleW(_T("GmTestModule")));  // ".dll" is implied
  EXPECT_EQ(module, GetModuleHandleW(_T("gmtestmodule.dll")));
  EXPECT_EQ(path, FileOf(module));
  auto answer = reinterpret_cast<int (*)()>(GetProcAddress(module, "GmTestModuleAnswer"));
  ASSERT_NE(nullptr, answer);
  EXPECT_EQ(42, answer());
  // The only load is balanced here, so the module is no longer found by name, and the answer
  // pointer must not be called after this.
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(nullptr, GetModuleHandleW(_T("gmtestmodule.dll")));
}

TEST(Modules, Failures) {
  EXPECT_EQ(nullptr, LoadLibraryW(_T("/no/such/module.dll")));
  EXPECT_EQ(DWORD{ERROR_MOD_NOT_FOUND}, GetLastError());
  EXPECT_EQ(nullptr, GetModuleHandleW(_T("nothing-like-this.dll")));
  EXPECT_EQ(DWORD{ERROR_MOD_NOT_FOUND}, GetLastError());
  // The flag itself is refused, with a different error from that of a module that can't be found.
  EXPECT_EQ(nullptr, LoadLibraryExW(_T("x.dll"), nullptr, 0x2 /* as a data file */));
  EXPECT_EQ(DWORD{ERROR_CALL_NOT_IMPLEMENTED}, GetLastError());
  // A short buffer: cut, terminated, its size returned.
  WCHAR small[5];
  // The cut name is four characters and a terminator, but the result is the full 5, which tells it
  // from a name that fits.
  EXPECT_EQ(DWORD{5}, GetModuleFileNameW(nullptr, small, 5));
  EXPECT_EQ(DWORD{ERROR_INSUFFICIENT_BUFFER}, GetLastError());
  EXPECT_EQ(DWORD{4}, wcslen(small));
}

}  // namespace
