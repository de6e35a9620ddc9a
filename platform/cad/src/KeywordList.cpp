/*
 * Turns a keyword list into local and global pairs and resolves typed input against them. Parse
 * splits the list into words and pairs its two halves by position; Match then tries the entries in
 * list order and returns the first that Names accepts. An ambiguous input therefore goes to the
 * earlier keyword.
 */
#include "KeywordList.h"

#include "EditorText.h"

namespace gm::cad {
namespace {

// Runs of blanks give no empty words, so Parse may read the first character of each.
std::vector<std::u16string> Words(const std::u16string& list) {
  std::vector<std::u16string> words;
  std::u16string current;
  for (char16_t c : list) {
    if (IsBlank(c)) {
      if (!current.empty()) words.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) words.push_back(current);
  return words;
}

bool IsLowerLetter(char16_t c) { return towupper16(c) != c; }

}  // namespace

bool KeywordList::Parse(const std::u16string& list) {
  m_keywords.clear();
  std::vector<std::u16string> words = Words(list);
  // Without an underscore word this stays at the end, which makes globals zero. For "Yes No _Yes
  // No" it becomes 2, leaving two globals for two locals.
  size_t firstGlobal = words.size();
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i][0] == u'_') {
      firstGlobal = i;
      break;
    }
  }
  const size_t globals = words.size() - firstGlobal;
  if (globals && globals != firstGlobal) return false;
  for (size_t i = 0; i < firstGlobal; ++i) {
    Keyword keyword;
    const std::u16string& word = words[i];
    const size_t comma = word.find(u',');
    keyword.local = word.substr(0, comma);
    if (comma != std::u16string::npos) keyword.localAbbreviation = word.substr(comma + 1);
    if (globals) {
      keyword.global = words[firstGlobal + i];
      // Only the first global word carries the underscore that marks where the global half starts.
      if (i == 0) keyword.global.erase(0, 1);
      keyword.global = keyword.global.substr(0, keyword.global.find(u','));
    }
    if (keyword.local.empty()) return false;
    m_keywords.push_back(keyword);
  }
  return true;
}

bool KeywordList::Names(const std::u16string& full, const std::u16string& explicitAbbreviation,
                        const std::u16string& input) {
  if (input.empty()) return false;
  if (SameText(input, full)) return true;
  if (!explicitAbbreviation.empty()) {
    // The abbreviation, or any beginning of the keyword that contains it.
    return SameText(input, explicitAbbreviation) ||
           (input.size() >= explicitAbbreviation.size() && input.size() <= full.size() &&
            SameText(input, full.substr(0, input.size())) &&
            SameText(explicitAbbreviation, full.substr(0, explicitAbbreviation.size())));
  }
  // Characters that upper-casing leaves unchanged are required, digits included: "LType" gives
  // "LT", "eXit" gives "X".
  std::u16string required;
  for (char16_t c : full)
    if (!IsLowerLetter(c)) required += c;
  if (required.empty()) return false;
  // "LT" begins "LType", so "LTY" matches too. "X" does not begin "eXit", so only "X" or the full
  // word will do.
  if (SameText(required, full.substr(0, required.size()))) {
    return input.size() >= required.size() && input.size() <= full.size() &&
           SameText(input, full.substr(0, input.size()));
  }
  return SameText(input, required);
}

bool KeywordList::Match(const std::u16string& input, std::u16string& keyword) const {
  // A lone underscore leaves an empty string after substr(1), which Names refuses. Without global
  // forms the rest is compared with the local keyword.
  const bool typedGlobal = !input.empty() && input[0] == u'_';
  for (const Keyword& k : m_keywords) {
    bool named = false;
    if (typedGlobal && !k.global.empty())
      named = Names(k.global, u"", input.substr(1));
    else if (typedGlobal)
      named = Names(k.local, k.localAbbreviation, input.substr(1));
    else
      named = Names(k.local, k.localAbbreviation, input);
    if (named) {
      keyword = k.global.empty() ? k.local : k.global;
      return true;
    }
  }
  return false;
}

}  // namespace gm::cad
