// Shell path helpers. They take "\" and "/" as separators and write "/"; where
// they compare folder names (PathRelativePathToW) they ignore case, as Windows
// does, because the paths they see were mostly written on Windows.
// Buffers are MAX_PATH characters unless said otherwise.
#pragma once
#include <windef.h>

BOOL PathFileExistsW(LPCWSTR pszPath);
// FILE_ATTRIBUTE_DIRECTORY for a folder, else FALSE.
BOOL PathIsDirectoryW(LPCWSTR pszPath);
// FALSE for a path that starts with a separator or a drive ("C:").
BOOL PathIsRelativeW(LPCWSTR pszPath);

// Pointers into the given text: the last name (a trailing separator stays with
// it), and the extension's "." (or the terminating NUL).
LPWSTR PathFindFileNameW(LPCWSTR pszPath);
LPWSTR PathFindExtensionW(LPCWSTR pszPath);

BOOL PathRemoveFileSpecW(LPWSTR pszPath);
void PathRemoveExtensionW(LPWSTR pszPath);
BOOL PathRenameExtensionW(LPWSTR pszPath, LPCWSTR pszExt);
void PathStripPathW(LPWSTR pszPath);
// The terminating NUL, or NULL when the separator does not fit.
LPWSTR PathAddBackslashW(LPWSTR pszPath);
BOOL PathAppendW(LPWSTR pszPath, LPCWSTR pszMore);
LPWSTR PathCombineW(LPWSTR pszDest, LPCWSTR pszDir, LPCWSTR pszFile);
// Resolves "." and ".." names; ".." above a root is dropped; an empty result is "/".
BOOL PathCanonicalizeW(LPWSTR pszBuf, LPCWSTR pszPath);
// A path from pszFrom to pszTo ("./x", "../x"); each is a folder when its
// attributes hold FILE_ATTRIBUTE_DIRECTORY, else a file. FALSE when the two share
// no root.
BOOL PathRelativePathToW(LPWSTR pszPath, LPCWSTR pszFrom, DWORD dwAttrFrom, LPCWSTR pszTo, DWORD dwAttrTo);
