/*
 * Holds a lightweight polyline: 2D vertices with a bulge and two widths each, lying in the plane
 * given by m_normal and m_elevation. The values at a vertex describe the segment that leaves it,
 * so in an open polyline those of the last vertex start no segment. World points are formed on
 * demand by mapping plane coordinates through the normal. There is no field for a constant width;
 * it exists when the vertices agree, and the DXF methods convert between that and the single group
 * 43.
 */
#include <dbfiler.h>
#include <dbpl.h>
#include <gearc2d.h>

#include <algorithm>
#include <cmath>

#include "Geometry.h"
#include "RxDefine.h"
#include "Setters.h"

GM_RX_DEFINE(AcDbPolyline, AcDbCurve, u"LWPOLYLINE")

AcDbPolyline::AcDbPolyline() = default;

AcDbPolyline::AcDbPolyline(unsigned int numVerts) { m_vertices.reserve(numVerts); }

Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge,
                                            double startWidth, double endWidth) {
  GM_REQUIRE_WRITE();
  // An index equal to the vertex count appends; anything beyond it is refused.
  if (index > numVerts()) return Acad::eInvalidIndex;
  // A negative width means the polyline's constant width, when it has one.
  double constant = 0.0;
  // An empty polyline or one of mixed widths has no constant width, and a negative argument then
  // becomes 0. If every width is 2, a startWidth of -1 is stored as 2.
  if (getConstantWidth(constant) != Acad::eOk) constant = 0.0;
  Vertex v{point, bulge, startWidth < 0 ? constant : startWidth, endWidth < 0 ? constant : endWidth};
  m_vertices.insert(m_vertices.begin() + index, v);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::removeVertexAt(unsigned int index) {
  GM_REQUIRE_WRITE();
  if (index >= numVerts()) return Acad::eInvalidIndex;
  m_vertices.erase(m_vertices.begin() + index);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint2d& point) const {
  if (index >= numVerts()) return Acad::eInvalidIndex;
  point = m_vertices[index].point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint3d& point) const {
  if (index >= numVerts()) return Acad::eInvalidIndex;
  const AcGePoint2d& p = m_vertices[index].point;
  // The stored point is in the polyline's own plane, with the elevation as its z there, and has to
  // be turned into world coordinates.
  point = AcGeMatrix3d::planeToWorld(m_normal) * AcGePoint3d(p.x, p.y, m_elevation);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setPointAt(unsigned int index, const AcGePoint2d& point) {
  GM_REQUIRE_WRITE();
  if (index >= numVerts()) return Acad::eInvalidIndex;
  m_vertices[index].point = point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned int index, double& bulge) const {
  if (index >= numVerts()) return Acad::eInvalidIndex;
  bulge = m_vertices[index].bulge;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setBulgeAt(unsigned int index, double bulge) {
  GM_REQUIRE_WRITE();
  if (index >= numVerts()) return Acad::eInvalidIndex;
  m_vertices[index].bulge = bulge;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const {
  if (index >= numVerts()) return Acad::eInvalidIndex;
  startWidth = m_vertices[index].startWidth;
  endWidth = m_vertices[index].endWidth;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setWidthsAt(unsigned int index, double startWidth, double endWidth) {
  GM_REQUIRE_WRITE();
  if (index >= numVerts()) return Acad::eInvalidIndex;
  // Negative widths are an error here; only addVertexAt reads them as a request for the constant
  // width.
  if (startWidth < 0 || endWidth < 0) return Acad::eInvalidInput;
  m_vertices[index].startWidth = startWidth;
  m_vertices[index].endWidth = endWidth;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setConstantWidth(double width) {
  GM_REQUIRE_WRITE();
  // Written as a negated test so that NaN is refused along with negative values.
  if (!(width >= 0)) return Acad::eInvalidInput;
  for (Vertex& v : m_vertices) v.startWidth = v.endWidth = width;
  return Acad::eOk;
}

// Compares exactly, both widths of each vertex against the first start width. On failure width is
// left untouched, and an empty polyline counts as a failure.
Acad::ErrorStatus AcDbPolyline::getConstantWidth(double& width) const {
  if (m_vertices.empty()) return Acad::eAmbiguousOutput;
  const double w = m_vertices.front().startWidth;
  for (const Vertex& v : m_vertices)
    if (v.startWidth != w || v.endWidth != w) return Acad::eAmbiguousOutput;
  width = w;
  return Acad::eOk;
}

bool AcDbPolyline::hasWidth() const {
  return std::any_of(m_vertices.begin(), m_vertices.end(),
                     [](const Vertex& v) { return v.startWidth != 0 || v.endWidth != 0; });
}

bool AcDbPolyline::hasBulges() const {
  return std::any_of(m_vertices.begin(), m_vertices.end(), [](const Vertex& v) { return v.bulge != 0; });
}

void AcDbPolyline::setClosed(bool closed) {
  if (assertWriteEnabled()) m_closed = closed;
}

void AcDbPolyline::setPlinegen(bool plinegen) {
  if (assertWriteEnabled()) m_plinegen = plinegen;
}

void AcDbPolyline::setElevation(double elevation) {
  if (assertWriteEnabled()) m_elevation = elevation;
}

Acad::ErrorStatus AcDbPolyline::setThickness(double thickness) {
  GM_REQUIRE_WRITE();
  m_thickness = thickness;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setNormal(const AcGeVector3d& normal) {
  GM_REQUIRE_WRITE();
  // CheckNormal does the storing as well: m_normal is its output.
  return gm::cad::CheckNormal(normal, m_normal);
}

Acad::ErrorStatus AcDbPolyline::getStartPoint(AcGePoint3d& point) const { return getPointAt(0u, point); }

Acad::ErrorStatus AcDbPolyline::getEndPoint(AcGePoint3d& point) const {
  // Without this test numVerts() - 1 would wrap round to a huge unsigned index on an empty
  // polyline.
  if (m_vertices.empty()) return Acad::eDegenerateGeometry;
  // A closed polyline ends where it starts, at vertex 0.
  return getPointAt(m_closed ? 0u : numVerts() - 1, point);
}

// Takes each vertex to world coordinates, applies the transform and expresses the result in the
// new plane. Widths and thickness grow with the scale, but bulges stay: a bulge is the tangent of
// a quarter of the arc's angle, which uniform scaling does not change.
Acad::ErrorStatus AcDbPolyline::transformBy(const AcGeMatrix3d& xform) {
  GM_REQUIRE_WRITE();
  const gm::cad::PlaneMapping m = gm::cad::MapPlane(xform, m_normal);
  // Uneven scaling would turn circular arcs into elliptical ones, which a bulge cannot describe.
  // The refusal comes before any member has been changed.
  if (!m.uniform) return Acad::eCannotScaleNonUniformly;
  const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(m_normal);
  const AcGeMatrix3d toNewPlane = AcGeMatrix3d::worldToPlane(m.normal);
  double elevation = m_elevation;
  bool first = true;
  for (Vertex& v : m_vertices) {
    // m_elevation must keep its old value until the loop is done, since each vertex is lifted out
    // of the old plane with it. The new value therefore waits in a local variable.
    const AcGePoint3d p = toNewPlane * (xform * (toWorld * AcGePoint3d(v.point.x, v.point.y, m_elevation)));
    v.point.set(p.x, p.y);
    v.startWidth *= m.scale;
    v.endWidth *= m.scale;
    // The vertices share one plane, so the z of the first one serves for all.
    if (first) elevation = p.z;
    first = false;
  }
  // With no vertex to take it from, the elevation comes from the plane's own origin point.
  if (m_vertices.empty()) elevation = (toNewPlane * (xform * (toWorld * AcGePoint3d(0, 0, m_elevation)))).z;
  m_elevation = elevation;
  m_thickness *= m.scale;
  m_normal = m.normal;
  return Acad::eOk;
}

// Adds every vertex, then the reach of each arc segment, since an arc can bulge out past its end
// points.
Acad::ErrorStatus AcDbPolyline::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  if (m_vertices.empty()) return Acad::eInvalidExtents;
  const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(m_normal);
  const size_t n = m_vertices.size();
  for (size_t i = 0; i < n; ++i) {
    const Vertex& v = m_vertices[i];
    extents.addPoint(toWorld * AcGePoint3d(v.point.x, v.point.y, m_elevation));
    // The last vertex of an open polyline starts no segment, so its bulge is ignored.
    const bool lastOpen = i + 1 == n && !m_closed;
    if (v.bulge == 0 || lastOpen) continue;
    // The modulo leads the closing segment from the last vertex back to the first.
    const AcGeCircArc2d arc(v.point, m_vertices[(i + 1) % n].point, v.bulge);
    if (arc.radius() <= 0) continue;
    // The arc in the plane, taken counter-clockwise from its smaller to its larger angle.
    const double sign = arc.isClockWise() ? -1.0 : 1.0;
    // Clockwise angles change sign and may then need swapping: a start of 0 and an end of pi/2
    // become 0 and -pi/2, then -pi/2 to 0.
    double t0 = sign * arc.startAng(), t1 = sign * arc.endAng();
    if (t1 < t0) std::swap(t0, t1);
    const AcGePoint3d c = toWorld * AcGePoint3d(arc.center().x, arc.center().y, m_elevation);
    // u and w are the plane's x and y axes in world space, as long as the radius, so a point of
    // the arc at angle t is c + u cos t + w sin t.
    const AcGeVector3d u = toWorld * AcGeVector3d(arc.radius(), 0, 0);
    const AcGeVector3d w = toWorld * AcGeVector3d(0, arc.radius(), 0);
    gm::cad::AddArcExtents(extents, c, u, w, t0, t1);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeSubclass("AcDbPolyline");
  f->writeInt(90, numVerts());
  // A closed polyline with continuous linetype generation is written as 1 + 128 = 129.
  f->writeInt(70, (m_closed ? 1 : 0) | (m_plinegen ? 128 : 0));
  double constant = 0.0;
  // One group 43 stands for all widths when they agree; otherwise every vertex writes its own 40
  // and 41.
  const bool isConstant = getConstantWidth(constant) == Acad::eOk;
  if (isConstant) f->writeDouble(43, constant);
  if (m_elevation != 0.0) f->writeDouble(38, m_elevation);
  if (m_thickness != 0.0) f->writeDouble(39, m_thickness);
  for (const Vertex& v : m_vertices) {
    f->writePoint2d(10, v.point);
    if (!isConstant) {
      f->writeDouble(40, v.startWidth);
      f->writeDouble(41, v.endWidth);
    }
    if (v.bulge != 0.0) f->writeDouble(42, v.bulge);
  }
  if (m_normal != AcGeVector3d::kZAxis) f->writeVector(210, m_normal);
  return f->status();
}

Acad::ErrorStatus AcDbPolyline::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbPolyline")) return f->status();
  AcDbDxfItem item;
  // -1 means that no group 90 has been seen, which a real count of 0 must not be confused with.
  long long count = -1;
  int countLine = 0, flags = 0;
  double constant = 0.0;
  bool haveConstant = false;
  while (f->nextField(item)) {
    switch (item.code) {
      case 90:
        f->readInt(item, count, 0, 10000000);
        // Remembered so that a wrong count, found only after the last vertex, is reported at the
        // line that declares it.
        countLine = item.line;
        break;
      case 70: f->readInt16(item, flags); break;
      case 43:
        if (f->readDouble(item, constant) && constant < 0) f->fail(item, "a negative constant width");
        haveConstant = true;
        break;
      case 38: f->readDouble(item, m_elevation); break;
      case 39: f->readDouble(item, m_thickness); break;
      case 10: {
        Vertex v;
        // A group 10 starts a new vertex, and the 40, 41 and 42 that follow belong to it until the
        // next 10.
        if (f->readPoint2d(item, v.point)) m_vertices.push_back(v);
        break;
      }
      case 40:
      case 41:
      case 42: {
        if (m_vertices.empty()) return f->fail(item, "group " + std::to_string(item.code) + " before the first vertex"), f->status();
        double value = 0.0;
        if (!f->readDouble(item, value)) break;
        Vertex& v = m_vertices.back();
        (item.code == 40 ? v.startWidth : item.code == 41 ? v.endWidth : v.bulge) = value;
        break;
      }
      case 210:
        if (f->readVector(item, m_normal) && gm::cad::CheckNormal(m_normal, m_normal) != Acad::eOk)
          f->fail(item, "a zero normal");
        break;
      default: f->keep(item); break;
    }
  }
  // Comes first so that an error met in the loop is not followed by a misleading one about the
  // count.
  if (f->status() != Acad::eOk) return f->status();
  if (count < 0) return f->fail(f->currentLine(), "an LWPOLYLINE without its vertex count (group 90)"), f->status();
  // A group 90 of 4 followed by three vertices fails, which catches truncated data.
  if (count != static_cast<long long>(m_vertices.size()))
    return f->fail(countLine, "the polyline declares " + std::to_string(count) + " vertices but has " +
                                  std::to_string(m_vertices.size())),
           f->status();
  // Applied after the loop because 43 usually precedes the vertices it is for. It overrides any 40
  // and 41 that were read.
  if (haveConstant)
    for (Vertex& v : m_vertices) v.startWidth = v.endWidth = constant;
  m_closed = (flags & 1) != 0;
  m_plinegen = (flags & 128) != 0;
  return f->status();
}

// Classifies the segment that leaves a vertex. Three vertices have segments 0 and 1 when open, and
// also 2, back to vertex 0, when closed; an index past those is kEmpty. A single vertex is a point
// at index 0.
AcDbPolyline::SegType AcDbPolyline::segType(unsigned int index) const {
  const size_t count = m_vertices.size();
  if (count == 0) return kEmpty;
  if (count == 1) return index == 0 ? kPoint : kEmpty;
  const size_t segments = m_closed ? count : count - 1;
  if (index >= segments) return kEmpty;
  const AcGePoint2d& from = m_vertices[index].point;
  const AcGePoint2d& to = m_vertices[(index + 1) % count].point;
  // Tested before the bulge, so a segment whose ends meet is kCoincident even if it has one.
  if (from.isEqualTo(to)) return kCoincident;
  return m_vertices[index].bulge != 0.0 ? kArc : kLine;
}
