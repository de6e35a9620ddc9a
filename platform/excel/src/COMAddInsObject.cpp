/*
 * Exposes the application's add-in entries as a COM collection and as single add-in objects. The
 * collection finds an entry by ProgID or one-based number, then creates an object that holds only
 * the ProgID. That object looks its entry up again on each call that needs it, so it keeps no
 * pointer into the entry list. Connecting and disconnecting are passed on to the add-in host.
 */
#include "COMAddInsObject.h"

#include "AddInHost.h"

namespace gm::xl {

CCOMAddInsObject::CCOMAddInsObject(CExcelApplication* app) : m_app(app) {}

STDMETHODIMP CCOMAddInsObject::get_Application(IDispatch** RHS) { return Give<IDispatch>(m_app, RHS); }
STDMETHODIMP CCOMAddInsObject::get_Parent(IDispatch** RHS) { return Give<IDispatch>(m_app, RHS); }

STDMETHODIMP CCOMAddInsObject::raw_Item(VARIANT* Index, Office::COMAddIn** RHS) {
  if (!RHS || !Index) return E_POINTER;
  *RHS = nullptr;
  if (!m_app->IsRunning()) return FailDisconnected();
  std::vector<CAddInEntry>& entries = m_app->AddIns().Entries();
  VARIANT plain = MakeEmpty();
  // Follows a by-reference VARIANT, as script callers may pass, to its value. The result is a copy
  // owned here, so it is cleared below before either return.
  VariantCopyInd(&plain, Index);
  std::u16string name;
  std::optional<long> number;
  const CAddInEntry* found = nullptr;
  // A string is tried only as a name: the text "2" is looked up as a ProgID, while the number 2
  // picks the second entry.
  if (plain.vt == VT_BSTR && VariantText(plain, name)) {
    found = m_app->AddIns().Find(name);
  } else if (OptionalLong(plain, number) && number && *number >= 1 && static_cast<size_t>(*number) <= entries.size()) {
    found = &entries[static_cast<size_t>(*number) - 1];
  }
  VariantClear(&plain);
  if (!found) return Fail(DISP_E_BADINDEX, u"Index out of bounds.");
  return MakeRef<CCOMAddInObject>(m_app, found->progId).CopyTo(RHS);
}

STDMETHODIMP CCOMAddInsObject::get_Count(long* RHS) {
  if (!RHS) return E_POINTER;
  if (!m_app->IsRunning()) return FailDisconnected();
  *RHS = static_cast<long>(m_app->AddIns().Entries().size());
  return S_OK;
}

STDMETHODIMP CCOMAddInsObject::raw_Update() {
  if (!m_app->IsRunning()) return FailDisconnected();
  m_app->AddIns().Refresh();
  return S_OK;
}

CCOMAddInObject::CCOMAddInObject(CExcelApplication* app, std::u16string progId) : m_app(app), m_progId(std::move(progId)) {}

// Null covers both an Excel that has quit and a ProgID no longer listed, so callers report both as
// disconnected.
CAddInEntry* CCOMAddInObject::Entry() const { return m_app->IsRunning() ? m_app->AddIns().Find(m_progId) : nullptr; }

// Declares the entry pointer and returns from the enclosing method when there is none, so it fits
// only in methods that return an HRESULT.
#define ENTRY_OR_FAIL(name)                  \
  CAddInEntry* name = Entry();               \
  if (!name) return FailDisconnected()

STDMETHODIMP CCOMAddInObject::get_Application(IDispatch** RHS) { return m_app.CopyTo(RHS); }

STDMETHODIMP CCOMAddInObject::get_Parent(IDispatch** RHS) {
  if (!m_app->IsRunning()) return FailDisconnected();
  Office::COMAddIns* collection = nullptr;
  HRESULT hr = m_app->AddIns().Collection(&collection);
  if (RHS) *RHS = collection;
  return hr;
}

STDMETHODIMP CCOMAddInObject::get_Description(BSTR* RHS) {
  ENTRY_OR_FAIL(entry);
  return PutText(entry->description, RHS);
}

STDMETHODIMP CCOMAddInObject::put_Description(BSTR RHS) {
  ENTRY_OR_FAIL(entry);
  // A null BSTR is a valid empty string: SysStringLen gives 0 for it, and the literal spares
  // assign a null pointer. Taking the length from the BSTR keeps embedded zeros.
  entry->description.assign(RHS ? RHS : u"", SysStringLen(RHS));
  return S_OK;
}

STDMETHODIMP CCOMAddInObject::get_ProgId(BSTR* RHS) { return PutText(m_progId, RHS); }

STDMETHODIMP CCOMAddInObject::get_Guid(BSTR* RHS) {
  CLSID clsid;
  // A ProgID without a registered class gives an empty text and not an error.
  if (FAILED(CLSIDFromProgID(m_progId.c_str(), &clsid))) return PutText(u"", RHS);
  // A GUID in braces has 38 characters; the 39th is the terminator.
  WCHAR text[39];
  StringFromGUID2(clsid, text, 39);
  return PutText(text, RHS);
}

STDMETHODIMP CCOMAddInObject::get_Connect(VARIANT_BOOL* RHS) {
  if (!RHS) return E_POINTER;
  ENTRY_OR_FAIL(entry);
  *RHS = entry->connected ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CCOMAddInObject::put_Connect(VARIANT_BOOL RHS) {
  ENTRY_OR_FAIL(entry);
  bool connect = RHS != VARIANT_FALSE;
  // Setting the present state again succeeds without calling the add-in host.
  if (connect == entry->connected) return S_OK;
  return connect ? m_app->AddIns().Connect(*entry, AddInDesignerObjects::ext_cm_AfterStartup)
                 : m_app->AddIns().Disconnect(*entry, AddInDesignerObjects::ext_dm_UserClosed);
}

STDMETHODIMP CCOMAddInObject::get_Object(IDispatch** RHS) {
  if (!RHS) return E_POINTER;
  *RHS = nullptr;
  ENTRY_OR_FAIL(entry);
  // An add-in that has published nothing gives a null pointer with S_OK.
  return entry->published.CopyTo(RHS);
}

STDMETHODIMP CCOMAddInObject::put_Object(IDispatch* RHS) {
  ENTRY_OR_FAIL(entry);
  // The new object is counted before the assignment releases the old one, so setting the same
  // object again is harmless; null withdraws it.
  entry->published = Ref<IDispatch>(RHS);
  return S_OK;
}

}  // namespace gm::xl
