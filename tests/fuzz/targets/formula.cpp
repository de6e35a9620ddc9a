// Formulas as workbooks, conditional formats and Evaluate bring them, evaluated over a
// small sheet of every kind of value (and formulas without results that refer to it).
#include "FuzzTarget.h"

#include "../../../platform/excel/src/FormulaEngine.h"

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
  return 0;
}

void gmfuzz::MakeSeeds(Seeds& seeds) {
  const char* formulas[] = {"=A1>3", "AND($A$1<=$B$1, $B$1<=$A$1*2)", "=OR(A1<0,NOT(A2))", "=IF(A1>3,\"big\",FALSE)",
                            "=MOD(ROW(),2)=0", "=SUM(A1:B4)*1E5%", "='Sheet1'!A1&\"x\"", "=ISBLANK(C9)", "=A3<>\"\"",
                            "=#N/A", "=-2^2^0.5", "=ABS(COLUMN(B7))", "=A5+1", "=SUM(A:A)", "=name_undefined"};
  int n = 0;
  for (const char* formula : formulas) seeds.Add("formula" + std::to_string(n++), formula);
}
