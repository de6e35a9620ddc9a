// Joining width polylines and loading the border linetypes.
#include "GridFixture.h"

using namespace gridtest;

namespace {

class GridJoin : public GridTest {
 protected:
  AcDbObjectId AddSegment(AcDbObjectId blockId, double x1, double y1, double x2, double y2,
                          const TCHAR* linetype = _T("Continuous"), const TCHAR* layer = _T("0")) {
    auto* pPolyline = new AcDbPolyline;
    pPolyline->addVertexAt(0, AcGePoint2d(x1, y1));
    pPolyline->addVertexAt(1, AcGePoint2d(x2, y2));
    pPolyline->setConstantWidth(1.5);
    pPolyline->setLinetype(linetype);
    pPolyline->setLayer(layer);
    return CUtiFunc::AppendEntityById(pPolyline, blockId);
  }
};

TEST_F(GridJoin, TwoSegmentsMeetingAtACornerBecomeThreeVertices) {
  const AcDbObjectId blockId = NewBlock();
  AcDbObjectIdArray ids;
  ids.append(AddSegment(blockId, 0, 0, 0, -10));
  ids.append(AddSegment(blockId, 20, -10, 0, -10));
  const AcDbObjectIdArray joined = CGMUtiAcad::JoinWidthPolylines(blockId, ids);
  EXPECT_EQ(joined.length(), 1);
  EXPECT_EQ(Texts(BlockEntities(blockId)), std::vector<std::string>{"PLINE w1.5 0,0 0,-10 20,-10"});
  EXPECT_EQ(DrawOrder(blockId), std::vector<std::string>{"PLINE w1.5 0,0 0,-10 20,-10"});
}

TEST_F(GridJoin, AClosedPolylineTakesNoFurtherSegment) {
  // A square whose last side closes it, then a segment leaving one of its corners.
  const AcDbObjectId blockId = NewBlock();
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
  ASSERT_TRUE(CUtiFunc::CreateLayer(_T("Other")));
  const struct {
    const char* name;
    const TCHAR* linetype;
    const TCHAR* layer;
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
    ids.append(AddSegment(blockId, 20, 0, 40, 0, c.linetype, c.layer));
    CGMUtiAcad::JoinWidthPolylines(blockId, ids);
    EXPECT_EQ(BlockEntities(blockId).size(), c.count) << c.name;
  }
}

TEST_F(GridJoin, AnIdThatIsNoPolylineLeavesTheOthersJoining) {
  const AcDbObjectId blockId = NewBlock();
  AcDbObjectIdArray ids;
  ids.append(CUtiFunc::AppendEntityById(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 5, 0)), blockId));
  ids.append(AddSegment(blockId, 0, 0, 0, -10));
  ids.append(AddSegment(blockId, 0, -10, 20, -10));
  const AcDbObjectIdArray joined = CGMUtiAcad::JoinWidthPolylines(blockId, ids);
  EXPECT_EQ(joined.length(), 1);
  EXPECT_EQ(DrawOrder(blockId), (std::vector<std::string>{"LINE 0,0 5,5", "PLINE w1.5 0,0 0,-10 20,-10"}));
  EXPECT_NE(CommandLine().find("GMUtiAcad("), std::string::npos) << CommandLine();
}

TEST_F(GridJoin, OneWidthPolylineIsLeftAlone) {
  const AcDbObjectId blockId = NewBlock();
  AcDbObjectIdArray ids;
  ids.append(AddSegment(blockId, 0, 0, 0, -10));
  EXPECT_EQ(CGMUtiAcad::JoinWidthPolylines(blockId, ids).length(), 1);
  EXPECT_TRUE(DrawOrder(blockId).empty());
}

TEST_F(GridJoin, BorderLinetypesLoadOnceAndQuietly) {
  // The fixture loaded them; loading again reports nothing.
  CGMUtiAcad::LoadBorderLinetypes();
  EXPECT_EQ(CommandLine(), "");
  AcDbLinetypeTable* pTable = nullptr;
  ASSERT_EQ(Db()->getLinetypeTable(pTable, AcDb::kForRead), Acad::eOk);
  for (const TCHAR* name : {_T("DASHED"), _T("DASHDOT"), _T("DIVIDE"), _T("DOT")}) EXPECT_TRUE(pTable->has(name)) << U8(name);
  pTable->close();

  // Without a drawing the failure is reported under the renderer's name.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  CGMUtiAcad::LoadBorderLinetypes();
  acdbHostApplicationServices()->setWorkingDatabase(Db());
  EXPECT_NE(CommandLine().find("\nGMUtiAcad("), std::string::npos) << CommandLine();
  EXPECT_NE(CommandLine().find("): ARX ERROR: "), std::string::npos) << CommandLine();
}

}  // namespace
