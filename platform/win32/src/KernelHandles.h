// The process's table of kernel-object handles. An object lives while a handle (or
// anything else holding its shared pointer, such as a mapped view) refers to it.
#pragma once
#include <windows.h>

#include <memory>

namespace gm::win {

struct KernelObject {
  virtual ~KernelObject() = default;
};

// A new handle to the object with the access rights given; never null or
// INVALID_HANDLE_VALUE, never reused.
HANDLE AddHandle(std::shared_ptr<KernelObject> object, DWORD access);
// The object and the handle's access rights; null (ERROR_INVALID_HANDLE) for a
// handle that is not open.
std::shared_ptr<KernelObject> LookUpHandle(HANDLE handle, DWORD* access);

}  // namespace gm::win
