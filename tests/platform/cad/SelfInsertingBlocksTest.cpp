// Blocks that insert themselves, directly or through other blocks: a drawing file holding
// them opens with the loop's insert left out and said; a loop made in memory is walked
// once by the extents, the plot and the cloning, which ended in a stack overflow.
#include <dbidmap.h>
#include <gm/CadHost.h>
#include <gm/Plot.h>
#include <gm/Utf.h>
#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CadTestSupport.h"

namespace {

using gm::cad::plot::PlotDrawing;
using gm::cad::plot::PlotRequest;

PlotRequest PlotTo(const std::string& path) {
  PlotRequest request;
  request.path = gm::FromUtf8(path);
  return request;
}

AcDbObjectId ModelReference(AcDbDatabase* pDb, int index) {
  AcDbBlockTableRecord* pSpace = nullptr;
  EXPECT_EQ(acdbOpenObject(pSpace, pDb->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* pIterator = nullptr;
  pSpace->newIterator(pIterator);
  AcDbObjectId found;
  for (int seen = 0; !pIterator->done(); pIterator->step()) {
    AcDbEntity* pEntity = nullptr;
    if (pIterator->getEntity(pEntity) != Acad::eOk) continue;
    if (AcDbBlockReference::cast(pEntity) && seen++ == index) found = pEntity->objectId();
    pEntity->close();
  }
  delete pIterator;
  pSpace->close();
  return found;
}

AcDbExtents ExtentsOf(AcDbObjectId id) {
  AcDbEntity* pEntity = nullptr;
  EXPECT_EQ(acdbOpenObject(pEntity, id, AcDb::kForRead), Acad::eOk);
  AcDbExtents extents;
  EXPECT_EQ(pEntity->getGeomExtents(extents), Acad::eOk);
  pEntity->close();
  return extents;
}

void ExpectBox(const AcDbExtents& extents, double x0, double y0, double x1, double y1) {
  EXPECT_NEAR(extents.minPoint().x, x0, 1e-9);
  EXPECT_NEAR(extents.minPoint().y, y0, 1e-9);
  EXPECT_NEAR(extents.maxPoint().x, x1, 1e-9);
  EXPECT_NEAR(extents.maxPoint().y, y1, 1e-9);
}

TEST(SelfInsertingBlocks, ADrawingFileOpensWithTheLoopsInsertLeftOutAndSaid) {
  const std::string folder = gmtest::ScratchFolder();
  const std::string input = folder + "/cyclic.dxf";
  int exitCode = -1;
  const std::string made = gmtest::RunTestScript("platform/cad/cyclic_blocks.py", {input}, exitCode);
  ASSERT_EQ(exitCode, 0) << made;
  AcDbDatabase db(false, false);
  ASSERT_EQ(db.readDwgFile(cadtest::U16(input).c_str()), Acad::eOk) << gm::ToUtf8(db.dxfErrorText());
  const std::string notice = gm::ToUtf8(gm::cad::DrawingReadNotice(&db));
  // Blocks are searched from model space on: it inserts A, A inserts B, and B's insert of A
  // closes the loop.
  for (const char* line : {"An INSERT of block \"A\" in block \"B\" made the block contain itself; it was left out (line ",
                           "An INSERT of block \"SELF\" in block \"SELF\" made the block contain itself; it was left out (line "})
    EXPECT_NE(notice.find(line), std::string::npos) << notice;
  // A with B at 0,5, without B's A; SELF's circle without its smaller copy.
  ExpectBox(ExtentsOf(ModelReference(&db, 0)), 0, 0, 10, 15);
  ExpectBox(ExtentsOf(ModelReference(&db, 1)), 45, -5, 55, 5);
  std::u16string message;
  EXPECT_TRUE(PlotDrawing(&db, PlotTo(folder + "/cyclic.png"), message)) << gm::ToUtf8(message);
  EXPECT_EQ(gm::ToUtf8(message).find("contains itself"), std::string::npos) << "the reader took the loops out";

  const std::string output = folder + "/saved.dxf";
  ASSERT_EQ(db.saveAs(cadtest::U16(output).c_str()), Acad::eOk);
  EXPECT_EQ(gmtest::CheckDxf(output), "");
  AcDbDatabase reopened(false, false);
  ASSERT_EQ(reopened.readDwgFile(cadtest::U16(output).c_str()), Acad::eOk) << gm::ToUtf8(reopened.dxfErrorText());
  EXPECT_EQ(gm::ToUtf8(gm::cad::DrawingReadNotice(&reopened)), "");
  // Model space's two and A's insert of B.
  const std::string groups = cadtest::CanonicalGroups(gmtest::ReadFileBytes(output));
  size_t inserts = 0;
  for (size_t at = groups.find("0|INSERT\n"); at != std::string::npos; at = groups.find("0|INSERT\n", at + 1)) ++inserts;
  EXPECT_EQ(inserts, 3u);
}

// Adds an empty block of that name; its id.
AcDbObjectId AddBlock(AcDbDatabase* pDb, const ACHAR* name) {
  AcDbBlockTable* pTable = nullptr;
  EXPECT_EQ(pDb->getBlockTable(pTable, AcDb::kForWrite), Acad::eOk);
  auto* pBlock = new AcDbBlockTableRecord;
  pBlock->setName(name);
  AcDbObjectId id;
  EXPECT_EQ(pTable->add(id, pBlock), Acad::eOk);
  pBlock->close();
  pTable->close();
  return id;
}

void Append(AcDbObjectId blockId, AcDbEntity* pEntity) {
  AcDbBlockTableRecord* pBlock = nullptr;
  ASSERT_EQ(acdbOpenObject(pBlock, blockId, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(pBlock->appendAcDbEntity(pEntity), Acad::eOk);
  pEntity->close();
  pBlock->close();
}

TEST(SelfInsertingBlocks, ALoopMadeInMemoryIsWalkedOnce) {
  struct Case {
    const char* what;
    bool twoBlocks;          // A inserts B, B inserts A; else A inserts itself
    const char* reported;    // the block the plot names
    double x1, y1;           // the box of model space's reference to A, from 0,0
  } cases[] = {
      {"two blocks", true, "A", 20, 10},
      {"one block", false, "A", 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cadtest::WorkingDrawing drawing;
    AcDbDatabase* pDb = drawing.db();
    const AcDbObjectId a = AddBlock(pDb, u"A");
    Append(a, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
    if (c.twoBlocks) {
      const AcDbObjectId b = AddBlock(pDb, u"B");
      Append(b, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 10, 0)));
      Append(a, new AcDbBlockReference(AcGePoint3d(20, 0, 0), b));
      Append(b, new AcDbBlockReference(AcGePoint3d(20, 0, 0), a));
    } else {
      Append(a, new AcDbBlockReference(AcGePoint3d(20, 0, 0), a));
    }
    const AcDbObjectId reference = cadtest::AddToModelSpace(pDb, new AcDbBlockReference(AcGePoint3d(0, 0, 0), a));
    ExpectBox(ExtentsOf(reference), 0, 0, c.x1, c.y1);

    const std::string folder = gmtest::ScratchFolder();
    std::u16string message;
    ASSERT_TRUE(PlotDrawing(pDb, PlotTo(folder + "/loop.png"), message)) << gm::ToUtf8(message);
    EXPECT_NE(gm::ToUtf8(message).find(std::string("\nThe block \"") + c.reported +
                                       "\" contains itself: it is plotted once, without the reference that repeats it."),
              std::string::npos)
        << gm::ToUtf8(message);

    AcDbObjectIdArray ids;
    ids.append(reference);
    AcDbIdMapping map;
    EXPECT_EQ(pDb->deepCloneObjects(ids, pDb->modelSpaceId(), map), Acad::eOk);

    // Saved, it opens with the loop's insert left out.
    const std::string path = folder + "/loop.dxf";
    ASSERT_EQ(pDb->saveAs(cadtest::U16(path).c_str()), Acad::eOk);
    AcDbDatabase reopened(false, false);
    ASSERT_EQ(reopened.readDwgFile(cadtest::U16(path).c_str()), Acad::eOk) << gm::ToUtf8(reopened.dxfErrorText());
    EXPECT_NE(gm::ToUtf8(gm::cad::DrawingReadNotice(&reopened)).find("made the block contain itself; it was left out"),
              std::string::npos);
  }
}

}  // namespace
