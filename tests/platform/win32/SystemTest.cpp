// Version, processor, error texts, time, debug output and message boxes.
#include <windows.h>

#include <gm/MessageBoxHook.h>
#include <gm/Utf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

TEST(System, VersionChecksTheStructureSize) {
  struct Case {
    DWORD size;
    BOOL ok;
  };
  // Exactly two sizes are accepted, the plain and the extended structure. One byte less or four
  // bytes more is refused.
  const Case cases[] = {{sizeof(OSVERSIONINFOW), TRUE},
                        {sizeof(OSVERSIONINFOEXW), TRUE},
                        {0, FALSE},
                        {sizeof(OSVERSIONINFOW) - 1, FALSE},
                        {sizeof(OSVERSIONINFOEXW) + 4, FALSE}};
  for (const Case& c : cases) {
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = c.size;
    EXPECT_EQ(c.ok, GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&info))) << c.size;
    if (!c.ok) {
      EXPECT_EQ(DWORD{ERROR_INSUFFICIENT_BUFFER}, GetLastError());
    }
  }
  OSVERSIONINFOEXW info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&info)));
  // The reported system is fixed and does not depend on the host: version 6.1, build 7601 with
  // Service Pack 1, which is Windows 7.
  EXPECT_EQ(6u, info.dwMajorVersion);
  EXPECT_EQ(1u, info.dwMinorVersion);
  EXPECT_EQ(7601u, info.dwBuildNumber);
  EXPECT_EQ(DWORD{VER_PLATFORM_WIN32_NT}, info.dwPlatformId);
  EXPECT_EQ(std::u16string(_T("Service Pack 1")), info.szCSDVersion);
  EXPECT_EQ(BYTE{VER_NT_WORKSTATION}, info.wProductType);
  EXPECT_EQ(WORD{VER_SUITE_SINGLEUSERTS}, info.wSuiteMask);
  // The plain structure is filled without touching what lies beyond it.
  info = {};
  info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
  // wSuiteMask exists only in the extended structure. Since the call is given the plain size, this
  // marker has to survive; filling the whole extended structure would overwrite it.
  info.wSuiteMask = 0x7777;
  ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&info)));
  EXPECT_EQ(WORD{0x7777}, info.wSuiteMask);
}

TEST(System, ProcessorArchitecture) {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
#if defined(__x86_64__)
  EXPECT_EQ(WORD{PROCESSOR_ARCHITECTURE_AMD64}, info.wProcessorArchitecture);
#endif
  EXPECT_GT(info.dwPageSize, 0u);
  // Address space is handed out in steps of 64 KB, so this value is fixed, while the page size
  // only has to be above zero.
  EXPECT_EQ(65536u, info.dwAllocationGranularity);
}

TEST(System, FormatMessageTexts) {
  struct Case {
    DWORD code;
    const WCHAR* text;
  };
  // The same lookup takes plain Win32 codes and HRESULTs. An HRESULT that wraps a Win32 code gives
  // that code's text: 0x80070005 reads like error 5, access denied.
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, _T("The system cannot find the file specified.\r\n")},
      {ERROR_ACCESS_DENIED, _T("Access is denied.\r\n")},
      {static_cast<DWORD>(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)), _T("Access is denied.\r\n")},
      {static_cast<DWORD>(E_FAIL), _T("Unspecified error\r\n")},
      {static_cast<DWORD>(DISP_E_TYPEMISMATCH), _T("Type mismatch.\r\n")},
  };
  for (const Case& c : cases) {
    LPWSTR text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is really the address of a pointer,
    // which receives memory that the caller must release with LocalFree.
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, c.code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    ASSERT_NE(nullptr, text) << c.code;
    // The returned count leaves out the terminator, so it gives the length of the text directly.
    EXPECT_EQ(std::u16string(c.text), std::u16string(text, n));
    EXPECT_EQ(nullptr, LocalFree(text));
  }
  // Into the caller's buffer, too short and long enough; an unknown code.
  WCHAR buffer[64];
  // The text has 19 characters with its line end, plus a terminator. Five do not hold it, and the
  // call fails instead of cutting the text.
  EXPECT_EQ(0u, FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_ACCESS_DENIED,
                               0, buffer, 5, nullptr));
  EXPECT_EQ(DWORD{ERROR_INSUFFICIENT_BUFFER}, GetLastError());
  // FORMAT_MESSAGE_MAX_WIDTH_MASK drops the line break at the end: 19 characters less the carriage
  // return and line feed leave 17.
  EXPECT_EQ(17u, FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_MAX_WIDTH_MASK, nullptr,
                                ERROR_ACCESS_DENIED, 0, buffer, 64, nullptr));
  EXPECT_EQ(std::u16string(_T("Access is denied.")), buffer);
  EXPECT_EQ(0u, FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 0x12345, 0, buffer, 64, nullptr));
  EXPECT_EQ(DWORD{ERROR_MR_MID_NOT_FOUND}, GetLastError());
}

TEST(System, FileTimesAndSystemTimes) {
  struct Case {
    SYSTEMTIME st;
    uint64_t ticks;
  };
  // Ticks are units of 100 ns since 1601-01-01. From there to 1970 are 11644473600 seconds, times
  // 10000000 gives the second value. The third SYSTEMTIME member is the day of the week, with
  // Sunday as 0; the last case is a leap day with milliseconds.
  const Case cases[] = {
      {{1601, 1, 1, 1, 0, 0, 0, 0}, 0},
      {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000ull},
      {{2000, 2, 2, 29, 12, 34, 56, 789}, 125963012967890000ull},
  };
  for (const Case& c : cases) {
    FILETIME ft{};
    ASSERT_TRUE(SystemTimeToFileTime(&c.st, &ft));
    EXPECT_EQ(c.ticks, (uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime) << c.st.wYear;
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    // SYSTEMTIME is eight 16-bit members without padding, so the bytes can be compared whole. That
    // includes the weekday, which the way back has to work out from the date.
    EXPECT_EQ(0, std::memcmp(&c.st, &back, sizeof back)) << c.st.wYear;
  }
  // 2001 is no leap year, so February 29 does not exist and the conversion must refuse it instead
  // of rolling over to March 1.
  SYSTEMTIME bad = {2001, 2, 0, 29, 0, 0, 0, 0};
  FILETIME ft{};
  EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
  EXPECT_EQ(DWORD{ERROR_INVALID_PARAMETER}, GetLastError());
  SYSTEMTIME now{};
  GetSystemTime(&now);
  EXPECT_GE(now.wYear, 2024);
}

TEST(System, UiLanguageFollowsTheLocale) {
  struct Case {
    const char* lang;
    LANGID expected;
  };
  // 0x0411 is Japanese and 0x0409 US English. German stands for a locale that falls back to
  // English.
  const Case cases[] = {{"ja_JP.UTF-8", 0x0411}, {"en_US.UTF-8", 0x0409}, {"de_DE.UTF-8", 0x0409}};
  const char* saved[] = {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
  std::string keep[3];
  // The values are copied before the environment changes, because setenv and unsetenv may
  // invalidate what getenv returned. After this the old pointers only tell whether a variable was
  // set.
  for (int i = 0; i < 3; ++i) keep[i] = saved[i] ? saved[i] : "";
  // LC_ALL and LC_MESSAGES take precedence over LANG, so either one would hide the values set in
  // the loop.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  for (const Case& c : cases) {
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(c.expected, GetUserDefaultUILanguage()) << c.lang;
  }
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (int i = 0; i < 3; ++i) {
    // A variable that was not set is removed again, not set to an empty string, so later tests
    // find the environment as it was.
    if (saved[i])
      setenv(names[i], keep[i].c_str(), 1);
    else
      unsetenv(names[i]);
  }
}

TEST(System, DebugOutputOnlyWhenTracing) {
  unsetenv("GRIDMERE_TRACE");
  testing::internal::CaptureStderr();
  OutputDebugStringW(_T("quiet\n"));
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  setenv("GRIDMERE_TRACE", "1", 1);
  testing::internal::CaptureStderr();
  OutputDebugStringW(_T("traced \u00e9\n"));
  // The text arrives as UTF-8: U+00E9 becomes the two bytes C3 A9.
  EXPECT_EQ("traced \xc3\xa9\n", testing::internal::GetCapturedStderr());
  unsetenv("GRIDMERE_TRACE");
}

TEST(MessageBoxes, UnansweredBoxesTakeTheCancelLikeButton) {
  struct Case {
    UINT type;
    int answer;
  };
  // Without a handler the answer is Cancel where the box has that button, No for Yes/No, Abort for
  // Abort/Retry/Ignore, and OK where there is nothing else. Icon and default button flags must not
  // disturb the choice.
  const Case cases[] = {
      {MB_OK | MB_ICONINFORMATION, IDOK},     {MB_OKCANCEL, IDCANCEL},
      {MB_YESNOCANCEL | MB_ICONQUESTION, IDCANCEL}, {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_RETRYCANCEL, IDCANCEL},              {MB_ABORTRETRYIGNORE | MB_ICONSTOP, IDABORT},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.answer, MessageBoxW(nullptr, _T("Save the drawing?"), _T("Veltrop Gridmere"), c.type)) << c.type;
    EXPECT_EQ("[Veltrop Gridmere] Save the drawing?\n", testing::internal::GetCapturedStderr());
  }
}

// Filled in by AnswerYes and read by the test after MessageBoxW returns, since the handler has no
// argument for passing the test's own data.
UINT g_seenType = 0;
std::u16string g_seenText;

int AnswerYes(HWND, LPCWSTR text, LPCWSTR, UINT type) {
  g_seenType = type;
  // Copies the characters, so the check does not depend on the caller's pointer after the handler
  // has returned.
  g_seenText = text;
  return IDYES;
}

TEST(MessageBoxes, HandlerAnswers) {
  gm::MessageBoxHandler previous = gm::SetMessageBoxHandler(AnswerYes);
  EXPECT_EQ(IDYES, MessageBoxW(nullptr, _T("Replace?"), nullptr, MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(UINT(MB_YESNO | MB_ICONQUESTION), g_seenType);
  EXPECT_EQ(std::u16string(_T("Replace?")), g_seenText);
  // Setting a handler returns the one it replaces. This puts the old one back and checks in the
  // same step that AnswerYes was the one installed.
  EXPECT_EQ(AnswerYes, gm::SetMessageBoxHandler(previous));
  testing::internal::CaptureStderr();
  EXPECT_EQ(IDNO, MessageBoxW(nullptr, _T("Replace?"), nullptr, MB_YESNO));
  // With the old handler back, the box is unanswered again and its text goes to standard error; a
  // null caption is shown as "Error".
  EXPECT_EQ("[Error] Replace?\n", testing::internal::GetCapturedStderr());
}

}  // namespace
