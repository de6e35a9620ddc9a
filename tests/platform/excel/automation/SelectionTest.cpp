/*
 * Drives a running Excel over IDispatch and through the text commands of CExcelUser, then checks
 * which cells end up selected, which cell is active and what the page setup reports. The first
 * tests start Excel through the fixture and query it by member name or by DISPID. The last one
 * opens its workbook through CExcelUser and attaches to that same instance, so the commands and
 * the checks see one Excel. Its steps build on each other: selection, edits, the queued answer,
 * closing and quitting must stay in this order.
 */
#include <gm/Utf.h>
#include <gm/xl/ExcelServer.h>
#include <gm/xl/ExcelUser.h>

#include "ExcelTestSupport.h"
#include "XlsxFixtures.h"

namespace {

using namespace xlauto;
using gm::xl::CExcelUser;

class Selection : public CExcelTest {};

TEST_F(Selection, TheFileSelectionOfSeveralAreas) {
  IDispatchPtr app = StartExcel();
  OpenFixture(app, "openpyxl_quirks.xlsx");
  IDispatchPtr selection = Object(app, u"Selection");
  EXPECT_EQ(Text(selection, u"Address"), "$B$2:$C$3,$E$5:$F$6");
  IDispatchPtr areas = Object(selection, u"Areas");
  EXPECT_EQ(static_cast<LONG>(Get(areas, u"Count")), 2);
  // Item counts from 1, so 2 is the last of the two areas.
  EXPECT_EQ(Text(IDispatchPtr(Get(areas, u"Item", {_variant_t(2L)})), u"Address"), "$E$5:$F$6");
  // The active cell is read separately because it need not lie in the first area: here it is the
  // top left cell of the second one.
  EXPECT_EQ(Text(Object(app, u"ActiveCell"), u"Address"), "$E$5");
  EXPECT_DOUBLE_EQ(static_cast<double>(Get(Object(app, u"ActiveWindow"), u"Zoom")), 75);
}

TEST_F(Selection, PrintAreas) {
  // An empty printArea stands for a sheet that has none; a print area of several blocks comes back
  // as one comma-separated address.
  struct Case {
    const char* fixture;
    const char16_t* sheet;
    const char* printArea;
  } cases[] = {{"print_area.xlsx", u"My Data", "$A$1:$D$20"},
               {"print_area.xlsx", u"First", ""},
               {"openpyxl_quirks.xlsx", u"Quirks", "$A$1:$B$2,$D$4:$E$5"}};
  IDispatchPtr app = StartExcel();
  for (const Case& c : cases) {
    IDispatchPtr book = OpenFixture(app, c.fixture);
    IDispatchPtr sheet(Get(Object(book, u"Worksheets"), u"Item", {_variant_t(c.sheet)}));
    // These two reads go by DISPID instead of by name, and the object that the first returns also
    // answers the named PrintGridlines below.
    IDispatchPtr setup(TryId(sheet, 0x3E6, DISPATCH_PROPERTYGET).value);
    EXPECT_EQ(Utf8(_bstr_t(TryId(setup, 0x3FB, DISPATCH_PROPERTYGET).value)), c.printArea) << c.fixture;
    EXPECT_FALSE(static_cast<bool>(Get(setup, u"PrintGridlines")));
  }
}

TEST_F(Selection, SelectNeedsTheActiveSheet) {
  IDispatchPtr app = StartExcel();
  IDispatchPtr book = OpenFixture(app, "automation.xlsx");
  IDispatchPtr other(Get(Object(book, u"Worksheets"), u"Item", {_variant_t(u"My Sheet")}));
  IDispatchPtr range = Object(other, u"Range", {_variant_t(u"B2:C3")});
  // Another sheet is active at this point, so the call is refused. The refusal arrives as an
  // exception with a description, not as a plain dispatch error.
  CallResult refused = TryId(range, 0xEB, DISPATCH_METHOD);
  EXPECT_EQ(refused.hr, DISP_E_EXCEPTION);
  EXPECT_EQ(refused.description, "Select method of Range class failed");
  // Once this call on the sheet has succeeded, the same range object accepts the call that it
  // refused before.
  ASSERT_EQ(TryId(other, 0x130, DISPATCH_METHOD).hr, S_OK);
  ASSERT_EQ(TryId(range, 0xEB, DISPATCH_METHOD).hr, S_OK);
  EXPECT_EQ(Text(Object(app, u"Selection"), u"Address"), "$B$2:$C$3");
  EXPECT_EQ(Text(Object(app, u"ActiveCell"), u"Address"), "$B$2");
  // Activating a cell inside the selection only moves the active cell.
  ASSERT_EQ(Try(Object(other, u"Range", {_variant_t(u"C3")}), u"Activate", DISPATCH_METHOD).hr, S_OK);
  EXPECT_EQ(Text(Object(app, u"Selection"), u"Address"), "$B$2:$C$3");
  EXPECT_EQ(Text(Object(app, u"ActiveCell"), u"Address"), "$C$3");
}

TEST_F(Selection, ThePersonSelectsTypesAndAnswers) {
  // Works on a copy because the test edits the workbook; the path is needed again at the end to
  // inspect the file on disk.
  std::string path = xltest::CopyOfFixture("automation.xlsx");
  ASSERT_TRUE(CExcelUser::OpenWorkbook(gm::FromUtf8(path)).ok) << "starts a visible Excel";
  IUnknown* running = nullptr;
  ASSERT_EQ(GetActiveObject(gm::xl::kExcelApplicationClsid, nullptr, &running), S_OK);
  IDispatchPtr app(running);
  // GetActiveObject returned a counted reference and the smart pointer has taken its own, so the
  // first must be given back or it would keep counting against Excel.
  running->Release();
  EXPECT_TRUE(static_cast<bool>(Get(app, u"Visible")));
  // The rows run in order on one instance, and a refused command must leave the selection of the
  // row before it. SHEET Data expects the two areas of the first row again, because a sheet keeps
  // its own selection while another is active.
  struct Case {
    const char16_t* command;
    bool ok;
    const char* selection;
  } cases[] = {
      {u"SELECT A1:C3,E5", true, "$A$1:$C$3,$E$5"},
      {u"select 'My Sheet'!B2", true, "$B$2"},
      {u"SELECT Nowhere!A1", false, "$B$2"},
      {u"SELECT A1::B", false, "$B$2"},
      // A bad reference on another sheet left that sheet active, and its selection was
      // what a Range Import read.
      {u"SELECT Data!A1::B", false, "$B$2"},
      {u"SHEET Data", true, "$A$1:$C$3,$E$5"},
      {u"SHEET Secret", false, "$A$1:$C$3,$E$5"},
  };
  for (const Case& c : cases) {
    gm::xl::CUserResult result = CExcelUser::RunCommand(c.command);
    EXPECT_EQ(result.ok, c.ok) << gm::ToUtf8(c.command) << ": " << gm::ToUtf8(result.message);
    EXPECT_EQ(Text(Object(app, u"Selection"), u"Address"), c.selection) << gm::ToUtf8(c.command);
  }
  // Data is the active sheet after the loop, so addresses without a sheet name write there.
  ASSERT_TRUE(CExcelUser::RunCommand(u"SET D1 12.5").ok);
  ASSERT_TRUE(CExcelUser::RunCommand(u"SET D2 two words").ok);
  ASSERT_TRUE(CExcelUser::RunCommand(u"set D3 =D1*2").ok);
  // The leading apostrophe marks the entry as text, which keeps the zeros of 007. The command also
  // leaves My Sheet active, as the ActiveSheet read below relies on, so Data has to be fetched by
  // name.
  ASSERT_TRUE(CExcelUser::RunCommand(u"SET 'My Sheet'!A2 '007").ok);
  IDispatchPtr data(Get(Object(Object(app, u"ActiveWorkbook"), u"Worksheets"), u"Item", {_variant_t(u"Data")}));
  EXPECT_EQ(Get(Object(data, u"Range", {_variant_t(u"D1")}), u"Value").vt, VT_R8);
  EXPECT_EQ(Text(Object(data, u"Range", {_variant_t(u"D2")}), u"Value"), "two words");
  EXPECT_EQ(Text(Object(data, u"Range", {_variant_t(u"D3")}), u"Formula"), "=D1*2");
  EXPECT_EQ(Text(Object(Object(app, u"ActiveSheet"), u"Range", {_variant_t(u"A2")}), u"Value"), "007");
  EXPECT_FALSE(CExcelUser::RunCommand(u"ANSWER MAYBE").ok);
  EXPECT_FALSE(CExcelUser::RunCommand(u"FLY away").ok);
  // Closing the changed workbook asks; the queued answer No discards the changes.
  ASSERT_TRUE(CExcelUser::RunCommand(u"ANSWER NO").ok);
  ASSERT_TRUE(CExcelUser::RunCommand(u"CLOSE").ok);
  EXPECT_EQ(static_cast<LONG>(Get(Object(app, u"Workbooks"), u"Count")), 0);
  // D1 was set to 12.5 in Excel, yet the file still holds no value there, which shows that the
  // close did not save.
  EXPECT_EQ(xltest::RunPython("import openpyxl,sys; print(openpyxl.load_workbook(sys.argv[1])['Data']['D1'].value)", path), "None\n");
  EXPECT_TRUE(CExcelUser::RunCommand(u"QUIT").ok);
  EXPECT_FALSE(CExcelUser::RunCommand(u"SELECT A1").ok) << "no Excel runs";
}

}  // namespace
