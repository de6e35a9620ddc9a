// Copying a drawing object to the clipboard, as Excel's Copy and CopyPicture do: a
// picture offers its stored bytes under the name of their format ("PNG", "JFIF",
// "GIF"); a chart or any other object offers a metafile picture drawn from its
// geometry.
#pragma once
#include <gm/xl/Drawing.h>
#include <gm/xl/Workbook.h>

#include <windows.h>

namespace gm::xl {

// S_OK, or Excel's error when the clipboard cannot be opened or written; the window
// becomes the clipboard's owner.
HRESULT CopyShape(HWND owner, const CWorkbook& book, const CDrawingShape& shape, bool asPicture);

}  // namespace gm::xl
