// How the console host picks entities: by handle (hexadecimal), "L" or "LAST" for
// the last entity of the current space; only entities of a layout (model or paper
// space) can be picked.
#pragma once
#include <dbmain.h>

#include <string>
#include <vector>

namespace gm::cad {

// The entities of every layout (allLayouts) or of the current space, in drawing order.
std::vector<AcDbObjectId> LayoutEntities(bool allLayouts);
// The entity a text names (its handle, "L" or "LAST"); false when the text names none
// (picked is false when the text is no handle at all).
bool PickEntity(const std::u16string& text, AcDbObjectId& id, bool& looksLikePick);
// Whether the id is a live entity of a layout.
bool IsLayoutEntity(AcDbObjectId id);

}  // namespace gm::cad
