/*
 * Joins border pieces into longer lines while they are added. Only the last line is a candidate,
 * so the pieces of a run must arrive one after another and in drawing direction: (0,0)-(10,0)
 * followed by (10,0)-(25,0) in the same style leaves one line (0,0)-(25,0).
 */
#include "CGridLineCollection.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CGridLineCollection, CObject)

namespace {

constexpr double kAxisTolerance = 1e-6;

bool IsVertical(const CGridLine& line) { return std::fabs(line.Start.x - line.End.x) < kAxisTolerance; }
bool IsHorizontal(const CGridLine& line) { return std::fabs(line.Start.y - line.End.y) < kAxisTolerance; }

// Both lines run along the same axis; a leaning line never continues another.
bool SameAxis(const CGridLine& a, const CGridLine& b) {
  return (IsVertical(a) && IsVertical(b)) || (IsHorizontal(a) && IsHorizontal(b));
}

}  // namespace

void CGridLineCollection::AddLine(const CGridLine& line) {
  if (line.Start == line.End) return;
  // This test must come first: an empty array has no last element to refer to.
  if (IsEmpty() || line.IsDouble()) {
    Add(line);
    return;
  }
  CGridLine& last = ElementAt(GetUpperBound());
  if (!last.IsDouble() && SameAxis(line, last) && std::fabs(line.Width - last.Width) < kAxisTolerance &&
      line.Linetype.IsSameAs(last.Linetype) && line.Color == last.Color && line.Start == last.End) {
    last.End = line.End;
    return;
  }
  Add(line);
}
