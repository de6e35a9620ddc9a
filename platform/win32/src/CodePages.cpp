// The process's 8-bit code page and the conversions between code pages and UTF-16.
#include <windows.h>

#include <gm/Utf.h>
#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

// Windows-1252 for 0x80..0x9F; the other bytes are the code points of Latin-1. The five
// bytes the code page leaves undefined map to the control characters of the same value,
// as Windows maps them.
const WCHAR kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                               0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Takes the page from the environment only if the whole value is a decimal number from 2 to 64999.
// "932" gives 932, while "932x", "1" and "65001" fall back to 1252. Leaving out 0 and 1 matters
// because they are CP_ACP and CP_OEMCP, which stand for a page and are not pages themselves.
UINT ProcessCodePage() {
  const char* value = std::getenv("GRIDMERE_ANSI_CODE_PAGE");
  if (!value || !*value) return 1252;
  char* end = nullptr;
  const unsigned long page = std::strtoul(value, &end, 10);
  return end && *end == 0 && page > 1 && page < 65000 ? static_cast<UINT>(page) : 1252;
}

// Turns the two symbolic pages into real ones. Any other number passes unchecked, and an unknown
// one fails later when its converter cannot be opened.
UINT Resolve(UINT codePage) {
  if (codePage == CP_ACP) return GetACP();
  if (codePage == CP_OEMCP) return GetOEMCP();
  return codePage;
}

// For the helpers that return bool; Failed does the same for the exported functions, whose failure
// value is 0.
bool Fail(DWORD error) {
  SetLastError(error);
  return false;
}

int Failed(DWORD error) {
  SetLastError(error);
  return 0;
}

bool Decode1252(const std::string& in, std::u16string& out) {
  out.reserve(in.size());
  // The loop variable is unsigned so that bytes from 0x80 up do not turn negative. 0x80 is looked
  // up at index 0 and gives 0x20AC, while 0xE9 stays 0x00E9. Each byte yields one unit, so this
  // decoder cannot fail.
  for (unsigned char b : in) out.push_back(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : static_cast<WCHAR>(b));
  return true;
}

bool Encode1252(const std::u16string& in, char defaultChar, std::string& out, bool& usedDefault) {
  out.reserve(in.size());
  for (char16_t c : in) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    int found = -1;
    // Searches the table backwards from value to byte: 0x20AC is at index 0 and becomes 0x80,
    // while 0x0141 is absent and becomes the default character. Units are handled singly, so a
    // surrogate pair gives two default characters.
    for (int i = 0; i < 32 && found < 0; ++i)
      if (kCp1252High[i] == c) found = i;
    if (found >= 0) {
      out.push_back(static_cast<char>(0x80 + found));
    } else {
      out.push_back(defaultChar);
      usedDefault = true;
    }
  }
  return true;
}

bool DecodeUtf8(const std::string& in, bool strict, std::u16string& out) {
  // Strict mode finds bad input by encoding the result again. The bytes EF BF BD come back
  // unchanged and pass; a lone FF comes back as EF BF BD, differs and fails. The search for U+FFFD
  // spares ordinary text the second conversion.
  out = gm::FromUtf8(in);
  // The decoder gives U+FFFD for malformed bytes; a U+FFFD written as such is valid.
  if (strict && out.find(u'\uFFFD') != std::u16string::npos && gm::ToUtf8(out) != in)
    return Fail(ERROR_NO_UNICODE_TRANSLATION);
  return true;
}

bool EncodeUtf8(const std::u16string& in, bool strict, std::string& out) {
  if (strict) {
    for (size_t i = 0; i < in.size(); ++i) {
      const char16_t c = in[i];
      // A proper pair is stepped over whole, so any surrogate that reaches the next branch has no
      // partner.
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
        ++i;
      } else if (c >= 0xD800 && c <= 0xDFFF) {
        return Fail(ERROR_NO_UNICODE_TRANSLATION);
      }
    }
  }
  out = gm::ToUtf8(in);
  return true;
}

// Other Windows code pages through the C library's converter ("CP932" ...), one
// character at a time where it stops at a sequence it cannot take.
class Converter {
 public:
  // Opening fails for a page iconv does not know, so callers must check Valid before Run.
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Converter() {
    if (Valid()) iconv_close(m_cd);
  }
  // A copy would close the same descriptor a second time.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  // Converts what it can; stops at the first sequence it cannot take and returns the
  // bytes of input used.
  size_t Run(const char* in, size_t size, std::string& out) {
    char* pIn = const_cast<char*>(in);
    size_t inLeft = size;
    while (inLeft > 0) {
      char buffer[256];
      char* pOut = buffer;
      size_t outLeft = sizeof buffer;
      const size_t rc = iconv(m_cd, &pIn, &inLeft, &pOut, &outLeft);
      // Output is kept before the result is tested, because iconv may have converted part of the
      // input before it stopped.
      out.append(buffer, static_cast<size_t>(pOut - buffer));
      // E2BIG only means the 256-byte buffer is full, so the loop goes on with the advanced input
      // pointer. Other errors mark a sequence that is invalid or cut off.
      if (rc == static_cast<size_t>(-1) && errno != E2BIG) break;
    }
    // Puts the converter back in its initial state, so the next Run after a skipped sequence does
    // not inherit a shift state.
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    return size - inLeft;
  }

 private:
  iconv_t m_cd;
};

std::string CodePageName(UINT codePage) { return "CP" + std::to_string(codePage); }

bool DecodeOther(UINT codePage, const std::string& in, bool strict, std::u16string& out) {
  // Naming the byte order keeps iconv from putting a byte order mark in front of the output.
  Converter converter("UTF-16LE", CodePageName(codePage).c_str());
  if (!converter.Valid()) return Fail(ERROR_INVALID_PARAMETER);
  std::string utf16;
  size_t at = 0;
  // Each round converts as far as it can, then replaces one bad byte and resumes behind it. For a
  // good byte, a bad one and a good one, at goes 1, 2, 3 and three units come out.
  while (at < in.size()) {
    at += converter.Run(in.data() + at, in.size() - at, utf16);
    if (at >= in.size()) break;
    if (strict) return Fail(ERROR_NO_UNICODE_TRANSLATION);
    utf16.append("\xFD\xFF", 2);  // U+FFFD for the byte that starts no character
    ++at;
  }
  out.resize(utf16.size() / 2);
  // Units are put together low byte first, whatever the machine's byte order. The casts to
  // unsigned char stop a byte such as 0xFD from being sign-extended over the high half.
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(utf16[2 * i]) |
                                   (static_cast<unsigned char>(utf16[2 * i + 1]) << 8));
  return true;
}

bool EncodeOther(UINT codePage, const std::u16string& in, char defaultChar, std::string& out, bool& usedDefault) {
  Converter converter(CodePageName(codePage).c_str(), "UTF-16LE");
  if (!converter.Valid()) return Fail(ERROR_INVALID_PARAMETER);
  std::string bytes(in.size() * 2, '\0');
  for (size_t i = 0; i < in.size(); ++i) {
    bytes[2 * i] = static_cast<char>(in[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(in[i] >> 8);
  }
  size_t at = 0;
  while (at < bytes.size()) {
    at += converter.Run(bytes.data() + at, bytes.size() - at, out);
    if (at >= bytes.size()) break;
    out.push_back(defaultChar);
    usedDefault = true;
    const char16_t c = in[at / 2];
    // The + 3 test asks whether a second whole unit follows: at 4 of 8 bytes, 7 < 8 allows a step
    // of 4, but a high surrogate in the last unit takes a step of 2.
    at += c >= 0xD800 && c <= 0xDBFF && at + 3 < bytes.size() ? 4 : 2;  // a pair is one character
  }
  return true;
}

}  // namespace

UINT GetACP() {
  // The environment is read once, at the first call, so later changes to it have no effect.
  static const UINT codePage = ProcessCodePage();
  return codePage;
}

UINT GetOEMCP() { return GetACP() == 932 ? 932 : 437; }

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar) {
  // Only -1 is accepted as a negative length. It means the text is terminated, and the terminator
  // is then converted and counted: "Hi" gives 3 with -1 but 2 with a length of 2, and in that case
  // no terminator is written.
  if (!lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
      (cchWideChar > 0 && !lpWideCharStr))
    return Failed(ERROR_INVALID_PARAMETER);
  if (dwFlags & ~static_cast<DWORD>(MB_PRECOMPOSED | MB_ERR_INVALID_CHARS)) return Failed(ERROR_INVALID_FLAGS);
  const UINT page = Resolve(CodePage);
  const bool strict = (dwFlags & MB_ERR_INVALID_CHARS) != 0;
  const std::string in = cbMultiByte == -1 ? std::string(lpMultiByteStr, std::char_traits<char>::length(lpMultiByteStr) + 1)
                                           : std::string(lpMultiByteStr, static_cast<size_t>(cbMultiByte));
  // The whole text is converted before any size is looked at, so a length of 0 can ask for the
  // room needed and a buffer that is too small is left untouched.
  std::u16string out;
  const bool ok = page == 1252    ? Decode1252(in, out)
                  : page == CP_UTF8 ? DecodeUtf8(in, strict, out)
                                    : DecodeOther(page, in, strict, out);
  // The helper that failed has already set the last error.
  if (!ok) return 0;
  if (cchWideChar == 0) return static_cast<int>(out.size());
  if (out.size() > static_cast<size_t>(cchWideChar)) return Failed(ERROR_INSUFFICIENT_BUFFER);
  out.copy(lpWideCharStr, out.size());
  return static_cast<int>(out.size());
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, BOOL* lpUsedDefaultChar) {
  if (!lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
      (cbMultiByte > 0 && !lpMultiByteStr))
    return Failed(ERROR_INVALID_PARAMETER);
  if (dwFlags & ~static_cast<DWORD>(WC_ERR_INVALID_CHARS | WC_NO_BEST_FIT_CHARS)) return Failed(ERROR_INVALID_FLAGS);
  const UINT page = Resolve(CodePage);
  // The default character and its flag belong to pages that cannot hold every character, so UTF-8
  // refuses them; the strict flag is in turn accepted for UTF-8 alone.
  if (page == CP_UTF8 && (lpDefaultChar || lpUsedDefaultChar)) return Failed(ERROR_INVALID_PARAMETER);
  if (page != CP_UTF8 && (dwFlags & WC_ERR_INVALID_CHARS)) return Failed(ERROR_INVALID_FLAGS);
  const std::u16string in = cchWideChar == -1 ? std::u16string(lpWideCharStr, wcslen(lpWideCharStr) + 1)
                                              : std::u16string(lpWideCharStr, static_cast<size_t>(cchWideChar));
  // Only the first byte of the caller's default is used.
  const char defaultChar = lpDefaultChar ? *lpDefaultChar : '?';
  std::string out;
  bool usedDefault = false;
  const bool ok = page == 1252    ? Encode1252(in, defaultChar, out, usedDefault)
                  : page == CP_UTF8 ? EncodeUtf8(in, (dwFlags & WC_ERR_INVALID_CHARS) != 0, out)
                                    : EncodeOther(page, in, defaultChar, out, usedDefault);
  if (!ok) return 0;
  // Reported before the size checks, so a call that only measures learns it too.
  if (lpUsedDefaultChar) *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
  if (cbMultiByte == 0) return static_cast<int>(out.size());
  if (out.size() > static_cast<size_t>(cbMultiByte)) return Failed(ERROR_INSUFFICIENT_BUFFER);
  out.copy(lpMultiByteStr, out.size());
  return static_cast<int>(out.size());
}
