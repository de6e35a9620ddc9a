// Languages: language identifiers and the thread's user-interface language, which
// chooses among the language versions of a module's resources.
#pragma once
#include <windef.h>

#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define LANG_JAPANESE 0x11
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_SYS_DEFAULT 0x02
#define SUBLANG_ENGLISH_US 0x01
#define SUBLANG_JAPANESE_JAPAN 0x01

#define MAKELANGID(p, s) ((WORD)((((WORD)(s)) << 10) | (WORD)(p)))
#define PRIMARYLANGID(lgid) ((WORD)(lgid)&0x3ff)
#define SUBLANGID(lgid) ((WORD)(lgid) >> 10)

// The calling thread's user-interface language. A thread starts with the process's
// setting: the environment variable GRIDMERE_UI_LANGUAGE (a language id such as 1041
// or 0x0411, or "ja" / "en"), English (0x0409) when it is unset or not understood.
LANGID GetThreadUILanguage();
// 0 (ERROR_INVALID_PARAMETER) for a language id of 0; returns the language set.
LANGID SetThreadUILanguage(LANGID LangId);

// Code pages: the 8-bit ("ANSI") code page of the process and conversions between
// code pages and UTF-16. The ANSI code page is Windows-1252, as on English Windows,
// unless GRIDMERE_ANSI_CODE_PAGE names another (932 for Japanese Windows). Code pages
// 1252 and UTF-8 are built in; other Windows code pages (932, 1250...) are converted
// by the C library. There are no best-fit mappings: a character the code page lacks
// becomes the default character, as with WC_NO_BEST_FIT_CHARS.
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_UTF8 65001
#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_NO_BEST_FIT_CHARS 0x00000400

UINT GetACP();
UINT GetOEMCP();
// cbMultiByte -1: up to and with the terminating zero. cchWideChar 0: the length
// needed. 0 on failure (GetLastError: ERROR_INSUFFICIENT_BUFFER, ERROR_INVALID_PARAMETER,
// ERROR_INVALID_FLAGS, ERROR_NO_UNICODE_TRANSLATION with MB_ERR_INVALID_CHARS).
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar);
// As above in the other direction; lpDefaultChar (null: "?") stands for characters
// the code page lacks and *lpUsedDefaultChar tells whether it was needed; both must be
// null for UTF-8.
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, BOOL* lpUsedDefaultChar);
