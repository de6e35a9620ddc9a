/*
 * Converts a 64-bit handle from and to hexadecimal text.
 */
#include <dbhandle.h>

AcDbHandle::AcDbHandle(const ACHAR* hexText) {
  Adesk::UInt64 value = 0;
  int digits = 0;
  for (const ACHAR* p = hexText; p && *p; ++p, ++digits) {
    int d = -1;
    if (*p >= u'0' && *p <= u'9') d = *p - u'0';
    else if (*p >= u'A' && *p <= u'F') d = *p - u'A' + 10;
    else if (*p >= u'a' && *p <= u'f') d = *p - u'a' + 10;
    // A non-hex character or a seventeenth digit returns before m_value is assigned, so half-read
    // text never becomes a handle.
    if (d < 0 || digits >= 16) return;
    value = value * 16 + static_cast<Adesk::UInt64>(d);
  }
  m_value = value;
}

bool AcDbHandle::getIntoAsciiBuffer(ACHAR* pBuffer, size_t bufferLength) const {
  static const char kHex[] = "0123456789ABCDEF";
  char digits[17];
  int n = 0;
  Adesk::UInt64 v = m_value;
  // Runs at least once so that zero yields "0". Digits come out lowest first, 0x2F as F then 2,
  // and are reversed when copied.
  do {
    digits[n++] = kHex[v & 15];
    v >>= 4;
  } while (v);
  // One extra place is needed for the terminating zero.
  if (!pBuffer || bufferLength < static_cast<size_t>(n) + 1) return false;
  for (int i = 0; i < n; ++i) pBuffer[i] = static_cast<ACHAR>(digits[n - 1 - i]);
  pBuffer[n] = 0;
  return true;
}
