/*
 * Turns an error's UTF-8 what() text into UTF-16.
 */
#include <gm/xl/XlError.h>

#include <gm/Utf.h>

namespace gm::xl {

std::u16string CXlError::Message() const { return FromUtf8(what()); }

}  // namespace gm::xl
