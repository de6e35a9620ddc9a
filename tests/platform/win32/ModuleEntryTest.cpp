// The loader calls a module's entry point: once when it brings the module in,
// once before the last reference goes, and a refused attach fails the load.
#include <windows.h>

#include <gm/Utf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string Events() {
  const char* events = std::getenv("GM_ENTRY_EVENTS");
  return events ? events : "";
}

class ModuleEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("GM_ENTRY_EVENTS");
    unsetenv("GM_ENTRY_REFUSE");
  }
  void TearDown() override { unsetenv("GM_ENTRY_REFUSE"); }
  const std::u16string m_path = gm::FromUtf8(GM_ENTRY_MODULE);
};

TEST_F(ModuleEntry, AttachOnFirstLoadDetachOnLastFree) {
  HMODULE first = LoadLibraryW(m_path.c_str());
  ASSERT_NE(nullptr, first);
  HMODULE second = LoadLibraryW(m_path.c_str());
  EXPECT_EQ(first, second);
  EXPECT_EQ("A", Events());
  EXPECT_TRUE(FreeLibrary(second));
  EXPECT_EQ("A", Events());
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ("AD", Events());
}

TEST_F(ModuleEntry, RefusedAttachFailsTheLoad) {
  setenv("GM_ENTRY_REFUSE", "1", 1);
  EXPECT_EQ(nullptr, LoadLibraryW(m_path.c_str()));
  EXPECT_EQ(DWORD{ERROR_DLL_INIT_FAILED}, GetLastError());
  EXPECT_EQ("A", Events());
  unsetenv("GM_ENTRY_REFUSE");
  HMODULE module = LoadLibraryW(m_path.c_str());
  ASSERT_NE(nullptr, module);
  EXPECT_EQ("AA", Events());
  EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
