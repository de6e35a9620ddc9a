// The application's messages: commands registered and removed, the start-up
// settings, the menu's loading and insertion.
#include <arxHeaders.h>
#include <gm/CadHost.h>
#include <gm/HostFace.h>
#include <gm/Utf.h>
#include <gmtest/Fixture.h>
#include <gmtest/ScriptedInput.h>
#include <gtest/gtest.h>

#include "CGridmereArxApp.h"
#include "CRegistry.h"
#include "GridmereState.h"

#include <chrono>
#include <memory>
#include <thread>

// The tests send the module the host's messages through its single entry point and read the effect
// back from the host: registered commands, menu bar titles and command-line text. The fixture
// routes that text into g_output and supplies an input without answers, so a prompt loop ends once
// the queued commands have run. Registry values have to be in place before the start-up message
// that reads them. Menu tests differ mainly in whether the Gridmere group is loaded before
// start-up, which decides between inserting the menu at once and queueing the command that loads
// it.
extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt);

namespace {

// Capture only appends, so a test that checks the text of one step clears this just before that
// step.
std::u16string g_output;
void Capture(const std::u16string& text) { g_output += text; }

class Application : public ::testing::Test {
 protected:
  void SetUp() override {
    g_output.clear();
    gm::cad::SetCommandLineHandler(Capture);
    gm::cad::SetInputSource(&m_input);
    CGridmereState::Reset();
    std::string error;
    // The bar starts with one pull-down, so "&File" alone means that the Gridmere menu is not
    // inserted.
    ASSERT_TRUE(gm::cad::SetBaseMenu("menugroup HOST\npopup file \"&File\"\nitem \"&New\" \"NEW\"\nend\n", error));
  }
  void TearDown() override {
    // Sent after every test, also where the module was already unloaded or never started, so the
    // entry point has to accept it in those states too.
    acrxEntryPoint(AcRx::kUnloadAppMsg, nullptr);
    // Start-up may have queued the menu command without the test running it. It is used up here,
    // while the input source is still attached, so that it does not run in the next test.
    while (gm::cad::RunCommandPrompt()) {
    }
    gm::cad::UnloadMenuGroup(u"Gridmere");
    gm::cad::SetInputSource(nullptr);
    gm::cad::SetCommandLineHandler(nullptr);
  }
  // A Gridmere menu group loaded from a scratch file.
  void LoadGridmereGroup() {
    const std::string path = gmtest::ScratchFolder() + "/Gridmere.cui";
    gmtest::WriteFileBytes(path, "menugroup Gridmere\npopup pop1 \"&Gridmere\"\nitem \"&Test\" \"GRIDMERE_TEST\"\nend\n");
    ASSERT_TRUE(gm::cad::LoadMenuGroup(gm::FromUtf8(path)));
  }
  gmtest::ScriptedInput m_input;  // no answers
};

TEST_F(Application, CommandsComeAndGoWithTheModule) {
  // The fixture's address serves as a recognisable packet pointer; GetAppId must hand the same one
  // back below.
  ASSERT_EQ(AcRx::kRetOK, acrxEntryPoint(AcRx::kInitAppMsg, this));
  // Local name first, then global name. The second pair shows that the global name is not always
  // an underscore plus the local one, so both are written out.
  const std::vector<std::pair<const char16_t*, const char16_t*>> names = {
      {u"VTP_GRIDMERE_CREATETABLE", u"_VTP_GRIDMERE_CREATETABLE"},
      {u"VTP_GRIDMERE_CREATE_TABLE_CL", u"_GRIDMERE_CREATE_TABLE_CL"},
      {u"GRIDMERE_TEST", u"_GRIDMERE_TEST"},
  };
  for (const auto& [local, global] : names) {
    AcEdCommand* pCommand = acedRegCmds->lookupLocalCmd(local);
    ASSERT_NE(nullptr, pCommand) << gm::ToUtf8(local);
    EXPECT_EQ(std::u16string(global), pCommand->globalName());
    EXPECT_EQ(std::u16string(u"vtpGridmere"), pCommand->groupName());
    EXPECT_EQ(pCommand, acedRegCmds->lookupGlobalCmd(global));
  }
  EXPECT_EQ(this, CGridmereArxApp::GetArxApp()->GetAppId());
  EXPECT_EQ(u"GridmereBrx", std::u16string(CGridmereArxApp::GetArxApp()->GetAddinName()));
  EXPECT_EQ(u"Gridmere.GMBRXV19", std::u16string(CGridmereArxApp::GetArxApp()->GetAddinKey()));
  EXPECT_EQ(AcRx::kRetOK, acrxEntryPoint(static_cast<AcRx::AppMsgCode>(99), nullptr)) << "unknown messages";

  ASSERT_EQ(AcRx::kRetOK, acrxEntryPoint(AcRx::kUnloadAppMsg, nullptr));
  for (const auto& [local, global] : names) EXPECT_EQ(nullptr, acedRegCmds->lookupLocalCmd(local));
}

TEST_F(Application, StartUpReadsTheDragModeAndQueuesTheMenuCommand) {
  CRegistry::SetRoot(HKEY_CURRENT_USER, u"Veltrop");
  ASSERT_TRUE(CRegistry::SetDword(u"Gridmere", u"DragMode", 0));
  // With the group loaded, start-up would insert the menu instead of queueing the command.
  ASSERT_FALSE(acedIsMenuGroupLoaded(u"Gridmere"));
  ASSERT_EQ(AcRx::kRetOK, acrxEntryPoint(AcRx::kInitAppMsg, nullptr));
  EXPECT_EQ(0, CGridmereState::DragMode);
  EXPECT_EQ(u"", g_output) << "the menu command waits for the idle host";
  // One call runs the queued command and then meets the end of the input at the next prompt, which
  // is why it returns false and the output ends in a second "Command: ".
  EXPECT_FALSE(gm::cad::RunCommandPrompt());
  // No menu file lies beside this test program.
  EXPECT_EQ(u"\nCommand: Gridmere_LoadMenu\nFailed to load the menu and toolbar of Gridmere. Please load "
            u"Gridmere.cuix from the installation folder of Gridmere manually.\nCommand: ",
            g_output);
}

TEST_F(Application, MenuIsInsertedOncePerProfile) {
  LoadGridmereGroup();
  CRegistry::SetRoot(HKEY_CURRENT_USER, u"Veltrop");
  ASSERT_EQ(AcRx::kRetOK, acrxEntryPoint(AcRx::kInitAppMsg, nullptr));
  EXPECT_EQ((std::vector<std::u16string>{u"&Gridmere", u"&File"}), gm::cad::MenuBarTitles());
  // The default of -1 tells a missing value from the 0 that the insertion stores.
  EXPECT_EQ(0, CRegistry::GetDword(u"Gridmere", u"ActiveMenu", -1));
  // Takes the first pull-down, now &Gridmere, off the bar as a user might; the second start must
  // not put it back.
  ASSERT_EQ(RTNORM, acedMenuCmd(u"P1=-"));
  acrxEntryPoint(AcRx::kUnloadAppMsg, nullptr);
  ASSERT_EQ(AcRx::kRetOK, acrxEntryPoint(AcRx::kInitAppMsg, nullptr));
  EXPECT_EQ((std::vector<std::u16string>{u"&File"}), gm::cad::MenuBarTitles());
}

TEST_F(Application, MenuProbeStopsOnABarWithoutPullDowns) {
  LoadGridmereGroup();
  std::string error;
  // Replaces the bar from SetUp by a group without any pull-down.
  ASSERT_TRUE(gm::cad::SetBaseMenu("menugroup HOST\n", error));
  ASSERT_TRUE(gm::cad::MenuBarTitles().empty());
  g_output.clear();
  // Every query answers RTERROR here; the probe gives up instead of asking for ever.
  EXPECT_FALSE(CGridmereArxApp::InsertMenu());
  EXPECT_EQ(u"\nThe menu bar has no place for the Gridmere menu.", g_output);
  EXPECT_TRUE(gm::cad::MenuBarTitles().empty());
}

TEST_F(Application, TheMenuTimerRunsTheMenuCommandUntilTheGroupIsLoaded) {
  LoadGridmereGroup();
  CRegistry::SetRoot(HKEY_CURRENT_USER, u"Veltrop");
  ASSERT_EQ(AcRx::kRetOK, acrxEntryPoint(AcRx::kInitAppMsg, nullptr));
  // The group was present during start-up, so no menu command was queued then. Removing it only
  // now leaves the timer as the sole source of the command checked below.
  ASSERT_TRUE(gm::cad::UnloadMenuGroup(u"Gridmere"));
  // Without a window the system picks the id, and the callback runs on this thread when its
  // messages are dispatched, not during the sleeps below.
  const UINT_PTR id = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &CGridmereArxApp::LoadMenuTimerProc);
  ASSERT_NE(UINT_PTR{0}, id);
  // A failed expectation must not leave the timer typing into later tests.
  const std::unique_ptr<const UINT_PTR, void (*)(const UINT_PTR*)> timer(&id, [](const UINT_PTR* p) {
    // The guard owns no memory, it only points at id. After a passing run the timer has already
    // ended itself and this call merely fails.
    KillTimer(nullptr, *p);
  });
  AcDbDatabase db;
  AcApDocument* pDoc = gm::cad::OpenDocument(&db);
  // 4 * 10 ms = 40 ms, well past one period, so the timer is due by the next prompt.
  const auto letTheTimerFallDue = [] { std::this_thread::sleep_for(std::chrono::milliseconds(4 * USER_TIMER_MINIMUM)); };

  letTheTimerFallDue();
  g_output.clear();
  EXPECT_TRUE(gm::cad::RunCommandPrompt());
  // No menu file lies beside this test program.
  EXPECT_EQ(u"\nCommand: Gridmere_LoadMenu\nFailed to load the menu and toolbar of Gridmere. Please load "
            u"Gridmere.cuix from the installation folder of Gridmere manually.",
            g_output);

  // With the group back, the next tick has nothing to load: it types no command and stops the
  // timer, which the failing KillTimer below confirms.
  LoadGridmereGroup();
  letTheTimerFallDue();
  g_output.clear();
  EXPECT_FALSE(gm::cad::RunCommandPrompt()) << "nothing is typed: the input has ended";
  EXPECT_EQ(u"\nCommand: ", g_output);
  EXPECT_FALSE(KillTimer(nullptr, id)) << "the timer ended itself";
  // The document was opened on db, a local, so it is closed before db goes out of scope.
  gm::cad::CloseDocument(pDoc);
}

TEST_F(Application, DrawingsOpenedWithoutAutomaticUpdate) {
  CRegistry::SetRoot(HKEY_CURRENT_USER, u"Veltrop");
  ASSERT_EQ(AcRx::kRetOK, acrxEntryPoint(AcRx::kInitAppMsg, nullptr));
  g_output.clear();
  ASSERT_EQ(AcRx::kRetOK, acrxEntryPoint(AcRx::kLoadDwgMsg, nullptr));
  EXPECT_EQ(u"", g_output) << "AutoUpdateAll is missing: 0";
  // With it on, a drawing without linked tables starts nothing and says nothing.
  CRegistry::SetDword(u"Gridmere", u"AutoUpdateAll", 1);
  ASSERT_EQ(AcRx::kRetOK, acrxEntryPoint(AcRx::kLoadDwgMsg, nullptr));
  EXPECT_EQ(u"", g_output);
}

}  // namespace
