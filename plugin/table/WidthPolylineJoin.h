// Joining touching width polylines, worked out on their end points alone: the border
// drawing joins its polylines before it creates them, so that each joined polyline is
// created once, and the join of polylines already in a block follows the same steps.
#pragma once
#include <dbmain.h>
#include <gepnt2d.h>

#include <vector>

namespace widthjoin {

struct Polyline {
  AcGePoint2d first;  // the ends as they grow
  AcGePoint2d last;
  double width = 0;
  int look = 0;  // polylines of different looks (colour, linetype, layer) are never joined
  bool bHasEnds = false;   // can take the polylines that touch it (it has a constant width)
  bool bJoinable = false;  // can be joined into another: two vertices and ends
  // What joining did: vertices put in front of the first one (in the order put there),
  // vertices appended after the last one, closed, or joined into another polyline.
  std::vector<AcGePoint2d> front;
  std::vector<AcGePoint2d> back;
  bool bClosed = false;
  bool bJoinedAway = false;
};

// Takes the polylines in list order; each taken one grows by every later one in the
// list that touches one of its ends, looks alike and has the same width (within 1e-6),
// scanning the list from its last entry to its first, again after a scan that joined,
// until it is closed or nothing touches it. Returns the indexes of the taken
// polylines in the order taken.
std::vector<int> Join(std::vector<Polyline>& polylines);

// Brings the entities to the top of the block's draw order, creating the block's draw
// order table when it has none. A failure is reported and leaves the order as it was.
void MoveToTop(AcDbObjectId blockId, const AcDbObjectIdArray& entityIds);

}  // namespace widthjoin
