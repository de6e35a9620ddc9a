// The ProjectWise connector as the add-in calls it: the COM add-in "GridmerePW.Connect"
// in Excel, whose object answers this interface. Only the second, third and fifth
// methods are called here; the first and fourth are the plug-in's (by DISPID 1 and 4).
#pragma once
#include <comdef.h>

inline constexpr const WCHAR* kProjectWiseProgId = _T("GridmerePW.Connect");
inline constexpr const WCHAR* kProjectWiseClassKey = _T("CLSID\\{88CCE1C4-8A32-4DA2-8ED4-743FBB0E9BA5}");

// The statuses of the document query and the codes of the hand-back.
inline constexpr LONG kProjectWiseNotOnDatasource = 50000;
inline constexpr LONG kProjectWiseCheckIn = 1009;
inline constexpr LONG kProjectWiseUpdateServerCopy = 1010;
inline constexpr LONG kProjectWiseFree = 1012;
inline constexpr LONG kProjectWiseKeep = 1013;

struct IGridmerePWConnect;
DECLARE_UUIDOF(IGridmerePWConnect, "4F0485EF-CBC0-4A33-8DE9-253CF76D5F64");

struct IGridmerePWConnect : public IDispatch {
  // Opens a stored document in Excel (mode 0 interactive, 2 silent).
  STDMETHOD(OpenDocument)(BSTR bstrPath, LONG nMode, BSTR* pbstrError, LONG* pnOpened) PURE;
  // Whether the active workbook is a ProjectWise document: status 0 with its text.
  STDMETHOD(QueryActiveDocument)(BSTR* pbstrDocument, LONG* pnStatus) PURE;
  // Hands the document back to ProjectWise with a code (1010 or 1013).
  STDMETHOD(HandBackDocument)(BSTR bstrDocument, LONG nCode) PURE;
  // The store path of the active workbook.
  STDMETHOD(GetActiveDocumentPath)(BSTR* pbstrPath) PURE;
  // The path the imported table will carry: the document text, "?" or a local path.
  STDMETHOD(SetTableDocumentPath)(BSTR bstrPath) PURE;
};
