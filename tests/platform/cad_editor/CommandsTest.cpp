// The command stack, the command prompt, commands run by a module (acedCommandS)
// and expressions queued for the idle host.
#include "EditorFixture.h"

#include <vector>

namespace edtest {
namespace {

// Commands are plain functions without a context argument, so what they did is recorded in
// globals. SetUp clears this list before each test; g_lockSeen keeps its value until First runs
// again.
std::vector<std::u16string> g_ran;
AcAp::DocLockMode g_lockSeen = AcAp::kNone;

// The lock mode is read from inside the command, because the lock is held only while the command
// runs. Reading it afterwards gives kNotLocked.
void First() {
  g_ran.push_back(u"first");
  g_lockSeen = acDocManager->curDocument()->myLockMode();
}
void Second() { g_ran.push_back(u"second"); }
// An int is thrown rather than a std::exception, so the host survives only if it catches
// exceptions of every type.
void Throws() { throw 1; }

class Commands : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    g_ran.clear();
  }
  // Nothing in EditorTest clears the command stack, so names left behind would come back as
  // eDuplicateKey in a later test. Results are ignored because a test may not have used both
  // groups. The null handler takes ECHOARGS away, whose lambda refers to a local variable of its
  // test.
  void TearDown() override {
    acedRegCmds->removeGroup(u"gmOne");
    acedRegCmds->removeGroup(u"gmTwo");
    gm::cad::RegisterHostCommand(u"ECHOARGS", nullptr);
    EditorTest::TearDown();
  }
};

TEST_F(Commands, RegistrationAndLookup) {
  EXPECT_EQ(Acad::eOk, acedRegCmds->addCommand(u"gmOne", u"_FIRST_G", u"FIRST_L", ACRX_CMD_MODAL, First));
  EXPECT_EQ(Acad::eOk, acedRegCmds->addCommand(u"gmOne", u"SECOND", u"ZWEITE", ACRX_CMD_MODAL, Second));
  // The group name ignores case too: GMONE is gmOne. Were it a different group, this call would
  // succeed, since equal names in different groups are allowed, as SECOND shows below.
  EXPECT_EQ(Acad::eDuplicateKey, acedRegCmds->addCommand(u"GMONE", u"first_g", u"OTHER", ACRX_CMD_MODAL, Second))
      << "global names ignore a leading underscore and case";
  // A clash of the local name alone is enough: the global name OTHER is free, but zweite matches
  // ZWEITE.
  EXPECT_EQ(Acad::eDuplicateKey, acedRegCmds->addCommand(u"gmOne", u"OTHER", u"zweite", ACRX_CMD_MODAL, Second));
  EXPECT_EQ(Acad::eInvalidInput, acedRegCmds->addCommand(u"gmOne", u"TWO WORDS", u"X", ACRX_CMD_MODAL, Second));
  // The underscore is a prefix and no part of the name, so here the name that remains is empty.
  EXPECT_EQ(Acad::eInvalidInput, acedRegCmds->addCommand(u"gmOne", u"_", u"X", ACRX_CMD_MODAL, Second));
  EXPECT_EQ(Acad::eInvalidInput, acedRegCmds->addCommand(u"gmOne", u"NOFN", u"NOFN", ACRX_CMD_MODAL, nullptr));
  // A flag the host does not support has its own error code, so a module can tell it from a
  // malformed name or a null function.
  EXPECT_EQ(Acad::eNotImplemented, acedRegCmds->addCommand(u"gmOne", u"PICK", u"PICK", 0x2, Second));

  AcEdCommand* pCommand = acedRegCmds->lookupGlobalCmd(u"_first_g");
  ASSERT_NE(nullptr, pCommand);
  EXPECT_EQ(u"FIRST_L", std::u16string(pCommand->localName()));
  EXPECT_EQ(u"gmOne", std::u16string(pCommand->groupName()));
  EXPECT_EQ(pCommand, acedRegCmds->lookupGlobalCmd(u"FIRST_G"));
  EXPECT_EQ(pCommand, acedRegCmds->lookupLocalCmd(u"first_l"));
  // The local lookup does not fall back to global names, although FIRST_G is registered.
  EXPECT_EQ(nullptr, acedRegCmds->lookupLocalCmd(u"FIRST_G"));

  // A later group's command of the same name is found first.
  EXPECT_EQ(Acad::eOk, acedRegCmds->addCommand(u"gmTwo", u"SECOND", u"SECOND", ACRX_CMD_MODAL, First));
  EXPECT_EQ(u"gmTwo", std::u16string(acedRegCmds->lookupGlobalCmd(u"SECOND")->groupName()));
  // Removing the later group uncovers the command of the same name in gmOne, which had stayed
  // registered behind it.
  EXPECT_EQ(Acad::eOk, acedRegCmds->removeGroup(u"gmTwo"));
  EXPECT_EQ(u"gmOne", std::u16string(acedRegCmds->lookupGlobalCmd(u"SECOND")->groupName()));

  // The global name is enough to remove the whole entry. Its local name goes with it, and a second
  // removal finds nothing.
  EXPECT_EQ(Acad::eOk, acedRegCmds->removeCmd(u"gmOne", u"FIRST_G"));
  EXPECT_EQ(nullptr, acedRegCmds->lookupLocalCmd(u"FIRST_L"));
  EXPECT_EQ(Acad::eKeyNotFound, acedRegCmds->removeCmd(u"gmOne", u"FIRST_G"));
  EXPECT_EQ(Acad::eKeyNotFound, acedRegCmds->removeGroup(u"gmNone"));
}

TEST_F(Commands, CommandPromptNamesAndPrefixes) {
  acedRegCmds->addCommand(u"gmOne", u"_GLOBAL_ONLY", u"LOCAL_NAME", ACRX_CMD_MODAL, First);
  acedRegCmds->addCommand(u"gmOne", u"BOOM", u"BOOM", ACRX_CMD_MODAL, Throws);
  // The first four answers each run First. _LOCAL_NAME fails because an underscore limits the
  // search to global names. The empty line and ^C run nothing, and BOOM throws. That gives eight
  // prompts but four entries in g_ran.
  Answer({u"local_name", u"_GLOBAL_ONLY", u"_.global_only", u"GLOBAL_ONLY", u"_LOCAL_NAME", u"", u"^C", u"BOOM"});
  // True means that an answer was read, not that a command succeeded: the unknown name, the cancel
  // and the throwing command count as well.
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(gm::cad::RunCommandPrompt());
  EXPECT_FALSE(gm::cad::RunCommandPrompt()) << "the end of input";
  EXPECT_EQ(4u, g_ran.size()) << "local, global, global with prefixes, and a global name typed plainly";
  EXPECT_EQ(AcAp::kAutoWrite, g_lockSeen) << "a modal command runs in the document's automatic lock";
  // BOOM ran last, so this also shows that the lock is released when a command leaves by an
  // exception.
  EXPECT_EQ(AcAp::kNotLocked, acDocManager->curDocument()->myLockMode());
  const std::u16string output = TakeOutput();
  EXPECT_NE(std::u16string::npos, output.find(u"Unknown command \"_LOCAL_NAME\"."));
  EXPECT_NE(std::u16string::npos, output.find(u"\nCommand: *Cancel*"));
  EXPECT_NE(std::u16string::npos, output.find(u"The command BOOM ended with an unexpected error."));
}

TEST_F(Commands, HostCommandsTakeTheirAnswersFromAModule) {
  std::vector<std::u16string> answers;
  // The handler keeps a reference to answers, so it must not run after this test body has ended.
  gm::cad::RegisterHostCommand(u"ECHOARGS", [&answers] {
    ACHAR text[64];
    while (acedGetString(1, u"\nAnswer: ", text) == RTNORM && text[0]) answers.emplace_back(text);
  });
  const ads_point point = {1.5, -2, 0};
  // The arguments are pairs of a type and a value, closed by RTNONE. Values reach the prompts as
  // typed text: 7 becomes "7", and the point becomes "1.5,-2" without its zero z. The empty string
  // ends the handler's loop, so the command finishes normally.
  EXPECT_EQ(RTNORM, acedCommandS(RTSTR, u"_.echoargs", RTSTR, u"a b", RTSHORT, 7, RTREAL, 0.25, RTPOINT, point,
                                 RTSTR, u"", RTNONE));
  EXPECT_EQ((std::vector<std::u16string>{u"a b", u"7", u"0.25", u"1.5,-2"}), answers);
  EXPECT_EQ(u"\nCommand: _.echoargs\nAnswer: a b\nAnswer: 7\nAnswer: 0.25\nAnswer: 1.5,-2\nAnswer: ", TakeOutput());

  answers.clear();
  // With no empty string to end the loop, the handler asks a second time and finds no answer.
  // "only" had been taken before that, so it stays in the list although the call reports RTCAN.
  EXPECT_EQ(RTCAN, acedCommandS(RTSTR, u"ECHOARGS", RTSTR, u"only", RTNONE)) << "the answers ran out";
  EXPECT_EQ((std::vector<std::u16string>{u"only"}), answers);
  EXPECT_EQ(RTERROR, acedCommandS(RTSTR, u"NOSUCHCOMMAND", RTNONE));
  EXPECT_EQ(RTERROR, acedCommandS(RTSTR, u"ECHOARGS", RTANG, 1.0, RTNONE)) << "an answer type not implemented";

  // With CMDECHO 0 the commands a module runs are not shown.
  resbuf quiet{};
  // The braces zeroed the resbuf, so the value set here is 0.
  quiet.restype = RTSHORT;
  ASSERT_EQ(RTNORM, acedSetVar(u"CMDECHO", &quiet));
  // The calls above have left their echo in the capture. It is dropped so that the comparison
  // below sees the quiet command alone.
  TakeOutput();
  EXPECT_EQ(RTNORM, acedCommandS(RTSTR, u"ECHOARGS", RTSTR, u"x", RTSTR, u"", RTNONE));
  EXPECT_EQ(u"", TakeOutput());
  // EditorTest does not reset system variables, so echoing is turned on again for the tests that
  // compare output.
  quiet.resval.rint = 1;
  acedSetVar(u"CMDECHO", &quiet);
}

TEST_F(Commands, QueuedExpressionsRunWhenTheHostIsIdle) {
  acedRegCmds->addCommand(u"gmOne", u"_Gridmere_LoadMenu", u"GRIDMERE_LOADMENU", ACRX_CMD_MODAL, Second);
  // RTNORM says only that the expression was accepted. The command runs at the next prompt, which
  // is why g_ran is still empty here.
  EXPECT_EQ(RTNORM, ads_queueexpr(u"(command \"Gridmere_LoadMenu\")"));
  EXPECT_TRUE(g_ran.empty());
  // One empty answer is enough: the queued command runs first, under its own echoed prompt, and
  // the empty line then answers the second prompt in the output.
  Answer({u""});
  ASSERT_TRUE(gm::cad::RunCommandPrompt());
  EXPECT_EQ((std::vector<std::u16string>{u"second"}), g_ran);
  EXPECT_EQ(u"\nCommand: Gridmere_LoadMenu\nCommand: ", TakeOutput());

  // Each text breaks the accepted form in one way: another function, no command name, no closing
  // bracket, no space before the quote, no opening bracket.
  for (const char16_t* bad : {u"(setq a 1)", u"(command)", u"(command \"X\"", u"(command\"X\")", u"command \"X\""})
    EXPECT_EQ(RTERROR, ads_queueexpr(bad)) << Narrow(bad);
}

}  // namespace
}  // namespace edtest
