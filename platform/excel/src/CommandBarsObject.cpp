/*
 * Keeps the list of command bars for one Excel instance, from construction to Shutdown. The
 * constructor puts the built-in bars first and then rebuilds the custom ones saved by an earlier
 * instance in the same process; Shutdown writes that saved list and takes the bars apart. In
 * between, callers add and look up bars, and a click on a tagged button is spread here to the
 * others with its tag. After Shutdown m_app is null, and Application, Add and Item report a
 * disconnect.
 */
#include "CommandBarsObject.h"

#include "CommandBarButtonObject.h"
#include "ExcelApplication.h"

#include <gm/Utf.h>

#include <algorithm>
#include <string>

namespace gm::xl {
namespace {

struct BarSnapshot {
  std::u16string name;
  Office::MsoBarPosition position;
  bool visible;
  std::vector<CCommandBarButtonObject::Snapshot> buttons;
};

// Custom bars that are not temporary outlive their Excel, as Office keeps them in the
// user's toolbar file; here they last for the process.
std::vector<BarSnapshot>& SavedBars() {
  // Allocated once and not freed, so no destructor runs at process exit while something may still
  // use the list.
  static auto* bars = new std::vector<BarSnapshot>;
  return *bars;
}

struct BuiltinControl {
  const char16_t* caption;
  long id;
  long faceId;
};

struct BuiltinBar {
  const char16_t* name;
  Office::MsoBarType type;
  Office::MsoBarPosition position;
  bool visible;
  std::vector<BuiltinControl> buttons;
};

const std::vector<BuiltinBar>& Builtins() {
  // Ids may repeat across bars: 3 and 23 stand on both Standard and File. BuiltinButton takes the
  // first in bar order.
  static const std::vector<BuiltinBar> bars = {
      {u"Worksheet Menu Bar", Office::msoBarTypeMenuBar, Office::msoBarTop, true, {}},
      {u"Standard", Office::msoBarTypeNormal, Office::msoBarTop, true,
       {{u"&New", 2520, 2520}, {u"&Open...", 23, 23}, {u"&Save", 3, 3}, {u"&Print", 2521, 2521}}},
      {u"Formatting", Office::msoBarTypeNormal, Office::msoBarTop, true,
       {{u"&Bold", 113, 113}, {u"&Italic", 114, 114}, {u"&Underline", 115, 115}}},
      {u"File", Office::msoBarTypePopup, Office::msoBarPopup, false,
       {{u"&New...", 18, 18}, {u"&Open...", 23, 23}, {u"&Close", 106, 106}, {u"&Save", 3, 3}, {u"Save &As...", 748, 748}}},
  };
  return bars;
}

std::u16string WithoutAccelerator(std::u16string_view caption) {
  std::u16string plain;
  // Drops each ampersand: "Save &As..." becomes "Save As...".
  for (char16_t c : caption)
    if (c != u'&') plain += c;
  return plain;
}

}  // namespace

CCommandBarsObject::CCommandBarsObject(CExcelApplication* app) : m_app(app), m_updates(this, __uuidof(Office::_CommandBarsEvents)) {
  // Built-ins go in first, so their starting index numbers do not depend on how many bars were
  // saved.
  AddBuiltins();
  Restore();
}

void CCommandBarsObject::AddBuiltins() {
  for (const BuiltinBar& builtin : Builtins()) {
    auto bar = MakeRef<CCommandBarObject>(this, builtin.name, builtin.type, builtin.position, true, false);
    bar->put_Visible(builtin.visible ? VARIANT_TRUE : VARIANT_FALSE);
    for (const BuiltinControl& button : builtin.buttons) {
      Ref<CCommandBarButtonObject> control = bar->AddButton(button.caption, button.id, false, bar->Controls().size());
      control->put_FaceId(button.faceId);
    }
    m_bars.push_back(bar);
  }
}

void CCommandBarsObject::Restore() {
  // The saved list is read, not emptied; it stays until a Shutdown replaces it.
  for (const BarSnapshot& saved : SavedBars()) {
    auto bar = MakeRef<CCommandBarObject>(this, saved.name, Office::msoBarTypeNormal, saved.position, false, false);
    // Load overwrites what AddButton set and fills in the rest. The button is made as not
    // temporary, so the next Shutdown saves it again.
    for (const CCommandBarButtonObject::Snapshot& button : saved.buttons)
      bar->AddButton(button.caption, button.id, false, bar->Controls().size())->Load(button);
    bar->put_Visible(saved.visible ? VARIANT_TRUE : VARIANT_FALSE);
    m_bars.push_back(bar);
  }
}

void CCommandBarsObject::Remove(CCommandBarObject* bar) {
  auto it = std::find_if(m_bars.begin(), m_bars.end(), [&](const Ref<CCommandBarObject>& b) { return b.Get() == bar; });
  if (it == m_bars.end()) return;
  Ref<CCommandBarObject> removed = *it;
  m_bars.erase(it);
  removed->Drop();
}

// Gives a plain pointer that holds no reference, or null if no button on a built-in bar has the
// id.
CCommandBarButtonObject* CCommandBarsObject::BuiltinButton(long id) const {
  for (const Ref<CCommandBarObject>& bar : m_bars)
    if (bar->IsBuiltIn())
      for (const Ref<CCommandBarButtonObject>& button : bar->Controls())
        if (button->Id() == id) return button.Get();
  return nullptr;
}

Ref<CCommandBarButtonObject> CCommandBarsObject::FindButton(std::u16string_view captionOrTag) const {
  // Two passes put custom bars before built-in ones: a custom button "Save" is found ahead of
  // "&Save" on Standard.
  for (bool builtIn : {false, true})
    for (const Ref<CCommandBarObject>& bar : m_bars) {
      if (bar->IsBuiltIn() != builtIn) continue;
      // Captions are compared without ampersands, tags exactly; the empty-tag test keeps an empty
      // search text from matching untagged buttons by tag.
      for (const Ref<CCommandBarButtonObject>& button : bar->Controls())
        if (SameName(WithoutAccelerator(button->Caption()), WithoutAccelerator(captionOrTag)) ||
            (!button->Tag().empty() && button->Tag() == captionOrTag))
          return button;
    }
  return nullptr;
}

void CCommandBarsObject::FireClickOfTag(CCommandBarButtonObject* clicked, bool& cancelDefault) {
  // Without this, a click on an untagged button would reach the other untagged buttons.
  if (clicked->Tag().empty()) return;
  // Sinks may add or delete bars and buttons, so the matches are gathered with references before
  // the first one fires.
  std::vector<Ref<CCommandBarButtonObject>> sameTag;
  for (const Ref<CCommandBarObject>& bar : m_bars)
    for (const Ref<CCommandBarButtonObject>& button : bar->Controls())
      if (button.Get() != clicked && button->Tag() == clicked->Tag()) sameTag.push_back(button);
  // Sinks receive the clicked button, not the one they are attached to, and share one cancel flag.
  for (const Ref<CCommandBarButtonObject>& button : sameTag)
    button->FireClick(static_cast<Office::_CommandBarButton*>(clicked), cancelDefault);
}

void CCommandBarsObject::FireOnUpdate() {
  // m_firing stops an update raised from inside a sink from firing the event again.
  if (m_firing || !m_updates.HasSinks()) return;
  m_firing = true;
  // Keeps the collection alive so that m_firing can still be cleared if a sink releases the last
  // other reference.
  Ref<CCommandBarsObject> self(this);
  m_updates.Fire(Office::DISPID_CommandBarsOnUpdate, nullptr, 0);
  m_firing = false;
}

void CCommandBarsObject::Shutdown() {
  // Saving comes before the drops, which empty the bars' button lists.
  std::vector<BarSnapshot> saved;
  for (const Ref<CCommandBarObject>& bar : m_bars) {
    if (bar->IsBuiltIn() || bar->IsTemporary()) continue;
    BarSnapshot snapshot{bar->Name(), Office::msoBarFloating, bar->IsVisible(), {}};
    for (const Ref<CCommandBarButtonObject>& button : bar->Controls())
      if (!button->IsTemporary()) snapshot.buttons.push_back(button->Save());
    saved.push_back(snapshot);
  }
  // Replaces the earlier list as a whole, so a custom bar deleted in this session is not restored
  // in the next.
  SavedBars() = saved;
  m_updates.Drop();
  std::vector<Ref<CCommandBarObject>> bars;
  // Emptying m_bars also ends the cycle in which bars and collection hold each other.
  bars.swap(m_bars);
  for (const Ref<CCommandBarObject>& bar : bars) bar->Drop();
  m_app = nullptr;
}

void* CCommandBarsObject::QueryMore(REFIID riid) {
  return riid == IID_IConnectionPointContainer ? static_cast<IConnectionPointContainer*>(this) : nullptr;
}

STDMETHODIMP CCommandBarsObject::EnumConnectionPoints(IEnumConnectionPoints** ppEnum) {
  if (ppEnum) *ppEnum = nullptr;
  std::fprintf(stderr, "gridmere excel: enumerating event sources is not implemented\n");
  return E_NOTIMPL;
}

STDMETHODIMP CCommandBarsObject::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) {
  if (!ppCP) return E_POINTER;
  *ppCP = nullptr;
  if (riid != m_updates.Events()) return CONNECT_E_NOCONNECTION;
  *ppCP = &m_updates;
  m_updates.AddRef();
  return S_OK;
}

STDMETHODIMP CCommandBarsObject::get_Application(IDispatch** RHS) {
  if (!m_app) return FailDisconnected();
  return Give<IDispatch>(m_app, RHS);
}

STDMETHODIMP CCommandBarsObject::get_Parent(IDispatch** RHS) { return get_Application(RHS); }

STDMETHODIMP CCommandBarsObject::raw_Add(VARIANT Name, VARIANT Position, VARIANT MenuBar, VARIANT Temporary,
                                         Office::CommandBar** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_app) return FailDisconnected();
  std::u16string name;
  // The counter moves on even if the name is refused below: at 3 it gives "Custom 3" and goes to
  // 4.
  if (IsMissing(Name)) name = u"Custom " + FromUtf8(std::to_string(m_nextCustom++));
  else if (!VariantText(Name, name) || name.empty()) return Fail(E_INVALIDARG, u"Invalid procedure call or argument");
  // A name already in use is refused, since Item finds bars by name.
  for (const Ref<CCommandBarObject>& bar : m_bars)
    if (SameName(bar->Name(), name)) return Fail(E_INVALIDARG, u"Invalid procedure call or argument");
  std::optional<long> position;
  // The range, 0 to msoBarMenuBar (6), is checked before the cast to the enum, so 7 is refused;
  // with no position given the bar floats.
  if (!OptionalLong(Position, position) || (position && (*position < 0 || *position > Office::msoBarMenuBar)))
    return Fail(E_INVALIDARG, u"Invalid procedure call or argument");
  bool menuBar = OptionalBool(MenuBar, false);
  auto bar = MakeRef<CCommandBarObject>(this, name, menuBar ? Office::msoBarTypeMenuBar : Office::msoBarTypeNormal,
                                        static_cast<Office::MsoBarPosition>(position ? *position : long{Office::msoBarFloating}),
                                        false, OptionalBool(Temporary, false));
  m_bars.push_back(bar);
  return bar.CopyTo(RHS);
}

STDMETHODIMP CCommandBarsObject::get_Count(long* RHS) {
  if (!RHS) return E_POINTER;
  *RHS = static_cast<long>(m_bars.size());
  return S_OK;
}

STDMETHODIMP CCommandBarsObject::get_Item(VARIANT Index, Office::CommandBar** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  if (!m_app) return FailDisconnected();
  VARIANT plain = MakeEmpty();
  VariantCopyInd(&plain, &Index);
  std::u16string name;
  std::optional<long> number;
  Ref<CCommandBarObject> found;
  // Text is a name even when it looks like a number; numbers run from 1, so 2 takes m_bars[1].
  if (plain.vt == VT_BSTR && VariantText(plain, name)) {
    for (const Ref<CCommandBarObject>& bar : m_bars)
      if (SameName(bar->Name(), name)) found = bar;
  } else if (OptionalLong(plain, number) && number && *number >= 1 && static_cast<size_t>(*number) <= m_bars.size()) {
    found = m_bars[static_cast<size_t>(*number) - 1];
  }
  // Cleared before the test so that both ways out free the copy.
  VariantClear(&plain);
  if (!found) return Fail(E_INVALIDARG, u"Invalid procedure call or argument");
  return found.CopyTo(RHS);
}

}  // namespace gm::xl
