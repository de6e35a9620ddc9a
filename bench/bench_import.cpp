// The whole import road against a bare drawing write of what it draws.
//
// BM_WholeRoad: 20,000 styled cells (1,000 x 20, written by the tests' fixture script
// with xlsxwriter) imported from .xlsx into a saved DXF as a user does it: cadshell
// runs the create command, the stand-in Excel opens the workbook, the selection is
// sent by the add-in cell by cell, the plug-in draws the block and saves the drawing.
// Wall time of the whole cadshell process; peak_MB is its peak resident memory.
//
// BM_BareDxfWrite: the same lines, polylines and texts that the road drew (read back
// from its drawing) put into a new drawing and written as DXF by our own writer: the
// floor that the road is compared with.
#include <arxHeaders.h>
#include <benchmark/benchmark.h>
#include <gm/Utf.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Commands.h"
#include "ScratchPlatform.h"

namespace {

namespace fs = std::filesystem;

using benchsupport::RunCommand;
using benchsupport::ShellQuoted;

struct Setup {
  std::string folder;
  std::string workbook;
  std::string script;
  std::string drawing;
};

// A scratch platform folder with the add-in registered, the workbook and the script.
const Setup& TheSetup() {
  static const Setup setup = [] {
    Setup s;
    s.folder = benchsupport::ScratchPlatformFolder();
    benchsupport::RunSourceScript("tests/fixtures/xlsx/make_fixtures.py", {s.folder, "--bench", "1000", "20"});
    s.workbook = s.folder + "/bench.xlsx";
    RunCommand(ShellQuoted(std::string(GRIDMERE_BINARY_DIR) + "/bin/regsvr") + " " +
               ShellQuoted(std::string(GRIDMERE_BINARY_DIR) + "/lib/GridmereV19.so") + " > /dev/null");
    s.drawing = s.folder + "/bench.dxf";
    s.script = s.folder + "/import.scr";
    std::ofstream(s.script) << "VTP_GRIDMERE_CREATETABLE\n'XL OPEN " << s.workbook
                            << "\n'XL SELECT Bench!A1:T1000\n'XL CLICK Gridmere_RangeImport\n0,0\nSAVEAS\n\""
                            << s.drawing << "\"\nQUIT\n";
    return s;
  }();
  return setup;
}

void BM_WholeRoad(benchmark::State& state) {
  const Setup& s = TheSetup();
  const std::string command = ShellQuoted(std::string(GRIDMERE_BINARY_DIR) + "/bin/cadshell") + " --load " +
                              ShellQuoted(std::string(GRIDMERE_BINARY_DIR) + "/lib/Gridmere_V24.so") + " --script " +
                              ShellQuoted(s.script) + " < /dev/null > /dev/null 2>&1";
  for (auto _ : state) {
    fs::remove(s.drawing);
    RunCommand(command);
    if (!fs::exists(s.drawing)) state.SkipWithError("the drawing was not saved");
  }
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["cells"] = benchmark::Counter(20000.0 * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeRoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

struct Drawn {
  std::vector<std::pair<AcGePoint3d, AcGePoint3d>> lines;
  std::vector<std::vector<AcGePoint2d>> polylines;
  std::vector<std::pair<AcGePoint3d, std::u16string>> texts;
};

// What the road drew: the entities of the table block in its drawing.
const Drawn& WhatTheRoadDrew() {
  static const Drawn drawn = [] {
    const Setup& s = TheSetup();
    if (!fs::exists(s.drawing)) throw std::runtime_error("run BM_WholeRoad first");
    Drawn d;
    AcDbDatabase db(false);
    if (db.readDwgFile(gm::FromUtf8(s.drawing).c_str()) != Acad::eOk) throw std::runtime_error("cannot read");
    AcDbBlockTable* pTable = nullptr;
    db.getBlockTable(pTable, AcDb::kForRead);
    AcDbBlockTableIterator* pBlocks = nullptr;
    pTable->newIterator(pBlocks);
    for (; !pBlocks->done(); pBlocks->step()) {
      AcDbBlockTableRecord* pBlock = nullptr;
      if (pBlocks->getRecord(pBlock, AcDb::kForRead) != Acad::eOk) continue;
      AcDbBlockTableRecordIterator* pEntities = nullptr;
      pBlock->newIterator(pEntities);
      for (; !pEntities->done(); pEntities->step()) {
        AcDbEntity* pEntity = nullptr;
        if (pEntities->getEntity(pEntity, AcDb::kForRead) != Acad::eOk) continue;
        if (auto* pLine = AcDbLine::cast(pEntity)) {
          d.lines.emplace_back(pLine->startPoint(), pLine->endPoint());
        } else if (auto* pPolyline = AcDbPolyline::cast(pEntity)) {
          std::vector<AcGePoint2d> points(pPolyline->numVerts());
          for (unsigned i = 0; i < pPolyline->numVerts(); ++i) pPolyline->getPointAt(i, points[i]);
          d.polylines.push_back(std::move(points));
        } else if (auto* pText = AcDbMText::cast(pEntity)) {
          ACHAR* pszContents = pText->contents();
          d.texts.emplace_back(pText->location(), pszContents ? pszContents : u"");
          acutDelString(pszContents);
        }
        pEntity->close();
      }
      delete pEntities;
      pBlock->close();
    }
    delete pBlocks;
    pTable->close();
    return d;
  }();
  return drawn;
}

void BM_BareDxfWrite(benchmark::State& state) {
  const Drawn& drawn = WhatTheRoadDrew();
  const std::u16string path = gm::FromUtf8(TheSetup().folder + "/bare.dxf");
  if (drawn.texts.size() < 20000) state.SkipWithError("the road drew fewer texts than the workbook has cells");
  for (auto _ : state) {
    AcDbDatabase db;
    AcDbBlockTableRecord* pSpace = nullptr;
    acdbOpenObject(pSpace, db.modelSpaceId(), AcDb::kForWrite);
    for (const auto& [from, to] : drawn.lines) {
      auto* pLine = new AcDbLine(from, to);
      pSpace->appendAcDbEntity(pLine);
      pLine->close();
    }
    for (const auto& points : drawn.polylines) {
      auto* pPolyline = new AcDbPolyline(static_cast<unsigned>(points.size()));
      for (unsigned i = 0; i < points.size(); ++i) pPolyline->addVertexAt(i, points[i]);
      pSpace->appendAcDbEntity(pPolyline);
      pPolyline->close();
    }
    for (const auto& [at, contents] : drawn.texts) {
      auto* pText = new AcDbMText;
      pText->setLocation(at);
      pText->setContents(contents.c_str());
      pSpace->appendAcDbEntity(pText);
      pText->close();
    }
    pSpace->close();
    if (db.saveAs(path.c_str()) != Acad::eOk) state.SkipWithError("saveAs failed");
  }
  state.counters["lines"] = static_cast<double>(drawn.lines.size() + drawn.polylines.size());
  state.counters["texts"] = static_cast<double>(drawn.texts.size());
}
BENCHMARK(BM_BareDxfWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
