/*
 * Turns a tree of registry keys and values into lines of text and reads such lines back. A save
 * begins with a header, then lists each key line followed by its value lines, parents before
 * children; a journal uses the same key and value lines and adds deletions and renames to be
 * applied in order. The Append and Format functions build lines, LineReader takes one line apart,
 * and LineParser carries the current key from line to line so that a value line knows where it
 * belongs. Large value blocks of a save may be checked first and left as text that shares
 * ownership of the loaded buffer. While applying a journal, the parser also keeps a running count
 * of how many bytes the tree would gain or lose in a save.
 */
#include "RegistryFile.h"

#include <gm/Utf.h>
#include <winreg.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace gm::registry {
namespace {

constexpr std::string_view kMagic = "gridmere-registry";
constexpr std::string_view kJournalMagic = "gridmere-registry-log";
constexpr uint64_t kFormatVersion = 1;

// Saves and journals share this layout and differ only in the magic word. The nonce has a fixed
// width of 16 hex digits; the generation takes at most 20 decimal digits, so with either magic the
// line stays well within the buffer.
std::string FormatHeader(std::string_view magic, const StoreHeader& header) {
  char line[120];
  std::snprintf(line, sizeof line, "%.*s %" PRIu64 " %" PRIu64 " 0x%016" PRIx64 "\n", static_cast<int>(magic.size()),
                magic.data(), kFormatVersion, header.generation, header.nonce);
  return line;
}

void AppendHex4(std::string& out, unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\u%04X", v & 0xFFFF);
  out += buf;
}

// Appends a string in quotes: printable text as UTF-8, quotes, backslashes, line
// breaks, tabs and NULs escaped, any other control character and any unpaired
// surrogate as \uXXXX. Written unit by unit into `out`: a save writes every name.
void AppendQuoted(std::string& out, std::u16string_view s) {
  // Units that are the same single byte in UTF-8 and need no escape; these can be copied in bulk.
  const auto plain = [](char16_t c) { return c >= 0x20 && c < 0x7F && c != u'\\' && c != u'"'; };
  out += '"';
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (plain(c)) {
      // The run of printable ASCII from here, a piece at a time.
      char run[128];
      size_t n = 0;
      for (; i < s.size() && n < sizeof run && plain(s[i]); ++i) run[n++] = static_cast<char>(s[i]);
      out.append(run, n);
      // The inner loop stopped on the first unit it did not take, and the outer loop's ++i would
      // skip that unit without this step back.
      --i;
      continue;
    }
    switch (c) {
      case u'\\': out += "\\\\"; continue;
      case u'"': out += "\\\""; continue;
      case u'\n': out += "\\n"; continue;
      case u'\r': out += "\\r"; continue;
      case u'\t': out += "\\t"; continue;
      // No digits follow the zero: the reader takes exactly one character after the backslash, so
      // a NUL followed by the text 1 is written \01 and comes back as two units.
      case 0: out += "\\0"; continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7F) {
      AppendHex4(out, c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // A surrogate pair becomes one code point in four bytes, and ++i consumes the second half.
      // For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written F0 9F 98 80.
      const char32_t cp = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (s[++i] - 0xDC00);
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // An unpaired surrogate has no valid UTF-8 form, so it is escaped; the reader puts such a
      // unit back without passing it through UTF-8, and the name survives unchanged.
      AppendHex4(out, c);
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  out += '"';
}

std::string Quote(std::u16string_view s) {
  std::string out;
  AppendQuoted(out, s);
  return out;
}

void AppendHex(std::string& out, const std::vector<BYTE>& data) {
  static const char kDigits[] = "0123456789abcdef";
  for (BYTE b : data) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
}

const char* TextTypeName(DWORD type) {
  switch (type) {
    case REG_SZ: return "sz";
    case REG_EXPAND_SZ: return "expand_sz";
    case REG_MULTI_SZ: return "multi_sz";
    default: return nullptr;
  }
}

// Picks the readable form only when it can be read back to the same bytes; any data that does not
// fit its type's usual shape falls through to hex digits with the type number.
void AppendData(std::string& out, const Value& v) {
  const std::vector<BYTE>& d = v.data;
  // The quoted form drops one final zero unit and the reader adds it back, so it is open only to
  // data of even length that ends in one. A REG_SZ of odd length or without its terminator is
  // written as hex(1) instead.
  if (const char* name = TextTypeName(v.type);
      name && d.size() >= 2 && d.size() % 2 == 0 && d[d.size() - 1] == 0 && d[d.size() - 2] == 0) {
    thread_local std::u16string text;
    // Only the last zero unit is left out; earlier ones stay in the text as \0. A multi_sz holding
    // a and b has five units, a 0 b 0 0, and is written "a\0b\0". The buffer is kept per thread so
    // that its capacity is reused from value to value.
    text.resize(d.size() / 2 - 1);
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(d[2 * i] | (d[2 * i + 1] << 8));
    out += name;
    out += ' ';
    AppendQuoted(out, text);
    return;
  }
  char buf[40];
  if (v.type == REG_DWORD && d.size() == 4) {
    uint32_t n = d[0] | (d[1] << 8) | (d[2] << 16) | (static_cast<uint32_t>(d[3]) << 24);
    std::snprintf(buf, sizeof buf, "dword 0x%08" PRIx32, n);
    out += buf;
    return;
  }
  if (v.type == REG_QWORD && d.size() == 8) {
    uint64_t n = 0;
    // The data is little endian, so the bytes are taken from the last to the first to put the
    // highest one on top.
    for (int i = 7; i >= 0; --i) n = (n << 8) | d[i];
    std::snprintf(buf, sizeof buf, "qword 0x%016" PRIx64, n);
    out += buf;
    return;
  }
  if (v.type == REG_BINARY) {
    out += "binary";
  } else {
    out += "hex(";
    out += std::to_string(v.type);
    out += ')';
  }
  // Empty data leaves just the type word, which HexBytes reads back as no bytes.
  if (d.empty()) return;
  out += ' ';
  AppendHex(out, d);
}

void AppendValueLine(std::string& out, const Value& value) {
  out += "value ";
  AppendQuoted(out, value.name);
  out += ' ';
  AppendData(out, value);
  out += '\n';
}

void AppendKeyLine(std::string& out, std::u16string_view path, uint64_t lastWrite) {
  out += "key ";
  AppendQuoted(out, path);
  out += ' ';
  out += std::to_string(lastWrite);
  out += '\n';
}

// Writes a key before its subkeys, depth first, because AddKey refuses a key whose parent has not
// been listed yet. The root has the empty path, and its children start their paths without a
// leading backslash.
void FormatKey(std::string& out, const Key& key, const std::u16string& path) {
  AppendKeyLine(out, path, key.lastWrite);
  if (const std::string_view lines = key.values.DeferredLines(); !lines.empty())
    out += lines;  // not read since the save that held them: written as they were read
  else
    for (const Value& v : key.values) AppendValueLine(out, v);
  for (const auto& child : key.subkeys) FormatKey(out, *child, path.empty() ? child->name : path + u"\\" + child->name);
}

// Reads the tokens of one line.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : m_line(line) {}

  const std::string& Error() const { return m_error; }
  // Keeps the first message, since later failures on the same line tend to follow from it. Returns
  // false so that callers can fail and return in one expression.
  bool Fail(std::string message) {
    if (m_error.empty()) m_error = std::move(message);
    return false;
  }

  void SkipSpaces() {
    while (m_pos < m_line.size() && (m_line[m_pos] == ' ' || m_line[m_pos] == '\t')) ++m_pos;
  }
  bool AtEnd() {
    SkipSpaces();
    return m_pos == m_line.size();
  }
  bool ExpectEnd() { return AtEnd() || Fail("unexpected text after the line's last field"); }

  // Ends at a quote as well as at a blank, so a quoted string may follow a word directly. Returns
  // an empty view at the end of the line or in front of a quote, which callers must treat as a
  // missing field.
  std::string_view Word() {
    SkipSpaces();
    size_t start = m_pos;
    while (m_pos < m_line.size() && m_line[m_pos] != ' ' && m_line[m_pos] != '\t' && m_line[m_pos] != '"') ++m_pos;
    return m_line.substr(start, m_pos - start);
  }

  // Reads an unsigned number; base 16 requires the 0x prefix. `out` is written only on success.
  bool Number(uint64_t& out, int base) {
    std::string_view w = Word();
    if (base == 16) {
      if (w.size() < 3 || w[0] != '0' || (w[1] != 'x' && w[1] != 'X')) return Fail("expected a 0x hexadecimal number");
      w.remove_prefix(2);
    }
    // The largest 64-bit number has 20 decimal digits; this limit comes before the exact overflow
    // test below.
    if (w.empty() || w.size() > 20) return Fail("expected a number");
    uint64_t v = 0;
    for (char c : w) {
      int digit = HexDigit(c);
      // HexDigit also accepts a to f, so the comparison with the base is what rejects letters in a
      // decimal number.
      if (digit < 0 || digit >= base) return Fail("bad digit in a number");
      // Tests before multiplying, as the product could wrap around. With v = 1844674407370955161
      // in base 10, a next digit of 5 still fits, giving the maximum, while 6 lowers the quotient
      // to 1844674407370955160 and is refused.
      if (v > (UINT64_MAX - digit) / base) return Fail("number too large");
      v = v * base + digit;
    }
    out = v;
    return true;
  }

  // Appends to `out` without clearing it, so callers pass an empty vector. No word at all counts
  // as empty data; after a failure the bytes read so far stay in `out`.
  bool HexBytes(std::vector<BYTE>& out) {
    std::string_view w = Word();
    if (w.size() % 2) return Fail("hex data with an odd number of digits");
    for (size_t i = 0; i < w.size(); i += 2) {
      int hi = HexDigit(w[i]), lo = HexDigit(w[i + 1]);
      if (hi < 0 || lo < 0) return Fail("bad digit in hex data");
      out.push_back(static_cast<BYTE>(hi * 16 + lo));
    }
    return true;
  }

  // Reads a quoted string by collecting runs of ordinary bytes and converting each run when an
  // escape or the closing quote ends it. Looking at single bytes is enough, because a quote or
  // backslash byte never occurs inside a multi-byte UTF-8 character.
  bool Quoted(std::u16string& out) {
    SkipSpaces();
    if (m_pos >= m_line.size() || m_line[m_pos] != '"') return Fail("expected a quoted string");
    ++m_pos;
    out.clear();
    // The string takes at most as many units as it has bytes up to its closing quote:
    // made at that size once, it is not grown run by run between its escapes (growing
    // each name a few times left the allocator too many odd pieces to sort through).
    out.reserve(ClosingQuote() - m_pos);
    // Start of the bytes not yet converted; it must be moved past each escape, or the escape's own
    // characters would be added as text too.
    size_t run = m_pos;
    auto flush = [&]() {
      std::string_view raw = m_line.substr(run, m_pos - run);
      // Most names and texts are ASCII, which is its own UTF-16.
      if (std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        // Unit by unit: appending the range would first copy it into a string of its own.
        const size_t at = out.size();
        out.resize(at + raw.size());
        std::copy(raw.begin(), raw.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
        return true;
      }
      std::u16string decoded = FromUtf8(raw);
      // Converting back and comparing reveals malformed bytes that the decoding replaced or
      // dropped, so a damaged name is reported instead of being quietly changed.
      if (ToUtf8(decoded) != raw) return Fail("invalid UTF-8 in a string");
      out += decoded;
      return true;
    };
    while (m_pos < m_line.size()) {
      unsigned char c = static_cast<unsigned char>(m_line[m_pos]);
      if (c == '"') {
        if (!flush()) return false;
        ++m_pos;
        return true;
      }
      if (c < 0x20 || c == 0x7F) return Fail("raw control character in a string");
      if (c != '\\') {
        ++m_pos;
        continue;
      }
      if (!flush()) return false;
      // A backslash as the last byte of the line has nothing to escape; leaving the loop reports
      // the string as not closed.
      if (++m_pos >= m_line.size()) break;
      char e = m_line[m_pos++];
      switch (e) {
        case '\\': out += u'\\'; break;
        case '"': out += u'"'; break;
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        case 't': out += u'\t'; break;
        case '0': out += u'\0'; break;
        case 'u': {
          unsigned v = 0;
          for (int k = 0; k < 4; ++k) {
            int d = m_pos < m_line.size() ? HexDigit(m_line[m_pos]) : -1;
            if (d < 0) return Fail("bad \\u escape in a string");
            v = v * 16 + d;
            ++m_pos;
          }
          // Stored as a bare UTF-16 unit with no check for pairing, which is how unpaired
          // surrogates return from a save.
          out += static_cast<char16_t>(v);
          break;
        }
        default: return Fail(std::string("unknown escape \\") + e + " in a string");
      }
      run = m_pos;
    }
    return Fail("string not closed on its line");
  }

 private:
  // Where the string begun at m_pos ends: its first quote not escaped, or the line's end.
  size_t ClosingQuote() const {
    for (size_t at = m_pos;; ++at) {
      at = m_line.find('"', at);
      if (at == std::string_view::npos) return m_line.size();
      // A quote is escaped when an odd number of backslashes stands right before it. In a\" there
      // is one, so the search goes on; in a\\" there are two, which form an escaped backslash, and
      // the quote closes the string.
      size_t slashes = 0;
      while (at - slashes > m_pos && m_line[at - slashes - 1] == '\\') ++slashes;
      if (slashes % 2 == 0) return at;
    }
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  std::string_view m_line;
  size_t m_pos = 0;
  std::string m_error;
};

// The reverse of the text branch in AppendData: little endian units, then the one zero unit that
// the line leaves out.
std::vector<BYTE> TextData(const std::u16string& text) {
  std::vector<BYTE> d;
  d.reserve(text.size() * 2 + 2);
  for (char16_t c : text) {
    d.push_back(static_cast<BYTE>(c & 0xFF));
    d.push_back(static_cast<BYTE>(c >> 8));
  }
  d.push_back(0);
  d.push_back(0);
  return d;
}

// Reads the type word and the data after it. `v.data` must be empty on entry, because all forms
// except the text ones append to it. The rest of the line is left for the caller to check with
// ExpectEnd.
bool ParseValueData(LineReader& in, Value& v) {
  std::string type(in.Word());
  if (type == "sz" || type == "expand_sz" || type == "multi_sz") {
    v.type = type == "sz" ? REG_SZ : type == "expand_sz" ? REG_EXPAND_SZ : REG_MULTI_SZ;
    std::u16string text;
    if (!in.Quoted(text)) return false;
    v.data = TextData(text);
    return true;
  }
  if (type == "dword" || type == "qword") {
    uint64_t n = 0;
    if (!in.Number(n, 16)) return false;
    size_t size = type == "dword" ? 4 : 8;
    if (size == 4 && n > 0xFFFFFFFFu) return in.Fail("dword out of range");
    v.type = size == 4 ? REG_DWORD : REG_QWORD;
    // Lowest byte first, so dword 0x00000102 becomes the bytes 02 01 00 00.
    for (size_t i = 0; i < size; ++i) v.data.push_back(static_cast<BYTE>(n >> (8 * i)));
    return true;
  }
  if (type == "binary") {
    v.type = REG_BINARY;
    return in.HexBytes(v.data);
  }
  // More than five characters means at least one between the parentheses. For hex(11), seven
  // characters long, the part taken is two characters from position 4, the 11.
  if (type.size() > 5 && type.compare(0, 4, "hex(") == 0 && type.back() == ')') {
    LineReader number(std::string_view(type).substr(4, type.size() - 5));
    uint64_t n = 0;
    // The nested reader keeps its error to itself, so the failure is recorded again on `in`, where
    // the caller looks for it.
    if (!number.Number(n, 10) || n > 0xFFFFFFFFu) return in.Fail("bad type number in hex(...)");
    v.type = static_cast<DWORD>(n);
    return in.HexBytes(v.data);
  }
  return in.Fail("unknown value type '" + type + "'");
}

// Splits at backslashes. An empty path gives no parts and means the root; an empty part, from a
// leading, trailing or doubled backslash, makes the whole path invalid.
bool SplitPath(const std::u16string& path, std::vector<std::u16string>& parts) {
  parts.clear();
  if (path.empty()) return true;
  size_t start = 0;
  for (;;) {
    size_t end = path.find(u'\\', start);
    std::u16string part = path.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    if (part.empty()) return false;
    parts.push_back(std::move(part));
    if (end == std::u16string::npos) return true;
    start = end + 1;
  }
}

std::u16string JoinPath(const std::vector<std::u16string>& path) {
  size_t size = path.size();
  for (const std::u16string& part : path) size += part.size();
  std::u16string joined;
  joined.reserve(size);
  for (const std::u16string& part : path) {
    if (!joined.empty()) joined += u'\\';
    joined += part;
  }
  return joined;
}

// The line that starts at `pos`, without its line end (LF or CR LF); `pos` moves past it.
std::string_view NextLine(std::string_view text, size_t& pos) {
  size_t end = text.find('\n', pos);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(pos, end - pos);
  // When the last line has no line end, `pos` goes one past the end of the text, so callers must
  // compare it with the size before using it again.
  pos = end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Calls `value` with the reader of each value line of a save's block of lines after a
// key line, past the line's kind; false at a line of another kind, or when `value`
// returns false. Blank lines and comments are passed over.
template <class Visit>
bool ForEachValueLine(std::string_view block, Visit&& value) {
  size_t pos = 0;
  while (pos < block.size()) {
    const std::string_view line = NextLine(block, pos);
    LineReader in(line);
    // AtEnd has ruled out an empty line, so front() is valid. A semicolon starts a comment only in
    // the first column.
    if (in.AtEnd() || line.front() == ';') continue;
    if (in.Word() != "value" || !value(in)) return false;
  }
  return true;
}

// Whether a block's lines are all sound value lines naming no value twice; `count`
// receives how many values they hold. Reads them without keeping them.
bool SoundValueLines(std::string_view block, size_t& count) {
  // Equal names have equal hashes, so after sorting a repeated name shows up as two equal
  // neighbours. Keeping hashes instead of names avoids one string for each value.
  std::vector<size_t> hashes;
  Value scratch;
  const bool sound = ForEachValueLine(block, [&](LineReader& in) {
    // The scratch value is reused for all lines to save allocations, and ParseValueData appends,
    // so the bytes of the line before must go.
    scratch.data.clear();
    if (!in.Quoted(scratch.name) || !ParseValueData(in, scratch) || !in.ExpectEnd()) return false;
    hashes.push_back(NameHash()(scratch.name));
    return true;
  });
  std::sort(hashes.begin(), hashes.end());
  count = hashes.size();
  // Two names of one hash may still differ: such a block is read at once, which tells.
  return sound && std::adjacent_find(hashes.begin(), hashes.end()) == hashes.end();
}

// A key's value lines in a save, read when the key's values are first asked for.
class SavedValueLines final : public DeferredValues {
 public:
  SavedValueLines(std::shared_ptr<const void> text, std::string_view lines, size_t count)
      : m_text(std::move(text)), m_lines(lines), m_count(count) {}

  // Builds the values from the kept lines. Read failures are not reported here, because the parser
  // defers only a block that SoundValueLines has already accepted.
  void Fill(ValueList& values) const override {
    values.Reserve(m_count);
    ForEachValueLine(m_lines, [&](LineReader& in) {
      Value v;
      if (in.Quoted(v.name) && ParseValueData(in, v)) values.Insert(std::move(v));
      return true;
    });
  }
  std::string_view Lines() const override { return m_lines; }

 private:
  std::shared_ptr<const void> m_text;  // holds m_lines
  std::string_view m_lines;
  // Number of values counted during the check, used to reserve the list in one step.
  size_t m_count;
};

// A save's block of value lines at least this long is read when first asked for.
constexpr size_t kDeferredBytes = 64 * 1024;

// Reads store or journal lines into the tree. A store lists each key and value
// once; a journal changes what is there. `current` is the key the value lines
// belong to.
class LineParser {
 public:
  LineParser(Key& root, bool bJournal) : m_root(root), m_bJournal(bJournal) {}
  // A save whose text `keepAlive` holds: long lists of values are read when asked for.
  LineParser(Key& root, std::shared_ptr<const void> keepAlive)
      : m_root(root), m_bJournal(false), m_keepAlive(std::move(keepAlive)) {}
  // A journal read on from the middle: the key its lines so far made current.
  LineParser(Key& root, const JournalKey& current) : m_root(root), m_bJournal(true), m_currentPath(current) {
    // The path is looked up again in the tree as it stands now. If the key no longer exists, path
    // and pointer are both left empty, and a value line is then refused until a key line comes.
    if (m_currentPath) m_current = m_root.Find(*m_currentPath);
    if (!m_current) m_currentPath.reset();
  }

  // `lineNo` is the number of the line before `text`, so 0 makes the first line number 1. With a
  // `header` given, the first line that is neither blank nor a comment must be the header. Lines
  // take effect as they are read: after a failure the tree keeps the changes of the lines before
  // it.
  bool Parse(std::string_view text, size_t lineNo, StoreHeader* header, StoreError& error) {
    auto fail = [&](std::string message) {
      error.line = lineNo;
      error.message = std::move(message);
      return false;
    };
    size_t pos = 0;
    while (pos < text.size()) {
      const std::string_view line = NextLine(text, pos);
      ++lineNo;
      LineReader in(line);
      if (in.AtEnd() || line.front() == ';') continue;
      std::string_view kind = in.Word();
      if (header) {
        uint64_t version = 0;
        if (kind != kMagic) return fail("the first line is not a Gridmere registry header");
        if (!in.Number(version, 10)) return fail(in.Error());
        if (version != kFormatVersion) return fail("unsupported format version " + std::to_string(version));
        if (!in.Number(header->generation, 10) || !in.Number(header->nonce, 16) || !in.ExpectEnd())
          return fail(in.Error());
        // A null pointer marks the header as read; if it is still set after the loop, there was
        // none.
        header = nullptr;
        continue;
      }
      std::string problem;
      // The size is counted with a single LF, as a save would write the line, even if it was read
      // with CR LF. A token error from the reader takes precedence over the problem found by
      // ParseLine.
      if (!ParseLine(kind, in, line.size() + 1, problem)) return fail(in.Error().empty() ? problem : in.Error());
      if (!m_bJournal && kind == "key" && pos < text.size()) {
        // A save lists a key's values up to the next key line. A long list known to
        // be sound is read when first asked for (a start then reads the list of a
        // key it never opens only as far as to know it sound); the index of a list
        // read now is made once at its size.
        const size_t next = text.find("\nkey ", pos - 1);
        const size_t end = next == std::string_view::npos ? text.size() : std::max(next + 1, pos);
        const std::string_view block = text.substr(pos, end - pos);
        const size_t lines = static_cast<size_t>(std::count(block.begin(), block.end(), '\n'));
        size_t values = 0;
        // The closing line end is required because FormatKey later copies the block as it is and
        // appends the next key line to it. A block that fails the check is read line by line
        // below, which gives an error its exact line number.
        if (m_keepAlive && block.size() >= kDeferredBytes && block.back() == '\n' && SoundValueLines(block, values)) {
          m_current->values.Defer(std::make_shared<SavedValueLines>(m_keepAlive, block, values));
          // The skipped lines still count, so that errors further on carry the right number.
          lineNo += lines;
          pos = end;
          continue;
        }
        m_current->values.Reserve(lines);
      }
    }
    if (header) {
      error.line = 0;
      error.message = "the file holds no Gridmere registry header";
      return false;
    }
    return true;
  }

  // How many bytes the tree's lines in a save grew by with the lines read.
  int64_t LiveChange() const { return m_liveChange; }
  const JournalKey& CurrentKey() const { return m_currentPath; }

 private:
  // Applies one line to the tree. On false, the reason is either in the reader's error or in
  // `problem`. Deletions and renames are accepted in a journal only.
  bool ParseLine(std::string_view kind, LineReader& in, size_t lineSize, std::string& problem) {
    if (kind == "key") {
      std::u16string path;
      uint64_t when = 0;
      if (!in.Quoted(path) || !in.Number(when, 10) || !in.ExpectEnd()) return false;
      std::vector<std::u16string> parts;
      if (!SplitPath(path, parts)) return Problem(problem, "empty key name in a key path");
      return m_bJournal ? MakeCurrent(parts, when) : AddKey(parts, when, problem);
    }
    if (kind == "value") {
      if (!m_current) return Problem(problem, "value before any key line");
      Value v;
      if (!in.Quoted(v.name) || !ParseValueData(in, v) || !in.ExpectEnd()) return false;
      m_liveChange += static_cast<int64_t>(lineSize);
      if (!m_bJournal) {
        // A save lists each value once: one look in the list adds it.
        return m_current->values.Insert(std::move(v)).second || Problem(problem, "value listed twice in one key");
      }
      if (Value* old = m_current->FindValue(v.name)) {
        // The old line's size has to be taken before Assign replaces the value it is computed
        // from.
        m_liveChange -= static_cast<int64_t>(FormatValueLine(*old).size());
        m_current->values.Assign(*old, std::move(v));
        return true;
      }
      m_current->values.push_back(std::move(v));
      return true;
    }
    if (m_bJournal && kind == "delete-value") {
      std::u16string name;
      if (!m_current) return Problem(problem, "value before any key line");
      if (!in.Quoted(name) || !in.ExpectEnd()) return false;
      if (Value* v = m_current->FindValue(name)) {
        m_liveChange -= static_cast<int64_t>(FormatValueLine(*v).size());
        m_current->values.Erase(name);
      }
      // Deleting a value that does not exist is accepted and leaves the tree and the byte count
      // alone.
      return true;
    }
    if (m_bJournal && kind == "delete-key") {
      std::u16string path;
      std::vector<std::u16string> parts;
      if (!in.Quoted(path) || !in.ExpectEnd()) return false;
      if (!SplitPath(path, parts) || parts.empty()) return Problem(problem, "delete-key without a key path");
      std::u16string last = std::move(parts.back());
      parts.pop_back();
      Key* parent = m_root.Find(parts);
      if (Key* victim = parent ? parent->FindSubkey(last) : nullptr) {
        // The full path is put together again because each key line counted by StoredSize contains
        // it.
        parts.push_back(std::move(last));
        m_liveChange -= static_cast<int64_t>(StoredSize(*victim, parts));
        // The current key may be the deleted one or lie below it; the pointer would then dangle
        // after RemoveSubkey. Dropping it makes a following value line fail until the next key
        // line.
        if (m_current && Contains(*victim, m_current)) {
          m_current = nullptr;
          m_currentPath.reset();
        }
        parent->RemoveSubkey(victim);
      }
      return true;
    }
    if (m_bJournal && kind == "rename-key") {
      std::u16string path, newName;
      std::vector<std::u16string> parts;
      if (!in.Quoted(path) || !in.Quoted(newName) || !in.ExpectEnd()) return false;
      if (!SplitPath(path, parts) || parts.empty()) return Problem(problem, "rename-key without a key path");
      if (newName.empty() || newName.find(u'\\') != std::u16string::npos)
        return Problem(problem, "rename-key to an empty name or a path");
      std::u16string last = std::move(parts.back());
      parts.pop_back();
      Key* parent = m_root.Find(parts);
      Key* key = parent ? parent->FindSubkey(last) : nullptr;
      if (!key) return true;  // gone since, as a deleted key may be
      // A new spelling that finds the very same key is allowed; a different key under that name is
      // not.
      if (Key* other = parent->FindSubkey(newName); other && other != key)
        return Problem(problem, "rename-key onto another key");
      // Must come before the rename, since the change is measured against the name the key still
      // has.
      m_liveChange += RenamedSizeChange(*key, newName);
      // `parts` now holds only the parent's path, so its size is the position of the renamed part.
      // Renaming a\b to c while a\b\d is current replaces part 1 and gives a\c\d.
      if (m_current && Contains(*key, m_current)) (*m_currentPath)[parts.size()] = newName;
      parent->subkeys.Rename(key, std::move(newName));
      return true;
    }
    return Problem(problem, "unknown line kind '" + std::string(kind) + "'");
  }

  static bool Problem(std::string& problem, std::string message) {
    problem = std::move(message);
    return false;
  }

  // Whether `inner` is `key` itself or lies anywhere below it, compared by address through a walk
  // of the whole subtree.
  static bool Contains(const Key& key, const Key* inner) {
    if (&key == inner) return true;
    for (const auto& child : key.subkeys)
      if (Contains(*child, inner)) return true;
    return false;
  }

  bool AddKey(std::vector<std::u16string>& parts, uint64_t when, std::string& problem) {
    if (parts.empty()) {
      // The root object exists before any line is read, so only this flag can tell a second root
      // line from the first.
      if (m_bRootSeen) return Problem(problem, "the root key is listed twice");
      m_bRootSeen = true;
      m_root.lastWrite = when;
      m_current = &m_root;
      return true;
    }
    std::u16string last = std::move(parts.back());
    parts.pop_back();
    Key* parent = m_root.Find(parts);
    if (!parent) return Problem(problem, "key listed before its parent key");
    if (parent->FindSubkey(last)) return Problem(problem, "key listed twice");
    m_current = parent->AddSubkey(std::move(last), when);
    return true;
  }

  // Makes the key at the path current and creates whatever is missing on the way, each new key
  // with the time `when`. Existing keys above the last one keep their times; the last one always
  // takes `when`.
  bool MakeCurrent(const std::vector<std::u16string>& parts, uint64_t when) {
    Key* key = &m_root;
    for (size_t i = 0; i < parts.size(); ++i) {
      Key* child = key->FindSubkey(parts[i]);
      if (!child) {
        child = key->AddSubkey(parts[i], when);
        const std::vector<std::u16string> path(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        // Each created key would have a line of its own in a save, so its size is added with the
        // path down to that key.
        m_liveChange += static_cast<int64_t>(FormatKeyLine(path, when).size());
      }
      key = child;
    }
    key->lastWrite = when;
    m_current = key;
    // Journals often name the same key again; comparing first avoids copying the path each time.
    if (!m_currentPath || *m_currentPath != parts) m_currentPath = parts;
    return true;
  }

  Key& m_root;
  bool m_bJournal;
  std::shared_ptr<const void> m_keepAlive;
  bool m_bRootSeen = false;
  Key* m_current = nullptr;
  // In a journal this is set exactly when m_current is, and deletions and renames must keep the
  // two in step.
  JournalKey m_currentPath;  // of m_current, in a journal
  int64_t m_liveChange = 0;
};

}  // namespace

// `sizeHint` only reserves memory and need not be exact. `rootName` goes into a comment line that
// the parser passes over, so it must not contain a line break.
std::string FormatStore(const Key& root, const StoreHeader& header, std::string_view rootName, size_t sizeHint) {
  std::string out;
  out.reserve(sizeHint);
  out += FormatHeader(kMagic, header);
  out += "; ";
  out += rootName;
  out += " of the Gridmere platform; changes since this save are in the journal beside it.\n";
  FormatKey(out, root, u"");
  return out;
}

bool ParseStore(std::string_view text, Key& root, StoreHeader& header, StoreError& error,
                std::shared_ptr<const void> keepAlive) {
  // `keepAlive` must own the memory behind `text`, because deferred value lists go on pointing
  // into it after this call. Without it, all values are read right away.
  if (keepAlive) return LineParser(root, std::move(keepAlive)).Parse(text, 0, &header, error);
  return LineParser(root, false).Parse(text, 0, &header, error);
}

std::string FormatJournalHeader(const StoreHeader& continues) { return FormatHeader(kJournalMagic, continues); }

std::string FormatKeyLine(const std::vector<std::u16string>& path, uint64_t lastWrite) {
  std::string line;
  AppendKeyLine(line, JoinPath(path), lastWrite);
  return line;
}

// Besides producing journal lines, this is how the parser measures the line of a value about to be
// replaced or deleted, so its output must stay identical to what a save writes.
std::string FormatValueLine(const Value& value) {
  std::string line;
  // An estimate that suits hex data, which takes two digits for each byte.
  line.reserve(16 + value.name.size() + 2 * value.data.size());
  AppendValueLine(line, value);
  return line;
}

std::string FormatDeleteValueLine(std::u16string_view name) { return "delete-value " + Quote(name) + "\n"; }

std::string FormatDeleteKeyLine(const std::vector<std::u16string>& path) {
  return "delete-key " + Quote(JoinPath(path)) + "\n";
}

std::string FormatRenameKeyLine(const std::vector<std::u16string>& path, std::u16string_view newName) {
  return "rename-key " + Quote(JoinPath(path)) + " " + Quote(newName) + "\n";
}

int64_t RenamedSizeChange(const Key& key, std::u16string_view newName) {
  // Every key line below the key holds its name once in its path; nothing else changes.
  const auto keys = [](const Key& k, const auto& self) -> int64_t {
    // Starts at one for the key's own line and adds those of the whole subtree.
    int64_t n = 1;
    for (const auto& child : k.subkeys) n += self(*child, self);
    return n;
  };
  // Quoted sizes are compared because escapes and UTF-8 make the byte count differ from the name's
  // length. Renaming ab to abcd goes from 4 to 6 bytes; with two subkeys, three key lines grow by
  // 2 each, so the result is 6.
  const int64_t change = static_cast<int64_t>(Quote(newName).size()) - static_cast<int64_t>(Quote(key.name).size());
  return change == 0 ? 0 : change * keys(key, keys);
}

bool ParseJournalHeader(std::string_view line, StoreHeader& continues) {
  // A header without its line end may have been cut off while being written, so it is not
  // accepted.
  if (line.empty() || line.back() != '\n') return false;
  line.remove_suffix(1);
  LineReader in(line);
  uint64_t version = 0;
  return in.Word() == kJournalMagic && in.Number(version, 10) && version == kFormatVersion &&
         in.Number(continues.generation, 10) && in.Number(continues.nonce, 16) && in.ExpectEnd();
}

// Applies journal lines in order. `firstLine` is the number of the line before them. Passing the
// same `currentKey` to successive calls lets a journal be read in pieces, even where a piece
// begins with value lines.
bool ApplyJournal(std::string_view lines, size_t firstLine, Key& root, StoreError& error, int64_t* liveChange,
                  JournalKey* currentKey) {
  LineParser parser(root, currentKey ? *currentKey : JournalKey());
  const bool ok = parser.Parse(lines, firstLine, nullptr, error);
  // Both results are set even when a line failed, and then describe the lines applied up to that
  // point.
  if (liveChange) *liveChange = parser.LiveChange();
  if (currentKey) *currentKey = parser.CurrentKey();
  return ok;
}

// Measures by formatting the whole subtree, so it agrees with FormatStore by construction but
// costs as much as writing it. `path` must be the key's full path, as that text is part of each
// key line.
size_t StoredSize(const Key& key, const std::vector<std::u16string>& path) {
  std::string lines;
  FormatKey(lines, key, JoinPath(path));
  return lines.size();
}

}  // namespace gm::registry
