// A workbook that cannot be read or written: the message says what and where.
#pragma once
#include <stdexcept>
#include <string>

namespace gm::xl {

class CXlError : public std::runtime_error {
 public:
  // The message in UTF-8, as the system's own texts are converted at the boundary.
  explicit CXlError(const std::string& message) : std::runtime_error(message) {}
  std::u16string Message() const;
};

}  // namespace gm::xl
