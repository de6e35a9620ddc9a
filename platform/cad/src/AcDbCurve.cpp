#include <dbcurve.h>
#include <dbents.h>
#include <dbpl.h>

#include <cmath>
#include <numbers>

#include "RxDefine.h"

GM_RX_DEFINE_ABSTRACT(AcDbCurve, AcDbEntity)

namespace {

// The region between an arc of the included angle and its chord.
double SegmentArea(double radius, double angle) { return radius * radius * (angle - std::sin(angle)) / 2.0; }

double PolylineArea(const AcDbPolyline& polyline) {
  const unsigned int count = polyline.numVerts();
  if (count < 2) return 0.0;
  double twiceArea = 0.0;
  double arcs = 0.0;
  for (unsigned int i = 0; i < count; ++i) {
    AcGePoint2d from, to;
    double bulge = 0.0;
    polyline.getPointAt(i, from);
    polyline.getPointAt((i + 1) % count, to);
    twiceArea += from.x * to.y - to.x * from.y;
    // The closing segment of an open polyline is a chord: it has no arc.
    if (i + 1 == count && !polyline.isClosed()) continue;
    polyline.getBulgeAt(i, bulge);
    if (bulge == 0.0) continue;
    const double chord = from.distanceTo(to);
    const double angle = 4.0 * std::atan(std::fabs(bulge));
    const double radius = chord / (2.0 * std::sin(angle / 2.0));
    // A counter-clockwise arc bulges to the right of its chord.
    arcs += (bulge > 0 ? 1.0 : -1.0) * SegmentArea(radius, angle);
  }
  return std::fabs(twiceArea / 2.0 + arcs);
}

}  // namespace

Acad::ErrorStatus AcDbCurve::getArea(double& area) const {
  if (!assertReadEnabled()) return Acad::eNotOpenForRead;
  if (const AcDbCircle* pCircle = AcDbCircle::cast(this)) {
    area = std::numbers::pi * pCircle->radius() * pCircle->radius();
  } else if (const AcDbArc* pArc = AcDbArc::cast(this)) {
    double angle = pArc->endAngle() - pArc->startAngle();
    if (angle < 0) angle += 2.0 * std::numbers::pi;
    area = SegmentArea(pArc->radius(), angle);
  } else if (const AcDbPolyline* pPolyline = AcDbPolyline::cast(this)) {
    area = PolylineArea(*pPolyline);
  } else {
    area = 0.0;
  }
  return Acad::eOk;
}
