// Office's command bars in Excel: the built-in bars, the bars add-ins add (temporary
// ones last until Excel quits; the others come back in the next Excel of the process),
// their buttons with Click events, and the OnUpdate event of the collection.
#pragma once
#include "ConnectionPoint.h"
#include "ExcelObjects.h"

namespace gm::xl {

class CCommandBarObject;
class CCommandBarButtonObject;

class CCommandBarsObject final : public CAutomationObject<Office::_CommandBars, IConnectionPointContainer> {
 public:
  explicit CCommandBarsObject(CExcelApplication* app);

  bool IsLive() const { return m_app != nullptr; }
  const std::vector<Ref<CCommandBarObject>>& Bars() const { return m_bars; }
  void Remove(CCommandBarObject* bar);
  // The built-in button with this id, for controls added by id.
  CCommandBarButtonObject* BuiltinButton(long id) const;
  // A visible button by caption (without its "&") or tag; custom bars first.
  Ref<CCommandBarButtonObject> FindButton(std::u16string_view captionOrTag) const;
  // Fires Click on every button with this tag but the one clicked, as Office does.
  void FireClickOfTag(CCommandBarButtonObject* clicked, bool& cancelDefault);
  void FireOnUpdate();
  // Excel quits: sinks are let go, temporary bars end, the others are kept for the next Excel.
  void Shutdown();

  STDMETHODIMP get_Application(IDispatch** RHS) override;
  STDMETHODIMP get_Parent(IDispatch** RHS) override;
  STDMETHODIMP raw_Add(VARIANT Name, VARIANT Position, VARIANT MenuBar, VARIANT Temporary, Office::CommandBar** RHS) override;
  STDMETHODIMP get_Count(long* RHS) override;
  STDMETHODIMP get_Item(VARIANT Index, Office::CommandBar** RHS) override;
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** ppEnum) override;
  STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override;

 protected:
  const char* ObjectName() const override { return "CommandBars"; }
  void* QueryMore(REFIID riid) override;

 private:
  ~CCommandBarsObject() override = default;
  void AddBuiltins();
  void Restore();

  CExcelApplication* m_app;  // null once Excel quit
  std::vector<Ref<CCommandBarObject>> m_bars;
  CConnectionPoint m_updates;
  bool m_firing = false;
  int m_nextCustom = 1;
};

}  // namespace gm::xl
