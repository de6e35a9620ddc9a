// Global memory blocks. Handles are the addresses of the blocks' records, checked
// against the table before use, so a stale or foreign handle is refused.
#include <windows.h>

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// bytes keeps the size it gets in GlobalAlloc, so a pointer from GlobalLock stays good until
// GlobalFree erases the block.
struct Block {
  std::vector<unsigned char> bytes;
  unsigned locks = 0;
};

struct Blocks {
  std::mutex lock;
  std::unordered_map<const void*, std::unique_ptr<Block>> blocks;

  static Blocks& Instance() {
    static Blocks blocks;
    return blocks;
  }
  Block* Find(HGLOBAL handle) {
    auto it = blocks.find(handle);
    return it == blocks.end() ? nullptr : it->second.get();
  }
};

}  // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
  auto block = std::make_unique<Block>();
  try {
    block->bytes.assign(dwBytes, 0);  // always zeroed: GMEM_ZEROINIT or not, nothing stale shows
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  (void)uFlags;
  // Locked only now, so clearing a large block does not hold up other threads.
  auto& table = Blocks::Instance();
  std::lock_guard guard(table.lock);
  // Read before the move below, which leaves block empty.
  HGLOBAL handle = block.get();
  table.blocks.emplace(handle, std::move(block));
  return handle;
}

LPVOID GlobalLock(HGLOBAL hMem) {
  auto& table = Blocks::Instance();
  std::lock_guard guard(table.lock);
  Block* block = table.Find(hMem);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ++block->locks;
  // A block of 0 bytes still has an address.
  return block->bytes.empty() ? static_cast<void*>(block) : block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL hMem) {
  auto& table = Blocks::Instance();
  std::lock_guard guard(table.lock);
  Block* block = table.Find(hMem);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (block->locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  --block->locks;
  SetLastError(NO_ERROR);
  // After two locks, the first unlock returns TRUE and the second FALSE with NO_ERROR, which tells
  // "now unlocked" from a failure. A third returns FALSE with ERROR_NOT_LOCKED.
  return block->locks > 0;
}

SIZE_T GlobalSize(HGLOBAL hMem) {
  auto& table = Blocks::Instance();
  std::lock_guard guard(table.lock);
  Block* block = table.Find(hMem);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // The size asked for, not rounded up. An empty block also gives 0, but without setting an error.
  return block->bytes.size();
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
  auto& table = Blocks::Instance();
  std::lock_guard guard(table.lock);
  // Failure returns the handle itself and success returns null. The lock count is not consulted,
  // so pointers from GlobalLock end here even if still locked.
  if (!table.Find(hMem)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return hMem;
  }
  table.blocks.erase(hMem);
  return nullptr;
}
