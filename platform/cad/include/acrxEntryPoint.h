// A module's side of loading: the exports the host looks for, the application
// classes that turn application messages into virtual calls, and the macros that
// define the exports and the module's command table.
//
//   IMPLEMENT_ARX_ENTRYPOINT(CMyApp)
//   ACED_ARXCOMMAND_ENTRY_AUTO(CMyApp, MyGroup, _MyCommand, MyCommand, ACRX_CMD_MODAL, NULL)
//
// registers the static member CMyApp::MyGroup_MyCommand as the command with the
// global name "_MyCommand" and the local name "MyCommand" in the group "MyGroup",
// in the order of the lines, when the module receives kInitAppMsg.
#pragma once
#include <accmd.h>
#include <rxdefs.h>

#include <vector>

// The host release a module is built for; a build for another release defines it.
#ifndef ACRX_HOST_MAJOR_VERSION
#define ACRX_HOST_MAJOR_VERSION 24
#endif
// Revision of this module interface (the exports and the classes below).
#define ODRX_API_VERSION 1

// The object a module hands the host when it is loaded; the host passes it with
// kInitAppMsg and kUnloadAppMsg as the application's id and deletes it after unloading.
class OdRxModule {
 public:
  OdRxModule() = default;
  virtual ~OdRxModule();
  OdRxModule(const OdRxModule&) = delete;
  OdRxModule& operator=(const OdRxModule&) = delete;
};

// The exports, looked up by name.
typedef AcRx::AppRetCode (*AcRxEntryPointFunc)(AcRx::AppMsgCode msg, void* pkt);
typedef int (*AcRxGetApiVersionFunc)();
typedef OdRxModule* (*OdRxCreateModuleObjectFunc)();
typedef int (*OdRxGetApiVersionFunc)();

// One line of a module's command table.
struct AcRxArxCommandEntry {
  const ACHAR* pszCmdGroupName;
  const ACHAR* pszCmdGlobalName;
  const ACHAR* pszCmdLocalName;
  Adesk::Int32 commandFlags;
  AcRxFunctionPtr pfnCmd;
  AcEdUIContext* pUIContext;
  int localNameId;  // resource of a translated local name; -1: the name as given
};

// Database-side application: every message has a handler that does nothing and
// answers kRetOK; kInitAppMsg keeps the application's id and calls
// RegisterServerComponents.
class AcRxDbxApp {
 public:
  AcRxDbxApp();
  virtual ~AcRxDbxApp();
  AcRxDbxApp(const AcRxDbxApp&) = delete;
  AcRxDbxApp& operator=(const AcRxDbxApp&) = delete;

  virtual AcRx::AppRetCode On_kInitAppMsg(void* pkt);
  virtual AcRx::AppRetCode On_kUnloadAppMsg(void* pkt);
  virtual AcRx::AppRetCode On_kLoadDwgMsg(void* pkt);
  virtual AcRx::AppRetCode On_kUnloadDwgMsg(void* pkt);
  virtual AcRx::AppRetCode On_kInvkSubrMsg(void* pkt);
  virtual AcRx::AppRetCode On_kCfgMsg(void* pkt);
  virtual AcRx::AppRetCode On_kEndMsg(void* pkt);
  virtual AcRx::AppRetCode On_kQuitMsg(void* pkt);
  virtual AcRx::AppRetCode On_kSaveMsg(void* pkt);
  virtual AcRx::AppRetCode On_kDependencyMsg(void* pkt);
  virtual AcRx::AppRetCode On_kNoDependencyMsg(void* pkt);
  virtual AcRx::AppRetCode On_kOleUnloadAppMsg(void* pkt);
  virtual AcRx::AppRetCode On_kPreQuitMsg(void* pkt);
  virtual AcRx::AppRetCode On_kInitDialogMsg(void* pkt);
  virtual AcRx::AppRetCode On_kEndDialogMsg(void* pkt);
  virtual AcRx::AppRetCode On_kSuspendMsg(void* pkt);
  virtual void RegisterServerComponents() = 0;

  // What the module's acrxEntryPoint does: the message to its handler; kRetOK for
  // a code it does not know.
  AcRx::AppRetCode EntryPoint(AcRx::AppMsgCode msg, void* pkt);
  // The module object the host passed with kInitAppMsg; null before.
  void* GetAppId() const { return m_pAppId; }

 private:
  void* m_pAppId = nullptr;
};

// Editor-side application: kInitAppMsg also registers the command table,
// kUnloadAppMsg removes it again.
class AcRxArxApp : public AcRxDbxApp {
 public:
  AcRxArxApp();
  ~AcRxArxApp() override;

  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override;
  AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override;
  // Defines the module's AutoLISP functions; a command table has none.
  AcRx::AppRetCode On_kLoadDwgMsg(void* pkt) override;

  // A command table line (the entry macro adds them while the module is loaded).
  void AddCommandEntry(const AcRxArxCommandEntry& entry);
  const std::vector<AcRxArxCommandEntry>& GetCommandEntries() const { return m_commands; }

 private:
  std::vector<AcRxArxCommandEntry> m_commands;
};

struct AcRxArxCommandRegistrar {
  AcRxArxCommandRegistrar(AcRxArxApp& app, const AcRxArxCommandEntry& entry) { app.AddCommandEntry(entry); }
};

#define GM_ARX_CONCAT_(a, b) a##b
#define GM_ARX_CONCAT(a, b) GM_ARX_CONCAT_(a, b)

// The application object and the four exports. One per module.
#define IMPLEMENT_ARX_ENTRYPOINT(classname)                                        \
  namespace {                                                                      \
  classname gm_arxApp;                                                             \
  class GmArxModuleObject final : public OdRxModule {};                           \
  }                                                                                \
  extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {   \
    return gm_arxApp.EntryPoint(msg, pkt);                                         \
  }                                                                                \
  extern "C" int acrxGetApiVersion() { return ACRX_HOST_MAJOR_VERSION; }          \
  extern "C" int odrxGetAPIVersion() { return ODRX_API_VERSION; }                  \
  extern "C" OdRxModule* odrxCreateModuleObject() { return new GmArxModuleObject; }

// A line of the command table, after IMPLEMENT_ARX_ENTRYPOINT in the same file.
#define ACED_ARXCOMMAND_ENTRY_AUTO(classname, group, globCmd, locCmd, cmdFlags, UIContext)                        \
  static const AcRxArxCommandRegistrar GM_ARX_CONCAT(gm_arxCommand, __LINE__)(                                   \
      gm_arxApp, AcRxArxCommandEntry{u"" #group, u"" #globCmd, u"" #locCmd, cmdFlags, &classname::group##globCmd, \
                                     UIContext, -1});
