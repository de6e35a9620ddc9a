/*
 * Builds a test name in one pass, holding each underscore back until another letter or digit
 * follows.
 */
#include <gmtest/ParamNames.h>

namespace gmtest {

std::string TestName(std::string_view text) {
  std::string name;
  bool gap = false;
  for (const char c : text) {
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!word) {
      // Gaps before the first word are dropped: "--a b--" gives "a_b".
      gap = !name.empty();
      continue;
    }
    if (gap) name += '_';
    gap = false;
    name += c;
  }
  return name.empty() ? "_" : name;
}

}  // namespace gmtest
