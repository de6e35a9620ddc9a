/*
 * Keeps a process-wide map from handle value to a shared object and its access rights, with one
 * mutex around each operation. AddHandle enters an object, LookUpHandle hands out a further shared
 * reference, and CloseHandle drops the table's own, so an object one thread has looked up survives
 * a close on another.
 */
#include "KernelHandles.h"

#include <map>
#include <mutex>

namespace {

struct HandleEntry {
  std::shared_ptr<gm::win::KernelObject> object;
  DWORD access = 0;
};

struct HandleTable {
  std::mutex mutex;
  std::map<HANDLE, HandleEntry> entries;
  uintptr_t next = 0x1000;
};

HandleTable& Table() {
  static HandleTable* table = new HandleTable;  // never destroyed: handles may outlive static destructors
  return *table;
}

}  // namespace

namespace gm::win {

HANDLE AddHandle(std::shared_ptr<KernelObject> object, DWORD access) {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  HANDLE handle = reinterpret_cast<HANDLE>(table.next);
  // Closing does not wind this back, so a stale handle fails the lookup instead of reaching a
  // newer object.
  table.next += 4;
  table.entries[handle] = HandleEntry{std::move(object), access};
  return handle;
}

std::shared_ptr<KernelObject> LookUpHandle(HANDLE handle, DWORD* access) {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  auto it = table.entries.find(handle);
  if (it == table.entries.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (access) *access = it->second.access;
  return it->second.object;
}

}  // namespace gm::win

BOOL CloseHandle(HANDLE hObject) {
  // Locals die in reverse order: declared ahead of the guard, the object is destroyed unlocked,
  // and its destructor may itself close handles without locking this non-recursive mutex twice.
  std::shared_ptr<gm::win::KernelObject> object;  // released after the lock
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  auto it = table.entries.find(hObject);
  if (it == table.entries.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  object = std::move(it->second.object);
  table.entries.erase(it);
  return TRUE;
}
