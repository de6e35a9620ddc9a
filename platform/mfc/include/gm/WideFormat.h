// printf-style formatting into UTF-16. The arguments are captured with their
// types, so a conversion that does not match its argument, or a missing
// argument, formats safely instead of reading the wrong thing:
//  - %s/%S/%hs/%ls print any text argument (UTF-8 narrow or UTF-16 wide);
//    a null pointer, a non-text or a missing argument prints "(null)";
//  - %d %i %u %x %X %o %c take integers (a real is truncated toward zero);
//    %f %F %e %E %g %G %a %A take reals (an integer is converted); %p takes a
//    pointer or integer; a text or missing argument leaves the field empty;
//  - integer widths follow the length modifier as on 64-bit Windows: none, l
//    and I32 mean 32 bits, h 16, hh 8, ll, I64, I, z, j, t 64;
//  - a %c of value 0 writes nothing; %n and unknown conversions are copied as
//    written; width and precision are capped at 4096.
// Reals always use the C locale's full stop.
#pragma once
#include <windef.h>

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace gm {

struct FormatArg {
  enum class Kind { Signed, Unsigned, Real, Wide, Narrow, Pointer };
  Kind kind;
  union {
    int64_t i;
    uint64_t u;
    double d;
    const WCHAR* w;
    const char* n;
    const void* p;
  };
  // A wide text that need not be terminated (a CString or u16string_view).
  size_t length = npos;
  static constexpr size_t npos = static_cast<size_t>(-1);
};

std::u16string FormatWideArgs(const WCHAR* format, const FormatArg* args, size_t count);

// Types that carry their own text (CString, std::u16string) provide GetString()
// or data()/size(); everything else must be a number, a character or a pointer.
template <class T>
FormatArg MakeFormatArg(const T& value) {
  using D = std::decay_t<T>;
  FormatArg a{};
  if constexpr (std::is_same_v<D, bool>) {
    a.kind = FormatArg::Kind::Signed;
    a.i = value ? 1 : 0;
  } else if constexpr (std::is_enum_v<D>) {
    return MakeFormatArg(static_cast<std::underlying_type_t<D>>(value));
  } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
    a.kind = FormatArg::Kind::Signed;
    a.i = static_cast<int64_t>(value);
  } else if constexpr (std::is_integral_v<D>) {
    a.kind = FormatArg::Kind::Unsigned;
    a.u = static_cast<uint64_t>(value);
  } else if constexpr (std::is_floating_point_v<D>) {
    a.kind = FormatArg::Kind::Real;
    a.d = static_cast<double>(value);
  } else if constexpr (std::is_same_v<D, const WCHAR*> || std::is_same_v<D, WCHAR*>) {
    a.kind = FormatArg::Kind::Wide;
    a.w = value;
  } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
    a.kind = FormatArg::Kind::Narrow;
    a.n = value;
  } else if constexpr (std::is_pointer_v<D> || std::is_null_pointer_v<D>) {
    a.kind = FormatArg::Kind::Pointer;
    a.p = value;
  } else if constexpr (requires { { value.GetString() } -> std::convertible_to<const WCHAR*>; }) {
    a.kind = FormatArg::Kind::Wide;
    a.w = value.GetString();
    a.length = static_cast<size_t>(value.GetLength());
  } else if constexpr (std::is_convertible_v<const D&, std::u16string_view>) {
    std::u16string_view v = value;
    a.kind = FormatArg::Kind::Wide;
    a.w = v.data();
    a.length = v.size();
  } else {
    static_assert(std::is_pointer_v<D>, "this type cannot be formatted");
  }
  return a;
}

template <class... Args>
std::u16string FormatWide(const WCHAR* format, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return FormatWideArgs(format, nullptr, 0);
  } else {
    const FormatArg captured[] = {MakeFormatArg(args)...};
    return FormatWideArgs(format, captured, sizeof...(Args));
  }
}

}  // namespace gm
