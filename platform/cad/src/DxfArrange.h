// Brings the groups of a drawing file into the layout of the 2000 and later formats
// before objects are read from them:
// - files of the R12 layout (no subclass markers, owners, block-record table or OBJECTS
//   section) get handles where they have none, owners, subclass markers, a block record
//   per block and the records every drawing has (ByBlock, ByLayer, Continuous, layer 0,
//   text style Standard, application ACAD);
// - files of any version get a handle for every record that lacks one and the owner of
//   the place a record stands in (its table, block or entity), as other programs often
//   leave owners out or name wrong ones.
#pragma once
#include <dbfiler.h>

#include <deque>
#include <string>
#include <vector>

namespace gm::cad {

struct DxfArrangement {
  // The texts of the groups added (the items point into them).
  std::deque<std::string> texts;
  // Repairs of the file, one line each, for the reading notice.
  std::vector<std::string> notices;
};

// legacy: the file is of the R12 layout. Never fails: what it does not understand it
// leaves as it stands for the reader to report.
void ArrangeDxfGroups(std::vector<AcDbDxfItem>& items, bool legacy, DxfArrangement& arrangement);

}  // namespace gm::cad
