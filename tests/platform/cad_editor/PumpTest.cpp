// While a prompt waits, posted window messages are handled; a message that sends
// a line end to the document answers the waiting prompt, and a transparent command
// runs without answering it.
#include "EditorFixture.h"

#include <gm/MessagePump.h>
#include <windows.h>

namespace edtest {
namespace {

constexpr UINT kResume = WM_USER + 103;
// Counts how often the window procedure ran, which shows that the prompt handled the message
// itself. It is a global because a window procedure has no access to the fixture.
int g_resumes = 0;

// Sends a bare line end to the current document, which a waiting string prompt takes as an empty
// answer.
LRESULT CALLBACK ResumeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kResume) {
    ++g_resumes;
    acDocManager->sendStringToExecute(acDocManager->curDocument(), u"\n", false, true, true);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Gives each test a window that is never shown and exists to receive posted messages.
class Pump : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    g_resumes = 0;
    WNDCLASSW wc{};
    wc.lpfnWndProc = ResumeProc;
    wc.lpszClassName = u"GmPumpTest";
    RegisterClassW(&wc);
    m_window = CreateWindowExW(0, u"GmPumpTest", u"2815DA81-AD05-4739-A2AA-3929B1E3CF56", WS_POPUP, 0, 0, 0, 0,
                               nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, m_window);
  }
  void TearDown() override {
    // Replaces the handler of the transparent command test, which holds a reference to a local
    // variable of that test.
    gm::cad::RegisterTransparentCommand(u"XL", nullptr);
    DestroyWindow(m_window);
    // Comes after DestroyWindow, since a window class cannot be unregistered while a window of it
    // exists.
    UnregisterClassW(u"GmPumpTest", nullptr);
    EditorTest::TearDown();
  }
  HWND m_window = nullptr;
};

TEST_F(Pump, PostedMessageAnswersTheWaitingPrompt) {
  // Posted before the prompt begins, so both the message and the typed line are ready when it
  // starts to wait. The message has to win.
  ASSERT_TRUE(PostMessageW(m_window, kResume, 0, 0));
  Answer({u"typed later"});
  ACHAR text[256];
  ASSERT_EQ(RTNORM, acedGetString(1, u"\nWaiting for editing gridmere and press Enter or Esc to end: ", text));
  EXPECT_EQ(u"", std::u16string(text)) << "the posted message answered before the input was read";
  EXPECT_EQ(1, g_resumes);
  // The typed line was left in the queue and answers the next prompt.
  ASSERT_EQ(RTNORM, acedGetString(1, u"", text));
  EXPECT_EQ(u"typed later", std::u16string(text));
}

TEST_F(Pump, TransparentCommandRunsWhilePromptWaits) {
  std::u16string arguments;
  // A local copy, captured by value, so that the handler does not depend on the fixture object.
  HWND window = m_window;
  gm::cad::RegisterTransparentCommand(u"XL", [&arguments, window](const std::u16string& args) {
    arguments = args;
    PostMessageW(window, kResume, 0, 0);  // as the add-in does when it has sent the range
  });
  // The apostrophe marks a transparent command: XL runs with "click Finish" as its arguments while
  // the prompt goes on waiting. The line end that its posted message sends then answers the
  // prompt, and the second line stays queued.
  Answer({u"'XL click Finish", u"not for this prompt"});
  ACHAR text[256];
  ASSERT_EQ(RTNORM, acedGetString(1, u"\nWaiting: ", text));
  EXPECT_EQ(u"", std::u16string(text));
  EXPECT_EQ(u"click Finish", arguments);
  EXPECT_EQ(u"\nWaiting: 'XL click Finish\nWaiting: ", TakeOutput()) << "the prompt is shown again";
  ASSERT_EQ(RTNORM, acedGetString(1, u"", text));
  EXPECT_EQ(u"not for this prompt", std::u16string(text));

  Answer({u"'NOSUCH", u"x"});
  // An unknown command is reported and does not count as an answer; "x" does.
  ASSERT_EQ(RTNORM, acedGetString(1, u"", text));
  EXPECT_NE(std::u16string::npos, TakeOutput().find(u"Unknown transparent command \"NOSUCH\"."));
}

TEST_F(Pump, SentStringsAreItemsWithEscapes) {
  AcApDocument* pDoc = acDocManager->curDocument();
  // Splits into "one", "two", a cancel and "three". CR LF is one line end, or an empty answer
  // would appear between the first two. Escape ends "two" and is an item itself, and "three" needs
  // no line end. In the literal, \x1b stops before "t" because that is no hexadecimal digit.
  ASSERT_EQ(Acad::eOk, acDocManager->sendStringToExecute(pDoc, u"one\r\ntwo\x1bthree", false, true, false));
  EXPECT_EQ(Acad::eInvalidInput, acDocManager->sendStringToExecute(nullptr, u"x"));
  ACHAR text[32];
  ASSERT_EQ(RTNORM, acedGetString(1, u"", text));
  EXPECT_EQ(u"one", std::u16string(text));
  ASSERT_EQ(RTNORM, acedGetString(1, u"", text));
  EXPECT_EQ(u"two", std::u16string(text));
  EXPECT_EQ(RTCAN, acedGetString(1, u"", text));
  ASSERT_EQ(RTNORM, acedGetString(1, u"", text));
  EXPECT_EQ(u"three", std::u16string(text));
  EXPECT_EQ(u"*Cancel*", TakeOutput()) << "strings sent without echo are not shown";
}

}  // namespace
}  // namespace edtest
