// The range import behind Finish, Range Import, ImportWorksheet and the plug-in's
// request: which part of the active sheet to send, split into its areas, each area's
// cells (and drawing objects) sent, then the end message.
#include "AddinKeys.h"
#include "CProgressDialog.h"
#include "CSignalDialog.h"
#include "CStringTokenizer.h"
#include "CXGMAddin.h"
#include "OptionNames.h"
#include "UtiFunc.h"

#include <algorithm>
#include <memory>

namespace {

constexpr HRESULT kExcelBusy = static_cast<HRESULT>(0x800AC472);
constexpr LPCTSTR kProgressTemplate = _T("IDD_877DD189_4E3A_4AAB_AFAA_6A3F3478573F");
// The record's AreaAddress holds 63 characters.
constexpr int kAreaAddressCapacity = static_cast<int>(sizeof(xlscellinfo::AreaAddress) / sizeof(WCHAR)) - 1;

// Boxes that report a bad start are shown whatever ShowError says.
void ShowInvalid(LPCTSTR pszFormat, HRESULT hr, int nLine) {
  CString strText;
  strText.Format(pszFormat, static_cast<unsigned>(hr), nLine);
  AfxMessageBox(strText, MB_OK);
}

// The progress window lives for the import, also on its failure paths.
struct ProgressDeleter {
  void operator()(CProgressDialog* pDialog) const {
    if (pDialog->GetSafeHwnd()) pDialog->DestroyWindow();
    delete pDialog;
  }
};
using ProgressPtr = std::unique_ptr<CProgressDialog, ProgressDeleter>;

// The area text to store with the cells: a text too long for the record's field would
// be cut into a broken address, so a longer multi-area address gives its first area's
// and a longer name the range's own address.
CString FittingAreaText(const CString& strAreaText, const CString& strAddress) {
  if (strAreaText.GetLength() <= kAreaAddressCapacity) return strAreaText;
  const CString strSource = strAreaText.Find(_T(',')) >= 0 ? strAreaText : strAddress;
  const int nComma = strSource.Find(_T(','));
  return nComma >= 0 ? strSource.Left(nComma) : strSource.Left(kAreaAddressCapacity);
}

// Whole columns (rows) of the area are read only as far down (across) as the sheet's
// used range reaches: a whole column holds a million cells, a whole sheet 17 billion.
// Empty rows or columns before the used range stay, and the area keeps at least its
// first cell; an area of ordinary size is read as the user chose it.
Excel::RangePtr WithinUsedRange(Excel::_Worksheet* pSheet, Excel::Range* pArea) {
  Excel::RangePtr pCells = pSheet->GetCells();
  const long nRows = pArea->GetRows()->GetCount(), nColumns = pArea->GetColumns()->GetCount();
  const bool bWholeColumns = nRows >= pCells->GetRows()->GetCount();
  const bool bWholeRows = nColumns >= pCells->GetColumns()->GetCount();
  if (!bWholeColumns && !bWholeRows) return pArea;
  Excel::RangePtr pUsed = pSheet->GetUsedRange();
  const long nRow = pArea->GetRow(), nColumn = pArea->GetColumn();
  long nLastRow = nRow + nRows - 1, nLastColumn = nColumn + nColumns - 1;
  if (bWholeColumns) nLastRow = std::max(nRow, std::min(nLastRow, pUsed->GetRow() + pUsed->GetRows()->GetCount() - 1));
  if (bWholeRows)
    nLastColumn = std::max(nColumn, std::min(nLastColumn, pUsed->GetColumn() + pUsed->GetColumns()->GetCount() - 1));
  const CString strCut = CUtiFunc::FormatCellAddress(static_cast<int>(nRow), static_cast<int>(nColumn), true) + _T(":") +
                         CUtiFunc::FormatCellAddress(static_cast<int>(nLastRow), static_cast<int>(nLastColumn), true);
  return pSheet->GetRange(_variant_t(strCut));
}

}  // namespace

int CXGMAddin::ImportRange(int useSelection) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState())
  CString strLog = CUtiFunc::GetDocumentsFolder();
  CUtiFunc::AddBackslash(strLog);
  strLog += _T("Gridmere-Import.log");
  m_log.Open(strLog);
  if (!m_pApplication) return 1045;

  SetStep(1048);
  SetAddinRegistryRoot();
  const int nFuncState = OptionNames::GetDword(OptionNames::kFuncState);
  int nShape = -1;  // the drawing object being read; -1 before the shape pass
  int nRow = 0;
  int nCol = 0;
  ProgressPtr pProgress;
  try {
    SetStep(1069);
    // An update reads the options the plug-in handed over with the table.
    const LPCTSTR pszOptions =
        nFuncState == OptionNames::kUpdate ? kCurrentOptionsKey : OptionNames::TableOptionsKey(nFuncState);
    const DWORD nImportObj = OptionNames::GetDword(OptionNames::kImportObj, pszOptions);
    IDispatchPtr pActive;
    HRESULT hr = m_pApplication->get_ActiveSheet(&pActive);
    Excel::_WorksheetPtr pSheet;
    if (SUCCEEDED(hr) && pActive) hr = pActive.QueryInterface(__uuidof(Excel::_Worksheet), &pSheet);
    if (FAILED(hr) || !pActive || !pSheet) {
      ShowInvalid(_T("Invalid active worksheet: 0x%x, %d"), hr, 1087);
      return 1092;
    }

    SetStep(1094);
    Excel::RangePtr pRange;
    CString strAreaText;
    if (useSelection) {
      IDispatchPtr pSelection;
      hr = m_pApplication->get_Selection(1024, &pSelection);
      if (FAILED(hr) || !pSelection) {
        ShowInvalid(_T("Invalid selection: 0x%x, %d"), hr, 1101);
        return 1106;
      }
      SetStep(1108);
      hr = pSelection.QueryInterface(__uuidof(Excel::Range), &pRange);
      if (FAILED(hr) || !pRange) {
        ShowInvalid(_T("Invalid selected range: 0x%x, %d"), hr, 1113);
        return 1118;
      }
      strAreaText = static_cast<LPCTSTR>(pRange->GetAddress(_variant_t(true), _variant_t(true), Excel::xlA1));
      SetStep(1121);
      if (OptionNames::GetDword(OptionNames::kUseRangeName, pszOptions) != 0) {
        try {
          Excel::NamePtr pName = IDispatchPtr(pRange->GetName());
          if (pName) strAreaText = static_cast<LPCTSTR>(pName->GetName());
        } catch (...) {
        }
      }
    } else {
      if (OptionNames::GetDword(OptionNames::kOnlyPrintArea, pszOptions) != 0) {
        SetStep(1149);
        Excel::PageSetupPtr pPageSetup = pSheet->GetPageSetup();
        SetStep(1151);
        const CString strPrintArea = static_cast<LPCTSTR>(pPageSetup->GetPrintArea());
        if (!strPrintArea.IsEmpty()) {
          pRange = pSheet->GetRange(_variant_t(strPrintArea));
          SetStep(1161);
          useSelection = 1;  // the drawing objects are filtered by the print area
        }
      }
      if (!pRange) {
        hr = pSheet->get_UsedRange(1024, &pRange);
        if ((FAILED(hr) || !pRange) && nFuncState == OptionNames::kUpdate && hr == kExcelBusy) {
          Sleep(200);
          hr = pSheet->get_UsedRange(1024, &pRange);
          if (hr == kExcelBusy) {
            Sleep(400);
            hr = pSheet->get_UsedRange(1024, &pRange);
          }
        }
        if (FAILED(hr) || !pRange) {
          ShowInvalid(_T("Invalid used range: 0x%x, %d"), hr, 1187);
          return 1190;
        }
        SetStep(1196);
        const long nRows = pRange->GetRows()->GetCount();
        SetStep(1200);
        const long nColumns = pRange->GetColumns()->GetCount();
        SetStep(1204);
        if (nRows > 299 || nColumns > 99) {
          // Excel's used range often runs far beyond the last filled cell: the range is
          // cut 20 % beyond the last non-empty row or column. It starts in the sheet's
          // first cell and ends no later than the used range's own last row and column.
          long nLastRow = pRange->GetRow() + nRows - 1;
          long nLastColumn = pRange->GetColumn() + nColumns - 1;
          auto lastFound = [&](Excel::XlSearchOrder order) -> Excel::RangePtr {
            return pSheet->GetCells()->Find(_variant_t(_T("*")), vtMissing, vtMissing, vtMissing,
                                            _variant_t(static_cast<long>(order)), Excel::xlPrevious);
          };
          if (nRows > 299) {
            SetStep(1216);
            if (Excel::RangePtr pFound = lastFound(Excel::xlByRows))
              nLastRow = std::min(nLastRow, static_cast<long>(pFound->GetRow() * 1.2));
          }
          if (nColumns > 99) {
            SetStep(1227);
            if (Excel::RangePtr pFound = lastFound(Excel::xlByColumns))
              nLastColumn = std::min(nLastColumn, static_cast<long>(pFound->GetColumn() * 1.2));
          }
          SetStep(1240);
          const CString strCut = _T("$A$1:") + CUtiFunc::FormatCellAddress(static_cast<int>(nLastRow), static_cast<int>(nLastColumn), true);
          Excel::RangePtr pCut;
          if (nLastRow < 1 || nLastColumn < 1 ||
              FAILED(pSheet->get_Range(_variant_t(strCut), vtMissing, &pCut)) || !pCut) {
            CString strText;
            strText.Format(_T("Invalid range: %ld, %ld"), nLastRow, nLastColumn);
            AfxMessageBox(strText, MB_OK);
            return 1247;
          }
          pRange = pCut;
        }
      }
    }

    SetStep(1253);
    pProgress.reset(new CProgressDialog(kProgressTemplate));
    pProgress->Create(kProgressTemplate, nullptr);
    pProgress->ShowWindow(SW_SHOW);

    SetStep(1258);
    Excel::_WorkbookPtr pWorkbook = m_pApplication->GetActiveWorkbook();
    const CString strBookName = static_cast<LPCTSTR>(pWorkbook->GetName());
    const CString strBookPath = static_cast<LPCTSTR>(pWorkbook->GetPath());
    SetStep(1263);
    const CString strSheetName = static_cast<LPCTSTR>(pSheet->GetName());

    double dLeft = 0, dTop = 0, dWidth = 0, dHeight = 0;
    // Set when the plug-in refuses an area: nothing more is read but the end is sent.
    bool bRefused = false;
    auto sendArea = [&](Excel::Range* pSelected, const CString& strText) {
      // The area's own text goes with its cells; only what it reads is cut.
      Excel::RangePtr pArea = WithinUsedRange(pSheet, pSelected);
      SendAreaCells(pArea, pWorkbook, pSheet, nRow, nCol, strText, strSheetName, dLeft, dTop, dWidth, dHeight,
                    pProgress.get());
      bRefused = m_pSignalDlg && m_pSignalDlg->IsAreaRefused();
      if (bRefused) return;
      if (nImportObj & 0x10)
        SendAreaShapes(pSheet, nShape, nFuncState, static_cast<int>(nImportObj), dLeft, dTop,
                       useSelection, dWidth, dHeight, strBookPath, strBookName);
    };
    if (useSelection && nFuncState == OptionNames::kNewImport && strAreaText.Find(_T(',')) >= 0) {
      CStringTokenizer tokenizer(strAreaText, _T(","));
      CString strPart;
      while (!bRefused && tokenizer.NextToken(strPart)) {
        if (strPart.IsEmpty()) continue;
        Excel::RangePtr pPart = pSheet->GetRange(_variant_t(strPart));
        sendArea(pPart, strPart);
      }
    } else {
      const CString strAddress =
          useSelection ? CString(static_cast<LPCTSTR>(pRange->GetAreas()->GetItem(1)->GetAddress(
                             _variant_t(true), _variant_t(true), Excel::xlA1)))
                       : CString();
      sendArea(pRange, FittingAreaText(strAreaText, strAddress));
    }

    SetStep(1301);
    if (nFuncState == OptionNames::kNewImport && OptionNames::GetDword(OptionNames::kSaveLatestFolder) != 0)
      OptionNames::SetText(OptionNames::kLatestFolder, strBookPath);
    SetStep(1307);
    if (m_pSignalDlg) m_pSignalDlg->SendTableEnd(1);
    SetStep(1309);
    return 0;
  } catch (const _com_error& e) {
    pProgress.reset();
    if (e.Error() == kExcelBusy) return kExcelBusy;
    if (OptionNames::GetDword(OptionNames::kShowError) != 0) {
      CString strText;
      strText.Format(_T("Veltrop Gridmere Error: %s, %d, %d, %d, %d"), static_cast<LPCTSTR>(e.Description()), m_nStep,
                     nShape, nRow, nCol);
      AfxMessageBox(strText, MB_OK);
    }
    return m_nStep;
  } catch (...) {
    pProgress.reset();
    if (OptionNames::GetDword(OptionNames::kShowError) != 0) {
      CString strText;
      strText.Format(_T("Unknown Error: %d, %d, %d, %d"), m_nStep, nShape, nRow, nCol);
      AfxMessageBox(strText, MB_OK);
    }
    return m_nStep;
  }
}
