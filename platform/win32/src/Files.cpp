// Files and folders over POSIX calls, with Windows' results and error codes.
#include <gm/NativePath.h>
#include <gm/Utf.h>
#include <winbase.h>

#include "StringOut.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Implements the Windows file calls on POSIX ones: each checks its arguments, converts the path,
// makes the system call and translates a failure into a Win32 code. The helpers add what errno
// does not tell, above all whether the file or its folder is missing. Moving across file systems
// is built from CopyFileW and DeleteFileW. Results follow the Windows convention of a failure
// value with the reason in the last error.
BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Reads errno, so it must follow the failed call directly, before anything else can change it.
BOOL FailErrno() { return Fail(gm::Win32ErrorFromErrno(errno)); }

// Windows tells a missing file from a missing folder on the way to it.
DWORD MissingError(const std::string& path) {
  // A bare name has no parent part and lies in the current directory, so the file is what is
  // missing. For "/a/b/c.txt" without a folder "/a/b", the result is ERROR_PATH_NOT_FOUND.
  std::string parent = std::filesystem::path(path).parent_path().string();
  struct stat st {};
  if (parent.empty() || (stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) return ERROR_FILE_NOT_FOUND;
  return ERROR_PATH_NOT_FOUND;
}

// Takes errno as an argument, so that the further stat in MissingError cannot disturb the value
// being translated.
DWORD ErrorOf(int error, const std::string& path) {
  return error == ENOENT ? MissingError(path) : gm::Win32ErrorFromErrno(error);
}

// lstat does not follow links, so a link whose target is gone still counts as existing.
bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace

namespace {

// Attributes of a file that stat answered for.
DWORD AttributesOf(const std::string& path, const struct stat& st) {
  DWORD attributes = 0;
  if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  // Only the owner's write bit counts; group and other permissions and the identity of the caller
  // play no part.
  if (!(st.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
  // Dot files are the Linux way of hiding a file.
  std::string name = std::filesystem::path(path).filename().string();
  // ".config" is hidden, but the folder entries "." and ".." are not.
  if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
  // FILE_ATTRIBUTE_NORMAL is used only on its own, when no other attribute applies.
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

// 100-nanosecond ticks since 1601-01-01 UTC.
FILETIME FileTimeOf(const struct timespec& ts) {
  constexpr ULONGLONG kEpochDifference = 11644473600ull;
  // The shift to 1601 is made in seconds before scaling to ticks, so 1970-01-01 gives
  // 116444736000000000. A time before 1970 also works, because the unsigned sum wraps back to the
  // right value.
  const ULONGLONG ticks = (static_cast<ULONGLONG>(ts.tv_sec) + kEpochDifference) * 10000000ull +
                          static_cast<ULONGLONG>(ts.tv_nsec) / 100;
  return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

}  // namespace

DWORD GetFileAttributesW(LPCWSTR lpFileName) {
  if (!lpFileName || !*lpFileName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::string path = gm::NativePath(lpFileName);
  struct stat st {};
  // stat follows links, so the attributes are those of the target, while the hidden flag comes
  // from the name as given.
  if (stat(path.c_str(), &st) != 0) {
    SetLastError(ErrorOf(errno, path));
    return INVALID_FILE_ATTRIBUTES;
  }
  return AttributesOf(path, st);
}

BOOL GetFileAttributesExW(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation) {
  if (fInfoLevelId != GetFileExInfoStandard || !lpFileInformation) return Fail(ERROR_INVALID_PARAMETER);
  if (!lpFileName || !*lpFileName) return Fail(ERROR_PATH_NOT_FOUND);
  std::string path = gm::NativePath(lpFileName);
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return Fail(ErrorOf(errno, path));
  auto* pData = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(lpFileInformation);
  pData->dwFileAttributes = AttributesOf(path, st);
  // Linux keeps no creation time; the status change time stands in for it.
  pData->ftCreationTime = FileTimeOf(st.st_ctim);
  pData->ftLastAccessTime = FileTimeOf(st.st_atim);
  pData->ftLastWriteTime = FileTimeOf(st.st_mtim);
  // Folders report 0 in place of the size Linux keeps for them. The size is then split into
  // halves: 5368709120 bytes give a high part of 1 and a low part of 1073741824.
  const ULONGLONG size = S_ISDIR(st.st_mode) ? 0 : static_cast<ULONGLONG>(st.st_size);
  pData->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  pData->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
  return TRUE;
}

BOOL DeleteFileW(LPCWSTR lpFileName) {
  if (!lpFileName) return Fail(ERROR_INVALID_PARAMETER);
  std::string path = gm::NativePath(lpFileName);
  struct stat st {};
  // Folders are refused before unlink is tried. As lstat looks at the link itself, a link to a
  // folder passes and is removed without touching its target.
  if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  if (unlink(path.c_str()) != 0) return Fail(ErrorOf(errno, path));
  return TRUE;
}

BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
  if (!lpExistingFileName || !lpNewFileName) return Fail(ERROR_INVALID_PARAMETER);
  std::string from = gm::NativePath(lpExistingFileName), to = gm::NativePath(lpNewFileName);
  struct stat st {};
  if (stat(from.c_str(), &st) != 0) return Fail(ErrorOf(errno, from));
  if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  // An early answer for the common case. The copy below still refuses an existing target by
  // itself, which covers a file created in between.
  if (bFailIfExists && Exists(to)) return Fail(ERROR_FILE_EXISTS);
  std::error_code ec;
  auto options = bFailIfExists ? std::filesystem::copy_options::none : std::filesystem::copy_options::overwrite_existing;
  if (!std::filesystem::copy_file(from, to, options, ec)) {
    if (ec == std::errc::file_exists) return Fail(ERROR_FILE_EXISTS);
    // The source was found above, so a missing path is looked for on the target's side.
    return Fail(ErrorOf(ec.value(), to));
  }
  // Windows keeps the last-write time of the copied file.
  std::filesystem::last_write_time(to, std::filesystem::last_write_time(from, ec), ec);
  return TRUE;
}

BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags) {
  if (!lpExistingFileName) return Fail(ERROR_INVALID_PARAMETER);
  if (!lpNewFileName || (dwFlags & MOVEFILE_DELAY_UNTIL_REBOOT)) {
    std::fprintf(stderr, "gridmere win32: MoveFileExW until reboot is not implemented\n");
    return Fail(ERROR_CALL_NOT_IMPLEMENTED);
  }
  std::string from = gm::NativePath(lpExistingFileName), to = gm::NativePath(lpNewFileName);
  // Checked up front, so that a later ENOENT can be put down to the target.
  if (!Exists(from)) return Fail(MissingError(from));
  // Without the replace flag, RENAME_NOREPLACE has the kernel refuse an existing target in the
  // same step, leaving no gap between a check and the move.
  int rc = (dwFlags & MOVEFILE_REPLACE_EXISTING) ? rename(from.c_str(), to.c_str())
                                                 : renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                                                             RENAME_NOREPLACE);
  if (rc == 0) {
    // Flushes all file systems, not just this file, before reporting success.
    if (dwFlags & MOVEFILE_WRITE_THROUGH) sync();
    return TRUE;
  }
  if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
  // rename cannot cross file systems, so the file is copied and the original deleted, if the
  // caller allows it. The original goes only after the copy succeeded; if deleting fails, both
  // files remain and the call reports FALSE.
  if (errno == EXDEV && (dwFlags & MOVEFILE_COPY_ALLOWED)) {
    if (!CopyFileW(lpExistingFileName, lpNewFileName, !(dwFlags & MOVEFILE_REPLACE_EXISTING))) return FALSE;
    return DeleteFileW(lpExistingFileName);
  }
  return Fail(ErrorOf(errno, to));
}

BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes) {
  (void)lpSecurityAttributes;
  if (!lpPathName) return Fail(ERROR_INVALID_PARAMETER);
  std::string path = gm::NativePath(lpPathName);
  // Creates one level only, so ENOENT points to a missing parent and becomes ERROR_PATH_NOT_FOUND.
  // The mode is narrowed by the process's umask.
  if (mkdir(path.c_str(), 0777) != 0) return errno == ENOENT ? Fail(ERROR_PATH_NOT_FOUND) : FailErrno();
  return TRUE;
}

BOOL SetCurrentDirectoryW(LPCWSTR lpPathName) {
  if (!lpPathName || !*lpPathName) return Fail(ERROR_INVALID_PARAMETER);
  // The directory belongs to the whole process, so relative paths in every thread are affected.
  if (chdir(gm::NativePath(lpPathName).c_str()) != 0) return FailErrno();
  return TRUE;
}

DWORD GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer) {
  char buffer[PATH_MAX];
  // Fails if the current directory was removed or its path does not fit in PATH_MAX bytes.
  if (!getcwd(buffer, sizeof buffer)) {
    SetLastError(gm::Win32ErrorFromErrno(errno));
    return 0;
  }
  return gm::CopyOut(gm::FromUtf8(buffer), lpBuffer, nBufferLength);
}
