// strftime-style formatting of broken-down dates, in the C locale's English
// names, shared by CTime and COleDateTime.
#pragma once
#include <afx.h>

namespace gm::mfc {

struct DateFields {
  int year, month, day, hour, minute, second;
  int dayOfWeek;  // 0 = Sunday
  int dayOfYear;  // 1 = January 1
};

// Codes: %a %A %b %B %c %d %H %I %j %m %M %p %S %U %w %W %x %X %y %Y %%, with
// "#" removing leading zeros (and giving the long forms of %c and %x).
// Anything else is copied as written.
CString FormatDate(LPCWSTR pszFormat, const DateFields& d);

}  // namespace gm::mfc
