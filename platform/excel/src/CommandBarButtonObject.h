// A button on a command bar: its properties and its Click event.
#pragma once
#include "CommandBarObject.h"

namespace gm::xl {

// Counted references can keep a button alive after it is deleted, so a holder may still have one
// that IsLive reports as dead. The bar creates it through AddButton and ends its use through Drop.
class CCommandBarButtonObject final : public CAutomationObject<Office::_CommandBarButton, IConnectionPointContainer> {
 public:
  CCommandBarButtonObject(CCommandBarObject* bar, std::u16string caption, long id, bool builtIn, bool temporary);

  // Depends on the whole chain: button to bar, bar to collection. The null test comes first
  // because Drop clears m_bar.
  bool IsLive() const { return m_bar && m_bar->IsLive(); }
  const std::u16string& Caption() const { return m_caption; }
  const std::u16string& Tag() const { return m_tag; }
  bool IsVisible() const { return m_visible; }
  bool IsEnabled() const { return m_enabled; }
  bool IsTemporary() const { return m_temporary; }
  long Id() const { return m_id; }
  // Null after Drop; adds no reference, so a caller that keeps the bar must take its own.
  CCommandBarObject* Bar() const { return m_bar.Get(); }
  // A person clicks the button: Click to its sinks (and those of buttons with its tag);
  // false with the reason when the button cannot be clicked.
  bool Click(std::u16string& error);
  // Fires this button's Click sinks for a click on ctrl.
  void FireClick(IDispatch* ctrl, bool& cancelDefault);
  // Called by the bar once the button is out of its list; nothing sets m_bar again, so this cannot
  // be undone.
  void Drop();

  // What survives the end of an Excel instance. Save fills it by position, so a new field has to
  // be added there and in Load as well.
  struct Snapshot {
    std::u16string caption, tag, tooltip, onAction;
    long id, faceId;
    Office::MsoButtonStyle style;
    bool beginGroup, visible, enabled;
  };
  Snapshot Save() const;
  void Load(const Snapshot& snapshot);

  STDMETHODIMP get_Application(IDispatch** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP get_BeginGroup(VARIANT_BOOL* RHS) override;
  STDMETHODIMP put_BeginGroup(VARIANT_BOOL RHS) override;
  STDMETHODIMP get_BuiltIn(VARIANT_BOOL* RHS) override;
  STDMETHODIMP get_Caption(BSTR* RHS) override;
  STDMETHODIMP put_Caption(BSTR RHS) override;
  STDMETHODIMP raw_Delete(VARIANT Temporary) override;
  STDMETHODIMP get_Enabled(VARIANT_BOOL* RHS) override;
  STDMETHODIMP put_Enabled(VARIANT_BOOL RHS) override;
  STDMETHODIMP raw_Execute() override;
  STDMETHODIMP get_Id(long* RHS) override;
  STDMETHODIMP get_Index(long* RHS) override;
  STDMETHODIMP get_OnAction(BSTR* RHS) override;
  STDMETHODIMP put_OnAction(BSTR RHS) override;
  STDMETHODIMP get_Tag(BSTR* RHS) override;
  STDMETHODIMP put_Tag(BSTR RHS) override;
  STDMETHODIMP get_TooltipText(BSTR* RHS) override;
  STDMETHODIMP put_TooltipText(BSTR RHS) override;
  STDMETHODIMP get_Type(enum Office::MsoControlType* RHS) override;
  STDMETHODIMP get_Visible(VARIANT_BOOL* RHS) override;
  STDMETHODIMP put_Visible(VARIANT_BOOL RHS) override;
  STDMETHODIMP get_FaceId(long* RHS) override;
  STDMETHODIMP put_FaceId(long RHS) override;
  STDMETHODIMP get_Style(enum Office::MsoButtonStyle* RHS) override;
  STDMETHODIMP put_Style(enum Office::MsoButtonStyle RHS) override;
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** ppEnum) override;
  STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override;

 protected:
  const char* ObjectName() const override { return "CommandBarButton"; }
  void* QueryMore(REFIID riid) override;
  bool SupportsMore(REFIID riid) const override;

 private:
  ~CCommandBarButtonObject() override = default;

  Ref<CCommandBarObject> m_bar;  // null once the button is deleted
  std::u16string m_caption;
  std::u16string m_tag;
  std::u16string m_tooltip;
  std::u16string m_onAction;
  // 1 for a custom button, otherwise the id of a built-in command.
  long m_id;
  long m_faceId = 0;
  Office::MsoButtonStyle m_style = Office::msoButtonAutomatic;
  // Taken from the bar in AddButton; an uncancelled click on such a button fails, since no command
  // stands behind it.
  bool m_builtIn;
  // Makes Shutdown leave the button out of the saved bar.
  bool m_temporary;
  bool m_beginGroup = false;
  bool m_visible = true;
  bool m_enabled = true;
  // Handed out by FindConnectionPoint, fired by FireClick and dropped together with the link to
  // the bar.
  CConnectionPoint m_clicks;
};

}  // namespace gm::xl
