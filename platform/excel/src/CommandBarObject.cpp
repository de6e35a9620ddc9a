/*
 * Implements one command bar and the collection object through which callers count, look up and
 * add its buttons. The bar owns the ordered button list; the collection holds just a reference to
 * the bar, so it sees changes made elsewhere at once. Deleting a button or a bar takes it out of
 * its owner's list first and then drops it, after which its live checks fail for anyone still
 * holding it. Positions are 1-based for callers and 0-based inside.
 */
#include "CommandBarObject.h"

#include "CommandBarButtonObject.h"
#include "ExcelApplication.h"

#include <algorithm>

namespace gm::xl {

#define BAR_LIVE_OR_FAIL(member) \
  if (!IsLive()) return FailMethod(member, u"CommandBar")

CCommandBarObject::CCommandBarObject(CCommandBarsObject* bars, std::u16string name, Office::MsoBarType type,
                                     Office::MsoBarPosition position, bool builtIn, bool temporary)
    : m_bars(bars), m_name(std::move(name)), m_type(type), m_position(position), m_builtIn(builtIn), m_temporary(temporary) {}

// position is 0-based and clamped to the end: with 3 buttons, 9 becomes 3 and appends. The new
// button takes its built-in flag from the bar, not from the id.
Ref<CCommandBarButtonObject> CCommandBarObject::AddButton(const std::u16string& caption, long id, bool temporary, size_t position) {
  auto button = MakeRef<CCommandBarButtonObject>(this, caption, id, m_builtIn, temporary);
  m_controls.insert(m_controls.begin() + static_cast<std::ptrdiff_t>(std::min(position, m_controls.size())), button);
  return button;
}

void CCommandBarObject::RemoveControl(CCommandBarButtonObject* control) {
  auto it = std::find_if(m_controls.begin(), m_controls.end(), [&](const Ref<CCommandBarButtonObject>& c) { return c.Get() == control; });
  if (it == m_controls.end()) return;
  // Holds the button past the erase, which may release the last other reference, so that Drop
  // still has an object to work on.
  Ref<CCommandBarButtonObject> removed = *it;
  m_controls.erase(it);
  removed->Drop();
}

void CCommandBarObject::Drop() {
  m_deleted = true;
  std::vector<Ref<CCommandBarButtonObject>> controls;
  // The list is emptied before the buttons are dropped, so code that runs during a drop and
  // touches m_controls cannot disturb this loop.
  controls.swap(m_controls);
  for (const Ref<CCommandBarButtonObject>& control : controls) control->Drop();
}

// m_bars is kept after deletion, so this and Parent need no live check.
STDMETHODIMP CCommandBarObject::get_Application(IDispatch** RHS) { return m_bars->get_Application(RHS); }
STDMETHODIMP CCommandBarObject::get_Parent(IDispatch** RHS) { return Give<IDispatch>(m_bars.Get(), RHS); }

STDMETHODIMP CCommandBarObject::get_BuiltIn(VARIANT_BOOL* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = m_builtIn ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CCommandBarObject::get_Controls(Office::CommandBarControls** RHS) {
  BAR_LIVE_OR_FAIL(u"Controls");
  // Makes a new object on each call; nothing is lost, as the buttons live in the bar.
  return MakeRef<CCommandBarControlsObject>(this).CopyTo(RHS);
}

STDMETHODIMP CCommandBarObject::raw_Delete() {
  BAR_LIVE_OR_FAIL(u"Delete");
  if (m_builtIn) return FailMethod(u"Delete", u"CommandBar");
  // Remove gives up the collection's reference; this one keeps the bar alive until the method
  // returns.
  Ref<CCommandBarObject> self(this);
  m_bars->Remove(this);
  return S_OK;
}

STDMETHODIMP CCommandBarObject::get_Enabled(VARIANT_BOOL* RHS) {
  if (!RHS) return E_POINTER;
  BAR_LIVE_OR_FAIL(u"Enabled");
  *RHS = m_enabled ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CCommandBarObject::put_Enabled(VARIANT_BOOL RHS) {
  BAR_LIVE_OR_FAIL(u"Enabled");
  m_enabled = RHS != VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CCommandBarObject::get_Index(long* RHS) {
  if (!RHS) return E_POINTER;
  BAR_LIVE_OR_FAIL(u"Index");
  const auto& bars = m_bars->Bars();
  // The answer is the offset in the collection's list plus 1: the third bar has offset 2 and
  // answers 3.
  auto it = std::find_if(bars.begin(), bars.end(), [&](const Ref<CCommandBarObject>& b) { return b.Get() == this; });
  *RHS = static_cast<long>(it - bars.begin()) + 1;
  return S_OK;
}

STDMETHODIMP CCommandBarObject::get_Name(BSTR* RHS) {
  BAR_LIVE_OR_FAIL(u"Name");
  return PutText(m_name, RHS);
}

STDMETHODIMP CCommandBarObject::put_Name(BSTR RHS) {
  BAR_LIVE_OR_FAIL(u"Name");
  if (m_builtIn) return FailMethod(u"Name", u"CommandBar");
  m_name.assign(RHS ? RHS : u"", SysStringLen(RHS));
  return S_OK;
}

STDMETHODIMP CCommandBarObject::get_Position(enum Office::MsoBarPosition* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = m_position;
  return S_OK;
}

STDMETHODIMP CCommandBarObject::get_Type(enum Office::MsoBarType* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = m_type;
  return S_OK;
}

STDMETHODIMP CCommandBarObject::get_Visible(VARIANT_BOOL* RHS) {
  if (!RHS) return E_POINTER;
  BAR_LIVE_OR_FAIL(u"Visible");
  *RHS = m_visible ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CCommandBarObject::put_Visible(VARIANT_BOOL RHS) {
  BAR_LIVE_OR_FAIL(u"Visible");
  // Setting false on a popup still succeeds, as AddBuiltins does for its popup bar.
  if (m_type == Office::msoBarTypePopup && RHS) return FailMethod(u"Visible", u"CommandBar");  // a popup shows only as a menu
  m_visible = RHS != VARIANT_FALSE;
  return S_OK;
}

CCommandBarControlsObject::CCommandBarControlsObject(CCommandBarObject* bar) : m_bar(bar) {}

STDMETHODIMP CCommandBarControlsObject::get_Application(IDispatch** RHS) { return m_bar->get_Application(RHS); }
STDMETHODIMP CCommandBarControlsObject::get_Parent(IDispatch** RHS) { return Give<IDispatch>(m_bar.Get(), RHS); }

STDMETHODIMP CCommandBarControlsObject::raw_Add(VARIANT Type, VARIANT Id, VARIANT Parameter, VARIANT Before,
                                                VARIANT Temporary, Office::CommandBarControl** RHS) {
  (void)Parameter;  // kept by the control for its own use in Office; nothing reads it here
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_bar->IsLive()) return FailMethod(u"Add", u"CommandBarControls");
  std::optional<long> type, id, before;
  if (!OptionalLong(Type, type) || !OptionalLong(Id, id) || !OptionalLong(Before, before))
    return Fail(E_INVALIDARG, u"Invalid procedure call or argument");
  if (type && *type != Office::msoControlButton) {
    std::fprintf(stderr, "gridmere excel: command-bar controls of type %ld are not implemented\n", *type);
    return Fail(E_NOTIMPL, u"Only buttons can be added to command bars here.");
  }
  size_t position = m_bar->Controls().size();
  if (before) {
    // Before may name the place after the last button: with 4 buttons, 2 gives offset 1, 5 appends
    // at offset 4, and 0 or 6 is refused.
    if (*before < 1 || static_cast<size_t>(*before) > position + 1) return Fail(E_INVALIDARG, u"Invalid procedure call or argument");
    position = static_cast<size_t>(*before) - 1;
  }
  // A built-in id copies that command's button; others make a custom button (id 1).
  CCommandBarButtonObject* builtin = id && *id != 1 ? m_bar->Bars().BuiltinButton(*id) : nullptr;
  // An unknown id falls back to a custom button: Id 3 gives "&Save" with id 3, while Id 999 gives
  // "Custom" with id 1.
  Ref<CCommandBarButtonObject> button =
      m_bar->AddButton(builtin ? builtin->Caption() : u"Custom", builtin ? *id : 1, OptionalBool(Temporary, false), position);
  return Give<Office::CommandBarControl>(static_cast<Office::_CommandBarButton*>(button.Get()), RHS);
}

// Needs no live check: a deleted bar has an empty list and answers 0.
STDMETHODIMP CCommandBarControlsObject::get_Count(long* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = static_cast<long>(m_bar->Controls().size());
  return S_OK;
}

STDMETHODIMP CCommandBarControlsObject::get_Item(VARIANT Index, Office::CommandBarControl** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_bar->IsLive()) return FailMethod(u"Item", u"CommandBarControls");
  VARIANT plain = MakeEmpty();
  // Follows a by-reference argument to its value and makes a copy, which has to be cleared on the
  // way out.
  VariantCopyInd(&plain, &Index);
  std::u16string caption;
  std::optional<long> number;
  CCommandBarButtonObject* found = nullptr;
  auto& controls = m_bar->Controls();
  // Text is matched against captions, so the string "2" does not mean the second button. The loop
  // runs to the end, so the last of several equal captions is taken.
  if (plain.vt == VT_BSTR && VariantText(plain, caption)) {
    for (const Ref<CCommandBarButtonObject>& control : controls)
      if (SameName(control->Caption(), caption)) found = control.Get();
  } else if (OptionalLong(plain, number) && number && *number >= 1 && static_cast<size_t>(*number) <= controls.size()) {
    found = controls[static_cast<size_t>(*number) - 1].Get();
  }
  VariantClear(&plain);
  if (!found) return Fail(E_INVALIDARG, u"Invalid procedure call or argument");
  return Give<Office::CommandBarControl>(static_cast<Office::_CommandBarButton*>(found), RHS);
}

}  // namespace gm::xl
