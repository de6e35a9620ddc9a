// MFC's OLE classes the system uses: the data object over the clipboard.
#pragma once
#include <afxdisp.h>
#include <ole2.h>

#include <afx/COleDataObject.h>
