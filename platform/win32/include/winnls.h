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
