// Formula evaluation over a workbook: Excel's result types and error codes, the forms
// the engine cannot read itself, and formulas without a cached result.
#include "../../../platform/excel/src/FormulaEngine.h"
#include "../../../platform/excel/src/FormulaTranslator.h"

#include <gm/xl/Constants.h>
#include <gm/xl/Workbook.h>
#include <gm/xl/Worksheet.h>

#include <gtest/gtest.h>

using namespace gm::xl;

namespace {

CCellValue Number(double n) { return {CCellValue::Type::Double, n, {}}; }
CCellValue Bool(bool b) { return {CCellValue::Type::Boolean, b ? 1.0 : 0.0, {}}; }
CCellValue Text(std::u16string t) { return {CCellValue::Type::String, 0, std::move(t)}; }
CCellValue Error(int32_t code) { return {CCellValue::Type::Error, static_cast<double>(code), {}}; }

// A1 5, A2 TRUE, A3 "abc", A4 #N/A, B1 empty, C1..C3 1 2 3, D1 a formula without a result.
class FormulaEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_book = CWorkbook::New();
    CWorksheet& sheet = Sheet();
    sheet.SetValue({1, 1}, Number(5));
    sheet.SetValue({2, 1}, Bool(true));
    sheet.SetValue({3, 1}, Text(u"abc"));
    sheet.SetValue({4, 1}, Error(xlErrNA));
    for (int32_t row = 1; row <= 3; ++row) sheet.SetValue({row, 3}, Number(row));
    sheet.SetFormula({1, 4}, u"=SUM(C1:C3)*2");
  }
  CWorksheet& Sheet() { return m_book->Sheet(0); }
  std::unique_ptr<CWorkbook> m_book;
};

}  // namespace

namespace gm::xl {
void PrintTo(const CCellValue& value, std::ostream* os) {
  *os << "{type " << static_cast<int>(value.type) << ", " << value.number << ", \"" << std::string(value.text.begin(), value.text.end()) << "\"}";
}
}  // namespace gm::xl

namespace {

struct Case {
  const char16_t* formula;
  CCellValue expected;
};

void ExpectResult(const CWorksheet& sheet, const Case& c) {
  CCellValue value = CFormulaEngine::Evaluate(sheet, c.formula, {7, 2}).value;
  EXPECT_EQ(value, c.expected) << std::string(c.formula, c.formula + std::char_traits<char16_t>::length(c.formula))
                               << " gave type " << static_cast<int>(value.type) << " " << value.number;
}

TEST_F(FormulaEngineTest, ResultsKeepExcelsTypes) {
  const Case cases[] = {
      {u"=A1>3", Bool(true)},
      {u"$A$1>10", Bool(false)},
      {u"=a1+1", Number(6)},
      {u"=AND($C$2<=$A$1, $A$1<=$C$2*2)", Bool(false)},
      {u"=AND(C2<=C3, C3<=C2*2)", Bool(true)},
      {u"=OR(A1<0,A1>4)", Bool(true)},
      {u"=NOT(A1=5)", Bool(false)},
      {u"=TRUE", Bool(true)},
      {u"=FALSE()", Bool(false)},
      {u"=IF(A1>3,TRUE,FALSE)", Bool(true)},
      {u"=IF(A1>3,\"big\",\"small\")", Text(u"big")},
      {u"=IF(A1>9,TRUE)", Bool(false)},
      {u"=\"x\"&A1", Text(u"x5")},
      {u"=1E5", Number(100000)},
      {u"=2.5e-1*4", Number(1)},
      {u"=50%", Number(0.5)},
      {u"=-2^2", Number(4)},
      {u"=2^3^2", Number(64)},
      {u"=MOD(7,3)", Number(1)},
      {u"=ABS(-2.5)", Number(2.5)},
      {u"=ROW()", Number(7)},
      {u"=COLUMN()", Number(2)},
      {u"=ROW(C3)", Number(3)},
      {u"=MOD(ROW(),2)=1", Bool(true)},
      {u"=ISBLANK(B1)", Bool(true)},
      {u"=ISBLANK(A1)", Bool(false)},
      {u"=B1=\"\"", Bool(true)},
      {u"=A3<>\"\"", Bool(true)},
      {u"=SUM(C1:C3)", Number(6)},
      {u"=SUM(C:C)", Number(6)},
      {u"=Sheet1!C3*2", Number(6)},
      {u"='Sheet1'!C3*2", Number(6)},
      {u"=D1+1", Number(13)},
      {u"=1/0", Error(xlErrDiv0)},
      {u"=#DIV/0!", Error(xlErrDiv0)},
      {u"=#N/A", Error(xlErrNA)},
      {u"=NA()", Error(xlErrNA)},
      {u"=#REF!", Error(xlErrRef)},
      {u"=A4", Error(xlErrNA)},
      {u"=A4>1", Error(xlErrValue)},
      {u"=A3+1", Error(xlErrValue)},
      {u"=NOSUCHFUNCTION(1)", Error(xlErrName)},
      {u"=WAIT()+1", Error(xlErrName)},  // the engine's, not Excel's: it slept a second
      {u"=undefined_name+1", Error(xlErrName)},
      {u"=1+", Error(xlErrName)},
      {u"=SUM(", Error(xlErrName)},
      {u"=(1", Error(xlErrName)},
      {u"=\"open", Error(xlErrName)},
  };
  for (const Case& c : cases) ExpectResult(Sheet(), c);
}

// The functions conditions reach that the engine lacks (SEARCH, LOG10... were #NAME?, so
// a "text contains" rule never held) or answers otherwise than Excel: AVERAGE of no
// numbers is #DIV/0! (the engine: 0), MAX and MIN over a range are its largest and
// smallest number.
TEST_F(FormulaEngineTest, FunctionsOfConditionsGiveExcelsResults) {
  Sheet().SetValue({5, 3}, Text(u"x"));  // C5: a text among the numbers
  Sheet().SetValue({1, 5}, Text(u"  Nut  and  bolt "));  // E1
  const Case cases[] = {
      {u"=SEARCH(\"BC\",A3)", Number(2)},
      {u"=SEARCH(\"b?\",A3,2)", Number(2)},
      {u"=SEARCH(\"a*c\",A3)", Number(1)},
      {u"=SEARCH(\"*c\",A3,2)", Number(2)},
      {u"=SEARCH(\"b~*\",\"ab*\")", Number(2)},
      {u"=SEARCH(\"b~*\",A3)", Error(xlErrValue)},
      {u"=SEARCH(\"q\",A3)", Error(xlErrValue)},
      {u"=SEARCH(\"5\",A1)", Number(1)},
      {u"=FIND(\"B\",A3)", Error(xlErrValue)},
      {u"=FIND(\"b\",A3)", Number(2)},
      {u"=NOT(ISERROR(SEARCH(\"bc\",A3)))", Bool(true)},   // Excel's "containing" rule
      {u"=ISERROR(SEARCH(\"zz\",A3))", Bool(true)},        // "not containing"
      {u"=RIGHT(A3,LEN(\"bc\"))=\"bc\"", Bool(true)},     // "ending with"
      {u"=LEFT(A3,LEN(\"ab\"))=\"ab\"", Bool(true)},      // "beginning with"
      {u"=LEN(TRIM(B1))=0", Bool(true)},                    // "blanks"
      {u"=TRIM(E1)", Text(u"Nut and bolt")},
      {u"=ISERROR(A4)", Bool(true)},
      {u"=ISERR(A4)", Bool(false)},
      {u"=ISNA(A4)", Bool(true)},
      {u"=ISNUMBER(A1)", Bool(true)},
      {u"=ISTEXT(A3)", Bool(true)},
      {u"=ISERROR(#N/A)", Bool(true)},
      {u"=LOG10(100)", Number(2)},
      {u"=LOG10(C3*10)>1", Bool(true)},
      {u"=LOG10(0)", Error(xlErrNum)},
      {u"=LOG(8,2)", Number(3)},
      {u"=LN(1)", Number(0)},
      {u"=AVERAGE(B1:B3)", Error(xlErrDiv0)},
      {u"=AVERAGE(C1:C5)", Number(2)},
      {u"=AVERAGE(C:C)>1", Bool(true)},
      {u"=MAX(C1:C5)", Number(3)},
      {u"=MIN(C1:C5)", Number(1)},
      {u"=MAX(C1:C3)-MIN(C:C)", Number(2)},
      {u"=MAX(A1:A4)", Error(xlErrNA)},
      {u"=MAX(B1:B3)", Number(0)},
      {u"=MIN(C1:C3,-4)", Number(-4)},
      {u"=SEARCH(A4,A3)", Error(xlErrNA)},
  };
  for (const Case& c : cases) ExpectResult(Sheet(), c);
}

// Each level of nesting took stack until a few thousand parentheses or signs crashed the
// engine; past 256 levels a formula is refused as an unreadable one is.
TEST_F(FormulaEngineTest, DeepNestingIsRefusedAsAnUnreadableFormula) {
  const auto nested = [](size_t levels) { return u"=" + std::u16string(levels, u'(') + u"1" + std::u16string(levels, u')'); };
  const struct {
    std::u16string formula;
    CCellValue expected;
  } cases[] = {
      {nested(100), Number(1)},
      {nested(5000), Error(xlErrName)},
      {u"=" + std::u16string(5000, u'-') + u"1", Error(xlErrName)},
  };
  for (const auto& c : cases) EXPECT_EQ(CFormulaEngine::Evaluate(Sheet(), c.formula, {1, 1}).value, c.expected) << c.formula.size();
}

// Forms the engine misreads, reading past the formula's end, never reach it: a bracket
// in a quoted sheet name (the engine took the rest of the formula into the name; no
// sheet's name holds one, it names another workbook) and a function without a name
// Excel gives functions.
TEST_F(FormulaEngineTest, FormsTheEngineMisreadsNeverReachIt) {
  const struct {
    const char16_t* formula;
    const char* why;
  } cases[] = {
      {u"='['!A1&'abc'!A4&\"xyzwvu\"", "a reference to another workbook"},
      {u"='[Book2.xlsx]Sheet1'!A1+1", "a reference to another workbook"},
      {u"=SUM('Sheet]1'!A1:B2)", "a reference to another workbook"},
      {u"=$(1)", "'$' is not a function's name"},
      {u"=\\(A1)", "'\\' is not a function's name"},
      {u"=A$(1)", "'A$' is not a function's name"},
  };
  for (const auto& c : cases) {
    CFormulaTranslator::Translation translation = CFormulaTranslator::Translate(c.formula, {1, 1}, nullptr);
    EXPECT_TRUE(translation.text.empty()) << translation.text;
    EXPECT_EQ(translation.why, c.why);
    EXPECT_EQ(CFormulaEngine::Evaluate(Sheet(), c.formula, {1, 1}).value, Error(xlErrName));
  }
}

// Whole columns and rows are read only as far as the sheet's used range, which must not
// change what any formula gives: cells past it count as empty, a value in the sheet's
// last row or column is still read, and functions that need a range's shape get it whole.
TEST_F(FormulaEngineTest, WholeColumnsAndRowsGiveWhatTheWholeRangeGives) {
  Sheet().SetFormula({5, 3}, u"=C1*10");  // C5, without a result: 10
  const Case cases[] = {
      {u"=SUM(C:C)", Number(16)},
      {u"=SUM(C:E)", Number(28)},
      {u"=SUM(1:1)", Number(18)},
      {u"=SUM(B:B)+SUM(XFD:XFD)+SUM(6:1048576)", Number(0)},
      {u"=AVERAGE(C:C)", Number(4)},
      {u"=COUNTA(A:A)", Number(4)},
      {u"=COUNTA(A:E)+COUNTA(2:2)", Number(9 + 2)},
      {u"=ISBLANK(B:B)", Bool(true)},
      {u"=ISBLANK(C:C)", Bool(false)},
      {u"=SUM(C:A)=SUM(C:A)", Bool(true)},
  };
  for (const Case& c : cases) ExpectResult(Sheet(), c);
  // Values in the sheet's last row and column.
  Sheet().SetValue({kMaxRows, 5}, Number(100));      // E1048576
  Sheet().SetValue({6, kMaxColumns}, Number(1000));  // XFD6
  // The used range is the whole sheet now: B:XFD goes to the engine as the values it holds.
  const Case farCases[] = {
      {u"=SUM(E:E)", Number(100)},
      {u"=SUM(6:6)+COUNTA(XFD:XFD)", Number(1001)},
      {u"=ISBLANK(XFD:XFD)", Bool(false)},
      {u"=SUM(B:XFD)", Number(1 + 2 + 3 + 10 + 12 + 100 + 1000)},
      {u"=COUNTA(B:XFD)", Number(7)},
      {u"=IF(TRUE,C1:Z1048576,0)", Number(1)},  // an array's first element is its top-left cell
      {u"=SUM(B1:Z1048576)", Number(1 + 2 + 3 + 10 + 12 + 100)},
  };
  for (const Case& c : farCases) ExpectResult(Sheet(), c);
  // A1:B2 used: a whole row times a whole column is 1 x 16384 by 1048576 x 1, which do
  // not multiply, though the used parts (1 x 2 by 2 x 1) would.
  std::unique_ptr<CWorkbook> book = CWorkbook::New();
  for (int32_t cell = 0; cell < 4; ++cell) book->Sheet(0).SetValue({1 + cell / 2, 1 + cell % 2}, Number(cell + 1));
  for (const Case& c : {Case{u"=MMULT(A1:B1,A1:A2)", Number(7)}, Case{u"=MMULT(A1:B1,A:A)", Error(xlErrValue)},
                        Case{u"=SUM(A:A)+MMULT(1:1,A:A)", Error(xlErrValue)}})
    ExpectResult(book->Sheet(0), c);
}

TEST_F(FormulaEngineTest, AReferenceAloneNamesItsRangeAndKeepsTheCellsType) {
  CFormulaEngine::Outcome outcome = CFormulaEngine::Evaluate(Sheet(), u"=A2", {1, 1});
  ASSERT_TRUE(outcome.reference);
  EXPECT_EQ(*outcome.reference, u"A2");
  EXPECT_EQ(outcome.value, Bool(true));
  EXPECT_FALSE(CFormulaEngine::Evaluate(Sheet(), u"=-A1", {1, 1}).reference);
}

TEST_F(FormulaEngineTest, FormulasWithoutResultsAreCalculatedThroughOneAnother) {
  Sheet().SetFormula({2, 4}, u"=D1/4");
  Sheet().SetFormula({3, 4}, u"=D2>2");
  // Two formulas that refer to each other end rather than loop.
  Sheet().SetFormula({4, 4}, u"=D5+1");
  Sheet().SetFormula({5, 4}, u"=D4+1");
  EXPECT_TRUE(CFormulaEngine::NeedsCalculation(Sheet(), {2, 4}));
  EXPECT_FALSE(CFormulaEngine::NeedsCalculation(Sheet(), {1, 1}));
  EXPECT_EQ(CFormulaEngine::CellValue(Sheet(), {1, 4}), Number(12));
  EXPECT_EQ(CFormulaEngine::CellValue(Sheet(), {2, 4}), Number(3));
  EXPECT_EQ(CFormulaEngine::CellValue(Sheet(), {3, 4}), Bool(true));
  EXPECT_EQ(CFormulaEngine::CellValue(Sheet(), {4, 4}).type, CCellValue::Type::Double);
  EXPECT_EQ(CFormulaEngine::CellValue(Sheet(), {1, 1}), Number(5));
}

}  // namespace
