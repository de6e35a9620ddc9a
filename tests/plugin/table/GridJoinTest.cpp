// Joining width polylines and loading the border linetypes.
#include "GridFixture.h"

using namespace gridtest;

namespace {

// Helper base for the joining tests: they put two-vertex polylines into a new block, pass the ids
// to CGMUtiAcad::JoinWidthPolylines and compare what is left in the block as text. The linetype
// test at the end needs nothing but the GridTest part.
class GridJoin : public GridTest {
 protected:
  // Returns the id of a polyline with exactly two vertices. Linetype and layer are given by name,
  // so both must exist in the drawing beforehand: OnlyPolylinesThatLookAlikeAreJoined creates its
  // layer first, and the fixture has loaded DASHED.
  AcDbObjectId AddSegment(AcDbObjectId blockId, double x1, double y1, double x2, double y2,
                          const TCHAR* linetype = _T("Continuous"), const TCHAR* layer = _T("0")) {
    auto* pPolyline = new AcDbPolyline;
    pPolyline->addVertexAt(0, AcGePoint2d(x1, y1));
    pPolyline->addVertexAt(1, AcGePoint2d(x2, y2));
    pPolyline->setConstantWidth(1.5);
    pPolyline->setLinetype(linetype);
    pPolyline->setLayer(layer);
    // The pointer is not used after this point; whoever needs the polyline again opens it through
    // the returned id.
    return CUtiFunc::AppendEntityById(pPolyline, blockId);
  }
};

TEST_F(GridJoin, TwoSegmentsMeetingAtACornerBecomeThreeVertices) {
  const AcDbObjectId blockId = NewBlock();
  AcDbObjectIdArray ids;
  ids.append(AddSegment(blockId, 0, 0, 0, -10));
  // Runs from (20,-10) back to (0,-10), so its end, not its start, meets the first segment.
  // Joining has to take its vertices in reverse to give 0,0 0,-10 20,-10.
  ids.append(AddSegment(blockId, 20, -10, 0, -10));
  const AcDbObjectIdArray joined = CGMUtiAcad::JoinWidthPolylines(blockId, ids);
  EXPECT_EQ(joined.length(), 1);
  EXPECT_EQ(Texts(BlockEntities(blockId)), std::vector<std::string>{"PLINE w1.5 0,0 0,-10 20,-10"});
  // The call also records a draw order holding the joined polyline; for a lone polyline it records
  // none, see OneWidthPolylineIsLeftAlone.
  EXPECT_EQ(DrawOrder(blockId), std::vector<std::string>{"PLINE w1.5 0,0 0,-10 20,-10"});
}

// Which segments meet, and in which order a taken polyline grows: each later entry of
// the list that touches one of its ends, from the last entry to the first, again
// after a pass that joined.
TEST_F(GridJoin, WhichSegmentsJoinAndHow) {
  // The defaults equal what most rows need, so a row spells out a width or colour only when that
  // is what keeps the segments apart or tests the tolerance.
  struct Segment {
    double x1, y1, x2, y2;
    double width = 1.5;
    Adesk::UInt16 color = 7;
  };
  const struct {
    const char* name;
    std::vector<Segment> segments;
    std::vector<std::string> drawn;  // the block's entities in its order
  } cases[] = {
      {"a run listed out of order", {{0, 0, 10, 0}, {20, 0, 30, 0}, {10, 0, 20, 0}}, {"PLINE w1.5 0,0 10,0 20,0 30,0"}},
      {"a segment drawn the other way", {{0, 0, 10, 0}, {20, 0, 10, 0}}, {"PLINE w1.5 0,0 10,0 20,0"}},
      {"a segment before the first", {{10, 0, 20, 0}, {0, 0, 10, 0}}, {"PLINE w1.5 0,0 10,0 20,0"}},
      {"widths less than 1e-6 apart", {{0, 0, 10, 0}, {10, 0, 20, 0, 1.5 + 5e-7}}, {"PLINE w1.5 0,0 10,0 20,0"}},
      {"widths 2e-6 apart", {{0, 0, 10, 0}, {10, 0, 20, 0, 1.5 + 2e-6}}, {"PLINE w1.5 0,0 10,0", "PLINE w1.5 10,0 20,0"}},
      {"another colour", {{0, 0, 10, 0}, {10, 0, 20, 0, 1.5, 1}}, {"PLINE w1.5 0,0 10,0", "PLINE w1.5 10,0 20,0"}},
      {"ends within the point tolerance", {{0, 0, 10, 0}, {10 + 5e-11, 0, 20, 0}}, {"PLINE w1.5 0,0 10,0 20,0"}},
      {"ends beyond the point tolerance", {{0, 0, 10, 0}, {10 + 1e-9, 0, 20, 0}}, {"PLINE w1.5 0,0 10,0", "PLINE w1.5 10,0 20,0"}},
      {"apart", {{0, 0, 10, 0}, {0, -10, 10, -10}}, {"PLINE w1.5 0,0 10,0", "PLINE w1.5 0,-10 10,-10"}},
      // At a crossing the entry listed last is taken; the branch stays on its own.
      {"a crossing", {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 0, 20, 0}}, {"PLINE w1.5 0,0 10,0 20,0", "PLINE w1.5 10,0 10,10"}},
      // The rest of the list is scanned on with the new end, then scanned again.
      {"a corner found on a second pass",
       {{0, 0, 10, 0}, {10, 0, 10, -10}, {10, -10, 20, -10}},
       {"PLINE w1.5 0,0 10,0 10,-10 20,-10"}},
  };
  for (const auto& c : cases) {
    // A new block per case keeps the entities of earlier cases out of the comparison.
    const AcDbObjectId blockId = NewBlock();
    AcDbObjectIdArray ids;
    for (const Segment& segment : c.segments) {
      const AcDbObjectId id = AddSegment(blockId, segment.x1, segment.y1, segment.x2, segment.y2);
      AcDbPolyline* pPolyline = nullptr;
      ASSERT_EQ(acdbOpenObject(pPolyline, id, AcDb::kForWrite), Acad::eOk);
      // Replaces the 1.5 set by AddSegment. A width of 1.5 + 2e-6 is still expected as w1.5 in the
      // text, so that case shows up by two polylines remaining, not by the printed width.
      pPolyline->setConstantWidth(segment.width);
      pPolyline->setColorIndex(segment.color);
      // Must be closed before the join, because ARX refuses to open an object that is still open
      // for write.
      pPolyline->close();
      ids.append(id);
    }
    // For the first case the scan takes 10,0 20,0 from the end of the list, which moves the end to
    // (20,0), and then 20,0 30,0 in the same pass.
    CGMUtiAcad::JoinWidthPolylines(blockId, ids);
    EXPECT_EQ(Texts(BlockEntities(blockId)), c.drawn) << c.name;
  }
}

TEST_F(GridJoin, AClosedPolylineTakesNoFurtherSegment) {
  // A square whose last side closes it, then a segment leaving one of its corners.
  const AcDbObjectId blockId = NewBlock();
  // The order matters. Scanning from the back, the first side takes 10,0 10,-10, then 10,-10
  // 0,-10, then 0,-10 0,0, which closes it. The segment to (-5,0) comes up after that, although it
  // touches the corner (0,0).
  AcDbObjectIdArray ids;
  ids.append(AddSegment(blockId, 0, 0, 10, 0));
  ids.append(AddSegment(blockId, 0, 0, -5, 0));
  ids.append(AddSegment(blockId, 0, -10, 0, 0));
  ids.append(AddSegment(blockId, 10, -10, 0, -10));
  ids.append(AddSegment(blockId, 10, 0, 10, -10));
  const AcDbObjectIdArray joined = CGMUtiAcad::JoinWidthPolylines(blockId, ids);
  EXPECT_EQ(joined.length(), 2);
  // Extending the closed square would have run its closing side to (-5,0).
  EXPECT_EQ(Sorted(Texts(BlockEntities(blockId))),
            Sorted({"PLINE w1.5 0,0 10,0 10,-10 0,-10 closed", "PLINE w1.5 0,0 -5,0"}));
}

TEST_F(GridJoin, OnlyPolylinesThatLookAlikeAreJoined) {
  // Has to exist before AddSegment puts a polyline on it by name.
  ASSERT_TRUE(CUtiFunc::CreateLayer(_T("Other")));
  const struct {
    const char* name;
    const TCHAR* linetype;
    const TCHAR* layer;
    // Entities left in the block: 1 when the two were joined, 2 when they stayed apart.
    size_t count;
  } cases[] = {
      {"same look", _T("Continuous"), _T("0"), 1},
      {"dashed against continuous", _T("DASHED"), _T("0"), 2},
      {"another layer", _T("Continuous"), _T("Other"), 2},
  };
  for (const auto& c : cases) {
    const AcDbObjectId blockId = NewBlock();
    AcDbObjectIdArray ids;
    ids.append(AddSegment(blockId, 0, 0, 20, 0));
    // Starts where the first segment ends, with the same width, so linetype and layer alone decide
    // the outcome.
    ids.append(AddSegment(blockId, 20, 0, 40, 0, c.linetype, c.layer));
    CGMUtiAcad::JoinWidthPolylines(blockId, ids);
    EXPECT_EQ(BlockEntities(blockId).size(), c.count) << c.name;
  }
}

TEST_F(GridJoin, AnIdThatIsNoPolylineLeavesTheOthersJoining) {
  const AcDbObjectId blockId = NewBlock();
  AcDbObjectIdArray ids;
  // The line starts at (0,0) like the first segment, so it is its type and not its position that
  // keeps it out of the joined polyline.
  ids.append(CUtiFunc::AppendEntityById(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 5, 0)), blockId));
  ids.append(AddSegment(blockId, 0, 0, 0, -10));
  ids.append(AddSegment(blockId, 0, -10, 20, -10));
  const AcDbObjectIdArray joined = CGMUtiAcad::JoinWidthPolylines(blockId, ids);
  // Counts the joined polyline; the line stays in the block but is not in the result.
  EXPECT_EQ(joined.length(), 1);
  EXPECT_EQ(DrawOrder(blockId), (std::vector<std::string>{"LINE 0,0 5,5", "PLINE w1.5 0,0 0,-10 20,-10"}));
  // The id that cannot be used is reported on the command line, while the call still finishes the
  // others.
  EXPECT_NE(CommandLine().find("GMUtiAcad("), std::string::npos) << CommandLine();
}

TEST_F(GridJoin, OneWidthPolylineIsLeftAlone) {
  const AcDbObjectId blockId = NewBlock();
  AcDbObjectIdArray ids;
  ids.append(AddSegment(blockId, 0, 0, 0, -10));
  // The single id comes back even though there was nothing to join it with.
  EXPECT_EQ(CGMUtiAcad::JoinWidthPolylines(blockId, ids).length(), 1);
  EXPECT_TRUE(DrawOrder(blockId).empty());
}

TEST_F(GridJoin, BorderLinetypesLoadOnceAndQuietly) {
  // The fixture loaded them; loading again reports nothing.
  CGMUtiAcad::LoadBorderLinetypes();
  // Has to be checked before the forced failure below, which writes to the same command line.
  EXPECT_EQ(CommandLine(), "");
  AcDbLinetypeTable* pTable = nullptr;
  ASSERT_EQ(Db()->getLinetypeTable(pTable, AcDb::kForRead), Acad::eOk);
  for (const TCHAR* name : {_T("DASHED"), _T("DASHDOT"), _T("DIVIDE"), _T("DOT")}) EXPECT_TRUE(pTable->has(name)) << U8(name);
  pTable->close();

  // Without a drawing the failure is reported under the renderer's name.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  CGMUtiAcad::LoadBorderLinetypes();
  // The working database is shared by the whole process, so it is put back straight after the call
  // that needs it missing.
  acdbHostApplicationServices()->setWorkingDatabase(Db());
  EXPECT_NE(CommandLine().find("\nGMUtiAcad("), std::string::npos) << CommandLine();
  // Searched apart from the prefix, which leaves the text between the parentheses open.
  EXPECT_NE(CommandLine().find("): ARX ERROR: "), std::string::npos) << CommandLine();
}

}  // namespace
