/*
 * Turns a UTF-16 Windows path into the slash-separated UTF-8 form that POSIX calls take, and turns
 * an errno value into a Win32 error code.
 */
#include <gm/NativePath.h>
#include <gm/Utf.h>
#include <winerror.h>

#include <cerrno>

namespace gm {

std::string NativePath(std::u16string_view path) {
  std::string native = ToUtf8(path);
  // Going byte by byte is sound, since UTF-8 never uses the byte of a backslash inside a multibyte
  // character.
  for (char& c : native)
    if (c == '\\') c = '/';
  return native;
}

// Several errno values share one code, so the result cannot be mapped back.
DWORD Win32ErrorFromErrno(int error) {
  switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EIO: return ERROR_GEN_FAILURE;
    default: return ERROR_GEN_FAILURE;
  }
}

}  // namespace gm
