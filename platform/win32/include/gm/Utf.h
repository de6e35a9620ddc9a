// Conversions at the operating-system boundary: the system's texts are UTF-16,
// Linux file names and the terminal are UTF-8.
#pragma once
#include <windef.h>

#include <string>
#include <string_view>

namespace gm {

std::string ToUtf8(std::u16string_view text);
inline std::string ToUtf8(const WCHAR* text) { return text ? ToUtf8(std::u16string_view(text)) : std::string(); }
// Invalid UTF-8 bytes become U+FFFD.
std::u16string FromUtf8(std::string_view text);

}  // namespace gm
