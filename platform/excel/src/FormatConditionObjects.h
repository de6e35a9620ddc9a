// Range.FormatConditions: the conditional formats that apply to a range, each with the
// fill, borders and font of its differential style. A property that the style does
// not set is Null, as Excel reports it.
#pragma once
#include "ConditionalFormats.h"
#include "WorksheetObject.h"

#include <memory>

namespace gm::xl {

// The list is settled when the collection is made; Count and Item do not look at the range again.
class CFormatConditionsObject final : public CAutomationObject<Excel::FormatConditions> {
 public:
  CFormatConditionsObject(IDispatch* parent, CWorksheetObject* sheet, std::shared_ptr<const CConditionalFormats> formats,
                          std::vector<size_t> rules);

  STDMETHODIMP get_Application(Excel::_Application** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP get_Count(long* RHS) override;
  STDMETHODIMP raw_Item(VARIANT Index, IDispatch** RHS) override;
  STDMETHODIMP raw__Default(VARIANT Index, IDispatch** RHS) override;

 protected:
  const char* ObjectName() const override { return "FormatConditions"; }

 private:
  // Private, so the object cannot be put on the stack or deleted from outside; its lifetime goes
  // by its COM references.
  ~CFormatConditionsObject() override = default;

  Ref<IDispatch> m_parent;
  // Keeps the sheet object in memory but does not make it live, hence the IsLive tests before its
  // model or workbook is used.
  Ref<CWorksheetObject> m_sheet;
  std::shared_ptr<const CConditionalFormats> m_formats;
  // Indexes into m_formats->Rules(), counted from 0; Item(n) uses entry n - 1.
  std::vector<size_t> m_rules;
};

// One rule, held as the shared rules plus an index, so no copy of the rule is needed.
class CFormatConditionObject final : public CAutomationObject<Excel::FormatCondition> {
 public:
  CFormatConditionObject(IDispatch* parent, CWorksheetObject* sheet, std::shared_ptr<const CConditionalFormats> formats, size_t rule);

  STDMETHODIMP get_Application(Excel::_Application** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP get_AppliesTo(Excel::Range** RHS) override;
  STDMETHODIMP get_Borders(Excel::Borders** RHS) override;
  STDMETHODIMP get_Font(Excel::Font** RHS) override;
  STDMETHODIMP get_Formula1(BSTR* RHS) override;
  STDMETHODIMP get_Formula2(BSTR* RHS) override;
  STDMETHODIMP get_Interior(Excel::Interior** RHS) override;
  STDMETHODIMP get_Operator(long* RHS) override;
  STDMETHODIMP get_Priority(long* RHS) override;
  STDMETHODIMP get_StopIfTrue(VARIANT_BOOL* RHS) override;
  STDMETHODIMP get_Type(long* RHS) override;

 protected:
  const char* ObjectName() const override { return "FormatCondition"; }

 private:
  ~CFormatConditionObject() override = default;
  // There is no range check: m_rule must come from this same m_formats. The returned reference is
  // good for as long as m_formats is held.
  const CFormatRule& Rule() const { return m_formats->Rules()[m_rule]; }
  HRESULT Formula(size_t index, const char16_t* property, BSTR* RHS) const;

  Ref<IDispatch> m_parent;
  Ref<CWorksheetObject> m_sheet;
  std::shared_ptr<const CConditionalFormats> m_formats;
  // Position among all rules of the sheet, which also gives the priority.
  size_t m_rule;
};

}  // namespace gm::xl
