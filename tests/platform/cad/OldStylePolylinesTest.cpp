// Old-style polylines and meshes and block references with attributes, made through the
// object model: their vertices and attributes are entities they own, which a save
// writes after them (with their end marker) and a read hands back to them.
#include <gm/Utf.h>
#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include "CadTestSupport.h"

namespace {

using cadtest::U16;

// The entities an iterator walks, opened for read one after the other.
template <class T>
std::vector<AcGePoint3d> Positions(AcDbObjectIterator* pIterator) {
  // The iterator is taken over and deleted here, so a caller can pass the result of
  // vertexIterator() directly and must not use it again.
  std::vector<AcGePoint3d> points;
  for (; !pIterator->done(); pIterator->step()) {
    T* pVertex = nullptr;
    // A vertex that cannot be opened, or is not a T, is left out, so it shows up as a missing
    // point in the caller's count.
    if (acdbOpenObject(pVertex, pIterator->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    points.push_back(pVertex->position());
    // Each vertex is closed before the next step. One left open for read would refuse a later open
    // for write.
    pVertex->close();
  }
  delete pIterator;
  return points;
}

// Ids instead of pointers: the objects are closed once they are in model space, and an id also
// gives the handle by which the same object is found in a drawing read back.
struct Drawn {
  AcDbObjectId polyline2d, polyline3d, polyface, mesh, reference;
};

// Both tests rely on the numbers used here, so a change to a point, width or text must be followed
// in their expectations.
Drawn Draw(AcDbDatabase* pDb) {
  Drawn d;
  AcGePoint3dArray points;
  points.append(AcGePoint3d(0, 0, 0));
  points.append(AcGePoint3d(4, 0, 0));
  points.append(AcGePoint3d(4, 3, 0));
  AcGeDoubleArray bulges;
  bulges.append(0.0);
  bulges.append(1.0);
  bulges.append(0.0);
  // The numbers are the elevation 2.0, closed, and the default start and end widths 0.5 and 0.25.
  // The bulge is the tangent of a quarter of the arc's angle, so 1.0 on the second vertex makes a
  // half circle from (4, 0) to (4, 3), while the other sides stay straight.
  auto* p2d = new AcDb2dPolyline(AcDb::k2dSimplePoly, points, 2.0, true, 0.5, 0.25, &bulges);
  d.polyline2d = cadtest::AddToModelSpace(pDb, p2d);
  d.polyline3d = cadtest::AddToModelSpace(pDb, new AcDb3dPolyline(AcDb::k3dSimplePoly, points));
  auto* pFace = new AcDbPolyFaceMesh;
  for (int i = 0; i < points.length(); ++i) pFace->appendVertex(new AcDbPolyFaceMeshVertex(points[i]));
  // Face indices count vertices from 1. A negative index hides the edge that starts there, and the
  // 0 in fourth place makes the face a triangle.
  pFace->appendFaceRecord(new AcDbFaceRecord(1, 2, -3, 0));
  d.polyface = cadtest::AddToModelSpace(pDb, pFace);
  AcGePoint3dArray grid;
  // Filled with n running fastest, the order the mesh expects. Since z is m * n, only the last
  // point, (1, 1, 1), leaves the plane, which makes it easy to recognise after the read.
  for (int m = 0; m < 2; ++m)
    for (int n = 0; n < 2; ++n) grid.append(AcGePoint3d(m, n, m * n));
  // The two flags are closed in M, then closed in N. They differ so that a mix-up of the
  // directions is noticed.
  d.mesh = cadtest::AddToModelSpace(pDb, new AcDbPolygonMesh(AcDb::kSimpleMesh, 2, 2, grid, false, true));

  AcDbBlockTable* pBlocks = nullptr;
  EXPECT_EQ(pDb->getBlockTable(pBlocks, AcDb::kForWrite), Acad::eOk);
  auto* pBlock = new AcDbBlockTableRecord;
  pBlock->setName(u"TAGGED");
  AcDbObjectId blockId;
  EXPECT_EQ(pBlocks->add(blockId, pBlock), Acad::eOk);
  // Only the table is closed here. The new record stays open for write, because the attribute
  // definition is still to be appended to it.
  pBlocks->close();
  auto* pDefinition = new AcDbAttributeDefinition(AcGePoint3d(1, 0, 0), u"default", u"ROOM", u"Room?");
  pDefinition->setHeight(0.5);
  // A vertical justification read back was lost (the reader's object refused the setter).
  pDefinition->setVerticalMode(AcDb::kTextTop);
  EXPECT_EQ(pBlock->appendAcDbEntity(pDefinition), Acad::eOk);
  auto* pReference = new AcDbBlockReference(AcGePoint3d(10, 10, 0), blockId);
  auto* pAttribute = new AcDbAttribute;
  // Takes tag, height and justification from the definition and carries its position through the
  // reference's transform: (1, 0, 0) in the block becomes (11, 10, 0). The definition must still
  // be open, and the text is set afterwards so that it replaces the default.
  EXPECT_EQ(pAttribute->setAttributeFromBlock(pDefinition, pReference->blockTransform()), Acad::eOk);
  pAttribute->setTextString(u"Kitchen");
  pDefinition->close();
  pBlock->close();
  // The attribute joins the reference before the reference is in the database and goes in with it,
  // so it gets no close of its own here.
  EXPECT_EQ(pReference->appendAttribute(pAttribute), Acad::eOk);
  d.reference = cadtest::AddToModelSpace(pDb, pReference);
  return d;
}

// The drawing is compared twice: as a whole through its DXF text, then object by object through
// the getters, which would also reveal data that is written correctly but not offered by the
// object.
TEST(OldStylePolylines, MadeSavedAndReadBackWithTheirVerticesAndAttributes) {
  cadtest::WorkingDrawing drawing;
  const Drawn drawn = Draw(drawing.db());
  const std::string path = gmtest::ScratchFolder() + "/polylines.dxf";
  ASSERT_EQ(drawing.db()->saveAs(U16(path).c_str()), Acad::eOk) << gm::ToUtf8(drawing.db()->dxfErrorText());
  EXPECT_EQ(gmtest::CheckDxf(path), "");

  // Constructed without the default drawing, as a database must be empty before a file is read
  // into it.
  AcDbDatabase read(false);
  ASSERT_EQ(read.readDwgFile(U16(path).c_str()), Acad::eOk) << gm::ToUtf8(read.dxfErrorText());
  EXPECT_EQ(cadtest::CanonicalGroups(cadtest::DxfText(&read)), cadtest::CanonicalGroups(cadtest::DxfText(drawing.db())));
  // Object ids belong to one database, whereas handles are stored in the file. The handle of the
  // original therefore leads to its copy in the drawing read back.
  auto idIn = [&](AcDbObjectId original) {
    AcDbObjectId id;
    EXPECT_EQ(read.getAcDbObjectId(id, false, original.handle()), Acad::eOk);
    return id;
  };

  AcDb2dPolyline* p2d = nullptr;
  ASSERT_EQ(acdbOpenObject(p2d, idIn(drawn.polyline2d), AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(p2d->isClosed());
  EXPECT_EQ(p2d->elevation(), 2.0);
  std::vector<double> bulges, widths;
  AcDbObjectIterator* pVertices = p2d->vertexIterator();
  for (; !pVertices->done(); pVertices->step()) {
    AcDb2dVertex* pVertex = nullptr;
    ASSERT_EQ(acdbOpenObject(pVertex, pVertices->objectId(), AcDb::kForRead), Acad::eOk);
    bulges.push_back(pVertex->bulge());
    // 0.5 + 0.25 = 0.75 for each vertex, as none was given widths of its own. These fractions are
    // exact in binary, so comparing with == is sound.
    widths.push_back(pVertex->startWidth() + pVertex->endWidth());
    // The points were given with z = 0. The polyline's elevation supplies the 2.0.
    EXPECT_EQ(p2d->vertexPosition(*pVertex).z, 2.0);
    pVertex->close();
  }
  delete pVertices;
  EXPECT_EQ(bulges, (std::vector<double>{0.0, 1.0, 0.0}));
  EXPECT_EQ(widths, (std::vector<double>{0.75, 0.75, 0.75}));
  p2d->close();

  AcDb3dPolyline* p3d = nullptr;
  ASSERT_EQ(acdbOpenObject(p3d, idIn(drawn.polyline3d), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(Positions<AcDb3dPolylineVertex>(p3d->vertexIterator()).size(), 3u);
  p3d->close();

  AcDbPolyFaceMesh* pFace = nullptr;
  ASSERT_EQ(acdbOpenObject(pFace, idIn(drawn.polyface), AcDb::kForRead), Acad::eOk);
  // Face records are owned like vertices but are counted apart: three corners and one face.
  EXPECT_EQ(pFace->numVertices(), 3);
  EXPECT_EQ(pFace->numFaces(), 1);
  pFace->close();

  AcDbPolygonMesh* pMesh = nullptr;
  ASSERT_EQ(acdbOpenObject(pMesh, idIn(drawn.mesh), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(pMesh->mSize(), 2);
  EXPECT_EQ(pMesh->nSize(), 2);
  EXPECT_TRUE(pMesh->isNClosed());
  EXPECT_FALSE(pMesh->isMClosed());
  const std::vector<AcGePoint3d> grid = Positions<AcDbPolygonMeshVertex>(pMesh->vertexIterator());
  ASSERT_EQ(grid.size(), 4u);
  // Index 3 is m = 1, n = 1, so the row order survived the file too.
  EXPECT_EQ(grid[3], AcGePoint3d(1, 1, 1));
  pMesh->close();

  AcDbBlockReference* pReference = nullptr;
  ASSERT_EQ(acdbOpenObject(pReference, idIn(drawn.reference), AcDb::kForRead), Acad::eOk);
  AcDbObjectIterator* pAttributes = pReference->attributeIterator();
  ASSERT_FALSE(pAttributes->done());
  AcDbAttribute* pAttribute = nullptr;
  ASSERT_EQ(acdbOpenObject(pAttribute, pAttributes->objectId(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(std::u16string(pAttribute->tagConst()), u"ROOM");
  EXPECT_EQ(std::u16string(pAttribute->textStringConst()), u"Kitchen");
  EXPECT_EQ(pAttribute->position(), AcGePoint3d(11, 10, 0));
  EXPECT_EQ(pAttribute->verticalMode(), AcDb::kTextTop);
  pAttribute->close();
  // After one step the iterator must be done: the reference holds exactly one attribute, neither
  // lost nor doubled.
  pAttributes->step();
  EXPECT_TRUE(pAttributes->done());
  delete pAttributes;
  pReference->close();
}

TEST(OldStylePolylines, VerticesAndAttributesGoWhereTheirOwnerGoes) {
  cadtest::WorkingDrawing drawing;
  const Drawn drawn = Draw(drawing.db());
  AcDbBlockReference* pReference = nullptr;
  ASSERT_EQ(acdbOpenObject(pReference, drawn.reference, AcDb::kForWrite), Acad::eOk);
  // Only the reference is moved. Its attribute has to follow from (11, 10, 0) to (11, 15, 0),
  // although it is an entity with a position of its own.
  ASSERT_EQ(pReference->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 5, 0))), Acad::eOk);
  AcDbObjectIterator* pAttributes = pReference->attributeIterator();
  // The id is taken while the reference is open and outlives both the iterator and the reference's
  // close.
  const AcDbObjectId attributeId = pAttributes->objectId();
  delete pAttributes;
  pReference->close();
  AcDbAttribute* pAttribute = nullptr;
  ASSERT_EQ(acdbOpenObject(pAttribute, attributeId, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(pAttribute->position(), AcGePoint3d(11, 15, 0));
  pAttribute->close();

  AcDb3dPolyline* p3d = nullptr;
  ASSERT_EQ(acdbOpenObject(p3d, drawn.polyline3d, AcDb::kForWrite), Acad::eOk);
  AcDbObjectIterator* pVertices = p3d->vertexIterator();
  const AcDbObjectId vertexId = pVertices->objectId();
  delete pVertices;
  // Just the polyline is erased. The vertex is looked at through its id alone, since an erased
  // object no longer opens in the ordinary way.
  ASSERT_EQ(p3d->erase(), Acad::eOk);
  p3d->close();
  EXPECT_TRUE(vertexId.isErased());
}

}  // namespace
