// Formulas as workbooks, conditional formats and Evaluate bring them, evaluated over a
// small sheet of every kind of value (and formulas without results that refer to it),
// and moved as shared formulas are filled in and as inserts and deletes move cells.
#include "FuzzTarget.h"

#include "../../../platform/excel/src/FormulaEngine.h"
#include "../../../platform/excel/src/FormulaShifter.h"

#include <gm/Utf.h>
#include <gm/xl/Constants.h>
#include <gm/xl/Workbook.h>
#include <gm/xl/Worksheet.h>

using namespace gm::xl;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<CWorkbook> book = [] {
    std::unique_ptr<CWorkbook> made = CWorkbook::New();
    CWorksheet& sheet = made->Sheet(0);
    sheet.SetValue({1, 1}, {CCellValue::Type::Double, 5, {}});
    sheet.SetValue({2, 1}, {CCellValue::Type::Boolean, 1, {}});
    sheet.SetValue({3, 1}, {CCellValue::Type::String, 0, u"abc"});
    sheet.SetValue({4, 1}, {CCellValue::Type::Error, xlErrNA, {}});
    sheet.SetFormula({1, 2}, u"=A1*2");
    sheet.SetFormula({2, 2}, u"=B1+B2");  // refers to itself
    return made;
  }();
  CWorksheet& sheet = book->Sheet(0);
  std::u16string formula = gm::FromUtf8(gmfuzz::Text(data, size));
  CFormulaEngine::Evaluate(sheet, formula, {3, 3});
  // The same as the formula of a cell that others refer to.
  sheet.SetFormula({5, 1}, formula);
  CFormulaEngine::CellValue(sheet, {5, 1});
  sheet.Text({5, 1});
  CFormulaShifter::Shift(formula, 3, -2);
  CFormulaShifter::Shift(formula, -kMaxRows, kMaxColumns);
  // Rows inserted on the formula's sheet, columns deleted on another, rows deleted past the end.
  const CCellMove moves[] = {{u"Sheet1", true, {{1, 1}, {kMaxRows, kMaxColumns}}, 3, 2},
                             {u"it's", false, {{1, 1}, {kMaxRows, kMaxColumns}}, 2, -2},
                             {u"Sheet1", true, {{1, 2}, {kMaxRows, 4}}, kMaxRows - 1, -5}};
  for (const CCellMove& move : moves) CFormulaShifter::Move(formula, u"Sheet1", move);
  return 0;
}

void gmfuzz::MakeSeeds(Seeds& seeds) {
  const char* formulas[] = {"=A1>3", "AND($A$1<=$B$1, $B$1<=$A$1*2)", "=OR(A1<0,NOT(A2))", "=IF(A1>3,\"big\",FALSE)",
                            "=MOD(ROW(),2)=0", "=SUM(A1:B4)*1E5%", "='Sheet1'!A1&\"x\"", "=ISBLANK(C9)", "=A3<>\"\"",
                            "=#N/A", "=-2^2^0.5", "=ABS(COLUMN(B7))", "=A5+1", "=SUM(A:A)", "=name_undefined",
                            "=SUM('it''s'!B2:D9,Sheet1!$C$4,3:5,B:C)+A1048576"};
  int n = 0;
  for (const char* formula : formulas) seeds.Add("formula" + std::to_string(n++), formula);
}
