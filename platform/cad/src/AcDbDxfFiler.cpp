/*
 * Converts between typed values and DXF text, where each value follows its group code on a line of
 * its own. Writing appends to a buffer that spill() hands to a sink; reading moves a cursor,
 * m_pos, over an array of items already split. The first error sticks in m_status and ends every
 * nextField() loop, so callers can test the status once at the end. Both directions count subclass
 * markers, which lets groups kept while reading go back into the same section on writing. A
 * check-only mode writes no text and just notes whether a number was not finite.
 */
#include <acutads.h>
#include <dbfiler.h>
#include <gm/Utf.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>

#include "DatabaseAccess.h"
#include "ResbufUtil.h"

namespace {

constexpr const char* kEol = "\r\n";

// The group code right-aligned in three places and its line end, in one append: the
// writer puts out a code for every value of the file.
void AppendCode(std::string& out, int code) {
  // The array starts with two blanks so that the output can begin before the digits. Code 0 has
  // one digit and starts two places earlier, giving "  0"; 62 gives " 62"; 100 has its three
  // digits and starts at them.
  char line[24] = {' ', ' '};
  char* const digits = line + 2;
  // The limit stops two bytes short of the array's end, which leaves room for the carriage return
  // and line feed.
  auto [end, ec] = std::to_chars(digits, line + sizeof line - 2, code);
  const size_t n = static_cast<size_t>(end - digits);
  const char* first = n < 3 ? digits - (3 - n) : digits;
  *end++ = '\r';
  *end++ = '\n';
  out.append(first, static_cast<size_t>(end - first));
}

// UTF-16 to UTF-8, with control characters written as ^ and the character + 64, and a
// caret itself as "^ ", so that no value can break the line structure of the file.
void AppendText(std::string& out, std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A high surrogate counts only with a low one right after it. D83D DE00 becomes 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600, and the extra ++i skips the second half.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A surrogate without its partner has no UTF-8 form, and ValidUtf8() would refuse it on
      // reading, so the replacement character takes its place.
      c = 0xFFFD;
    }
    if (c < 0x20) {
      out += '^';
      // Line feed, 10, becomes "^J", since J is 74. The codes 0 to 31 land on '@' to '_', the
      // range readString() turns back.
      out += static_cast<char>(c + 64);
    } else if (c == '^') {
      // Without the blank, a text that really contains "^J" would be read back as a line feed.
      out += "^ ";
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
}

// The lead byte gives the number of continuation bytes, n, and the first bits of the code point;
// each continuation byte adds six more. An empty text is valid.
bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      n = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    for (size_t k = 1; k <= n; ++k) {
      // A sequence cut off by the end of the text is refused before the missing byte is read.
      if (i + k >= s.size()) return false;
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Refuses code points written with more bytes than they need, those above 10FFFF, and
    // surrogates. C0 80, for example, has n = 1 but gives 0, which is below 0x80.
    if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

// Takes both letter cases and returns -1 for any other character, so callers must test the sign
// before they combine digits.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// Writing mode. The buffer reserves 4096 bytes beyond kChunkBytes, so text that runs a little past
// that size needs no reallocation.
AcDbDxfFiler::AcDbDxfFiler(Sink sink, std::function<bool(AcDbObjectId)> isWritten)
    : m_pOut(&m_buffer), m_sink(std::move(sink)), m_isWritten(std::move(isWritten)) {
  m_buffer.reserve(kChunkBytes + 4096);
}

// Check-only mode has no sink. The write methods return before they append, so the buffer stays
// empty and spill() does not call one.
AcDbDxfFiler::AcDbDxfFiler(FiniteCheck) : m_pOut(&m_buffer), m_bCheckOnly(true) {}

// Hands the buffer to the sink, which returns 0 or an error number that strerror() can name. After
// the first error the sink is not called again.
void AcDbDxfFiler::spill() {
  if (m_sinkError == 0 && !m_buffer.empty()) {
    m_sinkError = m_sink(m_buffer);
    if (m_sinkError != 0) fail(0, std::strerror(m_sinkError));
  }
  // Cleared even after a sink error, so the output that still follows does not pile up in memory.
  m_buffer.clear();
}

// Must be the last call of writing, since the end of the text may still be in the buffer. The
// status it returns covers both refused values and a failing sink.
Acad::ErrorStatus AcDbDxfFiler::finishWriting() {
  spill();
  return m_status;
}

// Reading mode. Only the pointer to the items is stored, so the array must outlive the filer.
AcDbDxfFiler::AcDbDxfFiler(AcDbDatabase* pDb, const AcDbDxfItem* begin, const AcDbDxfItem* end,
                           std::function<AcDbStub*(AcDbHandle, int)> resolve)
    : m_pDb(pDb), m_pItems(begin), m_end(static_cast<size_t>(end - begin)), m_resolve(std::move(resolve)) {}

void AcDbDxfFiler::writeSubclass(const char* name) {
  if (m_pWriteKept) {
    // Kept groups whose anchor is not above the count of markers so far belong before the new
    // marker. A group kept after the first marker has anchor 1, so the second writeSubclass()
    // call, which still sees a count of 1, writes it first. This relies on the anchors being in
    // ascending order, as keep() produces them.
    while (m_nextKept < m_pWriteKept->size() && (*m_pWriteKept)[m_nextKept].anchor <= m_subclasses) {
      const AcDbDxfKeptGroup& g = (*m_pWriteKept)[m_nextKept++];
      writeAscii(g.code, g.text);
    }
  }
  ++m_subclasses;
  writeAscii(100, name);
}

// Call this before the object's first marker, because it restarts the marker count that the
// anchors are compared with. The list is not copied and must live until writeKept(); an empty list
// is treated like none.
void AcDbDxfFiler::setKept(const AcDbDxfKeptGroups* pKept) {
  m_pWriteKept = pKept && !pKept->empty() ? pKept : nullptr;
  m_nextKept = 0;
  m_subclasses = 0;
}

// Tells whether the next kept group belongs to the section being written now, that is, after the
// latest marker and before the next.
bool AcDbDxfFiler::hasKeptFields() const {
  return m_pWriteKept && m_nextKept < m_pWriteKept->size() && (*m_pWriteKept)[m_nextKept].anchor == m_subclasses;
}

// Writes what is left after the last marker, then lets go of the list so that a later
// writeSubclass() cannot touch it.
void AcDbDxfFiler::writeKept() {
  if (m_pWriteKept)
    for (; m_nextKept < m_pWriteKept->size(); ++m_nextKept)
      writeAscii((*m_pWriteKept)[m_nextKept].code, (*m_pWriteKept)[m_nextKept].text);
  m_pWriteKept = nullptr;
}

// For text that may hold any character: it is escaped and converted to UTF-8, unlike in
// writeAscii().
void AcDbDxfFiler::writeString(int code, std::u16string_view text) {
  if (m_bCheckOnly) return;
  AppendCode(*m_pOut, code);
  AppendText(*m_pOut, text);
  m_pOut->append(kEol, 2);
  spillIfFull();
}

// The bytes go out as they are, so the text must hold no line break. Kept groups take this way
// because their text still has the escapes it was read with; writeString() would escape the carets
// a second time.
void AcDbDxfFiler::writeAscii(int code, std::string_view text) {
  if (m_bCheckOnly) return;
  AppendCode(*m_pOut, code);
  m_pOut->append(text);
  m_pOut->append(kEol, 2);
  spillIfFull();
}

void AcDbDxfFiler::writeInt(int code, long long value) {
  if (m_bCheckOnly) return;
  // The longest value, -9223372036854775808, takes 20 characters.
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  writeAscii(code, std::string_view(buf, static_cast<size_t>(end - buf)));
}

void AcDbDxfFiler::writeDouble(int code, double value) {
  if (!std::isfinite(value)) {
    // In check-only mode the flag is the whole result and the status stays as it was. When
    // writing, the error is recorded and 0.0 is put out, so the code still has a value line.
    m_bNonFinite = true;
    if (m_bCheckOnly) return;
    fail(0, "group " + std::to_string(code) + " holds a value that is not a finite number");
    value = 0.0;
  }
  if (m_bCheckOnly) return;
  if (value == 0.0) value = 0.0;  // no "-0.0"
  char buf[40];
  // Without a format or precision, to_chars gives the shortest text that reads back as the same
  // double.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  std::string_view text(buf, static_cast<size_t>(end - buf));
  // Makes a real number recognisable as one: 5 becomes "5.0", while "0.25" and "1e+30" stay as
  // they are.
  if (text.find_first_of(".e") == std::string_view::npos) {
    *end++ = '.';
    *end++ = '0';
    text = std::string_view(buf, static_cast<size_t>(end - buf));
  }
  writeAscii(code, text);
}

// Memory holds radians and the file degrees: pi/2 is written as 90. readAngle() is the reverse.
void AcDbDxfFiler::writeAngle(int code, double radians) { writeDouble(code, radians * 180.0 / std::numbers::pi); }

// The coordinates go under code, code + 10 and code + 20: a point with code 10 uses 10, 20 and 30.
// readPoint() expects them in this order.
void AcDbDxfFiler::writePoint(int code, const AcGePoint3d& p) {
  writeDouble(code, p.x);
  writeDouble(code + 10, p.y);
  writeDouble(code + 20, p.z);
}

void AcDbDxfFiler::writePoint2d(int code, const AcGePoint2d& p) {
  writeDouble(code, p.x);
  writeDouble(code + 10, p.y);
}

void AcDbDxfFiler::writeVector(int code, const AcGeVector3d& v) {
  writeDouble(code, v.x);
  writeDouble(code + 10, v.y);
  writeDouble(code + 20, v.z);
}

// A null id counts as not written, and so does every id when the filer was built without the
// predicate.
bool AcDbDxfFiler::isWritten(AcDbObjectId id) const { return !id.isNull() && m_isWritten && m_isWritten(id); }

// A reference to an object that stays out of the file becomes the null handle. Its real handle
// would make readObjectId() fail, as no object of the file would have it.
void AcDbDxfFiler::writeObjectId(int code, AcDbObjectId id) {
  writeHandle(code, isWritten(id) ? id.handle() : AcDbHandle());
}

void AcDbDxfFiler::writeHandle(int code, AcDbHandle handle) {
  if (m_bCheckOnly) return;
  char buf[20];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, handle.value(), 16);
  // to_chars gives lower-case hexadecimal digits; they are raised to capitals, so 255 is written
  // as FF.
  for (char* p = buf; p != end; ++p)
    if (*p >= 'a' && *p <= 'f') *p = static_cast<char>(*p - 'a' + 'A');
  writeAscii(code, std::string_view(buf, static_cast<size_t>(end - buf)));
}

// Writes two digits for each byte, high half first. No length limit applies here, but readResbuf()
// takes at most 127 bytes per group, so longer data must be split by the caller.
void AcDbDxfFiler::writeBinary(int code, const void* bytes, size_t length) {
  if (m_bCheckOnly) return;
  static const char kHex[] = "0123456789ABCDEF";
  AppendCode(*m_pOut, code);
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < length; ++i) {
    *m_pOut += kHex[p[i] >> 4];
    *m_pOut += kHex[p[i] & 15];
  }
  m_pOut->append(kEol, 2);
  spillIfFull();
}

// Writes the whole chain and releases nothing. The group code alone decides which member of the
// resval union is read, so each node must have been filled in to match its restype.
void AcDbDxfFiler::writeChain(const resbuf* rb) {
  using gm::cad::ValueKind;
  for (; rb; rb = rb->rbnext) {
    const int code = rb->restype;
    switch (gm::cad::KindOfCode(code)) {
      case ValueKind::kString:
        writeString(code, rb->resval.rstring ? std::u16string_view(rb->resval.rstring) : std::u16string_view());
        break;
      case ValueKind::kHandle: {
        // A handle text is written as it stands when it is hexadecimal, else as 0.
        const AcDbHandle h(rb->resval.rstring ? rb->resval.rstring : u"");
        writeHandle(code, h);
        break;
      }
      case ValueKind::kPoint:
        writeDouble(code, rb->resval.rpoint[0]);
        writeDouble(code + 10, rb->resval.rpoint[1]);
        writeDouble(code + 20, rb->resval.rpoint[2]);
        break;
      case ValueKind::kReal:
        writeDouble(code, rb->resval.rreal);
        break;
      case ValueKind::kInt16:
      case ValueKind::kBool:
        writeInt(code, rb->resval.rint);
        break;
      case ValueKind::kInt32:
        writeInt(code, rb->resval.rlong);
        break;
      case ValueKind::kInt64:
        writeInt(code, rb->resval.mnInt64);
        break;
      case ValueKind::kBinary:
        writeBinary(code, rb->resval.rbinary.buf, static_cast<size_t>(rb->resval.rbinary.clen));
        break;
      case ValueKind::kObjectId: {
        AcDbObjectId id;
        // The node holds the id in its old integer form. It is turned back into an object id so
        // that writeObjectId() can put a null handle for objects left out of the file.
        id.setFromOldId(rb->resval.rlname[0]);
        writeObjectId(code, id);
        break;
      }
      case ValueKind::kInvalid:
        // The error is recorded, but the walk goes on with the next node.
        fail(0, "group code " + std::to_string(code) + " cannot be written");
        break;
    }
  }
}

// Takes the next item whatever its code, and even after an error. Loops over an object's own
// fields need nextField() instead.
bool AcDbDxfFiler::next(AcDbDxfItem& item) {
  if (m_pos >= m_end) return false;
  item = m_pItems[m_pos++];
  return true;
}

bool AcDbDxfFiler::nextField(AcDbDxfItem& item) {
  if (m_status != Acad::eOk || m_pos >= m_end) return false;
  const AcDbDxfItem& candidate = m_pItems[m_pos];
  // Codes 100, 101 and those from 1000 up end the current section. The item is not consumed, so
  // atSubclass() or the reader of the extended data finds it next.
  if (candidate.code == 100 || candidate.code == 101 || candidate.code >= 1000) return false;
  item = candidate;
  ++m_pos;
  return true;
}

// Undoes one next() or nextField(), for a reader that looked one item too far, as readPoint()
// does.
void AcDbDxfFiler::pushBack() {
  if (m_pos > 0) --m_pos;
}

// Moves on only when the marker matches, so a caller can try several names in turn. The count it
// raises becomes the anchor of the groups kept from here on.
bool AcDbDxfFiler::atSubclass(const char* name) {
  if (m_pos >= m_end) return false;
  const AcDbDxfItem& item = m_pItems[m_pos];
  if (item.code != 100 || item.text != name) return false;
  ++m_pos;
  ++m_subclasses;
  return true;
}

// Stores a group the reader has no use for, with its text copied and the number of markers passed
// so far, which is what writeSubclass() needs to put it back.
void AcDbDxfFiler::keep(const AcDbDxfItem& item) { m_kept.push_back({item.code, m_subclasses, std::string(item.text)}); }

void AcDbDxfFiler::keepRest() {
  AcDbDxfItem item;
  while (nextField(item)) keep(item);
}

bool AcDbDxfFiler::expectSubclass(const char* name) {
  if (atSubclass(name)) return true;
  if (m_pos >= m_end) return fail(currentLine(), std::string("the object ends before subclass marker ") + name);
  const AcDbDxfItem& item = m_pItems[m_pos];
  return fail(item, std::string("expected subclass marker ") + name + ", found group " + std::to_string(item.code));
}

// The line of the next unread item, or of the last one when all are read. Without items it is 0,
// and fail() then leaves out the line prefix.
int AcDbDxfFiler::currentLine() const {
  if (!m_pItems || m_end == 0) return 0;
  const size_t i = m_pos < m_end ? m_pos : (m_end > 0 ? m_end - 1 : 0);
  return m_pItems[i].line;
}

bool AcDbDxfFiler::readString(const AcDbDxfItem& item, std::u16string& out) {
  if (!ValidUtf8(item.text)) return fail(item, "group " + std::to_string(item.code) + " is not valid UTF-8 text");
  // Text without a caret has nothing to decode and skips the copy below.
  if (item.text.find('^') == std::string_view::npos) {
    out = gm::FromUtf8(item.text);
    return true;
  }
  std::string decoded;
  decoded.reserve(item.text.size());
  // Decoding works on single bytes, which is sound because a caret byte does not occur inside a
  // multi-byte UTF-8 sequence. "^J" gives 74 - 64 = 10, a line feed, and "^ " gives a caret. A
  // pair with no meaning, such as "^a", and a caret at the very end stay as they are.
  for (size_t i = 0; i < item.text.size(); ++i) {
    const char c = item.text[i];
    if (c == '^' && i + 1 < item.text.size()) {
      const char n = item.text[++i];
      if (n == ' ') {
        decoded += '^';
      } else if (n >= '@' && n <= '_') {
        decoded += static_cast<char>(n - 64);
      } else {
        decoded += c;
        decoded += n;
      }
    } else {
      decoded += c;
    }
  }
  out = gm::FromUtf8(decoded);
  return true;
}

bool AcDbDxfFiler::readDouble(const AcDbDxfItem& item, double& out) {
  std::string_view t = item.text;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  // from_chars does not accept a leading plus sign.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  double value = 0.0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The whole text must be used up, so "1.5x" fails. The finite test is needed because from_chars
  // also accepts "inf" and "nan". On failure out keeps its old value.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
    return fail(item, "group " + std::to_string(item.code) + " holds \"" + std::string(item.text.substr(0, 40)) +
                          "\", not a number");
  out = value;
  return true;
}

bool AcDbDxfFiler::readAngle(const AcDbDxfItem& item, double& radians) {
  double degrees = 0.0;
  if (!readDouble(item, degrees)) return false;
  radians = degrees * std::numbers::pi / 180.0;
  return true;
}

// Both limits are inclusive. As in readDouble(), outer blanks and a plus sign are allowed,
// trailing characters are not, and out changes only on success.
bool AcDbDxfFiler::readInt(const AcDbDxfItem& item, long long& out, long long min, long long max) {
  std::string_view t = item.text;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  long long value = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size())
    return fail(item, "group " + std::to_string(item.code) + " holds \"" + std::string(item.text.substr(0, 40)) +
                          "\", not an integer");
  if (value < min || value > max)
    return fail(item, "group " + std::to_string(item.code) + " value " + std::to_string(value) + " is out of range " +
                          std::to_string(min) + ".." + std::to_string(max));
  out = value;
  return true;
}

bool AcDbDxfFiler::readInt16(const AcDbDxfItem& item, int& out) {
  long long v = 0;
  if (!readInt(item, v, -32768, 32767)) return false;
  out = static_cast<int>(v);
  return true;
}

bool AcDbDxfFiler::readInt32(const AcDbDxfItem& item, int& out) {
  long long v = 0;
  if (!readInt(item, v, INT32_MIN, INT32_MAX)) return false;
  out = static_cast<int>(v);
  return true;
}

// Only 0 and 1 pass; a 2 is an error and is not taken as true.
bool AcDbDxfFiler::readBool(const AcDbDxfItem& item, bool& out) {
  long long v = 0;
  if (!readInt(item, v, 0, 1)) return false;
  out = v != 0;
  return true;
}

// Expects the x item already taken and consumes the items after it. For code 10, a 20 must follow
// directly and a 30 may. The result is collected in a local point, so out changes only when all
// parts were read.
bool AcDbDxfFiler::readPoint(const AcDbDxfItem& item, AcGePoint3d& out) {
  AcGePoint3d p;
  if (!readDouble(item, p.x)) return false;
  AcDbDxfItem y;
  if (!next(y) || y.code != item.code + 10)
    return fail(item, "group code " + std::to_string(item.code) + " without its y (group " +
                          std::to_string(item.code + 10) + ")");
  if (!readDouble(y, p.y)) return false;
  AcDbDxfItem z;
  if (next(z)) {
    if (z.code == item.code + 20) {
      if (!readDouble(z, p.z)) return false;
    } else {
      // The item belongs to the next field, so it goes back and z keeps its default.
      pushBack();
    }
  }
  out = p;
  return true;
}

// A z that follows is consumed and dropped, so it does not turn up as an unknown group in the
// caller's loop.
bool AcDbDxfFiler::readPoint2d(const AcDbDxfItem& item, AcGePoint2d& out) {
  AcGePoint3d p;
  if (!readPoint(item, p)) return false;
  out.set(p.x, p.y);
  return true;
}

bool AcDbDxfFiler::readVector(const AcDbDxfItem& item, AcGeVector3d& out) {
  AcGePoint3d p;
  if (!readPoint(item, p)) return false;
  out = p.asVector();
  return true;
}

bool AcDbDxfFiler::readHandle(const AcDbDxfItem& item, AcDbHandle& out) {
  std::string_view t = item.text;
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  unsigned long long value = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, 16);
  // Sixteen hexadecimal digits fill 64 bits; longer text is refused even when it only has leading
  // zeros. "0x1F" fails too, because parsing stops at the x.
  if (t.empty() || t.size() > 16 || ec != std::errc() || end != t.data() + t.size())
    return fail(item, "group " + std::to_string(item.code) + " holds \"" + std::string(item.text.substr(0, 40)) +
                          "\", not a handle");
  out = AcDbHandle(value);
  return true;
}

bool AcDbDxfFiler::readObjectId(const AcDbDxfItem& item, AcDbObjectId& out) {
  AcDbHandle h;
  if (!readHandle(item, h)) return false;
  // Handle 0 is a valid way to say "no object", so it is not looked up.
  if (h.isNull()) {
    out.setNull();
    return true;
  }
  AcDbStub* stub = m_resolve(h, item.line);
  if (!stub) return fail(item, "group " + std::to_string(item.code) + " refers to handle " +
                                   std::string(item.text) + ", which no object of the file has");
  out = AcDbObjectId(stub);
  return true;
}

// Two digits make one byte: "4F" gives 4 * 16 + 15 = 79. After a non-hex digit, bytes holds a
// partly filled result that must not be used.
bool AcDbDxfFiler::readBinary(const AcDbDxfItem& item, std::string& bytes) {
  const std::string_view t = item.text;
  if (t.size() % 2 != 0) return fail(item, "binary group " + std::to_string(item.code) + " has an odd number of digits");
  bytes.resize(t.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const int hi = HexValue(t[2 * i]), lo = HexValue(t[2 * i + 1]);
    if (hi < 0 || lo < 0) return fail(item, "binary group " + std::to_string(item.code) + " holds a non-hex digit");
    bytes[i] = static_cast<char>(hi * 16 + lo);
  }
  return true;
}

// The inverse of writeChain() for one node. The caller owns the node; on failure pRb is null. Each
// case reads its value before it allocates, so a refused value leaves no node behind.
bool AcDbDxfFiler::readResbuf(const AcDbDxfItem& item, resbuf*& pRb) {
  using gm::cad::ValueKind;
  pRb = nullptr;
  const int code = item.code;
  switch (gm::cad::KindOfCode(code)) {
    case ValueKind::kString: {
      std::u16string text;
      if (!readString(item, text)) return false;
      pRb = gm::cad::NewStringRb(code, text.c_str());
      return true;
    }
    case ValueKind::kHandle: {
      AcDbHandle h;
      if (!readHandle(item, h)) return false;
      // The text is parsed only to check it; the node gets the handle as it was spelled in the
      // file.
      pRb = gm::cad::NewStringRb(code, gm::FromUtf8(item.text).c_str());
      return true;
    }
    case ValueKind::kPoint: {
      AcGePoint3d p;
      if (!readPoint(item, p)) return false;
      pRb = acutNewRb(code);
      pRb->resval.rpoint[0] = p.x;
      pRb->resval.rpoint[1] = p.y;
      pRb->resval.rpoint[2] = p.z;
      return true;
    }
    case ValueKind::kReal: {
      double d = 0;
      if (!readDouble(item, d)) return false;
      pRb = acutNewRb(code);
      pRb->resval.rreal = d;
      return true;
    }
    case ValueKind::kInt16:
    case ValueKind::kBool: {
      int v = 0;
      if (!readInt16(item, v)) return false;
      pRb = acutNewRb(code);
      pRb->resval.rint = static_cast<short>(v);
      return true;
    }
    case ValueKind::kInt32: {
      int v = 0;
      if (!readInt32(item, v)) return false;
      pRb = acutNewRb(code);
      pRb->resval.rlong = v;
      return true;
    }
    case ValueKind::kInt64: {
      long long v = 0;
      if (!readInt(item, v, INT64_MIN, INT64_MAX)) return false;
      pRb = acutNewRb(code);
      pRb->resval.mnInt64 = v;
      return true;
    }
    case ValueKind::kBinary: {
      std::string bytes;
      if (!readBinary(item, bytes)) return false;
      // The limit also ensures that the size fits the short passed on below.
      if (bytes.size() > 127) return fail(item, "binary chunk of " + std::to_string(bytes.size()) + " bytes (at most 127)");
      pRb = gm::cad::NewBinaryRb(code, bytes.data(), static_cast<short>(bytes.size()));
      return true;
    }
    case ValueKind::kObjectId: {
      AcDbObjectId id;
      if (!readObjectId(item, id)) return false;
      pRb = acutNewRb(code);
      pRb->resval.rlname[0] = id.asOldId();
      return true;
    }
    case ValueKind::kInvalid:
      break;
  }
  return fail(item, "group code " + std::to_string(code) + " is not a valid code here");
}

void AcDbDxfFiler::noteRepair(const AcDbDxfItem& item, const std::string& what) {
  if (!m_pRepairs) return;
  auto [it, added] = m_pRepairs->seen.emplace(what, std::make_pair(item.line, 0));
  if (added) m_pRepairs->order.push_back(what);
  ++it->second.second;
}

// Keeps the first error, since later ones are often its consequences. It returns false each time,
// so a reader can leave with "return fail(...)".
bool AcDbDxfFiler::fail(int line, const std::string& message) {
  if (m_status == Acad::eOk) {
    m_status = Acad::eBadDxfSequence;
    m_error = line > 0 ? "line " + std::to_string(line) + ": " + message : message;
  }
  return false;
}
