/*
 * Implements file access over POSIX descriptors while reporting errors in Windows terms. Open
 * stores the descriptor in m_hFile, and the reading, writing and positioning methods get it back
 * through Descriptor, which throws when no file is open. Failures are turned from errno into file
 * exceptions that carry the stored name. Close reports errors, whereas Abort, also used by the
 * destructor, ignores them.
 */
#include <afx.h>
#include <gm/NativePath.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

CString AbsolutePath(LPCWSTR lpszFileName) {
  // Joins a relative path to the current folder, so the stored name still fits after the folder
  // changes. If getcwd fails, the path stays relative.
  std::string native = gm::NativePath(lpszFileName);
  if (!native.empty() && native[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) native = std::string(cwd) + "/" + native;
  }
  return CString(native.c_str());
}

// Windows tells a missing folder (badPath) from a missing file (fileNotFound).
bool ParentExists(const std::string& native) {
  size_t slash = native.find_last_of('/');
  // A bare name lies in the current folder, which is taken to exist.
  if (slash == std::string::npos) return true;
  struct stat st;
  // For "/a.txt" the slash is at 0 and the parent is "/" itself, not an empty string.
  std::string parent = slash == 0 ? "/" : native.substr(0, slash);
  return stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void FillStatus(const struct stat& st, const std::string& native, CFileStatus& rStatus) {
  rStatus.m_ctime = CTime(st.st_ctim.tv_sec);
  rStatus.m_mtime = CTime(st.st_mtim.tv_sec);
  rStatus.m_atime = CTime(st.st_atim.tv_sec);
  rStatus.m_size = static_cast<ULONGLONG>(st.st_size);
  rStatus.m_attribute = S_ISDIR(st.st_mode) ? CFile::directory : CFile::normal;
  // Judged by the owner's write bit alone, so mode 0444 counts as read-only whoever asks.
  if (!(st.st_mode & S_IWUSR)) rStatus.m_attribute |= CFile::readOnly;
  std::u16string name = gm::FromUtf8(native);
  wcsncpy_s(rStatus.m_szFullName, MAX_PATH, reinterpret_cast<const WCHAR*>(name.c_str()), name.size());
}

}  // namespace

CFile::CFile(LPCWSTR lpszFileName, UINT nOpenFlags) {
  CFileException error;
  if (!Open(lpszFileName, nOpenFlags, &error))
    AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile() {
  // Uses Abort because Close may throw, which a destructor must not do.
  if (m_hFile != hFileNull && m_bCloseOnDelete) Abort();
}

// The handle value is the descriptor number itself. Descriptor 0 remains usable, since the closed
// state is INVALID_HANDLE_VALUE.
int CFile::Descriptor() const {
  if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  return static_cast<int>(reinterpret_cast<intptr_t>(m_hFile));
}

void CFile::ThrowErrno(int nErrno) const { CFileException::ThrowErrno(nErrno, m_strFileName); }

BOOL CFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  // Reopening an object drops its current file first, even if the new open then fails.
  if (m_hFile != hFileNull) Abort();
  CString path = lpszFileName ? AbsolutePath(lpszFileName) : CString();
  auto fail = [&](int cause, LONG os) {
    if (pError) {
      pError->m_cause = cause;
      pError->m_lOsError = os;
      pError->m_strFileName = lpszFileName;
    }
    return FALSE;
  };
  if (!lpszFileName || !*lpszFileName) return fail(CFileException::badPath, ERROR_PATH_NOT_FOUND);
  int flags = O_CLOEXEC;
  // The low two bits hold the access mode; the value 3 is none of the three and is refused.
  switch (nOpenFlags & 3) {
    case modeRead: flags |= O_RDONLY; break;
    case modeWrite: flags |= O_WRONLY; break;
    case modeReadWrite: flags |= O_RDWR; break;
    default: return fail(CFileException::genericException, ERROR_INVALID_PARAMETER);
  }
  // modeCreate empties an existing file unless modeNoTruncate is also given, which on its own
  // changes nothing here.
  if (nOpenFlags & modeCreate) flags |= O_CREAT | ((nOpenFlags & modeNoTruncate) ? 0 : O_TRUNC);
  std::string native = gm::NativePath(lpszFileName);
  int fd = ::open(native.c_str(), flags, 0666);
  if (fd < 0) {
    // Saved at once, because ParentExists makes calls that can overwrite errno.
    int e = errno;
    if (e == ENOENT && !ParentExists(native)) return fail(CFileException::badPath, ERROR_PATH_NOT_FOUND);
    LONG os = static_cast<LONG>(gm::Win32ErrorFromErrno(e));
    return fail(CFileException::OsErrorToException(os), os);
  }
  struct stat st;
  // POSIX lets a folder be opened for reading, so it has to be refused after the open succeeds.
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return fail(CFileException::accessDenied, ERROR_ACCESS_DENIED);
  }
  m_hFile = reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd));
  m_strFileName = path;
  m_bCloseOnDelete = TRUE;
  return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  int fd = Descriptor();
  UINT done = 0;
  // One read may return less than asked, so the loop continues until the count is met or the file
  // ends. A result below nCount therefore means end of file.
  while (done < nCount) {
    ssize_t n = ::read(fd, static_cast<BYTE*>(lpBuf) + done, nCount - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowErrno(errno);
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
  int fd = Descriptor();
  UINT done = 0;
  while (done < nCount) {
    // Resumes after a partial write: if 4096 of 10000 bytes went out, the next call starts at
    // offset 4096 with 5904 left.
    ssize_t n = ::write(fd, static_cast<const BYTE*>(lpBuf) + done, nCount - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowErrno(errno);
    done += static_cast<UINT>(n);
  }
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
  int whence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : -1;
  if (whence < 0) AfxThrowInvalidArgException();
  off_t r = ::lseek(Descriptor(), static_cast<off_t>(lOff), whence);
  // The origin was checked above, so EINVAL here points to the resulting position.
  if (r < 0 && errno == EINVAL) CFileException::ThrowOsError(gm::mfc::kErrorNegativeSeek, m_strFileName);
  if (r < 0) ThrowErrno(errno);
  return static_cast<ULONGLONG>(r);
}

ULONGLONG CFile::GetLength() const {
  struct stat st;
  if (fstat(Descriptor(), &st) != 0) ThrowErrno(errno);
  return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG dwNewLen) {
  // off_t is signed, and a larger length would turn negative in the cast.
  if (dwNewLen > static_cast<ULONGLONG>(LLONG_MAX)) AfxThrowInvalidArgException();
  if (ftruncate(Descriptor(), static_cast<off_t>(dwNewLen)) != 0) ThrowErrno(errno);
}

ULONGLONG CFile::GetPosition() const {
  off_t r = ::lseek(Descriptor(), 0, SEEK_CUR);
  if (r < 0) ThrowErrno(errno);
  return static_cast<ULONGLONG>(r);
}

void CFile::Flush() {
  int fd = Descriptor();
  // EINVAL and EROFS mean the descriptor does not support syncing, as with a pipe, and are not
  // treated as failures.
  if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS) ThrowErrno(errno);
}

void CFile::Close() {
  if (m_hFile == hFileNull) return;
  int fd = Descriptor();
  // Marked closed before the call, so a failing close cannot lead the destructor to close the same
  // number again.
  m_hFile = hFileNull;
  if (::close(fd) != 0 && errno != EINTR) ThrowErrno(errno);
  // Emptied last, since ThrowErrno needs the name for its exception.
  m_strFileName.Empty();
}

void CFile::Abort() {
  if (m_hFile == hFileNull) return;
  ::close(Descriptor());
  m_hFile = hFileNull;
  m_strFileName.Empty();
}

CString CFile::GetFileName() const {
  // ReverseFind gives -1 when nothing is found, and the +1 below then keeps the whole name.
  int slash = std::max(m_strFileName.ReverseFind(u'/'), m_strFileName.ReverseFind(u'\\'));
  return m_strFileName.Mid(slash + 1);
}

CString CFile::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind(u'.');
  // A leading dot is not an extension: ".profile" stays whole, while "a.tar.gz" becomes "a.tar".
  return dot > 0 ? name.Left(dot) : name;
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const {
  struct stat st;
  if (m_hFile == hFileNull || fstat(Descriptor(), &st) != 0) return FALSE;
  FillStatus(st, gm::NativePath(m_strFileName), rStatus);
  return TRUE;
}

BOOL CFile::GetStatus(LPCWSTR lpszFileName, CFileStatus& rStatus) {
  if (!lpszFileName || !*lpszFileName) return FALSE;
  struct stat st;
  if (stat(gm::NativePath(lpszFileName).c_str(), &st) != 0) return FALSE;
  FillStatus(st, gm::NativePath(AbsolutePath(lpszFileName)), rStatus);
  return TRUE;
}

void CFile::Remove(LPCWSTR lpszFileName) {
  std::string native = gm::NativePath(lpszFileName);
  // Checked with lstat, so a symbolic link to a folder is not taken for a folder and can be
  // removed.
  struct stat st;
  // Windows' DeleteFile refuses folders.
  if (lstat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    AfxThrowFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, lpszFileName);
  if (::unlink(native.c_str()) != 0) {
    if (errno == ENOENT && !ParentExists(native))
      AfxThrowFileException(CFileException::badPath, ERROR_PATH_NOT_FOUND, lpszFileName);
    CFileException::ThrowErrno(errno, lpszFileName);
  }
}

void CFile::Rename(LPCWSTR lpszOldName, LPCWSTR lpszNewName) {
  std::string from = gm::NativePath(lpszOldName), to = gm::NativePath(lpszNewName);
  // RENAME_NOREPLACE makes the kernel refuse an existing target in the same step as the rename.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  int e = errno;
  if (e == EINVAL || e == ENOSYS) {
    // The file system cannot refuse to replace: check, then rename.
    struct stat st;
    // lstat also finds a symbolic link whose target is gone, so such a name counts as taken.
    if (lstat(to.c_str(), &st) == 0) AfxThrowFileException(CFileException::accessDenied, ERROR_ALREADY_EXISTS, lpszOldName);
    if (::rename(from.c_str(), to.c_str()) == 0) return;
    e = errno;
  }
  if (e == EEXIST) AfxThrowFileException(CFileException::accessDenied, ERROR_ALREADY_EXISTS, lpszOldName);
  CFileException::ThrowErrno(e, lpszOldName);
}
