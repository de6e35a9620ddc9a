// What a text typed into a cell (or assigned to Range.Value) becomes, as Excel reads
// it: a formula after "=", TRUE/FALSE, an error value, a number (with thousands
// separators and a trailing "%"), a text after "'", otherwise the text itself.
#pragma once
#include <gm/xl/Worksheet.h>
#include <oleauto.h>

#include <string_view>

namespace gm::xl {

// Stores the entry in the cell.
void EnterText(CWorksheet& sheet, CellRef cell, std::u16string_view text);
// Stores a VARIANT value in the cell; false for a type a cell cannot hold.
bool EnterValue(CWorksheet& sheet, CellRef cell, const VARIANT& value);

}  // namespace gm::xl
