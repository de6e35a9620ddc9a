// The stand-in Excel's lookups on the roads a workbook can lengthen, each with 10,000 and
// 100,000 entries: a cost that grows faster than the count shows as a time per entry that
// grows with it.
//
// MergesOpened opens (and closes) a workbook of one merged area per row. FormatsChanged
// makes every cell of a column, each with a format of its own, bold in one put: each
// cell's format becomes a new one, found among the workbook's or added (60,000 formats at
// most: a workbook holds no more than 65,490). NamesFound looks 1,000 of a workbook's
// defined names up, spread over the list, through Names.Item, through Range and through
// Evaluate (after a first lookup, not timed): its counter is lookups per second.
#include <excel.h>
#include <gm/Utf.h>
#include <gm/xl/ExcelServer.h>

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "Commands.h"
#include "ScratchPlatform.h"

namespace {

// The workbook of `count` entries of `kind` (see lookups_workbook.py), written once.
std::u16string WorkbookPath(const std::string& kind, int64_t count) {
  static std::map<std::string, std::string> written;
  const std::string path = benchsupport::ScratchPlatformFolder() + "/" + kind + std::to_string(count) + ".xlsx";
  if (written.emplace(path, kind).second)
    benchsupport::RunSourceScript("bench/support/lookups_workbook.py", {path, kind, std::to_string(count)});
  return gm::FromUtf8(path);
}

void SetPerEntry(benchmark::State& state, int64_t entries) {
  state.counters["entries/s"] =
      benchmark::Counter(static_cast<double>(entries * state.iterations()), benchmark::Counter::kIsRate);
}

// Excel for the length of a benchmark, its version the benchmark's label (which also
// keeps the stand-in Excel, and its registration, in the program).
struct Session {
  explicit Session(benchmark::State& state) {
    CoInitialize(nullptr);
    app = Excel::_ApplicationPtr(u"Excel.Application");
    state.SetLabel("Excel " + gm::ToUtf8(gm::xl::ExcelVersionSetting()));
  }
  ~Session() {
    app->Quit();
    app = nullptr;
    CoUninitialize();
  }
  Excel::_ApplicationPtr app;
};

void MergesOpened(benchmark::State& state) {
  const std::u16string path = WorkbookPath("merges", state.range(0));
  Session excel(state);
  for (auto _ : state) {
    Excel::_WorkbookPtr book = excel.app->GetWorkbooks()->Open(path.c_str());
    book->Close(false);
  }
  SetPerEntry(state, state.range(0));
}
BENCHMARK(MergesOpened)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void FormatsChanged(benchmark::State& state) {
  const std::u16string path = WorkbookPath("formats", state.range(0));
  const std::u16string column = u"A1:A" + gm::FromUtf8(std::to_string(state.range(0)));
  Session excel(state);
  for (auto _ : state) {
    state.PauseTiming();
    Excel::_WorkbookPtr book = excel.app->GetWorkbooks()->Open(path.c_str());
    Excel::_WorksheetPtr sheet = book->GetActiveSheet();
    state.ResumeTiming();
    sheet->GetRange(column.c_str())->GetFont()->PutBold(true);
    state.PauseTiming();
    if (!static_cast<bool>(sheet->GetRange(u"A1")->GetFont()->GetBold())) state.SkipWithError("the cells were not made bold");
    sheet = nullptr;
    book->Close(false);
    state.ResumeTiming();
  }
  SetPerEntry(state, state.range(0));
}
BENCHMARK(FormatsChanged)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The names looked up: 1,000 spread over the list.
constexpr int64_t kLookups = 1000;

enum class NameRoad { Item, Range, Evaluate };

void NamesFound(benchmark::State& state, NameRoad road) {
  const int64_t count = state.range(0);
  const std::u16string path = WorkbookPath("names", count);
  Session excel(state);
  Excel::_WorkbookPtr book = excel.app->GetWorkbooks()->Open(path.c_str());
  Excel::_WorksheetPtr sheet = book->GetActiveSheet();
  Excel::NamesPtr names = book->GetNames();
  auto lookUp = [&](int64_t number) {
    const std::u16string name = u"NAME" + gm::FromUtf8(std::to_string(number));
    if (road == NameRoad::Item) return static_cast<bool>(names->Item(name.c_str()));
    if (road == NameRoad::Range) return static_cast<bool>(sheet->GetRange(name.c_str()));
    return excel.app->Evaluate(name.c_str()).vt != VT_ERROR;
  };
  // The first lookup, not timed, may index the names once for all.
  if (!lookUp(count)) state.SkipWithError("a name was not found");
  for (auto _ : state)
    for (int64_t i = 0; i < kLookups; ++i)
      if (!lookUp(1 + i * (count / kLookups))) state.SkipWithError("a name was not found");
  names = nullptr;
  sheet = nullptr;
  book->Close(false);
  SetPerEntry(state, kLookups);
}
BENCHMARK_CAPTURE(NamesFound, item, NameRoad::Item)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(NamesFound, range, NameRoad::Range)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(NamesFound, evaluate, NameRoad::Evaluate)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
