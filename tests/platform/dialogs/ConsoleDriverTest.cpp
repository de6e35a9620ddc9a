// The console driver: what it prints and how it reads its actions.
#include <gm/UiDriver.h>
#include <gtest/gtest.h>

#include "TestDialogs.h"

namespace {

// The tests put a ConsoleDriver in place of the current UI driver and connect it to an in-memory
// console. The driver fetches each action through Read and prints through Write, getting the
// Console back as an untyped context pointer. A test fills lines, runs a dialog or box, and then
// examines the collected output and prompts. When the lines run out Read returns false, which the
// driver takes as the end of input and cancels whatever is open. The fixture restores the previous
// driver after each test.
struct Console {
  std::vector<std::u16string> lines;
  size_t next = 0;
  std::u16string output;
  std::vector<std::u16string> prompts;

  static bool Read(void* context, const std::u16string& prompt, std::u16string& line) {
    auto* self = static_cast<Console*>(context);
    // The prompt is recorded before the check for remaining lines, so prompts also holds the
    // request that met the end of input.
    self->prompts.push_back(prompt);
    if (self->next >= self->lines.size()) return false;
    line = self->lines[self->next++];
    return true;
  }
  static void Write(void* context, const std::u16string& text) { static_cast<Console*>(context)->output += text; }
};

class ConsoleDriverTest : public ::testing::Test {
 protected:
  void SetUp() override { m_previous = gm::ui::SetDriver(&m_driver); }
  // m_driver is a member of the fixture and is destroyed with it, so it must not stay installed.
  void TearDown() override { gm::ui::SetDriver(m_previous); }
  Console m_console;
  // The driver holds the address of m_console, which is declared first and therefore outlives it.
  gm::ui::ConsoleDriver m_driver{&Console::Read, &Console::Write, &m_console};
  gm::ui::Driver* m_previous = nullptr;
};

TEST_F(ConsoleDriverTest, PrintsTheDialogAndTakesActionsFromTheInput) {
  // BOGUS is reported as invalid and the driver asks again. SHOW comes after SET, so the second
  // print carries "typed" where the first still had the initial name.
  m_console.lines = {u"SET 1001 typed", u"BOGUS", u"SHOW", u"CLICK IDOK"};
  CEverythingDialog dlg;
  EXPECT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(CString(_T("typed")), dlg.m_name);
  const std::u16string& out = m_console.output;
  EXPECT_NE(std::u16string::npos, out.find(u"=== Everything ==="));
  EXPECT_NE(std::u16string::npos, out.find(u"-- General --"));
  EXPECT_NE(std::u16string::npos, out.find(u"[1002] check \"Check me\" = off"));
  EXPECT_NE(
      std::u16string::npos,
      out.find(u"[1006] list \"Style:\" = \"Standard\"  entries: \"Standard\", \"*Active Text Style*\", \"Notes\""));
  EXPECT_NE(std::u16string::npos, out.find(u"row 1: book1.xlsx | Sheet1"));
  EXPECT_NE(std::u16string::npos, out.find(u"[1014] button \"Disabled\" (disabled)"));
  EXPECT_EQ(std::u16string::npos, out.find(u"Hidden")) << "hidden controls are not shown";
  EXPECT_NE(std::u16string::npos, out.find(u"*Invalid* BOGUS"));
  EXPECT_NE(std::u16string::npos, out.find(u"[1001] edit \"Name:\" = \"typed\"")) << "SHOW prints the dialog again";
  EXPECT_EQ(u"\nDialog action: ", m_console.prompts.front());
}

TEST_F(ConsoleDriverTest, TheEndOfInputCancelsDialogsAndBoxes) {
  CEverythingDialog dlg;
  // No lines were supplied, so the first Read already returns false. The yes/no box below has no
  // Cancel and gives IDNO instead.
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  EXPECT_EQ(IDNO, MessageBoxW(nullptr, u"Replace?", u"Veltrop Gridmere", MB_YESNO));
  EXPECT_NE(std::u16string::npos, m_console.output.find(u"[Veltrop Gridmere] Replace?\n  buttons: Yes (default) No"));
}

TEST_F(ConsoleDriverTest, TheColourDialogShowsItsColourAndTakesOne) {
  // "red" is not three numbers, so it is reported with a hint and the dialog asks once more.
  m_console.lines = {u"COLOR red", u"COLOR 0 128 255"};
  CColorDialog dlg(RGB(10, 20, 30));
  EXPECT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(RGB(0, 128, 255), dlg.GetColor());
  EXPECT_NE(std::u16string::npos,
            m_console.output.find(u"[Color] choose a colour (now 10 20 30): COLOR <red> <green> <blue>"));
  EXPECT_NE(std::u16string::npos, m_console.output.find(u"*Invalid* COLOR red: a colour dialog is answered with"));
  EXPECT_EQ(u"\nColour: ", m_console.prompts.front());
}

}  // namespace
