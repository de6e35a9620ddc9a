// Address texts of ranges as Range.Address gives them, and the reference texts
// Range() accepts.
#pragma once
#include <gm/xl/CellRef.h>

#include <string>
#include <string_view>
#include <vector>

namespace gm::xl {

struct CAddressStyle {
  bool rowAbsolute = true;
  bool columnAbsolute = true;
  bool r1c1 = false;
  CellRef relativeTo{1, 1};  // the origin of relative R1C1 references
};

// "$B$2", "$B$2:$D$9", "$A:$C", "$3:$5", "R2C2:R9C4", "R[1]C[-1]"; areas joined by ",".
std::u16string FormatArea(const RangeRef& area, const CAddressStyle& style);
std::u16string FormatAreas(const std::vector<RangeRef>& areas, const CAddressStyle& style);
// "Sheet1!" or "'My Sheet'!", with "[Book.xlsx]" in front for an external reference.
std::u16string SheetPrefix(std::u16string_view book, std::u16string_view sheet, bool external);
// A sheet name needs quotes in a reference.
bool NeedsQuotes(std::u16string_view sheet);

// Splits "Sheet1!A1" or "'My Sheet'!A1" into the sheet name and the rest; no "!" gives
// an empty sheet. False for a malformed quoted name.
bool SplitSheet(std::u16string_view text, std::u16string& sheet, std::u16string_view& rest);
// A1 references joined by ",", each a cell, a range, whole columns or whole rows, with
// or without "$"; corners in any order. False when any part is not a reference.
bool ParseA1List(std::u16string_view text, std::vector<RangeRef>& areas);

}  // namespace gm::xl
