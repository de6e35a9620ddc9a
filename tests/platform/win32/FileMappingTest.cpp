// Named file mappings over the paging file, the handles that hold them, the views'
// sizes as VirtualQuery reports them, and registered window messages.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

const WCHAR* const kName = _T("44B6A251-3F73-4f4b-8A23-F17A5E2A3C5D");

// INVALID_HANDLE_VALUE asks for a mapping backed by the paging file. The size fills the low half
// only, the high half being 0.
HANDLE CreateNamed(DWORD size, const WCHAR* name = kName, DWORD protect = PAGE_READWRITE | SEC_COMMIT) {
  return CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, protect, 0, size, name);
}

// Gives 0 when the query fails, which no mapped view can report.
SIZE_T RegionSize(const void* view) {
  MEMORY_BASIC_INFORMATION info{};
  return VirtualQuery(view, &info, sizeof info) == sizeof info ? info.RegionSize : 0;
}

TEST(FileMapping, ViewsOfOneNameShareTheirBytes) {
  HANDLE hWriter = CreateNamed(84);
  ASSERT_NE(nullptr, hWriter);
  // Shows that the name was new. An existing name gives a handle as well, and only the error code
  // tells the two apart.
  EXPECT_EQ(DWORD{ERROR_SUCCESS}, GetLastError());
  // A length of zero maps everything up to the end of the mapping.
  auto* pWrite = static_cast<WCHAR*>(MapViewOfFile(hWriter, FILE_MAP_WRITE, 0, 0, 0));
  ASSERT_NE(nullptr, pWrite);
  // Six letters and the terminating zero make 14 bytes.
  std::memcpy(pWrite, u"layers", 14);

  HANDLE hReader = OpenFileMappingW(FILE_MAP_READ, FALSE, kName);
  ASSERT_NE(nullptr, hReader);
  const auto* pRead = static_cast<const WCHAR*>(MapViewOfFile(hReader, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(nullptr, pRead);
  EXPECT_EQ(std::u16string(u"layers"), pRead);
  // A view covers whole pages; what lies beyond the mapping's size reads as zero.
  EXPECT_EQ(SIZE_T{4096}, RegionSize(pRead));
  // Index 2047 is the last two-byte character of a 4096-byte page, far beyond the 84 bytes asked
  // for.
  EXPECT_EQ(0, pRead[2047]);
  MEMORY_BASIC_INFORMATION info{};
  // An address inside the view still leads back to where the view begins.
  ASSERT_EQ(sizeof info, VirtualQuery(pRead + 10, &info, sizeof info));
  EXPECT_EQ(static_cast<const void*>(pRead), info.AllocationBase);
  EXPECT_EQ(DWORD{PAGE_READONLY}, info.Protect);
  EXPECT_EQ(DWORD{MEM_MAPPED}, info.Type);

  // The mapping outlives its handles while a view is mapped, and goes with the last view.
  EXPECT_TRUE(CloseHandle(hWriter));
  EXPECT_TRUE(CloseHandle(hReader));
  // Both handles are closed by now, yet a write through one view must show in the other.
  pWrite[0] = u'L';
  EXPECT_EQ(u'L', pRead[0]);
  HANDLE hAgain = OpenFileMappingW(FILE_MAP_READ, FALSE, kName);
  EXPECT_NE(nullptr, hAgain) << "still named";
  // This handle would keep the mapping alive after the views are gone.
  CloseHandle(hAgain);
  EXPECT_TRUE(UnmapViewOfFile(pWrite));
  EXPECT_TRUE(UnmapViewOfFile(pRead));
}

TEST(FileMapping, AnExistingNameKeepsItsOwnSize) {
  HANDLE hFirst = CreateNamed(16, _T("SizeKept"));
  ASSERT_NE(nullptr, hFirst);
  HANDLE hSecond = CreateNamed(3 * 4096, _T("SizeKept"));
  ASSERT_NE(nullptr, hSecond);
  // The second call opens the existing mapping and ignores its own size; this code is the sign of
  // it.
  EXPECT_EQ(DWORD{ERROR_ALREADY_EXISTS}, GetLastError());
  EXPECT_NE(hFirst, hSecond);
  void* pView = MapViewOfFile(hSecond, FILE_MAP_WRITE, 0, 0, 0);
  ASSERT_NE(nullptr, pView);
  EXPECT_EQ(SIZE_T{4096}, RegionSize(pView)) << "the first caller's size, not the second's";
  EXPECT_EQ(nullptr, MapViewOfFile(hSecond, FILE_MAP_READ, 0, 0, 4096 + 1));
  EXPECT_EQ(DWORD{ERROR_ACCESS_DENIED}, GetLastError()) << "beyond the mapping";
  EXPECT_TRUE(UnmapViewOfFile(pView));
  // 5000 bytes round up to two pages, 8192 bytes. Address 4100 lies in the second page, which
  // starts at 4096, so 4096 bytes remain from there.
  HANDLE hPages = CreateNamed(5000, _T("TwoPages"));
  const auto* pPages = static_cast<const BYTE*>(MapViewOfFile(hPages, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(nullptr, pPages);
  EXPECT_EQ(SIZE_T{8192}, RegionSize(pPages));
  EXPECT_EQ(SIZE_T{4096}, RegionSize(pPages + 4100)) << "from the page that holds the address";
  EXPECT_TRUE(UnmapViewOfFile(pPages));
  EXPECT_TRUE(CloseHandle(hPages));
  EXPECT_TRUE(CloseHandle(hFirst));
  EXPECT_TRUE(CloseHandle(hSecond));
  EXPECT_EQ(nullptr, OpenFileMappingW(FILE_MAP_READ, FALSE, _T("SizeKept"))) << "gone with its last handle";
  EXPECT_EQ(DWORD{ERROR_FILE_NOT_FOUND}, GetLastError());
}

TEST(FileMapping, RefusedRequests) {
  HANDLE hReadOnly = CreateNamed(100, _T("ReadOnly"), PAGE_READONLY);
  ASSERT_NE(nullptr, hReadOnly);
  HANDLE hWritable = CreateNamed(100, _T("Writable"));
  HANDLE hReadOfWritable = OpenFileMappingW(FILE_MAP_READ, FALSE, _T("Writable"));
  ASSERT_TRUE(hWritable && hReadOfWritable);
  // Ordinary stack memory, for the row that unmaps an address no mapping returned.
  const BYTE notAView[16] = {};

  // The handle is closed on purpose and its value kept for the last two rows. The mapping itself
  // lives on through hReadOnly.
  HANDLE hClosed = OpenFileMappingW(FILE_MAP_READ, FALSE, _T("ReadOnly"));
  CloseHandle(hClosed);
  struct Case {
    const char* what;
    // Returns true when the request succeeds, so a refusal is false in every row. The lambdas
    // capture by reference and must run while the handles above are in scope.
    std::function<bool()> request;
    DWORD error;
  };
  const Case cases[] = {
      {"write view of a read-only mapping", [&] { return MapViewOfFile(hReadOnly, FILE_MAP_WRITE, 0, 0, 0) != nullptr; },
       ERROR_ACCESS_DENIED},
      {"write view through a read handle",
       [&] { return MapViewOfFile(hReadOfWritable, FILE_MAP_WRITE, 0, 0, 0) != nullptr; }, ERROR_ACCESS_DENIED},
      {"open a read-only mapping for writing",
       [&] { return OpenFileMappingW(FILE_MAP_WRITE, FALSE, _T("ReadOnly")) != nullptr; }, ERROR_ACCESS_DENIED},
      {"unaligned offset", [&] { return MapViewOfFile(hWritable, FILE_MAP_READ, 0, 4096, 0) != nullptr; },
       ERROR_MAPPED_ALIGNMENT},
      {"paging file section of no size", [&] { return CreateNamed(0, _T("Empty")) != nullptr; },
       ERROR_INVALID_PARAMETER},
      {"a name nobody created", [&] { return OpenFileMappingW(FILE_MAP_READ, FALSE, _T("Nobody")) != nullptr; },
       ERROR_FILE_NOT_FOUND},
      {"a section over a file",
       [&] {
         // A handle other than INVALID_HANDLE_VALUE asks for a mapping over a file, which is
         // expected to be refused here.
         return CreateFileMappingW(reinterpret_cast<HANDLE>(0x1234), nullptr, PAGE_READWRITE, 0, 10, nullptr) !=
                nullptr;
       },
       ERROR_CALL_NOT_IMPLEMENTED},
      {"unmapping an address that is no view", [&] { return UnmapViewOfFile(notAView) != FALSE; },
       ERROR_INVALID_ADDRESS},
      {"a buffer too small for the description", [&] { return VirtualQuery(notAView, nullptr, 0) != 0; },
       ERROR_BAD_LENGTH},
      {"a closed handle", [&] { return CloseHandle(hClosed) != FALSE; }, ERROR_INVALID_HANDLE},
      {"a view through a closed handle", [&] { return MapViewOfFile(hClosed, FILE_MAP_READ, 0, 0, 0) != nullptr; },
       ERROR_INVALID_HANDLE},
  };
  for (const Case& c : cases) {
    // Clears the code of the row before. The last two rows expect the same error, so a stale one
    // could otherwise pass.
    SetLastError(0);
    EXPECT_FALSE(c.request()) << c.what;
    EXPECT_EQ(c.error, GetLastError()) << c.what;
  }
  EXPECT_TRUE(CloseHandle(hReadOnly));
  EXPECT_TRUE(CloseHandle(hWritable));
  EXPECT_TRUE(CloseHandle(hReadOfWritable));
}

TEST(FileMapping, ReadOnlyViewsCannotBeWritten) {
  HANDLE hMapping = CreateNamed(10, _T("Guarded"));
  ASSERT_NE(nullptr, hMapping);
  // Volatile keeps the compiler from dropping the store that the death test depends on.
  auto* pView = static_cast<volatile char*>(MapViewOfFile(hMapping, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(nullptr, pView);
  // The write runs in a child process, which dies of it; this process goes on and still has the
  // view to unmap.
  EXPECT_DEATH(pView[0] = 1, "");
  UnmapViewOfFile(const_cast<char*>(pView));
  CloseHandle(hMapping);
}

TEST(RegisteredMessages, OneNumberPerTextWhateverItsCase) {
  const UINT first = RegisterWindowMessageW(_T("GridmereSignal"));
  // Registered messages lie from 0xC000 to 0xFFFF, apart from the numbers that windows define for
  // themselves.
  EXPECT_GE(first, 0xC000u);
  EXPECT_LE(first, 0xFFFFu);
  EXPECT_EQ(first, RegisterWindowMessageW(_T("GRIDMERESIGNAL")));
  EXPECT_NE(first, RegisterWindowMessageW(_T("GridmereSignal2")));
  EXPECT_EQ(0u, RegisterWindowMessageW(_T("")));
  EXPECT_EQ(DWORD{ERROR_INVALID_PARAMETER}, GetLastError());
}

}  // namespace
