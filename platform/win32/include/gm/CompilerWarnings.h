// Silencing one compiler warning in one place, where the compiler is known to be wrong.
#pragma once

// GCC 12 at -O3 reports -Wrestrict inside libstdc++'s operator+(const CharT*, basic_string&&)
// once it is inlined (GCC bugs 105329 and 105651): that operator inserts the literal at the
// front of the string it was given, which cannot overlap the literal. Wrap only such a
// concatenation, never a whole file.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#define GM_BEGIN_GCC12_STRING_CONCAT \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define GM_END_GCC12_STRING_CONCAT _Pragma("GCC diagnostic pop")
#else
#define GM_BEGIN_GCC12_STRING_CONCAT
#define GM_END_GCC12_STRING_CONCAT
#endif
