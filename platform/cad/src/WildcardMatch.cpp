/*
 * Matches a text against a wild-card pattern in stages: the pattern is cut into alternatives at
 * its commas, a leading ~ is taken off each and remembered, and the rest must match the whole
 * text. The first alternative that succeeds decides. Cutting and matching find the end of a
 * bracket expression with the same function, so both agree on which commas lie inside brackets.
 */
#include "WildcardMatch.h"

#include <acutads.h>
#include <tchar.h>

#include <vector>

namespace gm::cad {
namespace {

bool IsAlpha(char16_t c) { return iswalpha16(c); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

char16_t Fold(char16_t c, bool ignoreCase) { return ignoreCase ? towupper16(c) : c; }

// Where the bracket expression that starts at pattern[i] ("[") ends (the index
// after "]"), or npos when it is not closed.
size_t BracketEnd(std::u16string_view pattern, size_t i) {
  // In []a] the ] at index 1 is a member and the one at index 3 closes, so the result is 4. For
  // the same reason [] alone counts as not closed.
  size_t j = i + 1;
  if (j < pattern.size() && pattern[j] == u'~') ++j;
  if (j < pattern.size() && pattern[j] == u']') ++j;  // a leading ] is a member
  for (; j < pattern.size(); ++j) {
    if (pattern[j] == u'`' && j + 1 < pattern.size()) {
      ++j;
      continue;
    }
    if (pattern[j] == u']') return j + 1;
  }
  return std::u16string_view::npos;
}

// Takes the text between the brackets, with a leading ~ still in it.
bool InBracket(std::u16string_view set, char16_t c, bool ignoreCase) {
  bool negate = false;
  size_t j = 0;
  if (j < set.size() && set[j] == u'~') {
    negate = true;
    ++j;
  }
  bool found = false;
  const char16_t folded = Fold(c, ignoreCase);
  while (j < set.size()) {
    char16_t first = set[j];
    if (first == u'`' && j + 1 < set.size()) first = set[++j];
    ++j;
    // A - forms a range only with a character on either side; in [a-] and [-a] it stands for
    // itself. With case ignored both ends are folded, so [a-c] takes B.
    if (j + 1 < set.size() && set[j] == u'-') {
      char16_t last = set[j + 1];
      j += 2;
      if (Fold(first, ignoreCase) <= folded && folded <= Fold(last, ignoreCase)) found = true;
    } else if (Fold(first, ignoreCase) == folded) {
      found = true;
    }
  }
  return found != negate;
}

// Keeps one point of return, the last * seen. On a mismatch, or when the pattern runs out before
// the text, that * takes one more character and matching resumes behind it. Earlier stars need no
// retry, as the last one can absorb the same characters. For a*bd against abcbd, the first b fits
// but d fails on c; the * grows to cover bc, and bd then fits at the end.
bool MatchOne(std::u16string_view text, std::u16string_view pattern, bool ignoreCase) {
  size_t t = 0;
  size_t p = 0;
  size_t starP = std::u16string_view::npos;
  size_t starT = 0;
  while (t < text.size()) {
    bool advanced = false;
    if (p < pattern.size()) {
      const char16_t c = text[t];
      const char16_t q = pattern[p];
      size_t next = p + 1;
      bool matches = false;
      if (q == u'*') {
        starP = p++;
        starT = t;
        continue;
      }
      switch (q) {
        case u'?': matches = true; break;
        case u'#': matches = IsDigit(c); break;
        case u'@': matches = IsAlpha(c); break;
        case u'.': matches = !IsAlpha(c) && !IsDigit(c); break;
        case u'[': {
          const size_t end = BracketEnd(pattern, p);
          if (end == std::u16string_view::npos) {
            matches = c == q;  // an unclosed bracket is an ordinary character
          } else {
            // The end lies one past the ], so for [ab] at 0 it is 4 and the set has 4 - 0 - 2 = 2
            // characters.
            matches = InBracket(pattern.substr(p + 1, end - p - 2), c, ignoreCase);
            next = end;
          }
          break;
        }
        case u'`':
          if (p + 1 < pattern.size()) {
            matches = Fold(pattern[p + 1], ignoreCase) == Fold(c, ignoreCase);
            next = p + 2;
          } else {
            matches = c == q;
          }
          break;
        default: matches = Fold(q, ignoreCase) == Fold(c, ignoreCase); break;
      }
      if (matches) {
        p = next;
        ++t;
        advanced = true;
      }
    }
    if (!advanced) {
      if (starP == std::u16string_view::npos) return false;
      p = starP + 1;
      t = ++starT;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

// The alternatives of a pattern: commas outside brackets and not escaped.
std::vector<std::u16string_view> Alternatives(std::u16string_view pattern) {
  // The parts keep their escapes for MatchOne to resolve: a,`,b,[,] gives a then `,b then [,]. An
  // empty pattern gives one empty part, which matches only empty text. The views point into the
  // caller's pattern.
  std::vector<std::u16string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == u'`') {
      ++i;
    } else if (pattern[i] == u'[') {
      const size_t end = BracketEnd(pattern, i);
      if (end != std::u16string_view::npos) i = end - 1;
    } else if (pattern[i] == u',') {
      parts.push_back(pattern.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(pattern.substr(start));
  return parts;
}

}  // namespace

bool WildcardMatch(std::u16string_view text, std::u16string_view pattern, bool ignoreCase) {
  for (std::u16string_view alternative : Alternatives(pattern)) {
    const bool negate = !alternative.empty() && alternative[0] == u'~';
    if (negate) alternative.remove_prefix(1);
    // A ~ reaches no further than its own alternative: ~a*,ab* accepts ab1 through the second part
    // although the first refuses it.
    if (MatchOne(text, alternative, ignoreCase) != negate) return true;
  }
  return false;
}

}  // namespace gm::cad

int acutWcMatch(const ACHAR* string, const ACHAR* pattern) {
  return acutWcMatchEx(string, pattern, false);
}

// A result other than RTNORM can mean a null argument (RTERROR) as well as no match (RTNONE).
int acutWcMatchEx(const ACHAR* string, const ACHAR* pattern, bool ignoreCase) {
  if (!string || !pattern) return RTERROR;
  return gm::cad::WildcardMatch(string, pattern, ignoreCase) ? RTNORM : RTNONE;
}
