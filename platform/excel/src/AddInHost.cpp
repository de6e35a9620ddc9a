/*
 * Keeps a list of registered COM add-ins in step with the registry and drives each one through its
 * connection, ribbon callbacks and disconnection. LoadAtStartup fills the list through Refresh and
 * passes the chosen entries to Connect, which goes on to LoadRibbon; ribbon calls go through
 * CallBack by name. Add-in code runs inside these calls and may cause the list to be rebuilt, so
 * methods carry a ProgID or a counted reference across such a call and look the entry up again
 * with Find. At shut-down, BeginShutdown is meant to come before DisconnectAll, because it reaches
 * only add-ins that are still connected.
 */
#include "AddInHost.h"

#include <gm/ConsoleLines.h>
#include <gm/Utf.h>
#include <tchar.h>
#include <windows.h>

#include "COMAddInsObject.h"
#include "ExcelApplication.h"
#include "RibbonControlObject.h"
#include "WindowObject.h"
#include "WorkbookObject.h"

#include <algorithm>
#include <cstdio>

namespace gm::xl {
namespace {

// Handed to GetCustomUI, so that an add-in serving several Office programs can return the markup
// meant for Excel.
constexpr const char16_t* kRibbonId = u"Microsoft.Excel.Workbook";

// Joins the system's message with the code in hex: E_FAIL ends in "(0x80004005)". The ten
// characters and their terminator fit the 16-byte buffer.
std::string HresultText(HRESULT hr) {
  _com_error error(hr);
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
  return ToUtf8(error.ErrorMessage()) + " (" + code + ")";
}

// Asks for the size first, then for the data. Only REG_SZ is accepted, and text stays untouched on
// failure, which lets Refresh try a second value name.
bool ReadText(HKEY key, const char16_t* name, std::u16string& text) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) return false;
  // The size is in bytes and may or may not include a terminator, so one spare unit is added.
  // "Abc" stored with its terminator is 8 bytes: the buffer gets 5 units, the read returns 8
  // bytes, the resize leaves 4 units and the trimming leaves 3.
  std::u16string buffer(size / sizeof(WCHAR) + 1, u'\0');
  DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(WCHAR));
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &bytes) != ERROR_SUCCESS) return false;
  buffer.resize(bytes / sizeof(WCHAR));
  while (!buffer.empty() && buffer.back() == u'\0') buffer.pop_back();
  text = buffer;
  return true;
}

// Office hands every event an empty array of VARIANTs for its custom argument.
class CCustomArray {
 public:
  // The creation can fail and return null, which is why the destructor tests the pointer.
  CCustomArray() : m_array(SafeArrayCreateVector(VT_VARIANT, 0, 0)) {}
  ~CCustomArray() {
    if (m_array) SafeArrayDestroy(m_array);
  }
  // A copy would destroy the same array a second time.
  CCustomArray(const CCustomArray&) = delete;
  CCustomArray& operator=(const CCustomArray&) = delete;
  SAFEARRAY** Address() { return &m_array; }

 private:
  SAFEARRAY* m_array;
};

}  // namespace

// The application is held by a plain pointer and must outlive the host.
CAddInHost::CAddInHost(CExcelApplication* app) : m_app(app) {}

// Sends no OnDisconnection; add-ins hear of the end only through Disconnect or DisconnectAll.
CAddInHost::~CAddInHost() = default;

void CAddInHost::Report(CAddInEntry& entry, const std::string& why) const {
  entry.failure = why;
  WriteErrorLine(std::string("[Microsoft Excel] COM add-in '") + ToUtf8(entry.description.empty() ? entry.progId : entry.description) +
                 "' (" + ToUtf8(entry.progId) + "): Not loaded. " + why);
}

// The entry in memory changes first, so it reads 2 even when the key cannot be opened for writing,
// as may happen below HKEY_LOCAL_MACHINE without the rights. With 2 stored, LoadAtStartup passes
// the add-in over next time.
void CAddInHost::MarkNotLoaded(CAddInEntry& entry) const {
  entry.loadBehavior = 2;
  HKEY key = nullptr;
  std::u16string path = std::u16string(kAddinsKey) + u"\\" + entry.progId;
  if (RegOpenKeyExW(entry.hive, path.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
  DWORD value = 2;
  RegSetValueExW(key, u"LoadBehavior", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

// Builds a new list from the registry, moves the live state of the old entries over, then replaces
// m_entries. Every pointer or reference to an entry is invalid afterwards.
void CAddInHost::Refresh() {
  std::vector<CAddInEntry> listed;
  // The user's hive is read first, so its registration wins when both hives name the same add-in.
  for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    HKEY root = nullptr;
    if (RegOpenKeyExW(hive, kAddinsKey, 0, KEY_READ, &root) != ERROR_SUCCESS) continue;
    for (DWORD i = 0;; ++i) {
      WCHAR name[256];
      // The call overwrites length with the length of the name found, so it has to be set back to
      // the buffer's size on each pass.
      DWORD length = 256;
      if (RegEnumKeyExW(root, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      if (std::any_of(listed.begin(), listed.end(), [&](const CAddInEntry& e) { return SameName(e.progId, name); })) continue;
      CAddInEntry entry;
      entry.progId = name;
      entry.hive = hive;
      HKEY key = nullptr;
      if (RegOpenKeyExW(root, name, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        DWORD type = 0, value = 0, size = sizeof value;
        if (RegQueryValueExW(key, u"LoadBehavior", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) == ERROR_SUCCESS &&
            type == REG_DWORD)
          entry.loadBehavior = value;
        // FriendlyName is read only when Description cannot be; with neither, the description
        // stays empty and Report shows the ProgID instead.
        if (!ReadText(key, u"Description", entry.description)) ReadText(key, u"FriendlyName", entry.description);
        RegCloseKey(key);
      }
      listed.push_back(std::move(entry));
    }
    RegCloseKey(root);
  }
  // Connected add-ins keep their state (and stay listed while connected).
  for (CAddInEntry& entry : m_entries) {
    // LoadBehavior, description and hive come from the fresh read, while the connection and ribbon
    // state come from the old entry.
    auto it = std::find_if(listed.begin(), listed.end(), [&](const CAddInEntry& e) { return SameName(e.progId, entry.progId); });
    if (it != listed.end()) {
      it->connected = entry.connected;
      it->object = entry.object;
      it->published = entry.published;
      it->hasRibbon = entry.hasRibbon;
      it->ribbonTarget = entry.ribbonTarget;
      it->ribbon = entry.ribbon;
    } else if (entry.connected) {
      // An add-in whose key has gone must stay while connected, or DisconnectAll could no longer
      // find it.
      listed.push_back(entry);
    }
  }
  m_entries = std::move(listed);
}

// The result points into m_entries, so it holds only until the list is next replaced. Null means
// no such add-in is listed.
CAddInEntry* CAddInHost::Find(std::u16string_view progId) {
  for (CAddInEntry& entry : m_entries)
    if (SameName(entry.progId, progId)) return &entry;
  return nullptr;
}

void CAddInHost::LoadAtStartup() {
  if (m_app->Version() < 9) return;  // COM add-ins came with Office 2000
  Refresh();
  // ProgIDs are collected instead of pointers, since each Connect runs add-in code that may
  // replace the list.
  std::vector<std::u16string> startup;
  // Both low bits must be set: 3 passes, while 2 (2 & 3 = 2) and 9 (9 & 3 = 1) do not.
  for (const CAddInEntry& entry : m_entries)
    if ((entry.loadBehavior & 3) == 3) startup.push_back(entry.progId);
  for (const std::u16string& progId : startup)
    if (CAddInEntry* entry = Find(progId)) Connect(*entry, AddInDesignerObjects::ext_cm_Startup);
  // Once all are connected, each hears that the list changed and that start-up is complete.
  std::vector<Ref<AddInDesignerObjects::_IDTExtensibility2>> connected;
  // These counted references keep the objects alive even if an event handler disconnects one of
  // them.
  for (const CAddInEntry& entry : m_entries)
    if (entry.connected) connected.push_back(entry.object);
  for (const auto& object : connected) {
    CCustomArray custom;
    object->OnAddInsUpdate(custom.Address());
  }
  // A separate loop, so that all have had OnAddInsUpdate before the first OnStartupComplete.
  for (const auto& object : connected) {
    CCustomArray custom;
    object->OnStartupComplete(custom.Address());
  }
}

// Goes from ProgID to CLSID to object to OnConnection; each failure is reported and sets
// LoadBehavior to 2. The target reference must not be used once OnConnection has been called.
HRESULT CAddInHost::Connect(CAddInEntry& target, AddInDesignerObjects::ext_ConnectMode mode) {
  std::u16string progId = target.progId;
  CLSID clsid;
  HRESULT hr = CLSIDFromProgID(progId.c_str(), &clsid);
  if (FAILED(hr)) {
    Report(target, hr == CO_E_CLASSSTRING ? std::string("The add-in is not registered; register its module once with the "
                                                        "platform's regsvr tool (regsvr MODULE.so), as regsvr32 does on Windows")
                                          : std::string("Its ProgID names no registered class: ") + HresultText(hr));
    MarkNotLoaded(target);
    return hr;
  }
  IUnknown* unknown = nullptr;
  hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&unknown));
  if (FAILED(hr)) {
    Report(target, "A runtime error occurred during the loading of the COM Add-in: " + HresultText(hr));
    MarkNotLoaded(target);
    return hr;
  }
  AddInDesignerObjects::_IDTExtensibility2* raw = nullptr;
  hr = unknown->QueryInterface(__uuidof(AddInDesignerObjects::_IDTExtensibility2), reinterpret_cast<void**>(&raw));
  // Released before the result is tested, so the failure path does not leak it.
  unknown->Release();
  if (FAILED(hr)) {
    Report(target, "The COM add-in does not implement _IDTExtensibility2.");
    MarkNotLoaded(target);
    return hr;
  }
  // QueryInterface has already counted this reference, so it is adopted without counting again.
  auto extensibility = Ref<AddInDesignerObjects::_IDTExtensibility2>::Adopt(raw);
  auto instance = MakeRef<CCOMAddInObject>(m_app, progId);
  CCustomArray custom;
  hr = extensibility->OnConnection(static_cast<Excel::_Application*>(m_app), mode, instance.Get(), custom.Address());
  // The add-in may have changed the list while it connected.
  CAddInEntry* entry = Find(progId);
  // If OnConnection succeeded but the entry has vanished, E_FAIL is returned and nothing is
  // recorded. On failure, whatever the add-in published during the call is dropped.
  if (FAILED(hr) || !entry) {
    if (entry) {
      Report(*entry, "A runtime error occurred during the loading of the COM Add-in: " + HresultText(hr));
      MarkNotLoaded(*entry);
      entry->published.Reset();
    }
    return FAILED(hr) ? hr : E_FAIL;
  }
  entry->object = extensibility;
  entry->connected = true;
  // Custom ribbons came with Excel 2007, version 12. A ribbon that cannot be loaded does not undo
  // the connection.
  if (m_app->Version() >= 12) LoadRibbon(*entry);
  return S_OK;
}

HRESULT CAddInHost::Disconnect(CAddInEntry& target, AddInDesignerObjects::ext_DisconnectMode mode) {
  if (!target.connected) return S_OK;
  std::u16string progId = target.progId;
  // This reference keeps the add-in alive through OnDisconnection even if its entry is removed
  // meanwhile.
  Ref<AddInDesignerObjects::_IDTExtensibility2> object = target.object;
  // Cleared before the event, so a nested Disconnect from inside the handler returns at once and
  // does not send the event twice.
  target.connected = false;
  CCustomArray custom;
  HRESULT hr = object->OnDisconnection(mode, custom.Address());
  if (CAddInEntry* entry = Find(progId)) {
    entry->object.Reset();
    entry->published.Reset();
    entry->ribbonTarget.Reset();
    entry->hasRibbon = false;
    entry->ribbon = CRibbonUI();
  }
  object.Reset();  // Office lets go of the add-in after its disconnection
  // Success codes such as S_FALSE are returned as S_OK.
  return FAILED(hr) ? hr : S_OK;
}

// Works on a snapshot of references and leaves the entries connected, so that DisconnectAll still
// finds them.
void CAddInHost::BeginShutdown() {
  std::vector<Ref<AddInDesignerObjects::_IDTExtensibility2>> connected;
  for (const CAddInEntry& entry : m_entries)
    if (entry.connected) connected.push_back(entry.object);
  for (const auto& object : connected) {
    CCustomArray custom;
    object->OnBeginShutdown(custom.Address());
  }
}

void CAddInHost::DisconnectAll() {
  std::vector<std::u16string> connected;
  for (const CAddInEntry& entry : m_entries)
    if (entry.connected) connected.push_back(entry.progId);
  // Runs from the end of the list: with A, B and C connected, C goes first. An add-in already
  // disconnected by an earlier handler is passed over by Disconnect.
  for (auto it = connected.rbegin(); it != connected.rend(); ++it)
    if (CAddInEntry* entry = Find(*it)) Disconnect(*entry, AddInDesignerObjects::ext_dm_HostShutdown);
  m_collection.Reset();
}

HRESULT CAddInHost::Collection(Office::COMAddIns** out) {
  // Created on first request and then shared by later callers until DisconnectAll releases it.
  if (!m_collection) m_collection = MakeRef<CCOMAddInsObject>(m_app);
  return m_collection.CopyTo(out);
}

// Resolves the name to a DISPID, then invokes it as a method. The target and name are taken by
// value because callers pass them from an entry that the callback may destroy. The arguments stay
// the caller's to clear.
HRESULT CAddInHost::CallBack(const std::u16string& progId, Ref<IDispatch> target, std::u16string name, VARIANT* args,
                             UINT count, VARIANT* result) {
  if (!target) return E_UNEXPECTED;
  LPOLESTR names[1] = {const_cast<LPOLESTR>(name.c_str())};
  DISPID id = DISPID_UNKNOWN;
  HRESULT hr = target->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) {
    WriteErrorLine(std::string("[Microsoft Excel] COM add-in '") + ToUtf8(progId) + "': the ribbon callback '" + ToUtf8(name) +
                   "' is not found");
    return hr;
  }
  // Automation expects arguments last to first, so (a, b) is passed as (b, a). These are plain
  // copies of the VARIANTs and must not be cleared here as well.
  std::vector<VARIANT> reversed(args, args + count);
  std::reverse(reversed.begin(), reversed.end());
  DISPPARAMS params{reversed.data(), nullptr, count, 0};
  EXCEPINFO info{};
  UINT argError = 0;
  hr = target->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result, &info, &argError);
  // The caller of Invoke owns the strings in EXCEPINFO. The description is freed last, since the
  // error line still uses it.
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrHelpFile);
  if (FAILED(hr))
    WriteErrorLine(std::string("[Microsoft Excel] COM add-in '") + ToUtf8(progId) + "': the ribbon callback '" + ToUtf8(name) +
                   "' failed: " + HresultText(hr) + (info.bstrDescription ? std::string(" ") + ToUtf8(info.bstrDescription) : std::string()));
  SysFreeString(info.bstrDescription);
  return hr;
}

void CAddInHost::LoadRibbon(CAddInEntry& entry) {
  Office::IRibbonExtensibility* extensibility = nullptr;
  if (FAILED(entry.object->QueryInterface(__uuidof(Office::IRibbonExtensibility), reinterpret_cast<void**>(&extensibility))))
    return;
  BSTR xml = nullptr;
  HRESULT hr = extensibility->GetCustomUI(const_cast<BSTR>(kRibbonId), &xml);
  extensibility->Release();
  // SysStringLen gives 0 for a null string, so a missing reply becomes an empty text.
  std::u16string text(xml ? xml : u"", SysStringLen(xml));
  SysFreeString(xml);
  if (FAILED(hr) || text.empty()) return;  // no ribbon for this Excel
  std::u16string error;
  if (!entry.ribbon.Parse(text, error)) {
    WriteErrorLine(std::string("[Microsoft Excel] COM add-in '") + ToUtf8(entry.progId) + "': Error found in Custom UI XML: " +
                   ToUtf8(error));
    return;
  }
  IDispatch* dispatch = nullptr;
  if (FAILED(entry.object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) return;
  // Callbacks go to the add-in object itself. hasRibbon is set only once this target is held, so
  // buttons are not offered before they can be called.
  entry.ribbonTarget = Ref<IDispatch>::Adopt(dispatch);
  entry.hasRibbon = true;
  // The ribbon asks for the pictures of its buttons when it shows them.
  std::u16string progId = entry.progId;
  size_t count = entry.ribbon.Buttons().size();
  for (size_t i = 0; i < count; ++i) {
    CAddInEntry* current = Find(progId);
    // Any callback may have removed the entry or changed its ribbon, so both are checked again on
    // every pass.
    if (!current || i >= current->ribbon.Buttons().size()) return;
    // Copied, because a reference into the ribbon might not survive the callback below.
    CRibbonButton button = current->ribbon.Buttons()[i];
    VARIANT result = MakeEmpty();
    HRESULT picture = E_FAIL;
    // A button's own getImage takes precedence; its image name is tried only without one, through
    // the ribbon's shared loadImage callback.
    if (!button.getImage.empty()) {
      auto control = MakeRef<CRibbonControlObject>(button.id, button.tag, nullptr);
      VARIANT arg = MakeObject(control.Get());
      picture = CallBack(progId, current->ribbonTarget, button.getImage, &arg, 1, &result);
      VariantClear(&arg);
    } else if (!button.image.empty() && !current->ribbon.LoadImage().empty()) {
      VARIANT arg = MakeText(button.image);
      picture = CallBack(progId, current->ribbonTarget, current->ribbon.LoadImage(), &arg, 1, &result);
      VariantClear(&arg);
    }
    // Only whether a non-null object came back is kept, not the picture. This must be worked out
    // before result is cleared.
    bool shown = SUCCEEDED(picture) && (result.vt == VT_DISPATCH || result.vt == VT_UNKNOWN) && result.punkVal;
    VariantClear(&result);
    if (CAddInEntry* after = Find(progId); after && i < after->ribbon.Buttons().size()) after->ribbon.Buttons()[i].hasPicture = shown;
  }
}

// The pointers lead into the entries' ribbons, so they must not be kept across a Refresh or a
// disconnection.
std::vector<const CRibbonButton*> CAddInHost::RibbonButtons() const {
  std::vector<const CRibbonButton*> buttons;
  for (const CAddInEntry& entry : m_entries)
    if (entry.connected && entry.hasRibbon)
      for (const CRibbonButton& button : entry.ribbon.Buttons()) buttons.push_back(&button);
  return buttons;
}

bool CAddInHost::ClickRibbonButton(std::u16string_view id, std::u16string& error) {
  for (CAddInEntry& entry : m_entries) {
    if (!entry.connected || !entry.hasRibbon) continue;
    for (const CRibbonButton& button : entry.ribbon.Buttons()) {
      // Ids are compared exactly, and the first match in list order decides, even if that button
      // is unavailable and a later add-in has the same id.
      if (button.id != id) continue;
      if (!button.visible || !button.enabled) {
        error = u"The ribbon button '" + button.id + u"' is not available.";
        return false;
      }
      // A button without an action counts as clicked successfully.
      if (button.onAction.empty()) return true;
      // Copied, like the ProgID below, because the error text needs them after the callback, when
      // the entry may be gone.
      std::u16string onAction = button.onAction;
      CWorkbookObject* book = m_app->ActiveWorkbook();
      // Without an active workbook the control gets a null window.
      Ref<CWindowObject> window = book ? MakeRef<CWindowObject>(book) : Ref<CWindowObject>();
      auto control = MakeRef<CRibbonControlObject>(button.id, button.tag, window.Get());
      VARIANT arg = MakeObject(control.Get());
      std::u16string progId = entry.progId;
      HRESULT hr = CallBack(progId, entry.ribbonTarget, onAction, &arg, 1, nullptr);
      VariantClear(&arg);
      if (FAILED(hr)) {
        error = u"The add-in '" + progId + u"' could not run '" + onAction + u"': " + _com_error(hr).ErrorMessage();
        return false;
      }
      return true;
    }
  }
  error = u"There is no ribbon button '" + std::u16string(id) + u"'.";
  return false;
}

}  // namespace gm::xl
