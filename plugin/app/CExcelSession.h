// One command's Excel: the application it started, its Workbooks collection and the
// workbooks the command opened there, so that the command's end closes those, leaves
// the user's other work alone and quits Excel.
#pragma once
#include <afxdisp.h>

#include <vector>

class CExcelSession {
 public:
  COleDispatchDriver app;
  COleDispatchDriver workbooks;
  std::vector<CString> opened;

  // Starts a new Excel, shown or hidden, takes its Workbooks and sets the process's
  // ExcelMajorVersion. A hidden Excel keeps its alerts off for the whole command: a
  // question nobody sees would stop the host for ever. False with the reason in sc.
  bool Start(bool bVisible, SCODE& sc);
  bool IsVisible() const { return m_bVisible; }
  // Opens "gm_start.xla" from the plug-in's folder when Excel's version is at most
  // nLastVersion and the file is there.
  void OpenStartWorkbook(int nLastVersion);

  void Remember(COleDispatchDriver& workbook);
  void Forget(const CString& strName);
  // Closes what the command opened without saving (Excel's alerts off), then quits
  // Excel; Excel asks itself about other changed workbooks the user opened there.
  void CloseAndQuit();

 private:
  bool m_bVisible = true;
};

// Workbooks.Open of the path with UpdateLinks and Notify as given (Missing() for
// Excel's defaults); the opened workbook. Automation errors are thrown.
COleDispatchDriver OpenWorkbookFile(COleDispatchDriver& workbooks, LPCTSTR pszPath, const COleVariant& updateLinks,
                                    const COleVariant& notify);
