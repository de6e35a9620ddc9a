// Windows-style paths at the Linux boundary.
#pragma once
#include <windef.h>

#include <string>
#include <string_view>

namespace gm {

// UTF-8 file name for the operating system, with "\" turned into "/".
std::string NativePath(std::u16string_view path);
inline std::string NativePath(const WCHAR* path) { return path ? NativePath(std::u16string_view(path)) : std::string(); }

// The Win32 error code for an errno value of a file operation.
DWORD Win32ErrorFromErrno(int error);

}  // namespace gm
