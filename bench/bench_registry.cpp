// The option store's cost per call, with a second process reading the same value
// alongside, as the add-in does while the plug-in works: a read (one registry call,
// and the option helper's four: open, size, data, close), which learns of other
// processes' changes from a shared change counter; a write of a new value, which
// appends its change to the hive's journal.
//
// The store at the scale of a user's list: the multiple import's list, one value per
// item under one key, written, read again by a new start, enumerated, renamed and
// deleted item by item, with 10,000 and 100,000 items; and the same list through the
// built host: loaded from a list file in the dialog, and stored while the host starts.
#include <CRegistry.h>

#include <benchmark/benchmark.h>
#include <gm/Utf.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Commands.h"
#include "ScratchPlatform.h"

namespace {

const WCHAR* const kKey = _T("Gridmere");

// The option store of a scratch platform folder.
void UseScratchPlatform() {
  benchsupport::ScratchPlatformFolder();
  CRegistry::SetRoot(HKEY_CURRENT_USER, _T("Veltrop"));
}

// A process that reads the option over and over until the benchmark ends.
class ReaderAlongside {
 public:
  ReaderAlongside() {
    m_pid = fork();
    if (m_pid == 0) {
      for (;;) benchmark::DoNotOptimize(CRegistry::GetDword(kKey, _T("BenchDword"), 0));
    }
  }
  ~ReaderAlongside() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  ReaderAlongside(const ReaderAlongside&) = delete;
  ReaderAlongside& operator=(const ReaderAlongside&) = delete;

 private:
  pid_t m_pid = -1;
};

void ReadOneValue(benchmark::State& state) {
  UseScratchPlatform();
  CRegistry::SetDword(kKey, _T("BenchDword"), 42);
  HKEY key = nullptr;
  RegOpenKeyExW(HKEY_CURRENT_USER, _T("Software\\Veltrop\\Gridmere"), 0, KEY_READ, &key);
  ReaderAlongside reader;
  for (auto _ : state) {
    DWORD value = 0, size = sizeof value;
    benchmark::DoNotOptimize(RegQueryValueExW(key, _T("BenchDword"), nullptr, nullptr,
                                              reinterpret_cast<BYTE*>(&value), &size));
  }
  RegCloseKey(key);
}
BENCHMARK(ReadOneValue)->Iterations(10000);

void ReadOption(benchmark::State& state) {
  UseScratchPlatform();
  CRegistry::SetDword(kKey, _T("BenchDword"), 42);
  ReaderAlongside reader;
  for (auto _ : state) benchmark::DoNotOptimize(CRegistry::GetDword(kKey, _T("BenchDword"), 0));
}
BENCHMARK(ReadOption)->Iterations(10000);

void ReadTextOption(benchmark::State& state) {
  UseScratchPlatform();
  CRegistry::SetString(kKey, _T("BenchText"), _T("C:\\Drawings\\Workbooks\\Gridmere Pictures\\"));
  ReaderAlongside reader;
  for (auto _ : state) benchmark::DoNotOptimize(CRegistry::GetString(kKey, _T("BenchText"), _T("")));
}
BENCHMARK(ReadTextOption)->Iterations(10000);

// Distinct names: the store grows by one value a call, so a write that rewrote the
// whole store would show as a cost growing with the count.
void WriteDistinctValues(benchmark::State& state) {
  UseScratchPlatform();
  CRegistry::SetDword(kKey, _T("BenchDword"), 42);
  ReaderAlongside reader;
  static int round = 0;
  ++round;
  int i = 0;
  for (auto _ : state) {
    const std::u16string name = _T("Bench") + gm::FromUtf8(std::to_string(round) + "_" + std::to_string(++i));
    benchmark::DoNotOptimize(CRegistry::SetDword(kKey, name.c_str(), i));
  }
}
BENCHMARK(WriteDistinctValues)->Iterations(2000);

// --- The multiple import's list -------------------------------------------------------

const WCHAR* const kListKey = _T("Gridmere\\MultiImportList");
const WCHAR* const kListPath = _T("Software\\Veltrop\\Gridmere\\MultiImportList");

// Item i of a list as a user builds it: a hundred ranges of each of many workbooks.
std::string ItemText(int i) {
  return "D:\\Plans\\Book" + std::to_string(i / 100) + ".xlsx*Sheet" +
         std::to_string(i % 10 + 1) + "*A" + std::to_string(i % 100 + 1) + ":H" + std::to_string(i % 100 + 40);
}

std::vector<std::u16string> ItemNames(int count) {
  std::vector<std::u16string> names;
  names.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) names.push_back(gm::FromUtf8(ItemText(i)));
  return names;
}

// A new, empty platform folder for the store: the run starts from nothing.
std::string FreshStore() {
  static int round = 0;
  const std::string folder = benchsupport::ScratchPlatformFolder() + "/store" + std::to_string(++round);
  std::filesystem::create_directories(folder);
  setenv("GRIDMERE_PLATFORM_HOME", folder.c_str(), 1);
  CRegistry::SetRoot(HKEY_CURRENT_USER, _T("Veltrop"));
  return folder;
}

void WriteList(const std::vector<std::u16string>& names) {
  for (const std::u16string& name : names) CRegistry::SetString(kListKey, name.c_str(), _T(""));
}

// Drops what the process holds of the store in `folder` by a look at another folder:
// the next call reads the store from its files, as a process starting anew does.
void ForgetStore(const std::string& folder) {
  setenv("GRIDMERE_PLATFORM_HOME", (benchsupport::ScratchPlatformFolder() + "/elsewhere").c_str(), 1);
  benchmark::DoNotOptimize(CRegistry::GetDword(kKey, _T("DragMode"), 0));
  setenv("GRIDMERE_PLATFORM_HOME", folder.c_str(), 1);
}

void ListWrite(benchmark::State& state) {
  const std::vector<std::u16string> names = ItemNames(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    FreshStore();
    state.ResumeTiming();
    WriteList(names);
  }
}
BENCHMARK(ListWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void ListReopen(benchmark::State& state) {
  const std::string folder = FreshStore();
  WriteList(ItemNames(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    state.PauseTiming();
    ForgetStore(folder);
    state.ResumeTiming();
    benchmark::DoNotOptimize(CRegistry::GetDword(kKey, _T("DragMode"), 0));
  }
}
BENCHMARK(ListReopen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void ListEnumerate(benchmark::State& state) {
  FreshStore();
  WriteList(ItemNames(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    CStringArray names, data;
    CRegistry::Enumerate(HKEY_CURRENT_USER, kListPath, FALSE, names, data);
    if (names.GetSize() != state.range(0)) state.SkipWithError("the list did not enumerate whole");
  }
}
BENCHMARK(ListEnumerate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Item by item from the last, as the dialog removes the selected rows.
void ListDelete(benchmark::State& state) {
  const std::vector<std::u16string> names = ItemNames(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    FreshStore();
    WriteList(names);
    state.ResumeTiming();
    for (auto it = names.rbegin(); it != names.rend(); ++it) CRegistry::DeleteValue(kListKey, it->c_str());
  }
}
BENCHMARK(ListDelete)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The list key renamed, as a loaded list takes the list's name: one journal line,
// whatever the list holds.
void ListRename(benchmark::State& state) {
  FreshStore();
  WriteList(ItemNames(static_cast<int>(state.range(0))));
  HKEY parent = nullptr;
  RegOpenKeyExW(HKEY_CURRENT_USER, _T("Software\\Veltrop\\Gridmere"), 0, KEY_READ | KEY_WRITE, &parent);
  bool bLoading = false;
  for (auto _ : state) {
    const LONG rc = RegRenameKey(parent, bLoading ? _T("MultiImportListLoading") : _T("MultiImportList"),
                                 bLoading ? _T("MultiImportList") : _T("MultiImportListLoading"));
    if (rc != ERROR_SUCCESS) state.SkipWithError("the rename failed");
    bLoading = !bLoading;
  }
  RegCloseKey(parent);
}
BENCHMARK(ListRename)->Arg(10000)->Arg(100000)->Iterations(100);

// A start after the long list was replaced by a short one, as a list file loads.
void ListReplacedReopen(benchmark::State& state) {
  const std::string folder = FreshStore();
  WriteList(ItemNames(static_cast<int>(state.range(0))));
  CRegistry::DeleteKey(kListKey);
  WriteList(ItemNames(2));
  for (auto _ : state) {
    state.PauseTiming();
    ForgetStore(folder);
    state.ResumeTiming();
    benchmark::DoNotOptimize(CRegistry::GetDword(kKey, _T("DragMode"), 0));
  }
  std::error_code ec;
  state.counters["store_KB"] = static_cast<double>(
      std::filesystem::file_size(folder + "/registry/HKEY_CURRENT_USER.txt", ec) +
      std::filesystem::file_size(folder + "/registry/HKEY_CURRENT_USER.log", ec)) / 1024.0;
}
BENCHMARK(ListReplacedReopen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- The list through the built host ----------------------------------------------

std::string CadShell(const std::string& script) {
  using benchsupport::ShellQuoted;
  return ShellQuoted(std::string(GRIDMERE_BINARY_DIR) + "/bin/cadshell") + " --load " +
         ShellQuoted(std::string(GRIDMERE_BINARY_DIR) + "/lib/Gridmere_V24.so") + " --script " +
         ShellQuoted(script) + " < /dev/null > /dev/null 2>&1";
}

// The whole host: started, the dialog opened, a list file of N items loaded, the
// dialog cancelled (the list stays stored), the host closed.
void LoadListThroughDialog(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string list = benchsupport::ScratchPlatformFolder() + "/list" + std::to_string(count) + ".gmxls";
  {
    std::ofstream out(list, std::ios::binary);
    for (int i = 0; i < count; ++i) out << ItemText(i) << "\r\r\n";
  }
  const std::string script = benchsupport::ScratchPlatformFolder() + "/load.scr";
  std::ofstream(script) << "VTP_GRIDMERE_IMPORT_MULTI_TABLES\nCLICK \"Load List\"\nFILE " << list
                        << "\nKEY ESC\nQUIT\n";
  for (auto _ : state) {
    state.PauseTiming();
    FreshStore();
    state.ResumeTiming();
    benchsupport::RunCommand(CadShell(script));
    state.PauseTiming();
    CStringArray names, data;
    CRegistry::Enumerate(HKEY_CURRENT_USER, kListPath, FALSE, names, data);
    if (names.GetSize() != count) state.SkipWithError("the list was not stored whole");
    state.ResumeTiming();
  }
}
BENCHMARK(LoadListThroughDialog)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A host that starts and quits at once, with a list of N items stored and flushed, as
// the list store leaves a list it replaced.
void HostStartWithList(benchmark::State& state) {
  FreshStore();
  WriteList(ItemNames(static_cast<int>(state.range(0))));
  RegFlushKey(HKEY_CURRENT_USER);
  const std::string script = benchsupport::ScratchPlatformFolder() + "/quit.scr";
  std::ofstream(script) << "QUIT\n";
  for (auto _ : state) benchsupport::RunCommand(CadShell(script));
}
BENCHMARK(HostStartWithList)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
