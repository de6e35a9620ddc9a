// Measures formula evaluation by the stand-in Excel over a sheet of 1,000 numbers in
// column A: a sum over the cells it names (A1:A1000) against the same sum over whole
// columns and rows, which are read only as far as the cells the sheet holds, and a
// whole column on a sheet whose used range reaches its last row. Reports evaluations
// per second.
#include <benchmark/benchmark.h>
#include <gm/xl/Constants.h>
#include <gm/xl/Workbook.h>
#include <gm/xl/Worksheet.h>

#include "FormulaEngine.h"

#include <memory>
#include <string>

namespace {

using namespace gm::xl;

const char16_t* const kFormulas[] = {u"=SUM(A1:A1000)", u"=SUM(A:A)", u"=SUM(A:C)+COUNTA(1:1000)", u"=SUM(A:A)"};

void Evaluate(benchmark::State& state) {
  std::unique_ptr<CWorkbook> book = CWorkbook::New();
  CWorksheet& sheet = book->Sheet(0);
  for (int32_t row = 1; row <= 1000; ++row) sheet.SetValue({row, 1}, {CCellValue::Type::Double, double(row), {}});
  const auto which = static_cast<size_t>(state.range(0));
  if (which == 3) sheet.SetValue({kMaxRows, 2}, {CCellValue::Type::Double, 1, {}});
  for (auto _ : state) {
    CCellValue value = CFormulaEngine::Evaluate(sheet, kFormulas[which], {1, 5}).value;
    if (value.type != CCellValue::Type::Double) state.SkipWithError("the formula gave no number");
    benchmark::DoNotOptimize(value);
  }
  state.counters["evaluations/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(Evaluate)->Arg(0)->ArgName("cells_A1_A1000")->Unit(benchmark::kMicrosecond);
BENCHMARK(Evaluate)->Arg(1)->ArgName("whole_column")->Unit(benchmark::kMicrosecond);
BENCHMARK(Evaluate)->Arg(2)->ArgName("whole_columns_and_rows")->Unit(benchmark::kMicrosecond);
BENCHMARK(Evaluate)->Arg(3)->ArgName("whole_column_used_to_last_row")->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
