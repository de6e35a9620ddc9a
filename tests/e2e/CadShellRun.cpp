/*
 * Drives the built programs through the shell and hands back what they printed and how they ended.
 * A cadshell run has two steps: Prepare writes the script and composes the command line, then Run
 * executes it and reads the redirected output back from files. Keeping the steps apart lets
 * RunCadShellsAtOnce do the setup on one thread and only the running on many. The DXF helpers work
 * on text already in memory.
 */
#include "CadShellRun.h"

#include <gm/CompilerWarnings.h>
#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gmtest/Registry.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <sys/wait.h>

namespace e2e {

using gmtest::ShellQuoted;

std::string BinaryDir() {
  const char* dir = std::getenv("GRIDMERE_BINARY_DIR");
  return dir ? dir : ".";
}

std::string CadShellPath() { return BinaryDir() + "/bin/cadshell"; }

std::string ModulePath() { return BinaryDir() + "/lib/Gridmere_V24.so"; }

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each search resumes after the whole match, so "aa" is found once in "aaa". The part must not be
// empty, or the search would stay at the same place.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// Lines are taken two by two: "  0\r\nLINE\r\n" becomes (0, "LINE"). The code goes through atoi,
// which skips leading blanks and gives 0 for text that is no number; the value keeps its blanks. A
// last line without a partner is dropped.
std::vector<std::pair<int, std::string>> DxfGroups(const std::string& dxf) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (from < dxf.size()) {
    size_t to = dxf.find('\n', from);
    if (to == std::string::npos) to = dxf.size();
    std::string line = dxf.substr(from, to - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    from = to + 1;
  }
  std::vector<std::pair<int, std::string>> groups;
  for (size_t i = 0; i + 1 < lines.size(); i += 2) groups.emplace_back(std::atoi(lines[i].c_str()), lines[i + 1]);
  return groups;
}

size_t CountGroups(const std::string& dxf, int code, const std::string& value) {
  size_t n = 0;
  for (const auto& [c, v] : DxfGroups(dxf)) n += c == code && v == value;
  return n;
}

void RegisterAddin(bool bRegister) {
  const std::string command = ShellQuoted(BinaryDir() + "/bin/regsvr") + (bRegister ? " " : " /u ") +
                              ShellQuoted(BinaryDir() + "/lib/GridmereV19.so") + " > /dev/null";
  ASSERT_EQ(0, std::system(command.c_str())) << command;
}

void MakeImportWorkbooks(const std::string& folder) {
  int exitCode = -1;
  const std::string made = gmtest::RunTestScript("e2e/import_workbooks.py", {"make", folder}, exitCode);
  ASSERT_EQ(0, exitCode) << made;
}

void ImportWorkbooksTest::SetUp() {
  folder = gmtest::ScratchFolder();
  // An ASSERT leaves only the function it stands in, so without this wrapper SetUp would go on
  // after the workbooks failed.
  ASSERT_NO_FATAL_FAILURE(MakeImportWorkbooks(folder));
  RegisterAddin();
  workbook = folder + "/styled_xlsxwriter.xlsx";
}

namespace {

// A run of cadshell on a script, set up (the script written into a folder of its own)
// and then run, so that several can run at once.
struct PreparedRun {
  std::string folder;
  std::string command;
  // When true no err.txt is written, so Run must not read one.
  bool mergeErrors = false;
};

PreparedRun Prepare(const std::vector<std::string>& arguments, const std::vector<std::string>& script, bool mergeErrors,
                    const std::string& workingFolder) {
  PreparedRun prepared;
  prepared.folder = gmtest::ScratchFolder();
  prepared.mergeErrors = mergeErrors;
  const std::string scriptPath = prepared.folder + "/run.scr";
  std::string text;
  for (const std::string& line : script) text += line + "\n";
  gmtest::WriteFileBytes(scriptPath, text);
  std::string command = (workingFolder.empty() ? std::string() : "cd " + ShellQuoted(workingFolder) + " && ") +
                        ShellQuoted(CadShellPath());
  GM_BEGIN_GCC12_STRING_CONCAT
  for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
  GM_END_GCC12_STRING_CONCAT
  command += " --script " + ShellQuoted(scriptPath) + " < /dev/null > " + ShellQuoted(prepared.folder + "/out.txt") +
             (mergeErrors ? std::string(" 2>&1") : " 2> " + ShellQuoted(prepared.folder + "/err.txt"));
  prepared.command = std::move(command);
  return prepared;
}

ShellRun Run(const PreparedRun& prepared) {
  ShellRun run;
  const int status = std::system(prepared.command.c_str());
  // system returns a wait status, not an exit code, so it has to be unpacked; an abnormal end
  // gives -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = gmtest::ReadFileBytes(prepared.folder + "/out.txt");
  if (!prepared.mergeErrors) run.errors = gmtest::ReadFileBytes(prepared.folder + "/err.txt");
  return run;
}

}  // namespace

ShellRun RunCadShell(const std::vector<std::string>& arguments, const std::vector<std::string>& script,
                     bool mergeErrors, const std::string& workingFolder) {
  return Run(Prepare(arguments, script, mergeErrors, workingFolder));
}

std::vector<ShellRun> RunCadShellsAtOnce(const std::vector<std::string>& arguments,
                                         const std::vector<std::vector<std::string>>& scripts) {
  std::vector<PreparedRun> prepared;
  for (const std::vector<std::string>& script : scripts) prepared.push_back(Prepare(arguments, script, false, ""));
  // The vector has its full size before the threads start, so each writes its own element without
  // a lock and the results keep the order of the scripts.
  std::vector<ShellRun> runs(prepared.size());
  std::vector<std::thread> threads;
  // The index is captured by value because the loop changes it while threads run; the rest can be
  // references, since all threads are joined before the return.
  for (size_t i = 0; i < prepared.size(); ++i) threads.emplace_back([&, i] { runs[i] = Run(prepared[i]); });
  for (std::thread& thread : threads) thread.join();
  return runs;
}

long long ProductValue(const char16_t* name) { return gmtest::RegistryDword(HKEY_CURRENT_USER, kProductKey, name); }

}  // namespace e2e
