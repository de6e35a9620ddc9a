// The host's wild-card patterns: # a digit, @ a letter, . any character that is
// neither, * any run of characters, ? any one character, [...] one of the listed
// characters (ranges with -, [~...] none of them), ~ at the start negates the
// pattern, a comma separates alternatives and ` takes the next character literally.
#pragma once
#include <string_view>

namespace gm::cad {

bool WildcardMatch(std::u16string_view text, std::u16string_view pattern, bool ignoreCase);

}  // namespace gm::cad
