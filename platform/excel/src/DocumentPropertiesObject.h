// The built-in document properties of a workbook (title, author, creation date, last
// save time ...), read from the file's core and extended properties.
#pragma once
#include "WorkbookObject.h"

namespace gm::xl {

class CDocumentPropertiesObject final : public CAutomationObject<Office::DocumentProperties> {
 public:
  explicit CDocumentPropertiesObject(CWorkbookObject* book);

  // The property names in Office's order.
  static const std::vector<std::u16string>& BuiltinNames();
  // A property's value; nothing when the workbook has none (Value then fails).
  static std::optional<VARIANT> ValueOf(const CWorkbookObject& book, std::u16string_view name);

  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP get_Item(VARIANT Index, long lcid, Office::DocumentProperty** RHS) override;
  STDMETHODIMP get_Count(long* RHS) override;

 protected:
  const char* ObjectName() const override { return "DocumentProperties"; }

 private:
  ~CDocumentPropertiesObject() override = default;

  Ref<CWorkbookObject> m_book;
};

class CDocumentPropertyObject final : public CAutomationObject<Office::DocumentProperty> {
 public:
  CDocumentPropertyObject(IDispatch* parent, CWorkbookObject* book, std::u16string name);

  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP get_Value(long lcid, VARIANT* RHS) override;
  STDMETHODIMP get_Name(long lcid, BSTR* RHS) override;
  STDMETHODIMP get_Type(long lcid, enum Office::MsoDocProperties* RHS) override;

 protected:
  const char* ObjectName() const override { return "DocumentProperty"; }

 private:
  ~CDocumentPropertyObject() override = default;

  Ref<IDispatch> m_parent;
  Ref<CWorkbookObject> m_book;
  std::u16string m_name;
};

}  // namespace gm::xl
