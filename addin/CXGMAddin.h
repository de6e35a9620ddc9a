// The add-in object: the COM add-in that Excel loads. It offers Finish, Range Import,
// Options and Help on a ribbon tab (Excel 12 and later) or on a temporary command bar,
// keeps the hidden window through which it talks to the plug-in, and runs the import
// of a range: cells (CXGMAddinCells), conditional formats, drawing objects and
// pictures, each in its own source file. Every numbered step of connection, import
// and reading stores its number (the import's error code) and traces it to the log.
#pragma once
#include <afxwin.h>
#include <atlbase.h>
#include <atlcom.h>
#include <excel.h>
#include <msaddndr.h>
#include <mso.h>

#include "CLogFile.h"
#include "GridmereV19_i.h"
#include "XlsRecords.h"
#include "resource.h"

class CProgressDialog;
class CSignalDialog;
class CShapeGeoExtArray;
struct tagMETAFILEPICT;
namespace Excel {
struct Shape;
}

// The parameters of the command-bar events: Click (the button, the cancel flag) and
// OnUpdate (none).
extern _ATL_FUNC_INFO g_ButtonClickInfo;
extern _ATL_FUNC_INFO g_CommandBarsUpdateInfo;

class ATL_NO_VTABLE CXGMAddin
    : public CComObjectRootEx<CComSingleThreadModel>,
      public CComCoClass<CXGMAddin, &CLSID_XGMAddin>,
      public ISupportErrorInfo,
      public IDispatchImpl<IXGMAddin, &IID_IXGMAddin, &LIBID_GRIDMERELib>,
      public IDispatchImpl<AddInDesignerObjects::_IDTExtensibility2, &__uuidof(AddInDesignerObjects::_IDTExtensibility2),
                           &LIBID_AddInDesignerObjects>,
      public IDispEventSimpleImpl<1, CXGMAddin, &__uuidof(Office::_CommandBarButtonEvents)>,
      public IDispEventSimpleImpl<2, CXGMAddin, &__uuidof(Office::_CommandBarButtonEvents)>,
      public IDispEventSimpleImpl<3, CXGMAddin, &__uuidof(Office::_CommandBarButtonEvents)>,
      public IDispEventSimpleImpl<4, CXGMAddin, &__uuidof(Office::_CommandBarButtonEvents)>,
      public IDispEventSimpleImpl<5, CXGMAddin, &__uuidof(Office::_CommandBarsEvents)>,
      public IDispatchImpl<Office::IRibbonExtensibility, &__uuidof(Office::IRibbonExtensibility), &LIBID_Office> {
 public:
  typedef IDispEventSimpleImpl<1, CXGMAddin, &__uuidof(Office::_CommandBarButtonEvents)> FinishEvents;
  typedef IDispEventSimpleImpl<2, CXGMAddin, &__uuidof(Office::_CommandBarButtonEvents)> RangeImportEvents;
  typedef IDispEventSimpleImpl<3, CXGMAddin, &__uuidof(Office::_CommandBarButtonEvents)> OptionsEvents;
  typedef IDispEventSimpleImpl<4, CXGMAddin, &__uuidof(Office::_CommandBarButtonEvents)> HelpEvents;
  typedef IDispEventSimpleImpl<5, CXGMAddin, &__uuidof(Office::_CommandBarsEvents)> CommandBarsEvents;

  CXGMAddin();
  virtual ~CXGMAddin();

  DECLARE_REGISTRY_RESOURCEID(IDR_XGMADDIN)

  BEGIN_COM_MAP(CXGMAddin)
  COM_INTERFACE_ENTRY(IXGMAddin)
  COM_INTERFACE_ENTRY2(IDispatch, IXGMAddin)
  COM_INTERFACE_ENTRY(ISupportErrorInfo)
  COM_INTERFACE_ENTRY(AddInDesignerObjects::_IDTExtensibility2)
  COM_INTERFACE_ENTRY(Office::IRibbonExtensibility)
  END_COM_MAP()

  BEGIN_SINK_MAP(CXGMAddin)
  SINK_ENTRY_INFO(1, __uuidof(Office::_CommandBarButtonEvents), Office::DISPID_CommandBarButtonClick, OnFinish,
                  &g_ButtonClickInfo)
  SINK_ENTRY_INFO(2, __uuidof(Office::_CommandBarButtonEvents), Office::DISPID_CommandBarButtonClick, OnRangeImport,
                  &g_ButtonClickInfo)
  SINK_ENTRY_INFO(3, __uuidof(Office::_CommandBarButtonEvents), Office::DISPID_CommandBarButtonClick, OnOptions,
                  &g_ButtonClickInfo)
  SINK_ENTRY_INFO(4, __uuidof(Office::_CommandBarButtonEvents), Office::DISPID_CommandBarButtonClick, OnHelp,
                  &g_ButtonClickInfo)
  SINK_ENTRY_INFO(5, __uuidof(Office::_CommandBarsEvents), Office::DISPID_CommandBarsOnUpdate, OnCommandBarsUpdate,
                  &g_CommandBarsUpdateInfo)
  END_SINK_MAP()

  // ISupportErrorInfo: S_OK for IXGMAddin only.
  STDMETHOD(InterfaceSupportsErrorInfo)(REFIID riid) override;

  // IXGMAddin, in DISPID order.
  STDMETHOD(LoadAutoCADImage)(BSTR pbstrImageId, IPictureDisp** ppdispImage) override;
  STDMETHOD(GetAutoCADImage)(IDispatch* pControl, IPictureDisp** ppdispImage) override;
  STDMETHOD(OnRibbonFinish)(IDispatch* pIDispControl) override;
  STDMETHOD(OnRibbonRangeImport)(IDispatch* pDispControl) override;
  STDMETHOD(OnRibbonOptions)(IDispatch* pDispControl) override;
  STDMETHOD(OnRibbonHelp)(IDispatch* pDispControl) override;
  STDMETHOD(InitApp)(IDispatch* Application) override;
  STDMETHOD(Gridmere_Finish)() override;
  STDMETHOD(Gridmere_RangeImport)() override;
  STDMETHOD(Gridmere_Option)() override;
  STDMETHOD(Gridmere_Help)() override;
  STDMETHOD(UninitApp)() override;
  STDMETHOD(ImportWorksheet)(LONG bSelectedRange) override;

  // _IDTExtensibility2.
  STDMETHOD(OnConnection)(IDispatch* Application, AddInDesignerObjects::ext_ConnectMode ConnectMode, IDispatch* AddInInst,
                          SAFEARRAY** custom) override;
  STDMETHOD(OnDisconnection)(AddInDesignerObjects::ext_DisconnectMode RemoveMode, SAFEARRAY** custom) override;
  STDMETHOD(OnAddInsUpdate)(SAFEARRAY** custom) override;
  STDMETHOD(OnStartupComplete)(SAFEARRAY** custom) override;
  STDMETHOD(OnBeginShutdown)(SAFEARRAY** custom) override;

  // IRibbonExtensibility.
  STDMETHOD(GetCustomUI)(BSTR RibbonID, BSTR* RibbonXml) override;

  // Command-bar events (the sink map).
  void OnFinish(IDispatch* Ctrl, VARIANT_BOOL* CancelDefault);
  void OnRangeImport(IDispatch* Ctrl, VARIANT_BOOL* CancelDefault);
  void OnOptions(IDispatch* Ctrl, VARIANT_BOOL* CancelDefault);
  void OnHelp(IDispatch* Ctrl, VARIANT_BOOL* CancelDefault);
  void OnCommandBarsUpdate();
  // Every control of the add-in's own bar takes this Enabled state.
  void UpdateCommandBar(VARIANT_BOOL bEnabled);

  // With SaveLatestFolder, FuncState 0 and an existing LatestFolder: the process's
  // current directory becomes that folder.
  void RestoreLatestFolder();

  // ---- ProjectWise check, save prompt and installation folder (XGMAddinProjectWise.cpp) ----
  // IDYES lets the import run, IDNO stops it.
  int CheckProjectWise();
  // The folder of the help file, ending with a backslash.
  static CString GetInstallFolder();
  void ConfirmFinish();

  // ---- Range import ----
  // Sends the selection (useSelection not 0) or the whole sheet; 0 or the error code.
  int ImportRange(int useSelection);

  // ---- Cell reader ----
  void SendAreaCells(Excel::Range* pArea, Excel::_Workbook* pWorkbook, Excel::_Worksheet* pSheet, int& nRow, int& nCol,
                     LPCTSTR pszAreaText, LPCTSTR pszSheetName, double& dAreaLeft, double& dAreaTop, double& dAreaWidth,
                     double& dAreaHeight, CProgressDialog* pProgress);
  void ReadFont(xlscellinfo& record, Excel::Font* pFont, Excel::Range* pCell, BOOL bWithRuns);
  void ReadInterior(xlscellinfo& record, Excel::Interior* pInterior, Excel::_Workbook* pWorkbook);
  void ReadBorders(xlscellinfo& record, Excel::Borders* pBorders, BOOL bFromCondition, BOOL bPrintGridlines);
  // Copies the text with "\", "{" and "}" escaped by a backslash into the zero-filled field.
  static void EscapeMText(LPCTSTR pszSource, LPTSTR pszDestination);

  // ---- Conditional formats ----
  void ApplyConditionalFormats(xlscellinfo& record, Excel::Range* pCell, Excel::_Workbook* pWorkbook,
                               Excel::_Worksheet* pSheet);
  CString ShiftFormulaReferences(LPCTSTR pszFormula, LPCTSTR pszCellAddress, LPCTSTR pszRangeText);
  CString ShiftReference(LPCTSTR pszReference, int nCellRow, int nCellCol, int nTopRow, int nTopCol);
  CString MakeAbsoluteAddress(int nRow, int nCol);
  BOOL ParseAbsoluteAddress(LPCTSTR pszAddress, int& nRow, int& nCol);
  BOOL ParseRangeStart(LPCTSTR pszRange, int& nRow, int& nCol);
  BOOL ParseRangeEnd(LPCTSTR pszRange, int& nRow, int& nCol);
  BOOL IsCellInRange(LPCTSTR pszCellAddress, LPCTSTR pszRangeAddress);

  // ---- Shape reader ----
  void SendAreaShapes(Excel::_Worksheet* pSheet, int& nShape, int nFuncState, int nImportObj, double dAreaLeft,
                      double dAreaTop, int useSelection, double dAreaWidth, double dAreaHeight, LPCTSTR pszWorkbookPath,
                      LPCTSTR pszWorkbookName);
  void SendShape(xlsshapeinfo& record, Excel::_Worksheet* pSheet, Excel::Shape* pShape, int nImportObj, double dAreaLeft,
                 double dAreaTop, int useSelection, double dAreaWidth, double dAreaHeight, LPCTSTR pszWorkbookPath,
                 LPCTSTR pszWorkbookName, CShapeGeoExtArray& extents);

  // ---- Picture export ----
  CString GetPicturesFolder();
  CString MakePictureFileName(LPCTSTR pszObjectName, LPCTSTR pszWorkbookPath, LPCTSTR pszWorkbookName, CString& strName,
                              int nShapeType, double dLeft, double dTop, double dWidth, double dHeight);
  CString SaveClipboardPicture(LPCTSTR pszPathWithoutExtension);
  BOOL SaveClipboardAsBitmap(LPCTSTR pszPath, int nWidth, int nHeight);
  BOOL WriteMetafileBitmap(LPCTSTR pszPath, const tagMETAFILEPICT* pPicture, int nWidth, int nHeight);
  void PrepareMetafileDC(HDC hDC, const tagMETAFILEPICT* pPicture, int nWidth, int nHeight);
  BOOL SaveClipboardAsMetafile(LPCTSTR pszPath);

  // ---- Shared by the readers ----
  // Stores the step number and writes it to the import trace (named after XGMAddin).
  void SetStep(int nStep);
  int GetStep() const { return m_nStep; }
  CLogFile& GetLog() { return m_log; }
  // Excel's major version (9 until connected).
  int GetExcelVersion() const { return m_nExcelVersion; }
  int GetSupportRibbon() const { return m_nSupportRibbon; }
  int GetSupportWMF() const { return m_nSupportWMF; }
  Excel::_Application* GetApplication() const { return m_pApplication; }
  // The hidden window that sends the records; null while not connected.
  CSignalDialog* GetSignalDialog() const { return m_pSignalDlg; }
  // The path of the source file that the import trace names.
  static LPCTSTR TraceSource();

 private:
  // The hidden window, created once and hidden.
  bool CreateSignalDialog();
  // Builds the command bar "Gridmere" with its four buttons and sinks; a failing
  // step's HRESULT.
  HRESULT AddCommandBar();
  HRESULT AddCommandBarButton(Office::CommandBarControls* pControls, int nFaceId, UINT nTooltip, LPCTSTR pszTag,
                              bool bBeginGroup, int nFirstStep, Office::_CommandBarButtonPtr& pButton);
  HRESULT LoadImagePicture(IPictureDisp** ppdispImage);
  void UnadviseSinks();
  // Finish and Range Import: the ProjectWise check, then the import.
  void RunImportCommand(int useSelection);
  HRESULT ShowOptions();
  void ShowHelp();

  int m_nStep = 0;
  CLogFile m_log;
  Excel::_ApplicationPtr m_pApplication;
  Office::_CommandBarsPtr m_pCommandBars;
  Office::CommandBarPtr m_pCommandBar;
  Office::_CommandBarButtonPtr m_pFinishButton;
  Office::_CommandBarButtonPtr m_pRangeImportButton;
  Office::_CommandBarButtonPtr m_pOptionsButton;
  Office::_CommandBarButtonPtr m_pHelpButton;
  int m_nExcelVersion = 9;
  int m_nSupportRibbon = 1;
  int m_nSupportWMF = 1;
  CSignalDialog* m_pSignalDlg = nullptr;
};
