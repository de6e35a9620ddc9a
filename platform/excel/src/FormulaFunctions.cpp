#include "FormulaFunctions.h"

#include <gm/Utf.h>
#include <gm/xl/Constants.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace gm::xl {
namespace {

using Type = CCellValue::Type;

CCellValue Error(int32_t code) { return {Type::Error, static_cast<double>(code), {}}; }
CCellValue Number(double value) { return std::isfinite(value) ? CCellValue{Type::Double, value, {}} : Error(xlErrNum); }
CCellValue Boolean(bool value) { return {Type::Boolean, value ? 1.0 : 0.0, {}}; }
CCellValue Text(std::u16string text) { return {Type::String, 0, std::move(text)}; }

bool IsNumber(const CCellValue& value) {
  return value.type == Type::Double || value.type == Type::Date || value.type == Type::Currency;
}

// The one value of an argument: a range's first cell, as Excel reads a range in one cell.
const CCellValue& First(const CFunctionArgument& arg) {
  static const CCellValue empty;
  return arg.values.empty() ? empty : arg.values.front();
}

// A value as a text, as Excel gives it to a text function; an error stays in `error`.
std::u16string AsText(const CCellValue& value) {
  switch (value.type) {
    case Type::String: return value.text;
    case Type::Boolean: return value.number != 0 ? u"TRUE" : u"FALSE";
    case Type::Empty:
    case Type::Error: return u"";
    default: {
      char buffer[64];
      auto end = std::to_chars(buffer, buffer + sizeof buffer, value.number).ptr;
      std::string text(buffer, end);
      for (char& c : text)
        if (c == 'e') c = 'E';
      return FromUtf8(text);
    }
  }
}

// A value as a number; a text that is no number gives #VALUE!.
std::optional<double> AsNumber(const CCellValue& value) {
  switch (value.type) {
    case Type::Empty: return 0.0;
    case Type::String: {
      std::string text = ToUtf8(value.text);
      const size_t first = text.find_first_not_of(' ');
      const size_t last = text.find_last_not_of(' ');
      if (first == std::string::npos) return std::nullopt;
      text = text.substr(first, last - first + 1);
      double number = 0;
      auto result = std::from_chars(text.data(), text.data() + text.size(), number);
      if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
      return number;
    }
    case Type::Error: return std::nullopt;
    default: return value.number;
  }
}

char16_t Folded(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// Whether the pattern of SEARCH matches at the start of the text: "?" one character,
// "*" any run, "~" takes the next character as it is; letters without regard to case.
// On a mismatch only the last "*" takes one character more, so a pattern costs at most
// its length times the text's, whatever its stars.
bool MatchesAt(std::u16string_view pattern, std::u16string_view text) {
  size_t p = 0, t = 0;
  size_t starP = std::u16string_view::npos, starT = 0;
  for (;;) {
    if (p == pattern.size()) return true;  // the rest of the text may follow
    if (pattern[p] == u'*') {
      starP = ++p;
      starT = t;
      continue;
    }
    const bool escaped = pattern[p] == u'~' && p + 1 < pattern.size();
    const char16_t wanted = escaped ? pattern[p + 1] : pattern[p];
    if (t < text.size() && ((!escaped && wanted == u'?') || Folded(wanted) == Folded(text[t]))) {
      p += escaped ? 2 : 1;
      ++t;
      continue;
    }
    if (starP == std::u16string_view::npos || starT >= text.size()) return false;
    p = starP;
    t = ++starT;
  }
}

// SEARCH (wildcards, any case) and FIND (exact): the 1-based position or #VALUE!.
CCellValue Search(const std::vector<CFunctionArgument>& args, bool exact) {
  for (const CFunctionArgument& arg : args)
    if (First(arg).type == Type::Error) return First(arg);
  const std::u16string wanted = AsText(First(args[0]));
  const std::u16string within = AsText(First(args[1]));
  double start = 1;
  if (args.size() > 2) {
    std::optional<double> given = AsNumber(First(args[2]));
    if (!given) return Error(xlErrValue);
    start = std::floor(*given);
  }
  if (start < 1 || start > static_cast<double>(within.size()) + 1) return Error(xlErrValue);
  for (size_t at = static_cast<size_t>(start) - 1; at <= within.size(); ++at) {
    const std::u16string_view rest = std::u16string_view(within).substr(at);
    if (exact ? rest.substr(0, wanted.size()) == wanted : MatchesAt(wanted, rest)) return Number(static_cast<double>(at + 1));
  }
  return Error(xlErrValue);
}

// The numbers of AVERAGE, MAX and MIN: those of a range's cells (texts and truth values
// there are left out), and given values taken as numbers. An error ends the collection.
std::optional<CCellValue> Numbers(const std::vector<CFunctionArgument>& args, std::vector<double>& numbers) {
  for (const CFunctionArgument& arg : args) {
    if (arg.reference) {
      for (const CCellValue& value : arg.values) {
        if (value.type == Type::Error) return value;
        if (IsNumber(value)) numbers.push_back(value.number);
      }
      continue;
    }
    const CCellValue& value = First(arg);
    if (value.type == Type::Error) return value;
    std::optional<double> number = AsNumber(value);
    if (!number) return Error(xlErrValue);
    numbers.push_back(*number);
  }
  return std::nullopt;
}

std::optional<CCellValue> Logarithm(std::u16string_view name, const std::vector<CFunctionArgument>& args) {
  if (name != u"LOG10" && name != u"LN" && name != u"LOG") return std::nullopt;
  std::vector<double> values;
  for (const CFunctionArgument& arg : args) {
    if (First(arg).type == Type::Error) return First(arg);
    std::optional<double> number = AsNumber(First(arg));
    if (!number) return Error(xlErrValue);
    values.push_back(*number);
  }
  if (values[0] <= 0) return Error(xlErrNum);
  if (name == u"LOG10") return Number(std::log10(values[0]));
  if (name == u"LN") return Number(std::log(values[0]));
  const double base = values.size() > 1 ? values[1] : 10;
  if (base <= 0) return Error(xlErrNum);
  if (base == 1) return Error(xlErrDiv0);
  return Number(std::log(values[0]) / std::log(base));
}

// TRIM: no spaces at either end, one between words.
std::u16string Trimmed(const std::u16string& text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c == u' ' && (out.empty() || out.back() == u' ')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == u' ') out.pop_back();
  return out;
}

struct Arity {
  std::u16string_view name;
  size_t minArgs;
  size_t maxArgs;
};

constexpr Arity kFunctions[] = {
    {u"SEARCH", 2, 3}, {u"FIND", 2, 3},    {u"ISERROR", 1, 1},  {u"ISERR", 1, 1},   {u"ISNA", 1, 1},
    {u"ISNUMBER", 1, 1}, {u"ISTEXT", 1, 1}, {u"ISNONTEXT", 1, 1}, {u"ISLOGICAL", 1, 1}, {u"LOG10", 1, 1},
    {u"LN", 1, 1},     {u"LOG", 1, 2},     {u"RIGHT", 1, 2},    {u"TRIM", 1, 1},    {u"AVERAGE", 1, 255},
    {u"MAX", 1, 255},  {u"MIN", 1, 255},
};

}  // namespace

bool CFormulaFunctions::Handles(std::u16string_view name, size_t& minArgs, size_t& maxArgs) {
  for (const Arity& function : kFunctions) {
    if (function.name != name) continue;
    minArgs = function.minArgs;
    maxArgs = function.maxArgs;
    return true;
  }
  return false;
}

CCellValue CFormulaFunctions::Call(std::u16string_view name, const std::vector<CFunctionArgument>& args) {
  if (name == u"SEARCH" || name == u"FIND") return Search(args, name == u"FIND");
  if (name.starts_with(u"IS")) {
    const CCellValue& value = First(args[0]);
    const bool error = value.type == Type::Error;
    if (name == u"ISERROR") return Boolean(error);
    if (name == u"ISERR") return Boolean(error && value.number != xlErrNA);
    if (name == u"ISNA") return Boolean(error && value.number == xlErrNA);
    if (name == u"ISNUMBER") return Boolean(IsNumber(value));
    if (name == u"ISTEXT") return Boolean(value.type == Type::String);
    if (name == u"ISNONTEXT") return Boolean(value.type != Type::String);
    return Boolean(value.type == Type::Boolean);
  }
  if (std::optional<CCellValue> logarithm = Logarithm(name, args)) return *logarithm;
  if (name == u"RIGHT" || name == u"TRIM") {
    for (const CFunctionArgument& arg : args)
      if (First(arg).type == Type::Error) return First(arg);
    const std::u16string text = AsText(First(args[0]));
    if (name == u"TRIM") return Text(Trimmed(text));
    std::optional<double> count = args.size() > 1 ? AsNumber(First(args[1])) : 1.0;
    if (!count || *count < 0) return Error(xlErrValue);
    const size_t n = std::min(text.size(), static_cast<size_t>(std::floor(*count)));
    return Text(text.substr(text.size() - n));
  }
  std::vector<double> numbers;
  if (std::optional<CCellValue> error = Numbers(args, numbers)) return *error;
  if (name == u"AVERAGE") {
    if (numbers.empty()) return Error(xlErrDiv0);
    double sum = 0;
    for (double number : numbers) sum += number;
    return Number(sum / static_cast<double>(numbers.size()));
  }
  if (numbers.empty()) return Number(0);
  double found = numbers.front();
  for (double number : numbers) found = name == u"MAX" ? std::max(found, number) : std::min(found, number);
  return Number(found);
}

}  // namespace gm::xl
