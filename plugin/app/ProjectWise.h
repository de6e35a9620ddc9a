// The ProjectWise connector: a separate COM add-in for Excel ("GridmerePW.Connect")
// through which workbooks kept in a ProjectWise store are opened and identified. Store
// paths contain "*"; they are never opened as files.
#pragma once
#include <afx.h>
#include <oaidl.h>

// The store path of Excel's active document; empty when the connector is not
// installed, not loaded in this Excel, or the document is not from the store.
CString GetWorkbookPathOnProjectWise(IDispatch* pExcel);
// Opens a store document in Excel through the connector (mode 0 interactive, 2
// silent); true when it did, and Excel's active workbook is then that document.
bool OpenWorkbookOnProjectWise(IDispatch* pExcel, LPCTSTR pszPath, int nMode);
// Deletes the local file of a store document once Excel has closed it: only a copy the
// connector marked as its working copy and that lies below the temporary folder; any
// other file is kept and a line goes to the trace.
void DeleteWorkingCopy(LPCTSTR pszPath, bool bMarked);
