// Range.Find over the cells a worksheet holds: wildcards (* ? and ~ to escape), whole
// or part of the contents, by rows or by columns, forwards or backwards from the cell
// after the After cell, wrapping around the range.
#pragma once
#include <gm/xl/Worksheet.h>

#include <optional>

namespace gm::xl {

struct CFindOptions {
  std::u16string what;
  CellRef after;
  bool inFormulas = true;  // xlFormulas, else xlValues
  bool whole = false;      // xlWhole, else xlPart
  bool byColumns = false;
  bool previous = false;
  bool matchCase = false;
};

std::optional<CellRef> FindCell(const CWorksheet& sheet, const std::vector<RangeRef>& areas, const CFindOptions& options);
// The wildcard match itself.
bool WildcardMatch(std::u16string_view pattern, std::u16string_view text, bool matchCase);

}  // namespace gm::xl
