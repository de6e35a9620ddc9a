/*
 * Turns the text of an Excel formula into text the engine reads, in one recursive descent: each
 * parsing method consumes characters from m_at on and returns a Node that already holds engine
 * text, so no separate walk over a tree follows. Methods for loose operators call those for
 * tighter ones, from Comparison down to Primary, which goes back to Comparison for parentheses. A
 * defined name is read by a second Parser with the same callbacks. Whatever cannot be read throws
 * ParseError, which Translate catches and reports as #NAME? with the reason.
 */
#include "FormulaTranslator.h"

#include "FormulaFunctions.h"

#include <gm/Utf.h>
#include <gm/xl/Cell.h>
#include <gm/xl/Constants.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

namespace gm::xl {
namespace {

using Result = CFormulaTranslator::Result;

// Names of defined names within names are followed this deep, so a name that refers to
// itself cannot loop.
constexpr int kMaxNameDepth = 8;
// Counted across names too: the parser of a name's formula starts from the nesting of the one that
// met the name.
constexpr int kMaxNesting = 256;

std::string Utf8(std::u16string_view text) { return ToUtf8(text); }

// Changes ASCII letters alone, which is enough for the function names, TRUE and FALSE and error
// values it is compared with here.
std::u16string Upper(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return out;
}

// Every code unit above ASCII counts as a letter, so names in other scripts, and both halves of a
// surrogate pair, stay in one word.
bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c > 0x7F; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// "$" belongs to a word so that "$A$1" is read in one piece; "!" and ":" do not, and the callers
// test for them after the word.
bool IsWordChar(char16_t c) { return IsLetter(c) || IsDigit(c) || c == u'_' || c == u'.' || c == u'$' || c == u'\\'; }

// Not derived from std::exception, so a handler for that type would let it through.
struct ParseError {
  std::string why;
};

// A node of the formula's tree, already in the engine's text.
struct Node {
  Node() = default;
  explicit Node(std::string engineText, Result kind = Result::Value) : text(std::move(engineText)), result(kind) {}
  std::string text;
  Result result = Result::Value;
  bool emptyString = false;     // the literal ""
  // Survives parentheses and defined names, which change at most the text; a sign, "%" or any
  // binary operator ends it.
  bool reference = false;       // a reference alone
  std::u16string referenceText;  // as written, sheet included
  // With an empty text, the error has no form for the engine; #DIV/0! carries both its code and
  // the text (1/0).
  int32_t error = 0;            // an error literal
};

// Reads one formula once, from front to back. The text is a view and both callbacks are
// references, so they must outlive the parser; DefinedName keeps a name's formula in a local
// string for that reason.
class Parser {
 public:
  Parser(std::u16string_view formula, CellRef base, const CFormulaTranslator::NameLookup& names,
         const CFormulaTranslator::ValuesOf& values, int depth, int nesting = 0)
      : m_text(formula), m_base(base), m_names(names), m_values(values), m_depth(depth), m_nesting(nesting) {}

  bool WholeRanges() const { return m_wholeRanges; }

  Node ParseAll() {
    Node node = Comparison();
    SkipBlanks();
    // One expression must use up the whole text: "1 2" stops after the 1 and fails at the 2.
    if (m_at < m_text.size()) Fail("unexpected '" + Utf8(m_text.substr(m_at, 1)) + "'");
    // "#N/A" alone passes with its code. "1+#N/A" must fail here, as its text would be "(1+)",
    // which the engine cannot read.
    if (m_unreadErrors > 0 && !(node.error && node.text.empty())) Fail("an error value other than #DIV/0! inside a formula");
    return node;
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const { throw ParseError{why}; }

  void SkipBlanks() {
    while (m_at < m_text.size() && (m_text[m_at] == u' ' || m_text[m_at] == u'\n' || m_text[m_at] == u'\r' || m_text[m_at] == u'\t'))
      ++m_at;
  }
  bool Take(std::u16string_view op) {
    SkipBlanks();
    // At the end of the text substr gives an empty view, which equals no operator, so no bounds
    // test is needed. Blanks stay skipped even when nothing matches.
    if (m_text.substr(m_at, op.size()) != op) return false;
    m_at += op.size();
    return true;
  }
  char16_t Peek() {
    SkipBlanks();
    return m_at < m_text.size() ? m_text[m_at] : 0;
  }

  // The parentheses around each result fix the order of evaluation, whatever precedence the engine
  // has: 1+2*3 becomes (1+(2*3)).
  static Node Binary(const Node& left, const std::string& op, const Node& right, Result result) {
    Node node;
    node.text = "(" + left.text + op + right.text + ")";
    node.result = result;
    return node;
  }

  Node Comparison() {
    Node left = Concat();
    for (;;) {
      std::string op;
      // The operators of two characters come first; otherwise "<=" would be taken as "<" and its
      // "=" left for the next operand to fail on.
      for (const char16_t* candidate : {u"<>", u"<=", u">=", u"=", u"<", u">"})
        if (Take(candidate)) {
          op = Utf8(candidate);
          break;
        }
      if (op.empty()) return left;
      Node right = Concat();
      // The engine does not take an empty cell as equal to "": compare the length.
      if ((op == "=" || op == "<>") && (left.emptyString || right.emptyString)) {
        const Node& other = left.emptyString ? right : left;
        // A1="" becomes (LEN(A1)=0) and A1<>"" becomes (LEN(A1)>0).
        left = Node{"(LEN(" + other.text + ")" + (op == "=" ? "=0)" : ">0)"), Result::Boolean};
        continue;
      }
      left = Binary(left, op, right, Result::Boolean);
    }
  }

  Node Concat() {
    Node left = Additive();
    while (Take(u"&")) left = Binary(left, "&", Additive(), Result::Value);
    return left;
  }

  // Folding to the left matters for "-": 5-2-1 must become ((5-2)-1), which is 2, not 5-(2-1),
  // which is 4.
  Node Additive() {
    Node left = Multiplicative();
    for (;;) {
      if (Take(u"+")) left = Binary(left, "+", Multiplicative(), Result::Value);
      else if (Take(u"-")) left = Binary(left, "-", Multiplicative(), Result::Value);
      else return left;
    }
  }

  Node Multiplicative() {
    Node left = Power();
    for (;;) {
      if (Take(u"*")) left = Binary(left, "*", Power(), Result::Value);
      else if (Take(u"/")) left = Binary(left, "/", Power(), Result::Value);
      else return left;
    }
  }

  // Excel raises left to right (2^3^2 is 64), and a sign binds closer than "^" (-2^2 is 4).
  Node Power() {
    // The operands come from Unary, so a sign is already inside them: -2^2 is written ((-2)^2).
    Node left = Unary();
    while (Take(u"^")) left = Binary(left, "^", Unary(), Result::Value);
    return left;
  }

  Node Unary() {
    // Every level of nesting (signs, parentheses, arguments, names) passes here; each
    // costs stack, so a formula cannot nest without end.
    if (m_nesting >= kMaxNesting) Fail("the formula is nested more than " + std::to_string(kMaxNesting) + " levels deep");
    // A Fail below leaves the count raised, which does no harm: the exception abandons this parser
    // and those around it.
    ++m_nesting;
    Node node = SignedOperand();
    --m_nesting;
    return node;
  }

  Node SignedOperand() {
    // Signs recurse through Unary, so "--1" gives (-(-1)). "%" is taken after the operand and
    // before the sign applies: -5% gives (-(5/100)).
    if (Take(u"-")) return Node{"(-" + Unary().text + ")"};
    if (Take(u"+")) {
      Node operand = Unary();
      // A plus adds no text but makes a value of its operand, so "=+A1" is not reported as a
      // reference alone.
      operand.reference = false;
      return operand;
    }
    Node node = Primary();
    while (Take(u"%")) node = Node{"(" + node.text + "/100)"};
    return node;
  }

  Node Primary() {
    char16_t c = Peek();
    if (c == 0) Fail("the formula ends early");
    if (c == u'(') {
      ++m_at;
      Node inner = Comparison();
      if (!Take(u")")) Fail("a ')' is missing");
      inner.text = "(" + inner.text + ")";
      return inner;
    }
    if (c == u'"') return StringLiteral();
    if (c == u'#') return ErrorLiteral();
    if (c == u'{') Fail("array constants are not evaluated");
    if (IsDigit(c) || c == u'.') {
      size_t start = m_at;
      // Whole rows ("3:5") are references.
      while (m_at < m_text.size() && (IsDigit(m_text[m_at]) || m_text[m_at] == u'$')) ++m_at;
      if (m_at < m_text.size() && m_text[m_at] == u':') {
        // The loop above only looks ahead. Both ways go back to the first digit, so that Reference
        // or Number reads the whole of it.
        m_at = start;
        return Reference(u"");
      }
      m_at = start;
      return Number();
    }
    if (c == u'\'') {
      std::u16string sheet = QuotedSheet();
      // QuotedSheet has also consumed the "!", so the reference starts at the cell.
      return Reference(sheet);
    }
    if (IsLetter(c) || c == u'_' || c == u'$' || c == u'\\') return Word();
    Fail("unexpected '" + Utf8(m_text.substr(m_at, 1)) + "'");
  }

  Node Number() {
    size_t start = m_at;
    while (m_at < m_text.size() && IsDigit(m_text[m_at])) ++m_at;
    if (m_at < m_text.size() && m_text[m_at] == u'.') {
      ++m_at;
      while (m_at < m_text.size() && IsDigit(m_text[m_at])) ++m_at;
    }
    if (m_at < m_text.size() && (m_text[m_at] == u'E' || m_text[m_at] == u'e')) {
      // The "E" belongs to the number only when digits follow, after a sign or not; otherwise m_at
      // stays in front of it and the number ends there.
      size_t e = m_at + 1;
      if (e < m_text.size() && (m_text[e] == u'+' || m_text[e] == u'-')) ++e;
      if (e < m_text.size() && IsDigit(m_text[e])) {
        m_at = e;
        while (m_at < m_text.size() && IsDigit(m_text[m_at])) ++m_at;
      }
    }
    std::string digits = Utf8(m_text.substr(start, m_at - start));
    double value = 0;
    auto res = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Refuses a lone "." and also values outside the range of a double, such as 1E999, for which
    // from_chars reports an error.
    if (res.ec != std::errc() || res.ptr != digits.data() + digits.size()) Fail("'" + digits + "' is not a number");
    return Node{NumberText(value)};
  }

  // The engine reads neither exponents nor signs in numbers: a power of ten stands in.
  static std::string NumberText(double value) {
    // Expects no negative value; Literal writes the sign itself. to_chars gives the shortest text
    // that reads back as the same double.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, res.ptr);
    size_t e = text.find('e');
    if (e == std::string::npos) return text;
    // 1.5E20 comes from to_chars as "1.5e+20" and leaves as "(1.5*10^(+20))".
    std::string power = "(";
    power.append(text, 0, e).append("*10^(").append(text, e + 1).append("))");
    return power;
  }

  Node StringLiteral() {
    ++m_at;
    std::u16string value;
    for (;;) {
      if (m_at >= m_text.size()) Fail("a string is not closed");
      char16_t c = m_text[m_at++];
      if (c == u'"') {
        // A doubled quote must be folded here even though such a text is refused below: otherwise
        // "a""b" would end after the a.
        if (m_at < m_text.size() && m_text[m_at] == u'"') {
          value += u'"';
          ++m_at;
          continue;
        }
        break;
      }
      value += c;
    }
    // The engine's strings have no escape for a quote, nor a function that makes one.
    if (value.find(u'"') != std::u16string::npos) Fail("a text with a quote in it");
    Node node("\"" + Utf8(value) + "\"");
    node.emptyString = value.empty();
    return node;
  }

  Node ErrorLiteral() {
    for (const char16_t* name : {u"#DIV/0!", u"#N/A", u"#NAME?", u"#NULL!", u"#NUM!", u"#REF!", u"#VALUE!"}) {
      std::u16string_view candidate(name);
      // Error names match in any case. Near the end of the text substr gives a shorter piece,
      // which equals none of them.
      if (Upper(m_text.substr(m_at, candidate.size())) != candidate) continue;
      m_at += candidate.size();
      Node node;
      node.error = ErrorCodeOf(candidate);
      // Division by zero is the one error the engine's own operators give alike; the
      // others are read only as the whole formula.
      if (node.error == xlErrDiv0) node.text = "(1/0)";
      else ++m_unreadErrors;
      return node;
    }
    Fail("unknown error value");
  }

  // Returns the bare name, with doubled apostrophes made single, and leaves m_at after the "!".
  std::u16string QuotedSheet() {
    ++m_at;
    std::u16string name;
    for (;;) {
      if (m_at >= m_text.size()) Fail("a sheet name is not closed");
      char16_t c = m_text[m_at++];
      if (c == u'\'') {
        if (m_at < m_text.size() && m_text[m_at] == u'\'') {
          name += u'\'';
          ++m_at;
          continue;
        }
        break;
      }
      name += c;
    }
    if (m_at >= m_text.size() || m_text[m_at] != u'!') Fail("a sheet name is not followed by '!'");
    ++m_at;
    // No sheet's name holds a bracket: it names another workbook ('[Book.xlsx]Sheet'!A1),
    // which is not read here. The engine also misreads a bracket in a quoted name: it
    // takes the rest of the formula into the name and reads past the formula's end.
    if (name.find_first_of(u"[]") != std::u16string::npos) Fail("a reference to another workbook");
    return name;
  }

  // Skips no blanks, so a blank ends the word, and gives an empty string when m_at is not on a
  // word's character.
  std::u16string WordAt() {
    size_t start = m_at;
    while (m_at < m_text.size() && IsWordChar(m_text[m_at])) ++m_at;
    return std::u16string(m_text.substr(start, m_at - start));
  }

  // A cell, a range of cells, whole columns or whole rows, after an optional sheet.
  Node Reference(const std::u16string& sheet) {
    size_t start = m_at;
    std::u16string first = WordAt();
    std::u16string text = first;
    if (m_at < m_text.size() && m_text[m_at] == u':') {
      ++m_at;
      text += u":" + WordAt();
    }
    if (!CAddress::ParseRange(text)) {
      m_at = start;
      Fail("'" + Utf8(text) + "' is not a reference");
    }
    Node node;
    std::u16string quoted;
    // The sheet is written in quotes even when the formula had none: Data!A1 becomes 'Data'!A1,
    // and an apostrophe in the name is doubled again.
    if (!sheet.empty()) {
      quoted = u"'";
      for (char16_t c : sheet) quoted += c == u'\'' ? std::u16string(u"''") : std::u16string(1, c);
      quoted += u"'!";
    }
    node.text = Utf8(quoted + text);
    node.reference = true;
    node.referenceText = (sheet.empty() ? u"" : quoted) + text;
    return node;
  }

  // What follows the word is tested before the word itself, because LOG10 is a function in front
  // of "(" and a cell's address elsewhere. A defined name is the last resort.
  Node Word() {
    size_t start = m_at;
    std::u16string word = WordAt();
    if (m_at < m_text.size() && m_text[m_at] == u'!') {
      ++m_at;
      return Reference(word);
    }
    if (Peek() == u'(') {
      ++m_at;
      return Function(FunctionName(word));
    }
    if (m_at < m_text.size() && m_text[m_at] == u':') {
      m_at = start;
      return Reference(u"");
    }
    std::u16string upper = Upper(word);
    if (upper == u"TRUE" || upper == u"FALSE") return Node{upper == u"TRUE" ? "(1=1)" : "(1=0)", Result::Boolean};
    if (CAddress::ParseCell(word)) {
      m_at = start;
      return Reference(u"");
    }
    return DefinedName(word);
  }

  // Excel's function names are letters, digits, '.' and '_', from a letter or '_' (LOG10,
  // F.DIST, _xlfn.CONCAT); Excel refuses others, and the engine misreads some ("$(1)"
  // made it read past the formula).
  std::u16string FunctionName(const std::u16string& word) const {
    // The word has at least one character, since Primary calls Word only on one that can start it.
    bool valid = IsLetter(word[0]) || word[0] == u'_';
    for (char16_t c : word) valid = valid && (IsLetter(c) || IsDigit(c) || c == u'.' || c == u'_');
    if (!valid) Fail("'" + Utf8(word) + "' is not a function's name");
    return Upper(word);
  }

  Node DefinedName(const std::u16string& name) {
    std::u16string formula;
    // Without a lookup callback, every name counts as undefined.
    if (!m_names || !m_names(name, formula)) Fail("the name '" + Utf8(name) + "' is not defined");
    if (m_depth >= kMaxNameDepth) Fail("the name '" + Utf8(name) + "' refers to itself");
    // The same base is passed on, so ROW() within a name gives the row of the formula that uses
    // it. Depth and nesting both carry over, or a chain of names could escape the limits.
    Parser inner(formula, m_base, m_names, m_values, m_depth + 1, m_nesting);
    Node node = inner.ParseAll();
    // A name whose formula calls ROWS makes the outer formula need whole ranges too.
    m_wholeRanges = m_wholeRanges || inner.WholeRanges();
    // The inner parser lets a lone error pass, and its own count ends with it, so the error is
    // counted again for this formula.
    if (node.error && node.text.empty()) ++m_unreadErrors;
    // A reference stays bare and keeps its flag, so ROW, ISBLANK and Translate treat the name like
    // the reference itself.
    if (!node.reference) node.text = "(" + node.text + ")";
    return node;
  }

  // Called with the "(" already taken; reads through the ")". "()" gives no arguments at all,
  // which NA() and TRUE() need.
  std::vector<Node> Arguments() {
    std::vector<Node> args;
    if (Take(u")")) return args;
    for (;;) {
      args.push_back(Comparison());
      if (Take(u")")) return args;
      if (!Take(u",")) Fail("a ',' or ')' is missing");
    }
  }

  static std::string Joined(const std::vector<Node>& args) {
    std::string text;
    for (size_t i = 0; i < args.size(); ++i) text += (i ? "," : "") + args[i].text;
    return text;
  }

  // The first cell of a reference argument of ROW or COLUMN.
  CellRef FirstCell(const Node& arg, const std::string& function) {
    if (!arg.reference) Fail(function + " needs a reference");
    std::u16string_view text = arg.referenceText;
    // The last "!" is the one that ends the sheet, as a quoted sheet name may hold another.
    if (size_t bang = text.rfind(u'!'); bang != std::u16string_view::npos) text.remove_prefix(bang + 1);
    std::optional<RangeRef> range = CAddress::ParseRange(text);
    if (!range) Fail(function + " needs a reference");
    return range->first;
  }

  // Functions rewritten as plain operators come first, then those evaluated through the callback;
  // what is left goes to the engine by name.
  Node Function(const std::u16string& name) {
    std::vector<Node> args = Arguments();
    auto count = [&](size_t low, size_t high) {
      if (args.size() < low || args.size() > high) Fail(Utf8(name) + " has the wrong number of arguments");
    };
    if (name == u"TRUE" || name == u"FALSE") {
      count(0, 0);
      return Node{name == u"TRUE" ? "(1=1)" : "(1=0)", Result::Boolean};
    }
    if (name == u"AND" || name == u"OR") {
      count(1, 255);
      // Every argument as 1 or 0, multiplied for AND, added for OR.
      std::string terms;
      for (const Node& arg : args) {
        if (!terms.empty()) terms += name == u"AND" ? "*" : "+";
        terms.append("((").append(arg.text).append(")<>0)");
      }
      // AND(A1,B1) becomes ((((A1)<>0)*((B1)<>0))<>0). The outer test brings a sum back to 1: OR
      // with three true arguments adds up to 3.
      return Node{"((" + terms + ")<>0)", Result::Boolean};
    }
    if (name == u"NOT") {
      count(1, 1);
      return Node{"((" + args[0].text + ")=0)", Result::Boolean};
    }
    if (name == u"IF") {
      count(2, 3);
      // Excel gives FALSE when the condition fails and no third argument is there.
      if (args.size() == 2) args.push_back(Node{"(1=0)", Result::Boolean});
      // Both branches must be logical; otherwise a plain 1 from the other branch would be reported
      // as TRUE.
      bool boolean = args[1].result == Result::Boolean && args[2].result == Result::Boolean;
      return Node{"IF(" + Joined(args) + ")", boolean ? Result::Boolean : Result::Value};
    }
    if (name == u"MOD") {
      count(2, 2);
      const std::string& a = args[0].text;
      const std::string& b = args[1].text;
      // With INT rounding down, the result takes the divisor's sign, as in Excel: MOD(-7,3) is
      // -7-3*(-3), which is 2.
      return Node{"((" + a + ")-(" + b + ")*INT((" + a + ")/(" + b + ")))"};
    }
    if (name == u"ABS") {
      count(1, 1);
      // The larger of x and -x: for -3 it is the larger of -3 and 3.
      return Node{"MAX((" + args[0].text + "),-(" + args[0].text + "))"};
    }
    if (name == u"ROW" || name == u"COLUMN") {
      count(0, 1);
      CellRef cell = args.empty() ? m_base : FirstCell(args[0], Utf8(name));
      // The number is written out as a constant, so a translation with ROW() or COLUMN() holds for
      // its base cell alone.
      return Node{std::to_string(name == u"ROW" ? cell.row : cell.col)};
    }
    if (name == u"ISBLANK") {
      count(1, 1);
      // Only a cell can be blank; a computed operand never is, not even the text "".
      if (!args[0].reference) return Node{"(1=0)", Result::Boolean};
      return Node{"(COUNTA(" + args[0].text + ")=0)", Result::Boolean};
    }
    if (name == u"NA") {
      count(0, 0);
      // Counted like a written #N/A, so it is accepted as the whole formula or as an argument of
      // Evaluated.
      ++m_unreadErrors;
      Node node;
      node.error = xlErrNA;
      return node;
    }
    // The engine's own WAIT (no function of Excel's) sleeps a second at each call: a
    // workbook's formulas could stall every evaluation.
    if (name == u"WAIT") Fail("WAIT is not one of Excel's functions");
    size_t minArgs = 0, maxArgs = 0;
    // Without the callback, the call goes on to the engine under its own name.
    if (m_values && CFormulaFunctions::Handles(name, minArgs, maxArgs)) {
      count(minArgs, maxArgs);
      return Evaluated(name, args);
    }
    // Reached only by calls that go to the engine; a function evaluated above does not set the
    // flag.
    if (IsShapeFunction(name)) m_wholeRanges = true;
    return Node{Utf8(name) + "(" + Joined(args) + ")"};
  }

  // A function of CFormulaFunctions over the values of its arguments, as its result.
  Node Evaluated(const std::u16string& name, const std::vector<Node>& args) {
    std::vector<CFunctionArgument> values;
    for (const Node& arg : args) {
      CFunctionArgument value;
      value.reference = arg.reference;
      // #DIV/0! does not come this way: it has a text and is evaluated through m_values as (1/0).
      if (arg.error && arg.text.empty()) {
        // An error value the engine cannot read is taken here, not left for it.
        --m_unreadErrors;
        value.values.push_back(CCellValue{CCellValue::Type::Error, static_cast<double>(arg.error), {}});
      } else {
        value.values = m_values(arg.text, arg.reference, arg.result);
      }
      values.push_back(std::move(value));
    }
    // The result may itself be an error, which Literal then counts afresh.
    return Literal(CFormulaFunctions::Call(name, values));
  }

  // A value in the engine's text.
  Node Literal(const CCellValue& value) {
    switch (value.type) {
      case CCellValue::Type::Boolean: return Node{value.number != 0 ? "(1=1)" : "(1=0)", Result::Boolean};
      case CCellValue::Type::String: {
        if (value.text.find(u'"') != std::u16string::npos) Fail("a text with a quote in it");
        Node node("\"" + Utf8(value.text) + "\"");
        node.emptyString = value.text.empty();
        return node;
      }
      case CCellValue::Type::Error: {
        Node node;
        node.error = static_cast<int32_t>(value.number);
        if (node.error == xlErrDiv0) node.text = "(1/0)";
        else ++m_unreadErrors;
        return node;
      }
      // A formula whose result is an empty cell shows 0 in Excel.
      case CCellValue::Type::Empty: return Node{"0"};
      default:
        // The minus is written as an operator in parentheses, since the engine reads no sign as
        // part of a number.
        return Node{value.number < 0 ? "(-" + NumberText(-value.number) + ")" : NumberText(value.number)};
    }
  }

  // Functions whose result depends on the shape of a range argument, not only on the
  // values it holds.
  static bool IsShapeFunction(std::u16string_view name) {
    // FunctionName has already made the name upper case, so a plain comparison is enough.
    for (std::u16string_view shape : {u"COLUMNS", u"INDEX", u"MDETERM", u"MINVERSE", u"MMULT", u"ROWS", u"SUMPRODUCT", u"TRANSPOSE"})
      if (name == shape) return true;
    return false;
  }

  std::u16string_view m_text;
  size_t m_at = 0;
  CellRef m_base;
  const CFormulaTranslator::NameLookup& m_names;
  const CFormulaTranslator::ValuesOf& m_values;
  int m_depth;
  int m_nesting;
  int m_unreadErrors = 0;  // error values other than #DIV/0! that the engine would get
  bool m_wholeRanges = false;
};

}  // namespace

CFormulaTranslator::Translation CFormulaTranslator::Translate(std::u16string_view formula, CellRef base, const NameLookup& names,
                                                             const ValuesOf& values) {
  Translation translation;
  while (!formula.empty() && (formula.front() == u' ' || formula.front() == u'\t')) formula.remove_prefix(1);
  // The "=" is optional, and only one is dropped.
  if (!formula.empty() && formula.front() == u'=') formula.remove_prefix(1);
  try {
    Parser parser(formula, base, names, values, 0);
    Node node = parser.ParseAll();
    // The engine is not needed for a lone error: text stays empty, and so does why, which tells
    // this case from a formula that could not be read. #DIV/0! goes on below with its text.
    if (node.error && node.text.empty()) {
      translation.error = node.error;
      return translation;
    }
    translation.text = node.text;
    translation.result = node.reference ? Result::Reference : node.result;
    // Also filled for +A1, whose result is a plain value, so it counts only together with
    // Result::Reference.
    translation.reference = node.referenceText;
    translation.wholeRanges = parser.WholeRanges();
  } catch (const ParseError& error) {
    translation.text.clear();
    translation.error = xlErrName;
    translation.why = error.why;
  }
  return translation;
}

}  // namespace gm::xl
