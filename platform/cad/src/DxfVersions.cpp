/*
 * The header of a drawing is searched as plain text for its version and code page, without parsing
 * it into groups. PeekDxfVersion cuts the text at the first ENDSEC and picks out both values by
 * their variable names. The code page it finds has the form ToUtf8FromCodePage takes, which hands
 * the whole text to iconv, but only when the text is neither ASCII nor already UTF-8.
 */
#include "DxfVersions.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace gm::cad {

namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The value two lines after the line holding name (the line between is its group code).
std::string HeaderValue(std::string_view text, std::string_view name) {
  const size_t at = text.find(name);
  if (at == std::string_view::npos) return {};
  // For "$ACADVER\n  1\nAC1015\n" the name ends at 8 and the group code at 12, so the value is the
  // six bytes from 13 up to the line end at 19.
  const size_t nameEnd = text.find('\n', at);
  const size_t pos = nameEnd == std::string_view::npos ? nameEnd : text.find('\n', nameEnd + 1);
  if (pos == std::string_view::npos) return {};
  const size_t end = text.find('\n', pos + 1);
  return std::string(Trimmed(text.substr(pos + 1, end == std::string_view::npos ? std::string_view::npos : end - pos - 1)));
}

bool ValidUtf8Text(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // n counts the bytes that must follow the first one, and 9 marks a byte that cannot start a
    // character. C0 and C1 are refused below as overlong forms, and so is a character cut off by
    // the end of the text.
    const size_t n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 9;
    if (n == 9 || (n == 1 && c < 0xC2) || i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n + 1;
  }
  return true;
}

}  // namespace

DxfFileVersion PeekDxfVersion(std::string_view text) {
  // The header comes first; its end bounds the search.
  const size_t headerEnd = text.find("ENDSEC");
  const std::string_view header = text.substr(0, headerEnd);
  DxfFileVersion v;
  v.version = HeaderValue(header, "$ACADVER");
  v.codePage = HeaderValue(header, "$DWGCODEPAGE");
  // A file without a version is taken for R12 (as other programs write it), so in a code page.
  v.legacyCodePage = v.version < "AC1021";
  return v;
}

std::string DxfVersionName(const std::string& version) {
  static const struct {
    const char* version;
    const char* name;
  } kNames[] = {{"AC1009", "AutoCAD R12"},  {"AC1012", "AutoCAD R13"},  {"AC1014", "AutoCAD R14"},
                {"AC1015", "AutoCAD 2000"}, {"AC1018", "AutoCAD 2004"}, {"AC1021", "AutoCAD 2007"},
                {"AC1024", "AutoCAD 2010"}, {"AC1027", "AutoCAD 2013"}, {"AC1032", "AutoCAD 2018"}};
  for (const auto& n : kNames)
    if (version == n.version) return n.name;
  return version;
}

bool ToUtf8FromCodePage(std::string_view text, const std::string& codePage, std::string& out, std::string& error) {
  out.clear();
  bool ascii = true;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  // Success with out empty means the caller goes on with text itself. Text that is already UTF-8
  // must not be converted, or each of its bytes would become a character of its own.
  if (ascii || ValidUtf8Text(text)) return true;
  // "ANSI_1252" is Windows code page 1252; a file that names none is taken as 1252.
  std::string charset = "CP1252";
  // "ANSI_932" gives "CP932"; a name without this prefix, or with nothing after it, leaves CP1252.
  if (codePage.size() > 5 && (codePage.compare(0, 5, "ANSI_") == 0 || codePage.compare(0, 5, "ansi_") == 0))
    charset = "CP" + codePage.substr(5);
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    error = "the drawing's code page " + codePage + " is not known to this host";
    return false;
  }
  // One byte can grow to three: 0x80 in code page 1252 is the euro sign, E2 82 AC in UTF-8.
  out.resize(text.size() * 3 + 16);
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* o = out.data();
  size_t outLeft = out.size();
  const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
  // iconv_close may change errno, so it is saved first for the message.
  const int savedErrno = errno;
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) {
    const size_t offset = text.size() - inLeft;
    error = "byte " + std::to_string(offset) + " is not a character of the drawing's code page " + charset + " (" +
            std::strerror(savedErrno) + ")";
    out.clear();
    return false;
  }
  out.resize(out.size() - outLeft);
  return true;
}

}  // namespace gm::cad
