// GUID constants and the braced text form of GUIDs.
#include <ole2.h>

#include <cstdio>

extern "C" {
// Defines well-known interface identifiers and converts GUIDs to and from their braced text.
// Parsing checks the whole length and the punctuation before it reads any digits, and fills a
// local value, so the caller's GUID stays as it was when the text is malformed. CLSIDFromString
// and IIDFromString share that parser and differ in their error code and in the fallback to a
// ProgID.
const GUID GUID_NULL = {0x00000000, 0x0000, 0x0000, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IMalloc = {0x00000002, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
}

namespace {

// Two braces, four dashes and 32 hex digits: 2 + 4 + 32 = 38.
constexpr int kGuidChars = 38;  // without the terminator

int HexValue(WCHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Reads `digits` hex digits at text[pos]; the caller has checked the length.
bool ReadHex(LPCOLESTR text, int pos, int digits, uint32_t& value) {
  value = 0;
  for (int i = 0; i < digits; ++i) {
    int v = HexValue(text[pos + i]);
    if (v < 0) return false;
    // Each digit moves the earlier ones up by four bits: "1F" gives 1, then 16 + 15 = 31. Eight
    // digits fill the 32 bits, so callers must not ask for more.
    value = (value << 4) | static_cast<uint32_t>(v);
  }
  return true;
}

// Parses exactly "{8-4-4-4-12}" followed by the terminator. Stops at the first
// character that does not fit, so it never reads past the terminator.
bool ParseBracedGuid(LPCOLESTR text, GUID& guid) {
  // Once this pass succeeds, all the fixed positions used below lie inside the text.
  for (int i = 0; i < kGuidChars; ++i) {
    if (text[i] == 0) return false;
  }
  if (text[kGuidChars] != 0) return false;
  if (text[0] != u'{' || text[9] != u'-' || text[14] != u'-' || text[19] != u'-' || text[24] != u'-' ||
      text[37] != u'}')
    return false;
  uint32_t v = 0;
  if (!ReadHex(text, 1, 8, v)) return false;
  guid.Data1 = v;
  if (!ReadHex(text, 10, 4, v)) return false;
  guid.Data2 = static_cast<uint16_t>(v);
  if (!ReadHex(text, 15, 4, v)) return false;
  guid.Data3 = static_cast<uint16_t>(v);
  // The start of each digit pair; the step from 22 to 25 jumps over the dash at 24.
  static const int kBytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!ReadHex(text, kBytePos[i], 2, v)) return false;
    guid.Data4[i] = static_cast<uint8_t>(v);
  }
  return true;
}

// Null text is valid and means GUID_NULL. The caller chooses the code for malformed text.
HRESULT ParseGuidText(LPCOLESTR text, GUID* out, HRESULT malformed) {
  if (!out) return E_INVALIDARG;
  if (!text) {
    *out = GUID_NULL;
    return S_OK;
  }
  GUID guid{};
  if (!ParseBracedGuid(text, guid)) return malformed;
  *out = guid;
  return S_OK;
}

}  // namespace

int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax) {
  // The buffer must have room for 39 characters, or nothing is written.
  if (!lpsz || cchMax < kGuidChars + 1) return 0;
  char buffer[kGuidChars + 1];
  std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(rguid.Data1), rguid.Data2, rguid.Data3, rguid.Data4[0], rguid.Data4[1],
                rguid.Data4[2], rguid.Data4[3], rguid.Data4[4], rguid.Data4[5], rguid.Data4[6], rguid.Data4[7]);
  // The text is plain ASCII, so widening each character is enough; the loop includes the
  // terminator.
  for (int i = 0; i <= kGuidChars; ++i) lpsz[i] = static_cast<WCHAR>(buffer[i]);
  return kGuidChars + 1;
}

HRESULT StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz) {
  if (!lplpsz) return E_INVALIDARG;
  *lplpsz = static_cast<LPOLESTR>(CoTaskMemAlloc((kGuidChars + 1) * sizeof(OLECHAR)));
  if (!*lplpsz) return E_OUTOFMEMORY;
  StringFromGUID2(rclsid, *lplpsz, kGuidChars + 1);
  return S_OK;
}

// The braced GUID form, or a ProgID.
HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid) {
  HRESULT hr = ParseGuidText(lpsz, pclsid, CO_E_CLASSSTRING);
  // Text that opens with a brace is never tried as a ProgID. Null text has already returned S_OK,
  // so lpsz can be read here.
  if (hr != CO_E_CLASSSTRING || lpsz[0] == u'{') return hr;
  return CLSIDFromProgID(lpsz, pclsid);
}

HRESULT IIDFromString(LPCOLESTR lpsz, LPIID lpiid) { return ParseGuidText(lpsz, lpiid, E_INVALIDARG); }
