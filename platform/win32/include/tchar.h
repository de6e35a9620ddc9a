// Text literals and the wide-character C functions over UTF-16 (WCHAR is char16_t here).
#pragma once
#include <windef.h>

#define _T(x) u##x
#define _TEXT(x) u##x
#define TEXT(x) u##x
#define L_(x) u##x

size_t wcslen(const WCHAR* s);
int wcscmp(const WCHAR* a, const WCHAR* b);
int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n);
int _wcsicmp(const WCHAR* a, const WCHAR* b);
int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n);
WCHAR* wcschr(const WCHAR* s, WCHAR c);
WCHAR* wcsrchr(const WCHAR* s, WCHAR c);
WCHAR* wcsstr(const WCHAR* s, const WCHAR* sub);
// Copies with truncation to the buffer and always terminates; returns 0, or
// STRUNCATE-like 80 when the text did not fit (the buffer then holds what fitted).
int wcscpy_s(WCHAR* dest, size_t destCount, const WCHAR* src);
int wcsncpy_s(WCHAR* dest, size_t destCount, const WCHAR* src, size_t count);
int wcscat_s(WCHAR* dest, size_t destCount, const WCHAR* src);
// The C library's _wtoi: optional blanks and sign, then leading digits; none gives 0.
int _wtoi(const WCHAR* s);
// The C library's _wtof: a real read in the C locale from the leading characters.
double _wtof(const WCHAR* s);
// Case mapping of one UTF-16 code unit (Latin, Greek, Cyrillic and full-width letters).
// ASCII, most of what is compared without regard to case, is mapped in place.
WCHAR towupper16BeyondAscii(WCHAR c);
WCHAR towlower16BeyondAscii(WCHAR c);
inline WCHAR towupper16(WCHAR c) {
  if (c < 0x80) return c >= u'a' && c <= u'z' ? static_cast<WCHAR>(c - 32) : c;
  return towupper16BeyondAscii(c);
}
inline WCHAR towlower16(WCHAR c) {
  if (c < 0x80) return c >= u'A' && c <= u'Z' ? static_cast<WCHAR>(c + 32) : c;
  return towlower16BeyondAscii(c);
}
bool iswalpha16(WCHAR c);
bool iswdigit16(WCHAR c);
bool iswspace16(WCHAR c);

// The C library's wcsftime: the time formatted as strftime does in the C locale
// (English month and day names); the count of units written without the terminating
// zero, or 0 (and an empty buffer) when the result does not fit in maxsize units.
struct tm;
size_t wcsftime(WCHAR* strDest, size_t maxsize, const WCHAR* format, const struct tm* timeptr);

// Splitting and composing paths; "\" and "/" both separate folders, and the
// folder part comes out with "/". Buffers of the plain forms must hold _MAX_DRIVE,
// _MAX_DIR, _MAX_FNAME and _MAX_EXT characters; any pointer may be null.
#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256
void _wsplitpath(const WCHAR* path, WCHAR* drive, WCHAR* dir, WCHAR* fname, WCHAR* ext);
// 0, EINVAL for bad arguments, ERANGE when a part does not fit (all parts then empty).
int _wsplitpath_s(const WCHAR* path, WCHAR* drive, size_t driveCount, WCHAR* dir, size_t dirCount, WCHAR* fname,
                  size_t fnameCount, WCHAR* ext, size_t extCount);
// The full form of a path, resolved against the current directory ("." and ".."
// removed, "/" separators); null when it does not fit in maxLength characters. A null
// absPath gets a new buffer (free with free()).
WCHAR* _wfullpath(WCHAR* absPath, const WCHAR* relPath, size_t maxLength);
void _wmakepath(WCHAR* path, const WCHAR* drive, const WCHAR* dir, const WCHAR* fname, const WCHAR* ext);
int _wmakepath_s(WCHAR* path, size_t count, const WCHAR* drive, const WCHAR* dir, const WCHAR* fname,
                 const WCHAR* ext);

#define _tcslen wcslen
#define _tcscmp wcscmp
#define _tcsicmp _wcsicmp
#define _tcschr wcschr
#define _tcsrchr wcsrchr
#define _tcsstr wcsstr
#define _tcscpy_s wcscpy_s
#define _tcsftime wcsftime
#define _ttoi _wtoi
#define _tstof _wtof
#define _tsplitpath _wsplitpath
#define _tsplitpath_s _wsplitpath_s
#define _tmakepath _wmakepath
#define _tfullpath _wfullpath
#define _tmakepath_s _wmakepath_s
