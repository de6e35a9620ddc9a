/*
 * Splits a line of the action language into an upper-case verb, its separate words and the raw
 * text behind the verb, and maps standard button names to their numbers. ParseAction fills all
 * three parts at once. Actions with separate arguments read the words, while Text and
 * TextAfterFirst go back to the raw text, so that blanks inside a text argument survive. Space and
 * tab separate words, and a quoted word runs to the next double quote, with no way to escape one.
 */
#include "UiAction.h"

#include <tchar.h>
#include <windows.h>

namespace gm::ui {
namespace {

bool Blank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string Unquote(std::u16string text) {
  while (!text.empty() && Blank(text.back())) text.pop_back();
  size_t start = 0;
  while (start < text.size() && Blank(text[start])) ++start;
  text.erase(0, start);
  // Only one pair of quotes comes off, and blanks inside it stay. A lone quote is kept, as it
  // needs a second character to close it.
  if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') return text.substr(1, text.size() - 2);
  return text;
}

// The position after the word that starts at i (a quoted word ends at its closing quote).
size_t WordEnd(const std::u16string& line, size_t i) {
  if (i < line.size() && line[i] == u'"') {
    const size_t close = line.find(u'"', i + 1);
    // A quote that is never closed takes in the rest of the line.
    return close == std::u16string::npos ? line.size() : close + 1;
  }
  while (i < line.size() && !Blank(line[i])) ++i;
  return i;
}

}  // namespace

std::u16string Action::Text() const { return Unquote(rest); }

// For a rest of ' 1001 " a b "' the word ends after 1001, one blank is skipped, and Unquote
// returns ' a b ' with its outer blanks.
std::u16string Action::TextAfterFirst() const {
  size_t i = 0;
  while (i < rest.size() && Blank(rest[i])) ++i;
  i = WordEnd(rest, i);
  if (i < rest.size() && Blank(rest[i])) ++i;  // one separating blank
  return Unquote(rest.substr(std::min(i, rest.size())));
}

Action ParseAction(const std::u16string& line) {
  Action action;
  size_t i = 0;
  while (i < line.size() && Blank(line[i])) ++i;
  size_t end = WordEnd(line, i);
  for (size_t k = i; k < end; ++k) action.verb += towupper16(line[k]);
  // The blank after the verb stays in rest; the users of rest strip it.
  action.rest = line.substr(std::min(end, line.size()));
  while (!action.rest.empty() && (action.rest.back() == u'\r' || action.rest.back() == u'\n')) action.rest.pop_back();
  i = end;
  while (i < line.size()) {
    while (i < line.size() && Blank(line[i])) ++i;
    if (i >= line.size()) break;
    end = WordEnd(line, i);
    std::u16string word = line.substr(i, end - i);
    if (word.size() >= 2 && word.front() == u'"' && word.back() == u'"') word = word.substr(1, word.size() - 2);
    action.words.push_back(word);
    i = end;
  }
  return action;
}

int StandardId(const std::u16string& word) {
  static const struct {
    const char16_t* name;
    int id;
  } ids[] = {{u"IDOK", IDOK},
             {u"IDCANCEL", IDCANCEL},
             {u"IDABORT", IDABORT},
             {u"IDRETRY", IDRETRY},
             {u"IDIGNORE", IDIGNORE},
             {u"IDYES", IDYES},
             {u"IDNO", IDNO},
             {u"IDCLOSE", IDCLOSE},
             {u"IDHELP", IDHELP},
             {u"IDTRYAGAIN", IDTRYAGAIN},
             {u"IDCONTINUE", IDCONTINUE}};
  for (const auto& entry : ids)
    if (_wcsicmp(word.c_str(), entry.name) == 0) return entry.id;
  // No entry has a negative number, so -1 can mean that the word is no standard name.
  return -1;
}

}  // namespace gm::ui
