/*
 * Collects what is needed to link a cell to a drawing text. OnInitDialog fills the boxes, takes
 * the height from the drawing and reads Excel; each later activation and the refresh button read
 * Excel again. Every such read is followed by ApplyRelativePath, which picks the workbook text to
 * show and moves the control texts through UpdateData. The pick buttons take height and rotation
 * from the drawing, and OnOK checks the input and leaves the results in the public members for the
 * caller.
 */
#include "CCreateAnnotationDialog.h"

#include <acedads.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbsymtb.h>
#include <shlwapi.h>

#include "../res/resource.h"
#include "AnnotationText.h"
#include "DrawingFolder.h"
#include "ExcelUtilsDispatch.h"
#include "GridmereProduct.h"
#include "UtiFunc.h"

#include <cmath>

namespace {

constexpr double kPi = 3.1415926535897922;

// A system variable's text; empty when it cannot be read.
CString GetTextVariable(LPCTSTR pszName) {
  // The string that acedGetVar returns belongs to the caller, so it is copied into the CString
  // before it is released. Any other value type counts as unreadable.
  resbuf value{};
  if (acedGetVar(pszName, &value) != RTNORM || value.restype != RTSTR || !value.resval.rstring) return CString();
  CString strValue = value.resval.rstring;
  acutDelString(value.resval.rstring);
  return strValue;
}


}  // namespace

// The list position is the justification code, so this order and the mode table of
// SetAnnotationJustification must change together.
const WCHAR* const CCreateAnnotationDialog::kJustifications[kJustificationCount] = {
    _T("Left"),        _T("Center"),      _T("Right"),        _T("Aligned"),       _T("Middle"),
    _T("Fit"),         _T("Top left"),    _T("Top center"),   _T("Top right"),     _T("Middle left"),
    _T("Middle center"), _T("Middle right"), _T("Bottom left"), _T("Bottom center"), _T("Bottom right")};

IMPLEMENT_DYNAMIC(CCreateAnnotationDialog, CAcUiDialog)

BEGIN_MESSAGE_MAP(CCreateAnnotationDialog, CAcUiDialog)
ON_WM_ACTIVATE()
ON_BN_CLICKED(IDC_AN_REFRESH, OnRefresh)
ON_BN_CLICKED(IDC_AN_RELATIVE_PATH, OnRelativePath)
ON_BN_CLICKED(IDC_AN_NEW_TEXT, OnLinkMode)
ON_BN_CLICKED(IDC_AN_EXISTING_TEXT, OnLinkMode)
ON_BN_CLICKED(IDC_AN_PICK_HEIGHT, OnPickHeight)
ON_BN_CLICKED(IDC_AN_PICK_ROTATION, OnPickRotation)
END_MESSAGE_MAP()

CCreateAnnotationDialog::CCreateAnnotationDialog(CWnd* pParent) : CAcUiDialog(IDD_CREATE_ANNOTATION, pParent) {}

// Height and rotation travel as plain text, so half-typed numbers raise no message while
// UpdateData runs on every activation; OnOK does the parsing. The radio value counts from the
// first button of the group, which makes new text 0.
void CCreateAnnotationDialog::DoDataExchange(CDataExchange* pDX) {
  CAcUiDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_AN_TEXT_STYLE, m_cbTextStyle);
  DDX_Control(pDX, IDC_AN_JUSTIFY, m_cbJustify);
  DDX_Control(pDX, IDC_AN_PICK_ROTATION, m_btnPickRotation);
  DDX_Control(pDX, IDC_AN_PICK_HEIGHT, m_btnPickHeight);
  DDX_Text(pDX, IDC_AN_WORKBOOK, m_strWorkbook);
  DDX_Text(pDX, IDC_AN_WORKSHEET, m_strWorksheet);
  DDX_Text(pDX, IDC_AN_ACTIVE_CELL, m_strActiveCell);
  DDX_Text(pDX, IDC_AN_CONTENT, m_strContent);
  DDX_Text(pDX, IDC_AN_ROTATION, m_strRotation);
  DDX_Text(pDX, IDC_AN_HEIGHT, m_strHeight);
  DDX_Check(pDX, IDC_AN_RELATIVE_PATH, m_nRelativePath);
  DDX_Radio(pDX, IDC_AN_NEW_TEXT, m_nLinkMode);
}

BOOL CCreateAnnotationDialog::OnInitDialog() {
  CAcUiDialog::OnInitDialog();
  m_btnPickHeight.AutoLoad();
  m_btnPickRotation.AutoLoad();
  CStringArray styles;
  CUtiFunc::GetTextStyleNames(styles);
  for (INT_PTR i = 0; i < styles.GetSize(); ++i) m_cbTextStyle.AddString(styles[i]);
  // This choice stays when SetHeightFromDrawing cannot open the current style.
  m_cbTextStyle.SelectString(-1, _T("Standard"));
  for (const WCHAR* pszJustification : kJustifications) m_cbJustify.AddString(pszJustification);
  m_cbJustify.SetCurSel(0);
  // Runs after the style box is filled, because it also selects the current style there.
  SetHeightFromDrawing();
  // The base call has already moved the members to the controls, before this height was known.
  // Without this line the UpdateData(TRUE) in ApplyRelativePath would read the empty box back over
  // m_strHeight.
  SetDlgItemText(IDC_AN_HEIGHT, m_strHeight);
  ReadExcel();
  ApplyRelativePath(false);
  return TRUE;
}

// With TEXTSIZE 2.5, a style of fixed height 5 gives "5", and a style of height 0, which fixes
// none, gives "2.5". If neither source can be read the text is "0".
void CCreateAnnotationDialog::SetHeightFromDrawing() {
  double dHeight = 0;
  resbuf size{};
  if (acedGetVar(_T("TEXTSIZE"), &size) == RTNORM && size.restype == RTREAL) dHeight = size.resval.rreal;
  const CString strStyle = GetTextVariable(_T("TEXTSTYLE"));
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  AcDbTextStyleTable* pTable = nullptr;
  // Whatever is opened here is closed again, the record before its table; an object left open
  // would block later attempts to open it for writing.
  if (!strStyle.IsEmpty() && pDb && pDb->getTextStyleTable(pTable, AcDb::kForRead) == Acad::eOk) {
    AcDbTextStyleTableRecord* pStyle = nullptr;
    if (pTable->getAt(strStyle, pStyle, AcDb::kForRead) == Acad::eOk) {
      if (pStyle->textSize() > 1e-6) dHeight = pStyle->textSize();
      pStyle->close();
      m_cbTextStyle.SelectString(-1, strStyle);
    }
    pTable->close();
  }
  m_strHeight.Format(_T("%g"), dHeight);
}

void CCreateAnnotationDialog::SetStatus(LPCTSTR pszText) { SetDlgItemText(IDC_AN_STATUS, pszText); }

// The members are emptied first, so a failure part-way leaves no values of an earlier read behind.
// OnOK relies on this: it refuses an empty worksheet or cell. The workbook is set to the full
// path, and callers run ApplyRelativePath next to honour the switch.
void CCreateAnnotationDialog::ReadExcel() {
  using namespace excelutils;
  m_strFullPath.Empty();
  m_strRelativePath.Empty();
  m_strWorkbook.Empty();
  m_strWorksheet.Empty();
  m_strActiveCell.Empty();
  m_strContent.Empty();
  m_strTextContent.Empty();
  CString strStatus;
  try {
    // The dispatch drivers are locals, so their references to Excel's objects are released even
    // when a call throws.
    COleDispatchDriver workbooks;
    GetObject(m_excel, kWorkbooks, workbooks);
    if (GetCount(workbooks) == 0) {
      strStatus = _T("Failed to find an active workbook. Please open a workbook first.");
    } else {
      COleDispatchDriver workbook, sheet, cell;
      GetObject(m_excel, kActiveWorkbook, workbook);
      GetObject(m_excel, kActiveSheet, sheet);
      GetObject(m_excel, kActiveCell, cell);
      m_strFullPath = GetText(workbook, kFullName);
      const CString strDrawing = GetDrawingFileName();
      // The path runs from the drawing's folder: C:\jobs\a\plan.dwg and C:\jobs\data\b.xlsx give
      // "..\data\b.xlsx". An unsaved drawing or files on different drives leave the relative path
      // empty.
      WCHAR szRelative[MAX_PATH] = {};
      if (!strDrawing.IsEmpty() && PathRelativePathToW(szRelative, strDrawing, FILE_ATTRIBUTE_NORMAL, m_strFullPath,
                                                       FILE_ATTRIBUTE_NORMAL))
        m_strRelativePath = szRelative;
      m_strWorksheet = GetText(sheet, kName);
      // Address is a property with arguments. The first two, row and column absolute, are left to
      // Excel's defaults, which gives the form $B$3; the third asks for A1 notation whatever style
      // the user's Excel shows.
      static const BYTE params[] = VTS_VARIANT VTS_VARIANT VTS_VARIANT;
      COleVariant style(kA1);
      cell.InvokeHelper(kAddress, DISPATCH_PROPERTYGET, VT_BSTR, &m_strActiveCell, params, &Missing(), &Missing(),
                        &style);
      // The displayed text is kept in two forms: as it is for the dialog, and escaped for the
      // drawing.
      m_strContent = GetText(cell, kText);
      m_strTextContent = EscapeAnnotationText(GetText(cell, kText));
    }
  } catch (CException* e) {
    // Shown in the dialog: a box would take the activation away and give it back,
    // which reads Excel again.
    strStatus.Format(_T("Excel could not be read: %s"), static_cast<LPCTSTR>(DescribeException(e)));
    e->Delete();
  }
  m_strWorkbook = m_strFullPath;
  SetStatus(strStatus);
  // Only what was read is shown: texts typed in the other fields stay as typed.
  SetDlgItemText(IDC_AN_WORKBOOK, m_strWorkbook);
  // These controls must be written before ApplyRelativePath runs, since its UpdateData(TRUE) would
  // otherwise bring their old texts back into the members just read.
  SetDlgItemText(IDC_AN_WORKSHEET, m_strWorksheet);
  SetDlgItemText(IDC_AN_ACTIVE_CELL, m_strActiveCell);
  SetDlgItemText(IDC_AN_CONTENT, m_strContent);
}

// Takes in what the user typed, changes only the workbook text and the switch, and writes
// everything back, so typed values survive. When no relative path exists and bAsk is false, the
// switch stays on over a full path and takes effect once a later read can form one.
void CCreateAnnotationDialog::ApplyRelativePath(bool bAsk) {
  UpdateData(TRUE);
  if (m_nRelativePath == 0) {
    m_strWorkbook = m_strFullPath;
  } else if (!m_strRelativePath.IsEmpty()) {
    m_strWorkbook = m_strRelativePath;
  } else {
    m_strWorkbook = m_strFullPath;
    if (bAsk) {
      ::MessageBoxW(GetSafeHwnd(),
                    _T("Current drawing and the current worksheet must be saved before importing an active cell with a ")
                    _T("relative path."),
                    kMessageCaption, MB_OK);
      // Cleared only after the box has closed: closing it activates the dialog again, and the
      // nested ApplyRelativePath would read the still checked switch back into the member.
      m_nRelativePath = 0;
    }
  }
  UpdateData(FALSE);
}

void CCreateAnnotationDialog::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CAcUiDialog::OnActivate(nState, pWndOther, bMinimized);
  // Only the activation reads: the user may have changed the cell in Excel meanwhile.
  if (nState == WA_INACTIVE) return;
  ReadExcel();
  ApplyRelativePath(false);
}

void CCreateAnnotationDialog::OnRefresh() {
  ReadExcel();
  ApplyRelativePath(false);
}

void CCreateAnnotationDialog::OnRelativePath() { ApplyRelativePath(true); }

// An existing text keeps its own placement, so the style, justification, height and rotation
// controls are usable only for a new text.
void CCreateAnnotationDialog::OnLinkMode() {
  UpdateData(TRUE);
  const BOOL bNewText = m_nLinkMode == 0;
  for (int nId : {IDC_AN_TEXT_STYLE, IDC_AN_JUSTIFY, IDC_AN_PICK_HEIGHT, IDC_AN_PICK_ROTATION, IDC_AN_HEIGHT,
                  IDC_AN_ROTATION})
    if (CWnd* pControl = GetDlgItem(nId)) pControl->EnableWindow(bNewText);
}

// BeginEditorCommand hands the input to the drawing editor, so every way out must call its
// Complete or Cancel partner to get the dialog back. A cancelled prompt leaves the height as it
// was. "%g" keeps six significant digits: 12.3456789 becomes "12.3457".
void CCreateAnnotationDialog::OnPickHeight() {
  BeginEditorCommand();
  ads_point first = {0, 0, 0};
  ads_real dDistance = 0;
  if (acedGetPoint(nullptr, _T("\nSpecify first point:"), first) == RTNORM &&
      acedGetDist(first, _T("\nSpedify second point:"), &dDistance) == RTNORM) {
    m_strHeight.Format(_T("%g"), dDistance);
    CompleteEditorCommand();
    SetDlgItemText(IDC_AN_HEIGHT, m_strHeight);
    return;
  }
  CancelEditorCommand();
}

void CCreateAnnotationDialog::OnPickRotation() {
  BeginEditorCommand();
  ads_point first = {0, 0, 0};
  ads_real dAngle = 0;
  if (acedGetPoint(nullptr, _T("\nSpecify first point:"), first) == RTNORM &&
      acedGetAngle(first, _T("\nSpedify second point:"), &dAngle) == RTNORM) {
    // acedGetAngle gives radians while the field holds degrees: a quarter turn, about 1.5708, is
    // shown as "90".
    m_strRotation.Format(_T("%g"), dAngle * 180 / kPi);
    CompleteEditorCommand();
    SetDlgItemText(IDC_AN_ROTATION, m_strRotation);
    return;
  }
  CancelEditorCommand();
}

void CCreateAnnotationDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  // _wtof reads the leading number and gives 0 when there is none: "2.5mm" is 2.5 and "abc" is 0,
  // which the check below turns away together with infinite values.
  m_dHeight = _wtof(m_strHeight);
  if (!std::isfinite(m_dHeight) || CUtiFunc::IsLessOrEqual(m_dHeight, 0)) {
    ::MessageBoxW(GetSafeHwnd(), _T("The text height must be positive and nonzero."), kMessageCaption,
                  MB_OK | MB_ICONINFORMATION);
    return;
  }
  WCHAR szDrive[_MAX_DRIVE] = {};
  WCHAR szFolder[_MAX_DIR] = {};
  // Excel's full name of a workbook never saved is a bare name such as "Book1", with neither drive
  // nor folder; that is what triggers the question. An empty path, when nothing was read, does so
  // too.
  _wsplitpath(m_strFullPath, szDrive, szFolder, nullptr, nullptr);
  if (!*szDrive && !*szFolder &&
      ::MessageBoxW(GetSafeHwnd(),
                    _T("You don't save the original workbook. The text cannot be updated if you don't save the original ")
                    _T("workbook. Are you sure you want to continue?"),
                    kMessageCaption, MB_YESNO | MB_ICONINFORMATION) != IDYES)
    return;
  if (m_strWorksheet.IsEmpty() || m_strActiveCell.IsEmpty()) {
    ::MessageBoxW(GetSafeHwnd(), _T("Failed to find an active cell. Please select a cell first."), kMessageCaption,
                  MB_OK | MB_ICONINFORMATION);
    return;
  }
  // The boxes are read while their windows still exist; after EndDialog the caller has only the
  // members.
  m_cbTextStyle.GetWindowText(m_strTextStyle);
  m_nJustification = m_cbJustify.GetCurSel();
  // Whole turns change nothing, and an angle of very many of them is no finite angle
  // once it is turned into radians: the rotation is kept below one turn.
  const double dRotation = _wtof(m_strRotation);
  // The sign is kept: 450 becomes 90 and -450 becomes -90. A value that is not finite becomes 0.
  m_dRotation = std::isfinite(dRotation) ? std::fmod(dRotation, 360) : 0;
  EndDialog(IDOK);
}
