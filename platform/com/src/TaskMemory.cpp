// The task allocator: CoTaskMem* and its IMalloc face.
#include <objbase.h>

#include <cstdlib>
#include <cstring>

namespace {

// Each block carries its size in front, so GetSize and Realloc know it.
struct alignas(std::max_align_t) BlockHeader {
  SIZE_T size;
};

BlockHeader* HeaderOf(void* pv) { return static_cast<BlockHeader*>(pv) - 1; }

void* Allocate(SIZE_T cb) {
  if (cb > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
  auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + cb));
  if (!header) return nullptr;
  header->size = cb;
  return header + 1;
}

void Free(void* pv) {
  if (pv) std::free(HeaderOf(pv));
}

void* Reallocate(void* pv, SIZE_T cb) {
  if (!pv) return Allocate(cb);
  if (cb == 0) {
    Free(pv);
    return nullptr;
  }
  if (cb > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
  auto* header = static_cast<BlockHeader*>(std::realloc(HeaderOf(pv), sizeof(BlockHeader) + cb));
  if (!header) return nullptr;
  header->size = cb;
  return header + 1;
}

// One process-wide allocator object; its reference count does not govern its life.
class TaskAllocator final : public IMalloc {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IMalloc) {
      *ppv = static_cast<IMalloc*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP_(void*) Alloc(SIZE_T cb) override { return Allocate(cb); }
  STDMETHODIMP_(void*) Realloc(void* pv, SIZE_T cb) override { return Reallocate(pv, cb); }
  STDMETHODIMP_(void) Free(void* pv) override { ::Free(pv); }
  STDMETHODIMP_(SIZE_T) GetSize(void* pv) override { return pv ? HeaderOf(pv)->size : static_cast<SIZE_T>(-1); }
  // Whether a block came from here cannot be told without risking a bad read.
  STDMETHODIMP_(int) DidAlloc(void* pv) override { return pv ? -1 : 0; }
  STDMETHODIMP_(void) HeapMinimize() override {}
};

TaskAllocator g_allocator;

}  // namespace

LPVOID CoTaskMemAlloc(SIZE_T cb) { return Allocate(cb); }
LPVOID CoTaskMemRealloc(LPVOID pv, SIZE_T cb) { return Reallocate(pv, cb); }
void CoTaskMemFree(LPVOID pv) { Free(pv); }

HRESULT CoGetMalloc(DWORD dwMemContext, LPMALLOC* ppMalloc) {
  if (!ppMalloc) return E_INVALIDARG;
  if (dwMemContext != MEMCTX_TASK) {
    *ppMalloc = nullptr;
    return E_INVALIDARG;
  }
  *ppMalloc = &g_allocator;
  return S_OK;
}
