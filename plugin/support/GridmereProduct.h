// The product's identity and the maker's addresses, shared by the help commands
// and their dialogs, and the caption of the plug-in's message boxes.
#pragma once
#include <tchar.h>

inline constexpr const WCHAR* kProductName = _T("Gridmere");
inline constexpr const WCHAR* kProductVersion = _T("5.83");
inline constexpr const WCHAR* kMessageCaption = _T("Veltrop Gridmere");
// The host platform's tag in the version list.
inline constexpr const WCHAR* kPlatformTag = _T("BRX");
// The product's short code in the maker's page queries.
inline constexpr const WCHAR* kProductCode = _T("GM");
inline constexpr const WCHAR* kSupportAddress = _T("support@veltrop.example");
