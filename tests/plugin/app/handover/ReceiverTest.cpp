// The receiver window: records sent through window messages, as the add-in sends
// them, become the rows of the target table; further areas, the end message and the
// resume; records out of bounds.
#include <CSignalDlg.h>
#include <UtiFunc.h>

#include "HandOverFixture.h"

#include <cmath>
#include <limits>

namespace handovertest {
namespace {

// A test sets the state, calls InitExcelEnvironment with the table to fill, and lets m_sender play
// the add-in. What is sent has been handled when the call returns, so the table can be read
// straight after it.
class ReceiverTest : public HandOverTest {
 protected:
  // A new import waiting at its prompt, as the interactive roads set it up.
  void SetUpInteractive(int nFuncState = CGridmereState::kNewImport) {
    // The state decides whether further areas get tables of their own, so it is set before a
    // record can arrive.
    CGridmereState::FuncState = nFuncState;
    ASSERT_TRUE(InitExcelEnvironment(m_hMapping, &m_table));
  }
  // Runs the cell addresses of each row together, so $A$1$B$1 is a row of two cells. One
  // comparison then covers the rows, their cells and the order of both.
  std::vector<std::string> Addresses(const CGridmere& table) const {
    std::vector<std::string> out;
    for (INT_PTR r = 0; r < table.GetRowCount(); ++r) {
      std::string row;
      for (INT_PTR c = 0; c < table.GetRows()[r].GetCount(); ++c) row += U8(table.GetRows()[r].GetAt(c).GetAddress());
      out.push_back(row);
    }
    return out;
  }
  CGridmere m_table;
  Sender m_sender;
};

TEST_F(ReceiverTest, AHiddenRowIsDroppedAndTheAreaIsNamed) {
  SetUpInteractive();
  // Three rows of two columns with row 2 hidden. The hidden row leaves no gap in the table, while
  // the area's address still spans all three rows.
  m_sender.Area(3, 2, {2});
  m_sender.End();
  EXPECT_EQ((std::vector<std::string>{"$A$1$B$1", "$A$3$B$3"}), Addresses(m_table));
  EXPECT_EQ("$A$1:$B$3", U8(m_table.GetAreaAddress()));
  EXPECT_EQ("Sheet1", U8(m_table.GetSheetName()));
  EXPECT_EQ(1, GetSignalDlg()->GetEndStatus());
}

// A selection larger than the machine holds is refused with one line as it begins and
// none of its cells is kept, so the command draws nothing (the system killed the host
// partway through such an import before).
TEST_F(ReceiverTest, ASelectionTheMachineCannotHoldIsRefusedAsItBegins) {
  SetUpInteractive();
  // The refusal is the result of the begin message itself, so the sender learns of it before it
  // reads a cell. The cell and the end message below are sent anyway, to show that they add
  // nothing.
  EXPECT_EQ(kTableBeginRefused, m_sender.Begin(1048576, 16384)) << "the add-in stops reading at once";
  m_sender.Cell(*MakeCell(1, 1));
  m_sender.End();
  EXPECT_TRUE(Addresses(m_table).empty());
  EXPECT_EQ(2, GetSignalDlg()->GetEndStatus()) << "the command ends without drawing";
  // 1048576 x 16384 is 2^34 cells and 67108864 MB is 2^46 bytes, so the estimate counts 4096 bytes
  // a cell. The text is compared only up to the figure that depends on the machine.
  EXPECT_NE(CommandLine().find("\nThe selection of 1048576 x 16384 cells needs about 67108864 MB of memory, more than the "),
            std::string::npos)
      << CommandLine();
}

TEST_F(ReceiverTest, NoColumnsAnnouncedMakesEveryVisibleCellARow) {
  SetUpInteractive();
  // With a column count of 0 there is no row width to wait for, so a visible cell is added as a
  // row at once, before any end message. The hidden B1 is dropped and the visible B1 after it
  // makes the second row.
  m_sender.Begin(2, 0);
  m_sender.Cell(*MakeCell(1, 1));
  m_sender.Cell(*MakeCell(1, 2, false));
  m_sender.Cell(*MakeCell(1, 2));
  EXPECT_EQ((std::vector<std::string>{"$A$1", "$B$1"}), Addresses(m_table));
}

TEST_F(ReceiverTest, CellsAfterTheLastCompleteRowAreNeverAdded) {
  SetUpInteractive();
  m_sender.Begin(2, 2);
  for (int c = 1; c <= 2; ++c) m_sender.Cell(*MakeCell(1, c));
  // Cells are held back until the announced number of columns has come. A1 and B1 fill a row of
  // two; A2 is alone in its row and never reaches the table.
  m_sender.Cell(*MakeCell(2, 1));
  m_sender.End();
  EXPECT_EQ((std::vector<std::string>{"$A$1$B$1"}), Addresses(m_table));
}

TEST_F(ReceiverTest, FurtherAreasOfANewImportGetTablesOfTheirOwn) {
  // The same three areas go down each road. Only the interactive new import gives the second and
  // third area tables of their own; an update, or an import with ImportFlag 1, puts all rows into
  // the command's table.
  struct Road {
    const char* what;
    int funcState;
    int importFlag;
    size_t furtherTables;
    std::vector<std::string> commandTableRows;
  };
  const Road roads[] = {
      {"interactive new import", CGridmereState::kNewImport, 0, 2, {"$A$1$B$1"}},
      {"update", CGridmereState::kUpdate, 0, 0, {"$A$1$B$1", "$A$1$B$1$C$1", "$A$1"}},
      {"command-line import", CGridmereState::kNewImport, 1, 0, {"$A$1$B$1", "$A$1$B$1$C$1", "$A$1"}},
  };
  for (const Road& road : roads) {
    // The receiver is given the address of this local table, so the environment is ended before
    // the table goes out of scope at the end of the loop body.
    CGridmere table;
    CGridmereState::FuncState = road.funcState;
    CGridmereState::ImportFlag = road.importFlag;
    ASSERT_TRUE(InitExcelEnvironment(m_hMapping, &table));
    m_sender.Area(1, 2, {}, _T("$A$1:$B$1"));
    m_sender.Area(1, 3, {}, _T("Prices"));
    m_sender.Area(1, 1, {}, _T("$F$9"));
    m_sender.End();
    CSignalDlg* pReceiver = GetSignalDlg();
    EXPECT_EQ(road.commandTableRows, Addresses(table)) << road.what;
    ASSERT_EQ(road.furtherTables, static_cast<size_t>(pReceiver->GetFurtherTables().GetSize())) << road.what;
    if (road.furtherTables == 2) {
      // An area's address need not be a cell range: a name such as Prices is kept as it was sent.
      EXPECT_EQ("Prices", U8(pReceiver->GetFurtherTables()[0]->GetAreaAddress()));
      EXPECT_EQ((std::vector<std::string>{"$A$1$B$1$C$1"}), Addresses(*pReceiver->GetFurtherTables()[0]));
      EXPECT_EQ("$F$9", U8(pReceiver->GetFurtherTables()[1]->GetAreaAddress()));
    } else {
      EXPECT_EQ("$F$9", U8(table.GetAreaAddress())) << "the last area names the table";
    }
    TermExcelEnvironment(m_hMapping);  // deletes the further tables
    // Handles what is still posted before the next road sets up its own environment.
    gm::PumpPostedMessages();
  }
}

TEST_F(ReceiverTest, TwoEndMessagesWakeThePromptOnce) {
  SetUpInteractive();
  m_sender.Area(1, 1);
  m_sender.End(1);
  m_sender.End(2);
  EXPECT_EQ(1, GetSignalDlg()->GetEndStatus()) << "only the first end message counts";
  EXPECT_FALSE(GetSignalDlg()->IsAddinDisconnected());
  // WaitAtPrompt gives RTNORM when a resume has been sent and RTCAN when none is there. Asking
  // twice shows that the second end message sent nothing.
  EXPECT_EQ(RTNORM, WaitAtPrompt());
  EXPECT_EQ(RTCAN, WaitAtPrompt()) << "no second resume";
  // A second Finish in Excel starts a new transfer.
  m_sender.Area(1, 1);
  // The same value 2 had no effect above, where the transfer was already over. Here it ends a
  // transfer of its own, and so it marks the add-in as disconnected.
  m_sender.End(2);
  EXPECT_TRUE(GetSignalDlg()->IsAddinDisconnected());
  EXPECT_EQ(RTNORM, WaitAtPrompt());
}

TEST_F(ReceiverTest, TheSilentRoadsWakeNoPrompt) {
  CGridmereState::FuncState = CGridmereState::kUpdate;
  // No table is given at setup on these roads. The target is set for the length of one request and
  // taken away afterwards.
  ASSERT_TRUE(InitExcelEnvironment(m_hMapping, nullptr));
  // Between requests there is no target: everything is dropped and nobody is woken.
  m_sender.Area(1, 1);
  m_sender.End();
  EXPECT_EQ(0, GetSignalDlg()->GetEndStatus());
  // During a request the target is set; the end status is kept, the prompt not woken.
  GetSignalDlg()->SetTargetTable(&m_table);
  m_sender.Area(2, 1);
  m_sender.End();
  // Taking the target away does not reset the end status, which is still 1 below.
  GetSignalDlg()->SetTargetTable(nullptr);
  EXPECT_EQ(2, m_table.GetRowCount());
  EXPECT_EQ(1, GetSignalDlg()->GetEndStatus());
  EXPECT_EQ(RTCAN, WaitAtPrompt());
}

TEST_F(ReceiverTest, TheResumeGoesToTheDocumentThatWaits) {
  SetUpInteractive();
  // The user opens another drawing while the command waits in the first.
  AcDbDatabase other;
  // The new document becomes the current one, so the end message arrives while another drawing is
  // in front of the user than the one whose command waits.
  AcApDocument* pOther = gm::cad::OpenDocument(&other);
  m_sender.Area(1, 1);
  m_sender.End();
  EXPECT_EQ(RTCAN, WaitAtPrompt()) << "the other drawing's prompt is not answered";
  gm::cad::CloseDocument(pOther);
  // The other database is a local variable, so the fixture's drawing must be the working one again
  // before it is destroyed.
  acdbHostApplicationServices()->setWorkingDatabase(Db());
}

TEST_F(ReceiverTest, RecordsOutsideATransferAreDropped) {
  SetUpInteractive();
  // A begin message opens a transfer and an end message closes it. Neither this cell nor the end
  // message after it may open one.
  m_sender.Cell(*MakeCell(1, 1));
  m_sender.End();
  EXPECT_EQ(0, m_table.GetRowCount()) << "before any begin message";
  m_sender.Area(1, 1);
  m_sender.End();
  m_sender.Cell(*MakeCell(1, 1));
  EXPECT_EQ(1, m_table.GetRowCount()) << "after the end message";
}

TEST_F(ReceiverTest, CellsAreConvertedToDrawingUnits) {
  // A factor of 2 shows which lengths take it: a width of 48 comes out as 96 and a height of 15
  // stays 15, both before the unit factor.
  ASSERT_TRUE(CUtiFunc::SaveCellWidthFactor(2.0));
  SetUpInteractive(CGridmereState::kEdit);
  auto record = MakeCell(1, 2);
  record->MergeWidth = 96;
  record->MergeHeight = 30;
  record->InteriorColor = 0xFFFFFF;
  record->InteriorColorIndex = 2;
  record->Underline = 2;
  record->Bold = 1;
  record->FontColor = 0x0000FF;
  record->LeftBorder = {1, -4138, 0x00FF00, 1, {}};
  // Excel's style -4119 must come out as the linetype Double. The top border is not set here, and
  // its linetype must come out empty.
  record->DiagonalUp = {-4119, 2, 0x112233};
  // Runs are divided by a colon and the fields of a run by bars, so this text holds two runs.
  CXlsRecordText::Write(record->CharFonts, _T("Arial|b1|i0|s0|2:Calibri|b0|i0|s2|4"));
  CXlsRecordText::Write(record->Formula, _T("=A1*2"));
  m_sender.Begin(1, 1);
  m_sender.Cell(*record);
  ASSERT_EQ(1, m_table.GetRowCount());
  const CGridCell& cell = m_table.GetRows()[0].GetAt(0);
  const double u = GridmereSetup::Active().GetUnitFactor();
  const double f = m_table.GetSetup().GetFontScale();
  EXPECT_DOUBLE_EQ(u * 48 * 2, cell.GetLeft()) << "horizontal lengths take the cell width factor";
  EXPECT_DOUBLE_EQ(u * 48 * 2, cell.GetWidth());
  EXPECT_DOUBLE_EQ(u * 96 * 2, cell.GetMergeWidth());
  EXPECT_DOUBLE_EQ(u * 15, cell.GetHeight());
  EXPECT_DOUBLE_EQ(u * 30, cell.GetMergeHeight());
  EXPECT_DOUBLE_EQ(f * 11, cell.GetFont().GetSize());
  EXPECT_EQ(2, cell.GetInterior().GetColorIndex()) << "a white fill is kept";
  EXPECT_EQ(0xFFFFFF, cell.GetInterior().GetColor());
  // The record carries Excel's underline style, here 2, and the cell's font keeps it as 1.
  EXPECT_EQ(1, cell.GetFont().GetUnderline());
  EXPECT_EQ(1, cell.GetFont().GetBold());
  EXPECT_EQ(2, cell.GetFont().GetRuns().GetCount());
  EXPECT_EQ("=A1*2", U8(cell.GetFormula()));
  EXPECT_EQ("R1C2", U8(cell.GetText()));
  const CGridBorder& left = cell.GetBorders()[CGridBorders::kLeft];
  EXPECT_EQ("CONTINUOUS", U8(left.GetLinetype()));
  EXPECT_EQ(0x00FF00, left.GetColor());
  EXPECT_TRUE(left.GetFromCondition());
  EXPECT_EQ("Double", U8(cell.GetBorders()[CGridBorders::kDiagonalUp].GetLinetype()));
  EXPECT_EQ("", U8(cell.GetBorders()[CGridBorders::kTop].GetLinetype()));
  EXPECT_NE(-1, m_table.GetSetup().FontMap.IndexOf(_T("Calibri"), _T("Bold"))) << "the font reaches the font map";

  // -4105 is Excel's constant for automatic and -4142 the one for none. The second transfer adds
  // to the same table, so its row stands at index 1.
  record->InteriorColorIndex = -4105;
  m_sender.Begin(1, 1);
  m_sender.Cell(*record);
  EXPECT_EQ(-4142, m_table.GetRows()[1].GetAt(0).GetInterior().GetColorIndex()) << "automatic: no fill";
}

// Records come from another module: no field is trusted.
TEST_F(ReceiverTest, RecordFieldsOutOfBoundsAreHandled) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Two outcomes are told apart. A length or font size that is negative or not finite costs the
  // record its cell; a bad text, flag, angle or style is mended and the cell kept. A null check
  // means that keeping the cell is all that is tested.
  struct Case {
    const char* what;
    // A lambda turns into a plain function pointer only if it captures nothing, so the two special
    // numbers are passed as arguments.
    void (*damage)(xlscellinfo& record, double nan, double inf);
    bool kept;
    void (*check)(const CGridCell& cell);
  };
  // A field filled to its last character has no terminator and gives up that place: 32 characters
  // of address come out as 31, and 4096 of text as 4095. An impossible angle falls back to -4128,
  // Excel's horizontal, and indents are held between 0 and 250.
  const Case cases[] = {
      {"unterminated address", [](xlscellinfo& r, double, double) { std::fill_n(r.Address, 32, u'A'); }, true,
       [](const CGridCell& c) { EXPECT_EQ(31, c.GetAddress().GetLength()); }},
      {"unterminated text", [](xlscellinfo& r, double, double) { std::fill_n(r.Text, 4096, u'x'); }, true,
       [](const CGridCell& c) { EXPECT_EQ(4095, c.GetText().GetLength()); }},
      {"unterminated sheet name at the record's end",
       [](xlscellinfo& r, double, double) { std::fill_n(r.SheetName, 130, u's'); }, true, nullptr},
      {"unterminated font name and runs",
       [](xlscellinfo& r, double, double) {
         std::fill_n(r.FontName, 256, u'F');
         std::fill_n(r.CharFonts, 1024, u'|');
       },
       true, [](const CGridCell& c) { EXPECT_EQ(255, c.GetFont().GetName().GetLength()); }},
      {"runs beyond the text",
       [](xlscellinfo& r, double, double) { CXlsRecordText::Write(r.CharFonts, _T("Arial|b1|i0|s0|99999")); }, true,
       nullptr},
      {"width not a number", [](xlscellinfo& r, double nan, double) { r.Width = nan; }, false, nullptr},
      {"infinite left", [](xlscellinfo& r, double, double inf) { r.Left = inf; }, false, nullptr},
      {"negative height", [](xlscellinfo& r, double, double) { r.Height = -15; }, false, nullptr},
      {"infinite font size", [](xlscellinfo& r, double, double inf) { r.FontSize = inf; }, false, nullptr},
      {"negative font size", [](xlscellinfo& r, double, double) { r.FontSize = -1; }, false, nullptr},
      {"merge height not a number", [](xlscellinfo& r, double nan, double) { r.MergeHeight = nan; }, false, nullptr},
      {"orientation beyond any angle", [](xlscellinfo& r, double, double) { r.Orientation = 5000; }, true,
       [](const CGridCell& c) { EXPECT_EQ(-4128, c.GetOrientation()); }},
      {"most negative orientation", [](xlscellinfo& r, double, double) { r.Orientation = INT32_MIN; }, true,
       [](const CGridCell& c) { EXPECT_EQ(-4128, c.GetOrientation()); }},
      {"indent beyond Excel's", [](xlscellinfo& r, double, double) { r.IndentLevel = INT32_MAX; }, true,
       [](const CGridCell& c) { EXPECT_EQ(250, c.GetIndentLevel()); }},
      {"negative indent", [](xlscellinfo& r, double, double) { r.IndentLevel = -3; }, true,
       [](const CGridCell& c) { EXPECT_EQ(0, c.GetIndentLevel()); }},
      {"flags other than 0 and 1",
       [](xlscellinfo& r, double, double) { r.WrapText = r.Bold = r.LeftBorder.FromCondition = 0xFF; }, true,
       [](const CGridCell& c) {
         EXPECT_EQ(1, c.GetWrapText());
         EXPECT_EQ(1, c.GetFont().GetBold());
       }},
      {"unknown styles, patterns and weights",
       [](xlscellinfo& r, double, double) {
         r.Pattern = INT32_MIN;
         r.LeftBorder.LineStyle = 12345;
         r.LeftBorder.Weight = -1;
         r.DiagonalDown.LineStyle = INT32_MAX;
       },
       true, [](const CGridCell& c) { EXPECT_EQ("", U8(c.GetBorders()[CGridBorders::kLeft].GetLinetype())); }},
  };
  for (const Case& c : cases) {
    // Cleared so that a report found below comes from this case and not from an earlier one.
    CommandLine().clear();
    CGridmere table;
    CGridmereState::FuncState = CGridmereState::kUpdate;
    ASSERT_TRUE(InitExcelEnvironment(m_hMapping, &table));
    auto record = MakeCell(1, 1);
    c.damage(*record, nan, inf);
    m_sender.Begin(1, 2);
    m_sender.Cell(*record);
    // The damaged cell still counts towards the two columns, so this good one completes the row.
    // The row then has two cells, or one if the first was left out.
    m_sender.Cell(*MakeCell(1, 2));
    ASSERT_EQ(1, table.GetRowCount()) << c.what << ": the row is complete either way";
    EXPECT_EQ(c.kept ? 2 : 1, table.GetRows()[0].GetCount()) << c.what;
    // Index 0 is the damaged record's cell only if it was kept; otherwise the good cell has moved
    // there.
    if (c.kept && c.check) c.check(table.GetRows()[0].GetAt(0));
    const bool reported = CommandLine().find("Damaged records from Excel were left out") != std::string::npos;
    EXPECT_EQ(!c.kept, reported) << c.what;
    TermExcelEnvironment(m_hMapping);
  }
}

TEST_F(ReceiverTest, RecordsOfOtherSizesAndHugeAreasAreHandled) {
  SetUpInteractive();
  // 2147483647 squared is about 4.6 x 10^18, far beyond 32 bits, so the meter's range is held at
  // INT32_MAX.
  m_sender.Begin(static_cast<WPARAM>(INT32_MAX), INT32_MAX);
  EXPECT_EQ(INT32_MAX, gm::cad::CurrentProgressMeter().maxPos) << "rows x columns + 1 does not overflow";
  auto record = MakeCell(1, 1);
  // Sizes one byte short and one byte over are among them: a cell record is taken only at its
  // exact size.
  for (DWORD size : {DWORD{0}, DWORD{1}, xlscellinfo::kSize - 1, xlscellinfo::kSize + 1, DWORD{5071}})
    m_sender.Send(record.get(), size);
  // The right size with no data behind it, and below that a message with no structure at all. Both
  // must be dropped without following the null pointer.
  COPYDATASTRUCT empty{0, xlscellinfo::kSize, nullptr};
  SendMessageW(m_sender.Receiver(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&empty));
  SendMessageW(m_sender.Receiver(), WM_COPYDATA, 0, 0);
  m_sender.End();
  EXPECT_EQ(0, m_table.GetRowCount());
  EXPECT_FALSE(gm::cad::CurrentProgressMeter().shown) << "the end message restores the status bar";
}

}  // namespace
}  // namespace handovertest
