// The link data of tables in drawings anyone may have written: the marker, path, sheet,
// range and date, the settings record, the font map record, and the upgrade of older
// tables, read from every block of a drawing that reads; the drawing is then written.
#include "FuzzTarget.h"

#include "DxfFile.h"

#include <CGridmere.h>
#include <CRegistry.h>
#include <GMUtiAcadLink.h>
#include <GridmereKeys.h>
#include <UtiFunc.h>
#include <arxHeaders.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void ReadLinks(AcDbDatabase* pDb) {
  std::vector<AcDbObjectId> blocks;
  AcDbBlockTable* pTable = nullptr;
  if (pDb->getBlockTable(pTable, AcDb::kForRead) != Acad::eOk) return;
  AcDbBlockTableIterator* pIterator = nullptr;
  if (pTable->newIterator(pIterator) == Acad::eOk) {
    for (; !pIterator->done(); pIterator->step()) {
      AcDbObjectId id;
      if (pIterator->getRecordId(id) == Acad::eOk) blocks.push_back(id);
    }
    delete pIterator;
  }
  pTable->close();
  for (AcDbObjectId id : blocks) {
    AcDbBlockTableRecord* pBlock = nullptr;
    if (acdbOpenObject(pBlock, id, AcDb::kForWrite) != Acad::eOk) continue;
    xlslinkinfo link;
    ReadTableLink(pBlock, link);
    GridmereSetup setup;
    LoadTableSettings(pBlock, &setup);
    LoadTableFontMap(pBlock, &setup);
    UpgradeLegacyTable(pBlock);
    pBlock->close();
  }
}

// The drawing as a fresh working database for the body.
template <class Body>
void WithDrawing(AcDbDatabase* pDb, Body body) {
  static const bool rooted = (CRegistry::SetRoot(HKEY_CURRENT_USER, kGridmereCompany), true);
  (void)rooted;
  acdbHostApplicationServices()->setWorkingDatabase(pDb);
  body();
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto db = std::make_unique<AcDbDatabase>(false);
  std::string error;
  if (gm::cad::ReadDxf(gmfuzz::Text(data, size), db.get(), error) != Acad::eOk) return 0;
  WithDrawing(db.get(), [&] {
    ReadLinks(db.get());
    std::string written;
    gm::cad::WriteDxf(db.get(), written, error);
  });
  return 0;
}

namespace {

std::string Written(AcDbDatabase* pDb) {
  std::string text, error;
  if (gm::cad::WriteDxf(pDb, text, error) != Acad::eOk) {
    std::fprintf(stderr, "the seed drawing cannot be written: %s\n", error.c_str());
    std::exit(1);
  }
  return text;
}

void Need(bool done, const char* what) {
  if (done) return;
  std::fprintf(stderr, "the seed drawing cannot be made: %s\n", what);
  std::exit(1);
}

}  // namespace

void gmfuzz::MakeSeeds(Seeds& seeds) {
  auto db = std::make_unique<AcDbDatabase>();
  WithDrawing(db.get(), [&] {
    // A linked table with its settings and its own font map.
    CGridmere table;
    GridmereSetup& setup = table.GetSetup();
    setup.UseFontOpt = 0;
    setup.BorderLayer = _T("Grid");
    setup.FontMap.AddFontMap(_T("Arial"), _T("Bold"), _T("Standard"), _T("Notes"));
    setup.FontMap.AddFontMap(_T("MS Gothic"), _T("Regular"), _T("*Active Text Style*"), _T(""));
    CurrentSetup = &setup;
    xlslinkinfo link;
    link.WorkbookPath = _T("/data/books/t.xlsx");
    link.Worksheet = _T("Sheet1");
    link.Range = _T("$A$1:$C$4");
    link.LinkDate.SetDateTime(2026, 3, 14, 15, 9, 26);
    AcDbObjectId linkedId, legacyId;
    Need(CUtiFunc::CreateAnonymousBlock(linkedId) == Acad::eOk, "a block");
    AcDbBlockTableRecord* pBlock = nullptr;
    Need(acdbOpenObject(pBlock, linkedId, AcDb::kForWrite) == Acad::eOk, "opening the block");
    Need(WriteTableLink(pBlock, link), "the link");
    pBlock->close();
    CurrentSetup = nullptr;

    // A table of the older format: its marker record, an MText and a polyline.
    Need(CUtiFunc::CreateAnonymousBlock(legacyId) == Acad::eOk, "a block");
    Need(acdbOpenObject(pBlock, legacyId, AcDb::kForWrite) == Acad::eOk, "opening the block");
    auto* pText = new AcDbMText;
    pText->setContents(_T("Item"));
    pText->setLayer(_T("0"));
    Need(!CUtiFunc::AppendEntity(pText, pBlock).isNull(), "the text");
    auto* pLine = new AcDbPolyline;
    pLine->addVertexAt(0, AcGePoint2d(0, 0));
    pLine->addVertexAt(1, AcGePoint2d(10, 0));
    Need(!CUtiFunc::AppendEntity(pLine, pBlock).isNull(), "the polyline");
    CMemFile empty;
    Need(CUtiFunc::WriteXrecordChunks(pBlock, &empty, kLegacyTableRecord), "the marker record");
    pBlock->close();
  });
  seeds.Add("tables.dxf", Written(db.get()));
}
