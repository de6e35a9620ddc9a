// The application classes behind a module's entry point.
#include <acrxEntryPoint.h>
#include <gm/Utf.h>

#include <cstdio>

AcRxDbxApp::AcRxDbxApp() = default;
AcRxDbxApp::~AcRxDbxApp() = default;

// The packet pointer is kept as the application's id before the server components are registered,
// so the id is already set while that runs.
AcRx::AppRetCode AcRxDbxApp::On_kInitAppMsg(void* pkt) {
  m_pAppId = pkt;
  RegisterServerComponents();
  return AcRx::kRetOK;
}

// The base handlers from here on do no work and answer kRetOK, which gives a derived handler
// something harmless to call through to.
AcRx::AppRetCode AcRxDbxApp::On_kUnloadAppMsg(void*) { return AcRx::kRetOK; }
AcRx::AppRetCode AcRxDbxApp::On_kLoadDwgMsg(void*) { return AcRx::kRetOK; }
AcRx::AppRetCode AcRxDbxApp::On_kUnloadDwgMsg(void*) { return AcRx::kRetOK; }
AcRx::AppRetCode AcRxDbxApp::On_kInvkSubrMsg(void*) { return AcRx::kRetOK; }
AcRx::AppRetCode AcRxDbxApp::On_kCfgMsg(void*) { return AcRx::kRetOK; }
AcRx::AppRetCode AcRxDbxApp::On_kEndMsg(void*) { return AcRx::kRetOK; }
AcRx::AppRetCode AcRxDbxApp::On_kQuitMsg(void*) { return AcRx::kRetOK; }
AcRx::AppRetCode AcRxDbxApp::On_kSaveMsg(void*) { return AcRx::kRetOK; }
AcRx::AppRetCode AcRxDbxApp::On_kDependencyMsg(void*) { return AcRx::kRetOK; }
AcRx::AppRetCode AcRxDbxApp::On_kNoDependencyMsg(void*) { return AcRx::kRetOK; }
AcRx::AppRetCode AcRxDbxApp::On_kOleUnloadAppMsg(void*) { return AcRx::kRetOK; }
AcRx::AppRetCode AcRxDbxApp::On_kPreQuitMsg(void*) { return AcRx::kRetOK; }
AcRx::AppRetCode AcRxDbxApp::On_kInitDialogMsg(void*) { return AcRx::kRetOK; }
AcRx::AppRetCode AcRxDbxApp::On_kEndDialogMsg(void*) { return AcRx::kRetOK; }
AcRx::AppRetCode AcRxDbxApp::On_kSuspendMsg(void*) { return AcRx::kRetOK; }

// Sends each message code to its handler, hands the packet on unchanged and returns the handler's
// own result to the host.
AcRx::AppRetCode AcRxDbxApp::EntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  switch (msg) {
    case AcRx::kInitAppMsg: return On_kInitAppMsg(pkt);
    case AcRx::kUnloadAppMsg: return On_kUnloadAppMsg(pkt);
    case AcRx::kLoadDwgMsg: return On_kLoadDwgMsg(pkt);
    case AcRx::kUnloadDwgMsg: return On_kUnloadDwgMsg(pkt);
    case AcRx::kInvkSubrMsg: return On_kInvkSubrMsg(pkt);
    case AcRx::kCfgMsg: return On_kCfgMsg(pkt);
    case AcRx::kEndMsg: return On_kEndMsg(pkt);
    case AcRx::kQuitMsg: return On_kQuitMsg(pkt);
    case AcRx::kSaveMsg: return On_kSaveMsg(pkt);
    case AcRx::kDependencyMsg: return On_kDependencyMsg(pkt);
    case AcRx::kNoDependencyMsg: return On_kNoDependencyMsg(pkt);
    case AcRx::kOleUnloadAppMsg: return On_kOleUnloadAppMsg(pkt);
    case AcRx::kPreQuitMsg: return On_kPreQuitMsg(pkt);
    case AcRx::kInitDialogMsg: return On_kInitDialogMsg(pkt);
    case AcRx::kEndDialogMsg: return On_kEndDialogMsg(pkt);
    case AcRx::kSuspendMsg: return On_kSuspendMsg(pkt);
    // A code with no handler is answered with success, so an unfamiliar message is not reported as
    // a failure.
    default: return AcRx::kRetOK;
  }
}

AcRxArxApp::AcRxArxApp() = default;
AcRxArxApp::~AcRxArxApp() = default;

// Entries only collect here and reach the command table when the init message is handled, so they
// must be added before that.
void AcRxArxApp::AddCommandEntry(const AcRxArxCommandEntry& entry) { m_commands.push_back(entry); }

// The base handler goes first, so the id and server components are in place before the commands
// are registered. The result is the base handler's alone.
AcRx::AppRetCode AcRxArxApp::On_kInitAppMsg(void* pkt) {
  const AcRx::AppRetCode result = AcRxDbxApp::On_kInitAppMsg(pkt);
  for (const AcRxArxCommandEntry& entry : m_commands) {
    const Acad::ErrorStatus es =
        acedRegCmds->addCommand(entry.pszCmdGroupName, entry.pszCmdGlobalName, entry.pszCmdLocalName,
                                entry.commandFlags, entry.pfnCmd, entry.pUIContext, entry.localNameId);
    // A command that cannot be registered is reported on stderr and the loop goes on, so one
    // failure neither blocks the remaining commands nor changes the returned code.
    if (es != Acad::eOk)
      std::fprintf(stderr, "the command %s of the group %s was not registered: %s\n",
                   gm::ToUtf8(entry.pszCmdGlobalName).c_str(), gm::ToUtf8(entry.pszCmdGroupName).c_str(),
                   gm::ToUtf8(acadErrorStatusText(es)).c_str());
  }
  return result;
}

// Walks the same list as the init handler and removes each command by its group and global name,
// then lets the base class finish. The list itself is kept.
AcRx::AppRetCode AcRxArxApp::On_kUnloadAppMsg(void* pkt) {
  for (const AcRxArxCommandEntry& entry : m_commands)
    acedRegCmds->removeCmd(entry.pszCmdGroupName, entry.pszCmdGlobalName);
  return AcRxDbxApp::On_kUnloadAppMsg(pkt);
}

AcRx::AppRetCode AcRxArxApp::On_kLoadDwgMsg(void* pkt) { return AcRxDbxApp::On_kLoadDwgMsg(pkt); }
