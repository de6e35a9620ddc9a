// A refusal of the script, with the file and line where it happened.
#pragma once
#include <stdexcept>
#include <string>

namespace rc {

struct Location {
  std::string file;
  int line = 0;
};

class RcError : public std::runtime_error {
 public:
  RcError(const Location& where, const std::string& what)
      : std::runtime_error(where.file + ":" + std::to_string(where.line) + ": " + what) {}
};

}  // namespace rc
