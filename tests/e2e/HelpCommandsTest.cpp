// The help commands in the console host: pages, help file and mail go to the
// desktop's opener (or are printed where there is none), the update check asks a
// server on the loopback interface.
#include "CadShellRun.h"

#include <gm/Utf.h>
#include <gmtest/FakeOpener.h>
#include <gmtest/Fixture.h>
#include <gmtest/LocalHttpServer.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>

namespace e2e {
namespace {

// Stores the host the update check asks, under the current user. It has to run before the shell
// run that is to see the value.
void SetWebHost(const std::string& host) {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Veltrop\\Gridmere", 0, nullptr, 0,
                                           KEY_WRITE, nullptr, &key, nullptr));
  const std::u16string value = gm::FromUtf8(host);
  // The size of a REG_SZ value is given in bytes and counts the closing zero: a host of 14
  // characters makes (14 + 1) * 2 = 30 bytes.
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, u"WebHost", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                          static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR))));
  RegCloseKey(key);
}

TEST(HelpCommands, PagesAndTheSupportMailGoToTheOpener) {
  // The opener has to stand before the shell starts, since the commands look for it while they
  // run.
  gmtest::FakeOpener opener;
  const ShellRun run = RunCadShell({"--load", ModulePath()}, {"VTP_GRIDMERE_WEBSITE", "VTP_GRIDMERE_DEMO",
                                                              "VTP_GRIDMERE_SUPPORT", "QUIT"});
  ASSERT_EQ(0, run.exitCode) << run.errors;
  const std::vector<std::string> targets = opener.Targets(3);
  // An ASSERT, not an EXPECT: the indexes 0 to 2 below would read past the end of a shorter list.
  ASSERT_EQ(3u, targets.size()) << run.output;
  EXPECT_EQ("https://www.veltrop.example/", targets[0]);
  EXPECT_EQ("https://www.veltrop.example/redirect.php?page=demo&product=GM", targets[1]);
  // The system's versions, Excel's asked of the stand-in Excel, each on a line of its own.
  const std::string& mail = targets[2];
  // Position 0 means that the target begins with the address, not merely that it holds it
  // somewhere.
  EXPECT_EQ(0u, mail.find("mailto:support@veltrop.example?body=")) << mail;
  // %0D%0A is an encoded line end, so a piece that begins with it can only match at the start of a
  // line. The platform's piece stops before the version and accepts any; Excel's and the product's
  // also fix the line end after the value.
  for (const char* line : {"%0D%0A%20Operation%20System%3A%20Windows%207", "%0D%0A%20CAD%20Platform%20Version%3A%20AutoCAD%20",
                           "%0D%0A%20Excel%20Version%3A%2016.0%20%0D%0A", "%0D%0A%20Product%3A%20Gridmere%20%0D%0A",
                           "%0D%0A%20Product%20Version%3A%205.83%20%0D%0A"})
    EXPECT_NE(std::string::npos, mail.find(line)) << line << "\n" << mail;
}

TEST(HelpCommands, TheHelpFileIsOpenedBesideTheModule) {
  const std::string tools = gmtest::ScratchFolder() + "/Tools";
  std::filesystem::create_directories(tools);
  // The module is loaded from a copy, so the path expected below shows that the help file is
  // looked for in the folder of the loaded module, not in that of ModulePath().
  std::filesystem::copy_file(ModulePath(), tools + "/Gridmere_V24.so");
  gmtest::WriteFileBytes(tools + "/Gridmere.chm", "help");
  gmtest::FakeOpener opener;
  const ShellRun run = RunCadShell({"--load", tools + "/Gridmere_V24.so"}, {"VTP_GRIDMERE_HELP", "QUIT"});
  ASSERT_EQ(0, run.exitCode) << run.errors;
  EXPECT_EQ(std::vector<std::string>{tools + "/Gridmere.chm"}, opener.Targets(1)) << run.output;
}

TEST(HelpCommands, WithoutAnOpenerThePageIsPrintedOnOneLine) {
  gmtest::FakeOpener none(gmtest::FakeOpener::kNone);
  const ShellRun run = RunCadShell({"--load", ModulePath()}, {"VTP_GRIDMERE_FAQ", "QUIT"});
  ASSERT_EQ(0, run.exitCode) << run.errors;
  // The line ends on both sides belong to the search: an address that is wrapped, or has other
  // text on its line, is not found.
  EXPECT_NE(std::string::npos, run.output.find("\nhttps://www.veltrop.example/redirect.php?page=faq&product=GM\n"))
      << run.output;
}

TEST(HelpCommands, TheUpdateCheckFindsANewerVersionAndItsLinkOpensTheDownloadPage) {
  // Keeps the request to the loopback server away from a proxy named in the environment; set
  // before the shell is started, which inherits it.
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  gmtest::LocalHttpServer server;
  server.Serve("/updatelist/checkforupdate.txt", {200, "BRX*24*Gridmere:6.0\r\n", 1, ""});
  // Only the running server knows its port, so the setting is written after the server is made.
  SetWebHost(server.HostAndPort());
  gmtest::FakeOpener opener;
  const ShellRun run = RunCadShell({"--load", ModulePath()},
                                   {"VTP_GRIDMERE_UPDATE", "CLICK \"Check up\"", "SHOW", "CLICK 3556", "CLICK IDOK",
                                    "VTP_GRIDMERE_ABOUT", "CLICK IDOK", "QUIT"});
  ASSERT_EQ(0, run.exitCode) << run.errors;
  EXPECT_NE(std::string::npos, run.output.find("=== Check for Update ===")) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("The new version 6.0 is available.")) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("=== About Gridmere for BricsCAD ===")) << run.output;
  // The expected address is built from the WebHost setting, so a link that kept the default host
  // would fail here.
  EXPECT_EQ(std::vector<std::string>{"https://" + server.HostAndPort() + "/redirect.php?page=download&product=GM"},
            opener.Targets(1));
}

}  // namespace
}  // namespace e2e
