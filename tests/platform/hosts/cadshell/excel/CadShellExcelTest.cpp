/*
 * Drives the CAD shell with a script that opens a workbook in Excel, selects cells, clicks a
 * ribbon button and quits. The add-in module is registered first, and its log path travels in an
 * environment variable on the shell's command line. Two records are then checked: the text the
 * shell printed and the calls in the log.
 */
#include <gmtest/Fixture.h>

#include "XlsxFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Drops the exit code, so a shell that fails shows up only as missing text in its output.
std::string RunCommand(const std::string& command) {
  int exitCode = -1;
  return gmtest::RunCommand(command, exitCode);
}

TEST(CadShellExcel, AScriptOpensSelectsAndClicksInExcel) {
  ASSERT_EQ(std::system((std::string("'") + GM_REGSVR + "' /s '" + GM_TEST_ADDIN_MODULE + "'").c_str()), 0);
  std::string folder = gmtest::ScratchFolder();
  std::string log = folder + "/addin.log";
  std::string script = folder + "/excel.scr";
  gmtest::WriteFileBytes(script, "'XL OPEN " + xltest::Fixture("automation.xlsx") +
                                     "\n'XL SELECT Data!A1:C3,E5\n'XL CLICK TestButton\n'XL CLICK Nowhere\n'XL SHOW\n'XL QUIT\nQUIT\n");
  std::string output = RunCommand("GRIDMERE_TEST_ADDIN_LOG='" + log + "' '" + GM_CADSHELL + "' --script '" + script + "'");
  EXPECT_NE(output.find("Opened automation.xlsx."), std::string::npos) << output;
  EXPECT_NE(output.find("automation.xlsx (active): Data!A1:C3,E5"), std::string::npos) << output;
  EXPECT_NE(output.find("ribbon button TestButton \"Press\""), std::string::npos) << output;
  EXPECT_NE(output.find("Excel: There is no button 'Nowhere'."), std::string::npos) << output;
  std::string calls = gmtest::ReadFileBytes(log);
  EXPECT_NE(calls.find("OnButton TestButton tag T1 window automation.xlsx\n"), std::string::npos) << calls;
  EXPECT_NE(calls.find("OnDisconnection 0\n"), std::string::npos) << "'XL QUIT quits Excel: " << calls;
}

}  // namespace
