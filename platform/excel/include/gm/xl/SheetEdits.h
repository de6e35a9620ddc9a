// What automation changed on a sheet beyond its cells' values, for the saver: which
// parts of the sheet's file must be written again.
#pragma once
#include <gm/xl/CellRef.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace gm::xl {

// A move of cells on one sheet by Insert or Delete: the cells in `band` from `from` on
// (rows at and below from, or columns at and right of from) move by `by` rows or
// columns; with a negative `by` the cells from `from` on for -by rows (or columns) go.
struct CCellMove {
  std::u16string sheet;  // the moving sheet's name
  bool rows = true;      // rows move (down or up), else columns
  RangeRef band;         // the columns (or rows) that move
  int32_t from = 1;
  int32_t by = 0;
};

struct CSheetEdits {
  std::set<int32_t> rows;       // rows whose height changed
  bool columns = false;         // column widths changed
  bool merges = false;          // merged areas changed
  bool moved = false;           // cells moved (insert, delete): the cell data is written anew
  bool comments = false;        // comments changed
  bool renamed = false;         // the sheet's name changed (the workbook part, not the sheet's)
  std::vector<RangeRef> removedHyperlinks;
  // The sheet's comments by cell key, read from the file when first asked for.
  std::optional<std::map<uint64_t, std::u16string>> commentTexts;
  bool Any() const { return !rows.empty() || columns || merges || moved || comments || !removedHyperlinks.empty(); }
};

}  // namespace gm::xl
