/*
 * Formats UTF-16 text in the manner of printf from an array of arguments that each carry their own
 * kind. FormatWideArgs parses one directive at a time into a Directive, takes arguments in order
 * from a shared cursor, and passes them to the formatter for that conversion. The formatters build
 * a head (sign or prefix) and a body, and Emit pads the two into the field. Because the kind
 * travels with the argument, a mismatch is converted or yields an empty field or "(null)" instead
 * of misreading memory.
 */
#include <gm/Utf.h>
#include <gm/WideFormat.h>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstring>

namespace gm {
namespace {

// Caps width and precision, which bounds the buffers built from them and keeps the digit-by-digit
// accumulation in FormatWideArgs from overflowing an int.
constexpr int kMaxField = 4096;

struct Directive {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  int width = 0;
  // -1 means no precision was given, which differs from 0: %.0d prints nothing for zero, while %d
  // prints 0.
  int precision = -1;
  int bits = 32;  // integer width from the length modifier
  // Read by FormatChar alone; for text, the argument's kind decides between narrow and wide.
  bool narrowHint = false;
  WCHAR conv = 0;
};

class ArgCursor {
 public:
  ArgCursor(const FormatArg* args, size_t count) : m_args(args), m_count(count) {}
  // Yields null once the arguments run out, and the formatters accept that like an argument of the
  // wrong kind.
  const FormatArg* Next() { return m_next < m_count ? &m_args[m_next++] : nullptr; }

 private:
  const FormatArg* m_args;
  size_t m_count;
  size_t m_next = 0;
};

void Pad(std::u16string& out, int n, WCHAR c) {
  // A negative count means the content is wider than the field; it is then written in full, not
  // cut.
  if (n > 0) out.append(static_cast<size_t>(n), c);
}

// Places body (already signed/prefixed as `head`) into the field.
void Emit(std::u16string& out, const Directive& s, std::u16string_view head, std::u16string_view body, bool zeroPad) {
  int len = static_cast<int>(head.size() + body.size());
  int fill = s.width - len;
  if (s.left) {
    out.append(head).append(body);
    Pad(out, fill, u' ');
  } else if (zeroPad) {
    // Zeros go between head and body: -42 in width 6 becomes -00042. Left alignment is tested
    // first and so overrides zero padding.
    out.append(head);
    Pad(out, fill, u'0');
    out.append(body);
  } else {
    Pad(out, fill, u' ');
    out.append(head).append(body);
  }
}

std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Yields the argument as a 64-bit pattern, leaving sign and width to the caller. False means a
// missing or textual argument.
bool IntegerOf(const FormatArg* a, uint64_t& bits) {
  if (!a) return false;
  switch (a->kind) {
    case FormatArg::Kind::Signed:
    case FormatArg::Kind::Unsigned:
      bits = a->u;
      return true;
    case FormatArg::Kind::Real: {
      double d = a->d;
      // Converting a NaN or an out-of-range double to an integer is undefined, so NaN becomes 0
      // and values beyond the range are clamped to its ends.
      if (std::isnan(d)) bits = 0;
      else if (d >= 9.2233720368547758e18) bits = static_cast<uint64_t>(INT64_MAX);
      else if (d <= -9.2233720368547758e18) bits = static_cast<uint64_t>(INT64_MIN);
      else bits = static_cast<uint64_t>(static_cast<int64_t>(d));
      return true;
    }
    case FormatArg::Kind::Pointer:
      bits = reinterpret_cast<uintptr_t>(a->p);
      return true;
    default:
      return false;
  }
}

bool RealOf(const FormatArg* a, double& d) {
  if (!a) return false;
  switch (a->kind) {
    case FormatArg::Kind::Signed: d = static_cast<double>(a->i); return true;
    case FormatArg::Kind::Unsigned: d = static_cast<double>(a->u); return true;
    case FormatArg::Kind::Real: d = a->d; return true;
    default: return false;
  }
}

void FormatInteger(std::u16string& out, const Directive& s, const FormatArg* a) {
  uint64_t raw;
  if (!IntegerOf(a, raw)) return Emit(out, s, {}, {}, false);
  bool isSigned = s.conv == u'd' || s.conv == u'i';
  // Shifting a 64-bit value by 64 is undefined, so the full mask is a separate case.
  uint64_t mask = s.bits == 64 ? ~0ull : ((1ull << s.bits) - 1);
  uint64_t mag = raw & mask;
  bool negative = false;
  // Cuts the value to its declared width and reads the sign from that width's top bit. For %hhd
  // with 200, bit 7 is set, so the magnitude is (55 + 1) = 56 and the output is -56.
  if (isSigned && s.bits < 64 && (mag >> (s.bits - 1)) & 1) {
    negative = true;
    mag = ((~mag) & mask) + 1;
  } else if (isSigned && s.bits == 64 && static_cast<int64_t>(raw) < 0) {
    negative = true;
    // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose magnitude
    // does not fit in a signed one.
    mag = ~raw + 1;
  }
  int base = s.conv == u'x' || s.conv == u'X' ? 16 : s.conv == u'o' ? 8 : 10;
  char digits[32];
  auto end = std::to_chars(digits, digits + sizeof digits, mag, base).ptr;
  std::string body(digits, end);
  if (s.conv == u'X') std::transform(body.begin(), body.end(), body.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
  // These steps depend on their order. Precision 0 drops the digit of a zero, then precision adds
  // leading zeros, and then the octal form adds a 0 if none leads yet. So %#.3o of 8 gives 010,
  // and %#.0o of 0 still gives 0.
  if (s.precision == 0 && mag == 0) body.clear();
  if (s.precision > static_cast<int>(body.size())) body.insert(0, static_cast<size_t>(s.precision) - body.size(), '0');
  if (s.alt && base == 8 && (body.empty() || body[0] != '0')) body.insert(0, 1, '0');
  std::string head;
  if (negative) head = "-";
  else if (isSigned && s.plus) head = "+";
  else if (isSigned && s.space) head = " ";
  // The prefix belongs to the head so that padding zeros follow it: %#06x of 255 gives 0x00ff.
  // Zero itself gets no prefix.
  if (s.alt && base == 16 && mag != 0) head += s.conv == u'X' ? "0X" : "0x";
  // An explicit precision switches zero padding off, and the field is then filled with spaces.
  Emit(out, s, Widen(head), Widen(body), s.zero && !s.left && s.precision < 0);
}

void FormatPointer(std::u16string& out, const Directive& s, const FormatArg* a) {
  uint64_t raw;
  if (!IntegerOf(a, raw)) return Emit(out, s, {}, {}, false);
  char digits[17];
  auto end = std::to_chars(digits, digits + sizeof digits, raw, 16).ptr;
  std::string body(digits, end);
  std::transform(body.begin(), body.end(), body.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
  // Pads to the full pointer size, without a prefix: in a 64-bit build 0x1F is written as fourteen
  // zeros and 1F.
  body.insert(0, 2 * sizeof(void*) - body.size(), '0');
  Emit(out, s, {}, Widen(body), false);
}

void FormatChar(std::u16string& out, const Directive& s, const FormatArg* a) {
  uint64_t raw;
  std::u16string body;
  if (IntegerOf(a, raw)) {
    // A narrow %hc character is taken as Latin-1; a wide one as a UTF-16 unit.
    WCHAR c = static_cast<WCHAR>(s.narrowHint ? (raw & 0xFF) : (raw & 0xFFFF));
    // A zero character adds nothing, so no terminator ends up inside the text, but the field is
    // still padded.
    if (c) body.assign(1, c);
  }
  Emit(out, s, {}, body, false);
}

// The argument's kind selects the branch, so %s, %S and %Z behave alike. Precision limits UTF-16
// units for wide text and source bytes, before conversion, for narrow text.
void FormatText(std::u16string& out, const Directive& s, const FormatArg* a) {
  std::u16string body;
  size_t limit = s.precision >= 0 ? static_cast<size_t>(s.precision) : FormatArg::npos;
  if (a && a->kind == FormatArg::Kind::Wide && a->w) {
    size_t n = 0;
    // With a known length the text is not scanned, so it may hold embedded nulls.
    if (a->length != FormatArg::npos) n = std::min(a->length, limit);
    else while (n < limit && a->w[n]) ++n;  // never reads past the precision
    body.assign(a->w, n);
  } else if (a && a->kind == FormatArg::Kind::Narrow && a->n) {
    size_t n = 0;
    while (n < limit && a->n[n]) ++n;
    body = FromUtf8(std::string_view(a->n, n));
  } else {
    body = u"(null)";
    // The placeholder obeys the precision too: %.3s gives "(nu".
    if (body.size() > limit) body.resize(limit);
  }
  Emit(out, s, {}, body, false);
}

std::string ToChars(double v, std::chars_format fmt, int precision) {
  // The extra 400 covers the 309 integer digits of the largest double in fixed form, plus the
  // point and an exponent. to_chars writes no terminator, so the string is then cut to the length
  // used.
  std::string buf(static_cast<size_t>(precision) + 400, '\0');
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, fmt, precision);
  buf.resize(static_cast<size_t>(r.ptr - buf.data()));
  return buf;
}

// Removes trailing zeros of the fraction but keeps any exponent: 1.500e+10 becomes 1.5e+10. If no
// fraction is left the point goes too, so 2.000 becomes 2.
void StripZeros(std::string& text) {
  size_t dot = text.find('.');
  if (dot == std::string::npos) return;
  size_t exp = text.find('e');
  size_t stop = exp == std::string::npos ? text.size() : exp;
  size_t last = stop;
  while (last > dot + 1 && text[last - 1] == '0') --last;
  if (last == dot + 1) --last;
  text.erase(last, stop - last);
}

// Digits of a non-negative finite real, as the C library writes them.
std::string RealDigits(double v, const Directive& s) {
  // Setting this bit turns an ASCII capital into lower case, so both forms share a branch;
  // FormatReal restores capitals afterwards.
  WCHAR c = static_cast<WCHAR>(s.conv | 0x20);
  int p = s.precision < 0 ? 6 : s.precision;
  std::string text;
  if (c == u'f') {
    text = ToChars(v, std::chars_format::fixed, p);
    if (s.alt && p == 0) text += '.';
  } else if (c == u'e') {
    text = ToChars(v, std::chars_format::scientific, p);
    if (s.alt && p == 0) text.insert(1, 1, '.');
  } else if (c == u'a') {
    std::string buf(static_cast<size_t>(p) + 64, '\0');
    // Without a precision, to_chars gives the shortest exact hexadecimal form. It writes no 0x, so
    // that is added below.
    auto res = s.precision < 0 ? std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::hex)
                               : std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::hex, p);
    buf.resize(static_cast<size_t>(res.ptr - buf.data()));
    text = "0x" + buf;
  } else {
    // For %g the precision counts significant digits, and 0 is treated as 1.
    if (p == 0) p = 1;
    std::string sci = ToChars(v, std::chars_format::scientific, p - 1);
    // The exponent is read after rounding, since rounding can raise it: 999999.7 at six digits
    // becomes 1.00000e+06 and stays scientific. For 1234.5 the exponent is 3, so fixed form with 6
    // - 1 - 3 = 2 decimals gives 1234.50, stripped to 1234.5.
    int x = std::atoi(sci.c_str() + sci.find('e') + 1);
    text = (x < p && x >= -4) ? ToChars(v, std::chars_format::fixed, p - 1 - x) : sci;
    if (s.alt) {
      if (text.find('.') == std::string::npos) {
        size_t e = text.find('e');
        text.insert(e == std::string::npos ? text.size() : e, 1, '.');
      }
    } else {
      StripZeros(text);
    }
  }
  return text;
}

void FormatReal(std::u16string& out, const Directive& s, const FormatArg* a) {
  double v;
  if (!RealOf(a, v)) return Emit(out, s, {}, {}, false);
  // The sign bit is tested instead of comparing with zero, so negative zero keeps its minus. The
  // digits are then made from the absolute value.
  std::string head = std::signbit(v) ? "-" : s.plus ? "+" : s.space ? " " : "";
  std::string body;
  bool finite = std::isfinite(v);
  if (std::isnan(v)) body = "nan";
  else if (std::isinf(v)) body = "inf";
  else body = RealDigits(std::fabs(v), s);
  bool upper = s.conv == u'E' || s.conv == u'G' || s.conv == u'F' || s.conv == u'A';
  if (upper) std::transform(body.begin(), body.end(), body.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
  if (s.conv == u'a' || s.conv == u'A') {
    // Moves 0x into the head so that zero padding follows it: %012a of 1.0 gives 0x0000001p+0.
    // Splitting "inf" or "nan" here does not show, because they get no zero padding and the pieces
    // are joined again.
    head += body.substr(0, 2);
    body.erase(0, 2);
  }
  Emit(out, s, Widen(head), Widen(body), finite && s.zero && !s.left);
}

// Supplies a width or precision written as *. A missing or textual argument counts as 0, and other
// values are cut to their low 32 bits.
int TakeInt(ArgCursor& w) {
  uint64_t raw;
  const FormatArg* a = w.Next();
  if (!IntegerOf(a, raw)) return 0;
  return static_cast<int>(static_cast<int32_t>(raw & 0xFFFFFFFFu));
}

}  // namespace

std::u16string FormatWideArgs(const WCHAR* format, const FormatArg* args, size_t count) {
  std::u16string out;
  if (!format) return out;
  ArgCursor w(args, count);
  const WCHAR* p = format;
  while (*p) {
    if (*p != u'%') {
      out += *p++;
      continue;
    }
    // Remembers the percent sign so that an unknown directive can be copied out whole.
    const WCHAR* start = p++;
    if (*p == u'%') {
      out += u'%';
      ++p;
      continue;
    }
    Directive s;
    // Flags may come in any order and repeat. A leading 0 is consumed here, so %05d means zero
    // padding with width 5.
    for (;; ++p) {
      if (*p == u'-') s.left = true;
      else if (*p == u'+') s.plus = true;
      else if (*p == u' ') s.space = true;
      else if (*p == u'#') s.alt = true;
      else if (*p == u'0') s.zero = true;
      else break;
    }
    if (*p == u'*') {
      ++p;
      int width = TakeInt(w);
      if (width < 0) {
        s.left = true;
        // A negative * width means left alignment. INT32_MIN cannot be negated in an int, so it
        // goes straight to the cap.
        width = width == INT32_MIN ? kMaxField : -width;
      }
      s.width = width;
    } else {
      while (*p >= u'0' && *p <= u'9') s.width = std::min(s.width * 10 + (*p++ - u'0'), kMaxField);
    }
    if (*p == u'.') {
      ++p;
      s.precision = 0;
      if (*p == u'*') {
        ++p;
        s.precision = TakeInt(w);
        // A negative * precision counts as not given.
        if (s.precision < 0) s.precision = -1;
      } else {
        while (*p >= u'0' && *p <= u'9') s.precision = std::min(s.precision * 10 + (*p++ - u'0'), kMaxField);
      }
    }
    // Values taken from arguments have not been through the capped digit loops, so they are
    // limited here.
    s.width = std::min(s.width, kMaxField);
    s.precision = std::min(s.precision, kMaxField);
    if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') s.bits = 64, p += 3;
    else if (p[0] == u'I' && p[1] == u'3' && p[2] == u'2') s.bits = 32, p += 3;
    else if (p[0] == u'h' && p[1] == u'h') s.bits = 8, p += 2;
    else if (p[0] == u'l' && p[1] == u'l') s.bits = 64, p += 2;
    else if (*p == u'h') s.bits = 16, s.narrowHint = true, ++p;
    else if (*p == u'l' || *p == u'w' || *p == u'L') ++p;
    else if (*p == u'I' || *p == u'z' || *p == u'j' || *p == u't' || *p == u'q') s.bits = 64, ++p;
    s.conv = *p;
    switch (s.conv) {
      case u'd': case u'i': case u'u': case u'x': case u'X': case u'o':
        FormatInteger(out, s, w.Next());
        break;
      case u'c': case u'C':
        if (s.conv == u'C') s.narrowHint = true;
        FormatChar(out, s, w.Next());
        break;
      case u's': case u'S': case u'Z':
        FormatText(out, s, w.Next());
        break;
      case u'p':
        FormatPointer(out, s, w.Next());
        break;
      case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': case u'a': case u'A':
        FormatReal(out, s, w.Next());
        break;
      default:
        // Unknown or unsupported (%n): copy it as written, consume nothing.
        out.append(start, static_cast<size_t>(p - start) + (*p ? 1 : 0));
        break;
    }
    // If the format ended inside a directive, p is already at the terminator and must not move
    // beyond it.
    if (*p) ++p;
  }
  return out;
}

}  // namespace gm
