// System time, file times and waiting.
#include <gm/Utf.h>
#include <tchar.h>
#include <winbase.h>

#include <algorithm>

#include <chrono>
#include <ctime>
#include <thread>

namespace {

// Both the Windows file time and the Unix counts in this code use steps of 100 ns, ten million to
// the second.
constexpr int64_t kTicksPerSecond = 10000000;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kEpochDifference = 11644473600;

// Days from 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day falls at the very end, where it shifts no other month.
  y -= m <= 2;
  // Division truncates toward zero, so a negative year is first moved down by 399 to get the
  // floor; yoe then stays within 0 to 399.
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Months run from 0 for March to 11 for February. The -3 wraps in unsigned arithmetic and still
  // gives the right sum. April is 1, and (153 * 1 + 2) / 5 = 31 days lie before it.
  unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
  // 2000-03-01 era is 5 and doe is 0, which gives 730485 - 719468 = 11017.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Undoes DaysFromCivil step by step, with the same years that start in March.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. For the last day of an era, 146096 - 100 + 4 -
  // 1 = 145999 gives year 399; without the correction it would give 400.
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February go back to the calendar year that follows their March.
  y += m <= 2;
}

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The epoch is moved to 1601 and the count split into two halves, so that the calendar work stays
// in FileTimeToSystemTime alone.
void FromUnixTicks(int64_t unixTicks, LPSYSTEMTIME out) {
  int64_t ticks = unixTicks + kEpochDifference * kTicksPerSecond;
  FILETIME ft{static_cast<DWORD>(ticks), static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32)};
  FileTimeToSystemTime(&ft, out);
}

int64_t UnixTicksNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
             .count() /
         100;
}

}  // namespace

BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime) {
  if (!lpFileTime || !lpSystemTime) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  uint64_t ticks = (static_cast<uint64_t>(lpFileTime->dwHighDateTime) << 32) | lpFileTime->dwLowDateTime;
  // With the top bit set the count would turn negative as a signed number, so it is refused.
  if (ticks > 0x7FFFFFFFFFFFFFFFull) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t seconds = static_cast<int64_t>(ticks / kTicksPerSecond) - kEpochDifference;
  // Rounds down for times before 1970 too, so that the second of the day is not negative: second
  // -1 becomes day -1, second 86399.
  int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  int64_t secondOfDay = seconds - days * 86400;
  int64_t year = 0;
  unsigned month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  lpSystemTime->wYear = static_cast<WORD>(year);
  lpSystemTime->wMonth = static_cast<WORD>(month);
  lpSystemTime->wDay = static_cast<WORD>(day);
  // The remainder lies within -6 to 6, and adding 4 + 7 makes it positive before the second
  // modulo. Day -134774, 1601-01-01, gives (-3 + 11) % 7 = 1, a Monday.
  lpSystemTime->wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  lpSystemTime->wHour = static_cast<WORD>(secondOfDay / 3600);
  lpSystemTime->wMinute = static_cast<WORD>(secondOfDay / 60 % 60);
  lpSystemTime->wSecond = static_cast<WORD>(secondOfDay % 60);
  lpSystemTime->wMilliseconds = static_cast<WORD>(ticks % kTicksPerSecond / 10000);
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime) {
  static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const SYSTEMTIME* st = lpSystemTime;
  // The order of the tests matters: the pointers are checked before they are read, and the month
  // before it indexes kDays. February gains a day when IsLeap yields 1. wDayOfWeek is not looked
  // at.
  bool valid = st && lpFileTime && st->wYear >= 1601 && st->wYear <= 30827 && st->wMonth >= 1 && st->wMonth <= 12 &&
               st->wDay >= 1 && st->wDay <= kDays[st->wMonth - 1] + (st->wMonth == 2 && IsLeap(st->wYear)) &&
               st->wHour < 24 && st->wMinute < 60 && st->wSecond < 60 && st->wMilliseconds < 1000;
  if (!valid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t seconds = DaysFromCivil(st->wYear, st->wMonth, st->wDay) * 86400 + st->wHour * 3600 + st->wMinute * 60 +
                    st->wSecond + kEpochDifference;
  // The highest year let through, 30827, keeps the count below the limit that FileTimeToSystemTime
  // sets.
  uint64_t ticks = static_cast<uint64_t>(seconds) * kTicksPerSecond + st->wMilliseconds * 10000ull;
  lpFileTime->dwLowDateTime = static_cast<DWORD>(ticks);
  lpFileTime->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return TRUE;
}

void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime) {
  uint64_t ticks = static_cast<uint64_t>(UnixTicksNow() + kEpochDifference * kTicksPerSecond);
  lpSystemTimeAsFileTime->dwLowDateTime = static_cast<DWORD>(ticks);
  lpSystemTimeAsFileTime->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
}

void GetSystemTime(LPSYSTEMTIME lpSystemTime) { FromUnixTicks(UnixTicksNow(), lpSystemTime); }

void GetLocalTime(LPSYSTEMTIME lpSystemTime) {
  int64_t ticks = UnixTicksNow();
  time_t seconds = static_cast<time_t>(ticks / kTicksPerSecond);
  struct tm local {};
  localtime_r(&seconds, &local);
  // tm_gmtoff is the zone's offset in seconds east of UTC at that moment, daylight saving
  // included. The shifted count is then split as if it were UTC.
  FromUnixTicks(ticks + static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond, lpSystemTime);
}

void Sleep(DWORD dwMilliseconds) {
  if (dwMilliseconds == 0)
    std::this_thread::yield();
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}

size_t wcsftime(WCHAR* strDest, size_t maxsize, const WCHAR* format, const struct tm* timeptr) {
  if (!strDest || maxsize == 0) return 0;
  // From here on, every return of 0 leaves the caller an empty, terminated string.
  strDest[0] = 0;
  if (!format || !timeptr) return 0;
  std::string pattern = gm::ToUtf8(format);
  // strftime gives 0 both for an empty result and for one too long: grow until it fits
  // or passes what the caller can take (at most four bytes per unit).
  for (size_t room = 64;; room *= 2) {
    std::string out(room, '\0');
    size_t n = std::strftime(out.data(), room, pattern.c_str(), timeptr);
    if (n > 0 || pattern.empty()) {
      std::u16string wide = gm::FromUtf8(out.substr(0, n));
      // The terminator needs a unit of its own, so a text of exactly maxsize units is too long.
      if (wide.size() >= maxsize) return 0;
      std::copy(wide.begin(), wide.end(), strDest);
      strDest[wide.size()] = 0;
      return wide.size();
    }
    // With maxsize 10 the limit is 104: rooms of 64 and 128 are tried, then it gives up. A format
    // whose result really is empty ends here as well.
    if (room > maxsize * 4 + 64) return 0;
  }
}
