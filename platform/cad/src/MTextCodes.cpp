#include "MTextCodes.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <optional>

namespace gm::cad::mtext {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int HexValue(char16_t c) {
  if (IsDigit(c)) return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// A plain decimal number ("2", "0.75", ".5"), the whole of the text; no sign, no exponent.
std::optional<double> ReadNumber(std::u16string_view text, bool allowNegative = false) {
  std::string ascii;
  size_t i = 0;
  if (allowNegative && !text.empty() && text[0] == u'-') {
    ascii += '-';
    i = 1;
  }
  bool digits = false, dot = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) digits = true;
    else if (text[i] == u'.' && !dot) dot = true;
    else return std::nullopt;
    ascii += static_cast<char>(text[i]);
  }
  if (!digits) return std::nullopt;
  const double value = std::strtod(ascii.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<long long> ReadInteger(std::u16string_view text) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  long long value = 0;
  for (char16_t c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return value;
}

// The longest argument a code may have. Longer ones are not codes: the reader never
// searches far ahead, so that contents full of open codes are still read in linear time.
constexpr size_t kMaxArgument = 1024;

// The argument of a code that ends with ";": the text from pos up to it, or nothing
// when the contents (or the longest argument) end first.
std::optional<std::u16string_view> Argument(std::u16string_view s, size_t pos) {
  const std::u16string_view ahead = s.substr(std::min(pos, s.size()), kMaxArgument + 1);
  const size_t semicolon = ahead.find(u';');
  if (semicolon == std::u16string_view::npos) return std::nullopt;
  return ahead.substr(0, semicolon);
}

// \fName|b1|i0|c0|p34 (also \F): flags are optional and come in any order.
bool ReadFont(std::u16string_view arg, Token& t) {
  size_t bar = arg.find(u'|');
  t.text = std::u16string(arg.substr(0, bar));
  if (t.text.empty()) return false;
  while (bar != std::u16string_view::npos) {
    const size_t next = arg.find(u'|', bar + 1);
    const std::u16string_view field = arg.substr(bar + 1, next == std::u16string_view::npos ? next : next - bar - 1);
    bar = next;
    if (field.empty()) continue;
    const std::optional<long long> n = ReadInteger(field.substr(1));
    if (!n) return false;
    switch (field[0]) {
      case u'b': t.bold = *n != 0; break;
      case u'i': t.italic = *n != 0; break;
      case u'c': t.charset = static_cast<int>(*n & 0xFF); break;
      case u'p': t.pitch = static_cast<int>(*n & 0xFF); break;
      default: return false;
    }
  }
  return true;
}

// \p codes: an optional "x", then items separated by commas: i/l/r indents, q alignment,
// s spacing (sm multiple, sa at least, se exactly), b/a space before and after, t tabs.
bool ReadParagraph(std::u16string_view arg, ParagraphCode& p) {
  if (!arg.empty() && arg[0] == u'x') arg.remove_prefix(1);
  while (!arg.empty()) {
    const size_t comma = arg.find(u',');
    const std::u16string_view item = arg.substr(0, comma);
    arg = comma == std::u16string_view::npos ? std::u16string_view() : arg.substr(comma + 1);
    if (item.empty()) continue;
    switch (item[0]) {
      case u'i': case u'l': case u'r': case u'b': case u'a':
        if (!ReadNumber(item.substr(1), true)) return false;
        break;
      case u't':
        // Tab stops: numbers separated by further commas, which belong to this item.
        while (!arg.empty() && (IsDigit(arg[0]) || arg[0] == u'.' || arg[0] == u'c' || arg[0] == u'r' || arg[0] == u'd')) {
          const size_t more = arg.find(u',');
          arg = more == std::u16string_view::npos ? std::u16string_view() : arg.substr(more + 1);
        }
        break;
      case u'q':
        if (item.size() != 2) return false;
        switch (item[1]) {
          case u'l': p.justify = Justify::kLeft; break;
          case u'c': p.justify = Justify::kCentre; break;
          case u'r': p.justify = Justify::kRight; break;
          case u'j': case u'd': p.justify = Justify::kJustified; break;
          default: return false;
        }
        break;
      case u's': {
        if (item.size() < 2 || item == u"s*") break;
        const std::optional<double> factor = ReadNumber(item.substr(2));
        if (!factor || *factor <= 0) return false;
        if (item[1] == u'm' || item[1] == u'a') p.exactSpacing = false;
        else if (item[1] == u'e') p.exactSpacing = true;
        else return false;
        p.hasSpacing = true;
        p.spacingFactor = *factor;
        break;
      }
      default: return false;
    }
  }
  return true;
}

// A stack part with its escapes decoded: \\, \{, \}, \^, \/, \#, \; and \U+XXXX.
std::u16string StackPart(std::u16string_view part) {
  std::u16string out;
  for (size_t i = 0; i < part.size(); ++i) {
    if (part[i] == u'\\' && i + 1 < part.size()) {
      ++i;
      if (const int v = UnicodeEscapeAt(part, i); v > 0) {
        out += static_cast<char16_t>(v);
        i += 5;
        continue;
      }
      if (part[i] != u'\\' && part[i] != u'{' && part[i] != u'}' && part[i] != u'^' && part[i] != u'/' &&
          part[i] != u'#' && part[i] != u';')
        out += u'\\';
      out += part[i];
    } else {
      out += part[i];
    }
  }
  return out;
}

// \Stop^bottom; : the first separator that no backslash escapes divides the parts.
bool ReadStack(std::u16string_view whole, size_t pos, Token& t, size_t& end) {
  const std::u16string_view s = whole.substr(0, std::min(whole.size(), pos + kMaxArgument + 1));
  for (size_t i = pos; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c == u'\\') {
      ++i;
      continue;
    }
    if (c == u';') return false;  // no separator before the end of the code
    if (c == u'^' || c == u'/' || c == u'#') {
      size_t j = i + 1;
      for (; j < s.size() && s[j] != u';'; ++j)
        if (s[j] == u'\\') ++j;
      if (j >= s.size()) return false;
      t.stackKind = c;
      t.text = StackPart(s.substr(pos, i - pos));
      t.lower = StackPart(s.substr(i + 1, j - i - 1));
      // A space after "^" is the host's way of writing the lower part plainly.
      if (c == u'^' && !t.lower.empty() && t.lower[0] == u' ') t.lower.erase(0, 1);
      end = j + 1;
      return true;
    }
  }
  return false;
}

// One unit of the contents from pos: a code, an escape, a line feed, a brace, or one
// character (a surrogate pair is one character).
Token ReadUnit(std::u16string_view s, size_t pos) {
  Token t;
  t.begin = pos;
  const char16_t c = s[pos];
  auto textUnit = [&](size_t length) {
    t.kind = TokenKind::kText;
    t.text = std::u16string(s.substr(pos, length));
    t.end = pos + length;
    return t;
  };
  if (c == u'{') {
    t.kind = TokenKind::kGroupOpen;
    t.end = pos + 1;
    return t;
  }
  if (c == u'}') {
    t.kind = TokenKind::kGroupClose;
    t.end = pos + 1;
    return t;
  }
  if (c == u'\n') {
    t.kind = TokenKind::kParagraphBreak;
    t.end = pos + 1;
    return t;
  }
  if (c != u'\\') {
    const bool pair = c >= 0xD800 && c <= 0xDBFF && pos + 1 < s.size() && s[pos + 1] >= 0xDC00 && s[pos + 1] <= 0xDFFF;
    return textUnit(pair ? 2 : 1);
  }
  // A code that cannot be read: its backslash and letter are shown, the rest is read on.
  auto unread = [&]() {
    textUnit(std::min<size_t>(2, s.size() - pos));
    t.unreadCode = true;
    return t;
  };
  if (pos + 1 >= s.size()) return unread();
  const char16_t code = s[pos + 1];
  const size_t argPos = pos + 2;
  auto simple = [&](TokenKind kind, bool on) {
    t.kind = kind;
    t.on = on;
    t.end = argPos;
    return t;
  };
  switch (code) {
    case u'\\': case u'{': case u'}':
      t.kind = TokenKind::kText;
      t.text = std::u16string(1, code);
      t.end = argPos;
      return t;
    case u'P': case u'N': return simple(TokenKind::kParagraphBreak, true);
    case u'~':
      t.kind = TokenKind::kText;
      t.text = u"\u00A0";
      t.end = argPos;
      return t;
    case u'L': return simple(TokenKind::kUnderline, true);
    case u'l': return simple(TokenKind::kUnderline, false);
    case u'O': return simple(TokenKind::kOverline, true);
    case u'o': return simple(TokenKind::kOverline, false);
    case u'K': return simple(TokenKind::kStrike, true);
    case u'k': return simple(TokenKind::kStrike, false);
    case u'U': {
      const int v = UnicodeEscapeAt(s, argPos - 1);
      if (v <= 0) return unread();
      t.kind = TokenKind::kText;
      t.text = std::u16string(1, static_cast<char16_t>(v));
      t.end = argPos + 5;
      return t;
    }
    case u'S': {
      size_t end = 0;
      if (!ReadStack(s, argPos, t, end)) return unread();
      t.kind = TokenKind::kStack;
      t.end = end;
      return t;
    }
    default: break;
  }
  // Codes with an argument ended by ";".
  const std::optional<std::u16string_view> arg = Argument(s, argPos);
  if (!arg) return unread();
  t.end = argPos + arg->size() + 1;
  switch (code) {
    case u'f': case u'F':
      t.kind = TokenKind::kFont;
      if (!ReadFont(*arg, t)) return unread();
      return t;
    case u'H': case u'W': case u'T': {
      std::u16string_view number = *arg;
      t.relative = !number.empty() && (number.back() == u'x' || number.back() == u'X');
      if (t.relative) number.remove_suffix(1);
      const std::optional<double> v = ReadNumber(number);
      if (!v || *v <= 0) return unread();
      t.kind = code == u'H' ? TokenKind::kHeight : code == u'W' ? TokenKind::kWidthFactor : TokenKind::kTracking;
      t.value = *v;
      return t;
    }
    case u'Q': {
      const std::optional<double> v = ReadNumber(*arg, true);
      if (!v) return unread();
      t.kind = TokenKind::kOblique;
      t.value = *v;
      return t;
    }
    case u'A':
      if (arg->size() != 1 || (*arg)[0] < u'0' || (*arg)[0] > u'2') return unread();
      t.kind = TokenKind::kAlign;
      t.value = (*arg)[0] - u'0';
      return t;
    case u'C': case u'c': {
      const std::optional<long long> v = ReadInteger(*arg);
      if (!v || (code == u'C' && *v > 257) || (code == u'c' && *v > 0xFFFFFF)) return unread();
      t.kind = code == u'C' ? TokenKind::kColorIndex : TokenKind::kTrueColor;
      t.value = static_cast<double>(*v);
      return t;
    }
    case u'p':
      if (!ReadParagraph(*arg, t.paragraph)) return unread();
      t.kind = TokenKind::kParagraph;
      return t;
    default: return unread();
  }
}

}  // namespace

int UnicodeEscapeAt(std::u16string_view text, size_t at) {
  if (at + 6 > text.size() || text[at] != u'U' || text[at + 1] != u'+') return -1;
  int v = 0;
  for (size_t k = at + 2; k < at + 6; ++k) {
    const int h = HexValue(text[k]);
    if (h < 0) return -1;
    v = v * 16 + h;
  }
  return v == 0 ? -1 : v;
}

std::u16string DecodeUnicodeEscapes(std::u16string_view text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\\') {
      if (const int v = UnicodeEscapeAt(text, i + 1); v > 0) {
        out += static_cast<char16_t>(v);
        i += 6;  // the backslash, "U+" and four digits
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::vector<Token> Parse(std::u16string_view contents) {
  std::vector<Token> tokens;
  for (size_t pos = 0; pos < contents.size();) {
    // Plain characters are taken in one piece.
    size_t plain = pos;
    while (plain < contents.size() && contents[plain] != u'\\' && contents[plain] != u'{' && contents[plain] != u'}' &&
           contents[plain] != u'\n' && contents[plain] != u'\r')
      ++plain;
    if (plain > pos) {
      if (!tokens.empty() && tokens.back().kind == TokenKind::kText && tokens.back().end == pos) {
        tokens.back().text.append(contents.substr(pos, plain - pos));
        tokens.back().end = plain;
      } else {
        Token t;
        t.text = std::u16string(contents.substr(pos, plain - pos));
        t.begin = pos;
        t.end = plain;
        tokens.push_back(std::move(t));
      }
      pos = plain;
      continue;
    }
    Token t = ReadUnit(contents, pos);
    pos = t.end;
    // A line feed after a carriage return, or a lone carriage return, adds nothing.
    if (t.kind == TokenKind::kText && t.text == u"\r") continue;
    if (t.kind == TokenKind::kText && !tokens.empty() && tokens.back().kind == TokenKind::kText &&
        tokens.back().end == t.begin) {
      tokens.back().text += t.text;
      tokens.back().end = t.end;
      tokens.back().unreadCode = tokens.back().unreadCode || t.unreadCode;
      continue;
    }
    tokens.push_back(std::move(t));
  }
  return tokens;
}

std::u16string ForFile(std::u16string_view contents) {
  std::u16string out;
  out.reserve(contents.size());
  size_t depth = 0;
  for (size_t pos = 0; pos < contents.size();) {
    const Token t = ReadUnit(contents, pos);
    const std::u16string_view source = contents.substr(pos, t.end - pos);
    pos = t.end;
    if (t.unreadCode) {
      for (char16_t c : source) {
        if (c == u'\\' || c == u'{' || c == u'}') out += u'\\';
        out += c;
      }
      continue;
    }
    if (t.kind == TokenKind::kGroupOpen) ++depth;
    if (t.kind == TokenKind::kGroupClose) {
      if (depth == 0) {
        out += u"\\}";
        continue;
      }
      --depth;
    }
    out += source;
  }
  out.append(depth, u'}');
  return out;
}

std::vector<std::u16string_view> SplitForFile(std::u16string_view contents, size_t maxPiece) {
  if (maxPiece == 0) maxPiece = 1;
  // Most contents fit in one piece: nothing to cut, so no code needs reading.
  if (contents.size() <= maxPiece) return {contents};
  std::vector<std::u16string_view> pieces;
  size_t start = 0, pos = 0;
  while (pos < contents.size()) {
    size_t end = ReadUnit(contents, pos).end;
    if (end - start > maxPiece) {
      if (pos > start) {
        pieces.push_back(contents.substr(start, pos - start));
        start = pos;
      }
      // One unit longer than a piece: cut it, keeping surrogate pairs whole.
      while (end - start > maxPiece) {
        size_t cut = start + maxPiece;
        if (contents[cut - 1] >= 0xD800 && contents[cut - 1] <= 0xDBFF && cut - 1 > start) --cut;
        pieces.push_back(contents.substr(start, cut - start));
        start = cut;
      }
    }
    pos = end;
  }
  if (start < contents.size() || pieces.empty()) pieces.push_back(contents.substr(start));
  return pieces;
}

}  // namespace gm::cad::mtext
