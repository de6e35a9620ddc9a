// The table block builder: a filled table model becomes one anonymous block (fills,
// texts, patterns and diagonals, borders, drawing objects, free cells) and, in a new
// import, a block reference at a dragged or picked point.
#pragma once
#include "CGridmere.h"

#include <adsdef.h>
#include <dbid.h>
#include <gepnt3d.h>

// The font map dialog belongs to the application, which installs it here: it shows the
// table's font map and leaves in it what the dialog gives back, whatever the dialog's
// result. Without an editor the map stays as it is.
using FontMapEditor = void (*)(ExcelFontMapArray& fontMap);
void SetFontMapEditor(FontMapEditor editor);

// Draws the table into a new block and inserts its reference (new imports only). The
// block's id, or the null id when there was nothing to draw (no cells and no drawing
// objects, or, in a new import, cells that gave the block no entity: no empty table is
// inserted) or no block could be made. pNothingDrawn tells the first case from the
// last. pInsertStatus receives InsertTableReference's status: anything but RTNORM
// means the user gave no point, the block has no reference, and the caller erases it.
AcDbObjectId BuildTableBlock(CGridmere& table, const AcGePoint3d& point, bool bDrag, int* pInsertStatus = nullptr,
                             bool* pNothingDrawn = nullptr);

// Inserts a reference of the block into the current space (new imports only) with the
// table's scale, rotation and layer, dragged when bDrag. RTNORM when inserted or when
// the command swaps its own reference; the prompt's status when DragMode 0 asked for a
// point and none came; RTERROR when the reference could not be added.
int InsertTableReference(const AcGePoint3d& point, AcDbObjectId blockId, bool bDrag);

// Drags the entity from the base point; -1 without a selection, the drag's status when
// it ends without a point, RTNORM after the move.
int DragEntity(const ads_name entityName, LPCTSTR pszPrompt, const ads_point basePoint);
// The drag's preview: the translation by the cursor point.
int DragTranslation(ads_point point, ads_matrix matrix);
// Fills the host matrix with the identity.
void SetIdentityMatrix(ads_matrix matrix);
