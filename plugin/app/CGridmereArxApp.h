// The plug-in's application: it answers the host's application messages, owns the
// command table's entry functions and loads the product's pull-down menu.
#pragma once
#include <acrxEntryPoint.h>
#include <afx.h>

class CGridmereArxApp : public AcRxArxApp {
 public:
  CGridmereArxApp();
  ~CGridmereArxApp() override;

  static CGridmereArxApp* GetArxApp();

  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override;
  AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override;
  AcRx::AppRetCode On_kLoadDwgMsg(void* pkt) override;
  void RegisterServerComponents() override;

  // The module's instance handle, also its resource handle (set by DllMain).
  HINSTANCE GetModuleInstance() const { return m_hInstance; }
  void SetModuleInstance(HINSTANCE hInstance) { m_hInstance = hInstance; }

  // The add-in identity, set at start-up.
  const CString& GetAddinName() const { return m_strAddinName; }
  const CString& GetAddinKey() const { return m_strAddinKey; }

  // "Gridmere.cui" in the module's folder.
  CString GetMenuFilePath() const;
  // Inserts the product's pull-down into the host's menu bar; false when no position
  // was found.
  static bool InsertMenu();
  // The body of GRIDMERE_LOADMENU.
  static void LoadMenu();
  // A timer procedure: while the menu group is missing it has the current document
  // run Gridmere_LoadMenu; once the group is loaded it ends its timer. The plug-in
  // queues the menu command at start-up instead and starts no timer with it.
  static VOID CALLBACK LoadMenuTimerProc(HWND hWnd, UINT nMsg, UINT_PTR nIDEvent, DWORD dwTime);

  // The command table's entry functions (group vtpGridmere, then the global name).
  static void vtpGridmere_VTP_GRIDMERE_CREATETABLE();
  static void vtpGridmere_GRIDMERE_CREATE_TABLE_CL();
  static void vtpGridmere_VTP_GRIDMERE_IMPORT_MULTI_TABLES();
  static void vtpGridmere_VTP_GRIDMERE_EDITTABLE();
  static void vtpGridmere_VTP_GRIDMERE_UPDATE();
  static void vtpGridmere_VTP_GRIDMERE_WEBSITE();
  static void vtpGridmere_VTP_GRIDMERE_ABOUT();
  static void vtpGridmere_VTP_GRIDMERE_UPDATETABLE();
  static void vtpGridmere_VTP_GRIDMERE_SUPPORT();
  static void vtpGridmere_VTP_GRIDMERE_FAQ();
  static void vtpGridmere_VTP_GRIDMERE_NEW();
  static void vtpGridmere_VTP_GRIDMERE_DEMO();
  static void vtpGridmere_VTP_GRIDMERE_HELP();
  static void vtpGridmere_VTP_GRIDMERE_MANAGELINK();
  static void vtpGridmere_GRIDMERE_REPATH_CL();
  static void vtpGridmere_VTP_GRIDMERE_AUTOUPDATE();
  static void vtpGridmere_GRIDMERE_FONTMAP();
  static void vtpGridmere_GRIDMERE_CREATE_ANNOTATION();
  static void vtpGridmere_GRIDMERE_UPDATE_ANNOTATION();
  static void vtpGridmere_GRIDMERE_OPTIONS();
  static void vtpGridmere_GRIDMERE_LOADMENU();
  static void vtpGridmere_GRIDMERE_TEST();

  // Positions the menu probe tries before it gives up.
  static constexpr int kMaxMenuProbe = 64;

 private:
  static CGridmereArxApp* s_pInstance;
  HINSTANCE m_hInstance = nullptr;
  CString m_strAddinName;
  CString m_strAddinKey;
};
