// Loading modules: exports, host release, application messages, commands that go
// with the module, and modules that cannot be loaded.
#include "EditorFixture.h"

#include <gm/Utf.h>

#include <cstdlib>

namespace edtest {
namespace {

// Every test starts and ends with no module loaded, since loaded modules and the environment
// belong to the process, not to the fixture.
class Modules : public EditorTest {
 protected:
  void TearDown() override {
    // Cleared first, so a test that stops at a failed ASSERT cannot make the module refuse in the
    // next test.
    unsetenv("GM_TEST_ARX_REFUSE");
    gm::cad::UnloadAllModules();
    EditorTest::TearDown();
  }
  const std::u16string m_module = gm::FromUtf8(GM_TEST_ARX);
};

TEST_F(Modules, LoadRunUnload) {
  ASSERT_TRUE(acrxLoadModule(m_module.c_str(), true));
  // The order is fixed by the module: its init handler calls the base class, which leads to
  // "[server]", and prints "[init]" after that. "[loaddwg]" follows within the same load because a
  // document is already open.
  EXPECT_EQ(u"[server][init][loaddwg]\n" + m_module + u" loaded.", TakeOutput());
  EXPECT_EQ((std::vector<std::u16string>{m_module}), gm::cad::LoadedModules());
  EXPECT_NE(nullptr, acedRegCmds->lookupGlobalCmd(u"_GMHELLO"));
  EXPECT_NE(nullptr, acedRegCmds->lookupLocalCmd(u"GMHALLO"));
  EXPECT_TRUE(gm::cad::RunCommand(u"GMHALLO"));
  EXPECT_EQ(u"\nhello from the module", TakeOutput());
  // The command throws an int, not a std::exception. The host has to catch it, report it and still
  // count the command as run.
  EXPECT_TRUE(gm::cad::RunCommand(u"GMTHROW"));
  EXPECT_NE(std::u16string::npos, TakeOutput().find(u"ended with an unexpected error"));

  gm::cad::SendAppMessage(AcRx::kUnloadDwgMsg, acDocManager->curDocument());
  EXPECT_EQ(u"[unloaddwg]", TakeOutput());
  // A second load succeeds without sending the init message again, so one unload is enough below.
  EXPECT_TRUE(acrxLoadModule(m_module.c_str(), false));
  EXPECT_NE(std::u16string::npos, TakeOutput().find(u"is loaded already."));

  EXPECT_TRUE(acrxUnloadModule(m_module.c_str()));
  EXPECT_EQ(u"[unload]", TakeOutput());
  EXPECT_EQ(nullptr, acedRegCmds->lookupGlobalCmd(u"GMHELLO"));
  EXPECT_FALSE(acrxUnloadModule(m_module.c_str()));
  EXPECT_TRUE(gm::cad::LoadedModules().empty());
}

TEST_F(Modules, ModulesThatCannotBeLoadedLeaveOneLine) {
  const struct {
    const char* name;
    std::u16string path;
    const char16_t* reason;
  } cases[] = {
      {"missing file", u"/no/such/module.so", u"Cannot load /no/such/module.so: "},
      {"no exports", gm::FromUtf8(GM_TEST_NO_EXPORTS), u"it does not export acrxEntryPoint."},
      {"other release", gm::FromUtf8(GM_TEST_ARX_OLDER),
       u"it was built for host release 20; this host is release 24."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(acrxLoadModule(c.path.c_str(), true));
    const std::u16string output = TakeOutput();
    // rfind with position 0 tests for a prefix, so nothing may be printed before the message.
    EXPECT_EQ(0u, output.rfind(u"\nCannot load " + c.path + u": ", 0)) << Narrow(output);
    EXPECT_NE(std::u16string::npos, output.find(c.reason)) << Narrow(output);
    // The single line feed is the leading one; a reason that spans lines would fail here.
    EXPECT_EQ(1, std::count(output.begin(), output.end(), u'\n'));
    EXPECT_TRUE(gm::cad::LoadedModules().empty());
  }
}

TEST_F(Modules, RefusedInitialisationTakesTheCommandsAlong) {
  // The module reads this after its base class has initialised, so a refusal comes when there is
  // already work to undo.
  setenv("GM_TEST_ARX_REFUSE", "1", 1);
  EXPECT_FALSE(acrxLoadModule(m_module.c_str(), true));
  EXPECT_NE(std::u16string::npos, TakeOutput().find(u"it refused to initialise."));
  EXPECT_EQ(nullptr, acedRegCmds->lookupGlobalCmd(u"GMHELLO"));
  EXPECT_TRUE(gm::cad::LoadedModules().empty());
  unsetenv("GM_TEST_ARX_REFUSE");
  // A refused module leaves nothing behind that blocks a later load of the same path.
  EXPECT_TRUE(acrxLoadModule(m_module.c_str(), false));
}

}  // namespace
}  // namespace edtest
