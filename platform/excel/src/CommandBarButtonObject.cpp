/*
 * Implements a command-bar button as an automation object whose state lives in plain fields, with
 * the bar it belongs to deciding whether it is live. Setters refuse once the bar is gone, while
 * getters that read just the button's own fields still answer. A click checks availability, fires
 * the button's own sinks, goes through the collection to other buttons with the same tag, and then
 * falls to the macro or built-in command unless a sink cancelled it. Save and Load carry the
 * editable state over to a later Excel instance in the process.
 */
#include "CommandBarButtonObject.h"

#include <gm/Utf.h>

#include "ExcelApplication.h"

namespace gm::xl {

// Returns from the enclosing method, so it fits just those that return an HRESULT; it has to come
// before a use of m_bar, which is null after Drop.
#define BUTTON_LIVE_OR_FAIL(member) \
  if (!IsLive()) return FailMethod(member, u"CommandBarButton")

CCommandBarButtonObject::CCommandBarButtonObject(CCommandBarObject* bar, std::u16string caption, long id, bool builtIn,
                                                 bool temporary)
    : m_bar(bar), m_caption(std::move(caption)), m_id(id), m_builtIn(builtIn), m_temporary(temporary),
      m_clicks(this, __uuidof(Office::_CommandBarButtonEvents)) {}

// Resetting m_bar makes IsLive false and breaks the reference cycle between the bar, which holds
// its buttons, and the button, which holds its bar.
void CCommandBarButtonObject::Drop() {
  m_clicks.Drop();
  m_bar.Reset();
}

CCommandBarButtonObject::Snapshot CCommandBarButtonObject::Save() const {
  // The values fill Snapshot by position, so this order must match its declaration; two swapped
  // strings or bools would still compile.
  return {m_caption, m_tag, m_tooltip, m_onAction, m_id, m_faceId, m_style, m_beginGroup, m_visible, m_enabled};
}

// m_builtIn and m_temporary are not part of a snapshot; they keep what the constructor was given.
void CCommandBarButtonObject::Load(const Snapshot& s) {
  m_caption = s.caption;
  m_tag = s.tag;
  m_tooltip = s.tooltip;
  m_onAction = s.onAction;
  m_id = s.id;
  m_faceId = s.faceId;
  m_style = s.style;
  m_beginGroup = s.beginGroup;
  m_visible = s.visible;
  m_enabled = s.enabled;
}

void CCommandBarButtonObject::FireClick(IDispatch* ctrl, bool& cancelDefault) {
  if (!m_clicks.HasSinks()) return;
  // Starts from the caller's value, so when several buttons share a tag a later sink sees what an
  // earlier one decided and can change it.
  VARIANT_BOOL cancel = cancelDefault ? VARIANT_TRUE : VARIANT_FALSE;
  VARIANT args[2];
  // Automation passes arguments last first: args[0] is the by-reference cancel flag and args[1]
  // the clicked control.
  args[0] = MakeEmpty();
  args[0].vt = VT_BOOL | VT_BYREF;
  args[0].pboolVal = &cancel;
  args[1] = MakeObject(ctrl);
  m_clicks.Fire(Office::DISPID_CommandBarButtonClick, args, 2);
  // Releases the variant's hold on the control; args[0] merely points at a local and owns nothing.
  VariantClear(&args[1]);
  cancelDefault = cancel != VARIANT_FALSE;
}

bool CCommandBarButtonObject::Click(std::u16string& error) {
  if (!IsLive()) {
    error = u"The button '" + m_caption + u"' is gone.";
    return false;
  }
  if (!m_visible || !m_bar->IsVisible() || !m_enabled) {
    error = u"The button '" + m_caption + u"' is not available.";
    return false;
  }
  // A sink may delete this button or let go of the last outside reference, so this one keeps the
  // object alive until the method returns.
  Ref<CCommandBarButtonObject> self(this);
  bool cancel = false;
  FireClick(static_cast<Office::_CommandBarButton*>(this), cancel);
  // Checked again since a sink may just have deleted the button, which leaves m_bar null.
  if (IsLive()) m_bar->Bars().FireClickOfTag(this, cancel);
  // A cancelled click skips both this branch and the next and counts as success, as does a custom
  // button with no macro.
  if (!cancel && !m_onAction.empty()) {
    std::fprintf(stderr, "gridmere excel: the button '%s' runs the macro '%s': macros are not supported\n",
                 ToUtf8(m_caption).c_str(), ToUtf8(m_onAction).c_str());
    error = u"The macro '" + m_onAction + u"' cannot be run.";
    return false;
  }
  if (!cancel && m_builtIn) {
    std::fprintf(stderr, "gridmere excel: the built-in command '%s' is not implemented\n", ToUtf8(m_caption).c_str());
    error = u"The command '" + m_caption + u"' is not available here.";
    return false;
  }
  return true;
}

void* CCommandBarButtonObject::QueryMore(REFIID riid) {
  // The result travels as void*, so it must already be the right base pointer; the two bases sit
  // at different addresses in the object.
  if (riid == __uuidof(Office::CommandBarControl)) return static_cast<Office::_CommandBarButton*>(this);
  if (riid == IID_IConnectionPointContainer) return static_cast<IConnectionPointContainer*>(this);
  return nullptr;
}

bool CCommandBarButtonObject::SupportsMore(REFIID riid) const { return riid == __uuidof(Office::CommandBarControl); }

STDMETHODIMP CCommandBarButtonObject::EnumConnectionPoints(IEnumConnectionPoints** ppEnum) {
  if (ppEnum) *ppEnum = nullptr;
  std::fprintf(stderr, "gridmere excel: enumerating event sources is not implemented\n");
  return E_NOTIMPL;
}

STDMETHODIMP CCommandBarButtonObject::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) {
  if (!ppCP) return E_POINTER;
  *ppCP = nullptr;
  if (riid != m_clicks.Events()) return CONNECT_E_NOCONNECTION;
  *ppCP = &m_clicks;
  m_clicks.AddRef();
  return S_OK;
}

STDMETHODIMP CCommandBarButtonObject::get_Application(IDispatch** RHS) {
  BUTTON_LIVE_OR_FAIL(u"Application");
  return m_bar->get_Application(RHS);
}

STDMETHODIMP CCommandBarButtonObject::get_Parent(IDispatch** RHS) {
  BUTTON_LIVE_OR_FAIL(u"Parent");
  return Give<IDispatch>(m_bar.Get(), RHS);
}

STDMETHODIMP CCommandBarButtonObject::get_BeginGroup(VARIANT_BOOL* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = m_beginGroup ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CCommandBarButtonObject::put_BeginGroup(VARIANT_BOOL RHS) {
  BUTTON_LIVE_OR_FAIL(u"BeginGroup");
  m_beginGroup = RHS != VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CCommandBarButtonObject::get_BuiltIn(VARIANT_BOOL* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = m_builtIn ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CCommandBarButtonObject::get_Caption(BSTR* RHS) { return PutText(m_caption, RHS); }

STDMETHODIMP CCommandBarButtonObject::put_Caption(BSTR RHS) {
  BUTTON_LIVE_OR_FAIL(u"Caption");
  // A null BSTR is a valid empty string: SysStringLen gives 0 for it. Taking the length from the
  // BSTR keeps embedded null characters.
  m_caption.assign(RHS ? RHS : u"", SysStringLen(RHS));
  return S_OK;
}

STDMETHODIMP CCommandBarButtonObject::raw_Delete(VARIANT Temporary) {
  (void)Temporary;  // nothing of a deleted control is kept either way
  BUTTON_LIVE_OR_FAIL(u"Delete");
  Ref<CCommandBarButtonObject> self(this);
  m_bar->RemoveControl(this);
  return S_OK;
}

STDMETHODIMP CCommandBarButtonObject::get_Enabled(VARIANT_BOOL* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = m_enabled ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CCommandBarButtonObject::put_Enabled(VARIANT_BOOL RHS) {
  BUTTON_LIVE_OR_FAIL(u"Enabled");
  m_enabled = RHS != VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CCommandBarButtonObject::raw_Execute() {
  BUTTON_LIVE_OR_FAIL(u"Execute");
  std::u16string error;
  // The reason text is dropped here; the caller gets the general Execute failure.
  return Click(error) ? S_OK : FailMethod(u"Execute", u"CommandBarButton");
}

STDMETHODIMP CCommandBarButtonObject::get_Id(long* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = m_id;
  return S_OK;
}

STDMETHODIMP CCommandBarButtonObject::get_Index(long* RHS) {
  if (!RHS) return E_POINTER;
  BUTTON_LIVE_OR_FAIL(u"Index");
  const auto& controls = m_bar->Controls();
  // Positions count from 1: the button at offset 2 in the bar's list answers 3.
  long index = 1;
  for (const Ref<CCommandBarButtonObject>& control : controls) {
    if (control.Get() == this) break;
    ++index;
  }
  *RHS = index;
  return S_OK;
}

STDMETHODIMP CCommandBarButtonObject::get_OnAction(BSTR* RHS) { return PutText(m_onAction, RHS); }

STDMETHODIMP CCommandBarButtonObject::put_OnAction(BSTR RHS) {
  BUTTON_LIVE_OR_FAIL(u"OnAction");
  m_onAction.assign(RHS ? RHS : u"", SysStringLen(RHS));
  return S_OK;
}

STDMETHODIMP CCommandBarButtonObject::get_Tag(BSTR* RHS) { return PutText(m_tag, RHS); }

STDMETHODIMP CCommandBarButtonObject::put_Tag(BSTR RHS) {
  BUTTON_LIVE_OR_FAIL(u"Tag");
  m_tag.assign(RHS ? RHS : u"", SysStringLen(RHS));
  return S_OK;
}

// The caption stands in at read time, so it follows later caption changes, and storing an empty
// tooltip brings it back.
STDMETHODIMP CCommandBarButtonObject::get_TooltipText(BSTR* RHS) { return PutText(m_tooltip.empty() ? m_caption : m_tooltip, RHS); }

STDMETHODIMP CCommandBarButtonObject::put_TooltipText(BSTR RHS) {
  BUTTON_LIVE_OR_FAIL(u"TooltipText");
  m_tooltip.assign(RHS ? RHS : u"", SysStringLen(RHS));
  return S_OK;
}

STDMETHODIMP CCommandBarButtonObject::get_Type(enum Office::MsoControlType* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = Office::msoControlButton;
  return S_OK;
}

STDMETHODIMP CCommandBarButtonObject::get_Visible(VARIANT_BOOL* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = m_visible ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CCommandBarButtonObject::put_Visible(VARIANT_BOOL RHS) {
  BUTTON_LIVE_OR_FAIL(u"Visible");
  m_visible = RHS != VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CCommandBarButtonObject::get_FaceId(long* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = m_faceId;
  return S_OK;
}

STDMETHODIMP CCommandBarButtonObject::put_FaceId(long RHS) {
  BUTTON_LIVE_OR_FAIL(u"FaceId");
  m_faceId = RHS;
  return S_OK;
}

STDMETHODIMP CCommandBarButtonObject::get_Style(enum Office::MsoButtonStyle* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = m_style;
  return S_OK;
}

STDMETHODIMP CCommandBarButtonObject::put_Style(enum Office::MsoButtonStyle RHS) {
  BUTTON_LIVE_OR_FAIL(u"Style");
  // The enum comes from the caller as a bare number; with bounds 0 and 3, both -1 and 4 are
  // refused before m_style changes.
  if (RHS < Office::msoButtonAutomatic || RHS > Office::msoButtonIconAndCaption) return Fail(E_INVALIDARG, u"Invalid procedure call or argument");
  m_style = RHS;
  return S_OK;
}

}  // namespace gm::xl
