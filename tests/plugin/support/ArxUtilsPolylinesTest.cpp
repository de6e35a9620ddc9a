/*
 * Drives the functions that read vertices out of old-style polylines, polyface meshes and polygon
 * meshes. Each entity is built in memory, appended to the model space of the fixture's drawing by
 * InModelSpace and handed back open for read, so the readers work on objects that live in a
 * database. The expected counts follow one rule: a closed polyline, or a closed mesh direction,
 * gives its first vertex or row again at the end. Two tests also hold a sub-entity open for write,
 * so that reading it fails, and compare how the two mesh readers answer.
 */
#include <acutads.h>
#include <gtest/gtest.h>

#include "ArxUtilsBlocks.h"
#include "DrawingFixture.h"

namespace {

using supporttest::DrawingTest;

class ArxUtilsOldPolylines : public DrawingTest {
 protected:
  // Appends the entity to model space and opens it again for read.
  template <class T>
  T* InModelSpace(T* pEntity) {
    // After the append the entity belongs to the drawing, so tests close it and do not delete it.
    const AcDbObjectId id = appendToBlock(pEntity, Db()->modelSpaceId(), true);
    T* pOpened = nullptr;
    EXPECT_EQ(acdbOpenObject(pOpened, id, AcDb::kForRead), Acad::eOk);
    return pOpened;
  }
};

// Lets a braced list stand where the entity constructors want an AcGePoint3dArray.
AcGePoint3dArray Points(std::initializer_list<AcGePoint3d> points) {
  AcGePoint3dArray array;
  for (const AcGePoint3d& p : points) array.append(p);
  return array;
}

TEST_F(ArxUtilsOldPolylines, VerticesOfA2dPolyline) {
  // A closed polyline in a tilted plane at elevation 2, three vertices with bulges and widths.
  auto* pPolyline = new AcDb2dPolyline;
  // The arbitrary axis rule turns this normal into x axis (1,0,0) and y axis (0,0,1), which the
  // world coordinates expected below rest on.
  pPolyline->setNormal(AcGeVector3d(0, -1, 0));
  pPolyline->setElevation(2.0);
  pPolyline->makeClosed();
  // Bulge 0.5, start width 0, end width 1: this one end width is what makes both width checks
  // below true.
  pPolyline->appendVertex(new AcDb2dVertex(AcGePoint3d(0, 0, 2), 0.5, 0.0, 1.0));
  pPolyline->appendVertex(new AcDb2dVertex(AcGePoint3d(4, 0, 2)));
  pPolyline->appendVertex(new AcDb2dVertex(AcGePoint3d(4, 3, 2), -1.0));
  AcDb2dPolyline* pOpened = InModelSpace(pPolyline);
  ASSERT_NE(pOpened, nullptr);

  AcGePoint3dArray points;
  AcGeIntArray types;
  AcGeDoubleArray bulges, starts, ends;
  bool bWidth = false;
  getPolylineVertices(pOpened, points, types, bulges, starts, ends, bWidth);
  ASSERT_EQ(points.length(), 4) << "three vertices and the first again";
  EXPECT_TRUE(bWidth);
  EXPECT_EQ(bulges[0], 0.5);
  EXPECT_EQ(bulges[2], -1.0);
  EXPECT_EQ(bulges[3], 0.0) << "the repeated first vertex has no bulge";
  // The repeat at index 3 drops the bulge of vertex 0 but keeps its end width.
  EXPECT_EQ(ends[3], 1.0);
  EXPECT_EQ(types[0], AcDb::k2dVertex);
  // The plane's normal is -y: its x axis is world x, its y axis world z, elevation along -y.
  EXPECT_TRUE(points[1].isEqualTo(AcGePoint3d(4, -2, 0))) << points[1].x << "," << points[1].y << "," << points[1].z;
  EXPECT_TRUE(points[3].isEqualTo(points[0]));
  EXPECT_TRUE(hasVertexWidth(pOpened));

  AcGePoint3dArray stored;
  AcGeDoubleArray storedBulges;
  // With false the points stay in the polyline's own plane: vertex 1 is (4,0,2) here and (4,-2,0)
  // in world coordinates above. The closing vertex is still added.
  getPolylineVertices(pOpened, stored, storedBulges, false);
  ASSERT_EQ(stored.length(), 4);
  EXPECT_TRUE(stored[1].isEqualTo(AcGePoint3d(4, 0, 2))) << "as the vertex stores it";
  pOpened->close();

  AcDb2dPolyline* pThin = InModelSpace(new AcDb2dPolyline(AcDb::k2dSimplePoly, Points({{0, 0, 0}, {1, 1, 0}})));
  EXPECT_FALSE(hasVertexWidth(pThin));
  AcGePoint3dArray open;
  AcGeDoubleArray openBulges;
  getPolylineVertices(pThin, open, openBulges, true);
  EXPECT_EQ(open.length(), 2) << "an open polyline repeats nothing";
  pThin->close();
}

TEST_F(ArxUtilsOldPolylines, PointsOfA3dPolylineAndDataOfAPolyfaceMesh) {
  AcDb3dPolyline* p3d = InModelSpace(new AcDb3dPolyline(AcDb::k3dSimplePoly, Points({{0, 0, 0}, {1, 1, 1}, {2, 0, 2}}), true));
  AcGePoint3dArray points;
  get3dPolylinePoints(p3d, points);
  ASSERT_EQ(points.length(), 4);
  EXPECT_TRUE(points[3].isEqualTo(AcGePoint3d(0, 0, 0)));
  p3d->close();

  auto* pMesh = new AcDbPolyFaceMesh;
  for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0)})
    pMesh->appendVertex(new AcDbPolyFaceMeshVertex(p));
  // Corner numbers count from 1; the 0 leaves the fourth corner unused, so the face is a triangle.
  pMesh->appendFaceRecord(new AcDbFaceRecord(1, 2, 3, 0));
  AcDbPolyFaceMesh* pOpened = InModelSpace(pMesh);
  AcDbObjectIdArray faces;
  AcGePoint3dArray vertices;
  getPolyFaceMeshData(pOpened, faces, vertices);
  EXPECT_EQ(faces.length(), 1);
  EXPECT_EQ(vertices.length(), 3);
  // A face record open elsewhere for write cannot be read: it is reported and skipped.
  AcDbFaceRecord* pFace = nullptr;
  ASSERT_EQ(acdbOpenObject(pFace, faces[0], AcDb::kForWrite), Acad::eOk);
  AcDbObjectIdArray again;
  AcGePoint3dArray againPoints;
  getPolyFaceMeshData(pOpened, again, againPoints);
  EXPECT_EQ(again.length(), 0);
  // The failure costs only the face; the three vertices are still read.
  EXPECT_EQ(againPoints.length(), 3);
  EXPECT_NE(CommandLine().find("\nARX ERROR: eWasOpenedForWrite. ArxUtils: "), std::string::npos) << CommandLine();
  pFace->close();
  pOpened->close();
}

TEST_F(ArxUtilsOldPolylines, PointsOfPolygonMeshes) {
  // m and n are the sizes expected back, closing row and column included: a 2 x 3 grid closed both
  // ways gives 3 x 4 = 12 points.
  struct Case {
    bool mClosed, nClosed;
    int m, n, count;
  };
  // Two rows of three vertices; a closed direction repeats the first of each row or the first row.
  const Case cases[] = {{false, false, 2, 3, 6}, {false, true, 2, 4, 8}, {true, false, 3, 3, 9}, {true, true, 3, 4, 12}};
  // n runs fastest, so each row of three lies together, in the order the mesh constructor takes
  // them.
  AcGePoint3dArray grid;
  for (int m = 0; m < 2; ++m)
    for (int n = 0; n < 3; ++n) grid.append(AcGePoint3d(n, m, 0));
  for (const Case& c : cases) {
    AcDbPolygonMesh* pMesh = InModelSpace(new AcDbPolygonMesh(AcDb::kSimpleMesh, 2, 3, grid, c.mClosed, c.nClosed));
    AcGePoint3dArray points;
    int nM = 0, nN = 0;
    EXPECT_TRUE(getPolygonMeshPoints(pMesh, points, nM, nN));
    EXPECT_EQ(nM, c.m);
    EXPECT_EQ(nN, c.n);
    ASSERT_EQ(points.length(), c.count) << c.mClosed << c.nClosed;
    if (c.nClosed) {
      EXPECT_TRUE(points[3].isEqualTo(points[0])) << "row closed";
    }
    if (c.mClosed) {
      // Compares the ends of the last and first rows: closed both ways, points[11] with points[3].
      EXPECT_TRUE(points[c.count - 1].isEqualTo(points[c.n - 1])) << "first row again";
    }
    pMesh->close();
  }
  AcDbPolygonMesh* pMesh = InModelSpace(new AcDbPolygonMesh(AcDb::kSimpleMesh, 2, 3, grid));
  AcDbObjectIterator* pVertices = pMesh->vertexIterator();
  AcDbObject* pBusy = nullptr;
  ASSERT_EQ(acdbOpenObject(pBusy, pVertices->objectId(), AcDb::kForWrite), Acad::eOk);
  // The iterator is the caller's to delete; only the id of the first vertex was needed from it.
  delete pVertices;
  AcGePoint3dArray points;
  int nM = 0, nN = 0;
  // Unlike the polyface reader, which skips what it cannot open, this one answers false for the
  // whole mesh.
  EXPECT_FALSE(getPolygonMeshPoints(pMesh, points, nM, nN)) << "a vertex that cannot be opened";
  pBusy->close();
  pMesh->close();
}

}  // namespace
