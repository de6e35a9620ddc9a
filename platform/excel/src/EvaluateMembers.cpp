// Evaluate of the Application (on the active sheet) and of a worksheet.
#include "ExcelApplication.h"
#include "FormulaEngine.h"
#include "RangeAddress.h"
#include "RangeObject.h"
#include "WorkbookObject.h"
#include "WorksheetObject.h"

namespace gm::xl {

// Evaluates the text against this sheet and its active cell. A result that is a reference becomes
// a Range object; anything else becomes a plain value.
HRESULT CWorksheetObject::Evaluate(const VARIANT& name, VARIANT* result) {
  if (!result) return E_POINTER;
  // Initialised, not cleared: the caller's old content is not released, and a failure below leaves
  // it empty.
  VariantInit(result);
  if (!IsLive()) return FailDisconnected();
  std::u16string formula;
  if (!VariantText(name, formula)) return FailMethod(u"Evaluate", u"_Worksheet");
  CFormulaEngine::Outcome outcome = CFormulaEngine::Evaluate(Model(), formula, Model().View().activeCell);
  if (outcome.reference) {
    // A reference gives the range itself, on whichever sheet it names.
    std::u16string sheetName;
    std::u16string_view rest;
    // Starts as this sheet and is replaced only when the reference names another. A name that is
    // not found empties it, and the answer falls back to the outcome's value.
    std::optional<size_t> index = m_index;
    if (SplitSheet(*outcome.reference, sheetName, rest) && !sheetName.empty()) {
      VARIANT nameOfSheet = MakeText(sheetName);
      index = m_book->FindSheet(nameOfSheet, false);
      VariantClear(&nameOfSheet);
    }
    std::vector<RangeRef> areas;
    if (index && ParseA1List(rest, areas)) {
      Ref<CWorksheetObject> sheet = m_book->Worksheet(*index);
      *result = MakeObject(sheet->MakeRange(std::move(areas)).Get());
      return S_OK;
    }
  }
  *result = MakeCellValue(outcome.value);
  return S_OK;
}

STDMETHODIMP CWorksheetObject::raw_Evaluate(VARIANT Name, long, VARIANT* RHS) { return Evaluate(Name, RHS); }

STDMETHODIMP CExcelApplication::raw_Evaluate(VARIANT Name, long, VARIANT* RHS) {
  if (!RHS) return E_POINTER;
  VariantInit(RHS);
  if (m_quit) return FailDisconnected();
  CWorkbookObject* book = ActiveWorkbook();
  // Evaluation is done by a worksheet, so having no workbook or another kind of sheet in front is
  // an error here.
  if (!book || !book->Model().Sheet(book->Model().ActiveSheet()).IsWorksheet()) return FailMethod(u"Evaluate", u"_Application");
  return book->Worksheet(book->Model().ActiveSheet())->Evaluate(Name, RHS);
}

}  // namespace gm::xl
