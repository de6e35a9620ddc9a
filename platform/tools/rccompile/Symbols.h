// The names a script may use without defining them: the window, dialog and control
// styles, the standard command ids and the languages, with the values our Windows
// headers give them.
#pragma once
#include <cstdint>
#include <string>

namespace rc {

bool LookUpSymbol(const std::string& name, long long& value);

}  // namespace rc
