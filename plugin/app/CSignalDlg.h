// The hidden window through which the plug-in receives a worksheet range from the
// add-in: a begin message per area, one record per cell (row by row) and per drawing
// object, and an end message. The records become the rows, drawing objects and free
// text cells of the target table, in drawing units; on the interactive roads the end
// message wakes the command that waits at its prompt.
#pragma once
#include <afxtempl.h>
#include <afxwin.h>

#include "CGridPartPool.h"
#include "CGridmere.h"
#include "XlsRecords.h"

class AcApDocument;

class CSignalDlg : public CDialog {
  DECLARE_DYNAMIC(CSignalDlg)
 public:
  // The dialog template; its caption is the name the add-in finds the window by.
  static constexpr LPCTSTR kTemplateName = _T("IDD_F21DBDA5_C337_4987_B4DD_C6024ADA8D15");

  CSignalDlg();
  // Frees the pending row and the list of further tables, not the tables: the
  // window's destruction deletes those.
  ~CSignalDlg() override;

  // Creates the window from its template, modeless, without parent, hidden.
  BOOL CreateHidden();

  // The silent roads: the end message neither restores the main window nor wakes a prompt.
  void DisableResume() { m_bNoResume = TRUE; }
  // The add-in ended the last transfer by disconnecting from Excel.
  bool IsAddinDisconnected() const { return (m_nEndStatus & 2) != 0; }
  // 0 until the first end message of a transfer, then 1 (finished) or 2 (disconnecting).
  BYTE GetEndStatus() const { return m_nEndStatus; }
  // The last area announced was refused: more cells than the machine can hold.
  bool IsAreaRefused() const { return m_bRefused; }

  // The table that receives rows and drawing objects (not owned); null drops every record.
  void SetTargetTable(CGridmere* pTable) { m_pTargetTable = pTable; }
  CGridmere* GetTargetTable() const { return m_pTargetTable; }
  // Tables opened for the second and later areas of an interactive new import.
  const CTypedPtrArray<CPtrArray, CGridmere*>& GetFurtherTables() const { return m_furtherTables; }
  // Multiplies every horizontal length of a cell.
  void SetCellWidthFactor(double dFactor) { m_dCellWidthFactor = dFactor; }
  double GetCellWidthFactor() const { return m_dCellWidthFactor; }
  // The document whose command waits for the range: the resume goes to it.
  void SetResumeDocument(AcApDocument* pDoc) { m_pResumeDocument = pDoc; }

  // A cell of the table model from a cell record, lengths in drawing units; false for
  // a record whose lengths or font size are not finite non-negative numbers. Cells that
  // look alike share their font, fill and borders.
  bool CellFromRecord(CGridCell& cell, const xlscellinfo& record);
  // The drawing object of a shape record (geometry in points), or null for a record
  // that makes none; a shape's text becomes a free cell of the target table.
  CGridShape* ShapeFromRecord(const xlsshapeinfo& record);
  // Appends a free text cell for the shape's text, when it has one, over the record's
  // rectangle; true when a cell was added.
  bool ShapeTextToCell(const xlsshapeinfo& record);
  // The add-in writes picture files below the pictures folder or the temporary folder:
  // only regular files there are taken from a record.
  static bool IsAcceptedPictureFile(LPCTSTR pszPath);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
  afx_msg LRESULT OnTableBegin(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTableEnd(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnResumeCommand(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();

  DECLARE_MESSAGE_MAP()

 private:
  void ReceiveCell(const xlscellinfo& record);
  void ReceiveShape(const xlsshapeinfo& record);
  // Prints once per area that records were left out.
  void ReportDamagedRecord();
  void DeleteFurtherTables();

  BYTE m_nEndStatus = 0;
  CGridmere* m_pTargetTable = nullptr;
  CTypedPtrArray<CPtrArray, CGridmere*> m_furtherTables;
  double m_dCellWidthFactor = 1.0;
  CGridmereRow m_pendingRow;
  // The distinct fonts, fills and borders of the cells received.
  CGridPartPool m_parts;
  int m_nRows = 0;
  int m_nColumns = 0;
  int m_nPendingRecords = 0;
  BOOL m_bReceiving = FALSE;
  BOOL m_bNoResume = FALSE;
  int m_nTableCounter = -1;
  AcApDocument* m_pResumeDocument = nullptr;
  bool m_bDamageReported = false;
  // The area announced is more than the machine can hold: its records are not kept.
  bool m_bRefused = false;
  // The copy of the cell record being received.
  std::unique_ptr<xlscellinfo> m_pCellRecord;
};
