// The add-in object's life in Excel: connection (ribbon or command bar, the hidden
// window), disconnection, the ribbon's XML and picture, the four commands and the
// command-bar events.
#include "CXGMAddin.h"

#include "COptionsSheet.h"
#include "OptionNames.h"

#include <afxwin.h>
#include <gm/Utf.h>
#include <shellapi.h>
#include <tchar.h>

#include <cstdio>
#include <string>

#include "AddinKeys.h"
#include "CSignalDialog.h"
#include "UtiFunc.h"

// Connects the add-in object to Excel and routes its commands to the import, the options and the
// help. OnConnection reads the settings and the Excel version first, because they decide between a
// command bar built here and the ribbon that GetCustomUI describes; OnDisconnection and the
// destructor undo the work. Ribbon callbacks, button clicks and the Gridmere_ methods meet in the
// OnRibbon handlers, while ImportWorksheet goes straight to ImportRange. SetStep stores a number
// before each stage of the connection, so the error boxes and the log can tell how far it came.
_ATL_FUNC_INFO g_ButtonClickInfo = {CC_STDCALL, VT_EMPTY, 2, {VT_DISPATCH, VT_BOOL | VT_BYREF}};
// Together with the one above, this tells ATL how to unpack an event: the types must match the
// handlers' parameters, a button and a by-reference Boolean for a click, nothing for the update.
_ATL_FUNC_INFO g_CommandBarsUpdateInfo = {CC_STDCALL, VT_EMPTY, 0, {}};

namespace {

// Serves both to find a bar left from before and to name the new one, so the two cannot drift
// apart.
constexpr const WCHAR* kCommandBarName = _T("Gridmere");

// An automation error's own description, else the system's text for its code.
CString ErrorText(const _com_error& error) {
  _bstr_t description = error.Description();
  if (description.length() > 0) return CString(static_cast<const WCHAR*>(description));
  return CString(error.ErrorMessage());
}

void ShowBox(const CString& strText) { AfxMessageBox(strText, MB_OK); }

}  // namespace

CXGMAddin::CXGMAddin() = default;

CXGMAddin::~CXGMAddin() {
  // An object released without its disconnection leaves no sink behind in Excel, and
  // no hidden window.
  UnadviseSinks();
  // After a normal OnDisconnection the pointer is already null and this is skipped. The window is
  // destroyed before the delete, so its last messages still reach a whole object.
  if (m_pSignalDlg) {
    m_pSignalDlg->DestroyWindow();
    delete m_pSignalDlg;
    m_pSignalDlg = nullptr;
  }
}

LPCTSTR CXGMAddin::TraceSource() {
  // Converted on the first call and kept static, so the returned pointer stays valid after the
  // return.
  static const std::u16string path = gm::FromUtf8(__FILE__);
  return path.c_str();
}

void CXGMAddin::SetStep(int nStep) {
  m_nStep = nStep;
  m_log.AddEntry(TraceSource(), nStep);
}

STDMETHODIMP CXGMAddin::InterfaceSupportsErrorInfo(REFIID riid) {
  return IsEqualGUID(riid, IID_IXGMAddin) ? S_OK : S_FALSE;
}

// Makes the hidden modeless window once; a later call finds it and returns true. The member is set
// only after Create succeeds, so a non-null pointer means a window was made.
bool CXGMAddin::CreateSignalDialog() {
  if (m_pSignalDlg) return true;
  auto* pDlg = new CSignalDialog(this);
  if (!pDlg->Create(CSignalDialog::kTemplate, nullptr)) {
    delete pDlg;
    return false;
  }
  pDlg->ShowWindow(SW_HIDE);
  m_pSignalDlg = pDlg;
  return true;
}

// ---- Connection and disconnection ----

STDMETHODIMP CXGMAddin::OnConnection(IDispatch* Application, AddInDesignerObjects::ext_ConnectMode, IDispatch*, SAFEARRAY**) {
  // Excel calls in from outside, so MFC is switched to this module's state; without it, resources
  // and dialogs would be looked up in the wrong module.
  AFX_MANAGE_STATE(AfxGetStaticModuleState())
  try {
    SetStep(148);
    SetAddinRegistryRoot();
    SetStep(151);
    m_nSupportRibbon = OptionNames::GetDword(OptionNames::kSupportRibbon, kGridmereKey, m_nSupportRibbon);
    m_nSupportWMF = OptionNames::GetDword(OptionNames::kSupportWMF, kGridmereKey, m_nSupportWMF);

    // The assignment asks the object for Excel's application interface and leaves null when it has
    // none; the next line turns that into an error for the catch below.
    m_pApplication = Application;
    if (!m_pApplication) _com_issue_errorex(E_NOINTERFACE, Application, __uuidof(Excel::_Application));
    _bstr_t version = m_pApplication->GetVersion(0);
    const WCHAR* pszVersion = static_cast<const WCHAR*>(version);
    // Text such as "16.0" becomes 16. A null version gives 0, which the test below treats as too
    // old for a command bar.
    m_nExcelVersion = static_cast<int>(pszVersion ? _wtof(pszVersion) : 0.0);

    // Versions 9 to 11 get the command bar whatever the setting; from 12 on it is built only when
    // ribbon support is 0. So 11 gives true, 16 with support 1 gives false, 16 with support 0
    // gives true, and 8 gives false.
    const bool bCommandBar = !((m_nExcelVersion > 11 && m_nSupportRibbon != 0) || m_nExcelVersion < 9);
    if (bCommandBar) {
      HRESULT hr = AddCommandBar();
      if (FAILED(hr)) return hr;
      SetStep(403);
    }
    // Without the hidden window the add-in cannot reach the plug-in: the connection fails.
    if (!CreateSignalDialog()) return E_FAIL;
    if (bCommandBar) SetStep(410);
    return S_OK;
  } catch (const _com_error& error) {
    CString strText;
    strText.Format(_T("Failed to add the toolbar: %s: %d"), ErrorText(error).GetString(), m_nStep);
    ShowBox(strText);
    return 1;
  } catch (...) {
    CString strText;
    strText.Format(_T("Unknown fatal error raised: %d."), m_nStep);
    ShowBox(strText);
    return 1;
  }
}

// Uses the raw calls, which return an HRESULT instead of throwing, and stops at the first failure.
// What was connected by then stays in the members, where UnadviseSinks finds it.
HRESULT CXGMAddin::AddCommandBar() {
  SetStep(174);
  Office::_CommandBars* pBars = nullptr;
  HRESULT hr = m_pApplication->get_CommandBars(&pBars);
  if (FAILED(hr)) return hr;
  // Attach takes over the reference the getter returned without adding one; the bar, its controls
  // and the buttons are held the same way.
  m_pCommandBars.Attach(pBars);
  SetStep(180);
  // Updates can arrive from here on, before the bar exists; UpdateCommandBar returns while
  // m_pCommandBar is null.
  hr = CommandBarsEvents::DispEventAdvise(m_pCommandBars);
  if (FAILED(hr)) return hr;

  SetStep(186);
  _variant_t name(kCommandBarName);
  Office::CommandBar* pOld = nullptr;
  // A bar of this name may remain from an earlier connection and is removed first. A failed lookup
  // just means there is none. The reference is released before the result is tested, so the early
  // return leaks nothing.
  if (SUCCEEDED(m_pCommandBars->get_Item(name, &pOld)) && pOld) {
    hr = pOld->raw_Delete();
    pOld->Release();
    if (FAILED(hr)) return hr;
  }
  // A temporary bar is dropped by Excel when it closes, so it is built anew at each connection.
  _variant_t temporary(true);
  Office::CommandBar* pBar = nullptr;
  hr = m_pCommandBars->raw_Add(name, vtMissing, vtMissing, temporary, &pBar);
  if (FAILED(hr)) return hr;
  m_pCommandBar.Attach(pBar);

  SetStep(199);
  Office::CommandBarControls* pControlsRaw = nullptr;
  hr = m_pCommandBar->get_Controls(&pControlsRaw);
  if (FAILED(hr)) return hr;
  Office::CommandBarControlsPtr pControls;
  pControls.Attach(pControlsRaw);

  // One row for each button. The pointer to member lets the loop store every button in its own
  // field, which the event sinks and UnadviseSinks later need. Each first step leaves room for the
  // helper's offsets: 207 also uses 218 and 235, well below the next row's 264.
  struct ButtonDef {
    int nFaceId;
    UINT nTooltip;
    LPCTSTR pszTag;
    bool bBeginGroup;
    int nFirstStep;
    Office::_CommandBarButtonPtr CXGMAddin::*pButton;
  };
  const ButtonDef buttons[] = {
      {990, IDS_FINISH, _T("Finish"), false, 207, &CXGMAddin::m_pFinishButton},
      {8, IDS_RANGE_IMPORT, _T("RangeImport"), false, 264, &CXGMAddin::m_pRangeImportButton},
      {917, IDS_OPTIONS, _T("Gridmere Options"), false, 308, &CXGMAddin::m_pOptionsButton},
      {984, IDS_HELP, _T("Gridmere Help"), true, 350, &CXGMAddin::m_pHelpButton},
  };
  for (const ButtonDef& def : buttons) {
    hr = AddCommandBarButton(pControls, def.nFaceId, def.nTooltip, def.pszTag, def.bBeginGroup, def.nFirstStep, this->*def.pButton);
    if (FAILED(hr)) return hr;
  }
  // The sinks are connected once all four buttons exist. Each call runs only if the one before
  // succeeded, so hr keeps the first failure.
  hr = FinishEvents::DispEventAdvise(m_pFinishButton);
  if (SUCCEEDED(hr)) hr = RangeImportEvents::DispEventAdvise(m_pRangeImportButton);
  if (SUCCEEDED(hr)) hr = OptionsEvents::DispEventAdvise(m_pOptionsButton);
  if (SUCCEEDED(hr)) hr = HelpEvents::DispEventAdvise(m_pHelpButton);
  if (FAILED(hr)) return hr;

  // Shown last, so a bar with missing buttons does not appear.
  SetStep(397);
  return m_pCommandBar->put_Visible(VARIANT_TRUE);
}

// Adds one button and leaves it in pButton, which stays set even if a later property fails. The
// steps are logged relative to nFirstStep.
HRESULT CXGMAddin::AddCommandBarButton(Office::CommandBarControls* pControls, int nFaceId, UINT nTooltip, LPCTSTR pszTag,
                                       bool bBeginGroup, int nFirstStep, Office::_CommandBarButtonPtr& pButton) {
  SetStep(nFirstStep);
  Office::CommandBarControl* pControl = nullptr;
  HRESULT hr = pControls->raw_Add(_variant_t(static_cast<LONG>(Office::msoControlButton)), vtMissing, vtMissing, vtMissing,
                                  _variant_t(true), &pControl);
  if (FAILED(hr)) return hr;
  SetStep(nFirstStep + 11);
  Office::_CommandBarButton* pRaw = nullptr;
  hr = pControl->QueryInterface(__uuidof(Office::_CommandBarButton), reinterpret_cast<void**>(&pRaw));
  // The query has taken its own reference, so this one is released before the test, on success and
  // failure alike.
  pControl->Release();
  if (FAILED(hr)) return hr;
  pButton.Attach(pRaw);

  SetStep(nFirstStep + 28);
  hr = pButton->put_Style(Office::msoButtonIcon);
  if (SUCCEEDED(hr)) hr = pButton->put_FaceId(nFaceId);
  if (SUCCEEDED(hr)) hr = pButton->put_Visible(VARIANT_TRUE);
  if (SUCCEEDED(hr)) hr = pButton->put_Enabled(VARIANT_TRUE);
  if (SUCCEEDED(hr)) {
    // The tooltip comes from the module's string table of its language, at most 63 characters.
    WCHAR szTooltip[64] = {};
    ::LoadStringW(AfxGetResourceHandle(), nTooltip, szTooltip, 64);
    _bstr_t tooltip(szTooltip);
    hr = pButton->put_TooltipText(tooltip);
  }
  if (SUCCEEDED(hr)) {
    _bstr_t tag(pszTag);
    hr = pButton->put_Tag(tag);
  }
  // Starts a group, which draws a separator before the button; in the table only Help asks for it.
  if (SUCCEEDED(hr) && bBeginGroup) hr = pButton->put_BeginGroup(VARIANT_TRUE);
  return hr;
}

STDMETHODIMP CXGMAddin::OnDisconnection(AddInDesignerObjects::ext_DisconnectMode, SAFEARRAY**) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState())
  try {
    SetStep(432);
    // Covers every case in which OnConnection builds a bar. It is also true for a version below 9
    // with ribbon support 0, which does no harm, since UnadviseSinks tests each sink.
    if ((m_nExcelVersion >= 9 && m_nExcelVersion <= 11) || m_nSupportRibbon == 0) UnadviseSinks();
    SetStep(443);
    if (m_pSignalDlg) {
      // Sent while the dialog still has its window, hence before DestroyWindow. Clearing the
      // pointer afterwards keeps the destructor from deleting the dialog twice.
      m_pSignalDlg->SendTableEnd(2);
      m_pSignalDlg->DestroyWindow();
      delete m_pSignalDlg;
      m_pSignalDlg = nullptr;
    }
    SetStep(452);
    SetStep(467);
    return S_OK;
  } catch (const _com_error& error) {
    CString strText;
    strText.Format(_T("Failed to disconnect from Excel: %s"), ErrorText(error).GetString());
    ShowBox(strText);
    return 1;
  } catch (...) {
    ShowBox(_T("Unknown fatal error in ondisconnect."));
    return 1;
  }
}

// May run twice, from OnDisconnection and again from the destructor: a sink that is no longer
// advised is passed over.
void CXGMAddin::UnadviseSinks() {
  // A sink whose source is already gone (Excel shutting down) has nothing to undo.
  if (m_pFinishButton && FinishEvents::IsAdvised()) FinishEvents::DispEventUnadvise(m_pFinishButton);
  if (m_pRangeImportButton && RangeImportEvents::IsAdvised()) RangeImportEvents::DispEventUnadvise(m_pRangeImportButton);
  if (m_pOptionsButton && OptionsEvents::IsAdvised()) OptionsEvents::DispEventUnadvise(m_pOptionsButton);
  if (m_pHelpButton && HelpEvents::IsAdvised()) HelpEvents::DispEventUnadvise(m_pHelpButton);
  if (m_pCommandBars && CommandBarsEvents::IsAdvised()) CommandBarsEvents::DispEventUnadvise(m_pCommandBars);
}

STDMETHODIMP CXGMAddin::OnAddInsUpdate(SAFEARRAY**) { return E_NOTIMPL; }

STDMETHODIMP CXGMAddin::OnStartupComplete(SAFEARRAY**) {
  RestoreLatestFolder();
  return S_OK;
}

STDMETHODIMP CXGMAddin::OnBeginShutdown(SAFEARRAY**) { return E_NOTIMPL; }

// Takes the same path as Excel's own connection call; OnConnection does not look at the mode it is
// given.
STDMETHODIMP CXGMAddin::InitApp(IDispatch* Application) {
  OnConnection(Application, AddInDesignerObjects::ext_cm_AfterStartup, nullptr, nullptr);
  return S_OK;
}

STDMETHODIMP CXGMAddin::UninitApp() {
  OnDisconnection(AddInDesignerObjects::ext_dm_UserClosed, nullptr);
  return S_OK;
}

// Makes the folder of the latest import the current directory, but only if the option is on, the
// state is a new import and a folder is stored. Otherwise the current directory stays as it is.
void CXGMAddin::RestoreLatestFolder() {
  SetAddinRegistryRoot();
  if (OptionNames::GetDword(OptionNames::kSaveLatestFolder) == 0) return;
  if (OptionNames::GetDword(OptionNames::kFuncState) != OptionNames::kNewImport) return;
  CString strFolder = OptionNames::GetText(OptionNames::kLatestFolder);
  if (strFolder.IsEmpty()) return;
  DWORD attributes = ::GetFileAttributesW(strFolder);
  // A deleted folder or a missing drive gives INVALID_FILE_ATTRIBUTES, and a plain file lacks the
  // directory bit; both are passed over.
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  ::SetCurrentDirectoryW(strFolder);
}

// ---- The ribbon ----

STDMETHODIMP CXGMAddin::GetCustomUI(BSTR, BSTR* RibbonXml) {
  // The counterpart of the test in OnConnection, so Excel shows either the bar or the ribbon, not
  // both. It needs the version and setting stored there.
  if (m_nExcelVersion < 12 || m_nSupportRibbon == 0) return E_NOTIMPL;
  if (!RibbonXml) return E_POINTER;
  *RibbonXml = nullptr;
  AFX_MANAGE_STATE(AfxGetStaticModuleState())
  // The whole string, whatever its length (the Japanese document is longer than the English).
  CString strXml;
  // On success AllocSysString makes a separate BSTR, which the caller must free; on failure the
  // output stays null.
  if (!strXml.LoadString(IDS_RIBBON_XML)) return HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
  *RibbonXml = strXml.AllocSysString();
  return S_OK;
}

// Finds the picture among the module's resources and hands back a new picture object, whose
// reference belongs to the caller.
HRESULT CXGMAddin::LoadImagePicture(IPictureDisp** ppdispImage) {
  if (!ppdispImage) return E_POINTER;
  *ppdispImage = nullptr;
  AFX_MANAGE_STATE(AfxGetStaticModuleState())
  HINSTANCE hInstance = AfxGetResourceHandle();
  HRSRC hResource = ::FindResourceW(hInstance, MAKEINTRESOURCEW(IDB_FINISH_IMAGE), _T("IMAGE"));
  // A success code with a null picture: a missing image is not reported as an error.
  if (!hResource) return S_FALSE;
  HGLOBAL hLoaded = ::LoadResource(hInstance, hResource);
  const void* pBytes = hLoaded ? ::LockResource(hLoaded) : nullptr;
  DWORD nSize = ::SizeofResource(hInstance, hResource);
  if (!pBytes || nSize == 0) return E_FAIL;
  // The picture is read from the bytes through a stream over a memory file.
  CMemFile file(static_cast<BYTE*>(const_cast<void*>(pBytes)), nSize);
  // The stream reads through the archive, and the archive through the file. Being locals, they are
  // destroyed in reverse order, so each outlives its user.
  CArchive archive(&file, CArchive::load | CArchive::bNoFlushOnDelete);
  CArchiveStream stream(&archive);
  return ::OleLoadPicture(&stream, static_cast<LONG>(nSize), FALSE, IID_IPictureDisp, reinterpret_cast<void**>(ppdispImage));
}

// The image name is not looked at: whatever name the ribbon passes, the same picture comes back.
STDMETHODIMP CXGMAddin::LoadAutoCADImage(BSTR, IPictureDisp** ppdispImage) { return LoadImagePicture(ppdispImage); }

STDMETHODIMP CXGMAddin::GetAutoCADImage(IDispatch*, IPictureDisp** ppdispImage) { return LoadImagePicture(ppdispImage); }

// ---- The four commands ----

void CXGMAddin::RunImportCommand(int useSelection) {
  // Anything but IDYES ends the command silently, because CheckProjectWise has already asked the
  // user what it needed to. The flag is 0 for Finish and 1 for Range Import.
  if (CheckProjectWise() == IDYES) ImportRange(useSelection);
}

STDMETHODIMP CXGMAddin::OnRibbonFinish(IDispatch*) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState())
  RunImportCommand(0);
  return S_OK;
}

STDMETHODIMP CXGMAddin::OnRibbonRangeImport(IDispatch*) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState())
  RunImportCommand(1);
  return S_OK;
}

STDMETHODIMP CXGMAddin::OnRibbonOptions(IDispatch*) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState())
  return ShowOptions();
}

STDMETHODIMP CXGMAddin::OnRibbonHelp(IDispatch*) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState())
  ShowHelp();
  return S_OK;
}

// Null can stand for the ribbon control here and in the click handlers below, because the OnRibbon
// methods do not use it.
STDMETHODIMP CXGMAddin::Gridmere_Finish() { return OnRibbonFinish(nullptr); }

STDMETHODIMP CXGMAddin::Gridmere_RangeImport() { return OnRibbonRangeImport(nullptr); }

STDMETHODIMP CXGMAddin::Gridmere_Option() { return OnRibbonOptions(nullptr); }

STDMETHODIMP CXGMAddin::Gridmere_Help() { return OnRibbonHelp(nullptr); }

// Imports without CheckProjectWise, so a calling program gets no ProjectWise question from here.
STDMETHODIMP CXGMAddin::ImportWorksheet(LONG bSelectedRange) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState())
  ImportRange(bSelectedRange);
  return S_OK;
}

void CXGMAddin::OnFinish(IDispatch*, VARIANT_BOOL*) { OnRibbonFinish(nullptr); }

void CXGMAddin::OnRangeImport(IDispatch*, VARIANT_BOOL*) { OnRibbonRangeImport(nullptr); }

void CXGMAddin::OnOptions(IDispatch*, VARIANT_BOOL*) { OnRibbonOptions(nullptr); }

void CXGMAddin::OnHelp(IDispatch*, VARIANT_BOOL*) { OnRibbonHelp(nullptr); }

HRESULT CXGMAddin::ShowOptions() {
  SetAddinRegistryRoot();
  const int nFuncState = OptionNames::GetDword(OptionNames::kFuncState);
  // The keys are compared as texts: the same literal need not have one address in every module.
  const bool bTable = CString(OptionNames::TableOptionsKey(nFuncState)) == kCurrentOptionsKey;
  const CString strCaption = bTable ? _T("Current Gridmere Options") : _T("Options");
  COptionsSheet sheet(strCaption);
  // Must be set before DoModal, which returns only once the sheet is closed.
  sheet.m_nFuncState = nFuncState;
  sheet.DoModal();
  return S_OK;
}

void CXGMAddin::ShowHelp() {
  // GetInstallFolder ends its result with a backslash, so the file name can follow directly.
  CString strFile = GetInstallFolder() + _T("Gridmere.chm");
  // As on Windows, a missing help file is the shell's to report.
  ::ShellExecuteW(nullptr, _T("open"), strFile, nullptr, nullptr, SW_SHOWNORMAL);
}

// ---- Command-bar events ----

void CXGMAddin::OnCommandBarsUpdate() {
  // Copies the enabled state of the first control on Excel's "File" bar to the add-in's own
  // buttons, so they go grey together with it.
  if (!m_pApplication || !m_pCommandBars) return;
  try {
    // With no workbook open, the buttons keep the state they had.
    if (m_pApplication->GetWorkbooks()->GetCount() == 0) return;
    Office::CommandBarPtr pFile = m_pCommandBars->GetItem(_variant_t(_T("File")));
    Office::CommandBarControlPtr pFirst = pFile ? pFile->GetControls()->GetItem(_variant_t(1L)) : nullptr;
    if (pFile && pFirst) UpdateCommandBar(pFirst->GetEnabled());
  } catch (const _com_error&) {
    // No "File" bar or no control in it: the buttons keep their state.
  }
}

// Sets every control on the bar alike. Office collections count from 1, so the loop includes
// nCount. A failing call throws, which OnCommandBarsUpdate catches.
void CXGMAddin::UpdateCommandBar(VARIANT_BOOL bEnabled) {
  if (!m_pCommandBar) return;
  Office::CommandBarControlsPtr pControls = m_pCommandBar->GetControls();
  long nCount = pControls->GetCount();
  for (long i = 1; i <= nCount; ++i) pControls->GetItem(_variant_t(i))->PutEnabled(bEnabled);
}
