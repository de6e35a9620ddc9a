// Runs the built console host on a script, with the test's platform folder.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct ShellRun {
  int exitCode = -1;
  std::string output;  // the command line
  std::string errors;  // standard error
};

std::string BinaryDir();
std::string CadShellPath();
std::string ModulePath();  // Gridmere_V24 in the build's lib folder
// Writes the script (one line each) and runs cadshell with the arguments before it;
// with mergeErrors, standard error goes into the output, as a terminal shows both. With
// a working folder cadshell is started there, as from a shell in that folder.
ShellRun RunCadShell(const std::vector<std::string>& arguments, const std::vector<std::string>& script,
                     bool mergeErrors = false, const std::string& workingFolder = "");
// Runs cadshell once for each script, all at the same time (on the same platform folder).
std::vector<ShellRun> RunCadShellsAtOnce(const std::vector<std::string>& arguments,
                                         const std::vector<std::vector<std::string>>& scripts);

// Whether the text holds the part, and how often (without overlaps).
bool Has(const std::string& text, const std::string& part);
size_t Count(const std::string& text, const std::string& part);

// A DXF text's (code, value) pairs, whatever its line ends.
std::vector<std::pair<int, std::string>> DxfGroups(const std::string& dxf);
// How often the DXF text holds the group (code, value).
size_t CountGroups(const std::string& dxf, int code, const std::string& value);

// Registers the add-in's module with the platform's regsvr tool, or unregisters it
// (a test failure when the tool fails).
void RegisterAddin(bool bRegister = true);

// Writes the import tests' workbooks (import_workbooks.py) into the folder.
void MakeImportWorkbooks(const std::string& folder);

// A test with the import workbooks in a scratch folder of its own and the add-in registered.
class ImportWorkbooksTest : public ::testing::Test {
 protected:
  void SetUp() override;

  std::string folder;
  std::string workbook;  // the styled workbook xlsxwriter wrote there
};

// The product's settings: HKEY_CURRENT_USER\Software\Veltrop\Gridmere.
inline constexpr char16_t kProductKey[] = u"Software\\Veltrop\\Gridmere";
// A number of the product's settings; -1 when it is missing.
long long ProductValue(const char16_t* name);

}  // namespace e2e
