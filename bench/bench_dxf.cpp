// Writing and reading a large drawing file: 100,000 lines and 20,000 multiline texts
// written as the table renderer writes cell texts (inline font codes, a fifth of them
// wrapped over two or three paragraphs, a tenth with a bold run).
//   BM_WriteDxf  saving the drawing (dxfOut: build the file, write it, flush it to the
//                disk, move it into place); Time is wall-clock, CPU the work itself.
//   BM_FlushDxf  writing the same number of bytes to a file and flushing it to the disk:
//                the part of BM_WriteDxf's time that is the disk's, not the writer's.
//   BM_ReadDxf   opening the file into a new database.
// bench/compare/dxf.py sets these beside ezdxf doing the same work.
#include <arxHeaders.h>
#include <benchmark/benchmark.h>
#include <gm/SafeFileWrite.h>
#include <gm/Utf.h>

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

std::unique_ptr<AcDbDatabase> BuildDrawing() {
  auto pDb = std::make_unique<AcDbDatabase>();
  AcDbBlockTableRecord* pSpace = nullptr;
  if (acdbOpenObject(pSpace, pDb->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return nullptr;
  for (int i = 0; i < kLines; ++i) {
    auto* pLine = new AcDbLine(AcGePoint3d(i * 0.5, (i % 100) * 0.25, 0), AcGePoint3d(i * 0.5 + 0.5, (i % 100) * 0.25, 0));
    pLine->setColorIndex(static_cast<Adesk::UInt16>(1 + i % 255));
    pSpace->appendAcDbEntity(pLine);
    pLine->close();
  }
  for (int i = 0; i < kTexts; ++i) {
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
  for (auto _ : state) {
    AcDbDatabase db(false);
    if (db.readDwgFile(path.c_str()) != Acad::eOk) state.SkipWithError(gm::ToUtf8(db.dxfErrorText()).c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
  std::remove(gm::ToUtf8(path).c_str());
}
BENCHMARK(BM_ReadDxf)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
