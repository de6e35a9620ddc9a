// The console host in process: its arguments, and a run over scripted input.
#include <dbapserv.h>
#include <dbents.h>
#include <dbsymtb.h>
#include <gm/CadShell.h>
#include <gm/CompilerWarnings.h>
#include <gm/HostFace.h>
#include <gm/Utf.h>
#include <gmtest/Fixture.h>
#include <gmtest/ScriptedInput.h>
#include <gtest/gtest.h>
#include <shlwapi.h>
#include <windows.h>

#include <deque>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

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
  // Options and the drawing may come in either order, as the third row shows. The error texts are
  // compared whole, so changing a message means changing its row.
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
    // After a failed parse the content of the options is not checked, so nothing should be read
    // into it.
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

// The command line handler is a plain function and cannot carry state, so the text collects in
// this global. Each run must clear it first.
std::u16string g_output;
void Capture(const std::u16string& text) { g_output += text; }

TEST(CadShellRun, ScriptedSession) {
  const std::string folder = gmtest::ScratchFolder();
  const std::u16string drawing = gm::FromUtf8(folder + "/session.dxf");
  g_output.clear();
  gm::cad::SetCommandLineHandler(Capture);
  gmtest::ScriptedInput input;
  // The host takes lines from the front, for commands and for answers alike. The first SAVE has no
  // file name yet and uses the next line as its answer; the second saves without asking. The empty
  // line after OPEN answers its question and opens nothing.
  input.lines = {u"SAVE", drawing, u"^C", u"MENUBAR", u"SAVE", u"OPEN ", u"", u"QUIT", u"NEVER"};
  gm::cadshell::CadShell shell;
  EXPECT_EQ(0, shell.Run({}, input));
  // Capture must not stay installed for tests that follow.
  gm::cad::SetCommandLineHandler(nullptr);
  EXPECT_EQ(u"\nCommand: SAVE\nSave drawing as: " + drawing + u"\nSaved " + drawing + u"." +
                u"\nCommand: *Cancel*\nCommand: MENUBAR\nMenu bar: &File | &Tools\nCommand: SAVE\nSaved " + drawing +
                u".\nCommand: OPEN\nDrawing to open: \nCommand: QUIT\n",
            g_output);
  EXPECT_EQ(std::deque<std::u16string>{u"NEVER"}, input.lines) << "QUIT ends the session";
  EXPECT_TRUE(PathFileExistsW(drawing.c_str()));
  EXPECT_EQ(nullptr, FindWindowW(nullptr, u"cadshell")) << "the host's windows are gone";
}

// A session with two test commands: CHANGE adds a line to the drawing, COUNT writes how
// many entities model space holds.
struct Session {
  std::u16string output;
  // Input lines the session did not read.
  std::deque<std::u16string> left;
};

// Runs the lines through a new CadShell, optionally starting with a drawing, and returns what was
// written and what was left unread. The two commands and the handler are global to the process, so
// they are set before the run and taken back after it. Sessions pass drawings to each other only
// through files.
Session RunSession(std::vector<std::u16string> lines, const std::string& drawing = {}) {
  g_output.clear();
  gm::cad::SetCommandLineHandler(Capture);
  gm::cad::RegisterHostCommand(u"CHANGE", [] {
    AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* pSpace = nullptr;
    if (acdbOpenObject(pSpace, pDb->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return;
    auto* pLine = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    // Once appended, the line belongs to the database and is only closed. If appending fails it is
    // still ours and must be deleted.
    if (pSpace->appendAcDbEntity(pLine) == Acad::eOk) pLine->close();
    else delete pLine;
    // Closed on both paths, because a block left open for writing would make later opens fail,
    // such as the one in COUNT.
    pSpace->close();
  });
  gm::cad::RegisterHostCommand(u"COUNT", [] {
    AcDbBlockTableRecord* pSpace = nullptr;
    AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
    if (acdbOpenObject(pSpace, pDb->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return;
    AcDbBlockTableRecordIterator* pIt = nullptr;
    int count = 0;
    pSpace->newIterator(pIt);
    // The pointer stays null if no iterator could be made, and the count is then 0. The iterator
    // belongs to the caller, hence the delete.
    for (; pIt && !pIt->done(); pIt->step()) ++count;
    delete pIt;
    pSpace->close();
    // The angle brackets let a test find this text in the output, so its form is part of what the
    // tests rely on.
    gm::cad::WriteCommandLine(u"\n<" + gm::FromUtf8(std::to_string(count)) + u" entities>");
  });
  gmtest::ScriptedInput input;
  input.lines.assign(lines.begin(), lines.end());
  gm::cadshell::Options options;
  options.drawing = drawing;
  gm::cadshell::CadShell shell;
  shell.Run(options, input);
  // A null function takes the command back, so later tests do not see it.
  gm::cad::RegisterHostCommand(u"CHANGE", nullptr);
  gm::cad::RegisterHostCommand(u"COUNT", nullptr);
  gm::cad::SetCommandLineHandler(nullptr);
  return {g_output, input.lines};
}

bool Contains(const std::u16string& text, const std::u16string& part) { return text.find(part) != std::u16string::npos; }

// Only a clear yes, "Yes" or "y", may replace the file. Enter, cancel and a script that ends at
// the question all count as no.
TEST(CadShellSaving, SaveAsAsksBeforeReplacingAFile) {
  const struct {
    const char* name;
    std::vector<std::u16string> answers;  // to the replace question
    bool replaced;
  } cases[] = {{"yes", {u"Yes"}, true},  {"y", {u"y"}, true},      {"no", {u"No"}, false},
               {"enter", {u""}, false},  {"esc", {u"^C"}, false}, {"end of script", {}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = gmtest::ScratchFolder();
    const std::string path = folder + "/taken.dxf";
    gmtest::WriteFileBytes(path, "the user's own file");
    std::vector<std::u16string> lines = {u"SAVEAS", gm::FromUtf8(path)};
    // The answers directly follow the file name, since the question comes right after it.
    lines.insert(lines.end(), c.answers.begin(), c.answers.end());
    const Session s = RunSession(lines);
    EXPECT_TRUE(Contains(s.output, gm::FromUtf8(path) + u" already exists. Do you want to replace it?")) << gm::ToUtf8(s.output);
    // The file starts with a known text, so any other content means that it was replaced.
    EXPECT_EQ(gmtest::ReadFileBytes(path) != "the user's own file", c.replaced);
    EXPECT_EQ(Contains(s.output, u"The drawing was not saved."), !c.replaced);
  }
}

// Quotes and the blanks around them are dropped, and .dxf is added if the file name has no
// extension. The dot in the folder v1.2 is not taken for one, so v1.2/name becomes v1.2/name.dxf,
// while other.txt keeps its own.
TEST(CadShellSaving, NamesAreTakenAsTheUserMeansThem) {
  const std::string folder = gmtest::ScratchFolder();
  const struct {
    std::string typed;
    std::string saved;
  } cases[] = {{folder + "/plain", folder + "/plain.dxf"},
               {"\"" + folder + "/with blank\"", folder + "/with blank.dxf"},
               {"  \"" + folder + "/quoted.dxf\"  ", folder + "/quoted.dxf"},
               {folder + "/v1.2/name", folder + "/v1.2/name.dxf"},
               {folder + "/other.txt", folder + "/other.txt"}};
  // Made beforehand, so that the fourth case has a folder to save into.
  std::filesystem::create_directory(folder + "/v1.2");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const Session s = RunSession({u"SAVEAS", gm::FromUtf8(c.typed)});
    EXPECT_TRUE(Contains(s.output, u"Saved " + gm::FromUtf8(c.saved) + u".")) << gm::ToUtf8(s.output);
    EXPECT_TRUE(std::filesystem::exists(c.saved));
  }
  // OPEN takes the same forms.
  GM_BEGIN_GCC12_STRING_CONCAT
  const Session s = RunSession({u"OPEN", u"\"" + gm::FromUtf8(folder) + u"/with blank\"", u"COUNT"});
  GM_END_GCC12_STRING_CONCAT
  EXPECT_FALSE(Contains(s.output, u"Cannot open")) << gm::ToUtf8(s.output);
}

TEST(CadShellSaving, AFolderThatCannotBeWrittenLeavesNothing) {
  // Permission bits do not stop a privileged process; /proc refuses new files to anyone.
  std::string folder = gmtest::ScratchFolder() + "/locked";
  std::filesystem::create_directory(folder);
  // Root may write in spite of the 0555 mode, so the test would not see a refusal there; under
  // /proc/self it does.
  if (::geteuid() == 0)
    folder = "/proc/self";
  else
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  const Session s = RunSession({u"SAVEAS", gm::FromUtf8(folder + "/drawing")});
  // The message names the file with the added .dxf, the path that was really tried, and not the
  // text as typed.
  EXPECT_TRUE(Contains(s.output, u"Cannot save the drawing as " + gm::FromUtf8(folder) + u"/drawing.dxf: cannot write"))
      << gm::ToUtf8(s.output);
  EXPECT_FALSE(std::filesystem::exists(folder + "/drawing.dxf"));
}

// Starts from an empty drawing on disk and adds one line, so the last COUNT tells which drawing is
// current: 1 means the changed one stayed, 0 that a new or the other empty one took its place.
TEST(CadShellSaving, OpenAndNewAskToSaveAChangedDrawing) {
  const struct {
    const char* command;
    std::u16string answer;
    bool saved;        // the changed drawing was written to its file
    bool replaced;     // the command went on (a new or the opened drawing is current)
  } cases[] = {{"NEW", u"Yes", true, true},  {"NEW", u"", true, true},     {"NEW", u"No", false, true},
               {"NEW", u"Cancel", false, false}, {"NEW", u"^C", false, false},
               {"OPEN", u"Yes", true, true}, {"OPEN", u"No", false, true}, {"OPEN", u"^C", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + gm::ToUtf8(c.answer));
    const std::string folder = gmtest::ScratchFolder();
    const std::string own = folder + "/own.dxf";
    const std::string other = folder + "/other.dxf";
    // Two separate sessions write the empty drawings, one to be changed and one for OPEN to switch
    // to.
    RunSession({u"SAVEAS", gm::FromUtf8(own)});
    RunSession({u"SAVEAS", gm::FromUtf8(other)});
    const std::string before = gmtest::ReadFileBytes(own);
    std::vector<std::u16string> lines = {u"COUNT", u"CHANGE", gm::FromUtf8(c.command), c.answer};
    // OPEN asks for a file only after the save question has let it go on. After a cancel this line
    // would be read as a command.
    if (std::string(c.command) == "OPEN" && c.replaced) lines.push_back(gm::FromUtf8(other));
    lines.push_back(u"COUNT");
    const Session s = RunSession(lines, own);
    EXPECT_TRUE(Contains(s.output, u"Save changes to " + gm::FromUtf8(own) + u"? [Yes/No/Cancel] <Yes>: "))
        << gm::ToUtf8(s.output);
    EXPECT_EQ(gmtest::ReadFileBytes(own) != before, c.saved);
    // The save question also has a bracket, in <Yes>, so the search runs from the end to find the
    // last COUNT. The 12 characters are the length of "<0 entities>", which holds for counts of
    // one digit.
    const size_t last = s.output.rfind(u"<");
    ASSERT_NE(last, std::u16string::npos);
    EXPECT_EQ(s.output.substr(last, 12), c.replaced ? u"<0 entities>" : u"<1 entities>") << gm::ToUtf8(s.output);
  }
  // An unchanged drawing is closed without a question.
  const Session s = RunSession({u"NEW", u"COUNT"});
  EXPECT_FALSE(Contains(s.output, u"Save changes")) << gm::ToUtf8(s.output);
}

}  // namespace


namespace {

TEST(CadShellPlot, PlotsTheCurrentDrawingIntoTheFileNamed) {
  const std::string folder = gmtest::ScratchFolder();
  const struct {
    std::string typed;  // the rest of the PLOT line
    std::string file;   // written, or empty
    std::string line;   // what the command says
  } cases[] = {{"\"" + folder + "/with blank.png\"", folder + "/with blank.png",
                "Plotted " + folder + "/with blank.png (1123 x 1123 pixels)."},
               {folder + "/window.pdf 0,0 2,1", folder + "/window.pdf", "Plotted " + folder + "/window.pdf (420 x 215 mm)."},
               {folder + "/other.svg", "", "Cannot plot to " + folder + "/other.svg: the file name must end in .png or .pdf."},
               {folder + "/w.png 0,0 0,1", "", "The window has no area."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // CHANGE comes first so that there is something to plot, a line from 0,0 to 1,1.
    const Session s = RunSession({u"CHANGE", u"PLOT " + gm::FromUtf8(c.typed)});
    // The line break before and the prompt after pin the message down as a whole line, so extra
    // text around it fails the test.
    EXPECT_TRUE(Contains(s.output, u"\n" + gm::FromUtf8(c.line) + u"\nCommand: ")) << gm::ToUtf8(s.output);
    EXPECT_EQ(!c.file.empty() && std::filesystem::exists(c.file), !c.file.empty());
  }
}

}  // namespace
