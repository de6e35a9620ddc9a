// Application.COMAddIns: the registered COM add-ins, each with its connection state
// and the object it publishes.
#pragma once
#include "ExcelApplication.h"

namespace gm::xl {

class CCOMAddInsObject final : public CAutomationObject<Office::COMAddIns> {
 public:
  explicit CCOMAddInsObject(CExcelApplication* app);

  STDMETHODIMP get_Application(IDispatch** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP raw_Item(VARIANT* Index, Office::COMAddIn** RHS) override;
  STDMETHODIMP get_Count(long* RHS) override;
  STDMETHODIMP raw_Update() override;

 protected:
  const char* ObjectName() const override { return "COMAddIns"; }

 private:
  ~CCOMAddInsObject() override = default;

  CExcelApplication* m_app;  // the Excel owns this collection
};

class CCOMAddInObject final : public CAutomationObject<Office::COMAddIn> {
 public:
  CCOMAddInObject(CExcelApplication* app, std::u16string progId);

  STDMETHODIMP get_Application(IDispatch** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP get_Description(BSTR* RHS) override;
  STDMETHODIMP put_Description(BSTR RHS) override;
  STDMETHODIMP get_ProgId(BSTR* RHS) override;
  STDMETHODIMP get_Guid(BSTR* RHS) override;
  STDMETHODIMP get_Connect(VARIANT_BOOL* RHS) override;
  STDMETHODIMP put_Connect(VARIANT_BOOL RHS) override;
  STDMETHODIMP get_Object(IDispatch** RHS) override;
  STDMETHODIMP put_Object(IDispatch* RHS) override;

 protected:
  const char* ObjectName() const override { return "COMAddIn"; }

 private:
  ~CCOMAddInObject() override = default;
  // The add-in's entry; null once Excel quit or the registration is gone.
  struct CAddInEntry* Entry() const;

  Ref<CExcelApplication> m_app;
  std::u16string m_progId;
};

}  // namespace gm::xl
