// Result-buffer and string helpers of the host's C interface.
#pragma once
#include <acadstrc.h>
#include <adsdef.h>
#include <gm/HostFace.h>
#include <gm/WideFormat.h>

// A new zeroed result buffer of the type; a string or binary value is not allocated.
struct resbuf* acutNewRb(int restype);
// Releases a whole chain with its strings and binary chunks; RTNORM, or RTERROR for null.
int acutRelRb(struct resbuf* pRb);
// Builds a chain from (type code, value) pairs ended by 0 or RTNONE. Accepted: RTSTR,
// RTREAL, RTANG, RTSHORT, RTLONG, RTPOINT, RT3DPOINT, RTLB, RTLE, RTDOTE, RTNIL, RTT, the
// selection-filter codes RTDXF0 (entity type) and -4 (operator), both texts, and -3
// (no value), and
// group codes 0-9, 10-19 (points), 38-59, 60-79, 90-99, 100-105, 140-149, 170-179, 210,
// 270-289, 290-299 (an int), 300-309, 370-389, 400-409, 410-419, 420-429, 430-439,
// 440-459, 1000-1003, 1005-1009, 1010-1013 (points), 1040-1042, 1070 and 1071.
// Strings are copied; a point is passed as a pointer to three doubles, a short or int as
// an int. Binary chunks (310-319, 1004) and object names are refused: null and a line on
// stderr, as for any other code.
struct resbuf* acutBuildList(int rtype, ...);
// A malloc'ed copy of the text (null for null).
ACHAR* acutNewString(const ACHAR* pInput);
// Replaces pDest by a copy of the source, freeing the old text.
Acad::ErrorStatus acutUpdString(const ACHAR* pSource, ACHAR*& pDest);
// Frees a text from acutNewString and sets the pointer to null.
void acutDelString(ACHAR*& pString);

// Prints printf-style (UTF-16 format, see gm/WideFormat.h) on the host's command line;
// RTNORM. Texts usually begin with "\n", as the host's command line expects.
template <class... Args>
int acutPrintf(const ACHAR* format, const Args&... args) {
  gm::cad::WriteCommandLine(gm::FormatWide(format ? format : u"", args...));
  return RTNORM;
}

// Wild-card matching (# digit, @ letter, . other, * any run, ? any one, [...],
// [~...], ~ negates, "," separates alternatives, ` escapes): RTNORM on a match,
// RTNONE otherwise, RTERROR for a null argument. acutWcMatch heeds case.
int acutWcMatch(const ACHAR* string, const ACHAR* pattern);
int acutWcMatchEx(const ACHAR* string, const ACHAR* pattern, bool ignoreCase);

// Reals, distances and angles as texts in the host's unit modes (linear: 1 scientific,
// 2 decimal, 3 engineering, 4 architectural, 5 fractional; angular: 0 degrees,
// 1 degrees/minutes/seconds, 2 grads, 3 radians, 4 surveyor's). A mode or precision of
// -1 takes LUNITS/LUPREC (AUNITS/AUPREC); DIMZIN 4 and 8 drop the leading and trailing
// zeros of decimal texts. RTERROR for a mode or precision (0..8) out of range, a value
// that is not finite, a buffer too small, or a text that does not read in the mode.
// Angles are read into radians from 0 up to 2 pi.
int acdbRToS(ads_real val, int unit, int prec, ACHAR* str, size_t size);
int acdbAngToS(ads_real val, int unit, int prec, ACHAR* str, size_t size);
template <size_t N>
int acdbRToS(ads_real val, int unit, int prec, ACHAR (&str)[N]) {
  return acdbRToS(val, unit, prec, str, N);
}
template <size_t N>
int acdbAngToS(ads_real val, int unit, int prec, ACHAR (&str)[N]) {
  return acdbAngToS(val, unit, prec, str, N);
}
int acdbDisToF(const ACHAR* str, int unit, ads_real* v);
int acdbAngToF(const ACHAR* str, int unit, ads_real* v);
