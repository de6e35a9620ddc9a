// Names of the cases of value-parameterised suites: ctest lists each case by its name,
// so a name says what the case is, in letters, digits and underscores as gtest requires.
#pragma once
#include <string>
#include <string_view>

namespace gmtest {

// The text with every run of characters other than ASCII letters and digits made one
// underscore, none at either end ("a.png" gives "a_png"; nothing gives "_").
std::string TestName(std::string_view text);

}  // namespace gmtest
