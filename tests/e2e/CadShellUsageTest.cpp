// The console host as a new user meets it: its help, its exit status, and what it
// prints of files it cannot read.
#include "CadShellRun.h"

#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using e2e::Has;
using e2e::ModulePath;
using e2e::RunCadShell;
using e2e::ShellRun;

TEST(CadShellUsage, ExitStatusTellsWhetherWhatTheCommandLineNamesLoaded) {
  const std::string folder = gmtest::ScratchFolder();
  const std::string drawing = folder + "/good.dxf";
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
      EXPECT_TRUE(Has(run.output, "Command: QUIT")) << run.output;
    }
  }
}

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
  const ShellRun help = RunCadShell({"--help"}, {});
  EXPECT_EQ(0, help.exitCode);
  for (const char* part : {"HELP or ?", "'XL ANSWER", "CLICK <control>", "COLOR <red> <green> <blue>", "Exit status"})
    EXPECT_TRUE(Has(help.output, part)) << part;
}

TEST(CadShellUsage, ControlCharactersOfAFileAreShownEscaped) {
  // A broken drawing whose bad group code holds a terminal escape sequence.
  const std::string path = gmtest::ScratchFolder() + "/escape.dxf";
  gmtest::WriteFileBytes(path, "\x1b[2J\x07\n0\n");
  const ShellRun run = RunCadShell({path}, {"QUIT"});
  EXPECT_TRUE(Has(run.output, "\"\\x1B[2J\\x07\" is not a group code")) << run.output;
  EXPECT_FALSE(Has(run.output, "\x1b")) << "no raw escape reaches the terminal";
  EXPECT_FALSE(Has(run.output, "\x07"));
}

}  // namespace
