// The temporary folder and unique temporary files.
#include <gm/NativePath.h>
#include <gm/PlatformFolder.h>
#include <gm/Utf.h>
#include <tchar.h>
#include <winbase.h>

#include "StringOut.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer) {
  std::string folder = gm::PlatformFolder() + "/temp";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return gm::CopyOut(gm::FromUtf8(folder + "/"), lpBuffer, nBufferLength);
}

UINT GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique, LPWSTR lpTempFileName) {
  if (!lpPathName || !lpTempFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string folder(lpPathName);
  if (folder.size() > MAX_PATH - 14) {
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return 0;
  }
  for (char16_t& c : folder)
    if (c == u'\\') c = u'/';
  if (!folder.empty() && folder.back() != u'/') folder += u'/';
  std::u16string prefix = lpPrefixString ? std::u16string(lpPrefixString).substr(0, 3) : std::u16string();
  auto nameFor = [&](UINT number) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", number);
    return folder + prefix + gm::FromUtf8(hex) + u".TMP";
  };
  // A given number only names the file; the caller creates it.
  if (uUnique != 0) {
    wcscpy_s(lpTempFileName, MAX_PATH, nameFor(uUnique & 0xFFFF).c_str());
    return uUnique;
  }
  // Otherwise start at a number from the clock and take the first name that can
  // be created exclusively. Only the low 16 bits count, and 0 is never used.
  UINT start = static_cast<UINT>(std::chrono::steady_clock::now().time_since_epoch().count() & 0xFFFF);
  for (UINT tries = 0; tries < 0xFFFF; ++tries) {
    UINT number = (start + tries) % 0xFFFF + 1;
    std::u16string name = nameFor(number);
    int fd = open(gm::NativePath(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      close(fd);
      wcscpy_s(lpTempFileName, MAX_PATH, name.c_str());
      return number;
    }
    if (errno != EEXIST) {
      SetLastError(errno == ENOENT ? ERROR_DIRECTORY : gm::Win32ErrorFromErrno(errno));
      return 0;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}
