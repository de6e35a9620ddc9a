// Where the current drawing lies, for the workbook paths stored relative to it.
#pragma once
#include <afx.h>

// The folder of the working database's file with a trailing separator; empty when the
// drawing was never saved or its file name has no folder.
CString GetDrawingFolder();
// The working database's file name; empty for a drawing never saved.
CString GetDrawingFileName();
