// The stand-in Excel read as the add-in reads it, through the C++ interfaces: for every
// cell its Text; its Font's Bold, Italic, Underline, Strikethrough, Color, Size,
// Superscript, Subscript and Name; its Interior's ColorIndex, Color, Pattern and
// PatternColorIndex; and the LineStyle, Weight and Color of its top, bottom, left and
// right Borders. Two workbooks:
//   styled    1,000 x 20 cells as Excel saves a schedule: shared strings (some with rich
//             text runs), merged section titles, banded fills, grid, header and total
//             borders, number formats (bench/compare/styled_workbook.py);
//   streamed  1,000 x 50 cells in XlsxWriter's constant-memory form: inline strings, no
//             merges, four formats.
// Open is Workbooks.Open and Close, with held_MB the heap an open workbook holds (glibc's
// count of every allocation: the model, what is kept of the file); Read reads every cell
// of the open workbook; OpenAndRead is both, the work bench/compare/workbook.py sets beside
// other readers.
#include <excel.h>
#include <gm/Utf.h>
#include <gm/xl/ExcelServer.h>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <string>

#include "Commands.h"
#include "ScratchPlatform.h"

namespace {

struct Workbook {
  const char* name;
  long rows;
  long columns;
};

const Workbook kWorkbooks[] = {
    {"styled", 1000, 20},
    {"streamed", 1000, 50},
};

// The scratch platform folder with the two workbooks, written once.
const std::string& BenchFolder() {
  static const std::string folder = [] {
    const std::string& scratch = benchsupport::ScratchPlatformFolder();
    benchsupport::RunSourceScript("bench/compare/styled_workbook.py", {scratch + "/styled.xlsx", "1000", "20"});
    benchsupport::RunSourceScript("tests/fixtures/xlsx/make_fixtures.py", {scratch, "--bench", "1000", "50"});
    std::filesystem::rename(scratch + "/bench.xlsx", scratch + "/streamed.xlsx");
    return scratch;
  }();
  return folder;
}

double HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

std::u16string WorkbookPath(const Workbook& workbook) {
  return gm::FromUtf8(BenchFolder() + "/" + workbook.name + ".xlsx");
}

// Every cell's text, font, fill and four borders, as the cell reader asks for them.
size_t ReadEveryCell(Excel::_WorksheetPtr& sheet, const Workbook& workbook) {
  Excel::RangePtr area = sheet->GetRange(u"A1", vtMissing)->GetResize(workbook.rows, workbook.columns);
  size_t sum = 0;
  // Null (a property that differs between the characters of a cell) counts as 0.
  auto number = [](const _variant_t& value) { return value.vt == VT_NULL ? 0 : static_cast<size_t>(static_cast<double>(value)); };
  auto length = [](const _variant_t& value) { return value.vt == VT_NULL ? 0 : _bstr_t(value).length(); };
  for (long row = 1; row <= workbook.rows; ++row)
    for (long col = 1; col <= workbook.columns; ++col) {
      Excel::RangePtr cell = area->GetItem(row, col);
      sum += length(cell->GetText());
      Excel::FontPtr font = cell->GetFont();
      sum += number(font->GetBold()) + number(font->GetItalic()) + number(font->GetUnderline()) +
             number(font->GetStrikethrough()) + (number(font->GetColor()) & 1) + number(font->GetSize()) +
             number(font->GetSuperscript()) + number(font->GetSubscript()) + length(font->GetName());
      Excel::InteriorPtr interior = cell->GetInterior();
      sum += number(interior->GetColorIndex()) + (number(interior->GetColor()) & 1) + number(interior->GetPattern()) +
             number(interior->GetPatternColorIndex());
      Excel::BordersPtr borders = cell->GetBorders();
      for (Excel::XlBordersIndex edge : {Excel::xlEdgeTop, Excel::xlEdgeBottom, Excel::xlEdgeLeft, Excel::xlEdgeRight}) {
        Excel::BorderPtr border = borders->GetItem(edge);
        sum += number(border->GetLineStyle()) + number(border->GetWeight()) + (number(border->GetColor()) & 1);
      }
    }
  return sum;
}

void BM_Open(benchmark::State& state, const Workbook& workbook) {
  CoInitialize(nullptr);
  const std::u16string path = WorkbookPath(workbook);
  Excel::_ApplicationPtr app(u"Excel.Application");
  for (auto _ : state) {
    Excel::_WorkbookPtr book = app->GetWorkbooks()->Open(path.c_str());
    book->Close(false);
  }
  const double before = HeapInUse();
  Excel::_WorkbookPtr held = app->GetWorkbooks()->Open(path.c_str());
  state.counters["held_MB"] = (HeapInUse() - before) / 1e6;
  held->Close(false);
  held = nullptr;
  app->Quit();
  app = nullptr;
  CoUninitialize();
  state.SetItemsProcessed(state.iterations() * workbook.rows * workbook.columns);
}

void BM_Read(benchmark::State& state, const Workbook& workbook) {
  CoInitialize(nullptr);
  Excel::_ApplicationPtr app(u"Excel.Application");
  Excel::_WorkbookPtr book = app->GetWorkbooks()->Open(WorkbookPath(workbook).c_str());
  Excel::_WorksheetPtr sheet = book->GetActiveSheet();
  for (auto _ : state) benchmark::DoNotOptimize(ReadEveryCell(sheet, workbook));
  sheet = nullptr;
  book->Close(false);
  book = nullptr;
  app->Quit();
  app = nullptr;
  CoUninitialize();
  state.SetItemsProcessed(state.iterations() * workbook.rows * workbook.columns);
  state.SetLabel("Excel " + gm::ToUtf8(gm::xl::ExcelVersionSetting()));
}

void BM_OpenAndRead(benchmark::State& state, const Workbook& workbook) {
  CoInitialize(nullptr);
  const std::u16string path = WorkbookPath(workbook);
  Excel::_ApplicationPtr app(u"Excel.Application");
  for (auto _ : state) {
    Excel::_WorkbookPtr book = app->GetWorkbooks()->Open(path.c_str());
    Excel::_WorksheetPtr sheet = book->GetActiveSheet();
    benchmark::DoNotOptimize(ReadEveryCell(sheet, workbook));
    sheet = nullptr;
    book->Close(false);
  }
  app->Quit();
  app = nullptr;
  CoUninitialize();
  state.SetItemsProcessed(state.iterations() * workbook.rows * workbook.columns);
}

}  // namespace

int main(int argc, char** argv) {
  for (const Workbook& workbook : kWorkbooks) {
    const std::string name = workbook.name;
    benchmark::RegisterBenchmark(("BM_Open/" + name).c_str(), BM_Open, workbook)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_Read/" + name).c_str(), BM_Read, workbook)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_OpenAndRead/" + name).c_str(), BM_OpenAndRead, workbook)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
