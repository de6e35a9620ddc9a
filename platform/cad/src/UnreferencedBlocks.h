// Anonymous blocks that nothing in the drawing refers to, which the host's save leaves
// out of the file as CAD hosts do (each update of a linked table leaves one behind).
#pragma once
#include <dbmain.h>

#include <unordered_set>

class AcDbStub;

namespace gm::cad {

// The block table records named "*..." (but the spaces) that no object outside the
// block refers to: by id (block references, dictionary entries, groups, layouts,
// multileaders and the other references the host models, xrecord data), by handle
// (extended data, xrecord data, groups kept from other programs' records, header
// variables and sections kept as read) or by name (any text group of those that names
// the block, as a dimension names its block). A reference to an object inside the block
// counts for the block; references from blocks that are left out themselves do not.
std::unordered_set<const AcDbStub*> UnreferencedAnonymousBlocks(AcDbDatabase* pDb);

}  // namespace gm::cad
