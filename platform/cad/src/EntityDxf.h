// Colour groups shared by entities and layers.
#pragma once
#include <dbcolor.h>
#include <dbfiler.h>
#include <rxclass.h>

#include <string_view>

namespace gm::cad {

// 62 (index, negated for a layer that is off) and, for a true colour, 420 (0x00RRGGBB).
void WriteColor(AcDbDxfFiler* f, const AcCmColor& color, bool negate = false);
// Reads 62; negative values set *pNegative when given, else are refused.
bool ReadColorIndex(AcDbDxfFiler* f, const AcDbDxfItem& item, AcCmColor& color, bool* pNegative = nullptr);
bool ReadTrueColor(AcDbDxfFiler* f, const AcDbDxfItem& item, AcCmColor& color);
bool ValidLineWeight(int value);

// The class of an entity record given one of its subclass markers: a polyline's and a
// vertex's kind is their subclass, a multiple insert is no block reference (null: kept
// as read); other markers leave the class as it was.
AcRxClass* EntityClassOfSubclass(AcRxClass* pClass, std::string_view marker);

}  // namespace gm::cad
