// The maker's web site: its host and the addresses of its pages.
#pragma once
#include <afx.h>
#include <wininet.h>

class CMakerSite {
 public:
  virtual ~CMakerSite() = default;

  // The host with its optional port, from the registry value WebHost; the maker's
  // own when the value is missing or is not a host name with an optional port.
  static CString GetHost();
  // The host split for a connection; the port is INTERNET_INVALID_PORT_NUMBER (the
  // protocol's default) when none is given.
  static void GetServer(CString& strServer, INTERNET_PORT& nPort);
  // "https://<host>/".
  static CString GetHomePage();
  // "https://<host>/redirect.php?page=<page>&product=GM".
  static CString GetPage(LPCTSTR pszPage);
  // The page the new version is downloaded from.
  static CString GetDownloadPage();
};
