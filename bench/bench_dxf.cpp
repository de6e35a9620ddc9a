// Writing and reading a large drawing file: 100,000 lines and 20,000 texts.
#include <arxHeaders.h>
#include <benchmark/benchmark.h>
#include <gm/Utf.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

std::unique_ptr<AcDbDatabase> BuildDrawing() {
  auto pDb = std::make_unique<AcDbDatabase>();
  AcDbBlockTableRecord* pSpace = nullptr;
  acdbOpenObject(pSpace, pDb->modelSpaceId(), AcDb::kForWrite);
  for (int i = 0; i < 100000; ++i) {
    auto* pLine = new AcDbLine(AcGePoint3d(i * 0.5, (i % 100) * 0.25, 0), AcGePoint3d(i * 0.5 + 0.5, (i % 100) * 0.25, 0));
    pLine->setColorIndex(static_cast<Adesk::UInt16>(1 + i % 255));
    pSpace->appendAcDbEntity(pLine);
    pLine->close();
  }
  for (int i = 0; i < 20000; ++i) {
    const std::u16string text = gm::FromUtf8("Cell R" + std::to_string(i / 50) + "C" + std::to_string(i % 50));
    auto* pText = new AcDbText(AcGePoint3d(i % 50 * 3.0, -(i / 50) * 1.0, 0), text.c_str());
    pText->setHeight(0.2);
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
BENCHMARK(BM_WriteDxf)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_ReadDxf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
