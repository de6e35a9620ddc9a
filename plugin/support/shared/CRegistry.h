// The option store: every setting of the system lives below one key composed of
// a root, the word "software", a company path and a subkey.
#pragma once
#include <afx.h>
#include <afxcoll.h>
#include <windows.h>

class CRegistry {
 public:
  virtual ~CRegistry();

  // Sets the process-wide root key and company path (may hold several names
  // separated by backslashes). Nothing is read or written before the first call.
  static void SetRoot(HKEY hRoot, LPCTSTR lpszCompany);

  // root\software\company, created when missing; null while no company is set or on failure.
  static HKEY OpenCompanyKey();
  // A subkey below the company key, created when missing; an empty or absent
  // subkey gives the company key itself. The caller closes the handle.
  static HKEY OpenSubKey(LPCTSTR lpszSubKey);

  // A 4-byte value as a signed integer; nDefault for any other size or on failure.
  static int GetDword(LPCTSTR lpszSubKey, LPCTSTR lpszValue, int nDefault);
  // A value's text up to its first NUL; lpszDefault on failure.
  static CString GetString(LPCTSTR lpszSubKey, LPCTSTR lpszValue, LPCTSTR lpszDefault);
  static BOOL SetDword(LPCTSTR lpszSubKey, LPCTSTR lpszValue, int nValue);
  // Writes REG_SZ; an absent text deletes the value; an absent value name deletes
  // the (non-empty) subkey.
  static BOOL SetString(LPCTSTR lpszSubKey, LPCTSTR lpszValue, LPCTSTR lpszText);
  // Deletes a subkey (one without subkeys) below the company key, never the company key itself.
  static BOOL DeleteKey(LPCTSTR lpszSubKey);
  static BOOL DeleteValue(LPCTSTR lpszSubKey, LPCTSTR lpszValue);

  // Appends to the arrays the subkey names (bSubKeys) or the names and texts of
  // the REG_SZ values, in registry order, of hRoot\lpszPath; works without SetRoot.
  static void Enumerate(HKEY hRoot, LPCTSTR lpszPath, BOOL bSubKeys, CStringArray& names, CStringArray& data);

  // A value of any type in a buffer from new[] that the caller deletes with delete[].
  static BOOL GetBinary(LPCTSTR lpszSubKey, LPCTSTR lpszValue, LPBYTE* ppData, UINT* pnBytes);
  static BOOL SetBinary(LPCTSTR lpszSubKey, LPCTSTR lpszValue, const BYTE* pData, UINT nBytes);
  // Whether HKEY_LOCAL_MACHINE\SOFTWARE\name can be opened for writing values.
  static BOOL CanWriteMachineKey(LPCTSTR lpszKeyName);

 private:
  friend class CRegistryCompanySwitch;

  static HKEY s_hRoot;
  static CString s_strCompany;
};
