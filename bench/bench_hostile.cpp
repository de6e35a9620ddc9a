// Hostile inputs, each as large as the report that found it, opened once: workbooks the
// reader opens within Excel's limits or repairs, and drawings it opens or refuses with one
// line. Counters: file_MB, the input's size; peak_MB, the most heap above what was live
// before the open (operator new and pugixml, counted); held_MB, what the open input holds;
// refused, 1 when the input was
// refused (the label then holds the message). Time is the open (and for workbooks the read
// of every stored cell's text, as an import reads them).
//   workbooks: a shared string of 400 MB (within the 512 MB unpack limit) in one cell; one
//   of 100 MB in 45 cells; 1,048,576 stored rows; 16,384 columns; 64,000 cell formats with
//   a font each; a formula of 100,000 characters.
//   drawings: a value of 1 GB (refused at its line); 1,000,000 lines; blocks nested
//   10,000 deep.
// Two costs of an import besides opening, with the heap counted the same way:
//   a cell of 2,000, 4,000 and 32,767 one-character runs, bold and plain by turns, read as
//   the add-in reads it (its text into the record, then the font of each character it
//   sends); runs_sent counts the runs the record carries;
//   100, 1,000 and 10,000 metafile objects made into blocks of one drawing, each named
//   anew as the metafile import names them.
// The inputs are written by bench/hostile_inputs.py into the scratch platform folder.
#include <arxHeaders.h>
#include <benchmark/benchmark.h>
#include <gm/Utf.h>
#include <gm/xl/Workbook.h>
#include <gm/xl/XlError.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <string>

#include <gm/Metafile.h>

#include "AddinSession.h"
#include "Commands.h"
#include "HeapCounter.h"
#include "ScratchPlatform.h"

namespace {

constexpr double kMB = 1024.0 * 1024.0;

// The input the script makes under that name in that size (one file for each).
std::string Input(const std::string& name, long size) {
  const std::string& folder = benchsupport::ScratchPlatformFolder();
  const std::string file = std::to_string(size) + "-" + name;
  const std::string path = folder + "/" + file;
  if (!std::filesystem::exists(path))
    benchsupport::RunSourceScript("bench/hostile_inputs.py", {folder, name, std::to_string(size), file});
  return path;
}

// Runs open once and sets the counters; open returns the refusal, empty when it opened,
// and sets held to the heap live while the input is open.
template <typename Open>
void Measure(benchmark::State& state, const std::string& path, Open open) {
  std::string refusal;
  size_t peak = 0, held = 0;
  for (auto _ : state) {
    const size_t before = benchsupport::HeapLive();
    benchsupport::ResetHeapPeak();
    refusal = open(path, held);
    peak = benchsupport::HeapPeak() - before;
    held -= before;
  }
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / kMB;
  state.counters["peak_MB"] = static_cast<double>(peak) / kMB;
  state.counters["held_MB"] = static_cast<double>(held) / kMB;
  state.counters["refused"] = refusal.empty() ? 0 : 1;
  if (!refusal.empty()) state.SetLabel(refusal.substr(0, 120));
}

std::string OpenWorkbook(const std::string& path, size_t& held) {
  held = benchsupport::HeapLive();
  try {
    auto book = gm::xl::CWorkbook::Open(gm::FromUtf8(path));
    size_t characters = 0;
    const gm::xl::CWorksheet& sheet = book->Sheet(0);
    for (const gm::xl::CCellRows::Row& row : sheet.Cells().Rows())
      for (const gm::xl::CCellRows::Entry& entry : row.cells) characters += sheet.Text({row.row, entry.col}).size();
    benchmark::DoNotOptimize(characters);
    held = benchsupport::HeapLive();
    return {};
  } catch (const gm::xl::CXlError& error) {
    return error.what();
  }
}

std::string OpenDrawing(const std::string& path, size_t& held) {
  AcDbDatabase db(false, false);
  const bool opened = db.readDwgFile(gm::FromUtf8(path).c_str()) == Acad::eOk;
  held = benchsupport::HeapLive();
  return opened ? std::string() : gm::ToUtf8(db.dxfErrorText());
}

void BM_HostileWorkbook(benchmark::State& state, const char* name, long size) {
  Measure(state, Input(name, size), OpenWorkbook);
}

void BM_HostileDrawing(benchmark::State& state, const char* name, long size) {
  Measure(state, Input(name, size), OpenDrawing);
}

void BM_ManyRuns(benchmark::State& state, const char* name, long runs) {
  benchsupport::AddinSession session;
  if (!session.Start(Input(name, runs))) {
    state.SkipWithError("the workbook or the stand-in Excel could not be set up");
    return;
  }
  Excel::RangePtr cell = session.sheet->GetRange(_variant_t(u"A1"));
  size_t peak = 0;
  std::u16string charFonts;
  for (auto _ : state) {
    const size_t before = benchsupport::HeapLive();
    benchsupport::ResetHeapPeak();
    xlscellinfo record{};
    const _variant_t text = cell->GetText();
    CXGMAddin::EscapeMText(text.vt == VT_BSTR && text.bstrVal ? text.bstrVal : u"", record.Text);
    session.addin->ReadFont(record, cell->GetFont(), cell, TRUE);
    peak = benchsupport::HeapPeak() - before;
    charFonts = record.CharFonts;
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / kMB;
  state.counters["runs_sent"] = charFonts.empty() ? 0 : static_cast<double>(std::count(charFonts.begin(), charFonts.end(), u':') + 1);
}

void BM_MetafileBlocks(benchmark::State& state, long count) {
  // A square, as a small shape's metafile draws it.
  gm::cad::wmf::Picture picture;
  gm::cad::wmf::Path square;
  const gm::cad::wmf::Point corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (int i = 0; i < 4; ++i) square.segments.push_back({false, corners[i], corners[(i + 1) % 4], {}, 0, 0, 0, 0});
  square.closed = true;
  picture.paths.push_back(square);
  size_t peak = 0;
  for (auto _ : state) {
    AcDbDatabase db;
    const size_t before = benchsupport::HeapLive();
    benchsupport::ResetHeapPeak();
    for (long i = 0; i < count; ++i) {
      AcDbObjectId blockId;
      if (gm::cad::wmf::MakeMetafileBlock(&db, picture, blockId) != Acad::eOk) {
        state.SkipWithError("a metafile block could not be made");
        return;
      }
    }
    peak = benchsupport::HeapPeak() - before;
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / kMB;
  state.counters["blocks/s"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK_CAPTURE(BM_HostileWorkbook, StringBomb400MB, "string_bomb.xlsx", 400)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HostileWorkbook, String100MBIn45Cells, "shared_by_many.xlsx", 100)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HostileWorkbook, MillionRows, "million_rows.xlsx", 1048576)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HostileWorkbook, AllColumns, "all_columns.xlsx", 16384)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HostileWorkbook, Styles64000, "many_styles.xlsx", 64000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HostileWorkbook, Formula100000, "long_formula.xlsx", 100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HostileDrawing, Value1GB, "long_value.dxf", 1024)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HostileDrawing, MillionLines, "tiny_entities.dxf", 1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HostileDrawing, Blocks10000Deep, "nested_blocks.dxf", 10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ManyRuns, Runs2000, "many_runs.xlsx", 2000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ManyRuns, Runs4000, "many_runs.xlsx", 4000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ManyRuns, Runs32767, "many_runs.xlsx", 32767)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MetafileBlocks, Shapes100, 100)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MetafileBlocks, Shapes1000, 1000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MetafileBlocks, Shapes10000, 10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // pugixml's trees count as heap too.
  pugi::set_memory_management_functions(benchsupport::CountedMalloc, benchsupport::CountedFree);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
