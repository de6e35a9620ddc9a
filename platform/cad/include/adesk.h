// The host SDK's fixed-width integer and boolean types.
#pragma once
#include <windef.h>

#include <cstdint>

struct Adesk {
  typedef int8_t Int8;
  typedef int16_t Int16;
  typedef int32_t Int32;
  typedef int64_t Int64;
  typedef uint8_t UInt8;
  typedef uint16_t UInt16;
  typedef uint32_t UInt32;
  typedef uint64_t UInt64;
  typedef bool Boolean;
  typedef intptr_t IntPtr;
  typedef uintptr_t UIntPtr;
  static constexpr bool kFalse = false;
  static constexpr bool kTrue = true;
};

// Text of the host API: UTF-16 like every string of the system.
typedef WCHAR ACHAR;
