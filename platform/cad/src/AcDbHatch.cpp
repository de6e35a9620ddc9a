/*
 * Holds a hatch as boundary loops in the plane given by a normal and an elevation, together with a
 * pattern that is expanded into concrete lines. A loop is either a polyline with bulges or a chain
 * of line, arc and ellipse edges, and the kPolyline bit of its type decides which half is used
 * everywhere. The pattern setters change one input and then rebuild the lines through
 * computePatternLines. Transforming, measuring extents and DXF output walk the same loops, and the
 * DXF reader rebuilds them from groups in a fixed order.
 */
#include <dbfiler.h>
#include <dbhatch.h>
#include <gearc2d.h>
#include <geell2d.h>
#include <gelnsg2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Geometry.h"
#include "HatchPatterns.h"
#include "RxDefine.h"
#include "DatabaseAccess.h"
#include "Setters.h"

GM_RX_DEFINE(AcDbHatch, AcDbEntity, u"HATCH")

namespace {

// Degrees per radian: multiply to get degrees, divide to get radians.
constexpr double kDeg = 180.0 / std::numbers::pi;

AcGeVector2d Rotated(const AcGeVector2d& v, double radians) {
  // rotateBy changes the vector in place, so it works on a copy.
  AcGeVector2d r(v);
  return r.rotateBy(radians);
}

// An arc's angles as the drawing format keeps them: from the x axis, in the arc's sense.
void ArcAngles(const AcGeCircArc2d& arc, double& start, double& end) {
  // The arc's own angles count from its reference vector, so that vector's direction is added. A
  // clockwise arc counts the other way, so it is subtracted. With the reference along +y and a
  // start angle of 0, a counterclockwise arc starts at 90 degrees and a clockwise one at -90,
  // which is the same direction counted clockwise.
  const double ref = std::atan2(arc.refVec().y, arc.refVec().x);
  const double offset = arc.isClockWise() ? -ref : ref;
  start = arc.startAng() + offset;
  end = arc.endAng() + offset;
}

}  // namespace

AcDbHatch::AcDbHatch() = default;
AcDbHatch::~AcDbHatch() = default;

Acad::ErrorStatus AcDbHatch::setNormal(const AcGeVector3d& normal) {
  GM_REQUIRE_WRITE();
  return gm::cad::CheckNormal(normal, m_normal);
}

Acad::ErrorStatus AcDbHatch::setElevation(double elevation) {
  GM_REQUIRE_WRITE();
  m_elevation = elevation;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setAssociative(bool isAssociative) {
  GM_REQUIRE_WRITE();
  m_associative = isAssociative;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setHatchStyle(HatchStyle style) {
  GM_REQUIRE_WRITE();
  if (style < kNormal || style > kIgnore) return Acad::eInvalidInput;
  m_style = style;
  return Acad::eOk;
}

// Predefined names must exist in the pattern table and are stored in upper case. A user-defined
// pattern ignores patName and is stored as _USER; other types are refused. A refused call changes
// nothing.
Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType patType, const ACHAR* patName) {
  GM_REQUIRE_WRITE();
  if (patType == kPreDefined) {
    if (!patName || !gm::cad::FindPredefinedPattern(patName)) return Acad::eInvalidInput;
    m_patternName = gm::cad::UpperName(patName);
  } else if (patType == kUserDefined) {
    m_patternName = u"_USER";
  } else {
    return Acad::eInvalidInput;
  }
  // Type and solid flag must both be set before computePatternLines, which reads them to choose
  // the definitions.
  m_patternType = patType;
  m_solid = m_patternName == u"SOLID";
  computePatternLines();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternAngle(double angle) {
  GM_REQUIRE_WRITE();
  m_patternAngle = angle;
  computePatternLines();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternScale(double scale) {
  GM_REQUIRE_WRITE();
  // Written as a negated test so that NaN is refused too; scale <= 0 would let it through.
  if (!(scale > 0) || !std::isfinite(scale)) return Acad::eInvalidInput;
  m_patternScale = scale;
  computePatternLines();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternSpace(double space) {
  GM_REQUIRE_WRITE();
  // The negated form also refuses NaN.
  if (!(space > 0)) return Acad::eInvalidInput;
  m_patternSpace = space;
  computePatternLines();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternDouble(bool isDouble) {
  GM_REQUIRE_WRITE();
  m_patternDouble = isDouble;
  computePatternLines();
  return Acad::eOk;
}

// Rebuilds m_lines from the pattern name, type, angle, scale, spacing and double flag. Whoever
// changes one of these must call it again, or the lines no longer match. A solid hatch has no
// lines.
void AcDbHatch::computePatternLines() {
  m_lines.clear();
  if (m_solid) return;
  std::vector<gm::cad::PatternLineDef> defs;
  double scale = m_patternScale;
  if (m_patternType == kUserDefined) {
    defs.push_back({0, 0, 0, 0, 1, {}});
    if (m_patternDouble) defs.push_back({90, 0, 0, 0, 1, {}});
    scale = m_patternSpace;
  } else if (const auto* pDefs = gm::cad::FindPredefinedPattern(m_patternName)) {
    defs = *pDefs;
  }
  for (const auto& d : defs) {
    const double a = d.angle / kDeg;
    const AcGeVector2d base = Rotated(AcGeVector2d(d.baseX, d.baseY) * scale, m_patternAngle);
    // The offset is given along and across the line, so it is turned by the line's own angle first
    // and by the pattern angle afterwards; the base point needs only the latter. For a 45 degree
    // line with offset (0, 1), scale 2 and pattern angle 0, this gives about (-1.414, 1.414).
    const AcGeVector2d offset = Rotated(Rotated(AcGeVector2d(d.offsetAlong, d.offsetAcross), a) * scale, m_patternAngle);
    // Line angles are stored in degrees, although m_patternAngle is in radians;
    // getPatternDefinitionAt converts them back.
    PatternLine line{(a + m_patternAngle) * kDeg, base.x, base.y, offset.x, offset.y, {}};
    for (double dash : d.dashes) line.dashes.push_back(dash * scale);
    m_lines.push_back(line);
  }
}

int AcDbHatch::numPatternDefinitions() const { return static_cast<int>(m_lines.size()); }

Acad::ErrorStatus AcDbHatch::getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY,
                                                    double& offsetX, double& offsetY, AcGeDoubleArray& dashes) const {
  if (index < 0 || index >= numPatternDefinitions()) return Acad::eInvalidIndex;
  const PatternLine& l = m_lines[static_cast<size_t>(index)];
  angle = l.angle / kDeg;
  baseX = l.baseX;
  baseY = l.baseY;
  offsetX = l.offsetX;
  offsetY = l.offsetY;
  // Emptied first, so a caller can reuse one array for several lines.
  dashes.setLogicalLength(0);
  for (double d : l.dashes) dashes.append(d);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& vertices,
                                        const AcGeDoubleArray& bulges) {
  GM_REQUIRE_WRITE();
  // Bulges are either left out altogether or given one per vertex.
  if (vertices.length() < 2 || (bulges.length() != 0 && bulges.length() != vertices.length())) return Acad::eInvalidInput;
  Loop loop;
  // The bit is forced on because the other methods use it to tell vertices from edges.
  loop.type = loopType | kPolyline;
  loop.vertices = vertices;
  // A closing vertex equal to the first is implied by the loop itself.
  if (loop.vertices.length() > 2 && loop.vertices.first().isEqualTo(loop.vertices.last())) {
    // Five points of a square that ends where it began are stored as four vertices and four
    // bulges; the bulge of the repeated vertex is dropped. Missing bulges are filled with 0.0 in
    // both branches, so the two arrays keep equal lengths, which getGeomExtents and dxfOutFields
    // rely on when indexing.
    loop.vertices.removeLast();
    for (int i = 0; i < loop.vertices.length(); ++i) loop.bulges.append(bulges.isEmpty() ? 0.0 : bulges[i]);
  } else {
    for (int i = 0; i < loop.vertices.length(); ++i) loop.bulges.append(bulges.isEmpty() ? 0.0 : bulges[i]);
  }
  m_loops.push_back(std::move(loop));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcGeVoidPointerArray& edgePtrs,
                                        const AcGeIntArray& edgeTypes) {
  GM_REQUIRE_WRITE();
  // A type with kPolyline set is refused, since its edges would later be ignored in favour of an
  // empty vertex list.
  if (edgePtrs.isEmpty() || edgePtrs.length() != edgeTypes.length() || (loopType & kPolyline)) return Acad::eInvalidInput;
  Loop loop;
  loop.type = loopType;
  for (int i = 0; i < edgePtrs.length(); ++i) {
    // The pointers arrive untyped, so each must really point to an AcGeCurve2d; the cast cannot
    // check it.
    const auto* pCurve = static_cast<const AcGeCurve2d*>(edgePtrs[i]);
    if (!pCurve) return Acad::eInvalidInput;
    // The declared edge type must agree with the curve's actual class, and only these three pairs
    // are accepted.
    const bool matches = (edgeTypes[i] == kLine && pCurve->type() == AcGe::kLineSeg2d) ||
                         (edgeTypes[i] == kCirArc && pCurve->type() == AcGe::kCircArc2d) ||
                         (edgeTypes[i] == kEllArc && pCurve->type() == AcGe::kEllipArc2d);
    if (!matches) return Acad::eInvalidInput;
    // The loop stores its own copy, and the caller keeps ownership of the curve passed in. As the
    // loop is still local, a bad edge further on leaves the hatch unchanged.
    loop.edges.emplace_back(pCurve->copy());
  }
  m_loops.push_back(std::move(loop));
  return Acad::eOk;
}

Adesk::Int32 AcDbHatch::loopTypeAt(int loopIndex) const {
  // A bad index gives 0, which an edge loop may also have as its type, so 0 alone does not prove
  // an error.
  return loopIndex >= 0 && loopIndex < numLoops() ? m_loops[static_cast<size_t>(loopIndex)].type : 0;
}

Acad::ErrorStatus AcDbHatch::getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGePoint2dArray& vertices,
                                       AcGeDoubleArray& bulges) const {
  if (loopIndex < 0 || loopIndex >= numLoops()) return Acad::eInvalidIndex;
  const Loop& loop = m_loops[static_cast<size_t>(loopIndex)];
  // This overload serves polyline loops only; edge loops are read through the other one.
  if (!(loop.type & kPolyline)) return Acad::eInvalidInput;
  loopType = loop.type;
  vertices = loop.vertices;
  bulges = loop.bulges;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGeVoidPointerArray& edgePtrs,
                                       AcGeIntArray& edgeTypes) const {
  if (loopIndex < 0 || loopIndex >= numLoops()) return Acad::eInvalidIndex;
  const Loop& loop = m_loops[static_cast<size_t>(loopIndex)];
  if (loop.type & kPolyline) return Acad::eInvalidInput;
  loopType = loop.type;
  edgePtrs.setLogicalLength(0);
  edgeTypes.setLogicalLength(0);
  for (const auto& edge : loop.edges) {
    // The curves stay owned by the hatch. Callers must not delete them, and the pointers die with
    // the loop, for instance after removeLoopAt.
    edgePtrs.append(edge.get());
    // The last case needs no test of its own because appendLoop and dxfInFields store only lines,
    // circular arcs and elliptical arcs.
    edgeTypes.append(edge->type() == AcGe::kLineSeg2d ? kLine : edge->type() == AcGe::kCircArc2d ? kCirArc : kEllArc);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::removeLoopAt(int loopIndex) {
  GM_REQUIRE_WRITE();
  if (loopIndex < 0 || loopIndex >= numLoops()) return Acad::eInvalidIndex;
  // Later loops move down by one index.
  m_loops.erase(m_loops.begin() + loopIndex);
  return Acad::eOk;
}

// Checks that each loop is usable and closed, and changes nothing in the hatch. The parameter has
// no effect.
Acad::ErrorStatus AcDbHatch::evaluateHatch(bool) {
  GM_REQUIRE_WRITE();
  if (m_loops.empty()) return Acad::eInvalidInput;
  for (const Loop& loop : m_loops) {
    if (loop.type & kPolyline) {
      // A polyline closes by itself, so only its vertex count matters.
      if (loop.vertices.length() < 2) return Acad::eInvalidInput;
      continue;
    }
    // The edges must run end to end and come back to the start.
    double size = 0.0;
    for (const auto& e : loop.edges) size = std::max(size, e->startPoint().distanceTo(e->endPoint()));
    // The allowed gap grows with the longest start-to-end distance among the edges but never falls
    // below 1e-6. A loop whose longest edge spans 500 may have gaps of up to 0.0005.
    const double tol = 1e-6 * std::max(1.0, size);
    const size_t n = loop.edges.size();
    // A lone edge has to close on itself, as a full circle does.
    if (n == 1) {
      const AcGeCurve2d* e = loop.edges.front().get();
      if (!e->startPoint().isEqualTo(e->endPoint(), AcGeTol())) {
        if (e->startPoint().distanceTo(e->endPoint()) > tol) return Acad::eAmbiguousOutput;
      }
      continue;
    }
    // The modulo compares the last edge's end with the first edge's start. Edges must be stored in
    // running order and direction; none is turned round to make it fit.
    for (size_t i = 0; i < n; ++i)
      if (loop.edges[i]->endPoint().distanceTo(loop.edges[(i + 1) % n]->startPoint()) > tol) return Acad::eAmbiguousOutput;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::transformBy(const AcGeMatrix3d& xform) {
  GM_REQUIRE_WRITE();
  const gm::cad::PlaneMapping m = gm::cad::MapPlane(xform, m_normal);
  // Radii, pattern scale and spacing are each multiplied by a single factor below, which an uneven
  // scale could not provide.
  if (!m.uniform) return Acad::eCannotScaleNonUniformly;
  const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(m_normal);
  const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(m.normal);
  // Takes old plane coordinates to world, applies the transform, and returns to the coordinates of
  // the new plane. It has to be built while m_normal still holds the old normal.
  const AcGeMatrix3d full = toPlane * xform * toWorld;
  auto point = [&](const AcGePoint2d& p) {
    const AcGePoint3d q = full * AcGePoint3d(p.x, p.y, m_elevation);
    return AcGePoint2d(q.x, q.y);
  };
  auto vector = [&](const AcGeVector2d& v) {
    // Transformed as a vector, so translation does not affect directions.
    const AcGeVector3d w = full * AcGeVector3d(v.x, v.y, 0.0);
    return AcGeVector2d(w.x, w.y);
  };
  // The angle by which the plane's x axis turns. Added to the pattern angle below, it makes the
  // pattern rotate along with its boundary.
  const double turn = std::atan2(vector(AcGeVector2d::kXAxis).y, vector(AcGeVector2d::kXAxis).x);
  for (Loop& loop : m_loops) {
    for (AcGePoint2d& p : loop.vertices) p = point(p);
    for (auto& edge : loop.edges) {
      if (auto* pLine = dynamic_cast<AcGeLineSeg2d*>(edge.get())) {
        pLine->set(point(pLine->startPoint()), point(pLine->endPoint()));
      } else if (auto* pArc = dynamic_cast<AcGeCircArc2d*>(edge.get())) {
        // Start and end angles stay as they are because they count from the reference vector,
        // which is turned instead.
        pArc->set(point(pArc->center()), pArc->radius() * m.scale, pArc->startAng(), pArc->endAng(),
                  vector(pArc->refVec()).normal(), pArc->isClockWise());
      } else if (auto* pEllipse = dynamic_cast<AcGeEllipArc2d*>(edge.get())) {
        pEllipse->set(point(pEllipse->center()), vector(pEllipse->majorAxis()), vector(pEllipse->minorAxis()),
                      pEllipse->majorRadius() * m.scale, pEllipse->minorRadius() * m.scale, pEllipse->startAng(),
                      pEllipse->endAng());
      }
    }
  }
  // Has to come after the loops: the point lambda reads m_elevation, and changing it earlier would
  // move the vertices from the wrong height.
  m_elevation = (full * AcGePoint3d(0, 0, m_elevation)).z;
  m_normal = m.normal;
  // Both are scaled because the pattern type decides which one computePatternLines uses.
  m_patternScale *= m.scale;
  m_patternSpace *= m.scale;
  m_patternAngle += turn;
  computePatternLines();
  return Acad::eOk;
}

// Collects vertices and edge ends in world coordinates, and adds arcs separately because they can
// reach beyond their end points.
Acad::ErrorStatus AcDbHatch::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(m_normal);
  auto world = [&](const AcGePoint2d& p) { return toWorld * AcGePoint3d(p.x, p.y, m_elevation); };
  auto worldVector = [&](const AcGeVector2d& v) { return toWorld * AcGeVector3d(v.x, v.y, 0.0); };
  for (const Loop& loop : m_loops) {
    const int n = loop.vertices.length();
    for (int i = 0; i < n; ++i) {
      extents.addPoint(world(loop.vertices[i]));
      if (loop.bulges[i] == 0.0) continue;
      // A bulge belongs to the segment leaving its vertex, and the modulo makes the last segment
      // run back to the first vertex.
      const AcGeCircArc2d arc(loop.vertices[i], loop.vertices[(i + 1) % n], loop.bulges[i]);
      const double sign = arc.isClockWise() ? -1.0 : 1.0;
      double t0 = sign * arc.startAng(), t1 = sign * arc.endAng();
      if (t1 < t0) std::swap(t0, t1);
      gm::cad::AddArcExtents(extents, world(arc.center()), worldVector(AcGeVector2d(arc.radius(), 0)),
                             worldVector(AcGeVector2d(0, arc.radius())), t0, t1);
    }
    for (const auto& edge : loop.edges) {
      extents.addPoint(world(edge->startPoint()));
      extents.addPoint(world(edge->endPoint()));
      if (auto* pArc = dynamic_cast<const AcGeCircArc2d*>(edge.get())) {
        double s = 0, e = 0;
        ArcAngles(*pArc, s, e);
        // Negating a clockwise arc's angles turns them into ordinary counterclockwise ones, and
        // the swap puts them in rising order. A clockwise arc from 90 to 180 becomes -180 to -90,
        // the same lower left quarter.
        const double sign = pArc->isClockWise() ? -1.0 : 1.0;
        double t0 = sign * s, t1 = sign * e;
        if (t1 < t0) std::swap(t0, t1);
        gm::cad::AddArcExtents(extents, world(pArc->center()), worldVector(AcGeVector2d(pArc->radius(), 0)),
                               worldVector(AcGeVector2d(0, pArc->radius())), t0, t1);
      } else if (auto* pEllipse = dynamic_cast<const AcGeEllipArc2d*>(edge.get())) {
        // The ellipse's own axes, stretched to their radii, serve as the two directions, so its
        // angles are passed on unchanged. No sign is needed: a clockwise ellipse read by
        // dxfInFields already has its minor axis reversed.
        gm::cad::AddArcExtents(extents, world(pEllipse->center()),
                               worldVector(pEllipse->majorAxis() * pEllipse->majorRadius()),
                               worldVector(pEllipse->minorAxis() * pEllipse->minorRadius()), pEllipse->startAng(),
                               pEllipse->endAng());
      }
    }
  }
  // A hatch without loops has no extents and reports an error.
  return extents.isEmpty() ? Acad::eInvalidExtents : Acad::eOk;
}

// Writes the groups in the order dxfInFields expects. Inside a loop or pattern line that order is
// fixed, so moving a group here means moving it there as well.
Acad::ErrorStatus AcDbHatch::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeSubclass("AcDbHatch");
  // Only z carries information; the reader takes the elevation from it and ignores x and y.
  f->writePoint(10, AcGePoint3d(0, 0, m_elevation));
  f->writeVector(210, m_normal);
  f->writeString(2, m_patternName);
  f->writeInt(70, m_solid ? 1 : 0);
  f->writeInt(71, m_associative ? 1 : 0);
  f->writeInt(91, numLoops());
  for (const Loop& loop : m_loops) {
    f->writeInt(92, loop.type);
    if (loop.type & kPolyline) {
      // Group 72 announces whether a 42 follows every vertex, so bulges are written for all
      // vertices or for none.
      const bool bulged = std::any_of(loop.bulges.begin(), loop.bulges.end(), [](double b) { return b != 0.0; });
      f->writeInt(72, bulged ? 1 : 0);
      // Stored polylines are closed by definition, so the closed flag is constant.
      f->writeInt(73, 1);
      f->writeInt(93, loop.vertices.length());
      for (int i = 0; i < loop.vertices.length(); ++i) {
        f->writePoint2d(10, loop.vertices[i]);
        if (bulged) f->writeDouble(42, loop.bulges[i]);
      }
    } else {
      f->writeInt(93, static_cast<long long>(loop.edges.size()));
      for (const auto& edge : loop.edges) {
        if (auto* pLine = dynamic_cast<const AcGeLineSeg2d*>(edge.get())) {
          // In an edge loop, group 72 is the edge type, not the bulge flag it is for a polyline.
          f->writeInt(72, kLine);
          f->writePoint2d(10, pLine->startPoint());
          f->writePoint2d(11, pLine->endPoint());
        } else if (auto* pArc = dynamic_cast<const AcGeCircArc2d*>(edge.get())) {
          double start = 0, end = 0;
          ArcAngles(*pArc, start, end);
          f->writeInt(72, kCirArc);
          f->writePoint2d(10, pArc->center());
          f->writeDouble(40, pArc->radius());
          f->writeDouble(50, start * kDeg);
          f->writeDouble(51, end * kDeg);
          // Group 73 is 1 for counterclockwise, the reverse of isClockWise.
          f->writeInt(73, pArc->isClockWise() ? 0 : 1);
        } else if (auto* pEllipse = dynamic_cast<const AcGeEllipArc2d*>(edge.get())) {
          f->writeInt(72, kEllArc);
          f->writePoint2d(10, pEllipse->center());
          // The major axis goes out as a vector from the centre whose length is the major radius,
          // and the minor radius as a ratio. Radii of 10 and 4 give a vector of length 10 and 0.4.
          const AcGeVector2d major = pEllipse->majorAxis() * pEllipse->majorRadius();
          f->writePoint2d(11, AcGePoint2d(major.x, major.y));
          f->writeDouble(40, pEllipse->minorRadius() / pEllipse->majorRadius());
          f->writeDouble(50, pEllipse->startAng() * kDeg);
          f->writeDouble(51, pEllipse->endAng() * kDeg);
          f->writeInt(73, pEllipse->isClockWise() ? 0 : 1);
        }
      }
    }
    // States that no source objects follow; the reader requires this count after every loop.
    f->writeInt(97, 0);
  }
  f->writeInt(75, m_style);
  // The type must precede group 41, because the reader uses it to decide whether that value is a
  // spacing or a scale.
  f->writeInt(76, m_patternType);
  if (!m_solid) {
    f->writeAngle(52, m_patternAngle);
    f->writeDouble(41, m_patternType == kUserDefined ? m_patternSpace : m_patternScale);
    f->writeInt(77, m_patternDouble ? 1 : 0);
    f->writeInt(78, numPatternDefinitions());
    for (const PatternLine& l : m_lines) {
      // Already in degrees, so it is written as a plain number, unlike the pattern angle above.
      f->writeDouble(53, l.angle);
      f->writeDouble(43, l.baseX);
      f->writeDouble(44, l.baseY);
      f->writeDouble(45, l.offsetX);
      f->writeDouble(46, l.offsetY);
      f->writeInt(79, static_cast<long long>(l.dashes.size()));
      for (double d : l.dashes) f->writeDouble(49, d);
    }
  }
  // No seed points are written.
  f->writeInt(98, 0);
  return f->status();
}

namespace {

// The next group, which must have this code.
bool Expect(AcDbDxfFiler* f, int code, AcDbDxfItem& item, const char* what) {
  // Always consumes a group, even when the code turns out wrong. The error names the group found,
  // or falls back to the filer's current line when item.line is zero.
  if (f->nextField(item) && item.code == code) return true;
  return f->fail(item.line ? item.line : f->currentLine(),
                 std::string("hatch ") + what + ": expected group " + std::to_string(code) +
                     (item.line ? ", found group " + std::to_string(item.code) : std::string()));
}

// This and the next two helpers join the code check with the value read, so callers can chain them
// with && and stop at the first failure.
bool ExpectDouble(AcDbDxfFiler* f, int code, double& value, const char* what) {
  AcDbDxfItem item;
  return Expect(f, code, item, what) && f->readDouble(item, value);
}

bool ExpectInt(AcDbDxfFiler* f, int code, long long& value, long long min, long long max, const char* what) {
  AcDbDxfItem item;
  return Expect(f, code, item, what) && f->readInt(item, value, min, max);
}

bool ExpectPoint2d(AcDbDxfFiler* f, int code, AcGePoint2d& p, const char* what) {
  AcDbDxfItem item;
  return Expect(f, code, item, what) && f->readPoint2d(item, p);
}

}  // namespace

// The outer loop accepts header groups by code, while the counts 91, 78 and 98 take over the
// stream and read their own groups in strict order. That split is needed because codes repeat: 10
// is the elevation point here, but a vertex, centre or seed point inside those lists.
Acad::ErrorStatus AcDbHatch::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbHatch")) return f->status();
  AcDbDxfItem item;
  bool haveLoops = false;
  long long n = 0;
  while (f->status() == Acad::eOk && f->nextField(item)) {
    switch (item.code) {
      case 10: {
        AcGePoint3d p;
        if (f->readPoint(item, p)) m_elevation = p.z;
        break;
      }
      case 210:
        if (f->readVector(item, m_normal) && gm::cad::CheckNormal(m_normal, m_normal) != Acad::eOk)
          f->fail(item, "a zero normal");
        break;
      case 2: f->readString(item, m_patternName); break;
      case 70: {
        bool solid = false;
        if (f->readBool(item, solid)) m_solid = solid;
        break;
      }
      case 71: f->readBool(item, m_associative); break;
      case 91: {
        long long loops = 0;
        // Loops are appended to m_loops, so a second list would mix with the first.
        if (haveLoops) return f->fail(item, "a second boundary list (91)"), f->status();
        if (!f->readInt(item, loops, 0, 1000000)) break;
        haveLoops = true;
        for (long long i = 0; i < loops && f->status() == Acad::eOk; ++i) {
          Loop loop;
          long long type = 0;
          if (!ExpectInt(f, 92, type, 0, 0x3FF, "boundary")) break;
          loop.type = static_cast<Adesk::Int32>(type);
          // The polyline bit decides the layout of the groups that follow: 72, 73, 93 and
          // vertices, or 93 and typed edges.
          if (loop.type & kPolyline) {
            long long bulged = 0, closed = 0;
            if (!ExpectInt(f, 72, bulged, 0, 1, "polyline boundary") ||
                !ExpectInt(f, 73, closed, 0, 1, "polyline boundary") ||
                !ExpectInt(f, 93, n, 0, 10000000, "polyline boundary"))
              break;
            for (long long k = 0; k < n; ++k) {
              AcGePoint2d p;
              double bulge = 0.0;
              if (!ExpectPoint2d(f, 10, p, "polyline vertex") || (bulged && !ExpectDouble(f, 42, bulge, "polyline vertex")))
                break;
              loop.vertices.append(p);
              // A bulge is stored for every vertex, 0.0 when the file has none, to keep both
              // arrays equal in length.
              loop.bulges.append(bulge);
            }
          } else {
            if (!ExpectInt(f, 93, n, 0, 10000000, "edge boundary")) break;
            for (long long k = 0; k < n && f->status() == Acad::eOk; ++k) {
              long long edgeType = 0;
              // Type 4 is let through so that splines get their own message below instead of a
              // range error.
              if (!ExpectInt(f, 72, edgeType, 1, 4, "edge")) break;
              AcGePoint2d a, b;
              double r = 0, s = 0, e = 0;
              long long ccw = 1;
              if (edgeType == kLine) {
                if (ExpectPoint2d(f, 10, a, "line edge") && ExpectPoint2d(f, 11, b, "line edge"))
                  loop.edges.emplace_back(new AcGeLineSeg2d(a, b));
              } else if (edgeType == kCirArc) {
                // The arc is built with the x axis as reference, so its own angles equal those in
                // the file and ArcAngles adds nothing when it is written again.
                if (ExpectPoint2d(f, 10, a, "arc edge") && ExpectDouble(f, 40, r, "arc edge") &&
                    ExpectDouble(f, 50, s, "arc edge") && ExpectDouble(f, 51, e, "arc edge") &&
                    ExpectInt(f, 73, ccw, 0, 1, "arc edge"))
                  loop.edges.emplace_back(new AcGeCircArc2d(a, r, s / kDeg, e / kDeg, AcGeVector2d::kXAxis, ccw == 0));
              } else if (edgeType == kEllArc) {
                if (ExpectPoint2d(f, 10, a, "ellipse edge") && ExpectPoint2d(f, 11, b, "ellipse edge") &&
                    ExpectDouble(f, 40, r, "ellipse edge") && ExpectDouble(f, 50, s, "ellipse edge") &&
                    ExpectDouble(f, 51, e, "ellipse edge") && ExpectInt(f, 73, ccw, 0, 1, "ellipse edge")) {
                  const AcGeVector2d major(b.x, b.y);
                  // A zero major axis has no direction and would make the ratio in dxfOutFields
                  // divide by zero; the negated test refuses a NaN ratio as well.
                  if (major.isZeroLength() || !(r > 0)) return f->fail(f->currentLine(), "a degenerate ellipse edge"), f->status();
                  // The minor axis is the major one turned a quarter counterclockwise: (10, 0)
                  // gives (0, 10). For a clockwise edge it is reversed to (0, -10), which is how
                  // the sense of rotation is kept.
                  AcGeVector2d minor(-major.y, major.x);
                  if (ccw == 0) minor.negate();
                  loop.edges.emplace_back(
                      new AcGeEllipArc2d(a, major, minor, major.length(), major.length() * r, s / kDeg, e / kDeg));
                }
              } else {
                return f->fail(f->currentLine(), "spline edges are not supported"), f->status();
              }
            }
          }
          long long sources = 0;
          if (!ExpectInt(f, 97, sources, 0, 1000000, "boundary")) break;
          // Source ids are read to move past them and then dropped, matching the zero count that
          // dxfOutFields writes.
          for (long long k = 0; k < sources; ++k) {
            AcDbObjectId ignored;
            if (!Expect(f, 330, item, "boundary source") || !f->readObjectId(item, ignored)) break;
          }
          m_loops.push_back(std::move(loop));
        }
        break;
      }
      case 75: {
        int style = 0;
        if (f->readInt16(item, style) && (style < 0 || style > 2)) f->fail(item, "hatch style out of range");
        m_style = static_cast<HatchStyle>(style);
        break;
      }
      case 76: {
        int type = 0;
        // A file may carry any type from 0 to 2, whereas setPattern takes only kPreDefined and
        // kUserDefined.
        if (f->readInt16(item, type) && (type < 0 || type > 2)) f->fail(item, "pattern type out of range");
        m_patternType = static_cast<HatchPatternType>(type);
        break;
      }
      case 52: f->readAngle(item, m_patternAngle); break;
      case 41: {
        double scale = 1.0;
        // Which member receives the value depends on m_patternType, so group 76 must already have
        // been read.
        if (f->readDouble(item, scale) && !(scale > 0)) f->fail(item, "pattern scale must be positive");
        (m_patternType == kUserDefined ? m_patternSpace : m_patternScale) = scale;
        break;
      }
      case 77: f->readBool(item, m_patternDouble); break;
      case 78: {
        if (!f->readInt(item, n, 0, 10000)) break;
        // The lines are taken as the file gives them, replacing earlier ones, and are not
        // recomputed from the pattern name.
        m_lines.clear();
        for (long long i = 0; i < n; ++i) {
          PatternLine l{};
          long long dashes = 0;
          if (!ExpectDouble(f, 53, l.angle, "pattern line") || !ExpectDouble(f, 43, l.baseX, "pattern line") ||
              !ExpectDouble(f, 44, l.baseY, "pattern line") || !ExpectDouble(f, 45, l.offsetX, "pattern line") ||
              !ExpectDouble(f, 46, l.offsetY, "pattern line") || !ExpectInt(f, 79, dashes, 0, 1000, "pattern line"))
            break;
          for (long long k = 0; k < dashes; ++k) {
            double d = 0;
            if (!ExpectDouble(f, 49, d, "pattern dash")) break;
            l.dashes.push_back(d);
          }
          m_lines.push_back(l);
        }
        break;
      }
      case 98: {
        // Seed points are read and discarded. Left in the stream, their group 10 would be taken
        // for the elevation point.
        if (!f->readInt(item, n, 0, 1000000)) break;
        for (long long i = 0; i < n; ++i) {
          AcGePoint2d seed;
          if (!ExpectPoint2d(f, 10, seed, "seed point")) break;
        }
        break;
      }
      default:
        // Unknown groups are passed to the filer to keep.
        f->keep(item);
        break;
    }
  }
  // The count itself is required, though it may be zero. An earlier error is left in place and not
  // replaced by this one.
  if (f->status() == Acad::eOk && !haveLoops) f->fail(f->currentLine(), "a HATCH without its boundary count (91)");
  return f->status();
}
