// The window of a workbook (one per workbook here) and the collection of them.
#pragma once
#include "WorkbookObject.h"

namespace gm::xl {

// Several of these may exist for one workbook at a time; they agree because all that they report
// comes from the workbook.
class CWindowObject final : public CAutomationObject<Excel::Window> {
 public:
  explicit CWindowObject(CWorkbookObject* book);

  // The selection of the workbook's active worksheet as a range; null for a chart sheet.
  static Ref<CRangeObject> SelectionOf(CWorkbookObject& book);

  STDMETHODIMP get_Application(Excel::_Application** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP raw_Activate(VARIANT* RHS) override;
  STDMETHODIMP get_ActiveCell(Excel::Range** RHS) override;
  STDMETHODIMP get_ActiveSheet(IDispatch** RHS) override;
  STDMETHODIMP get_Caption(VARIANT* RHS) override;
  STDMETHODIMP get_RangeSelection(Excel::Range** RHS) override;
  STDMETHODIMP get_Selection(IDispatch** RHS) override;
  STDMETHODIMP get_Visible(VARIANT_BOOL* RHS) override;
  STDMETHODIMP get_Zoom(VARIANT* RHS) override;
  STDMETHODIMP put_Zoom(VARIANT RHS) override;

 protected:
  const char* ObjectName() const override { return "Window"; }

 private:
  // Private, so the object can't live on the stack or be deleted directly; it ends through its
  // base class when released.
  ~CWindowObject() override = default;

  // Keeps the workbook object alive while a client holds the window. A closed book therefore shows
  // through IsOpen, not through a null pointer.
  Ref<CWorkbookObject> m_book;
};

// Stores no windows: the count is fixed at one and the item is made on request.
class CWindowsObject final : public CAutomationObject<Excel::Windows> {
 public:
  explicit CWindowsObject(CWorkbookObject* book);

  STDMETHODIMP get_Application(Excel::_Application** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP get_Count(long* RHS) override;
  STDMETHODIMP get_Item(VARIANT Index, Excel::Window** RHS) override;
  STDMETHODIMP get__Default(VARIANT Index, Excel::Window** RHS) override;

 protected:
  const char* ObjectName() const override { return "Windows"; }

 private:
  ~CWindowsObject() override = default;

  // Passed on to the window that get_Item makes, which then holds the workbook by itself.
  Ref<CWorkbookObject> m_book;
};

}  // namespace gm::xl
