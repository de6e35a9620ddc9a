// The loader calls a module's entry point: once when it brings the module in,
// once before the last reference goes, and a refused attach fails the load. Each case
// runs on a module the dynamic loader lets go after its last close and on one it keeps
// in memory: loaded again, both are attached again.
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

class ModuleEntry : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    unsetenv("GM_ENTRY_EVENTS");
    unsetenv("GM_ENTRY_REFUSE");
  }
  void TearDown() override { unsetenv("GM_ENTRY_REFUSE"); }
  const std::u16string m_path = gm::FromUtf8(GetParam());
};

TEST_P(ModuleEntry, AttachOnFirstLoadDetachOnLastFree) {
  HMODULE first = LoadLibraryW(m_path.c_str());
  ASSERT_NE(nullptr, first);
  HMODULE second = LoadLibraryW(m_path.c_str());
  EXPECT_EQ(first, second);
  EXPECT_EQ("A", Events());
  EXPECT_TRUE(FreeLibrary(second));
  EXPECT_EQ("A", Events());
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ("AD", Events());
  HMODULE again = LoadLibraryW(m_path.c_str());
  ASSERT_NE(nullptr, again);
  EXPECT_EQ("ADA", Events()) << "loaded again after its last free";
  EXPECT_TRUE(FreeLibrary(again));
  EXPECT_EQ("ADAD", Events());
}

TEST_P(ModuleEntry, RefusedAttachFailsTheLoad) {
  setenv("GM_ENTRY_REFUSE", "1", 1);
  EXPECT_EQ(nullptr, LoadLibraryW(m_path.c_str()));
  EXPECT_EQ(DWORD{ERROR_DLL_INIT_FAILED}, GetLastError());
  EXPECT_EQ("A", Events());
  unsetenv("GM_ENTRY_REFUSE");
  HMODULE module = LoadLibraryW(m_path.c_str());
  ASSERT_NE(nullptr, module);
  EXPECT_EQ("AA", Events());
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ("AAD", Events());
}

INSTANTIATE_TEST_SUITE_P(Modules, ModuleEntry, ::testing::Values(GM_ENTRY_MODULE, GM_RESIDENT_ENTRY_MODULE),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.index == 0 ? "LetGo" : "KeptInMemory");
                         });

}  // namespace
