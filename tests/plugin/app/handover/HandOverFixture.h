// A drawing opened as the current document (the support tests' drawing fixture, with the
// command line and message boxes captured), the option store at the product's key and
// the command state as at load.
// The sender helpers talk to the receiver as the add-in does: by its caption, with
// sent messages.
#pragma once
#include <CGridmere.h>
#include <CRegistry.h>
#include <GridmereKeys.h>
#include <GridmereState.h>
#include <XlsRecords.h>
#include <aced.h>
#include <acdocman.h>
#include <dbapserv.h>
#include <dbmain.h>
#include <gm/CadHost.h>
#include <gm/HostFace.h>
#include <gm/MessagePump.h>
#include <gm/Utf.h>
#include <gmtest/Registry.h>
#include <gmtest/ScriptedInput.h>
#include <gtest/gtest.h>

#include "AcadFunc.h"
#include "DrawingFixture.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace handovertest {

inline std::string U8(const CString& text) { return gm::ToUtf8(text.GetString()); }

class HandOverTest : public supporttest::DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    gm::cad::SetInputSource(&m_input);
    m_pDoc = gm::cad::OpenDocument(Db());
    CRegistry::SetRoot(HKEY_CURRENT_USER, kGridmereCompany);
    CGridmereState::Reset();
    CurrentSetup = nullptr;
  }
  void TearDown() override {
    TermExcelEnvironment(m_hMapping);
    gm::PumpPostedMessages();
    CurrentSetup = nullptr;
    CGridmereState::Reset();
    gm::cad::CloseDocument(m_pDoc);
    gm::cad::SetInputSource(nullptr);
    DrawingTest::TearDown();
  }

  // The add-in key's LoadBehavior; -1 when it is missing.
  static long long LoadBehavior() {
    return gmtest::RegistryDword(HKEY_CURRENT_USER, _T("Software\\Microsoft\\Office\\Excel\\Addins\\Gridmere.GMBRXV19"),
                                 _T("LoadBehavior"));
  }
  // What a prompt waiting in the current document gets: RTNORM with an empty answer
  // when the receiver woke it, RTCAN when nothing did.
  static int WaitAtPrompt() {
    ACHAR answer[64] = {};
    return acedGetString(0, _T("\nWaiting for editing gridmere and press Enter or Esc to end: "), answer, 64);
  }

  AcApDocument* m_pDoc = nullptr;
  HANDLE m_hMapping = nullptr;

 private:
  gmtest::ScriptedInput m_input;  // no answers
};

// A cell record as the add-in writes it: zero-filled, then the fields set. Cells are
// 48 x 15 points; a hidden cell carries only its size, area and sheet.
inline std::unique_ptr<xlscellinfo> MakeCell(int nRow, int nCol, bool bVisible = true,
                                             LPCTSTR pszArea = _T("$A$1:$B$3"), LPCTSTR pszSheet = _T("Sheet1")) {
  auto record = std::make_unique<xlscellinfo>();
  std::memset(record.get(), 0, sizeof(xlscellinfo));
  record->RecordSize = xlscellinfo::kSize;
  CXlsRecordText::Write(record->AreaAddress, pszArea);
  CXlsRecordText::Write(record->SheetName, pszSheet);
  if (!bVisible) return record;
  record->Left = 48.0 * (nCol - 1);
  record->Top = 15.0 * (nRow - 1);
  record->Width = record->MergeWidth = 48;
  record->Height = record->MergeHeight = 15;
  record->FontSize = 11;
  record->Orientation = -4128;
  record->HorizontalAlignment = 1;
  record->VerticalAlignment = -4107;
  record->InteriorColorIndex = -4142;
  record->Underline = -4142;
  for (xlsborderinfo* edge : {&record->LeftBorder, &record->TopBorder, &record->RightBorder, &record->BottomBorder})
    edge->LineStyle = -4142;
  record->DiagonalDown.LineStyle = record->DiagonalUp.LineStyle = -4142;
  CString strAddress;
  strAddress.Format(_T("$%c$%d"), _T('A') + nCol - 1, nRow);
  CXlsRecordText::Write(record->Address, strAddress);
  CXlsRecordText::Write(record->MergeAddress, strAddress);
  CString strText;
  strText.Format(_T("R%dC%d"), nRow, nCol);
  CXlsRecordText::Write(record->Text, strText);
  CXlsRecordText::Write(record->FontName, _T("Calibri"));
  return record;
}

// The add-in's side of the protocol.
class Sender {
 public:
  HWND Receiver() const { return FindWindowW(nullptr, GRIDMERE_RECEIVER_CAPTION); }
  // The receiver's answer: kTableBeginRefused for an area it will not take.
  LRESULT Begin(WPARAM rows, LPARAM columns) const { return SendMessageW(Receiver(), WM_TABLE_BEGIN, rows, columns); }
  void Send(const void* pRecord, DWORD cb) const {
    COPYDATASTRUCT cds{0, cb, const_cast<void*>(pRecord)};
    SendMessageW(Receiver(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
  }
  void Cell(const xlscellinfo& record) const { Send(&record, sizeof record); }
  void End(LPARAM status = 1) const { SendMessageW(Receiver(), WM_TABLE_END, 0, status); }
  // An area of rows x columns with the rows given hidden.
  void Area(int nRows, int nCols, const std::vector<int>& hiddenRows = {}, LPCTSTR pszArea = _T("$A$1:$B$3")) const {
    Begin(static_cast<WPARAM>(nRows), nCols);
    for (int r = 1; r <= nRows; ++r) {
      const bool bHidden = std::find(hiddenRows.begin(), hiddenRows.end(), r) != hiddenRows.end();
      for (int c = 1; c <= nCols; ++c) Cell(*MakeCell(r, c, !bHidden, pszArea));
    }
  }
};

}  // namespace handovertest
