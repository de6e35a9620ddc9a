// The members of CUtiFunc that only the plug-in has: temporary files and system texts.
#include "UtiFunc.h"

#include <dbapserv.h>
#include <shlobj.h>

namespace {

typedef void (*SystemInfoProc)(LPSYSTEM_INFO);

// Gives the processor of the machine rather than of the process: GetNativeSystemInfo tells a
// 32-bit process on 64-bit Windows the real architecture, where GetSystemInfo would report x86.
WORD ProcessorArchitecture() {
  SYSTEM_INFO info{};
  SystemInfoProc native = nullptr;
  // Looked up at run time, so the module does not depend on kernel32.dll exporting the function;
  // if the lookup fails, the pointer stays null and GetSystemInfo answers instead.
  if (HMODULE kernel = GetModuleHandleW(_T("kernel32.dll")))
    native = reinterpret_cast<SystemInfoProc>(
        reinterpret_cast<void (*)()>(GetProcAddress(kernel, "GetNativeSystemInfo")));
  if (native)
    native(&info);
  else
    GetSystemInfo(&info);
  return info.wProcessorArchitecture;
}

// The edition of a server: the first of datacenter, enterprise, web that is set decides.
CString ServerEdition(const OSVERSIONINFOEXW& osvi, WORD wArchitecture) {
  const bool bDatacenter = osvi.wSuiteMask & VER_SUITE_DATACENTER;
  const bool bEnterprise = osvi.wSuiteMask & VER_SUITE_ENTERPRISE;
  const bool bWeb = osvi.wSuiteMask & VER_SUITE_BLADE;
  // Only 5.2, Windows Server 2003, has edition names that differ by processor, so the architecture
  // is tested here and ignored for the other versions.
  if (osvi.dwMajorVersion == 5 && osvi.dwMinorVersion == 2) {
    if (wArchitecture == PROCESSOR_ARCHITECTURE_IA64) {
      if (bDatacenter) return _T("Datacenter Edition for Itanium-based Systems");
      if (bEnterprise) return _T("Enterprise Edition for Itanium-based Systems");
      return CString();
    }
    if (wArchitecture == PROCESSOR_ARCHITECTURE_AMD64) {
      if (bDatacenter) return _T("Datacenter x64 Edition ");
      if (bEnterprise) return _T("Enterprise x64 Edition ");
      return _T("Standard x64 Edition ");
    }
    if (bDatacenter) return _T("Datacenter Edition ");
    if (bEnterprise) return _T("Enterprise Edition ");
    if (bWeb) return _T("Web Edition ");
    return _T("Standard Edition ");
  }
  if (osvi.dwMajorVersion == 5 && osvi.dwMinorVersion == 0) {
    if (bDatacenter) return _T("Datacenter Server ");
    if (bEnterprise) return _T("Advanced Server ");
    return _T("Server ");
  }
  if (osvi.dwMajorVersion <= 4) return bEnterprise ? _T("Server 4.0, Enterprise Edition ") : _T("Server 4.0 ");
  // Version 6 servers end here, so a name such as "Windows Server 2008 R2 " stands without an
  // edition.
  return CString();
}

CString NtName(const OSVERSIONINFOEXW& osvi, WORD wArchitecture) {
  const bool bWorkstation = osvi.wProductType == VER_NT_WORKSTATION;
  const DWORD major = osvi.dwMajorVersion, minor = osvi.dwMinorVersion;
  if (major == 6 && minor == 1) return bWorkstation ? _T("Windows 7 ") : _T("Windows Server 2008 R2 ");
  if (major == 6 && minor == 0) return bWorkstation ? _T("Windows Vista ") : _T("Windows Server 2008 ");
  if (major == 5 && minor == 2) {
    // XP x64 reports 5.2 just as Server 2003 does; the product type and the processor together
    // tell them apart.
    if (bWorkstation && wArchitecture == PROCESSOR_ARCHITECTURE_AMD64)
      return _T("Microsoft Windows XP Professional x64 Edition ");
    return _T("Microsoft Windows Server 2003, ");
  }
  if (major == 5 && minor == 1) return _T("Microsoft Windows XP ");
  if (major == 5 && minor == 0) return _T("Microsoft Windows 2000 ");
  if (major <= 4) return _T("Microsoft Windows NT ");
  return CString();
}

CString NtEdition(const OSVERSIONINFOEXW& osvi, WORD wArchitecture) {
  if (osvi.wProductType == VER_NT_WORKSTATION) {
    // The XP x64 name from NtName already contains its edition, and adding "Professional " would
    // repeat it.
    if (wArchitecture == PROCESSOR_ARCHITECTURE_AMD64) return CString();
    if (osvi.dwMajorVersion == 4) return _T("Workstation 4.0 ");
    return (osvi.wSuiteMask & VER_SUITE_PERSONAL) ? _T("Home Edition ") : _T("Professional ");
  }
  if (osvi.wProductType == VER_NT_SERVER || osvi.wProductType == VER_NT_DOMAIN_CONTROLLER)
    return ServerEdition(osvi, wArchitecture);
  return CString();
}

CString Windows9xName(const OSVERSIONINFOEXW& osvi) {
  if (osvi.dwMajorVersion != 4) return CString();
  // The release letter is the second character, as in " B", where a blank comes first. The first
  // is tested so that nothing is read past the end of an empty string.
  const WCHAR chRelease = osvi.szCSDVersion[0] ? osvi.szCSDVersion[1] : 0;
  CString strName;
  if (osvi.dwMinorVersion == 0) {
    strName = _T("Microsoft Windows 95 ");
    if (chRelease == _T('B') || chRelease == _T('C')) strName += _T("OSR2 ");
  } else if (osvi.dwMinorVersion == 10) {
    strName = _T("Microsoft Windows 98 ");
    if (chRelease == _T('A') || chRelease == _T('B')) strName += _T("SE ");
  } else if (osvi.dwMinorVersion == 90) {
    strName = _T("Microsoft Windows Millennium Edition");
  }
  return strName;
}

}  // namespace

// On success the file already exists, and nothing here deletes it, so the caller has to. An empty
// string means failure.
CString CUtiFunc::MakeTempFileName(LPCTSTR pszPrefix) {
  WCHAR szFolder[MAX_PATH];
  const DWORD nFolder = GetTempPathW(MAX_PATH, szFolder);
  // GetTempPathW returns 0 on failure and the size it needs when the buffer is too small; in both
  // cases szFolder holds no usable path.
  if (nFolder == 0 || nFolder > MAX_PATH) return CString();
  WCHAR szFile[MAX_PATH];
  // GetTempFileNameW creates the file; when every name is taken it fails, and no
  // name of a file that does not exist is handed out.
  if (GetTempFileNameW(szFolder, pszPrefix ? pszPrefix : _T(""), 0, szFile) == 0) return CString();
  return CString(szFile);
}

CString CUtiFunc::GetHostVersionText() {
  const AcDbHostApplicationServices* pServices = acdbHostApplicationServices();
  CString strText;
  if (!pServices) return strText;
  // Each major release counts three years and each minor release one: 18.2 gives 1956 + 54 + 2 =
  // 2012.
  strText.Format(_T("AutoCAD %d"), 1956 + 3 * pServices->releaseMajorVersion() + pServices->releaseMinorVersion());
  return strText;
}

// Builds the text from the platform, the version, the product type and the suite flags; an empty
// string means that the version could not be read or has no entry here.
CString CUtiFunc::GetOsName() {
  OSVERSIONINFOEXW osvi{};
  osvi.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXW);
  bool bExtended = GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&osvi)) != FALSE;
  if (!bExtended) {
    // The structure is cleared and asked for again in its shorter form, for a system that refuses
    // the extended size. The service pack text lies in the part both forms share, so Windows9xName
    // works after either call.
    osvi = OSVERSIONINFOEXW{};
    osvi.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
    if (!GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&osvi))) return CString();
  }
  const WORD wArchitecture = ProcessorArchitecture();
  switch (osvi.dwPlatformId) {
    case VER_PLATFORM_WIN32s:
      return _T("Microsoft Win32s");
    case VER_PLATFORM_WIN32_WINDOWS:
      return Windows9xName(osvi);
    case VER_PLATFORM_WIN32_NT:
      // Without the extended structure the product type is unknown.
      if (!bExtended) return _T("Windows NT 4.0 SP5 and earlier");
      // The two halves join without a separator, which is why the parts carry their own trailing
      // blanks: 5.2, a server, AMD64 and the enterprise flag give "Microsoft Windows Server 2003,
      // Enterprise x64 Edition ".
      return NtName(osvi, wArchitecture) + NtEdition(osvi, wArchitecture);
    default:
      return CString();
  }
}

// Sets strFolder, with a closing backslash, only when it returns true; on failure the caller's
// text is unchanged. The folder itself is neither created nor checked for existence.
bool CUtiFunc::GetCommonAddInsFolder(CString& strFolder) {
  PIDLIST_ABSOLUTE pidl = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_COMMON_APPDATA, &pidl)) || !pidl) return false;
  WCHAR szPath[MAX_PATH] = {0};
  const BOOL bPath = SHGetPathFromIDListW(pidl, szPath);
  // The shell allocated the item list for the caller, so it is freed before the result is tested
  // and no return path leaks it.
  ILFree(pidl);
  // An empty path must leave here, since the next line indexes the last character by length minus
  // one.
  if (!bPath || !szPath[0]) return false;
  const WCHAR chLast = szPath[wcslen(szPath) - 1];
  // Either separator ends a folder here, so none is doubled.
  if (chLast == _T('\\') || chLast == _T('/'))
    strFolder.Format(_T("%sMicrosoft\\AddIns\\"), szPath);
  else
    strFolder.Format(_T("%s\\Microsoft\\AddIns\\"), szPath);
  return true;
}
