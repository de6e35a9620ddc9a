// The open workbooks of an Excel.
#pragma once
#include "ExcelApplication.h"

namespace gm::xl {

// Automation object for the Workbooks collection. It refers to the application and holds no
// workbooks itself, so Count and Item answer from the application's list at the time of the call,
// and positions can shift as workbooks open and close. The destructor is private, so callers can't
// delete it or create it on the stack; its lifetime follows COM reference counting.
class CWorkbooksObject final : public CAutomationObject<Excel::Workbooks> {
 public:
  explicit CWorkbooksObject(CExcelApplication* app);

  STDMETHODIMP get_Application(Excel::_Application** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP raw_Add(VARIANT Template, long lcid, Excel::_Workbook** RHS) override;
  STDMETHODIMP raw_Close(long lcid) override;
  STDMETHODIMP get_Count(long* RHS) override;
  STDMETHODIMP get_Item(VARIANT Index, Excel::_Workbook** RHS) override;
  STDMETHODIMP get__Default(VARIANT Index, Excel::_Workbook** RHS) override;
  STDMETHODIMP raw_Open(BSTR Filename, VARIANT UpdateLinks, VARIANT ReadOnly, VARIANT Format, VARIANT Password, VARIANT WriteResPassword, VARIANT IgnoreReadOnlyRecommended, VARIANT Origin, VARIANT Delimiter, VARIANT Editable, VARIANT Notify, VARIANT Converter, VARIANT AddToMru, VARIANT Local, VARIANT CorruptLoad, long lcid, Excel::_Workbook** RHS) override;

 protected:
  const char* ObjectName() const override { return "Workbooks"; }

 private:
  ~CWorkbooksObject() override = default;

  Ref<CExcelApplication> m_app;
};

}  // namespace gm::xl
