// Which picture files the receiver takes from a shape record: the add-in writes them
// below the pictures folder or the temporary folder, so a record that names any other
// file (or a folder, a device, a link leading elsewhere) is refused.
#include <gm/NativePath.h>
#include <shlobj.h>

#include "CSignalDlg.h"
#include "GridmereKeys.h"
#include "OptionNames.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

bool IsRelative(const CString& strPath) {
  return !(strPath.GetLength() >= 1 && (strPath[0] == _T('\\') || strPath[0] == _T('/'))) &&
         !(strPath.GetLength() >= 2 && strPath[1] == _T(':'));
}

// The folder the add-in writes pictures to, as it resolves PicturesFolder.
CString PicturesFolder() {
  WCHAR szDocuments[MAX_PATH] = {};
  CString strDefault;
  if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, szDocuments)))
    strDefault.Format(_T("%s\\Gridmere Pictures\\"), szDocuments);
  CString strFolder = OptionNames::GetText(OptionNames::kPicturesFolder, kGridmereKey, strDefault);
  const CString strDrawingFolder = OptionNames::GetText(OptionNames::kCurDrawingFolder);
  if (!strFolder.IsEmpty() && IsRelative(strFolder) && !strDrawingFolder.IsEmpty())
    strFolder = strDrawingFolder + _T("\\") + strFolder;
  return strFolder;
}

// The folder's real path, or empty when it does not exist.
fs::path RealFolder(const CString& strFolder) {
  if (strFolder.IsEmpty()) return {};
  std::error_code ec;
  fs::path path = fs::canonical(gm::NativePath(strFolder.GetString()), ec);
  return ec || !fs::is_directory(path, ec) ? fs::path() : path;
}

bool IsBelow(const fs::path& file, const fs::path& folder) {
  if (folder.empty()) return false;
  auto f = file.begin();
  for (auto it = folder.begin(); it != folder.end(); ++it, ++f)
    if (f == file.end() || *f != *it) return false;
  return f != file.end();
}

}  // namespace

bool CSignalDlg::IsAcceptedPictureFile(LPCTSTR pszPath) {
  if (!pszPath || !*pszPath) return false;
  std::error_code ec;
  const fs::path file = fs::canonical(gm::NativePath(pszPath), ec);
  if (ec || !fs::is_regular_file(file, ec)) return false;
  WCHAR szTemp[MAX_PATH] = {};
  const CString strTemp = GetTempPathW(MAX_PATH, szTemp) ? CString(szTemp) : CString();
  return IsBelow(file, RealFolder(PicturesFolder())) || IsBelow(file, RealFolder(strTemp));
}
