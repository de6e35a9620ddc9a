// The stand-in Excel read as the add-in reads it, through the C++ interfaces: a styled
// sheet of 1000 x 50 cells written by XlsxWriter, opened with Workbooks.Open, then
// every cell's Text, Font and four edge Borders, cell by cell.
#include <excel.h>
#include <gm/Utf.h>
#include <gm/xl/ExcelServer.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

constexpr long kRows = 1000;
constexpr long kColumns = 50;

// A temporary folder with the workbook, removed when the program ends.
class CBenchFolder {
 public:
  CBenchFolder() {
    m_path = (std::filesystem::temp_directory_path() / "gridmere-bench-XXXXXX").string();
    if (!mkdtemp(m_path.data())) throw std::runtime_error("cannot create a temporary folder");
    // The platform's state (registry) of this run stays in the folder too.
    setenv("GRIDMERE_PLATFORM_HOME", m_path.c_str(), 1);
    std::string command = std::string("/usr/bin/python3 '") + GRIDMERE_SOURCE_DIR + "/tests/fixtures/xlsx/make_fixtures.py' '" +
                          m_path + "' --bench " + std::to_string(kRows) + " " + std::to_string(kColumns);
    if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot write the benchmark workbook");
  }
  ~CBenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

std::u16string WorkbookPath() {
  static const CBenchFolder folder;
  return gm::FromUtf8(folder.Path() + "/bench.xlsx");
}

Excel::_WorksheetPtr OpenSheet(Excel::_ApplicationPtr& app) {
  app.CreateInstance(u"Excel.Application");
  Excel::_WorkbookPtr book = app->GetWorkbooks()->Open(WorkbookPath().c_str());
  return book->GetActiveSheet();
}

void BM_OpenThroughWorkbooksOpen(benchmark::State& state) {
  CoInitialize(nullptr);
  std::u16string path = WorkbookPath();
  Excel::_ApplicationPtr app(u"Excel.Application");
  for (auto _ : state) {
    Excel::_WorkbookPtr book = app->GetWorkbooks()->Open(path.c_str());
    book->Close(false);
  }
  app->Quit();
  app = nullptr;
  CoUninitialize();
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_OpenThroughWorkbooksOpen)->Unit(benchmark::kMillisecond);

void BM_ReadEveryCellThroughTheInterfaces(benchmark::State& state) {
  CoInitialize(nullptr);
  Excel::_ApplicationPtr app;
  Excel::_WorksheetPtr sheet = OpenSheet(app);
  Excel::RangePtr area = sheet->GetRange(u"A1", vtMissing)->GetResize(kRows, kColumns);
  for (auto _ : state) {
    size_t sum = 0;
    for (long row = 1; row <= kRows; ++row)
      for (long col = 1; col <= kColumns; ++col) {
        Excel::RangePtr cell = area->GetItem(row, col);
        sum += _bstr_t(cell->GetText()).length();
        Excel::FontPtr font = cell->GetFont();
        sum += static_cast<bool>(font->GetBold()) + _bstr_t(font->GetName()).length() + static_cast<size_t>(static_cast<double>(font->GetSize()));
        sum += static_cast<size_t>(static_cast<double>(font->GetColor())) & 1;
        Excel::BordersPtr borders = cell->GetBorders();
        for (Excel::XlBordersIndex edge : {Excel::xlEdgeTop, Excel::xlEdgeBottom, Excel::xlEdgeLeft, Excel::xlEdgeRight}) {
          Excel::BorderPtr border = borders->GetItem(edge);
          sum += static_cast<size_t>(static_cast<LONG>(border->GetLineStyle()) + static_cast<LONG>(border->GetWeight()));
        }
      }
    benchmark::DoNotOptimize(sum);
  }
  app->Quit();
  sheet = nullptr;
  area = nullptr;
  app = nullptr;
  CoUninitialize();
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
  state.SetLabel("Excel " + gm::ToUtf8(gm::xl::ExcelVersionSetting()));
}
BENCHMARK(BM_ReadEveryCellThroughTheInterfaces)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
