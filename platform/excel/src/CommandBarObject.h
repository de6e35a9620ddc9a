// One command bar and the collection of its controls.
#pragma once
#include "CommandBarsObject.h"

namespace gm::xl {

// A bar and its collection hold each other by counted reference, and so do a bar and its buttons.
// The collection's Remove and Shutdown cut these cycles by taking the bar out of the list and
// calling Drop, so a bar has to leave through one of them.
class CCommandBarObject final : public CAutomationObject<Office::CommandBar> {
 public:
  CCommandBarObject(CCommandBarsObject* bars, std::u16string name, Office::MsoBarType type,
                    Office::MsoBarPosition position, bool builtIn, bool temporary);

  // m_bars is set in the constructor and not reset, so it can be read on a deleted bar too.
  bool IsLive() const { return !m_deleted && m_bars->IsLive(); }
  const std::u16string& Name() const { return m_name; }
  bool IsBuiltIn() const { return m_builtIn; }
  bool IsTemporary() const { return m_temporary; }
  bool IsVisible() const { return m_visible; }
  CCommandBarsObject& Bars() const { return *m_bars; }
  // List order is the order of the buttons on the bar. Insert and remove through AddButton and
  // RemoveControl, which also look after the button's link back to the bar.
  std::vector<Ref<CCommandBarButtonObject>>& Controls() { return m_controls; }
  // position is 0-based; values past the end append.
  Ref<CCommandBarButtonObject> AddButton(const std::u16string& caption, long id, bool temporary, size_t position);
  // A control that is not on this bar is ignored.
  void RemoveControl(CCommandBarButtonObject* control);
  // The bar is gone: its controls and their sinks with it.
  void Drop();

  STDMETHODIMP get_Application(IDispatch** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP get_BuiltIn(VARIANT_BOOL* RHS) override;
  STDMETHODIMP get_Controls(Office::CommandBarControls** RHS) override;
  STDMETHODIMP raw_Delete() override;
  STDMETHODIMP get_Enabled(VARIANT_BOOL* RHS) override;
  STDMETHODIMP put_Enabled(VARIANT_BOOL RHS) override;
  STDMETHODIMP get_Index(long* RHS) override;
  STDMETHODIMP get_Name(BSTR* RHS) override;
  STDMETHODIMP put_Name(BSTR RHS) override;
  STDMETHODIMP get_Position(enum Office::MsoBarPosition* RHS) override;
  STDMETHODIMP get_Type(enum Office::MsoBarType* RHS) override;
  STDMETHODIMP get_Visible(VARIANT_BOOL* RHS) override;
  STDMETHODIMP put_Visible(VARIANT_BOOL RHS) override;

 protected:
  const char* ObjectName() const override { return "CommandBar"; }

 private:
  ~CCommandBarObject() override = default;

  Ref<CCommandBarsObject> m_bars;
  std::u16string m_name;
  Office::MsoBarType m_type;
  Office::MsoBarPosition m_position;
  bool m_builtIn;
  // Shutdown does not save such a bar.
  bool m_temporary;
  // A bar added by a caller stays hidden until Visible is set.
  bool m_visible = false;
  bool m_enabled = true;
  // Goes from false to true in Drop and is not set back.
  bool m_deleted = false;
  std::vector<Ref<CCommandBarButtonObject>> m_controls;
};

// A view with no state of its own. It may outlive the deletion of its bar, but Add and Item then
// fail.
class CCommandBarControlsObject final : public CAutomationObject<Office::CommandBarControls> {
 public:
  explicit CCommandBarControlsObject(CCommandBarObject* bar);

  STDMETHODIMP get_Application(IDispatch** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP raw_Add(VARIANT Type, VARIANT Id, VARIANT Parameter, VARIANT Before, VARIANT Temporary, Office::CommandBarControl** RHS) override;
  STDMETHODIMP get_Count(long* RHS) override;
  STDMETHODIMP get_Item(VARIANT Index, Office::CommandBarControl** RHS) override;

 protected:
  const char* ObjectName() const override { return "CommandBarControls"; }

 private:
  ~CCommandBarControlsObject() override = default;

  Ref<CCommandBarObject> m_bar;
};

}  // namespace gm::xl
