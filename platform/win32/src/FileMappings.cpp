// File mappings over the paging file: a memory file per mapping, mapped once per
// view, so that views share their bytes and a read-only view cannot be written.
// Names are kept per process, as the two modules of one process share them.
#include <windows.h>

#include "KernelHandles.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

namespace {

// Gives shared memory sections to the process by backing each one with an anonymous memory file.
// Creating or opening a section yields a handle; MapViewOfFile turns the handle into a shared mmap
// and records the view by its base address, and UnmapViewOfFile and VirtualQuery work from that
// record. Names and views share one state under one mutex. A view holds a reference to its
// section, so the memory file lives on while a view is mapped.
constexpr uint64_t kAllocationGranularity = 65536;

uint64_t PageSize() {
  static const uint64_t size = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  return size;
}

// With 4096-byte pages, 5000 becomes 8192, while 4096 and 0 stay as they are.
uint64_t RoundUpToPages(uint64_t bytes) { return (bytes + PageSize() - 1) / PageSize() * PageSize(); }

// Owns the memory file and closes it when the last shared reference goes.
struct Mapping : gm::win::KernelObject {
  ~Mapping() override {
    if (fd >= 0) close(fd);
  }
  // -1 until the memory file exists, which lets a half-built mapping be destroyed without closing
  // anything.
  int fd = -1;
  // The size asked for, not rounded to pages; MapViewOfFile checks its ranges against this value.
  uint64_t size = 0;
  DWORD protect = PAGE_READWRITE;
};

struct View {
  std::shared_ptr<Mapping> mapping;  // keeps the mapping alive while the view is mapped
  SIZE_T length = 0;                 // whole pages
  // The protection the view was mapped with, which VirtualQuery reports. It may be narrower than
  // that of the mapping.
  DWORD protect = PAGE_READONLY;
};

// The mutex guards both maps, and they are used only while it is held.
struct MappingState {
  std::mutex mutex;
  // Weak references, so that a name alone does not keep a mapping alive.
  std::map<std::u16string, std::weak_ptr<Mapping>> names;
  std::map<uintptr_t, View> views;  // by base address
};

MappingState& State() {
  static MappingState* state = new MappingState;  // never destroyed, as the handle table
  return *state;
}

void NotImplemented(const char* what) {
  std::fprintf(stderr, "gridmere win32: %s is not implemented\n", what);
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
}

// The live mapping of the name; names of closed mappings are forgotten. Callers hold the mutex.
std::shared_ptr<Mapping> FindNamedLocked(const std::u16string& name) {
  auto& names = State().names;
  auto it = names.find(name);
  if (it == names.end()) return nullptr;
  // lock() tests and takes the reference in one step, so the mapping cannot vanish between the
  // check and its use. A dead entry is erased below, which frees the name for a new mapping.
  if (auto mapping = it->second.lock()) return mapping;
  names.erase(it);
  return nullptr;
}

// Builds a mapping filled with zeros, as growing a file with ftruncate does. On failure it sets
// the last error and returns null, and the destructor closes a descriptor that was already open.
std::shared_ptr<Mapping> MakeMapping(uint64_t size, DWORD protect) {
  auto mapping = std::make_shared<Mapping>();
  mapping->fd = memfd_create("gridmere-file-mapping", MFD_CLOEXEC);
  if (mapping->fd < 0 || ftruncate(mapping->fd, static_cast<off_t>(RoundUpToPages(size))) != 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  mapping->size = size;
  mapping->protect = protect;
  return mapping;
}

}  // namespace

HANDLE CreateFileMappingW(HANDLE hFile, LPSECURITY_ATTRIBUTES, DWORD flProtect, DWORD dwMaximumSizeHigh,
                          DWORD dwMaximumSizeLow, LPCWSTR lpName) {
  // INVALID_HANDLE_VALUE is how a caller asks for memory from the paging file.
  if (hFile != INVALID_HANDLE_VALUE) {
    NotImplemented("CreateFileMappingW over a file");
    return nullptr;
  }
  // SEC_COMMIT is the default for such sections, so it is dropped before the protection is
  // compared.
  const DWORD protect = flProtect & ~static_cast<DWORD>(SEC_COMMIT);
  if (protect != PAGE_READONLY && protect != PAGE_READWRITE) {
    NotImplemented("CreateFileMappingW with that protection");
    return nullptr;
  }
  const uint64_t size = (static_cast<uint64_t>(dwMaximumSizeHigh) << 32) | dwMaximumSizeLow;
  const std::u16string name = lpName ? lpName : u"";
  // Held from the name lookup to the insertion, so that two threads creating the same name end up
  // with one mapping.
  std::lock_guard lock(State().mutex);
  if (!name.empty()) {
    if (auto existing = FindNamedLocked(name)) {
      // An existing section keeps its own size and protection; those of this call are ignored. The
      // error is set after the handle is made, so that AddHandle cannot overwrite it.
      HANDLE handle = gm::win::AddHandle(existing, FILE_MAP_ALL_ACCESS);
      SetLastError(ERROR_ALREADY_EXISTS);
      return handle;
    }
  }
  // A section of the paging file needs a size.
  if (size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto mapping = MakeMapping(size, protect);
  if (!mapping) return nullptr;
  if (!name.empty()) State().names[name] = mapping;
  HANDLE handle = gm::win::AddHandle(mapping, FILE_MAP_ALL_ACCESS);
  // Callers tell a new section from an existing one by the last error, so an old
  // ERROR_ALREADY_EXISTS must not remain.
  SetLastError(ERROR_SUCCESS);
  return handle;
}

HANDLE OpenFileMappingW(DWORD dwDesiredAccess, BOOL, LPCWSTR lpName) {
  if (!lpName || !*lpName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard lock(State().mutex);
  auto mapping = FindNamedLocked(lpName);
  if (!mapping) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  if ((dwDesiredAccess & FILE_MAP_WRITE) && mapping->protect != PAGE_READWRITE) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // The handle keeps the access asked for, and MapViewOfFile later holds its views to it.
  return gm::win::AddHandle(mapping, dwDesiredAccess);
}

LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                     DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap) {
  DWORD handleAccess = 0;
  // The cast also rejects handles to other kinds of kernel object.
  auto mapping = std::dynamic_pointer_cast<Mapping>(gm::win::LookUpHandle(hFileMappingObject, &handleAccess));
  if (!mapping) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Write access takes precedence and includes reading; a request with neither bit is invalid.
  const bool write = (dwDesiredAccess & FILE_MAP_WRITE) != 0;
  if (!write && !(dwDesiredAccess & FILE_MAP_READ)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A write view needs both a handle and a mapping that permit writing. A read view is content
  // with a handle that has either access.
  if ((write && (!(handleAccess & FILE_MAP_WRITE) || mapping->protect != PAGE_READWRITE)) ||
      (!write && !(handleAccess & (FILE_MAP_READ | FILE_MAP_WRITE)))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const uint64_t offset = (static_cast<uint64_t>(dwFileOffsetHigh) << 32) | dwFileOffsetLow;
  if (offset % kAllocationGranularity != 0) {
    SetLastError(ERROR_MAPPED_ALIGNMENT);
    return nullptr;
  }
  // The offset is tested first, because the subtraction would wrap around if it lay past the end.
  // For a size of 100000 and an offset of 65536, at most 34464 bytes can be mapped.
  if (offset >= mapping->size || dwNumberOfBytesToMap > mapping->size - offset) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // A count of 0 maps everything from the offset to the end.
  const uint64_t bytes = dwNumberOfBytesToMap ? dwNumberOfBytesToMap : mapping->size - offset;
  const SIZE_T length = static_cast<SIZE_T>(RoundUpToPages(bytes));
  // MAP_SHARED makes writes through one view visible in the others. Without PROT_WRITE, the system
  // itself stops writes to a read view.
  void* base = mmap(nullptr, length, write ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, mapping->fd,
                    static_cast<off_t>(offset));
  if (base == MAP_FAILED) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::lock_guard lock(State().mutex);
  State().views[reinterpret_cast<uintptr_t>(base)] = View{mapping, length, static_cast<DWORD>(write ? PAGE_READWRITE : PAGE_READONLY)};
  return base;
}

BOOL UnmapViewOfFile(LPCVOID lpBaseAddress) {
  // Declared outside the locked block, so that its reference to the mapping is dropped after
  // munmap and without the mutex held.
  View view;
  {
    std::lock_guard lock(State().mutex);
    // Only the exact base address returned by MapViewOfFile is accepted, not one inside the view.
    auto it = State().views.find(reinterpret_cast<uintptr_t>(lpBaseAddress));
    if (it == State().views.end()) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    view = std::move(it->second);
    // The record goes before the memory is unmapped. Otherwise another thread could be given the
    // same address and have its new record erased here.
    State().views.erase(it);
  }
  munmap(const_cast<void*>(lpBaseAddress), view.length);
  return TRUE;
}

// Answers for addresses inside a mapped view and returns the number of bytes filled in, or 0 on
// failure.
SIZE_T VirtualQuery(LPCVOID lpAddress, PMEMORY_BASIC_INFORMATION lpBuffer, SIZE_T dwLength) {
  if (!lpBuffer || dwLength < sizeof(MEMORY_BASIC_INFORMATION)) {
    SetLastError(ERROR_BAD_LENGTH);
    return 0;
  }
  const auto address = reinterpret_cast<uintptr_t>(lpAddress);
  std::lock_guard lock(State().mutex);
  auto& views = State().views;
  // Finds the first view that starts after the address, so the one before it is the only
  // candidate. The test for begin() must come first, as there may be none before it.
  auto it = views.upper_bound(address);
  if (it == views.begin() || address >= std::prev(it)->first + std::prev(it)->second.length) {
    NotImplemented("VirtualQuery outside a mapped view");
    return 0;
  }
  --it;
  // The region runs from the page of the address to the end of the view. With 4096-byte pages and
  // a view at 0x10000 of length 0x3000, address 0x11234 gives page 0x11000 and size 0x2000.
  const uintptr_t page = address / PageSize() * PageSize();
  *lpBuffer = MEMORY_BASIC_INFORMATION{reinterpret_cast<PVOID>(page),
                                       reinterpret_cast<PVOID>(it->first),
                                       it->second.protect,
                                       0,
                                       static_cast<SIZE_T>(it->first + it->second.length - page),
                                       MEM_COMMIT,
                                       it->second.protect,
                                       MEM_MAPPED};
  return sizeof(MEMORY_BASIC_INFORMATION);
}
