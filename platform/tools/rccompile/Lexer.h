// Tokens of a resource script, with the preprocessor's lines handled as they come:
// #include of a header (its #defines are taken; <system> headers are skipped),
// #define, #undef, #ifdef / #ifndef / #else / #endif and #pragma code_page(65001).
// Scripts and headers are UTF-8.
#pragma once
#include "RcError.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rc {

struct Token {
  enum Kind { kEnd, kName, kNumber, kString, kPunct } kind = kEnd;
  std::string text;    // names as written; punctuation
  std::u16string str;  // the value of a string
  long long number = 0;
  Location where;
};

class Lexer {
 public:
  Lexer(const std::string& path, std::vector<std::string> includeDirs);
  // A script held in memory; `path` names it in messages and anchors its #includes.
  Lexer(const std::string& path, std::string text, std::vector<std::string> includeDirs);

  const Token& Peek();
  Token Next();
  // Names #defined by the script and its headers, as their replacement text.
  const std::map<std::string, std::vector<Token>>& Macros() const { return m_macros; }
  std::vector<std::string> Files() const { return m_files; }
  // A file a resource statement names: beside the script, then in the include folders.
  std::string ResolveResourceFile(const std::string& name, const Location& where) const {
    return Resolve(name, where.file, where);
  }

 private:
  static constexpr size_t kMaxExpansion = 10000;

  struct Source {
    std::string path;
    std::string text;
    size_t pos = 0;
    int line = 1;
    bool headerOnly = false;  // only preprocessor lines count
    bool atLineStart = true;
    std::vector<bool> conditions;  // #if nesting: whether each level is active
  };

  void Open(const std::string& path, bool headerOnly, const Location& from);
  void Push(const std::string& path, std::string text, bool headerOnly, const Location& from);
  Token Read();
  bool Active(const Source& s) const;
  void Directive(Source& s, const std::string& line, const Location& where);
  Token Scan(Source& s, bool& endOfLine);
  std::u16string ScanString(Source& s, const Location& where);
  std::string Resolve(const std::string& name, const std::string& from, const Location& where) const;

  std::vector<std::unique_ptr<Source>> m_stack;
  std::vector<std::string> m_includeDirs;
  std::vector<std::string> m_files;
  // RC_INVOKED as the Windows resource compiler defines it, for headers shared with C++.
  std::map<std::string, std::vector<Token>> m_macros{{"RC_INVOKED", {}}};
  std::deque<Token> m_pending;  // macro expansions not yet handed out
  size_t m_expanded = 0;        // tokens the current source token expanded to so far
  Location m_last;  // where the last token was: the end of the script is reported there
  bool m_hasPeek = false;
  Token m_peek;
};

}  // namespace rc
