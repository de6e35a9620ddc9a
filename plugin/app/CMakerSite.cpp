/*
 * Builds the page addresses and the connection's server from one host setting, which is asked for
 * and checked at each call. A value that fails the check gives way to the option's default, so
 * callers need no error path.
 */
#include "CMakerSite.h"

#include "GridmereKeys.h"
#include "OptionNames.h"
#include "GridmereProduct.h"

namespace {

bool IsHostChar(WCHAR c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-';
}

// A host name or IPv4 address, with an optional port of 1 to 65535: nothing that
// could carry a path, a user or a second address into the pages' addresses.
bool IsHostAndPort(const CString& strHost) {
  // Only the first colon splits: "host:80:90" leaves "80:90" as the port, and the digit test
  // refuses it.
  const int colon = strHost.Find(u':');
  const int nameLength = colon < 0 ? strHost.GetLength() : colon;
  if (nameLength == 0 || nameLength > 253) return false;
  for (int i = 0; i < nameLength; ++i)
    if (!IsHostChar(strHost[i])) return false;
  if (colon < 0) return true;
  const CString strPort = strHost.Mid(colon + 1);
  // At most five digits keep _wtoi from overflowing: 99999 converts and then fails the range test.
  if (strPort.IsEmpty() || strPort.GetLength() > 5) return false;
  for (int i = 0; i < strPort.GetLength(); ++i)
    if (strPort[i] < u'0' || strPort[i] > u'9') return false;
  const int nPort = _wtoi(strPort);
  return nPort >= 1 && nPort <= 65535;
}

}  // namespace

CString CMakerSite::GetHost() {
  CString strHost = OptionNames::GetText(OptionNames::kWebHost);
  strHost.Trim();
  return IsHostAndPort(strHost) ? strHost : CString(OptionNames::kWebHost.pszDefault);
}

void CMakerSite::GetServer(CString& strServer, INTERNET_PORT& nPort) {
  strServer = GetHost();
  nPort = INTERNET_INVALID_PORT_NUMBER;
  const int colon = strServer.Find(u':');
  if (colon < 0) return;
  // Read before the port is cut off below: "host:8080" gives 8080, then "host". A port from the
  // setting has passed the range test and fits INTERNET_PORT.
  nPort = static_cast<INTERNET_PORT>(_wtoi(strServer.Mid(colon + 1)));
  strServer = strServer.Left(colon);
}

CString CMakerSite::GetHomePage() { return _T("https://") + GetHost() + _T("/"); }

CString CMakerSite::GetPage(LPCTSTR pszPage) {
  CString strUrl;
  strUrl.Format(_T("https://%s/redirect.php?page=%s&product=%s"), GetHost().GetString(), pszPage, kProductCode);
  return strUrl;
}

CString CMakerSite::GetDownloadPage() { return GetPage(_T("download")); }
