// ArxUtils: the vertices of old-style polylines and meshes.
#include <dbents.h>
#include <tchar.h>

#include <functional>

#include "ArxUtilsBlocks.h"
#include "ArxUtilsError.h"

namespace {

// Calls visit for every vertex of the iterator that is a T, opened for read (or as it
// stands while the owner is in no database). A vertex that cannot be opened goes to
// failed (with the status) and the walk goes on unless failed answers false.
template <class T>
bool ForEachVertex(AcDbObjectIterator* pIterator, const std::function<void(const T*)>& visit,
                   const std::function<bool(Acad::ErrorStatus)>& failed) {
  // Only failed can turn bComplete false and so end the walk early; visit has no say in it.
  bool bComplete = true;
  for (; bComplete && !pIterator->done(); pIterator->step()) {
    // entity() answers for vertices held in memory by an owner outside a database. They were not
    // opened here, so they must not be closed; continue still runs step().
    if (AcDbEntity* pEntity = pIterator->entity()) {
      if (const T* pVertex = T::cast(pEntity)) visit(pVertex);
      continue;
    }
    AcDbEntity* pEntity = nullptr;
    const Acad::ErrorStatus es = acdbOpenObject(pEntity, pIterator->objectId(), AcDb::kForRead);
    if (es != Acad::eOk) {
      bComplete = failed(es);
      continue;
    }
    if (const T* pVertex = T::cast(pEntity)) visit(pVertex);
    // The close follows the visit and also covers entities that are not a T, which would otherwise
    // stay open for read. What visit wants to keep must be copied or held by id.
    pEntity->close();
  }
  // vertexIterator() returns an iterator the caller has to delete, so ownership passes to this
  // function with the argument.
  delete pIterator;
  return bComplete;
}

bool SkipQuietly(Acad::ErrorStatus) { return true; }

bool ReportAndSkip(Acad::ErrorStatus es) {
  ARXUTILS_PRINT_ERROR(es);
  return true;
}

}  // namespace

// The five arrays grow in step. They may arrive filled but must then be equally long, since nFirst
// comes from points and also indexes types and both width arrays. bHasWidth is set but not
// cleared, so the caller initialises it.
void getPolylineVertices(const AcDb2dPolyline* pPolyline, AcGePoint3dArray& points, AcGeIntArray& types,
                         AcGeDoubleArray& bulges, AcGeDoubleArray& startWidths, AcGeDoubleArray& endWidths,
                         bool& bHasWidth) {
  if (!pPolyline) return;
  const int nFirst = points.length();
  ForEachVertex<AcDb2dVertex>(
      pPolyline->vertexIterator(),
      [&](const AcDb2dVertex* pVertex) {
        // Control vertices only shape the spline; the curve itself is made of the other vertices.
        if (pVertex->vertexType() == AcDb::k2dSplineCtlVertex) return;
        points.append(pPolyline->vertexPosition(*pVertex));
        types.append(pVertex->vertexType());
        bulges.append(pVertex->bulge());
        startWidths.append(pVertex->startWidth());
        endWidths.append(pVertex->endWidth());
        if (pVertex->startWidth() != 0.0 || pVertex->endWidth() != 0.0) bHasWidth = true;
      },
      SkipQuietly);
  // A closed polyline stores its first vertex once. A closed square appended to empty arrays gives
  // five points, the fifth equal to points[0]; with two points already there, nFirst is 2 and
  // points[2] is repeated. The length test guards that index when no vertex was added.
  if (!pPolyline->isClosed() || points.length() == nFirst) return;
  points.append(AcGePoint3d(points[nFirst]));
  types.append(types[nFirst]);
  // The bulge of the closing segment already stands at the last stored vertex; no segment starts
  // at the repeated point.
  bulges.append(0.0);
  startWidths.append(startWidths[nFirst]);
  endWidths.append(endWidths[nFirst]);
}

void getPolylineVertices(const AcDb2dPolyline* pPolyline, AcGePoint3dArray& points, AcGeDoubleArray& bulges,
                         bool bWorld) {
  if (!pPolyline) return;
  const int nFirst = points.length();
  ForEachVertex<AcDb2dVertex>(
      pPolyline->vertexIterator(),
      [&](const AcDb2dVertex* pVertex) {
        if (pVertex->vertexType() == AcDb::k2dSplineCtlVertex) return;
        // position() is in the polyline's own coordinate system, while vertexPosition() gives
        // world coordinates.
        points.append(bWorld ? pPolyline->vertexPosition(*pVertex) : pVertex->position());
        bulges.append(pVertex->bulge());
      },
      SkipQuietly);
  if (!pPolyline->isClosed() || points.length() == nFirst) return;
  points.append(AcGePoint3d(points[nFirst]));
  bulges.append(0.0);
}

void get3dPolylinePoints(const AcDb3dPolyline* pPolyline, AcGePoint3dArray& points) {
  if (!pPolyline) return;
  const int nFirst = points.length();
  ForEachVertex<AcDb3dPolylineVertex>(
      pPolyline->vertexIterator(),
      [&](const AcDb3dPolylineVertex* pVertex) {
        if (pVertex->vertexType() != AcDb::k3dControlVertex) points.append(pVertex->position());
      },
      SkipQuietly);
  // The temporary point is copied before append runs, so it does not depend on the array keeping
  // its storage while growing.
  if (pPolyline->isClosed() && points.length() > nFirst) points.append(AcGePoint3d(points[nFirst]));
}

void getPolyFaceMeshData(const AcDbPolyFaceMesh* pMesh, AcDbObjectIdArray& faceIds, AcGePoint3dArray& points) {
  if (!pMesh) return;
  ForEachVertex<AcDbVertex>(
      pMesh->vertexIterator(),
      [&](const AcDbVertex* pVertex) {
        // Faces and corner points share one vertex list, so the class of the entry decides which
        // array it joins. Faces leave as ids because ForEachVertex closes the record after the
        // visit.
        if (const auto* pFace = AcDbFaceRecord::cast(pVertex))
          faceIds.append(pFace->objectId());
        else if (const auto* pPoint = AcDbPolyFaceMeshVertex::cast(pVertex))
          points.append(pPoint->position());
      },
      ReportAndSkip);
}

bool getPolygonMeshPoints(const AcDbPolygonMesh* pMesh, AcGePoint3dArray& points, int& nM, int& nN) {
  if (!pMesh) return false;
  const bool bSmoothed = pMesh->polyMeshType() != AcDb::kSimpleMesh;
  nM = bSmoothed ? pMesh->mSurfaceDensity() : pMesh->mSize();
  nN = bSmoothed ? pMesh->nSurfaceDensity() : pMesh->nSize();
  const int nFirst = points.length();
  int nInRow = 0;
  int nRowStart = nFirst;
  // A smoothed mesh holds its control vertices besides the surface's: the surface is
  // the fit vertices, M by N densities.
  const bool bComplete = ForEachVertex<AcDbPolygonMeshVertex>(
      pMesh->vertexIterator(),
      [&](const AcDbPolygonMeshVertex* pVertex) {
        if (pVertex->vertexType() == AcDb::k3dControlVertex) return;
        if (nInRow == 0) nRowStart = points.length();
        points.append(pVertex->position());
        if (++nInRow < nN) return;
        nInRow = 0;
        // nRowStart is where the current row began, so a row closed in N ends with a copy of its
        // own first point.
        if (pMesh->isNClosed()) points.append(AcGePoint3d(points[nRowStart]));
      },
      [](Acad::ErrorStatus es) {
        // A missing vertex would shift the later points along the grid, so this walk stops instead
        // of skipping. points then keeps what was gathered so far.
        ARXUTILS_PRINT_ERROR(es);
        return false;
      });
  if (!bComplete) return false;
  // Raised only after the walk, which needs the stored row length. A 3 by 4 mesh closed both ways
  // collects 3 rows of 5 points; nN becomes 5, nM becomes 4, and repeating the first row gives 20
  // points.
  if (pMesh->isNClosed()) ++nN;
  if (pMesh->isMClosed()) {
    ++nM;
    for (int i = 0; i < nN && nFirst + i < points.length(); ++i) points.append(AcGePoint3d(points[nFirst + i]));
  }
  return true;
}

bool hasVertexWidth(const AcDb2dPolyline* pPolyline) {
  if (!pPolyline) return false;
  bool bWidth = false;
  ForEachVertex<AcDb2dVertex>(
      pPolyline->vertexIterator(),
      [&](const AcDb2dVertex* pVertex) {
        // Control vertices are left out as in getPolylineVertices, so both give the same answer
        // about widths.
        if (pVertex->vertexType() != AcDb::k2dSplineCtlVertex && (pVertex->startWidth() != 0.0 || pVertex->endWidth() != 0.0))
          bWidth = true;
      },
      SkipQuietly);
  return bWidth;
}
