// Excel's COM add-ins: the list below Office's Addins keys, loading and connecting
// them as Office does (ProgID, CLSID, in-process server, _IDTExtensibility2, the
// ribbon from IRibbonExtensibility), their callbacks, and their disconnection.
#pragma once
#include "ExcelObjects.h"
#include "RibbonUI.h"

#include <msaddndr.h>

namespace gm::xl {

class CCOMAddInsObject;

struct CAddInEntry {
  std::u16string progId;
  std::u16string description;
  HKEY hive = nullptr;  // where its registration lives (HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE)
  DWORD loadBehavior = 0;
  bool connected = false;
  Ref<AddInDesignerObjects::_IDTExtensibility2> object;
  Ref<IDispatch> published;  // what the add-in gave COMAddIn.Object
  bool hasRibbon = false;
  Ref<IDispatch> ribbonTarget;  // the object whose callbacks the ribbon names
  CRibbonUI ribbon;
  std::string failure;  // why it did not load, empty while nothing failed
};

// Office's key of Excel's COM add-ins, below HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE.
inline constexpr const char16_t* kAddinsKey = u"Software\\Microsoft\\Office\\Excel\\Addins";

class CAddInHost {
 public:
  explicit CAddInHost(CExcelApplication* app);
  ~CAddInHost();
  CAddInHost(const CAddInHost&) = delete;
  CAddInHost& operator=(const CAddInHost&) = delete;

  // Start-up: every add-in with LoadBehavior 3 is loaded and connected, then all get
  // OnAddInsUpdate and OnStartupComplete.
  void LoadAtStartup();
  // Shut-down: OnBeginShutdown to all, later OnDisconnection(ext_dm_HostShutdown).
  void BeginShutdown();
  void DisconnectAll();

  // The registered add-ins, read again from the registry.
  void Refresh();
  std::vector<CAddInEntry>& Entries() { return m_entries; }
  CAddInEntry* Find(std::u16string_view progId);
  HRESULT Connect(CAddInEntry& entry, AddInDesignerObjects::ext_ConnectMode mode);
  HRESULT Disconnect(CAddInEntry& entry, AddInDesignerObjects::ext_DisconnectMode mode);

  HRESULT Collection(Office::COMAddIns** out);
  // The ribbon buttons of every connected add-in.
  std::vector<const CRibbonButton*> RibbonButtons() const;
  // Clicks a ribbon button: its onAction callback with the control; an error text when it cannot.
  bool ClickRibbonButton(std::u16string_view id, std::u16string& error);

 private:
  void LoadRibbon(CAddInEntry& entry);
  // Calls a ribbon callback of the add-in by name.
  HRESULT CallBack(const std::u16string& progId, Ref<IDispatch> target, std::u16string name, VARIANT* args, UINT count,
                   VARIANT* result);
  // Says on its own line why the add-in is not loaded, and keeps the reason with it.
  void Report(CAddInEntry& entry, const std::string& why) const;
  // Office marks an add-in that failed to load: LoadBehavior 2.
  void MarkNotLoaded(CAddInEntry& entry) const;

  CExcelApplication* m_app;
  std::vector<CAddInEntry> m_entries;
  Ref<CCOMAddInsObject> m_collection;
};

}  // namespace gm::xl
