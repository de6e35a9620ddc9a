// Cell texts: 20,000 cells (1000 x 20) in five fonts, a third of them with character
// runs (a bold run and a superscript), every fifth wrapping and every seventh rotated.
// DrawCellTexts measures the whole text pass (contents, layout, placement, fitting of
// long words, overflow) with inline fonts, and with font-map styles exploded into
// single-line texts. LayOutAndExplode measures the MText engine alone on the same
// contents: actual width, extents and explode of every text.
#include <CGridmere.h>
#include <ExcelConstants.h>
#include <GMUtiAcad.h>
#include <UtiFunc.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbmtext.h>

#include "GridCells.h"
#include "ScratchPlatform.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 1000, kCols = 20;

const LPCTSTR kFonts[] = {_T("Arial"), _T("Times New Roman"), _T("Calibri"), _T("Courier New"), _T("MS Gothic")};
const LPCTSTR kTexts[] = {_T("Total"), _T("Net amount 1,234.50"), _T("Remarks on the delivery of 12 parts"),
                          _T("m2 per unit"), _T("\u5408\u8A08\u91D1\u984D"), _T("Supercalifragilistic")};

void FillTable(CGridmere& table, int nUseFontOpt) {
  table.GetSetup().UseFontOpt = nUseFontOpt;
  table.GetSetup().TextObjOpt = 1;
  for (int j = 0; j < kRows; ++j) {
    CGridmereRow row;
    for (int k = 0; k < kCols; ++k) {
      const int n = j * kCols + k;
      CGridCell cell = benchsupport::MakeGridCell(j, k, 40, 12);
      const CString strText = kTexts[n % 6];
      cell.SetText(strText);
      CGridFont& font = cell.GetFont();
      font.SetName(kFonts[n % 5]);
      font.SetSize(2.5);
      font.SetBold(n % 4 == 0);
      if (n % 3 == 0) {
        CString strRuns;
        strRuns.Format(_T("%s|b1|i0|s0|0:%s|b0|i0|s2|1:%s|b0|i1|s0|%d"), kFonts[n % 5], kFonts[n % 5], kFonts[(n + 1) % 5],
                       strText.GetLength() - 1);
        font.GetRuns().Parse(strRuns);
      }
      cell.SetHorizontalAlignment(n % 2 ? xlHAlignLeft : xlHAlignRight);
      cell.SetVerticalAlignment(xlVAlignCenter);
      cell.SetWrapText(n % 5 == 0);
      cell.SetOrientation(n % 7 == 0 ? xlUpward : n % 7 == 1 ? 30 : xlHorizontal);
      row.Add(cell);
    }
    table.GetRows().Add(row);
  }
}

void DrawCellTexts(benchmark::State& state) {
  benchsupport::ScratchPlatformFolder();
  const int nUseFontOpt = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto pDb = std::make_unique<AcDbDatabase>();
    acdbHostApplicationServices()->setWorkingDatabase(pDb.get());
    auto pTable = std::make_unique<CGridmere>();
    FillTable(*pTable, nUseFontOpt);
    CurrentSetup = &pTable->GetSetup();
    AcDbObjectId blockId;
    if (CUtiFunc::CreateAnonymousBlock(blockId) != Acad::eOk) state.SkipWithError("no block");
    state.ResumeTiming();

    CGMUtiAcad::DrawCellTexts(*pTable, blockId);

    state.PauseTiming();
    pTable.reset();
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    pDb.reset();
    state.ResumeTiming();
  }
  state.counters["texts/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRows * kCols, benchmark::Counter::kIsRate);
}
// UseFontOpt: 1 inline fonts and runs, 0 font-map styles exploded into single-line texts.
BENCHMARK(DrawCellTexts)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void LayOutAndExplode(benchmark::State& state) {
  benchsupport::ScratchPlatformFolder();
  auto pDb = std::make_unique<AcDbDatabase>();
  acdbHostApplicationServices()->setWorkingDatabase(pDb.get());
  // The contents the text pass writes, taken from a drawn table.
  struct Drawn {
    std::u16string contents;
    double height, width, rotation;
    AcDbMText::AttachmentPoint attachment;
    AcGePoint3d location;
  };
  std::vector<Drawn> texts;
  {
    CGridmere table;
    FillTable(table, 1);
    CurrentSetup = &table.GetSetup();
    AcDbObjectId blockId;
    CUtiFunc::CreateAnonymousBlock(blockId);
    CGMUtiAcad::DrawCellTexts(table, blockId);
    AcDbBlockTableRecord* pBlock = nullptr;
    acdbOpenObject(pBlock, blockId, AcDb::kForRead);
    AcDbBlockTableRecordIterator* pIterator = nullptr;
    pBlock->newIterator(pIterator);
    for (; !pIterator->done(); pIterator->step()) {
      AcDbEntity* pEntity = nullptr;
      if (pIterator->getEntity(pEntity, AcDb::kForRead) != Acad::eOk) continue;
      if (const AcDbMText* pDrawn = AcDbMText::cast(pEntity))
        texts.push_back({pDrawn->contentsConst(), pDrawn->textHeight(), pDrawn->width(), pDrawn->rotation(),
                         pDrawn->attachment(), pDrawn->location()});
      pEntity->close();
    }
    delete pIterator;
    pBlock->close();
    CurrentSetup = nullptr;
  }
  int64_t nPieces = 0;
  for (auto _ : state) {
    for (const Drawn& drawn : texts) {
      // A new text each time, so that every text is laid out.
      AcDbMText text;
      text.setContents(drawn.contents.c_str());
      text.setTextHeight(drawn.height);
      text.setWidth(drawn.width);
      text.setAttachment(drawn.attachment);
      text.setRotation(drawn.rotation);
      text.setLocation(drawn.location);
      benchmark::DoNotOptimize(text.actualWidth());
      AcDbExtents extents;
      text.getGeomExtents(extents);
      AcDbVoidPtrArray parts;
      text.explode(parts);
      nPieces += parts.length();
      for (void* p : parts) delete static_cast<AcDbEntity*>(p);
    }
  }
  state.counters["texts/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * texts.size(), benchmark::Counter::kIsRate);
  state.counters["pieces/text"] = static_cast<double>(nPieces) / (state.iterations() * texts.size());
  texts.clear();
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}
BENCHMARK(LayOutAndExplode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
