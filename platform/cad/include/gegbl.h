// The geometry library's global context: the default tolerance.
#pragma once
#include <getol.h>

struct AcGeContext {
  static AcGeTol gTol;
};

namespace AcGe {
// Kinds of 2D curves (the hatch edges use lines, circular and elliptical arcs).
enum EntityId { kEntity2d, kCurve2d, kLineSeg2d, kCircArc2d, kEllipArc2d };
}  // namespace AcGe
