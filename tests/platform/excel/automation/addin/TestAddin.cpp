// COM add-ins for Excel used by the tests, built from this one source twice:
//  - GM_TEST_ADDIN: "GridmereTest.Addin", a ribbon tab with a button from Excel 12 on,
//    a temporary command bar "TestBar" with one button below 12;
//  - GM_TEST_CONNECTOR: "GridmerePW.Connect", a document-store connector answering
//    DISPID 4 (the store path of the active workbook) and DISPID 1 (open a stored
//    workbook) on the interface {4F0485EF-CBC0-4A33-8DE9-253CF76D5F64}. Its store is
//    the folder named by GRIDMERE_TEST_PW_STORE; store paths read "pw:NAME*".
// Each logs what Excel calls; GridmereTestAddinLog() gives the log, one line per call,
// and the file named by GRIDMERE_TEST_ADDIN_LOG gets each line too (for other processes).
#include <excel.h>
#include <gm/Utf.h>
#include <gmtest/ComFakes.h>
#include <msaddndr.h>
#include <mso.h>
#include <olectl.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

HINSTANCE g_module = nullptr;
// Counts live add-ins and sinks. Their constructors and destructors keep it, and DllCanUnloadNow
// reads it.
std::atomic<long> g_objects{0};
std::string g_log;

// Opens and closes the file for each line, so another process can read a line as soon as it is
// logged. The variable is looked up on each call and may be set after the DLL is loaded. If it is
// unset or the file cannot be opened, the line still reaches g_log.
void Log(const std::string& line) {
  g_log += line + "\n";
  if (const char* file = std::getenv("GRIDMERE_TEST_ADDIN_LOG")) {
    if (FILE* out = std::fopen(file, "a")) {
      std::fprintf(out, "%s\n", line.c_str());
      std::fclose(out);
    }
  }
}

// A _bstr_t can hold a null pointer, for instance for an error without a description; it becomes
// an empty string here.
std::string Utf8(const _bstr_t& text) { return static_cast<const WCHAR*>(text) ? gm::ToUtf8(static_cast<const WCHAR*>(text)) : ""; }

#if defined(GM_TEST_ADDIN)
// {7B2A6D10-4C3E-4F21-9A85-1E6D3C2B4A01}
const CLSID kClsid = {0x7B2A6D10, 0x4C3E, 0x4F21, {0x9A, 0x85, 0x1E, 0x6D, 0x3C, 0x2B, 0x4A, 0x01}};
const char16_t* const kProgId = u"GridmereTest.Addin";
const char16_t* const kFriendlyName = u"Gridmere Test Add-in";
#else
// Each build has its own CLSID and ProgID, so both DLLs can be registered at the same time.
const CLSID kClsid = {0x88CCE1C4, 0x8A32, 0x4DA2, {0x8E, 0xD4, 0x74, 0x3F, 0xBB, 0x0E, 0x9B, 0xA5}};
const IID kConnectorIid = {0x4F0485EF, 0xCBC0, 0x4A33, {0x8D, 0xE9, 0x25, 0x3C, 0xF7, 0x6D, 0x5F, 0x64}};
const char16_t* const kProgId = u"GridmerePW.Connect";
const char16_t* const kFriendlyName = u"Gridmere for ProjectWise";
#endif

// An event sink that hands its calls to a function.
class CSink final : public gmtest::CDispatchFake<IDispatch> {
 public:
  using Handler = void (*)(void* owner, DISPID id, DISPPARAMS* params);
  // The owner is kept as a plain pointer without a reference. The sink must therefore be unadvised
  // before the owner goes, which OnDisconnection does.
  CSink(void* owner, Handler handler) : m_owner(owner), m_handler(handler) { ++g_objects; }
  ~CSink() override { --g_objects; }
  // Passes on whatever event arrives, without looking at the id, and reports success. The handler
  // has to check the parameters itself, as they may be null or of another count.
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    m_handler(m_owner, id, params);
    return S_OK;
  }

 private:
  void* m_owner;
  Handler m_handler;
};

#if defined(GM_TEST_ADDIN)
// Advises a sink on an object's event source; the cookie, or 0.
DWORD Advise(IUnknown* source, REFIID events, IDispatch* sink, IConnectionPoint** point) {
  // A source without connection points leaves the container null, and the cookie stays 0. On
  // success the caller keeps the connection point as well as the cookie, since Unadvise needs
  // both.
  IConnectionPointContainerPtr container(source);
  DWORD cookie = 0;
  if (container && SUCCEEDED(container->FindConnectionPoint(events, point))) (*point)->Advise(sink, &cookie);
  return cookie;
}
#endif

#if defined(GM_TEST_ADDIN)
using CAddinBase = gmtest::CDispatchFake<AddInDesignerObjects::_IDTExtensibility2, Office::IRibbonExtensibility>;
#else
using CAddinBase = gmtest::CDispatchFake<AddInDesignerObjects::_IDTExtensibility2>;
#endif

// The COM object Excel loads, shared by both builds. OnConnection takes the application and, below
// version 12, builds the command bar; OnDisconnection gives everything back. Calls by name or
// DISPID arrive in Invoke, whose body differs between the builds: ribbon callbacks in one, store
// calls in the other.
class CAddin final : public CAddinBase {
 public:
  CAddin() { ++g_objects; }
  ~CAddin() override { --g_objects; }

  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    // Invoke tests for these same numbers, so the two must be changed together. The names are the
    // callbacks used in the ribbon XML, and they are matched exactly, one name per call.
    static const std::pair<const char16_t*, DISPID> kNames[] = {{u"OnButton", 101}, {u"GetButtonImage", 102}};
    for (const auto& [name, id] : kNames)
      if (count == 1 && std::u16string(names[0]) == name) return ids[0] = id, S_OK;
    return DISP_E_UNKNOWNNAME;
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) override;

  STDMETHODIMP OnConnection(IDispatch* Application, AddInDesignerObjects::ext_ConnectMode ConnectMode, IDispatch* AddInInst,
                            SAFEARRAY** custom) override;
  STDMETHODIMP OnDisconnection(AddInDesignerObjects::ext_DisconnectMode RemoveMode, SAFEARRAY**) override;
  STDMETHODIMP OnAddInsUpdate(SAFEARRAY**) override { return Log("OnAddInsUpdate"), S_OK; }
  STDMETHODIMP OnStartupComplete(SAFEARRAY**) override { return Log("OnStartupComplete"), S_OK; }
  STDMETHODIMP OnBeginShutdown(SAFEARRAY**) override { return Log("OnBeginShutdown"), S_OK; }
#if defined(GM_TEST_ADDIN)
  STDMETHODIMP GetCustomUI(BSTR RibbonID, BSTR* RibbonXml) override;
#endif

 private:
  static void OnClick(void* self, DISPID, DISPPARAMS* params);
  static void OnUpdate(void*, DISPID, DISPPARAMS*) { Log("OnUpdate"); }
#if !defined(GM_TEST_ADDIN)
  // The connector's own interface is its dispatch interface under another IID.
  void* FindMore(REFIID riid) override {
    // Callers that ask for the connector's IID get the same object and reach it by DISPID through
    // Invoke. Other IIDs give null here.
    return riid == kConnectorIid ? static_cast<AddInDesignerObjects::_IDTExtensibility2*>(this) : nullptr;
  }
#endif

  Excel::_ApplicationPtr m_app;
  IConnectionPointPtr m_clickPoint, m_updatePoint;
  // A cookie belongs to the connection point of the same name and has a meaning only there.
  DWORD m_clickCookie = 0, m_updateCookie = 0;
};

STDMETHODIMP CAddin::OnConnection(IDispatch* Application, AddInDesignerObjects::ext_ConnectMode ConnectMode, IDispatch* AddInInst,
                                  SAFEARRAY** custom) {
  // Logs the number of elements in the custom array. 99 marks that no array was passed, which
  // keeps that case apart from an empty array, logged as 0.
  Log("OnConnection " + std::to_string(ConnectMode) + " custom " + std::to_string(custom && *custom ? (*custom)->rgsabound[0].cElements : 99));
  try {
    // Queries for the application interface and holds a reference to it until OnDisconnection.
    m_app = Application;
    // The add-in publishes itself, as add-ins do for their automation callers.
    Office::COMAddInPtr instance(AddInInst);
    // Null if AddInInst is no COMAddIn; the add-in then connects without publishing itself.
    if (instance) instance->PutObject(static_cast<AddInDesignerObjects::_IDTExtensibility2*>(this));
#if defined(GM_TEST_ADDIN)
    // _wtoi stops at the first character that is no digit, so "11.0" gives 11 and the bar is
    // built, while "12.0" gives 12 and the ribbon from GetCustomUI is used.
    if (_wtoi(static_cast<const WCHAR*>(m_app->GetVersion(0))) < 12) {
      Office::_CommandBarsPtr bars = m_app->GetCommandBars();
      try {
        // GetItem throws if there is no such bar, which is the usual case and is ignored. The log
        // line therefore appears only if a bar was left over and has been deleted.
        bars->GetItem(u"TestBar")->Delete();
        Log("deleted an old TestBar");
      } catch (const _com_error&) {
      }
      Office::CommandBarPtr bar = bars->Add(u"TestBar", vtMissing, vtMissing, true);
      Office::_CommandBarButtonPtr button(bar->GetControls()->Add(1L, vtMissing, vtMissing, vtMissing, true));
      button->PutCaption(u"Test Button");
      button->PutTag(u"TestTag");
      button->PutStyle(Office::msoButtonIcon);
      button->PutFaceId(990);
      bar->PutVisible(VARIANT_TRUE);
      auto* clicks = new CSink(this, &CAddin::OnClick);
      m_clickCookie = Advise(button, __uuidof(Office::_CommandBarButtonEvents), clicks, &m_clickPoint);
      // Gives up the reference from creation. The connection point holds its own, so the sink
      // lives until it is unadvised.
      clicks->Release();
      auto* updates = new CSink(this, &CAddin::OnUpdate);
      m_updateCookie = Advise(bars, __uuidof(Office::_CommandBarsEvents), updates, &m_updatePoint);
      updates->Release();
    }
#endif
  } catch (const _com_error& error) {
    Log("OnConnection failed: " + Utf8(error.Description()));
    // Hands the COM error to Excel as the result, so that an exception does not cross the COM
    // boundary.
    return error.Error();
  }
  return S_OK;
}

STDMETHODIMP CAddin::OnDisconnection(AddInDesignerObjects::ext_DisconnectMode RemoveMode, SAFEARRAY**) {
  Log("OnDisconnection " + std::to_string(RemoveMode));
  // Ends the events while the connection points are still held. Clearing the members afterwards
  // makes a second call harmless and drops the references into Excel.
  if (m_clickPoint) m_clickPoint->Unadvise(m_clickCookie);
  if (m_updatePoint) m_updatePoint->Unadvise(m_updateCookie);
  m_clickPoint = nullptr;
  m_updatePoint = nullptr;
  m_app = nullptr;
  return S_OK;
}

#if defined(GM_TEST_ADDIN)
void CAddin::OnClick(void*, DISPID, DISPPARAMS* params) {
  // Event arguments arrive in reverse order, so the button, the first of two, is at index 1. With
  // another count the pointer stays null and the log reads "Click ?".
  Office::_CommandBarButtonPtr button(params && params->cArgs == 2 ? _variant_t(params->rgvarg[1]) : _variant_t());
  Log("Click " + (button ? Utf8(button->GetTag()) : std::string("?")));
}

// Logs the request before checking the output pointer, so a call with a null pointer is logged
// too. The caller owns the returned BSTR. The Broken button names a callback that GetIDsOfNames
// does not know, so looking it up gives DISP_E_UNKNOWNNAME.
STDMETHODIMP CAddin::GetCustomUI(BSTR RibbonID, BSTR* RibbonXml) {
  Log("GetCustomUI " + gm::ToUtf8(RibbonID ? RibbonID : u""));
  if (!RibbonXml) return E_POINTER;
  *RibbonXml = SysAllocString(
      u"<customUI xmlns=\"http://schemas.microsoft.com/office/2006/01/customui\"><ribbon><tabs>"
      u"<tab id=\"TestTab\" label=\"Test\"><group id=\"TestGroup\" label=\"Test\">"
      u"<button id=\"TestButton\" label=\"Press\" size=\"large\" tag=\"T1\" onAction=\"OnButton\" getImage=\"GetButtonImage\"/>"
      u"<button id=\"Disabled\" label=\"Off\" enabled=\"false\" onAction=\"OnButton\" imageMso=\"TableInsert\"/>"
      u"<button id=\"Broken\" label=\"Broken\" onAction=\"NoSuchCallback\"/>"
      u"</group></tab></tabs></ribbon></customUI>");
  return S_OK;
}
#endif

STDMETHODIMP CAddin::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) {
#if defined(GM_TEST_ADDIN)
  if (id == 101 || id == 102) {
    // Both callbacks take exactly one argument, the ribbon control.
    if (!params || params->cArgs != 1 || params->rgvarg[0].vt != VT_DISPATCH) return DISP_E_BADPARAMCOUNT;
    Office::IRibbonControlPtr control(params->rgvarg[0].pdispVal);
    if (!control) return DISP_E_TYPEMISMATCH;
    std::string line = std::string(id == 101 ? "OnButton " : "GetButtonImage ") + Utf8(control->GetId());
    if (id == 101) {
      IDispatchPtr context = control->GetContext();
      // Null if the context is not an Excel window; the log then says "none".
      Excel::WindowPtr window(context);
      line += " tag " + Utf8(control->GetTag()) + " window " + (window ? Utf8(_bstr_t(window->GetCaption())) : "none");
    }
    Log(line);
    if (id == 102 && result) {
      // Any object stands for the picture here.
      VariantInit(result);
      result->vt = VT_DISPATCH;
      // The class inherits IDispatch through both of its interfaces, so the cast has to name one
      // of them. The AddRef below is for the caller, who releases the object when clearing the
      // result.
      result->pdispVal = static_cast<AddInDesignerObjects::_IDTExtensibility2*>(this);
      AddRef();
    }
    return S_OK;
  }
#else
  const char* store = std::getenv("GRIDMERE_TEST_PW_STORE");
  // Without the variable the folder is empty: the path query then answers with an empty string,
  // and opening reports that the document is not in the store.
  std::string folder = store ? store : "";
  if (id == 4) {
    // The store path of the active workbook when it is a working copy of the store.
    Log("path query");
    std::string path;
    try {
      Excel::_WorkbookPtr book = m_app ? m_app->GetActiveWorkbook() : nullptr;
      std::string full = book ? Utf8(book->GetFullName(0)) : "";
      std::string work = folder + "/work/";
      // With the store /s, the workbook /s/work/a.xlsx gives "pw:a.xlsx*?". A workbook outside the
      // work folder leaves the path empty, and the call still succeeds.
      if (!folder.empty() && full.rfind(work, 0) == 0) path = "pw:" + full.substr(work.size()) + "*?";
    } catch (const _com_error&) {
    }
    if (result) {
      VariantInit(result);
      result->vt = VT_BSTR;
      result->bstrVal = SysAllocString(gm::FromUtf8(path).c_str());
    }
    return S_OK;
  }
  if (id == 1) {
    // Arguments are stored last first: index 2 is the store path, 1 the mode and 0 the string by
    // reference that takes an error message.
    if (!params || params->cArgs != 3 || params->rgvarg[0].vt != (VT_BSTR | VT_BYREF)) return DISP_E_TYPEMISMATCH;
    std::string path = gm::ToUtf8(params->rgvarg[2].bstrVal ? params->rgvarg[2].bstrVal : u"");
    long mode = params->rgvarg[1].lVal;
    Log("open " + path + " mode " + std::to_string(mode));
    // Takes the text between "pw:" and the star: in "pw:a.xlsx*?" the star is at 9, so 6
    // characters from 3 on give a.xlsx. Without a star the rest of the path is taken, and without
    // the prefix the name is empty and counts as not found.
    std::string name = path.rfind("pw:", 0) == 0 ? path.substr(3, path.find('*') - 3) : "";
    std::string source = folder + "/" + name;
    bool found = !folder.empty() && !name.empty() && std::filesystem::exists(source);
    LONG opened = 0;
    if (found) {
      std::filesystem::create_directories(folder + "/work");
      std::string copy = folder + "/work/" + name;
      // Excel opens a copy, so edits do not reach the stored document. Opening it again replaces
      // the earlier working copy. The work folder is also what the path query recognises.
      std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
      try {
        m_app->GetWorkbooks()->Open(gm::FromUtf8(copy).c_str());
        opened = 1;
      } catch (const _com_error& error) {
        // Frees the caller's old string and puts the message in its place. The call itself returns
        // S_OK; failure shows as 0 in the result.
        SysReAllocString(params->rgvarg[0].pbstrVal, error.Description());
      }
    } else {
      SysReAllocString(params->rgvarg[0].pbstrVal, u"The document is not in the store.");
    }
    if (result) {
      VariantInit(result);
      result->vt = VT_I4;
      result->lVal = opened;
    }
    return S_OK;
  }
#endif
  (void)params;
  (void)result;
  return DISP_E_MEMBERNOTFOUND;
}

gmtest::CFakeFactory<CAddin> g_factory;

// Creates the key if needed, or opens the existing one. A null name sets the key's default value.
bool SetValue(HKEY root, const std::u16string& key, const char16_t* name, const std::u16string& text) {
  HKEY handle = nullptr;
  if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) != ERROR_SUCCESS) return false;
  // The size is in bytes and has to include the closing null, hence the added 1.
  LONG rc = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(handle);
  return rc == ERROR_SUCCESS;
}

bool SetDword(HKEY root, const std::u16string& key, const char16_t* name, DWORD value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) != ERROR_SUCCESS) return false;
  LONG rc = RegSetValueExW(handle, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(handle);
  return rc == ERROR_SUCCESS;
}

std::u16string ClsidText() {
  // A GUID in braces has 38 characters; the 39th is the closing null.
  WCHAR text[39];
  StringFromGUID2(kClsid, text, 39);
  return text;
}

const std::u16string kAddinKey = std::u16string(u"Software\\Microsoft\\Office\\Excel\\Addins\\") + kProgId;

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  // Kept so that DllRegisterServer can ask for the path of this DLL and not of the process.
  if (reason == DLL_PROCESS_ATTACH) g_module = instance;
  return TRUE;
}

// The pointer goes into g_log and is good only until the next logged line or a clear, so callers
// should copy the text.
extern "C" const char* GridmereTestAddinLog() { return g_log.c_str(); }
extern "C" void GridmereTestAddinClearLog() { g_log.clear(); }

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (rclsid != kClsid) return CLASS_E_CLASSNOTAVAILABLE;
  return g_factory.QueryInterface(riid, ppv);
}

STDAPI DllCanUnloadNow() { return g_objects == 0 ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() {
  WCHAR path[MAX_PATH];
  if (!GetModuleFileNameW(g_module, path, MAX_PATH)) return SELFREG_E_CLASS;
  std::u16string clsid = ClsidText();
  // Stops at the first write that fails and leaves the earlier ones in place; DllUnregisterServer
  // removes them. The class goes under HKEY_CLASSES_ROOT, the add-in entry under the current user.
  bool ok = SetValue(HKEY_CLASSES_ROOT, std::u16string(kProgId) + u"\\CLSID", nullptr, clsid) &&
            SetValue(HKEY_CLASSES_ROOT, u"CLSID\\" + clsid + u"\\InprocServer32", nullptr, path) &&
            SetValue(HKEY_CURRENT_USER, kAddinKey, u"FriendlyName", kFriendlyName) &&
            SetValue(HKEY_CURRENT_USER, kAddinKey, u"Description", kFriendlyName) &&
            SetDword(HKEY_CURRENT_USER, kAddinKey, u"LoadBehavior", 3) &&
            SetDword(HKEY_CURRENT_USER, kAddinKey, u"CommandLineSafe", 1);
  return ok ? S_OK : SELFREG_E_CLASS;
}

STDAPI DllUnregisterServer() {
  std::u16string clsid = ClsidText();
  // Subkeys go first, because RegDeleteKeyW does not delete a key that still has subkeys. Results
  // are ignored, so a partly registered add-in can be removed too.
  RegDeleteKeyW(HKEY_CLASSES_ROOT, (std::u16string(kProgId) + u"\\CLSID").c_str());
  RegDeleteKeyW(HKEY_CLASSES_ROOT, kProgId);
  RegDeleteKeyW(HKEY_CLASSES_ROOT, (u"CLSID\\" + clsid + u"\\InprocServer32").c_str());
  RegDeleteKeyW(HKEY_CLASSES_ROOT, (u"CLSID\\" + clsid).c_str());
  RegDeleteKeyW(HKEY_CURRENT_USER, kAddinKey.c_str());
  return S_OK;
}
