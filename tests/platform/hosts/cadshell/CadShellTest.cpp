// The console host in process: its arguments, and a run over scripted input.
#include <gm/CadShell.h>
#include <gm/HostFace.h>
#include <gm/Utf.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>
#include <shlwapi.h>
#include <windows.h>

#include <deque>

namespace {

TEST(CadShellArguments, Table) {
  struct Case {
    std::vector<std::string> arguments;
    bool ok;
    std::vector<std::string> modules;
    std::string script;
    std::string drawing;
    std::string error;
  };
  const Case cases[] = {
      {{}, true, {}, "", "", ""},
      {{"--load", "a.so", "--load", "b.so", "--script", "s.scr", "d.dxf"}, true, {"a.so", "b.so"}, "s.scr", "d.dxf", ""},
      {{"d.dxf", "--load", "a.so"}, true, {"a.so"}, "", "d.dxf", ""},
      {{"--load"}, false, {}, "", "", "--load needs a file"},
      {{"--script", "a", "--script", "b"}, false, {}, "", "", "only one --script can be given"},
      {{"a.dxf", "b.dxf"}, false, {}, "", "", "only one drawing can be given"},
      {{"--verbose"}, false, {}, "", "", "unknown option --verbose"},
  };
  for (const Case& c : cases) {
    gm::cadshell::Options options;
    std::string error;
    EXPECT_EQ(c.ok, gm::cadshell::ParseArguments(c.arguments, options, error));
    EXPECT_EQ(c.error, error);
    if (!c.ok) continue;
    EXPECT_EQ(c.modules, options.modules);
    EXPECT_EQ(c.script, options.script);
    EXPECT_EQ(c.drawing, options.drawing);
  }
  gm::cadshell::Options options;
  std::string error;
  ASSERT_TRUE(gm::cadshell::ParseArguments({"-h"}, options, error));
  EXPECT_TRUE(options.help);
  EXPECT_NE(std::string::npos, gm::cadshell::HelpText().find("^C"));
}

std::u16string g_output;
void Capture(const std::u16string& text) { g_output += text; }

class Lines : public gm::cad::InputSource {
 public:
  std::deque<std::u16string> lines;
  bool ReadLine(std::u16string& line) override {
    if (lines.empty()) return false;
    line = lines.front();
    lines.pop_front();
    return true;
  }
  bool ShowsInput() const override { return false; }
};

TEST(CadShellRun, ScriptedSession) {
  const std::string folder = gmtest::ScratchFolder();
  const std::u16string drawing = gm::FromUtf8(folder + "/session.dxf");
  g_output.clear();
  gm::cad::SetCommandLineHandler(Capture);
  Lines input;
  input.lines = {u"SAVE", drawing, u"^C", u"MENUBAR", u"SAVE", u"OPEN ", u"", u"QUIT", u"NEVER"};
  gm::cadshell::CadShell shell;
  EXPECT_EQ(0, shell.Run({}, input));
  gm::cad::SetCommandLineHandler(nullptr);
  EXPECT_EQ(u"\nCommand: SAVE\nSave drawing as: " + drawing + u"\nSaved " + drawing + u"." +
                u"\nCommand: *Cancel*\nCommand: MENUBAR\nMenu bar: &File | &Tools\nCommand: SAVE\nSaved " + drawing +
                u".\nCommand: OPEN\nDrawing to open: \nCommand: QUIT\n",
            g_output);
  EXPECT_EQ(std::deque<std::u16string>{u"NEVER"}, input.lines) << "QUIT ends the session";
  EXPECT_TRUE(PathFileExistsW(drawing.c_str()));
  EXPECT_EQ(nullptr, FindWindowW(nullptr, u"cadshell")) << "the host's windows are gone";
}

}  // namespace
