/*
 * Exposes a sheet's conditional format rules as automation objects. A range asks the workbook for
 * the rules of its sheet, which are read on first use and then shared, and keeps the indexes of
 * those that apply to it. The collection turns a position in that list into a condition object,
 * and the condition looks its rule up again by index whenever a property is read. Fill, font and
 * border objects are built from the differential style of the same rule. Collection and conditions
 * hold the same shared rules, which keeps the indexes meaningful.
 */
#include "FormatConditionObjects.h"

#include "DxfStyleObjects.h"
#include "ExcelApplication.h"
#include "FormulaShifter.h"
#include "RangeObject.h"
#include "WorkbookObject.h"

#include <gm/xl/XlError.h>

namespace gm::xl {

STDMETHODIMP CRangeObject::get_FormatConditions(Excel::FormatConditions** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_sheet->IsLive()) return FailDisconnected();
  std::shared_ptr<const CConditionalFormats> formats = m_sheet->Book().ConditionalFormats(m_sheet->Index());
  // Null means the rules could not be read, which is reported as a failure. A range without rules
  // gets a collection whose Count is 0.
  if (!formats) return FailProperty(u"get", u"FormatConditions", u"Range");
  // These are positions in this particular formats object, so the two are passed on together and
  // must not be mixed with another one.
  std::vector<size_t> rules = formats->RulesFor(m_areas);
  return MakeRef<CFormatConditionsObject>(static_cast<Excel::Range*>(this), m_sheet.Get(), formats, std::move(rules)).CopyTo(RHS);
}

CFormatConditionsObject::CFormatConditionsObject(IDispatch* parent, CWorksheetObject* sheet,
                                                 std::shared_ptr<const CConditionalFormats> formats, std::vector<size_t> rules)
    : m_parent(parent), m_sheet(sheet), m_formats(std::move(formats)), m_rules(std::move(rules)) {}

STDMETHODIMP CFormatConditionsObject::get_Application(Excel::_Application** RHS) {
  if (!m_sheet->IsLive()) return FailDisconnected();
  return Give<Excel::_Application>(&m_sheet->Book().App(), RHS);
}
STDMETHODIMP CFormatConditionsObject::get_Parent(IDispatch** RHS) { return m_parent.CopyTo(RHS); }

STDMETHODIMP CFormatConditionsObject::get_Count(long* RHS) {
  if (!RHS) return E_POINTER;
  if (!m_sheet->IsLive()) return FailDisconnected();
  *RHS = static_cast<long>(m_rules.size());
  return S_OK;
}

STDMETHODIMP CFormatConditionsObject::raw_Item(VARIANT Index, IDispatch** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_sheet->IsLive()) return FailDisconnected();
  std::optional<long> index;
  // Positions run from 1: with three rules, 1 to 3 are accepted, while 0, 4 and a missing index
  // fail. The test for less than 1 comes before the cast, because 0 would otherwise pass the size
  // test and read entry -1.
  if (!OptionalLong(Index, index) || !index || *index < 1 || static_cast<size_t>(*index) > m_rules.size())
    return FailMethod(u"Item", u"FormatConditions");
  // The condition gets the rule's index in the sheet, not its position here: if m_rules is {1, 4},
  // Item(2) makes a condition for rule 4. Each call makes a new object.
  auto condition = MakeRef<CFormatConditionObject>(static_cast<Excel::FormatConditions*>(this), m_sheet.Get(), m_formats,
                                                   m_rules[static_cast<size_t>(*index - 1)]);
  return Give<IDispatch>(static_cast<Excel::FormatCondition*>(condition.Get()), RHS);
}

STDMETHODIMP CFormatConditionsObject::raw__Default(VARIANT Index, IDispatch** RHS) { return raw_Item(Index, RHS); }

CFormatConditionObject::CFormatConditionObject(IDispatch* parent, CWorksheetObject* sheet,
                                               std::shared_ptr<const CConditionalFormats> formats, size_t rule)
    : m_parent(parent), m_sheet(sheet), m_formats(std::move(formats)), m_rule(rule) {}

STDMETHODIMP CFormatConditionObject::get_Application(Excel::_Application** RHS) {
  if (!m_sheet->IsLive()) return FailDisconnected();
  return Give<Excel::_Application>(&m_sheet->Book().App(), RHS);
}
STDMETHODIMP CFormatConditionObject::get_Parent(IDispatch** RHS) { return m_parent.CopyTo(RHS); }

// Reads only the shared rules, so it does not need the sheet to be live.
STDMETHODIMP CFormatConditionObject::get_Type(long* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = Rule().type;
  return S_OK;
}

STDMETHODIMP CFormatConditionObject::get_Operator(long* RHS) {
  if (!RHS) return E_POINTER;
  // The operator has a meaning only for rules that compare the cell's value; for other types the
  // property fails and the stored op is not returned.
  if (Rule().type != xlCellValue) return FailProperty(u"get", u"Operator", u"FormatCondition");
  *RHS = Rule().op;
  return S_OK;
}

HRESULT CFormatConditionObject::Formula(size_t index, const char16_t* property, BSTR* RHS) const {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_sheet->IsLive()) return FailDisconnected();
  const CFormatRule& rule = Rule();
  // A rule with one formula has no index 1, so Formula2 fails for it and does not return an empty
  // text.
  if (index >= rule.formulas.size()) return FailProperty(u"get", property, u"FormatCondition");
  std::u16string formula = rule.formulas[index];
  // Since Excel 12 the formula reads as written for the top-left cell of the rule's
  // ranges; earlier versions report it for the active cell.
  if (m_sheet->Book().App().Version() < 12) {
    // The distance can be negative. For a rule starting at B2 and the active cell D5, the formula
    // is shifted by 3 rows and 2 columns; with A1 active it is -1 and -1.
    CellRef active = m_sheet->Model().View().activeCell, top = rule.TopLeft();
    formula = CFormulaShifter::Shift(formula, active.row - top.row, active.col - top.col);
  }
  // The equals sign is added here, after the shift, which works on the text without it.
  return PutText(u"=" + formula, RHS);
}

STDMETHODIMP CFormatConditionObject::get_Formula1(BSTR* RHS) { return Formula(0, u"Formula1", RHS); }
STDMETHODIMP CFormatConditionObject::get_Formula2(BSTR* RHS) { return Formula(1, u"Formula2", RHS); }

STDMETHODIMP CFormatConditionObject::get_AppliesTo(Excel::Range** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_sheet->IsLive()) return FailDisconnected();
  // Gives all the areas of the rule, which need not match the range whose FormatConditions was
  // asked.
  return m_sheet->MakeRange(Rule().areas).CopyTo(RHS);
}

STDMETHODIMP CFormatConditionObject::get_StopIfTrue(VARIANT_BOOL* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = Rule().stopIfTrue ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// Excel numbers the rules of a sheet from 1 in the order they are applied.
STDMETHODIMP CFormatConditionObject::get_Priority(long* RHS) {
  // m_rule counts from 0 over the whole sheet, so rule index 4 has priority 5 even when it is the
  // first item of its collection.
  if (!RHS) return E_POINTER;
  *RHS = static_cast<long>(m_rule + 1);
  return S_OK;
}

STDMETHODIMP CFormatConditionObject::get_Interior(Excel::Interior** RHS) {
  if (!m_sheet->IsLive()) return FailDisconnected();
  // The source holds a reference to this condition as the parent, so the condition stays alive for
  // the interior object even after the caller releases it.
  CDxfSource source{Ref<IDispatch>(static_cast<Excel::FormatCondition*>(this)), m_sheet, m_formats, m_formats->Dxf(Rule())};
  return MakeRef<CDxfInteriorObject>(std::move(source)).CopyTo(RHS);
}

STDMETHODIMP CFormatConditionObject::get_Font(Excel::Font** RHS) {
  if (!m_sheet->IsLive()) return FailDisconnected();
  CDxfSource source{Ref<IDispatch>(static_cast<Excel::FormatCondition*>(this)), m_sheet, m_formats, m_formats->Dxf(Rule())};
  return MakeRef<CDxfFontObject>(std::move(source)).CopyTo(RHS);
}

STDMETHODIMP CFormatConditionObject::get_Borders(Excel::Borders** RHS) {
  if (!m_sheet->IsLive()) return FailDisconnected();
  CDxfSource source{Ref<IDispatch>(static_cast<Excel::FormatCondition*>(this)), m_sheet, m_formats, m_formats->Dxf(Rule())};
  return MakeRef<CDxfBordersObject>(std::move(source)).CopyTo(RHS);
}

std::shared_ptr<const CConditionalFormats> CWorkbookObject::ConditionalFormats(size_t sheet) {
  // Taken by reference, so that the assignment below fills the workbook's entry and later calls
  // for the sheet return the same rules.
  auto& formats = m_conditionalFormats[sheet];
  if (!formats) {
    try {
      formats = CConditionalFormats::Read(Model().Sheet(sheet));
    } catch (const CXlError& error) {
      std::fprintf(stderr, "gridmere excel: %s\n", error.what());
      // The entry stays null after a failure, so the next call tries to read again and reports
      // again. Catching the error here also keeps it from leaving through the COM method that
      // asked.
      return nullptr;
    }
  }
  return formats;
}

}  // namespace gm::xl
