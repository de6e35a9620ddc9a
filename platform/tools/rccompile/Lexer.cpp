/*
 * Turns script text into tokens through a stack of sources whose top is the one being read. Read
 * goes line by line: a line that starts with # goes to Directive, which may push a header, switch
 * a condition or change the macros, and other active script text goes to Scan. Next replaces macro
 * names on top of that, with m_pending as a queue that is emptied before Read is asked again. Peek
 * holds back one token that is already expanded. Errors are thrown as RcError with a place in the
 * source.
 */
#include "Lexer.h"

#include <gm/Utf.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rc {
namespace {

// The casts are needed because the <cctype> functions are undefined for negative values, and UTF-8
// bytes above 0x7F are negative where char is signed.
bool NameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool NameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// When the text is all blanks, a runs up to b, the second loop does not start and the result is
// empty.
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

}  // namespace

Lexer::Lexer(const std::string& path, std::vector<std::string> includeDirs) : m_includeDirs(std::move(includeDirs)) {
  Open(path, false, Location{path, 0});
}

Lexer::Lexer(const std::string& path, std::string text, std::vector<std::string> includeDirs)
    : m_includeDirs(std::move(includeDirs)) {
  Push(path, std::move(text), false, Location{path, 0});
}

// For a header, from is the place of its #include, so a failed open is reported at the statement
// that asked for it.
void Lexer::Open(const std::string& path, bool headerOnly, const Location& from) {
  // Binary mode keeps "\r\n" as it is. Read cuts the '\r' off directive lines and Scan passes over
  // it as a blank.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RcError(from, "cannot open \"" + path + "\"");
  std::ostringstream text;
  text << in.rdbuf();
  Push(path, text.str(), headerOnly, from);
}

void Lexer::Push(const std::string& path, std::string text, bool headerOnly, const Location& from) {
  auto source = std::make_unique<Source>();
  source->path = path;
  source->text = std::move(text);
  // A byte order mark left in place would hide a # on the first line and stop Scan as an
  // unexpected character.
  if (source->text.rfind("\xEF\xBB\xBF", 0) == 0) source->text.erase(0, 3);
  source->headerOnly = headerOnly;
  m_files.push_back(path);
  // Tested before the push, so the stack holds at most 33 sources: the script and 32 headers
  // inside one another. A header that keeps including itself ends here.
  if (m_stack.size() > 32) throw RcError(from, "#include nested too deeply");
  m_stack.push_back(std::move(source));
}

std::string Lexer::Resolve(const std::string& name, const std::string& from, const Location& where) const {
  namespace fs = std::filesystem;
  // The folder of the including file comes first, then the include folders in their given order;
  // the first regular file wins.
  std::vector<fs::path> candidates{fs::path(from).parent_path() / name};
  for (const std::string& dir : m_includeDirs) candidates.push_back(fs::path(dir) / name);
  for (const fs::path& p : candidates) {
    // With an error code, a path that cannot be examined counts as no match instead of throwing,
    // and the search goes on.
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  throw RcError(where, "cannot find the included file \"" + name + "\"");
}

// A block counts only when all the blocks around it do too. With no condition open, the text is
// active.
bool Lexer::Active(const Source& s) const {
  for (bool c : s.conditions)
    if (!c) return false;
  return true;
}

// Expects the joined line with # as its first character. The stack holds pointers, so s stays
// valid even when an #include pushes a source and the vector grows.
void Lexer::Directive(Source& s, const std::string& line, const Location& where) {
  std::string body = Trim(line.substr(1));
  size_t n = 0;
  while (n < body.size() && NameChar(body[n])) ++n;
  const std::string word = body.substr(0, n);
  const std::string rest = Trim(body.substr(n));
  // Conditionals come before the Active test: a block nested in a switched-off part must still
  // push and pop its own level, or its #endif would close the outer block.
  if (word == "ifdef" || word == "ifndef") {
    const bool defined = m_macros.count(rest) > 0;
    s.conditions.push_back(word == "ifdef" ? defined : !defined);
    return;
  }
  if (word == "else") {
    if (s.conditions.empty()) throw RcError(where, "#else without #if");
    // Flips this level alone. Inside a switched-off outer block the result makes no difference,
    // since Active looks at all levels.
    s.conditions.back() = !s.conditions.back();
    return;
  }
  if (word == "endif") {
    if (s.conditions.empty()) throw RcError(where, "#endif without #if");
    s.conditions.pop_back();
    return;
  }
  if (!Active(s)) return;
  if (word == "include") {
    if (rest.size() >= 2 && rest.front() == '<') return;  // system headers: the compiler knows their names
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') throw RcError(where, "#include needs a \"file\"");
    // Passing s.path lets a header find its neighbours in its own folder. The header is pushed as
    // headerOnly, so its declarations never become tokens.
    Open(Resolve(rest.substr(1, rest.size() - 2), s.path, where), true, where);
    return;
  }
  if (word == "define") {
    size_t k = 0;
    while (k < rest.size() && NameChar(rest[k])) ++k;
    const std::string name = rest.substr(0, k);
    if (name.empty() || !NameStart(name[0])) throw RcError(where, "#define needs a name");
    // As in C, only a parenthesis right after the name means parameters: "A(x)" is refused, while
    // "A (1)" defines A as the tokens (1).
    if (k < rest.size() && rest[k] == '(') throw RcError(where, "macros with parameters are not supported: " + name);
    // The value is scanned as a small source of its own, which drops comments after it and gives
    // errors the directive's line.
    Source tmp;
    tmp.path = s.path;
    tmp.text = rest.substr(k);
    tmp.line = where.line;
    std::vector<Token> value;
    for (;;) {
      bool eol = false;
      Token t = Scan(tmp, eol);
      // Continuations are already joined, so there is no line break to meet and kEnd is the end of
      // the value. No value gives an empty list: enough for #ifdef, and it vanishes on use.
      if (t.kind == Token::kEnd) break;
      value.push_back(t);
    }
    // Names inside the value are stored unexpanded. Next looks them up on use, so a macro may name
    // one that is defined later.
    m_macros[name] = value;
    return;
  }
  if (word == "undef") {
    m_macros.erase(rest);
    return;
  }
  if (word == "pragma") {
    if (rest.rfind("code_page", 0) == 0) {
      const std::string page = Trim(rest.substr(9));
      if (page != "(65001)" && page != "(DEFAULT)")
        throw RcError(where, "only UTF-8 scripts are read (#pragma code_page(65001))");
    }
    return;
  }
  if (word == "if" || word == "elif") throw RcError(where, "#" + word + " is not supported; use #ifdef");
  throw RcError(where, "unknown directive #" + word);
}

// Starts just after the opening quote. Plain bytes are gathered and converted in runs, since one
// character may take several UTF-8 bytes, while escapes add UTF-16 units straight to the result.
std::u16string Lexer::ScanString(Source& s, const Location& where) {
  std::string bytes;
  std::u16string out;
  auto flush = [&] {
    out += gm::FromUtf8(bytes);
    bytes.clear();
  };
  for (;;) {
    if (s.pos >= s.text.size() || s.text[s.pos] == '\n') throw RcError(where, "string without its closing quote");
    const char c = s.text[s.pos++];
    if (c == '"') {
      if (s.pos < s.text.size() && s.text[s.pos] == '"') {  // "" is a quote
        bytes += '"';
        ++s.pos;
        continue;
      }
      flush();
      return out;
    }
    if (c != '\\') {
      bytes += c;
      continue;
    }
    if (s.pos >= s.text.size()) throw RcError(where, "string without its closing quote");
    const char e = s.text[s.pos++];
    // The run before the escape has to be converted first, or its text would land after the
    // escaped character.
    flush();
    switch (e) {
      case 'n': out += u'\n'; break;
      case 't': out += u'\t'; break;
      case 'r': out += u'\r'; break;
      case 'a': out += u'\a'; break;
      case '0': out += u'\0'; break;
      case '\\': out += u'\\'; break;
      case '"': out += u'"'; break;
      case 'x': {
        unsigned value = 0;
        int digits = 0;
        // Takes as many as four digits, greedily: \x41 followed by a blank is 4 * 16 + 1 = 65, but
        // \x41BC is the single unit 0x41BC.
        while (digits < 4 && s.pos < s.text.size() && std::isxdigit(static_cast<unsigned char>(s.text[s.pos]))) {
          const char h = s.text[s.pos++];
          value = value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(h))
                                                         ? h - '0'
                                                         : (std::tolower(h) - 'a' + 10));
          ++digits;
        }
        if (!digits) throw RcError(where, "\\x without hex digits");
        out += static_cast<char16_t>(value);
        break;
      }
      default: throw RcError(where, std::string("unknown escape \\") + e);
    }
  }
}

// Returns a kEnd token both at a line break and at the end of the text; endOfLine tells them
// apart. The line break is not consumed, so the caller has to step over it and count the line.
Token Lexer::Scan(Source& s, bool& endOfLine) {
  endOfLine = false;
  for (;;) {
    while (s.pos < s.text.size() && s.text[s.pos] != '\n' && std::isspace(static_cast<unsigned char>(s.text[s.pos])))
      ++s.pos;
    if (s.pos >= s.text.size()) return Token{};
    const char c = s.text[s.pos];
    if (c == '\n') {
      endOfLine = true;
      return Token{};
    }
    if (c == '/' && s.pos + 1 < s.text.size() && s.text[s.pos + 1] == '/') {
      while (s.pos < s.text.size() && s.text[s.pos] != '\n') ++s.pos;
      continue;
    }
    if (c == '/' && s.pos + 1 < s.text.size() && s.text[s.pos + 1] == '*') {
      const Location where{s.path, s.line};
      const size_t close = s.text.find("*/", s.pos + 2);
      if (close == std::string::npos) throw RcError(where, "comment without its end");
      // Scan steps over these line breaks itself, so they must be counted here to keep later
      // locations right.
      for (size_t k = s.pos; k < close; ++k) s.line += s.text[k] == '\n' ? 1 : 0;
      s.pos = close + 2;
      continue;
    }
    Token t;
    t.where = Location{s.path, s.line};
    if (NameStart(c)) {
      const size_t start = s.pos;
      while (s.pos < s.text.size() && NameChar(s.text[s.pos])) ++s.pos;
      t.kind = Token::kName;
      t.text = s.text.substr(start, s.pos - start);
      return t;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      const size_t start = s.pos;
      while (s.pos < s.text.size() && std::isalnum(static_cast<unsigned char>(s.text[s.pos]))) ++s.pos;
      std::string digits = s.text.substr(start, s.pos - start);
      while (!digits.empty() &&
             (digits.back() == 'L' || digits.back() == 'l' || digits.back() == 'U' || digits.back() == 'u'))
        digits.pop_back();
      size_t used = 0;
      try {
        // Base 0 lets the prefix decide: 0x10 is 16 and 010 is 8. A value too large throws and
        // leaves used at 0, and "08" stops after one character; both fail the length check below.
        t.number = std::stoll(digits, &used, 0);
      } catch (const std::exception&) {
        used = 0;
      }
      if (digits.empty() || used != digits.size())
        throw RcError(t.where, "bad number \"" + s.text.substr(start, s.pos - start) + "\"");
      t.kind = Token::kNumber;
      t.text = digits;
      return t;
    }
    if (c == '"') {
      ++s.pos;
      t.kind = Token::kString;
      t.str = ScanString(s, t.where);
      return t;
    }
    if (std::string(",|()+-~&{}").find(c) != std::string::npos) {
      ++s.pos;
      t.kind = Token::kPunct;
      t.text = std::string(1, c);
      return t;
    }
    throw RcError(t.where, std::string("unexpected character '") + c + "'");
  }
}

// Returns the next token before macro expansion, going back to the including source when a header
// is used up.
Token Lexer::Read() {
  while (!m_stack.empty()) {
    Source& s = *m_stack.back();
    // At the start of a line, a directive takes the whole line (with continuations).
    size_t k = s.pos;
    while (k < s.text.size() && (s.text[k] == ' ' || s.text[k] == '\t')) ++k;
    if (s.atLineStart && k < s.text.size() && s.text[k] == '#') {
      const Location where{s.path, s.line};
      std::string line;
      size_t p = k;
      for (;;) {
        const size_t end = s.text.find('\n', p);
        std::string part = s.text.substr(p, end == std::string::npos ? std::string::npos : end - p);
        if (!part.empty() && part.back() == '\r') part.pop_back();
        p = end == std::string::npos ? s.text.size() : end + 1;
        if (!part.empty() && part.back() == '\\') {
          line += part.substr(0, part.size() - 1);
          ++s.line;
          continue;
        }
        line += part;
        break;
      }
      // The position moves past the directive first, so reading resumes behind it once an included
      // header is done.
      s.pos = p;
      ++s.line;
      Directive(s, line, where);  // may open a header on top of the stack
      continue;
    }
    if (!Active(s) || s.headerOnly) {
      // Only the preprocessor's lines count here: the rest of the line is passed over.
      const size_t end = s.text.find('\n', s.pos);
      // On a last line without a line break, Scan below then finds the end of the text and the
      // source is closed as usual.
      if (end == std::string::npos) {
        s.pos = s.text.size();
      } else {
        s.pos = end + 1;
        ++s.line;
        s.atLineStart = true;
        continue;
      }
    }
    bool eol = false;
    Token t = Scan(s, eol);
    if (eol) {
      ++s.pos;
      ++s.line;
      s.atLineStart = true;
      continue;
    }
    s.atLineStart = false;
    if (t.kind == Token::kEnd) {
      // Conditions belong to their source, so a block opened in one file cannot be closed in
      // another.
      if (!s.conditions.empty()) throw RcError(Location{s.path, s.line}, "#ifdef without #endif");
      // This destroys s, so nothing may use it before the loop picks the new top.
      m_stack.pop_back();
      continue;
    }
    m_last = t.where;
    return t;
  }
  Token end;
  end.where = m_last;
  return end;
}

// A held-back token is already expanded and is handed out as it is. Otherwise macro names are
// replaced until a token remains that is not a macro.
Token Lexer::Next() {
  if (m_hasPeek) {
    m_hasPeek = false;
    return m_peek;
  }
  for (int depth = 0;; ++depth) {
    Token t;
    if (!m_pending.empty()) {
      t = std::move(m_pending.front());
      m_pending.pop_front();
    } else {
      t = Read();
      // Reset only when a token comes from a source, so the count covers all that this token
      // expands to, even over several calls.
      m_expanded = 0;
    }
    auto macro = t.kind == Token::kName ? m_macros.find(t.text) : m_macros.end();
    if (macro == m_macros.end()) return t;
    // Stops a macro that leads back to itself, such as A defined as A, which adds too few tokens
    // to reach the size limit soon.
    if (depth > 64) throw RcError(t.where, "macro \"" + t.text + "\" expands without end");
    // Macros that each name the next one twice double at every level: bound the whole
    // expansion of one name of the script, not only its depth.
    m_expanded += macro->second.size();
    if (m_expanded > kMaxExpansion)
      throw RcError(t.where, "macro \"" + t.text + "\" expands to more than " + std::to_string(kMaxExpansion) + " tokens");
    // A copy, because the tokens take the place of the use, so that errors point there and not at
    // the #define.
    std::vector<Token> expansion = macro->second;
    for (Token& e : expansion) e.where = t.where;
    // Goes in front of what is still waiting. With A as B | 1 and B as 2, the queue becomes B | 1
    // and then 2 | 1.
    m_pending.insert(m_pending.begin(), expansion.begin(), expansion.end());
  }
}

const Token& Lexer::Peek() {
  if (!m_hasPeek) {
    m_peek = Next();
    m_hasPeek = true;
  }
  return m_peek;
}

}  // namespace rc
