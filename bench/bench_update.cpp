// The update roads on a drawing of 50 linked tables of 20 x 20 cells (50 workbooks
// written by the tests' update script with openpyxl), each run a whole cadshell process.
//
// BM_OpenDrawing/0 and /1: opening the drawing and quitting, with the automatic update
// off (0) and on (1) while every workbook is unchanged since the tables were updated:
// what the update check costs when nothing is to be read. Wall time.
//
// BM_UpdateAllTables: the update command on all 50 tables (each read again through
// Excel and the add-in and drawn as a new block); tables per second.
#include <benchmark/benchmark.h>

#include <CRegistry.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Commands.h"
#include "ScratchPlatform.h"

namespace {

namespace fs = std::filesystem;

using benchsupport::RunCommand;
using benchsupport::ShellQuoted;

constexpr int kTables = 50;

struct Setup {
  std::string folder;
  std::string drawing;  // the tables, updated once so their dates are the workbooks'
  std::string quit;     // a script that quits
  std::string update;   // a script that updates every table and quits
};

std::string CadShell(const std::string& drawing, const std::string& script) {
  return ShellQuoted(std::string(GRIDMERE_BINARY_DIR) + "/bin/cadshell") + " --load " +
         ShellQuoted(std::string(GRIDMERE_BINARY_DIR) + "/lib/Gridmere_V24.so") + " --script " + ShellQuoted(script) +
         " " + ShellQuoted(drawing) + " < /dev/null > /dev/null 2>&1";
}

void SetAutoUpdate(int nValue) {
  CRegistry::SetRoot(HKEY_CURRENT_USER, _T("Veltrop"));
  CRegistry::SetDword(_T("Gridmere"), _T("AutoUpdateAll"), nValue);
}

const Setup& TheSetup() {
  static const Setup setup = [] {
    Setup s;
    s.folder = benchsupport::ScratchPlatformFolder();
    benchsupport::RunSourceScript("tests/e2e/update_workbooks.py", {"bench", s.folder, std::to_string(kTables), "20", "20"});
    RunCommand(ShellQuoted(std::string(GRIDMERE_BINARY_DIR) + "/bin/regsvr") + " " +
               ShellQuoted(std::string(GRIDMERE_BINARY_DIR) + "/lib/GridmereV19.so") + " > /dev/null");
    SetAutoUpdate(0);
    const std::string created = s.folder + "/created.dxf";
    s.drawing = s.folder + "/tables.dxf";
    const std::string import = s.folder + "/import.scr";
    {
      std::ofstream out(import);
      for (int n = 1; n <= kTables; ++n)
        out << "VTP_GRIDMERE_CREATE_TABLE_CL\n" << (n % 10) * 200 << "," << (n / 10) * 100 << "\n"
            << s.folder << "/book" << n << ".xlsx\nPrices\nA1:T20\n";
      out << "SAVEAS\n\"" << created << "\"\nQUIT\n";
    }
    RunCommand(ShellQuoted(std::string(GRIDMERE_BINARY_DIR) + "/bin/cadshell") + " --load " +
               ShellQuoted(std::string(GRIDMERE_BINARY_DIR) + "/lib/Gridmere_V24.so") + " --script " +
               ShellQuoted(import) + " < /dev/null > /dev/null 2>&1");
    s.update = s.folder + "/update.scr";
    std::ofstream(s.update) << "VTP_GRIDMERE_UPDATETABLE\nALL\n\nQUIT\n";
    const std::string updateAndSave = s.folder + "/update-save.scr";
    std::ofstream(updateAndSave) << "VTP_GRIDMERE_UPDATETABLE\nALL\n\nSAVEAS\n\"" << s.drawing << "\"\nQUIT\n";
    RunCommand(CadShell(created, updateAndSave));
    s.quit = s.folder + "/quit.scr";
    std::ofstream(s.quit) << "QUIT\n";
    return s;
  }();
  return setup;
}

void BM_OpenDrawing(benchmark::State& state) {
  const Setup& s = TheSetup();
  if (!fs::exists(s.drawing)) state.SkipWithError("the drawing of linked tables was not made");
  SetAutoUpdate(static_cast<int>(state.range(0)));
  const std::string command = CadShell(s.drawing, s.quit);
  for (auto _ : state) RunCommand(command);
  SetAutoUpdate(0);
}
BENCHMARK(BM_OpenDrawing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_UpdateAllTables(benchmark::State& state) {
  const Setup& s = TheSetup();
  if (!fs::exists(s.drawing)) state.SkipWithError("the drawing of linked tables was not made");
  const std::string command = CadShell(s.drawing, s.update);
  for (auto _ : state) RunCommand(command);
  state.counters["tables"] = benchmark::Counter(static_cast<double>(kTables) * static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UpdateAllTables)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
