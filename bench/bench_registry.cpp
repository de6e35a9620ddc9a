// The option store's cost per call: every read re-checks the hive file, every
// write rewrites it atomically under the lock.
#include <CRegistry.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

// One scratch platform folder for the run, removed at exit.
void UseScratchPlatform() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "gridmere-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch folder");
    setenv("GRIDMERE_PLATFORM_HOME", pattern.c_str(), 1);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(std::getenv("GRIDMERE_PLATFORM_HOME"), ec);
    });
    return pattern;
  }();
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
