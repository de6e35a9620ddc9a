// The add-in designer's extensibility interface: what Office calls on a COM add-in, in
// namespace AddInDesignerObjects as the compiler's import of the type library gives it
// (raw methods, for add-ins to implement).
#pragma once
#include <comdef.h>

// The type libraries of the interfaces a COM add-in implements: this one, and
// Office's (IRibbonExtensibility). Neither is registered by the stand-in Excel.
inline constexpr GUID LIBID_AddInDesignerObjects = gm::detail::GuidFromText("AC0714F2-3D04-11D1-AE7D-00A0C90F26F4");
inline constexpr GUID LIBID_Office = gm::detail::GuidFromText("2DF8D04C-5BFA-101B-BDE5-00AA0044DE52");

namespace AddInDesignerObjects {

enum ext_ConnectMode { ext_cm_AfterStartup = 0, ext_cm_Startup = 1, ext_cm_External = 2, ext_cm_CommandLine = 3 };
enum ext_DisconnectMode { ext_dm_HostShutdown = 0, ext_dm_UserClosed = 1 };

struct _IDTExtensibility2;

}  // namespace AddInDesignerObjects

DECLARE_UUIDOF(AddInDesignerObjects::_IDTExtensibility2, "B65AD801-ABAF-11D0-BB8B-00A0C90F2744");

namespace AddInDesignerObjects {

// DISPIDs 1 to 5 in this order. Office passes custom as an empty array of VARIANTs.
struct _IDTExtensibility2 : IDispatch {
  STDMETHOD(OnConnection)(IDispatch* Application, enum ext_ConnectMode ConnectMode, IDispatch* AddInInst,
                          SAFEARRAY** custom) PURE;
  STDMETHOD(OnDisconnection)(enum ext_DisconnectMode RemoveMode, SAFEARRAY** custom) PURE;
  STDMETHOD(OnAddInsUpdate)(SAFEARRAY** custom) PURE;
  STDMETHOD(OnStartupComplete)(SAFEARRAY** custom) PURE;
  STDMETHOD(OnBeginShutdown)(SAFEARRAY** custom) PURE;
};

_COM_SMARTPTR_TYPEDEF(_IDTExtensibility2, __uuidof(_IDTExtensibility2));

}  // namespace AddInDesignerObjects
