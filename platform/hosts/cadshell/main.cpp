// cadshell: the console CAD host.
#include <acedads.h>
#include <gm/CadShell.h>
#include <gm/HostFace.h>
#include <gm/PlatformFolder.h>
#include <gm/ShellOutput.h>
#include <gm/UiDriver.h>

#include <cstdio>

namespace {

// Dialogs, message boxes and file dialogs read their actions from the host's input,
// as prompts do; an Esc item presses Esc, the end of the input cancels. 'XL lines
// switch to Excel and back (the driver deactivates and activates the dialog).
bool ReadDialogLine(void*, const std::u16string& prompt, std::u16string& line) {
  const int rc = gm::cad::ReadHostInput(prompt, line);
  if (rc == RTNORM) return true;
  if (rc != RTCAN || gm::cad::InputEnded()) return false;
  line = u"KEY ESC";
  return true;
}

void WriteDialogText(void*, const std::u16string& text) { gm::cad::WriteCommandLine(text); }

// A page or file that no desktop opener takes is shown on a line of the command line.
void WriteShellLine(const std::u16string& line) { gm::cad::WriteCommandLine(u"\n" + line); }

}  // namespace

int main(int argc, char** argv) {
  gm::cadshell::Options options;
  std::string error;
  if (!gm::cadshell::ParseArguments(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "cadshell: %s (cadshell --help shows what it takes)\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(gm::cadshell::HelpText().c_str(), stdout);
    return 0;
  }
  if (const std::string problem = gm::PlatformFolderProblem(); !problem.empty()) {
    std::fprintf(stderr, "cadshell: %s\n", problem.c_str());
    return gm::kPlatformFolderRefused;
  }
  auto input = gm::cadshell::MakeInput(options.script, error);
  if (!input) {
    std::fprintf(stderr, "cadshell: %s\n", error.c_str());
    return 2;
  }
  gm::ui::ConsoleDriver dialogs(&ReadDialogLine, &WriteDialogText, nullptr);
  gm::ui::SetDriver(&dialogs);
  gm::SetShellLineWriter(WriteShellLine);
  gm::cadshell::CadShell shell;
  const int rc = shell.Run(options, *input);
  gm::ui::SetDriver(nullptr);
  return rc;
}
