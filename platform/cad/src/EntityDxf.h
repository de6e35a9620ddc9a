// Colour groups shared by entities and layers.
#pragma once
#include <dbcolor.h>
#include <dbfiler.h>

namespace gm::cad {

// 62 (index, negated for a layer that is off) and, for a true colour, 420 (0x00RRGGBB).
void WriteColor(AcDbDxfFiler* f, const AcCmColor& color, bool negate = false);
// Reads 62; negative values set *pNegative when given, else are refused.
bool ReadColorIndex(AcDbDxfFiler* f, const AcDbDxfItem& item, AcCmColor& color, bool* pNegative = nullptr);
bool ReadTrueColor(AcDbDxfFiler* f, const AcDbDxfItem& item, AcCmColor& color);
bool ValidLineWeight(int value);

}  // namespace gm::cad
