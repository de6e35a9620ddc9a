// The stand-in Excel as a COM server: "Excel.Application" with Excel's public CLSID,
// served from this library (registered when the library is loaded) as a local
// server, the way the real application is. Each CoCreateInstance starts a new Excel:
// it creates its main window (class "XLMAIN"), loads the COM add-ins that Office's
// Addins key lists with LoadBehavior 3, and registers itself in the running object
// table, where GetActiveObject finds it until it is quit. A program serves Excel by
// linking this library and using something of it (the linker leaves out a library
// that nothing uses, and with it the registration).
//
// Excel's version is a setting: the environment variable GRIDMERE_EXCEL_VERSION, else
// the value "Version" (REG_SZ) of HKEY_CURRENT_USER\Software\Gridmere\Platform\Excel,
// else "16.0". From 12 on Excel asks add-ins for their ribbon; below 12 they build
// command bars; below 9 there are no COM add-ins.
#pragma once
#include <objbase.h>

#include <string>

namespace gm::xl {

inline constexpr CLSID kExcelApplicationClsid = {0x00024500, 0x0000, 0x0000,
                                                 {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr const char16_t* kExcelProgId = u"Excel.Application";
inline constexpr const char* kExcelVersionVariable = "GRIDMERE_EXCEL_VERSION";
inline constexpr const char16_t* kExcelSettingsKey = u"Software\\Gridmere\\Platform\\Excel";

// Registration of the class; done when the library loads. Revoking makes Excel look
// not installed (CoCreateInstance gives REGDB_E_CLASSNOTREG).
HRESULT RegisterExcelClass();
HRESULT RevokeExcelClass();

// The version text a new Excel reports ("16.0").
std::u16string ExcelVersionSetting();

}  // namespace gm::xl
