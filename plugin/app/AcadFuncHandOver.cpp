// Set-up and tear-down of the hand-over to Excel.
#include <aced.h>
#include <acutads.h>
#include <acedads.h>
#include <dbapserv.h>
#include <dbsymtb.h>

#include "AcadFunc.h"
#include "CRegistry.h"
#include "CRegistryCompanySwitch.h"
#include "CResourceHandleScope.h"
#include "CSignalDlg.h"
#include "DrawingFolder.h"
#include "GMUtiAcad.h"
#include "GridmereKeys.h"
#include "OptionNames.h"
#include "GridmereModule.h"
#include "GridmereProduct.h"
#include "GridmereState.h"
#include "UtiFunc.h"
#include "XlsRecords.h"

#include <cstring>
#include <processthreadsapi.h>

namespace {

CSignalDlg* g_pSignalDlg = nullptr;

const WCHAR* const kExcelAddinsCompany = _T("Microsoft\\Office\\Excel\\Addins");
// Office disables an add-in that failed by writing an entry that holds this name.
const WCHAR* const kDisabledItemName = _T("Gridmere2015");
const WCHAR* const kDisabledItemKeys[] = {
    _T("Software\\Microsoft\\Office\\11.0\\Excel\\Resiliency\\DisabledItems"),
    _T("Software\\Microsoft\\Office\\12.0\\Excel\\Resiliency\\DisabledItems"),
    _T("Software\\Microsoft\\Office\\14.0\\Excel\\Resiliency\\DisabledItems"),
    _T("Software\\Microsoft\\Office\\15.0\\Excel\\Resiliency\\DisabledItems"),
};

// The add-in's key below Excel's add-ins; LoadBehavior 3 makes Excel load it at start.
void RegisterAddin(int nLoadBehavior) {
  CRegistry::SetRoot(HKEY_CURRENT_USER, kGridmereCompany);
  {
    CRegistryCompanySwitch addins(kExcelAddinsCompany);
    const LPCWSTR pszKey = GetAddinKeyName();
    const LPCWSTR pszName = GetAddinRegistrationName();
    CRegistry::SetString(pszKey, _T("FriendlyName"), pszName);
    CRegistry::SetString(pszKey, _T("Description"), pszName);
    CRegistry::SetDword(pszKey, _T("LoadBehavior"), nLoadBehavior);
    CRegistry::SetDword(pszKey, _T("CommandLineSafe"), 1);
  }
  CRegistry::SetRoot(HKEY_CURRENT_USER, kGridmereCompany);
}

// Imports in progress, one value per process (named by its id), so that sessions of one
// user importing at once share the add-in's registration: the last to end sets
// LoadBehavior back to 0, and an Excel another session starts meanwhile still loads it.
const WCHAR* const kImportsInProgressKey = _T("Gridmere\\ImportsInProgress");

CString ThisProcessName() {
  CString strName;
  strName.Format(_T("%u"), GetCurrentProcessId());
  return strName;
}

bool ProcessRuns(DWORD nProcessId) {
  const HANDLE hProcess = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, nProcessId);
  if (!hProcess) return false;
  DWORD nExitCode = 0;
  const BOOL bRuns = GetExitCodeProcess(hProcess, &nExitCode) && nExitCode == STILL_ACTIVE;
  CloseHandle(hProcess);
  return bRuns;
}

// Whether an import of another process is in progress; the entries of processes that
// ended without their tear-down (killed) are removed.
bool OtherImportsInProgress() {
  CString strPath = _T("Software\\");
  strPath += kGridmereCompany;
  strPath += _T("\\");
  strPath += kImportsInProgressKey;
  CStringArray names, data;
  CRegistry::Enumerate(HKEY_CURRENT_USER, strPath, FALSE, names, data);
  const CString strSelf = ThisProcessName();
  bool bOthers = false;
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    if (names[i] == strSelf) continue;
    const DWORD nProcessId = static_cast<DWORD>(_wtoi(names[i]));
    if (ProcessRuns(nProcessId)) bOthers = true;
    else CRegistry::DeleteValue(kImportsInProgressKey, names[i]);
  }
  return bOthers;
}

// "<tag>|*current|other|...|" and a line feed. A layer of an external reference
// ("xref|layer") would read as two layers, so such names are left out.
CString BuildLayerList(AcDbDatabase* pDb) {
  CString strText = GRIDMERE_LAYER_LIST_TAG;
  strText += _T("|");
  AcDbLayerTable* pTable = nullptr;
  if (pDb && pDb->getLayerTable(pTable, AcDb::kForRead) == Acad::eOk) {
    const AcDbObjectId currentId = pDb->clayer();
    AcDbLayerTableIterator* pIterator = nullptr;
    if (pTable->newIterator(pIterator) == Acad::eOk) {
      for (; !pIterator->done(); pIterator->step()) {
        AcDbObjectId layerId;
        AcDbLayerTableRecord* pLayer = nullptr;
        if (pIterator->getRecordId(layerId) != Acad::eOk || pIterator->getRecord(pLayer) != Acad::eOk) continue;
        const ACHAR* pszName = nullptr;
        if (pLayer->getName(pszName) == Acad::eOk && pszName && !wcschr(pszName, _T('|'))) {
          if (layerId == currentId) strText += _T("*");
          strText += pszName;
          strText += _T("|");
        }
        pLayer->close();
      }
      delete pIterator;
    }
    pTable->close();
  }
  strText += _T("\n");
  return strText;
}

void ReportMappingFailure(int nLine) {
  CString strText;
  strText.Format(_T("Failed to create file-mapping object: %s: %d."), _T("AcadFunc"), nLine);
  MessageBoxW(adsw_acadMainWnd(), strText, kMessageCaption, MB_OK | MB_ICONINFORMATION);
}

// Publishes the layer list; on failure the add-in simply offers no drawing layers.
void PublishLayerList(HANDLE& hMapping) {
  const CString strText = BuildLayerList(acdbHostApplicationServices()->workingDatabase());
  if (hMapping) {
    CloseHandle(hMapping);
    hMapping = nullptr;
  }
  const DWORD cbText = static_cast<DWORD>(strText.GetLength() + 1) * sizeof(WCHAR);
  hMapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE | SEC_COMMIT, 0, cbText,
                                GRIDMERE_LAYER_MAPPING_NAME);
  if (!hMapping) {
    ReportMappingFailure(__LINE__);
    return;
  }
  void* pView = MapViewOfFile(hMapping, FILE_MAP_WRITE, 0, 0, 0);
  if (!pView) {
    ReportMappingFailure(__LINE__);
    return;
  }
  // A mapping of that name that existed already keeps its own size.
  MEMORY_BASIC_INFORMATION info{};
  if (VirtualQuery(pView, &info, sizeof info) == 0 || info.RegionSize < cbText) {
    UnmapViewOfFile(pView);
    CloseHandle(hMapping);
    hMapping = nullptr;
    ReportMappingFailure(__LINE__);
    return;
  }
  std::memset(pView, 0, cbText);
  std::memcpy(pView, strText.GetString(), static_cast<size_t>(strText.GetLength()) * sizeof(WCHAR));
  UnmapViewOfFile(pView);
}

}  // namespace

CSignalDlg* GetSignalDlg() { return g_pSignalDlg; }

bool InitExcelEnvironment(HANDLE& hMapping, CGridmere* pTargetTable) {
  CRegistry::SetRoot(HKEY_CURRENT_USER, kGridmereCompany);
  OptionNames::SetText(OptionNames::kCurDrawingFolder, GetDrawingFolder());
  OptionNames::SetDword(OptionNames::kFuncState, CGridmereState::FuncState);
  CGMUtiAcad::LoadBorderLinetypes();

  CString strAddInsFolder;
  if (!CUtiFunc::GetCommonAddInsFolder(strAddInsFolder) || strAddInsFolder.IsEmpty()) return false;
  CRegistry::SetString(kImportsInProgressKey, ThisProcessName(), _T("importing"));
  RegisterAddin(3);
  for (LPCTSTR pszKey : kDisabledItemKeys) RemoveFromDisabledItems(pszKey);
  PublishLayerList(hMapping);

  CResourceHandleScope resources;
  if (!g_pSignalDlg) {
    auto* pDlg = new CSignalDlg;
    if (!pDlg->CreateHidden()) {
      delete pDlg;
      acutPrintf(_T("\nThe window that receives the cells from Excel could not be created."));
      return false;
    }
    g_pSignalDlg = pDlg;
  }
  g_pSignalDlg->SetCellWidthFactor(CUtiFunc::GetCellWidthFactor());
  g_pSignalDlg->SetResumeDocument(acDocManager->curDocument());
  if (pTargetTable)
    g_pSignalDlg->SetTargetTable(pTargetTable);
  else
    g_pSignalDlg->DisableResume();
  return true;
}

void TermExcelEnvironment(HANDLE& hMapping) {
  if (g_pSignalDlg) {
    g_pSignalDlg->DestroyWindow();
    delete g_pSignalDlg;
    g_pSignalDlg = nullptr;
  }
  if (hMapping) {
    CloseHandle(hMapping);
    hMapping = nullptr;
  }
  CRegistry::SetRoot(HKEY_CURRENT_USER, kGridmereCompany);
  CRegistry::DeleteValue(kImportsInProgressKey, ThisProcessName());
  if (!OtherImportsInProgress()) {
    RegisterAddin(0);
    // A session that began its import while this one looked keeps the add-in loading.
    if (OtherImportsInProgress()) RegisterAddin(3);
  }
  CGridmereState::FuncState = CGridmereState::kNone;
  CGridmereState::ImportFlag = 0;
}

void RemoveFromDisabledItems(LPCTSTR pszKey) {
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, pszKey, 0, KEY_READ | KEY_SET_VALUE, &hKey) != ERROR_SUCCESS) return;
  DWORD nValues = 0;
  if (RegQueryInfoKeyW(hKey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &nValues, nullptr, nullptr,
                       nullptr, nullptr) != ERROR_SUCCESS)
    nValues = 0;
  const size_t nNameLength = wcslen(kDisabledItemName);
  CStringArray names;
  for (DWORD i = 0; i < nValues; ++i) {
    WCHAR szName[260];
    DWORD cchName = 260;
    WCHAR data[1024] = {};  // 2048 bytes, of which at most 1024 are read
    DWORD cbData = 1024;
    if (RegEnumValueW(hKey, i, szName, &cchName, nullptr, nullptr, reinterpret_cast<LPBYTE>(data), &cbData) !=
        ERROR_SUCCESS)
      continue;
    // Positions are whole characters, and the name must lie inside the data read.
    const size_t cchData = cbData / sizeof(WCHAR);
    for (size_t j = 0; j + nNameLength <= cchData; ++j) {
      if (_wcsnicmp(data + j, kDisabledItemName, nNameLength) == 0) {
        names.Add(szName);
        break;
      }
    }
  }
  for (INT_PTR i = 0; i < names.GetSize(); ++i) RegDeleteValueW(hKey, names[i]);
  RegCloseKey(hKey);
}
