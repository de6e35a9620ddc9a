// Writing and reading a large drawing file: 100,000 lines and 20,000 multiline texts
// written as the table renderer writes cell texts (inline font codes, a fifth of them
// wrapped over two or three paragraphs, a tenth with a bold run).
//   BM_WriteDxf  saving the drawing (dxfOut: build the file, write it, flush it to the
//                disk, move it into place); Time is wall-clock, CPU the work itself.
//   BM_FlushDxf  writing the same number of bytes to a file and flushing it to the disk:
//                the part of BM_WriteDxf's time that is the disk's, not the writer's.
//   BM_ReadDxf   opening the file into a new database; peak_MB is the highest heap while
//                opening (above the heap before), drawing_MB what the open drawing holds,
//                peak_per_file the peak as a multiple of the file's size (the reader reads
//                a record at a time: under 2).
//   BM_SaveMemory/N  the heap while saving N times the drawing: drawing_MB is what the
//                drawing holds before the save, peak_MB the highest heap during the save
//                (both above the heap before the drawing was made), extra_MB what the save
//                added. Saving streams the file, so a larger drawing adds no more:
//                peak(4) <= 1.1 x peak(1) + drawing(4) - drawing(1). The heap is counted
//                by this program's operator new (every C++ allocation of the host).
//   BM_SaveTables/0 and /1  a drawing of 100 table blocks of 1,000 lines each, every one
//                inserted once: written whole (dxfOut, /0) and saved as the host saves
//                (saveAs, /1), which first looks for the anonymous blocks nothing refers
//                to. Both write the same file; the difference is that search.
//   BM_MoveToTop/N  moving N of a block's 2N entities to the top of the draw order at
//                once, as the table renderer does with the joined border polylines; the
//                time per entity stays flat as N grows.
// bench/compare/dxf.py sets these beside ezdxf doing the same work.
#include <arxHeaders.h>
#include <benchmark/benchmark.h>
#include <gm/SafeFileWrite.h>
#include <gm/Utf.h>

#include "HeapCounter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kLines = 100000;
constexpr int kTexts = 20000;

std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

// The contents the renderer gives the text of cell `i`.
std::u16string CellContents(int i) {
  const std::string font = "\\fArial|b0|i0|c0|p34;";
  std::string text = font + "Item R" + std::to_string(i / 20 + 1) + "C" + std::to_string(i % 20 + 1);
  if (i % 5 == 0) text += "\\Psecond line of a wrapped description" + std::string(i % 10 == 0 ? "\\Pand a third" : "");
  if (i % 10 == 3) text = font + "{\\fArial|b1|i0|c0|p34;Bold} and plain " + std::to_string(i);
  return gm::FromUtf8(text);
}

// scale times the lines and texts.
std::unique_ptr<AcDbDatabase> BuildDrawing(int scale = 1) {
  auto pDb = std::make_unique<AcDbDatabase>();
  AcDbBlockTableRecord* pSpace = nullptr;
  if (acdbOpenObject(pSpace, pDb->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return nullptr;
  for (int i = 0; i < kLines * scale; ++i) {
    auto* pLine = new AcDbLine(AcGePoint3d(i * 0.5, (i % 100) * 0.25, 0), AcGePoint3d(i * 0.5 + 0.5, (i % 100) * 0.25, 0));
    pLine->setColorIndex(static_cast<Adesk::UInt16>(1 + i % 255));
    pSpace->appendAcDbEntity(pLine);
    pLine->close();
  }
  for (int i = 0; i < kTexts * scale; ++i) {
    auto* pText = new AcDbMText();
    pText->setLocation(AcGePoint3d(i % 20 * 30.0, -(i / 20) * 8.0, 0));
    pText->setTextHeight(2.5);
    pText->setWidth(28.0);
    pText->setAttachment(AcDbMText::kTopLeft);
    pText->setContents(CellContents(i).c_str());
    pSpace->appendAcDbEntity(pText);
    pText->close();
  }
  pSpace->close();
  return pDb;
}

AcDbDatabase& Drawing() {
  static std::unique_ptr<AcDbDatabase> pDb = BuildDrawing();
  return *pDb;
}

void BM_WriteDxf(benchmark::State& state) {
  AcDbDatabase& db = Drawing();
  const std::u16string path = gm::FromUtf8(TempPath("bench_dxf_write.dxf"));
  size_t bytes = 0;
  for (auto _ : state) {
    if (db.dxfOut(path.c_str()) != Acad::eOk) state.SkipWithError("dxfOut failed");
    bytes += std::filesystem::file_size(gm::ToUtf8(path));
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  std::remove(gm::ToUtf8(path).c_str());
}
BENCHMARK(BM_WriteDxf)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_FlushDxf(benchmark::State& state) {
  const std::u16string drawing = gm::FromUtf8(TempPath("bench_dxf_size.dxf"));
  Drawing().dxfOut(drawing.c_str());
  const std::string bytes(std::filesystem::file_size(gm::ToUtf8(drawing)), 'x');
  std::remove(gm::ToUtf8(drawing).c_str());
  const std::string path = TempPath("bench_dxf_flush.bin");
  std::string error;
  for (auto _ : state)
    if (!gm::WriteFileSafely(path, bytes, error)) state.SkipWithError(error.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(bytes.size()) * state.iterations());
  std::remove(path.c_str());
}
BENCHMARK(BM_FlushDxf)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_ReadDxf(benchmark::State& state) {
  const std::u16string path = gm::FromUtf8(TempPath("bench_dxf_read.dxf"));
  Drawing().dxfOut(path.c_str());
  const size_t size = std::filesystem::file_size(gm::ToUtf8(path));
  size_t peak = 0, held = 0;
  for (auto _ : state) {
    const size_t before = benchsupport::HeapLive();
    benchsupport::ResetHeapPeak();
    AcDbDatabase db(false);
    if (db.readDwgFile(path.c_str()) != Acad::eOk) state.SkipWithError(gm::ToUtf8(db.dxfErrorText()).c_str());
    peak = std::max(peak, benchsupport::HeapPeak() - before);
    held = benchsupport::HeapLive() - before;
  }
  constexpr double kMB = 1024.0 * 1024.0;
  state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
  state.counters["file_MB"] = benchmark::Counter(static_cast<double>(size) / kMB);
  state.counters["peak_MB"] = benchmark::Counter(static_cast<double>(peak) / kMB);
  state.counters["drawing_MB"] = benchmark::Counter(static_cast<double>(held) / kMB);
  state.counters["peak_per_file"] = benchmark::Counter(static_cast<double>(peak) / static_cast<double>(size));
  std::remove(gm::ToUtf8(path).c_str());
}
BENCHMARK(BM_ReadDxf)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_SaveMemory(benchmark::State& state) {
  constexpr double kMB = 1024.0 * 1024.0;
  const size_t empty = benchsupport::HeapLive();
  std::unique_ptr<AcDbDatabase> pDb = BuildDrawing(static_cast<int>(state.range(0)));
  if (!pDb) return state.SkipWithError("the drawing could not be built");
  const std::u16string path = gm::FromUtf8(TempPath("bench_dxf_memory.dxf"));
  size_t before = 0, peak = 0;
  for (auto _ : state) {
    before = benchsupport::HeapLive();
    benchsupport::ResetHeapPeak();
    if (pDb->dxfOut(path.c_str()) != Acad::eOk) state.SkipWithError("dxfOut failed");
    peak = benchsupport::HeapPeak();
  }
  state.counters["drawing_MB"] = benchmark::Counter(static_cast<double>(before - empty) / kMB);
  state.counters["peak_MB"] = benchmark::Counter(static_cast<double>(peak - empty) / kMB);
  state.counters["extra_MB"] = benchmark::Counter(static_cast<double>(peak - before) / kMB);
  std::remove(gm::ToUtf8(path).c_str());
}
BENCHMARK(BM_SaveMemory)->Arg(1)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);

// 100 anonymous blocks of 1,000 lines, each inserted once in model space.
std::unique_ptr<AcDbDatabase> BuildTables() {
  auto pDb = std::make_unique<AcDbDatabase>();
  AcDbBlockTable* pTable = nullptr;
  AcDbBlockTableRecord* pSpace = nullptr;
  if (pDb->getBlockTable(pTable, AcDb::kForWrite) != Acad::eOk) return nullptr;
  if (acdbOpenObject(pSpace, pDb->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return nullptr;
  for (int t = 0; t < 100; ++t) {
    auto* pBlock = new AcDbBlockTableRecord;
    pBlock->setName(u"*U");
    AcDbObjectId blockId;
    pTable->add(blockId, pBlock);
    for (int i = 0; i < 1000; ++i) {
      auto* pLine = new AcDbLine(AcGePoint3d(0, i, 0), AcGePoint3d(50, i, 0));
      pBlock->appendAcDbEntity(pLine);
      pLine->close();
    }
    pBlock->close();
    auto* pReference = new AcDbBlockReference(AcGePoint3d(t * 60.0, 0, 0), blockId);
    pSpace->appendAcDbEntity(pReference);
    pReference->close();
  }
  pSpace->close();
  pTable->close();
  return pDb;
}

void BM_SaveTables(benchmark::State& state) {
  static std::unique_ptr<AcDbDatabase> pDb = BuildTables();
  if (!pDb) return state.SkipWithError("the drawing could not be built");
  const std::u16string path = gm::FromUtf8(TempPath("bench_dxf_tables.dxf"));
  for (auto _ : state) {
    const Acad::ErrorStatus es = state.range(0) ? pDb->saveAs(path.c_str()) : pDb->dxfOut(path.c_str());
    if (es != Acad::eOk) state.SkipWithError("the save failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(std::filesystem::file_size(gm::ToUtf8(path))) * state.iterations());
  std::remove(gm::ToUtf8(path).c_str());
}
BENCHMARK(BM_SaveTables)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_MoveToTop(benchmark::State& state) {
  const int moved = static_cast<int>(state.range(0));
  AcDbDatabase db;
  AcDbBlockTableRecord* pSpace = nullptr;
  if (acdbOpenObject(pSpace, db.modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return state.SkipWithError("no space");
  AcDbObjectIdArray ids;
  for (int i = 0; i < 2 * moved; ++i) {
    auto* pLine = new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0));
    AcDbObjectId id;
    pSpace->appendAcDbEntity(id, pLine);
    pLine->close();
    if (i % 2 == 0) ids.append(id);
  }
  auto* pTable = new AcDbSortentsTable;
  pTable->setBlockId(db.modelSpaceId());
  AcDbObjectId tableId;
  db.addAcDbObject(tableId, pTable);
  pSpace->close();
  for (auto _ : state)
    if (pTable->moveToTop(ids) != Acad::eOk) state.SkipWithError("moveToTop failed");
  pTable->close();
  state.SetItemsProcessed(static_cast<int64_t>(moved) * state.iterations());
}
BENCHMARK(BM_MoveToTop)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
