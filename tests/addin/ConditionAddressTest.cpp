// The A1-address helpers of the add-in's condition pass.
#include <gm/Utf.h>
#include <gmtest/ScriptedUi.h>
#include <gtest/gtest.h>

#include "AddinFixture.h"

namespace {

class ConditionAddressTest : public addintest::ConnectedAddinTest {
 protected:
  // An Excel of the version with the add-in connected.
  void Connect(const char16_t* version) {
    ASSERT_EQ(StartExcel(version), S_OK);
    ASSERT_EQ(ConnectAddin(), S_OK);
  }
};

TEST_F(ConditionAddressTest, ReferencesMoveFromTheTopLeftCellOfTheRanges) {
  Connect(u"16.0");
  struct Case {
    const TCHAR* formula;
    const TCHAR* cell;
    const TCHAR* range;
    const char16_t* expected;
  } cases[] = {
      {_T("10"), _T("$C$5"), _T("$C$5"), u"10"},
      {_T("A2"), _T("$B$5"), _T("$B$2:$B$10"), u"$A$5"},  // a formula that is only a reference
      {_T("A2*2"), _T("$B$5"), _T("$B$2:$B$10"), u"$A$5*2"},
      {_T("=$A1>0"), _T("$C$1"), _T("$A$1:$D$1"), u"=$A$1>0"},
      {_T("1E5+A1"), _T("$B$2"), _T("$A$1"), u"1E5+$B$2"},
      {_T("SUM(A1:A3)"), _T("$B$2"), _T("$A$1:$A$3"), u"SUM($B$2:$B$4)"},
      {_T("ABC1+1"), _T("$B$2"), _T("$A$1"), u"$ABD$2+1"},       // three letters, up to XFD
      {_T("ABCD1+XFE1"), _T("$B$2"), _T("$A$1"), u"ABCD1+XFE1"},  // beyond the last column
      {_T("XFC1"), _T("$B$1"), _T("$A$1"), u"$XFD$1"},
      {_T("a1>0"), _T("$B$2"), _T("$A$1"), u"$B$2>0"},           // lower case
      {_T("A1=\"A1\""), _T("$B$2"), _T("$A$1"), u"$B$2=\"A1\""},  // a quoted A1 is left alone
      {_T("'Q1'!A1"), _T("$B$2"), _T("$A$1"), u"'Q1'!$B$2"},
      {_T("Q1Sales*2"), _T("$B$2"), _T("$A$1"), u"Q1Sales*2"},   // a name, not a cell
      {_T("$A$1+A$1+$A1"), _T("$B$2"), _T("$A$1"), u"$A$1+$B$1+$A$2"},
      {_T("A70001>3"), _T("$A$70002"), _T("$A$70001:$B$70002"), u"$A$70002>3"},
      {_T("A1"), _T("$C$3"), _T("$B$2,$A$1:$A$4"), u"$C$3"},    // B2 then A1:A4: A1 is the top left
      {_T("A1"), _T("$C$3"), _T(""), u"A1"},                      // no range: nothing to move from
      // A name followed by "(" is a function, also when it reads as a cell: LOG10 was
      // moved to $LOG$10 and the condition never held.
      {_T("=LOG10(D2)>1"), _T("$D$3"), _T("$D$2:$D$9"), u"=LOG10($D$3)>1"},
      {_T("ATAN2(A1,B1)+LOG10(1)"), _T("$B$2"), _T("$A$1"), u"ATAN2($B$2,$C$2)+LOG10(1)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::u16string(m_addin->ShiftFormulaReferences(c.formula, c.cell, c.range)), c.expected)
        << gm::ToUtf8(c.formula) << " for " << gm::ToUtf8(c.cell);
  EXPECT_EQ(std::u16string(m_addin->MakeAbsoluteAddress(5, 3)), u"$C$5");
  EXPECT_EQ(std::u16string(m_addin->MakeAbsoluteAddress(1, 16384)), u"$XFD$1");
  int row = 0, col = 0;
  EXPECT_TRUE(m_addin->ParseAbsoluteAddress(_T("$AB$12"), row, col));
  EXPECT_EQ(row, 12);
  EXPECT_EQ(col, 28);
  EXPECT_FALSE(m_addin->ParseAbsoluteAddress(_T("B2"), row, col));
  EXPECT_TRUE(m_addin->ParseRangeEnd(_T("$A$1:$XFD$9"), row, col));
  EXPECT_EQ(col, 16384);
  EXPECT_FALSE(m_addin->ParseRangeEnd(_T("$A$1:B9"), row, col));
  EXPECT_TRUE(m_addin->IsCellInRange(_T("$B$5"), _T("$B$2:$B$10")));
  EXPECT_FALSE(m_addin->IsCellInRange(_T("$C$5"), _T("$B$2:$B$10")));
  EXPECT_TRUE(m_addin->IsCellInRange(_T("$c$5"), _T("$C$5")));
}

TEST_F(ConditionAddressTest, Excel11UsesTheFormulasAsTheyStand) {
  Connect(u"11.0");
  EXPECT_EQ(std::u16string(m_addin->ShiftFormulaReferences(_T("A2*2"), _T("$B$5"), _T("$B$2:$B$10"))), u"A2*2");
}

TEST_F(ConditionAddressTest, AnAddressOffTheSheetOutsideAnImportIsTold) {
  Connect(u"16.0");
  gmtest::ScriptedUi ui;
  EXPECT_EQ(std::u16string(m_addin->ShiftReference(_T("A2"), 1048576, 1, 1, 1)), u"$A$1048576");
  EXPECT_EQ(ui.Boxes().size(), 1u) << ui.Transcript();
  EXPECT_EQ(std::u16string(m_addin->MakeAbsoluteAddress(0, 3)), u"");
  EXPECT_EQ(ui.Boxes().size(), 2u) << ui.Transcript();
}

}  // namespace
