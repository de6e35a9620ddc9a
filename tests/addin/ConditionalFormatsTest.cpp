// The add-in's condition pass over workbooks of the stand-in Excel.
#include <gm/Utf.h>
#include <gmtest/ScriptedUi.h>
#include <gtest/gtest.h>

#include "AddinFixture.h"
#include "XlsxFixtures.h"

#include <cstring>

namespace {

class ConditionsTest : public addintest::ConnectedAddinTest {
 protected:
  void TearDown() override {
    m_book = nullptr;
    ConnectedAddinTest::TearDown();
  }

  // An Excel of the version with the add-in connected and the fixture open.
  void Open(const char16_t* version, const std::string& fixture = "conditional_formats.xlsx") {
    ASSERT_EQ(StartExcel(version), S_OK);
    ASSERT_EQ(ConnectAddin(), S_OK);
    m_book = m_excel->GetWorkbooks()->Open(_bstr_t(gm::FromUtf8(xltest::Fixture(fixture)).c_str()));
    m_sheet = Excel::_WorksheetPtr(m_book->GetWorksheets()->GetItem(_variant_t(1L)));
  }

  // The record of a cell as the cell reader leaves it (its own green text, a diagonal,
  // no fill), after the condition pass.
  xlscellinfo Applied(const char16_t* cell) {
    xlscellinfo record;
    std::memset(&record, 0, sizeof record);
    Excel::RangePtr range = m_sheet->GetRange(_variant_t(cell));
    wcscpy_s(record.Address, sizeof record.Address / sizeof record.Address[0], static_cast<const WCHAR*>(range->GetAddress(true, true)));
    record.FontColor = kOwnTextColor;
    record.InteriorColorIndex = -4142;
    record.DiagonalDown = {1, 2, 0x123456};
    m_addin->ApplyConditionalFormats(record, range, m_book, m_sheet);
    return record;
  }

  static constexpr int32_t kOwnTextColor = 0x50B000;
  Excel::_WorkbookPtr m_book;
  Excel::_WorksheetPtr m_sheet;
};

TEST_F(ConditionsTest, TrueConditionsWriteTheirStyleOverTheRecord) {
  Open(u"16.0");
  struct Case {
    const char16_t* cell;
    int32_t fill;       // InteriorColor, -1: untouched (0)
    int32_t textColor;  // FontColor
    uint8_t bold, italic;
    int32_t underline;
  } cases[] = {
      {u"C5", 0xCEC7FF, 0x06009C, 1, 0, 0},        // greater than 10 on C5
      {u"B5", 0x00FFFF, kOwnTextColor, 0, 0, 0},   // B2:B10 between =A2 and =A2*2, read for B5
      {u"C1", -1, 0xFF0000, 0, 1, 2},              // =$A1>0 on A1:D1 read for C1
      {u"E1", 0x0000FF, kOwnTextColor, 0, 0, 0},   // red then yellow: the higher priority wins
      {u"P1", 0x0000FF, kOwnTextColor, 0, 0, 0},   // =P1="A1": the quoted A1 is left alone
      {u"A70001", 0x0000FF, kOwnTextColor, 0, 0, 0},  // a formula rule below row 70,000
      {u"A70002", -1, kOwnTextColor, 0, 0, 0},
      {u"Q1", -1, kOwnTextColor, 0, 0, 0},         // a false condition changes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(gm::ToUtf8(c.cell));
    xlscellinfo record = Applied(c.cell);
    EXPECT_EQ(record.InteriorColor, c.fill < 0 ? 0 : c.fill);
    EXPECT_EQ(record.FontColor, c.textColor) << "a fill-only rule leaves the cell's own text colour";
    EXPECT_EQ(record.Bold, c.bold);
    EXPECT_EQ(record.Italic, c.italic);
    EXPECT_EQ(record.Underline, c.underline);
    if (c.fill < 0) {
      EXPECT_EQ(record.InteriorColorIndex, -4142) << "a rule without a fill leaves the cell's";
    }
  }
}

TEST_F(ConditionsTest, ATrueConditionWithBordersMarksTheEdgesItWrites) {
  Open(u"16.0");
  xlscellinfo record = Applied(u"F1");
  for (const xlsborderinfo& edge : {record.TopBorder, record.BottomBorder, record.LeftBorder, record.RightBorder}) {
    EXPECT_EQ(edge.LineStyle, 1);
    EXPECT_EQ(edge.Weight, 4);
    EXPECT_EQ(edge.Color, 0xFF0000);
    EXPECT_EQ(edge.FromCondition, 1);
  }
  EXPECT_EQ(record.DiagonalDown.LineStyle, 1) << "the diagonals keep the cell's own";
  EXPECT_EQ(record.DiagonalDown.Color, 0x123456);
}

TEST_F(ConditionsTest, Excel11UsesTheFormulasWithoutMovingThem) {
  Open(u"11.0");
  // Excel 11 reports a formula condition for the active cell, which the pass activates.
  EXPECT_EQ(Applied(u"C1").FontColor, 0xFF0000);
  EXPECT_EQ(Applied(u"E1").InteriorColor, 0x0000FF);
}

TEST_F(ConditionsTest, AnAddressOffTheSheetInAnImportIsFalseWithoutABox) {
  Open(u"16.0");
  gmtest::ScriptedUi ui;
  // =A1048576>0 on A1048575:A1048576, read for the last row, names a row below the sheet.
  xlscellinfo record = Applied(u"A1048576");
  EXPECT_EQ(record.InteriorColor, 0) << "counted as false";
  EXPECT_TRUE(ui.Boxes().empty()) << ui.Transcript();
}

}  // namespace
