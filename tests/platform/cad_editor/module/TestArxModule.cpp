// A module for the loading tests. It reports every application message on the
// command line ("[init]", "[loaddwg]" ...), registers two commands in the group
// "gmTest", and refuses to initialise while GM_TEST_ARX_REFUSE is set.
#include <acrxEntryPoint.h>
#include <acutads.h>

#include <cstdlib>

class CTestArxApp : public AcRxArxApp {
 public:
  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override {
    const AcRx::AppRetCode result = AcRxArxApp::On_kInitAppMsg(pkt);
    acutPrintf(u"[init]");
    return std::getenv("GM_TEST_ARX_REFUSE") ? AcRx::kRetError : result;
  }
  AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override {
    acutPrintf(u"[unload]");
    return AcRxArxApp::On_kUnloadAppMsg(pkt);
  }
  AcRx::AppRetCode On_kLoadDwgMsg(void* pkt) override {
    acutPrintf(u"[loaddwg]");
    return AcRxArxApp::On_kLoadDwgMsg(pkt);
  }
  AcRx::AppRetCode On_kUnloadDwgMsg(void*) override {
    acutPrintf(u"[unloaddwg]");
    return AcRx::kRetOK;
  }
  void RegisterServerComponents() override { acutPrintf(u"[server]"); }

  static void gmTest_GMHELLO() { acutPrintf(u"\nhello from the module"); }
  static void gmTest_GMTHROW() { throw 42; }
};

IMPLEMENT_ARX_ENTRYPOINT(CTestArxApp)

ACED_ARXCOMMAND_ENTRY_AUTO(CTestArxApp, gmTest, _GMHELLO, GMHALLO, ACRX_CMD_MODAL, NULL)
ACED_ARXCOMMAND_ENTRY_AUTO(CTestArxApp, gmTest, _GMTHROW, GMTHROW, ACRX_CMD_MODAL, NULL)
