// The console host as a new user meets it: its help, its exit status, and what it
// prints of files it cannot read.
#include "CadShellRun.h"

#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace {

using e2e::BinaryDir;
using e2e::Has;
using e2e::ModulePath;
using e2e::RunCadShell;
using e2e::ShellRun;

// Runs the same two commands after each command line and tells three endings apart: 0 when
// everything named was loaded or nothing was named, 1 when a drawing or module failed to load, 2
// when the arguments themselves were refused.
TEST(CadShellUsage, ExitStatusTellsWhetherWhatTheCommandLineNamesLoaded) {
  const std::string folder = gmtest::ScratchFolder();
  const std::string drawing = folder + "/good.dxf";
  // The script has no QUIT: the host ends with status 0 when its input runs out. The file saved
  // here is the one the good drawing case opens.
  ASSERT_EQ(0, RunCadShell({}, {"SAVEAS", drawing}).exitCode);
  gmtest::WriteFileBytes(folder + "/broken.dxf", "  0\nSECTION\n");
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
  } cases[] = {{"nothing named", {}, 0},
               {"a good drawing", {drawing}, 0},
               {"a good module", {"--load", ModulePath()}, 0},
               {"a missing drawing", {folder + "/missing.dxf"}, 1},
               {"a broken drawing", {folder + "/broken.dxf"}, 1},
               {"a missing module", {"--load", folder + "/missing.so"}, 1},
               {"a bad option", {"--frobnicate"}, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ShellRun run = RunCadShell(c.arguments, {"MENUBAR", "QUIT"});
    EXPECT_EQ(c.exitCode, run.exitCode) << run.output << run.errors;
    // The script runs all the same.
    if (c.exitCode != 2) {
      // A refused command line ends the host before the script, so the echo of QUIT is expected
      // only with statuses 0 and 1.
      EXPECT_TRUE(Has(run.output, "Command: QUIT")) << run.output;
    }
  }
}

// VTP_GRIDMERE_HELP is run with no Gridmere.chm in the lib folder; it must name the absent file
// and let the script go on to QUIT.
TEST(CadShellUsage, HelpListsTheCommandsAndHowToAnswer) {
  const ShellRun run = RunCadShell({"--load", ModulePath()}, {"HELP", "?", "VTP_GRIDMERE_HELP", "QUIT"});
  ASSERT_EQ(0, run.exitCode) << run.errors;
  // One line per command saying what it does: the host's own, and each module command
  // with the menu item that runs it.
  for (const char* part : {"\n  HELP        lists the commands and what they do",
                           "\n  PLOT        draws the drawing as on white paper into a PNG or PDF file",
                           "\nCommands of the loaded modules, with the menu item that runs each:\n  vtpGridmere:",
                           "\n    VTP_GRIDMERE_CREATETABLE          Gridmere > Create Table...",
                           "\n    VTP_GRIDMERE_CREATE_TABLE_CL      Gridmere > Create Table from the Command Line",
                           "\n    VTP_GRIDMERE_HELP                 Gridmere > Help",
                           "\n    GRIDMERE_TEST                     (no menu item)", "'XL ANSWER", "CLICK <control>",
                           "Message boxes:", "Colour dialog:", "/lib/Gridmere.chm: there is no such file.\nCommand: QUIT"})
    EXPECT_TRUE(Has(run.output, part)) << part << "\n" << run.output;
  EXPECT_TRUE(Has(run.output, "\nCommand: ?\nHost commands:\n  ")) << run.output;
  // RunCadShell adds --script to every call, so --help has to win over a script, here an empty
  // one.
  const ShellRun help = RunCadShell({"--help"}, {});
  EXPECT_EQ(0, help.exitCode);
  for (const char* part : {"HELP or ?", "'XL ANSWER", "CLICK <control>", "COLOR <red> <green> <blue>", "Exit status"})
    EXPECT_TRUE(Has(help.output, part)) << part;
}

TEST(CadShellUsage, ControlCharactersOfAFileAreShownEscaped) {
  // A broken drawing whose bad group code holds a terminal escape sequence.
  const std::string path = gmtest::ScratchFolder() + "/escape.dxf";
  // The first line is where a group code belongs; it holds ESC [2J, which clears a terminal, and
  // BEL. In the message the single ESC byte becomes the four characters \x1B.
  gmtest::WriteFileBytes(path, "\x1b[2J\x07\n0\n");
  const ShellRun run = RunCadShell({path}, {"QUIT"});
  EXPECT_TRUE(Has(run.output, "\"\\x1B[2J\\x07\" is not a group code")) << run.output;
  EXPECT_FALSE(Has(run.output, "\x1b")) << "no raw escape reaches the terminal";
  EXPECT_FALSE(Has(run.output, "\x07"));
}

// The bytes of a literal, NULs included.
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
  // A string made from the pointer alone would stop at the first NUL: the sample starting with
  // AC1032 would shrink to 6 bytes. N also counts the NUL that closes the literal, so N - 1 leaves
  // that one out.
  return std::string(literal, N - 1);
}

// The bytes decide, not the file name: picture.dxf has the ending of a drawing but PNG content and
// is reported as binary data. The two DWG samples get one message although their version marks,
// AC1032 and AC1.50, differ in form.
TEST(CadShellUsage, AFileThatIsNoDrawingIsNamedInWords) {
  const std::string folder = gmtest::ScratchFolder();
  const struct {
    const char* name;
    std::string bytes;
    const char* words;
  } cases[] = {
      {"my tables.xlsx", Bytes("PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0"),
       "it is a zip package (an Excel workbook is one), not a DXF drawing"},
      {"plan.dwg", Bytes("AC1032\0\0\0\0\0\x1f\x0b\x01"),
       "it is a DWG drawing, which cannot be read: drawings are read from DXF files (save it as DXF)"},
      {"old.dwg", Bytes("AC1.50\0\0\x03"),
       "it is a DWG drawing, which cannot be read: drawings are read from DXF files (save it as DXF)"},
      {"picture.dxf", Bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"),
       "it holds binary data, not the text of a DXF drawing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder + "/" + c.name;
    gmtest::WriteFileBytes(path, c.bytes);
    const ShellRun run = RunCadShell({path}, {"QUIT"});
    EXPECT_EQ(1, run.exitCode);
    EXPECT_TRUE(Has(run.output, "Cannot open " + path + ": " + c.words + ".\nCommand: QUIT")) << run.output;
    EXPECT_FALSE(Has(run.output, "\\x")) << "no bytes are quoted";
  }
}

// The whole of standard error is compared, so a second line would fail the test. The empty output
// shows that the refusal comes before the script runs, since its commands would be echoed there.
TEST(CadShellUsage, ArgumentsTheHostDoesNotTakeGetOneLineAndWhereTheHelpIs) {
  const struct {
    std::vector<std::string> arguments;
    const char* line;
  } cases[] = {{{"--lod", "x"}, "cadshell: unknown option --lod (cadshell --help shows what it takes)\n"},
               {{"a.dxf", "b.dxf"}, "cadshell: only one drawing can be given (cadshell --help shows what it takes)\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ShellRun run = RunCadShell(c.arguments, {"QUIT"});
    EXPECT_EQ(2, run.exitCode);
    EXPECT_EQ(c.line, run.errors);
    EXPECT_EQ("", run.output);
  }
}

TEST(CadShellUsage, APlotWindowWithOneCornerIsToldItNeedsTwo) {
  const std::string path = gmtest::ScratchFolder() + "/x.png";
  const ShellRun run = RunCadShell({}, {"PLOT " + path + " 0,0", "QUIT"});
  // The leading 0,0 is the end of the echoed command, so the message must follow it directly and
  // the script must go on to QUIT.
  EXPECT_TRUE(Has(run.output, " 0,0\nA window needs two corners, as x,y x,y.\nCommand: QUIT")) << run.output;
  EXPECT_FALSE(Has(run.output, "must end in")) << run.output;
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(CadShellUsage, APlatformFolderOthersCanWriteStopsEachProgramWithOneLine) {
  const std::string open = gmtest::ScratchFolder() + "/open";
  std::filesystem::create_directory(open);
  // The mode given by create_directory is subject to the umask, which usually takes write
  // permission from others; chmod sets 0777 exactly.
  ASSERT_EQ(0, chmod(open.c_str(), 0777));
  const std::string refusal = "The platform folder " + open + "/platform cannot be used: " + open +
                              " can be written by others; set GRIDMERE_PLATFORM_HOME to a folder of your own.\n";
  const struct {
    std::string program;
    std::string arguments;
    // The same refusal has a different status in each program: 3 in cadshell, where 1 and 2
    // already mean a failed load and refused arguments, and 2 in regsvr.
    int exitCode;
  } cases[] = {{"cadshell", "", 3},
               {"regsvr", gmtest::ShellQuoted(BinaryDir() + "/lib/GridmereV19.so"), 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program + " " + c.arguments);
    int exitCode = -1;
    // The assignment before the program sets the variable for that one command, so the platform
    // folder of the test itself stays in place.
    const std::string output =
        gmtest::RunCommand("GRIDMERE_PLATFORM_HOME=" + gmtest::ShellQuoted(open + "/platform") + " " +
                               gmtest::ShellQuoted(BinaryDir() + "/bin/" + c.program) + " " + c.arguments + " < /dev/null",
                           exitCode);
    EXPECT_EQ(c.exitCode, exitCode);
    EXPECT_EQ(c.program + ": " + refusal, output);
  }
  // The refusal must come before the program creates anything in the folder it rejects.
  EXPECT_FALSE(std::filesystem::exists(open + "/platform"));
}

}  // namespace
