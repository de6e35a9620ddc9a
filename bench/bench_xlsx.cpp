// The workbook model on a styled sheet of 1000 x 50 cells written by XlsxWriter: loading,
// reading every cell's text, font and borders as the cell reader asks for them, saving.
#include <gm/Utf.h>
#include <gm/xl/Workbook.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "Commands.h"
#include "ScratchPlatform.h"

namespace {

constexpr int kRows = 1000;
constexpr int kColumns = 50;

// The scratch folder with the workbook, written once.
const std::string& BenchFolder() {
  // The library may call a benchmark function several times to settle its iteration count, so the
  // static keeps the workbook from being generated again. If the script throws, the static stays
  // unset and the next call tries again.
  static const std::string folder = [] {
    const std::string& scratch = benchsupport::ScratchPlatformFolder();
    benchsupport::RunSourceScript("tests/fixtures/xlsx/make_fixtures.py",
                                  {scratch, "--bench", std::to_string(kRows), std::to_string(kColumns)});
    return scratch;
  }();
  return folder;
}

std::u16string WorkbookPath() { return gm::FromUtf8(BenchFolder() + "/bench.xlsx"); }

void BM_OpenWorkbook(benchmark::State& state) {
  std::u16string path = WorkbookPath();
  // The result dies at the end of the statement, so an iteration times both loading the workbook
  // and letting it go.
  for (auto _ : state) benchmark::DoNotOptimize(gm::xl::CWorkbook::Open(path));
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_OpenWorkbook)->Unit(benchmark::kMillisecond);

void BM_ReadEveryCell(benchmark::State& state) {
  auto book = gm::xl::CWorkbook::Open(WorkbookPath());
  const gm::xl::CWorksheet& sheet = book->Sheet(0);
  const gm::xl::CStyleTable& styles = book->Styles();
  for (auto _ : state) {
    // Something from every lookup goes into the sum, which DoNotOptimize then uses, so the
    // compiler cannot drop the reads.
    size_t sum = 0;
    // Rows and columns count from 1, so the bounds are inclusive: {1, 1} to {1000, 50} gives
    // 50,000 cells, the count reported as items.
    for (int32_t row = 1; row <= kRows; ++row)
      for (int32_t col = 1; col <= kColumns; ++col) {
        gm::xl::CellRef cell{row, col};
        sum += sheet.Text(cell).size();
        const gm::xl::CFont& font = sheet.Font(cell);
        sum += font.name.size() + font.bold + static_cast<size_t>(font.color.rgb & 1);
        // The cell's format holds a key to its border, resolved through the workbook's style
        // table, as is the fill below.
        const gm::xl::CBorder& border = styles.Border(sheet.Format(cell).border);
        sum += static_cast<size_t>(border.top.lineStyle + border.bottom.weight + border.left.lineStyle + border.right.weight);
        sum += static_cast<size_t>(styles.Fill(sheet.Format(cell).fill).pattern);
        sum += static_cast<size_t>(sheet.ColumnLeft(col) + sheet.RowTop(row) + sheet.MergeArea(cell).first.row);
        sum += sheet.Runs(cell).size();
      }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_ReadEveryCell)->Unit(benchmark::kMillisecond);

void BM_SaveCopy(benchmark::State& state) {
  auto book = gm::xl::CWorkbook::Open(WorkbookPath());
  book->Sheet(0).SetValue({1, 1}, {gm::xl::CCellValue::Type::Double, 1, {}});
  std::u16string copy = gm::FromUtf8(BenchFolder() + "/copy.xlsx");
  for (auto _ : state) book->SaveCopyAs(copy);
  // Each iteration overwrites the same copy, so the last file's size times the iterations stands
  // for the bytes written.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(gm::ToUtf8(copy))));
}
BENCHMARK(BM_SaveCopy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
