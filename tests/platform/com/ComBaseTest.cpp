/*
 * Checks that COM initialisation is counted for each thread, with one threading mode at a time,
 * and that task memory can be resized, measured and freed through either interface.
 */
#include <objbase.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(ComBase, InitialisationIsCountedPerThread) {
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
  std::thread other([] {
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
  });
  other.join();
  // Two calls balance the S_OK and the S_FALSE above; the refused RPC_E_CHANGED_MODE call added
  // nothing to the count.
  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK) << "fully uninitialised";
  CoUninitialize();
}

TEST(ComBase, TaskAllocator) {
  void* block = CoTaskMemAlloc(16);
  ASSERT_NE(block, nullptr);
  block = CoTaskMemRealloc(block, 64);
  ASSERT_NE(block, nullptr);
  IMalloc* malloc = nullptr;
  ASSERT_EQ(CoGetMalloc(MEMCTX_TASK, &malloc), S_OK);
  EXPECT_EQ(malloc->GetSize(block), 64u);
  malloc->Free(block);
  malloc->Release();
  CoTaskMemFree(nullptr);
  EXPECT_EQ(CoGetMalloc(2, &malloc), E_INVALIDARG);
}

}  // namespace
