// The C++ face an add-in uses: the type-library interfaces with their wrappers.
#include <excel.h>
#include <gm/Utf.h>

#include "ExcelTestSupport.h"
#include "XlsxFixtures.h"

namespace {

using namespace xlauto;

class Interfaces : public CExcelTest {};

// Being in the inner namespace, this one is found before xlauto::Utf8, so the calls below are not
// ambiguous.
std::string Utf8(const _bstr_t& text) { return gm::ToUtf8(static_cast<const WCHAR*>(text)); }

TEST_F(Interfaces, WrappersReadWhatTheDispatchFaceReads) {
  Excel::_ApplicationPtr app;
  ASSERT_EQ(app.CreateInstance(u"Excel.Application"), S_OK);
  EXPECT_EQ(Utf8(app->GetVersion(0)), "16.0");
  Excel::_WorkbookPtr book = app->GetWorkbooks()->Open(gm::FromUtf8(xltest::Fixture("rich_text.xlsx")).c_str());
  // The active sheet arrives as a plain IDispatch. The assignment queries it for _Worksheet and
  // leaves a null pointer if that interface is not supported, which the next line checks.
  Excel::_WorksheetPtr sheet = app->GetActiveSheet();
  ASSERT_TRUE(sheet) << "the active sheet answers as a worksheet";
  Excel::RangePtr range = sheet->GetRange(u"A1:A3");
  EXPECT_EQ(range->GetRows()->GetCount(), 3);
  Excel::RangePtr cell = range->GetItem(2L, 1L);
  EXPECT_EQ(Utf8(cell->GetAddress(vtMissing, vtMissing, Excel::xlA1)), "$A$2");
  EXPECT_EQ(Utf8(_bstr_t(cell->GetText())), "x\\y");
  Excel::CharactersPtr first = cell->GetCharacters(1L, 1L);
  EXPECT_TRUE(static_cast<bool>(first->GetFont()->GetBold()));
  // A single index counts through the cells, so this is A1, whose rich text is partly bold and
  // therefore has no single answer.
  Excel::RangePtr mixed = range->GetItem(1L);
  EXPECT_EQ(mixed->GetFont()->GetBold().vt, VT_NULL) << "runs that differ";
  Excel::BorderPtr top = cell->GetBorders()->GetItem(Excel::xlEdgeTop);
  EXPECT_EQ(static_cast<LONG>(top->GetLineStyle()), Excel::xlLineStyleNone);
  EXPECT_EQ(static_cast<LONG>(cell->GetInterior()->GetColorIndex()), Excel::xlColorIndexNone);
  EXPECT_EQ(Utf8(sheet->GetPageSetup()->GetPrintArea()), "");
  Office::_CommandBarsPtr bars = app->GetCommandBars();
  EXPECT_EQ(Utf8(bars->GetItem(u"File")->GetName()), "File");
  app->Quit();
}

// Font, Interior and Border objects keep what they report about their cell; an object
// kept across a change of the workbook reports the change, not what it kept.
TEST_F(Interfaces, ObjectsKeptAcrossAChangeReportIt) {
  // This constructor throws when Excel cannot be created, so no result needs checking, unlike
  // CreateInstance in the test above.
  Excel::_ApplicationPtr app(u"Excel.Application");
  app->GetWorkbooks()->Add();
  Excel::_WorksheetPtr sheet = app->GetActiveSheet();
  Excel::RangePtr a1 = sheet->GetRange(u"A1");
  Excel::FontPtr font = a1->GetFont();
  Excel::InteriorPtr interior = a1->GetInterior();
  Excel::BorderPtr right = a1->GetBorders()->GetItem(Excel::xlEdgeRight);
  Excel::BorderPtr neighbourLeft = sheet->GetRange(u"B1")->GetBorders()->GetItem(Excel::xlEdgeLeft);
  // These first reads are needed: they give each object an answer to keep. Without them the later
  // checks would pass even if kept answers were never renewed.
  EXPECT_FALSE(static_cast<bool>(font->GetBold()));
  EXPECT_EQ(static_cast<LONG>(interior->GetColorIndex()), Excel::xlColorIndexNone);
  EXPECT_EQ(static_cast<LONG>(right->GetLineStyle()), Excel::xlLineStyleNone);
  EXPECT_EQ(static_cast<LONG>(neighbourLeft->GetLineStyle()), Excel::xlLineStyleNone);

  // The changes go through newly fetched objects, not through the kept ones, so the kept ones are
  // not told directly.
  a1->GetFont()->PutBold(true);
  a1->GetInterior()->PutColorIndex(3L);
  a1->GetBorders()->GetItem(Excel::xlEdgeRight)->PutLineStyle(static_cast<long>(Excel::xlContinuous));
  EXPECT_TRUE(static_cast<bool>(font->GetBold()));
  EXPECT_EQ(static_cast<LONG>(interior->GetColorIndex()), 3);
  EXPECT_EQ(static_cast<LONG>(right->GetLineStyle()), Excel::xlContinuous);
  // B1's left edge and A1's right edge are the same line, so a change to one cell must also reach
  // an object kept for its neighbour.
  EXPECT_EQ(static_cast<LONG>(neighbourLeft->GetLineStyle()), Excel::xlContinuous) << "the line A1 shows on its right";
  app->Quit();
}

TEST_F(Interfaces, FailuresThrowComErrorsWithExcelsText) {
  Excel::_ApplicationPtr app(u"Excel.Application");
  app->GetWorkbooks()->Add();
  Excel::_WorksheetPtr sheet = app->GetActiveSheet();
  try {
    sheet->GetRange(u"Not a range");
    // Reached only when GetRange returns normally, which would otherwise let the test pass without
    // checking anything.
    FAIL() << "no exception";
  } catch (const _com_error& error) {
    // The low word 0x03EC is 1004, the error number that VBA shows for this failure.
    EXPECT_EQ(error.Error(), static_cast<HRESULT>(0x800A03EC));
    EXPECT_EQ(Utf8(error.Description()), "Method 'Range' of object '_Worksheet' failed");
    EXPECT_EQ(Utf8(error.Source()), "Microsoft Excel");
  }
  EXPECT_THROW(app->GetCommandBars()->GetItem(u"No Such Bar"), _com_error);
  // The last two arguments are the search order, 1 for by rows, and the direction. Finding no
  // match gives a null pointer, not an exception.
  Excel::RangePtr nothing = sheet->GetCells()->Find(u"*", vtMissing, vtMissing, vtMissing, 1L, Excel::xlPrevious);
  EXPECT_FALSE(nothing) << "an empty sheet has nothing to find";
  app->Quit();
  // The pointer is still held after Quit, so the call must come back as an error.
  EXPECT_THROW(app->GetWorkbooks(), _com_error) << "a quit Excel";
}

}  // namespace
