/*
 * Classifies DXF group codes by the kind of value that follows them. KindOfCode is the single
 * table, and the tests for xrecord and extended data build on it, so a range added there can widen
 * what they accept.
 */
#include "GroupCodes.h"

namespace gm::cad {

// The ranges do not overlap, and a code in a gap is kInvalid. A point is known by the code of its
// x alone: 10 is a point, while 20 and 30, which carry its y and z, have no kind of their own.
ValueKind KindOfCode(int c) {
  if (c >= 0 && c <= 9) return ValueKind::kString;
  if (c >= 10 && c <= 18) return ValueKind::kPoint;
  if (c >= 38 && c <= 59) return ValueKind::kReal;
  if (c >= 60 && c <= 79) return ValueKind::kInt16;
  if (c >= 90 && c <= 99) return ValueKind::kInt32;
  if (c == 100 || c == 101 || c == 102) return ValueKind::kString;
  if (c == 105) return ValueKind::kHandle;
  if (c >= 110 && c <= 112) return ValueKind::kPoint;
  if (c >= 140 && c <= 149) return ValueKind::kReal;
  if (c >= 160 && c <= 169) return ValueKind::kInt64;
  if (c >= 170 && c <= 179) return ValueKind::kInt16;
  if (c == 210) return ValueKind::kPoint;
  if (c >= 270 && c <= 289) return ValueKind::kInt16;
  if (c >= 290 && c <= 299) return ValueKind::kBool;
  if (c >= 300 && c <= 309) return ValueKind::kString;
  if (c >= 310 && c <= 319) return ValueKind::kBinary;
  if (c >= 320 && c <= 329) return ValueKind::kHandle;
  if (c >= 330 && c <= 369) return ValueKind::kObjectId;
  if (c >= 370 && c <= 389) return ValueKind::kInt16;
  if (c >= 390 && c <= 399) return ValueKind::kHandle;
  if (c >= 400 && c <= 409) return ValueKind::kInt16;
  if (c >= 410 && c <= 419) return ValueKind::kString;
  if (c >= 420 && c <= 429) return ValueKind::kInt32;
  if (c >= 430 && c <= 439) return ValueKind::kString;
  if (c >= 440 && c <= 459) return ValueKind::kInt32;
  if (c >= 460 && c <= 469) return ValueKind::kReal;
  if (c >= 470 && c <= 479) return ValueKind::kString;
  if (c == 480 || c == 481) return ValueKind::kHandle;
  if (c == 999) return ValueKind::kString;
  if (c >= 1000 && c <= 1003) return ValueKind::kString;
  if (c == 1004) return ValueKind::kBinary;
  if (c == 1005) return ValueKind::kHandle;
  if (c >= 1006 && c <= 1009) return ValueKind::kString;
  if (c >= 1010 && c <= 1013) return ValueKind::kPoint;
  if (c >= 1040 && c <= 1042) return ValueKind::kReal;
  if (c == 1070) return ValueKind::kInt16;
  if (c == 1071) return ValueKind::kInt32;
  return ValueKind::kInvalid;
}

// So 102 and 210 are accepted, 100 is refused as structural, and 25 is refused because it has no
// kind.
bool IsXrecordDataCode(int c) {
  // The structural codes of an object (handle, subclass and embedded-object groups)
  // would be taken for the record's own on reading; 102 groups after the subclass marker
  // are data (drawings saved by the host itself carry them).
  if (c <= 0 || c == 5 || c == 100 || c == 101 || c == 105 || c == 999 || c >= 1000) return false;
  return KindOfCode(c) != ValueKind::kInvalid;
}

// The result is a view into the caller's text and must not outlive it. Line-end characters are not
// trimmed.
std::string_view TrimGroupText(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Gaps within the range are refused as well: 1010 passes, 1020 does not.
bool IsXDataCode(int c) { return c >= 1000 && c <= 1071 && KindOfCode(c) != ValueKind::kInvalid; }

}  // namespace gm::cad
