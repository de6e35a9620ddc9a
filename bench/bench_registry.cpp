// The option store's cost per call: every read re-checks the hive file, every
// write rewrites it atomically under the lock.
#include <CRegistry.h>

#include <benchmark/benchmark.h>

#include "ScratchPlatform.h"

namespace {

// The option store of a scratch platform folder.
void UseScratchPlatform() {
  benchsupport::ScratchPlatformFolder();
  CRegistry::SetRoot(HKEY_CURRENT_USER, _T("Veltrop"));
}

void SetDword(benchmark::State& state) {
  UseScratchPlatform();
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(CRegistry::SetDword(_T("Gridmere"), _T("BenchDword"), ++i));
}
BENCHMARK(SetDword);

void GetDword(benchmark::State& state) {
  UseScratchPlatform();
  CRegistry::SetDword(_T("Gridmere"), _T("BenchDword"), 42);
  for (auto _ : state) benchmark::DoNotOptimize(CRegistry::GetDword(_T("Gridmere"), _T("BenchDword"), 0));
}
BENCHMARK(GetDword);

void GetString(benchmark::State& state) {
  UseScratchPlatform();
  CRegistry::SetString(_T("Gridmere"), _T("BenchText"), _T("C:\\Drawings\\Workbooks\\Gridmere Pictures\\"));
  for (auto _ : state) benchmark::DoNotOptimize(CRegistry::GetString(_T("Gridmere"), _T("BenchText"), _T("")));
}
BENCHMARK(GetString);

}  // namespace

BENCHMARK_MAIN();
