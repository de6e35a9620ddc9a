// While it lives, the plug-in's resources are the ones dialogs and strings load
// from: its module handle is pushed on the host's document manager and popped again,
// also when an exception passes.
#pragma once
#include <windows.h>

class CResourceHandleScope {
 public:
  CResourceHandleScope();
  ~CResourceHandleScope();
  CResourceHandleScope(const CResourceHandleScope&) = delete;
  CResourceHandleScope& operator=(const CResourceHandleScope&) = delete;
};
