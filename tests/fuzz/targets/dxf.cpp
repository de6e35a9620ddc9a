// Drawings (DXF) as other programs and users bring them. A drawing that reads is also written.
#include "FuzzTarget.h"

#include "DxfFile.h"

#include <arxHeaders.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto db = std::make_unique<AcDbDatabase>(false);
  std::string error;
  if (gm::cad::ReadDxf(gmfuzz::Text(data, size), db.get(), error) != Acad::eOk) return 0;
  std::string written;
  gm::cad::WriteDxf(db.get(), written, error);
  return 0;
}

namespace {

void Append(AcDbBlockTableRecord* block, AcDbEntity* entity) {
  AcDbObjectId id;
  if (block->appendAcDbEntity(id, entity) != Acad::eOk) {
    delete entity;
    return;
  }
  entity->close();
}

std::string Written(AcDbDatabase* db) {
  std::string text, error;
  if (gm::cad::WriteDxf(db, text, error) != Acad::eOk) {
    std::fprintf(stderr, "the seed drawing cannot be written: %s\n", error.c_str());
    std::exit(1);
  }
  return text;
}

}  // namespace

void gmfuzz::MakeSeeds(Seeds& seeds) {
  auto empty = std::make_unique<AcDbDatabase>();
  seeds.Add("empty.dxf", Written(empty.get()));

  auto db = std::make_unique<AcDbDatabase>();
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) std::exit(1);
  Append(space, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, -50, 0)));
  auto* polyline = new AcDbPolyline;
  polyline->addVertexAt(0, AcGePoint2d(0, 0), 0, 1, 2);
  polyline->addVertexAt(1, AcGePoint2d(50, 0), 0.4);
  polyline->addVertexAt(2, AcGePoint2d(60, -10));
  polyline->setClosed(true);
  Append(space, polyline);
  Append(space, new AcDbText(AcGePoint3d(1, 2, 0), u"Caret ^ and tab\there", db->textstyle(), 2.5, 0.3));
  auto* mtext = new AcDbMText;
  mtext->setContents(u"{\\fArial|b1|i0|c0|p34;Bold} \\{literal\\} \\S1^2; \u65e5\u672c\\Pnext");
  mtext->setLocation(AcGePoint3d(3, -4, 0));
  mtext->setWidth(120);
  Append(space, mtext);
  Append(space, new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(0, -5, 0), AcGePoint3d(10, -5, 0)));
  auto* hatch = new AcDbHatch;
  hatch->setPattern(AcDbHatch::kPreDefined, u"SOLID");
  AcGePoint2dArray corners;
  AcGeDoubleArray bulges;
  for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, -5}, {0, -5}, {0, 0}}) {
    corners.append(AcGePoint2d(x, y));
    bulges.append(0.0);
  }
  hatch->appendLoop(AcDbHatch::kExternal, corners, bulges);
  hatch->evaluateHatch();
  Append(space, hatch);
  Append(space, new AcDbCircle(AcGePoint3d(60, -30, 0), AcGeVector3d::kZAxis, 5));
  Append(space, new AcDbArc(AcGePoint3d(60, -30, 0), 7, 0.25, 2.5));
  Append(space, new AcDbEllipse(AcGePoint3d(30, -30, 0), AcGeVector3d::kZAxis, AcGeVector3d(20, 0, 0), 0.4, 0.5, 2.0));
  resbuf* xdata = acutBuildList(1001, u"ACAD", 1000, u"text", 1002, u"{", 1070, 4, 1040, 0.5, 1002, u"}", 0);
  space->setXData(xdata);
  acutRelRb(xdata);
  space->close();
  seeds.Add("entities.dxf", Written(db.get()));
}
