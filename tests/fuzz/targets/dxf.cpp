// Drawings (DXF) as other programs and users bring them. A drawing that reads has the
// extents of its model space taken and is written.
#include "FuzzTarget.h"

#include "DxfFile.h"

#include <arxHeaders.h>
#include <dbtable.h>
#include <dbwipe.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

// Reads the input as a drawing into a bare database, walks model space for extents and writes the
// database out. A drawing that is refused ends the run quietly, and nothing is compared
// afterwards: what counts is that the calls come back. MakeSeeds builds most seeds through the
// object API and turns them into text with Written, then edits two of those texts and adds two
// typed by hand for layouts of other origin. Objects opened for writing are closed before their
// drawing is written.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // No default drawing is built here, since the tables and model space are to come from the input.
  auto db = std::make_unique<AcDbDatabase>(false);
  std::string error;
  if (gm::cad::ReadDxf(gmfuzz::Text(data, size), db.get(), error) != Acad::eOk) return 0;
  // The extents of what model space holds: a walk through every block it inserts.
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead) == Acad::eOk) {
    AcDbBlockTableRecordIterator* it = nullptr;
    if (space->newIterator(it) == Acad::eOk) {
      for (; !it->done(); it->step()) {
        AcDbEntity* entity = nullptr;
        // An entity that does not open is passed over; continue still runs step(), so the walk
        // moves on.
        if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
        AcDbExtents extents;
        // The status is ignored because an entity without extents is no failure. The entity must
        // still be closed afterwards.
        entity->getGeomExtents(extents);
        entity->close();
      }
      // The caller owns the iterator that newIterator makes.
      delete it;
    }
    space->close();
  }
  std::string written;
  gm::cad::WriteDxf(db.get(), written, error);
  return 0;
}

namespace {

// Takes over the entity either way. Once appended it belongs to the database and is only closed;
// if appending fails nobody else owns it, so it is deleted. Callers must not use the pointer
// afterwards. The block has to be open for writing and stays open.
void Append(AcDbBlockTableRecord* block, AcDbEntity* entity) {
  AcDbObjectId id;
  if (block->appendAcDbEntity(id, entity) != Acad::eOk) {
    delete entity;
    return;
  }
  entity->close();
}

// Ends the program when writing fails, so that an empty or partial text never becomes a seed.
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
  // The last three numbers are the bulge and the start and end widths, so the first segment is
  // straight and widens from 1 to 2.
  polyline->addVertexAt(0, AcGePoint2d(0, 0), 0, 1, 2);
  // A bulge is the tangent of a quarter of the arc's angle: 0.4 gives 4 * atan(0.4), about 87
  // degrees, on the way to (60, -10).
  polyline->addVertexAt(1, AcGePoint2d(50, 0), 0.4);
  polyline->addVertexAt(2, AcGePoint2d(60, -10));
  polyline->setClosed(true);
  Append(space, polyline);
  // DXF spells control characters with a caret, so both the literal caret and the tab need
  // escaping in the file.
  Append(space, new AcDbText(AcGePoint3d(1, 2, 0), u"Caret ^ and tab\there", db->textstyle(), 2.5, 0.3));
  auto* mtext = new AcDbMText;
  mtext->setContents(u"{\\fArial|b1|i0|c0|p34;Bold} \\{literal\\} \\S1^2; \u65e5\u672c\\Pnext");
  mtext->setLocation(AcGePoint3d(3, -4, 0));
  mtext->setWidth(120);
  Append(space, mtext);
  // A solid takes its corners in zigzag order: the third lies below the first, not next to the
  // second. Going round the rectangle instead would give a bow tie.
  Append(space, new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(0, -5, 0), AcGePoint3d(10, -5, 0)));
  auto* hatch = new AcDbHatch;
  hatch->setPattern(AcDbHatch::kPreDefined, u"SOLID");
  AcGePoint2dArray corners;
  AcGeDoubleArray bulges;
  // The first corner is repeated to close the loop, and each corner gets a bulge, 0 for a straight
  // edge.
  for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, -5}, {0, -5}, {0, 0}}) {
    corners.append(AcGePoint2d(x, y));
    bulges.append(0.0);
  }
  hatch->appendLoop(AcDbHatch::kExternal, corners, bulges);
  hatch->evaluateHatch();
  Append(space, hatch);
  Append(space, new AcDbCircle(AcGePoint3d(60, -30, 0), AcGeVector3d::kZAxis, 5));
  Append(space, new AcDbArc(AcGePoint3d(60, -30, 0), 7, 0.25, 2.5));
  // The major axis is 20 long and the ratio 0.4, which makes the minor one 8. The arc runs from
  // 0.5 to 2.0 radians.
  Append(space, new AcDbEllipse(AcGePoint3d(30, -30, 0), AcGeVector3d::kZAxis, AcGeVector3d(20, 0, 0), 0.4, 0.5, 2.0));
  // Extended data starts with its application name (1001) and needs its 1002 braces in pairs. The
  // final 0 ends the argument list.
  resbuf* xdata = acutBuildList(1001, u"ACAD", 1000, u"text", 1002, u"{", 1070, 4, 1040, 0.5, 1002, u"}", 0);
  space->setXData(xdata);
  // The list remains the caller's after setXData and is released here.
  acutRelRb(xdata);
  space->close();
  seeds.Add("entities.dxf", Written(db.get()));

  // Wipeouts: a polygon as this host writes it, and the same area given by two corners
  // (boundary type 1), as other programs may write it.
  auto wiped = std::make_unique<AcDbDatabase>();
  if (acdbOpenObject(space, wiped->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) std::exit(1);
  auto* wipeout = new AcDbWipeout;
  AcGePoint2dArray area;
  for (auto [x, y] : {std::pair{0, 0}, {4, 0}, {4, 2}, {0, 2}}) area.append(AcGePoint2d(x, y));
  if (wipeout->setFrom(AcGePoint3d(1, 1, 0), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, area) != Acad::eOk)
    std::exit(1);
  Append(space, wipeout);
  Append(space, new AcDbLine(AcGePoint3d(0, 2, 0), AcGePoint3d(6, 2, 0)));
  space->close();
  const std::string polygon = Written(wiped.get());
  seeds.Add("wipeout.dxf", polygon);
  const std::string boundary = " 71\r\n2\r\n 91\r\n5\r\n";
  // The range to replace runs from the boundary type up to the next group 290, which is kept. The
  // count of 5 searched for is the four corners and the closing one.
  const size_t at = polygon.find(boundary), end = polygon.find("290\r\n", at);
  if (at == std::string::npos || end == std::string::npos) {
    std::fprintf(stderr, "the wipeout seed has no polygon boundary\n");
    std::exit(1);
  }
  std::string twoCorners = polygon;
  // The two points are opposite corners in the image's own units, from -0.5 to 0.5 on both axes,
  // so they span the whole area.
  twoCorners.replace(at, end - at, " 71\r\n1\r\n 91\r\n2\r\n 14\r\n-0.5\r\n 24\r\n-0.5\r\n 14\r\n0.5\r\n 24\r\n0.5\r\n");
  seeds.Add("wipeout-two-corners.dxf", twoCorners);

  // A table over its own block, as this host writes it, and with one cell's text in a
  // value section as other programs write it.
  auto tabled = std::make_unique<AcDbDatabase>();
  if (acdbOpenObject(space, tabled->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) std::exit(1);
  auto* table = new AcDbTable;
  if (table->setSize(2, 2) != Acad::eOk) std::exit(1);
  table->setTextString(0, 0, u"Title");
  table->setTextString(1, 1, u"=A1*2");
  Append(space, table);
  space->close();
  const std::string cells = Written(tabled.get());
  seeds.Add("table.dxf", cells);
  const std::string formula = "  1\r\n=A1*2\r\n";
  // Cell (1, 1) alone holds this text, so the first match is the right one.
  const size_t formulaAt = cells.find(formula);
  if (formulaAt == std::string::npos) {
    std::fprintf(stderr, "the table seed has no formula cell\n");
    std::exit(1);
  }
  std::string valued = cells;
  valued.replace(formulaAt, formula.size(),
                 " 92\r\n0\r\n301\r\nCELL_VALUE\r\n 93\r\n6\r\n 90\r\n4\r\n  1\r\n=A1*2\r\n 94\r\n0\r\n"
                 "300\r\n\r\n302\r\n####\r\n304\r\nACVALUE_END\r\n");
  seeds.Add("table-value-section.dxf", valued);

  // Blocks that insert each other (A inserts B, B inserts A) and one that inserts itself.
  auto cyclic = std::make_unique<AcDbDatabase>();
  AcDbBlockTable* blocks = nullptr;
  if (cyclic->getBlockTable(blocks, AcDb::kForWrite) != Acad::eOk) std::exit(1);
  AcDbObjectId ids[3];
  AcDbBlockTableRecord* records[3] = {};
  const ACHAR* names[3] = {u"A", u"B", u"SELF"};
  // All three blocks are added before any is filled, because an insert needs the id of its target
  // and A refers to B, which comes later. The records stay open for that second pass.
  for (int i = 0; i < 3; ++i) {
    records[i] = new AcDbBlockTableRecord;
    records[i]->setName(names[i]);
    if (blocks->add(ids[i], records[i]) != Acad::eOk) std::exit(1);
  }
  blocks->close();
  // Entry i is the block that block i inserts: 0 to 1, 1 to 0, and 2 to itself.
  const int inserted[3] = {1, 0, 2};
  for (int i = 0; i < 3; ++i) {
    Append(records[i], new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, i, 0)));
    Append(records[i], new AcDbBlockReference(AcGePoint3d(20, 0, 0), ids[inserted[i]]));
    records[i]->close();
  }
  if (acdbOpenObject(space, cyclic->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) std::exit(1);
  // Inserting A reaches B through it, and the next line inserts SELF, so the extents walk enters
  // both kinds of cycle and has to end.
  Append(space, new AcDbBlockReference(AcGePoint3d(0, 0, 0), ids[0]));
  Append(space, new AcDbBlockReference(AcGePoint3d(0, 50, 0), ids[2]));
  space->close();
  seeds.Add("cyclic-blocks.dxf", Written(cyclic.get()));

  // R12 layouts, which are given handles, owners, subclasses and block records on reading:
  // one with handles, space blocks named $MODEL_SPACE, an insert with its attribute and a
  // polyline with its vertices; and a bare ENTITIES section without handles.
  seeds.Add("r12.dxf",
            "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  9\n$HANDSEED\n  5\n100\n  0\nENDSEC\n"
            "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLTYPE\n 70\n1\n  0\nLTYPE\n  5\n14\n  2\nCONTINUOUS\n"
            " 70\n0\n  3\nSolid line\n 72\n65\n 73\n0\n 40\n0.0\n  0\nENDTAB\n  0\nTABLE\n  2\nDIMSTYLE\n 70\n1\n"
            "  0\nDIMSTYLE\n105\n13\n  2\nSTANDARD\n 70\n0\n  5\nARROW\n  6\n\n  7\nDOT\n  0\nENDTAB\n  0\nENDSEC\n"
            "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  5\n20\n  8\n0\n  2\n$MODEL_SPACE\n 70\n0\n 10\n0\n 20\n0\n"
            " 30\n0\n  3\n$MODEL_SPACE\n  1\n\n  0\nENDBLK\n  5\n21\n  8\n0\n  0\nBLOCK\n  5\n24\n  8\n0\n"
            "  2\n_ARROW\n 70\n2\n 10\n0\n 20\n0\n 30\n0\n  3\n_ARROW\n  1\n\n  0\nPOLYLINE\n  5\n25\n  8\n0\n"
            " 66\n1\n 10\n0\n 20\n0\n 30\n0\n 70\n1\n  0\nVERTEX\n  5\n26\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n"
            "  0\nVERTEX\n  5\n27\n  8\n0\n 10\n1\n 20\n0.5\n 30\n0\n  0\nSEQEND\n  5\n29\n  8\n0\n"
            "  0\nATTDEF\n  5\n2A\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n1\n  1\n\n  3\nNumber?\n  2\nNO\n"
            " 70\n0\n  0\nENDBLK\n  5\n2B\n  8\n0\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
            "  0\nINSERT\n  5\n31\n  8\n0\n 66\n1\n  2\n_ARROW\n 10\n5\n 20\n5\n 30\n0\n 70\n2\n"
            "  0\nATTRIB\n  5\n32\n  8\n0\n 10\n5\n 20\n5\n 30\n0\n 40\n1\n  1\n42\n  2\nNO\n 70\n0\n"
            "  0\nSEQEND\n  5\n33\n  8\n0\n  0\nDIMENSION\n  5\n34\n  8\n0\n  2\n*D1\n 70\n1\n 10\n0\n 20\n0\n"
            " 13\n1\n 23\n0\n 14\n2\n 24\n0\n  0\nTEXT\n  5\n35\n 67\n1\n  8\n0\n 10\n0\n 20\n2\n 30\n0\n"
            " 40\n1\n  1\nText\n 73\n2\n1001\nACAD\n1000\nx\n  0\nENDSEC\n  0\nEOF\n");
  // The points have no z, and the circle names a layer, WALLS, that no table in the file defines.
  seeds.Add("entities-only.dxf",
            "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"
            "  0\nCIRCLE\n  8\nWALLS\n 10\n1\n 20\n1\n 40\n2\n  0\nENDSEC\n  0\nEOF\n");
}
