// Shared helpers of the COM tests: the test servers, the registration tool, COM
// initialised for a test.
#pragma once
#include <objbase.h>

#include <string>

namespace comtest {

// {6A0C5E51-2D4B-4B7E-9C61-3A7D2B1C0F11}: the class of the test server.
inline constexpr CLSID kCounterClsid = {0x6A0C5E51, 0x2D4B, 0x4B7E, {0x9C, 0x61, 0x3A, 0x7D, 0x2B, 0x1C, 0x0F, 0x11}};

struct RegsvrRun {
  int exitCode;
  std::string output;  // stdout and stderr
};
// Runs the registration tool with arguments (in the test's platform folder).
RegsvrRun RunRegsvr(const std::string& arguments);

// COM initialised on the test's thread for its lifetime.
class CComScope {
 public:
  CComScope() { CoInitialize(nullptr); }
  ~CComScope() { CoUninitialize(); }
  CComScope(const CComScope&) = delete;
  CComScope& operator=(const CComScope&) = delete;
};

}  // namespace comtest
