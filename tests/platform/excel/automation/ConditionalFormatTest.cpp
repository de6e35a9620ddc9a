// Range.FormatConditions over workbooks from XlsxWriter and openpyxl, and Evaluate of
// the Application and of a worksheet, through the dispatch face.
#include <gm/Utf.h>

#include "ExcelTestSupport.h"

namespace {

using namespace xlauto;

constexpr long kNull = -1;  // stands for a Null property in the tables below

// Shortens the path from a fixture to one of its rules. Sheet has to be called first, as it starts
// the Excel that m_app holds.
class ConditionalFormats : public CExcelTest {
 protected:
  // Excel is started on the first call and reused by later ones. The first worksheet is returned,
  // as collections count from 1.
  IDispatchPtr Sheet(const std::string& fixture) {
    if (!m_app) m_app = StartExcel();
    IDispatchPtr book = OpenFixture(m_app, fixture);
    return IDispatchPtr(Get(Object(book, u"Worksheets"), u"Item", {_variant_t(1L)}));
  }
  // Asks for the rules through a single cell, which also finds those whose area is larger than
  // that cell.
  IDispatchPtr Conditions(IDispatch* sheet, const char16_t* cell) {
    return Object(Object(sheet, u"Range", {_variant_t(cell)}), u"FormatConditions");
  }
  IDispatchPtr Condition(IDispatch* sheet, const char16_t* cell, long index) {
    return IDispatchPtr(Get(Conditions(sheet, cell), u"Item", {_variant_t(index)}));
  }
  // Null is tested first because it has no numeric value to convert. Other values go through
  // double, so integer and floating-point variants are both accepted.
  static long Long(const _variant_t& value) { return value.vt == VT_NULL ? kNull : static_cast<long>(static_cast<double>(value)); }
  IDispatchPtr m_app;
};

TEST_F(ConditionalFormats, RulesReadAsExcelReportsThem) {
  IDispatchPtr sheet = Sheet("conditional_formats.xlsx");
  // An op of 0 marks an expression rule, and a null formula2 a rule with one operand; in both
  // cases reading the property must fail. The index picks one rule where several cover the cell,
  // as for E1.
  struct Case {
    const char16_t* cell;
    long count, index, type, op;
    const char* formula1;
    const char* formula2;
    const char* appliesTo;
    bool stopIfTrue;
  } cases[] = {
      {u"C5", 1, 1, 1, 5, "=10", nullptr, "$C$5", false},
      {u"B5", 1, 1, 1, 1, "=A2", "=A2*2", "$B$2:$B$10", false},
      {u"C1", 1, 1, 2, 0, "=$A1>0", nullptr, "$A$1:$D$1", false},
      {u"E1", 2, 2, 1, 5, "=2", nullptr, "$E$1", false},
      {u"G1", 1, 1, 1, 3, "=4", nullptr, "$G$1", true},
      {u"A70002", 1, 1, 2, 0, "=A70001>3", nullptr, "$A$70001:$B$70002", false},
      {u"P1", 1, 1, 2, 0, "=P1=\"A1\"", nullptr, "$P$1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(gm::ToUtf8(c.cell));
    EXPECT_EQ(Long(Get(Conditions(sheet, c.cell), u"Count")), c.count);
    IDispatchPtr condition = Condition(sheet, c.cell, c.index);
    EXPECT_EQ(Long(Get(condition, u"Type")), c.type);
    if (c.op) EXPECT_EQ(Long(Get(condition, u"Operator")), c.op);
    else EXPECT_TRUE(FAILED(Try(condition, u"Operator", DISPATCH_PROPERTYGET).hr)) << "an expression has no operator";
    // Relative references are given as seen from the top left cell of the rule's area, not from
    // the cell asked about. B5 lies in $B$2:$B$10 and reports =A2, not =A5; A70002 reports
    // =A70001>3 for the same reason.
    EXPECT_EQ(Text(condition, u"Formula1"), c.formula1);
    if (c.formula2) EXPECT_EQ(Text(condition, u"Formula2"), c.formula2);
    else EXPECT_TRUE(FAILED(Try(condition, u"Formula2", DISPATCH_PROPERTYGET).hr));
    EXPECT_EQ(Text(Object(condition, u"AppliesTo"), u"Address"), c.appliesTo);
    EXPECT_EQ(static_cast<bool>(Get(condition, u"StopIfTrue")), c.stopIfTrue);
  }
  // A cell without rules still has a collection, with a count of 0.
  EXPECT_EQ(Long(Get(Conditions(sheet, u"Z99"), u"Count")), 0);
  // C5 has a single rule, so index 2 is out of range and must fail.
  EXPECT_TRUE(FAILED(Try(Conditions(sheet, u"C5"), u"Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {_variant_t(2L)}).hr));
  // Priority numbers the sheet's rules in the order they apply.
  EXPECT_LT(Long(Get(Condition(sheet, u"E1", 1), u"Priority")), Long(Get(Condition(sheet, u"E1", 2), u"Priority")));
}

TEST_F(ConditionalFormats, TheOtherRuleTypesHaveTheirOwnNumbers) {
  IDispatchPtr sheet = Sheet("conditional_formats.xlsx");
  // Each cell carries a rule of another kind, and the number beside it is what Type must return.
  const std::pair<const char16_t*, long> cases[] = {{u"H1", 3}, {u"I1", 4}, {u"J1", 6}, {u"K1", 5}, {u"L1", 12}, {u"M1", 8}};
  for (const auto& [cell, type] : cases) EXPECT_EQ(Long(Get(Condition(sheet, cell, 1), u"Type")), type) << gm::ToUtf8(cell);
}

TEST_F(ConditionalFormats, StylesReportWhatTheySetAndNullForTheRest) {
  IDispatchPtr sheet = Sheet("conditional_formats.xlsx");
  // C5: pink fill, dark red bold font; F1: thick blue borders only.
  IDispatchPtr c5 = Condition(sheet, u"C5", 1);
  IDispatchPtr interior = Object(c5, u"Interior");
  // Colors hold red in the lowest byte: 0xCEC7FF is red FF, green C7, blue CE, which is the pink.
  // In the same way 0x06009C below is red 9C, green 00, blue 06.
  EXPECT_EQ(Long(Get(interior, u"Color")), 0xCEC7FF);
  EXPECT_EQ(Long(Get(interior, u"Pattern")), 1);
  IDispatchPtr font = Object(c5, u"Font");
  EXPECT_EQ(Long(Get(font, u"Color")), 0x06009C);
  EXPECT_TRUE(static_cast<bool>(Get(font, u"Bold")));
  // A style that says nothing about an attribute reports Null, which differs from False: the
  // cell's own format then stays in force.
  for (const char16_t* unset : {u"Italic", u"Underline", u"Strikethrough", u"Name", u"Size"})
    EXPECT_EQ(Get(font, unset).vt, VT_NULL) << gm::ToUtf8(unset);
  IDispatchPtr borders = Object(c5, u"Borders");
  // The borders can be reached even though this style sets none; it is the line style that reads
  // as Null.
  EXPECT_EQ(Get(Object(borders, u"Item", {_variant_t(-4160L)}), u"LineStyle").vt, VT_NULL);

  IDispatchPtr f1 = Condition(sheet, u"F1", 1);
  EXPECT_EQ(Get(Object(f1, u"Interior"), u"Color").vt, VT_NULL);
  EXPECT_EQ(Get(Object(f1, u"Font"), u"Bold").vt, VT_NULL);
  // These are the four edges a conditional format can set. F1 must report the same thick blue line
  // on each, and 0xFF0000 is blue because red is the lowest byte.
  for (long edge : {-4160L, -4107L, -4131L, -4152L}) {
    IDispatchPtr border = Object(Object(f1, u"Borders"), u"Item", {_variant_t(edge)});
    EXPECT_EQ(Long(Get(border, u"LineStyle")), 1) << edge;
    EXPECT_EQ(Long(Get(border, u"Weight")), 4) << edge;
    EXPECT_EQ(Long(Get(border, u"Color")), 0xFF0000) << edge;
  }
  EXPECT_TRUE(FAILED(Try(Object(f1, u"Borders"), u"Item", DISPATCH_PROPERTYGET, {_variant_t(5L)}).hr)) << "no diagonals";
  // A rule without a style: everything Null.
  EXPECT_EQ(Get(Object(Condition(sheet, u"H1", 1), u"Interior"), u"Color").vt, VT_NULL);
}

TEST_F(ConditionalFormats, OpenpyxlRulesAndStyles) {
  IDispatchPtr sheet = Sheet("conditional_formats_openpyxl.xlsx");
  // Both rules cover A2, so the index tells them apart: the first compares with a value, the
  // second is a formula.
  EXPECT_EQ(Long(Get(Conditions(sheet, u"A2"), u"Count")), 2);
  IDispatchPtr fill = Condition(sheet, u"A2", 1);
  EXPECT_EQ(Text(fill, u"Formula1"), "=25");
  EXPECT_EQ(Long(Get(Object(fill, u"Interior"), u"Color")), 0xCEC7FF);
  IDispatchPtr formula = Condition(sheet, u"A2", 2);
  EXPECT_EQ(Text(formula, u"Formula1"), "=MOD(ROW(),2)=0");
  EXPECT_EQ(Long(Get(Object(formula, u"Font"), u"Color")), 0xFF0000);
  EXPECT_EQ(Long(Get(Object(Object(formula, u"Borders"), u"Item", {_variant_t(-4160L)}), u"Weight")), 4);
  // Edges are reported one by one: the style sets the edge read above but not this one.
  EXPECT_EQ(Get(Object(Object(formula, u"Borders"), u"Item", {_variant_t(-4107L)}), u"LineStyle").vt, VT_NULL);
}

TEST_F(ConditionalFormats, FormulasWithoutCachedValuesAreCalculated) {
  IDispatchPtr sheet = Sheet("conditional_formats_openpyxl.xlsx");
  // openpyxl stores formulas without results, so a value here can come only from calculating the
  // formula.
  EXPECT_EQ(static_cast<double>(Get(Object(sheet, u"Range", {_variant_t(u"B1")}), u"Value")), 60.0);
  _variant_t boolean = Get(Object(sheet, u"Range", {_variant_t(u"B2")}), u"Value");
  // The type is checked by itself, as a number would also convert to a truth value.
  EXPECT_EQ(boolean.vt, VT_BOOL);
  EXPECT_EQ(Text(Object(sheet, u"Range", {_variant_t(u"B2")}), u"Text"), "TRUE");
  _variant_t error = Get(Object(sheet, u"Range", {_variant_t(u"B3")}), u"Value");
  EXPECT_EQ(error.vt, VT_ERROR);
  // The low word is Excel's error number: 0x7D7 is 2007, the number of #DIV/0!.
  EXPECT_EQ(error.scode, static_cast<SCODE>(0x800A07D7)) << "#DIV/0!";
  EXPECT_EQ(Text(Object(sheet, u"Range", {_variant_t(u"B3")}), u"Text"), "#DIV/0!");
}

TEST_F(ConditionalFormats, EvaluateGivesExcelsTypes) {
  IDispatchPtr sheet = Sheet("conditional_formats.xlsx");
  // One double holds all three kinds of result: the number itself, 1 or 0 for a truth value, or
  // the error code, which a double represents exactly. With A5 = 5, B5 = 7 passes because 5 <= 7
  // <= 10, while B9 = 11 fails because it exceeds 10.
  struct Case {
    const char16_t* formula;
    VARTYPE vt;
    double value;
  } cases[] = {
      {u"$C$5>10", VT_BOOL, 1},
      {u"AND($A$5<=$B$5, $B$5<=$A$5*2)", VT_BOOL, 1},  // B5 is 7, A5 is 5
      {u"AND($A$5<=$B$9, $B$9<=$A$5*2)", VT_BOOL, 0},  // B9 is 11
      {u"=$A$1>0", VT_BOOL, 1},
      {u"=A1+A2", VT_R8, 3},
      {u"=1/0", VT_ERROR, 0x800A07D7},
      {u"=NoSuchName", VT_ERROR, 0x800A07ED},
  };
  // Application and worksheet must give the same answers. The casts bring both smart pointers to
  // one type, which the list needs.
  for (IDispatch* target : {static_cast<IDispatch*>(m_app), static_cast<IDispatch*>(sheet)})
    for (const Case& c : cases) {
      _variant_t value = Get(target, u"Evaluate", {_variant_t(c.formula)});
      // A mismatch ends the test here, because the variant type decides which member may be read
      // next.
      ASSERT_EQ(value.vt, c.vt) << gm::ToUtf8(c.formula) << " " << std::hex << value.scode;
      // The cast goes through an unsigned type first, since 0x800A07D7 is too large for a signed
      // 32-bit number and converting the double directly would be undefined.
      if (c.vt == VT_ERROR) EXPECT_EQ(value.scode, static_cast<SCODE>(static_cast<uint32_t>(c.value)));
      else if (c.vt == VT_BOOL) EXPECT_EQ(value.boolVal != VARIANT_FALSE, c.value != 0) << gm::ToUtf8(c.formula);
      else EXPECT_EQ(static_cast<double>(value), c.value) << gm::ToUtf8(c.formula);
    }
  // A reference alone gives its range.
  _variant_t range = Get(sheet, u"Evaluate", {_variant_t(u"B2:B3")});
  // Has to hold before pdispVal is used, as that member is a pointer only for this type.
  ASSERT_EQ(range.vt, VT_DISPATCH);
  EXPECT_EQ(Text(range.pdispVal, u"Address"), "$B$2:$B$3");
}

}  // namespace
