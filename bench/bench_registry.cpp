// The option store's cost per call, with a second process reading the same value
// alongside, as the add-in does while the plug-in works: a read (one registry call,
// and the option helper's four: open, size, data, close), which learns of other
// processes' changes from a shared change counter; a write of a new value, which
// appends its change to the hive's journal.
#include <CRegistry.h>

#include <benchmark/benchmark.h>
#include <gm/Utf.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace

BENCHMARK_MAIN();
