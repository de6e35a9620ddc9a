// Numbers as a cell of a given width shows them: Excel never lets a number run into
// the next cell.
#pragma once
#include <gm/xl/StyleTable.h>

#include <string>

namespace gm::xl {

// The text of a formatted number in a cell `widthPoints` wide: as it is when it fits,
// else "#" across the cell. (General numbers keep their own rule of at most 11
// characters and are not passed here.)
std::u16string FitNumberText(const std::u16string& text, const CFont& font, double widthPoints);

}  // namespace gm::xl
