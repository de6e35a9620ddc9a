// Dragging a selection: the drag takes its point from the input and moves nothing;
// the transformation the caller then applies moves the entities once.
#include "EditorFixture.h"

namespace edtest {
namespace {

using Drag = EditorTest;

// The drag callback is a plain function, so its call count and its switch for refusing are
// globals. Each test sets the ones it depends on.
int g_callbacks = 0;
bool g_refuse = false;

// Only the last column is written, which holds the translation; the rest of the matrix stays as
// the caller passed it. Any return other than RTNORM ends the drag, and RTCAN is what the caller
// then receives.
int Translate(ads_point pt, ads_matrix mt) {
  ++g_callbacks;
  for (int i = 0; i < 3; ++i) mt[i][3] = pt[i];
  return g_refuse ? RTCAN : RTNORM;
}

// The line is closed before returning, because an object still open for reading could not be
// opened for writing by the next transformation.
AcGePoint3d StartOf(AcDbObjectId id) {
  AcDbLine* pLine = nullptr;
  EXPECT_EQ(Acad::eOk, acdbOpenObject(pLine, id, AcDb::kForRead));
  const AcGePoint3d start = pLine->startPoint();
  pLine->close();
  return start;
}

TEST_F(Drag, DragThenTransformMovesOnce) {
  const AcDbObjectId line = AddEntity(new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 1, 0)));
  ads_name ename, ss;
  ASSERT_EQ(Acad::eOk, acdbGetAdsName(ename, line));
  ASSERT_EQ(RTNORM, acedSSAdd(ename, nullptr, ss));
  g_callbacks = 0;
  g_refuse = false;
  Answer({u"5,6"});
  ads_point picked;
  ASSERT_EQ(RTNORM, acedDragGen(ss, u"\nSpecify insertion point: ", 0, Translate, picked));
  // One scripted answer gives one callback.
  EXPECT_EQ(1, g_callbacks);
  EXPECT_EQ(5, picked[0]);
  EXPECT_EQ(6, picked[1]);
  EXPECT_EQ(AcGePoint3d(1, 1, 0), StartOf(line)) << "the drag itself moves nothing";

  // The picked point serves as the displacement: (1,1) + (5,6) = (6,7). Had the drag moved the
  // line as well, it would now start at (11,13).
  ads_matrix move = {{1, 0, 0, picked[0]}, {0, 1, 0, picked[1]}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  ASSERT_EQ(RTNORM, acedXformSS(ss, move));
  EXPECT_EQ(AcGePoint3d(6, 7, 0), StartOf(line));

  // x is doubled while y and z are kept. The refused call must leave the line at (6,7), which the
  // next result depends on.
  ads_matrix stretch = {{2, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  EXPECT_EQ(RTERROR, acedXformSS(ss, stretch)) << "only uniform scaling";
  // A quarter turn with a scale of 2 on all three axes. From (6,7), x becomes -2 * 7 = -14 and y
  // becomes 2 * 6 = 12.
  ads_matrix rotateAndScale = {{0, -2, 0, 0}, {2, 0, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}};
  EXPECT_EQ(RTNORM, acedXformSS(ss, rotateAndScale));
  EXPECT_EQ(AcGePoint3d(-14, 12, 0), StartOf(line));
  EXPECT_EQ(RTNORM, acedSSFree(ss));
}

TEST_F(Drag, CancelledDrags) {
  const AcDbObjectId line = AddEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  ads_name ename, ss, empty;
  ASSERT_EQ(Acad::eOk, acdbGetAdsName(ename, line));
  ASSERT_EQ(RTNORM, acedSSAdd(ename, nullptr, ss));
  ads_point picked;
  g_refuse = true;
  Answer({u"3,3"});
  EXPECT_EQ(RTCAN, acedDragGen(ss, u"", 0, Translate, picked)) << "the callback stops the drag";
  // The callback agrees again, so the RTCAN below can come only from the ^C.
  g_refuse = false;
  Answer({u"^C"});
  EXPECT_EQ(RTCAN, acedDragGen(ss, u"", 0, Translate, picked));
  // With no entity and no set given, the call creates an empty selection set, which still has to
  // be freed.
  ASSERT_EQ(RTNORM, acedSSAdd(nullptr, nullptr, empty));
  // RTERROR rather than RTCAN: an empty set is a wrong call, not a drag the user cancelled.
  EXPECT_EQ(RTERROR, acedDragGen(empty, u"", 0, Translate, picked));
  EXPECT_EQ(RTNORM, acedSSFree(empty));
  EXPECT_EQ(RTNORM, acedSSFree(ss));
}

TEST_F(Drag, RedrawChecksWhatItIsGiven) {
  const AcDbObjectId line = AddEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  ads_name ename;
  ASSERT_EQ(Acad::eOk, acdbGetAdsName(ename, line));
  EXPECT_EQ(RTNORM, acedRedraw(nullptr, 0));
  EXPECT_EQ(RTNORM, acedRedraw(ename, 3));
  EXPECT_EQ(RTNORM, acedRedraw(ename, 4));
  EXPECT_EQ(RTERROR, acedRedraw(ename, 7));
  AcDbEntity* pEntity = nullptr;
  // Erasing needs the entity open for writing, and it is closed again before the redraw. ename
  // still names it, so the call gets a well-formed name whose entity is gone.
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEntity, line, AcDb::kForWrite));
  pEntity->erase();
  pEntity->close();
  EXPECT_EQ(RTERROR, acedRedraw(ename, 1)) << "an erased entity";
}

}  // namespace
}  // namespace edtest
