// Putting a format property on a range, as Excel does: every cell of the range gets a
// copy of its format with the change, and formats, fonts, fills and borders that exist
// already are used again rather than added twice.
#pragma once
#include "WorksheetObject.h"

#include <functional>

namespace gm::xl {

// The parts of one cell format that a change may touch.
struct CFormatParts {
  CCellFormat format;
  CFont font;
  CFill fill;
  CBorder border;
};

// Applies change to the format of every cell of the areas; an Excel error for whole rows
// or columns, which Excel formats through row and column formats.
HRESULT EditFormats(CWorksheetObject& sheet, const std::vector<RangeRef>& areas, const std::function<void(CFormatParts&)>& change,
                    const char16_t* property);

// An Excel ColorIndex (1 to 56) as a colour of the workbook's palette; false for another value.
bool ColorOfIndex(const CColorResolver& colors, long colorIndex, CColor& color);

}  // namespace gm::xl
