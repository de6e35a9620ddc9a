// Defined names of a workbook (all of them) or of one worksheet (its local names).
#pragma once
#include "WorkbookObject.h"

namespace gm::xl {

class CNamesObject final : public CAutomationObject<Excel::Names> {
 public:
  // sheet: only the names local to that sheet; nothing: every name of the workbook.
  CNamesObject(IDispatch* parent, CWorkbookObject* book, std::optional<size_t> sheet);

  STDMETHODIMP get_Application(Excel::_Application** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP get_Count(long* RHS) override;
  STDMETHODIMP raw_Item(VARIANT Index, VARIANT IndexLocal, VARIANT RefersTo, Excel::Name** RHS) override;
  STDMETHODIMP raw__Default(VARIANT Index, VARIANT IndexLocal, VARIANT RefersTo, Excel::Name** RHS) override;

 protected:
  const char* ObjectName() const override { return "Names"; }

 private:
  ~CNamesObject() override = default;
  // Indexes into the workbook's names, in the collection's order.
  std::vector<size_t> Members() const;

  Ref<IDispatch> m_parent;
  Ref<CWorkbookObject> m_book;
  std::optional<size_t> m_sheet;
};

class CNameObject final : public CAutomationObject<Excel::Name> {
 public:
  CNameObject(CWorkbookObject* book, size_t index, long position);

  // "Name", or "Sheet1!Name" for a local name; built-in names without their "_xlnm." prefix.
  static std::u16string DisplayName(const CWorkbook& book, const CDefinedName& name);
  // The areas of a name that refers to a range of one sheet.
  static bool ReferredRange(const CWorkbook& book, const CDefinedName& name, size_t& sheet, std::vector<RangeRef>& areas);

  STDMETHODIMP get_Application(Excel::_Application** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP get_Index(long* RHS) override;
  STDMETHODIMP get_Name(BSTR* RHS) override;
  STDMETHODIMP get_RefersTo(VARIANT* RHS) override;
  STDMETHODIMP get_RefersToRange(Excel::Range** RHS) override;
  STDMETHODIMP get_Value(BSTR* RHS) override;
  STDMETHODIMP get_Visible(VARIANT_BOOL* RHS) override;

 protected:
  const char* ObjectName() const override { return "Name"; }

 private:
  ~CNameObject() override = default;
  const CDefinedName& Defined() const;

  Ref<CWorkbookObject> m_book;
  size_t m_index;
  long m_position;
};

}  // namespace gm::xl
