/*
 * Reads a menu file line by line into a MenuGroup and stops at the first error. SplitWords cuts a
 * line into words, and the first word picks the directive. Two things carry over from line to
 * line: the group's name, without which no other directive is accepted, and whether a popup is
 * open. The caller's group is replaced only after the whole text has passed, so a failed read
 * leaves it as it was.
 */
#include "MenuFile.h"

#include <gm/Utf.h>

#include "EditorText.h"

namespace gm::cad {
namespace {

constexpr size_t kMaxLine = 4096;
constexpr size_t kMaxName = 64;

// A line's words: bare words end at blanks; quoted words keep their blanks.
bool SplitWords(const std::u16string& line, std::vector<std::u16string>& words, std::string& error) {
  // A quote opens a quoted word only at a word's start, and the closing quote ends that word even
  // without a blank after it. Inside, a backslash takes the next character as it is, so "a\"b"
  // gives a"b; "" gives an empty word.
  size_t i = 0;
  while (i < line.size()) {
    if (IsBlank(line[i])) {
      ++i;
      continue;
    }
    std::u16string word;
    if (line[i] == u'"') {
      bool closed = false;
      for (++i; i < line.size(); ++i) {
        if (line[i] == u'\\' && i + 1 < line.size()) {
          word += line[++i];
        } else if (line[i] == u'"') {
          closed = true;
          ++i;
          break;
        } else {
          word += line[i];
        }
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return false;
      }
    } else {
      while (i < line.size() && !IsBlank(line[i])) word += line[i++];
    }
    words.push_back(word);
  }
  return true;
}

bool IsName(const std::u16string& word) {
  if (word.empty() || word.size() > kMaxName) return false;
  for (char16_t c : word)
    if (!(iswalpha16(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-')) return false;
  return true;
}

}  // namespace

bool ParseMenuFile(const std::string& text, MenuGroup& group, std::string& error) {
  MenuGroup result;
  bool inPullDown = false;
  size_t lineNumber = 0;
  size_t start = 0;
  // Captures lineNumber by reference, so the message names the line reached at the time of the
  // call.
  auto fail = [&](const std::string& reason) {
    error = "line " + std::to_string(lineNumber) + ": " + reason;
    return false;
  };
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string raw = text.substr(start, end - start);
    // After a last line without a line feed this lies one beyond the end, which stops the loop.
    start = end + 1;
    ++lineNumber;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (lineNumber == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);  // a UTF-8 mark
    if (raw.size() > kMaxLine) return fail("the line is longer than " + std::to_string(kMaxLine) + " bytes");
    const std::u16string line = Trim(gm::FromUtf8(raw));
    if (line.empty() || line[0] == u'#') continue;
    std::vector<std::u16string> words;
    std::string reason;
    if (!SplitWords(line, words, reason)) return fail(reason);
    const std::u16string directive = Upper(words[0]);
    const size_t arguments = words.size() - 1;
    if (directive == u"MENUGROUP") {
      if (!result.name.empty()) return fail("a second menugroup");
      if (arguments != 1 || !IsName(words[1])) return fail("menugroup needs one name of letters, digits, _ or -");
      result.name = words[1];
      continue;
    }
    if (result.name.empty()) return fail("the file must begin with menugroup");
    if (directive == u"POPUP") {
      if (inPullDown) return fail("popup inside a popup (end is missing)");
      if (arguments != 2 || !IsName(words[1])) return fail("popup needs an id and a title");
      for (const PullDownMenu& existing : result.pullDowns)
        if (SameText(existing.id, words[1])) return fail("a second popup " + gm::ToUtf8(words[1]));
      result.pullDowns.push_back({words[1], words[2], {}});
      inPullDown = true;
    } else if (directive == u"ITEM" || directive == u"SEPARATOR") {
      if (!inPullDown) return fail(gm::ToUtf8(words[0]) + " outside a popup");
      // An empty label is refused because it is what marks a separator in the result; an empty
      // macro passes.
      if (directive == u"ITEM" && (arguments != 2 || words[1].empty()))
        return fail("item needs a label and a macro");
      if (directive == u"SEPARATOR" && arguments != 0) return fail("separator takes nothing");
      result.pullDowns.back().items.push_back(directive == u"ITEM" ? MenuItem{words[1], words[2]} : MenuItem{});
    } else if (directive == u"END") {
      if (!inPullDown) return fail("end without popup");
      if (arguments != 0) return fail("end takes nothing");
      inPullDown = false;
    } else {
      return fail("unknown directive " + gm::ToUtf8(words[0]));
    }
  }
  ++lineNumber;
  if (result.name.empty()) return fail("no menugroup");
  if (inPullDown) return fail("the last popup has no end");
  group = std::move(result);
  return true;
}

}  // namespace gm::cad
