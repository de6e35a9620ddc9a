// The sheets of a workbook: all of them (Sheets) or its worksheets (Worksheets).
#pragma once
#include "WorkbookObject.h"

namespace gm::xl {

// One class serves both collections; the flag given at construction decides the name it reports
// and whether sheets of other kinds are counted and found.
class CSheetsObject final : public CAutomationObject<Excel::Sheets> {
 public:
  CSheetsObject(CWorkbookObject* book, bool worksheetsOnly);

  STDMETHODIMP get_Application(Excel::_Application** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP raw_Add(VARIANT Before, VARIANT After, VARIANT Count, VARIANT Type, long lcid, IDispatch** RHS) override;
  STDMETHODIMP get_Count(long* RHS) override;
  STDMETHODIMP get_Item(VARIANT Index, IDispatch** RHS) override;
  STDMETHODIMP get__Default(VARIANT Index, IDispatch** RHS) override;

 protected:
  const char* ObjectName() const override { return m_worksheetsOnly ? "Worksheets" : "Sheets"; }
  // The same names as ObjectName, in the character type that FailMethod takes; the two must be
  // changed together.
  const char16_t* ObjectName16() const { return m_worksheetsOnly ? u"Worksheets" : u"Sheets"; }

 private:
  // Private, so code outside cannot delete the object directly or put it on the stack.
  ~CSheetsObject() override = default;

  Ref<CWorkbookObject> m_book;
  bool m_worksheetsOnly;
};

}  // namespace gm::xl
