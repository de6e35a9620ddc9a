// Windows metafiles as the host imports them (WMFIN): a metafile is read into plain
// geometry (gm/WindowsMetafile.h), which becomes a block of polylines, ellipses,
// hatches and texts, inserted like any block.
#pragma once
#include <acadstrc.h>
#include <dbid.h>
#include <gm/WindowsMetafile.h>

class AcDbDatabase;

namespace gm::cad::wmf {

using gm::wmf::Point;
using gm::wmf::Segment;
using gm::wmf::Path;
using gm::wmf::Text;
using gm::wmf::Picture;
using gm::wmf::ReadMetafile;

// A new block "WMF<n>" of the picture's geometry in the database, n the first free one
// from one past the number the last block took; eInvalidInput for a picture without
// geometry. Nothing stays on failure.
Acad::ErrorStatus MakeMetafileBlock(AcDbDatabase* pDb, const Picture& picture, AcDbObjectId& blockId);

// The host command WMFIN: asks for the metafile, reads it, makes its block and
// inserts it at the point, scales and rotation asked for. A file that cannot be
// imported is refused with one line, and the answers given with the command are
// dropped; cancelling a later prompt removes the block again.
void MetafileImportCommand();

}  // namespace gm::cad::wmf
