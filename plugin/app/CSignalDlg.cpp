#include "CSignalDlg.h"

#include <aced.h>
#include <acutads.h>
#include <acdocman.h>
#include <sysinfoapi.h>

#include "ArxUtils.h"
#include "ExcelConstants.h"
#include "GridmereState.h"
#include "UtiFunc.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// The status-bar meter takes ints; an area's cell count may not fit.
int ClampToInt(long long n) { return static_cast<int>(std::clamp<long long>(n, 0, INT_MAX)); }

bool IsLength(double d) { return std::isfinite(d) && d >= 0; }

// Excel's orientation constants or an angle of -90 to 90 degrees; anything else is
// no orientation Excel gives and reads as horizontal.
int CheckedOrientation(int nOrientation) {
  switch (nOrientation) {
    case xlHorizontal:
    case xlVertical:
    case xlUpward:
    case xlDownward: return nOrientation;
    default: return nOrientation >= -90 && nOrientation <= 90 ? nOrientation : xlHorizontal;
  }
}

// Excel's indent levels run from 0 to 250.
int CheckedIndent(int nIndent) { return std::clamp(nIndent, 0, 250); }

void SetEdge(CGridBorder& border, const xlsborderinfo& edge) {
  border.SetLineStyle(edge.LineStyle);
  border.SetWeight(edge.Weight);
  border.SetColor(edge.Color);
  border.SetFromCondition(edge.FromCondition != 0);
  border.UpdateWidthAndLinetype();
}

void SetDiagonal(CGridBorder& border, const xlsdiagonalinfo& diagonal) {
  border.SetLineStyle(diagonal.LineStyle);
  border.SetWeight(diagonal.Weight);
  border.SetColor(diagonal.Color);
  border.UpdateWidthAndLinetype();
}

}  // namespace

IMPLEMENT_DYNAMIC(CSignalDlg, CDialog)

BEGIN_MESSAGE_MAP(CSignalDlg, CDialog)
ON_WM_COPYDATA()
ON_MESSAGE(WM_TABLE_BEGIN, OnTableBegin)
ON_MESSAGE(WM_TABLE_END, OnTableEnd)
ON_MESSAGE(WM_RESUME_COMMAND, OnResumeCommand)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CSignalDlg::CSignalDlg() : CDialog(kTemplateName, nullptr) {}

CSignalDlg::~CSignalDlg() {
  // Destroyed here, while this class's handlers still run, so the further tables go too.
  if (m_hWnd) DestroyWindow();
  m_pendingRow.RemoveAll();
  m_furtherTables.RemoveAll();
}

BOOL CSignalDlg::CreateHidden() {
  if (!Create(kTemplateName, nullptr)) return FALSE;
  ShowWindow(SW_HIDE);
  return TRUE;
}

void CSignalDlg::DoDataExchange(CDataExchange*) {}

BOOL CSignalDlg::OnInitDialog() { return CDialog::OnInitDialog(); }

namespace {

// What an imported cell costs on its way from the record to the drawn block, measured
// (about 2 GB for 500,000 cells): a selection of 1,000,000 cells imports within 4 GB.
constexpr unsigned long long kImportBytesPerCell = 4096;

// Whether the machine has the memory an area of that size needs; says so when not.
bool AreaFits(int nRows, int nColumns) {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (nRows <= 0 || nColumns <= 0 || !GlobalMemoryStatusEx(&status)) return true;
  const unsigned long long nCells = static_cast<unsigned long long>(nRows) * static_cast<unsigned long long>(nColumns);
  const unsigned long long nNeeded = nCells * kImportBytesPerCell;
  const unsigned long long nFree = std::min(status.ullAvailPhys, status.ullAvailVirtual);
  if (nNeeded <= nFree) return true;
  CString strText;
  auto megabytes = [](unsigned long long n) { return static_cast<unsigned>(std::min<unsigned long long>(n >> 20, UINT_MAX)); };
  strText.Format(_T("\nThe selection of %d x %d cells needs about %u MB of memory, more than the %u MB free: ")
                 _T("select fewer cells."),
                 nRows, nColumns, megabytes(nNeeded), megabytes(nFree));
  acutPrintf(_T("%s"), static_cast<LPCTSTR>(strText));
  return false;
}

}  // namespace

LRESULT CSignalDlg::OnTableBegin(WPARAM wParam, LPARAM lParam) {
  m_nRows = static_cast<int>(wParam);
  m_nColumns = static_cast<int>(lParam);
  // A selection the machine cannot hold is refused before its cells arrive, so nothing
  // is drawn (the system killed the host partway before).
  m_bRefused = !AreaFits(m_nRows, m_nColumns);
  m_bReceiving = !m_bRefused;
  m_nEndStatus = 0;
  m_nPendingRecords = 0;
  m_pendingRow.RemoveAll();
  // A row's cells arrive one by one: room for all of them (as many as a worksheet
  // can have, whatever the message says) is made at the first, and for the edge
  // cell the border pass adds to every row.
  m_pendingRow.GetCells().SetSize(0, std::clamp(m_nColumns, 1, CUtiFunc::kMaxColumn) + 1);
  m_bDamageReported = false;
  acedSetStatusBarProgressMeter(_T("Reading the cells from Excel ..."), 0,
                                ClampToInt(static_cast<long long>(m_nRows) * m_nColumns + 1));

  // The interactive new import gives every further area a table of its own.
  if (CGridmereState::FuncState == CGridmereState::kNewImport && CGridmereState::ImportFlag == 0 &&
      ++m_nTableCounter > 0) {
    auto* pTable = new CGridmere;
    m_furtherTables.Add(pTable);
    m_pTargetTable = pTable;
  }
  // Options changed in Excel's options sheet while the command waited reach the table.
  if (m_pTargetTable) m_pTargetTable->GetSetup().LoadFromRegistry();
  // The add-in stops reading at once instead of sending every refused cell.
  return m_bRefused ? kTableBeginRefused : 0;
}

BOOL CSignalDlg::OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct) {
  if (m_bReceiving && m_pTargetTable && pCopyDataStruct && pCopyDataStruct->lpData) {
    // The record belongs to the sender: it is copied before any field is read. One buffer
    // serves every record of an area (a fresh 13 KB block per cell made the allocator tidy
    // its small blocks at every cell).
    if (pCopyDataStruct->cbData == xlscellinfo::kSize) {
      if (!m_pCellRecord) m_pCellRecord = std::make_unique<xlscellinfo>();
      std::memcpy(m_pCellRecord.get(), pCopyDataStruct->lpData, sizeof(xlscellinfo));
      ReceiveCell(*m_pCellRecord);
    } else if (pCopyDataStruct->cbData == xlsshapeinfo::kSize) {
      auto record = std::make_unique<xlsshapeinfo>();
      std::memcpy(record.get(), pCopyDataStruct->lpData, sizeof(xlsshapeinfo));
      ReceiveShape(*record);
    }
  }
  return CDialog::OnCopyData(pWnd, pCopyDataStruct);
}

void CSignalDlg::ReceiveCell(const xlscellinfo& record) {
  if (!CXlsRecordText::Read(record.Address).IsEmpty()) {
    CGridCell cell;
    if (CellFromRecord(cell, record))
      m_pendingRow.Add(std::move(cell));
    else
      ReportDamagedRecord();
  }
  CGridmere& table = *m_pTargetTable;
  acedSetStatusBarProgressMeterPos(
      ClampToInt(static_cast<long long>(table.GetRowCount()) * m_nColumns + m_nPendingRecords));
  // The area and the sheet come with every record, also with a row whose cells are all
  // hidden and that is not kept: the command says what it received.
  if (m_nPendingRecords == 0) {
    table.SetAreaAddress(CXlsRecordText::Read(record.AreaAddress));
    table.SetSheetName(CXlsRecordText::Read(record.SheetName));
  }
  // With no columns announced, every record completes a row.
  if (++m_nPendingRecords < m_nColumns) return;
  if (m_pendingRow.GetCount() > 0) table.GetRows().Add(std::move(m_pendingRow));
  m_pendingRow.RemoveAll();
  m_nPendingRecords = 0;
}

void CSignalDlg::ReportDamagedRecord() {
  if (m_bDamageReported) return;
  m_bDamageReported = true;
  acutPrintf(_T("\nDamaged records from Excel were left out of the table."));
}

LRESULT CSignalDlg::OnTableEnd(WPARAM, LPARAM lParam) {
  acedRestoreStatusBar();
  m_bReceiving = FALSE;
  m_nPendingRecords = 0;
  // Only the first end message of a transfer counts.
  if (m_nEndStatus != 0 || !m_pTargetTable) return 0;
  m_nEndStatus = m_bRefused ? 2 : static_cast<BYTE>(lParam & 0xFF);
  if (m_bNoResume) return 0;
  HWND hMain = adsw_acadMainWnd();
  if (hMain && ::IsIconic(hMain)) ::ShowWindow(hMain, SW_RESTORE);
  PostMessage(WM_RESUME_COMMAND, 0, 0);
  return 0;
}

LRESULT CSignalDlg::OnResumeCommand(WPARAM, LPARAM) {
  // The command that waits is in the document that set the hand-over up, which need
  // not be the current one by now.
  AcApDocument* pDoc = m_pResumeDocument ? m_pResumeDocument : acDocManager->curDocument();
  const Acad::ErrorStatus es = acDocManager->sendStringToExecute(pDoc, _T("\n"), false, true, true);
  printArxError(es, _T("SignalDlg"), __LINE__);
  return 0;
}

void CSignalDlg::OnDestroy() {
  CDialog::OnDestroy();
  DeleteFurtherTables();
}

void CSignalDlg::DeleteFurtherTables() {
  for (INT_PTR i = 0; i < m_furtherTables.GetSize(); ++i) {
    if (m_pTargetTable == m_furtherTables[i]) m_pTargetTable = nullptr;
    delete m_furtherTables[i];
  }
  m_furtherTables.RemoveAll();
}

bool CSignalDlg::CellFromRecord(CGridCell& cell, const xlscellinfo& record) {
  const double u = GridmereSetup::Active().GetUnitFactor();
  const double w = m_dCellWidthFactor;
  const double f = m_pTargetTable ? m_pTargetTable->GetSetup().GetFontScale() : GridmereSetup::Active().GetFontScale();
  const double left = u * record.Left * w;
  const double top = u * record.Top;
  const double width = u * record.Width * w;
  const double height = u * record.Height;
  const double mergeWidth = u * record.MergeWidth * w;
  const double mergeHeight = u * record.MergeHeight;
  const double fontSize = f * record.FontSize;
  if (!std::isfinite(left) || !std::isfinite(top) || !IsLength(width) || !IsLength(height) ||
      !IsLength(mergeWidth) || !IsLength(mergeHeight) || !IsLength(fontSize))
    return false;

  cell.SetLeft(left);
  cell.SetTop(top);
  cell.SetWidth(width);
  cell.SetHeight(height);
  cell.SetMergeWidth(mergeWidth);
  cell.SetMergeHeight(mergeHeight);
  cell.SetIndentLevel(CheckedIndent(record.IndentLevel));
  // The orientation may resolve a general alignment: the alignments come first.
  cell.SetHorizontalAlignment(record.HorizontalAlignment);
  cell.SetVerticalAlignment(record.VerticalAlignment);
  cell.SetOrientation(CheckedOrientation(record.Orientation));
  cell.SetWrapText(record.WrapText ? 1 : 0);

  // Built apart and then shared with the cells received before that look the same.
  CGridInterior interior;
  if (record.InteriorColorIndex != xlColorIndexNone && record.InteriorColorIndex != xlColorIndexAutomatic) {
    interior.SetColor(record.InteriorColor);
    interior.SetColorIndex(record.InteriorColorIndex);
  }
  interior.SetPattern(record.Pattern, record.PatternColor);
  cell.ShareInterior(m_parts.Interior(interior));

  const CString strFontName = CXlsRecordText::Read(record.FontName);
  CGridFont font;
  font.SetBold(record.Bold ? 1 : 0);
  font.SetItalic(record.Italic ? 1 : 0);
  font.SetStrikethrough(record.Strikethrough ? 1 : 0);
  font.SetColor(record.FontColor);
  font.SetUnderline(record.Underline != xlUnderlineStyleNone ? 1 : 0);
  font.SetSize(fontSize);
  font.SetName(strFontName);
  font.GetRuns().Parse(CXlsRecordText::Read(record.CharFonts));
  cell.ShareFont(m_parts.Font(font));

  CGridBorders borders;
  SetEdge(borders[CGridBorders::kLeft], record.LeftBorder);
  SetEdge(borders[CGridBorders::kTop], record.TopBorder);
  SetEdge(borders[CGridBorders::kRight], record.RightBorder);
  SetEdge(borders[CGridBorders::kBottom], record.BottomBorder);
  SetDiagonal(borders[CGridBorders::kDiagonalDown], record.DiagonalDown);
  SetDiagonal(borders[CGridBorders::kDiagonalUp], record.DiagonalUp);
  cell.ShareBorders(m_parts.Borders(borders));

  cell.SetAddress(CXlsRecordText::Read(record.Address));
  cell.SetMergeArea(CXlsRecordText::Read(record.MergeAddress));
  cell.SetText(CXlsRecordText::Read(record.Text));
  cell.SetFormula(CXlsRecordText::Read(record.Formula));
  cell.SetFieldText(CXlsRecordText::Read(record.FieldText));

  if (m_pTargetTable) m_pTargetTable->GetSetup().FontMap.AddFont(strFontName, record.Bold != 0, record.Italic != 0);
  return true;
}
