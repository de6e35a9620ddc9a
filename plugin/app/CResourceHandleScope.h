// While it lives, the plug-in's resources are the ones dialogs and strings load
// from: its module handle is pushed on the host's document manager and popped again
// by RestoreResourceHandle, also when an exception passes.
#pragma once
#include <windows.h>

class CResourceHandleScope {
 public:
  CResourceHandleScope();
  ~CResourceHandleScope();
  CResourceHandleScope(const CResourceHandleScope&) = delete;
  CResourceHandleScope& operator=(const CResourceHandleScope&) = delete;
};

// Pops the resource handle that a command pushed on the host's document manager
// before a modal dialog.
void RestoreResourceHandle();
