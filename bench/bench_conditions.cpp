// Measures the add-in's condition pass: ApplyConditionalFormats over 20,000 cells of the
// stand-in Excel, each under one rule (a value rule, or a formula rule whose references
// are moved to every cell), with Excel evaluating every condition. Reports cells per second.
#include <benchmark/benchmark.h>

#include "AddinSession.h"
#include "Commands.h"
#include "ScratchPlatform.h"

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

constexpr int kRows = 20000;

// Writes the workbook with XlsxWriter: A1:A20000 numbers, B1:B20000 their halves; one
// rule on column A (value > 100) and one on column B (=B1>A1/2-1, true on every row).
std::string MakeWorkbook() {
  const std::filesystem::path folder = benchsupport::ScratchPlatformFolder();
  std::string path = (folder / "conditions.xlsx").string();
  std::string script = "import sys, xlsxwriter\n"
                       "wb = xlsxwriter.Workbook(sys.argv[1]); ws = wb.add_worksheet()\n"
                       "red = wb.add_format({'bg_color': '#FF0000'})\n"
                       "for r in range(" + std::to_string(kRows) + "):\n"
                       "    ws.write_number(r, 0, r); ws.write_number(r, 1, r / 2)\n"
                       "ws.conditional_format(0, 0, " + std::to_string(kRows - 1) +
                       ", 0, {'type': 'cell', 'criteria': '>', 'value': 100, 'format': red})\n"
                       "ws.conditional_format(0, 1, " + std::to_string(kRows - 1) +
                       ", 1, {'type': 'formula', 'criteria': '=B1>A1/2-1', 'format': red})\n"
                       "wb.close()\n";
  std::string scriptPath = (folder / "make.py").string();
  FILE* file = std::fopen(scriptPath.c_str(), "w");
  if (!file) return {};
  std::fputs(script.c_str(), file);
  std::fclose(file);
  try {
    std::string command = "/usr/bin/python3 ";
    command += benchsupport::ShellQuoted(scriptPath) + " " + benchsupport::ShellQuoted(path);
    benchsupport::RunCommand(command);
  } catch (const std::runtime_error&) {
    return {};
  }
  return path;
}

void ConditionPass(benchmark::State& state) {
  const long column = state.range(0);
  static const std::string path = MakeWorkbook();
  benchsupport::AddinSession session;
  if (path.empty() || !session.Start(path)) {
    state.SkipWithError("the workbook or the stand-in Excel could not be set up");
    return;
  }
  Excel::RangePtr cells = session.sheet->GetCells();
  int trueCells = 0;
  for (auto _ : state) {
    trueCells = 0;
    for (long row = 1; row <= kRows; ++row) {
      xlscellinfo record;
      std::memset(&record, 0, sizeof record);
      Excel::RangePtr cell(cells->GetItem(_variant_t(row), _variant_t(column)).pdispVal);
      wcscpy_s(record.Address, sizeof record.Address / sizeof record.Address[0], static_cast<const WCHAR*>(cell->GetAddress(true, true)));
      session.addin->ApplyConditionalFormats(record, cell, session.book, session.sheet);
      trueCells += record.InteriorColor == 0x0000FF;
    }
  }
  state.counters["cells/s"] = benchmark::Counter(static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["true"] = trueCells;
}

}  // namespace

BENCHMARK(ConditionPass)->Arg(1)->ArgName("value_rule")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ConditionPass)->Arg(2)->ArgName("formula_rule")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
