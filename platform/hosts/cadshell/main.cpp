// cadshell: the console CAD host.
#include <gm/CadShell.h>

#include <cstdio>

int main(int argc, char** argv) {
  gm::cadshell::Options options;
  std::string error;
  if (!gm::cadshell::ParseArguments(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "cadshell: %s\n%s", error.c_str(), gm::cadshell::HelpText().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(gm::cadshell::HelpText().c_str(), stdout);
    return 0;
  }
  auto input = gm::cadshell::MakeInput(options.script, error);
  if (!input) {
    std::fprintf(stderr, "cadshell: %s\n", error.c_str());
    return 2;
  }
  gm::cadshell::CadShell shell;
  return shell.Run(options, *input);
}
