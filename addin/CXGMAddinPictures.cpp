// Picture export: the pictures folder, the file names of exported objects, and the
// clipboard's picture, chart bitmap or metafile written to a file.
#include <afxole.h>
#include <shlwapi.h>

#include "AddinKeys.h"
#include "OptionNames.h"
#include "SafeFileSave.h"
#include "CXGMAddin.h"
#include "UtiFunc.h"

#include <cmath>
#include <ctime>

namespace {

// A file's bytes written anew; the system error code of a failure, else 0. The bytes go
// into a temporary file beside it, which then replaces the file: a file of that name is
// never half-written, not while this writes it, not when this is killed midway, and not
// when another session writes the same picture at the same time.
DWORD WriteNewFile(const CString& strPath, const void* pData1, UINT nSize1, const void* pData2 = nullptr, UINT nSize2 = 0,
                   const void* pData3 = nullptr, UINT nSize3 = 0) {
  // A CFileException is turned into its system error code here; an exception of another type
  // passes through to the caller.
  try {
    SaveFileReplacing(strPath, [&](CFile& file) {
      // The content comes in up to three parts, so a bitmap's headers and pixels need not be
      // joined in memory first. A part of size 0 is skipped, and its default null pointer is not
      // handed to Write.
      if (nSize1) file.Write(pData1, nSize1);
      if (nSize2) file.Write(pData2, nSize2);
      if (nSize3) file.Write(pData3, nSize3);
    });
  } catch (CFileException* e) {
    // An exception can carry no system code. ERROR_WRITE_FAULT then stands in, since a returned 0
    // would tell the caller that the write succeeded.
    const DWORD code = e->m_lOsError ? static_cast<DWORD>(e->m_lOsError) : ERROR_WRITE_FAULT;
    e->Delete();
    return code;
  }
  return 0;
}

// True for "Picture " and a number, in any letter case: "picture 12" gives 12, while "Picture
// 007", "Picture 1a" and "Picture " alone are refused. On false nNumber keeps the caller's value.
bool IsDefaultPictureName(const CString& strName, int& nNumber) {
  const CString strPrefix = _T("Picture ");
  if (strName.GetLength() <= strPrefix.GetLength() || strName.Left(strPrefix.GetLength()).CompareNoCase(strPrefix) != 0)
    return false;
  const CString strDigits = strName.Mid(strPrefix.GetLength());
  // N written as a decimal: digits only, no leading zero, within an int.
  if (strDigits.GetLength() > 9 || (strDigits.GetLength() > 1 && strDigits[0] == _T('0'))) return false;
  // At most nine digits get this far, so the sum cannot pass 999,999,999 and the int does not
  // overflow.
  int n = 0;
  for (int i = 0; i < strDigits.GetLength(); ++i) {
    if (strDigits[i] < _T('0') || strDigits[i] > _T('9')) return false;
    n = n * 10 + (strDigits[i] - _T('0'));
  }
  nNumber = n;
  return true;
}

// Whole points without sign, as the file names count them.
long WholePoints(double dValue) {
  // The fraction is cut off, not rounded, and then the sign dropped: -12.7 becomes 12.
  const double d = std::fabs(std::trunc(dValue));
  // NaN, infinity and values from 2e9 up become 0, because casting them to a 32-bit long would be
  // undefined.
  return std::isfinite(d) && d < 2e9 ? static_cast<long>(d) : 0;
}

// The object's name as a file name in the pictures folder.
CString PictureFileStem(LPCTSTR pszObjectName) {
  // Path separators, the characters Windows reserves and control characters would make
  // the name a path; leading dots would make it "." or "..". Each becomes "_".
  CString strStem = pszObjectName;
  for (int i = 0; i < strStem.GetLength(); ++i) {
    const WCHAR c = strStem[i];
    if (c < 0x20 || c == _T('\\') || c == _T('/') || c == _T(':') || c == _T('*') || c == _T('?') || c == _T('"') ||
        c == _T('<') || c == _T('>') || c == _T('|'))
      strStem.SetAt(i, _T('_'));
  }
  // The loop stops at the first character that is not a dot, so inner dots stay: "..a.b" becomes
  // "__a.b".
  for (int i = 0; i < strStem.GetLength() && strStem[i] == _T('.'); ++i) strStem.SetAt(i, _T('_'));
  return strStem;
}

void ReportPictureError(CXGMAddin& addin, const CString& strText) {
  // A silent update (ShowError 0) must not stop at a box nobody sees: the trace keeps it.
  addin.GetLog().AddMessage(strText, addin.GetStep());
  if (OptionNames::GetDword(OptionNames::kShowError) != 0) AfxMessageBox(strText, MB_OK);
}

}  // namespace

// Callers append the file name directly to the result, so each path through here has to end in a
// backslash, as the default folder does.
CString CXGMAddin::GetPicturesFolder() {
  CString strDefault = CUtiFunc::GetDocumentsFolder() + _T("Gridmere Pictures\\");
  CString strFolder = OptionNames::GetText(OptionNames::kPicturesFolder, kGridmereKey, strDefault);
  CUtiFunc::AddBackslash(strFolder);
  const CString strDrawing = OptionNames::GetText(OptionNames::kCurDrawingFolder);
  // A relative folder is placed below the current drawing's folder: "Pics\" with the drawing in
  // "C:\Jobs" gives "C:\Jobs\Pics\". With no drawing folder set it stays relative.
  if (PathIsRelativeW(strFolder) && !strDrawing.IsEmpty()) {
    CString strCandidate = strDrawing.Left(259);
    CUtiFunc::AddBackslash(strCandidate);
    strCandidate += strFolder;
    // CreateDirectoryW makes just the last level, so ERROR_PATH_NOT_FOUND means that a parent is
    // missing and the default folder is taken. Other failures, such as a folder that already
    // exists, keep the candidate.
    if (!::CreateDirectoryW(strCandidate, nullptr) && ::GetLastError() == ERROR_PATH_NOT_FOUND)
      strFolder = strDefault;
    else
      strFolder = strCandidate;
  }
  ::CreateDirectoryW(strFolder, nullptr);
  // The result of creating the folder is not looked at, since an existing folder fails too. A
  // folder that could not be made shows up when the picture is written.
  return strFolder;
}

// Returns the full path and puts the bare file name into strName. Type 13, a picture, gets no
// extension, because SaveClipboardPicture adds the one that fits the clipboard's format; other
// types get theirs here. Without an object name both come back empty.
CString CXGMAddin::MakePictureFileName(LPCTSTR pszObjectName, LPCTSTR pszWorkbookPath, LPCTSTR pszWorkbookName,
                                       CString& strName, int nShapeType, double dLeft, double dTop, double dWidth,
                                       double dHeight) {
  strName.Empty();
  if (!pszObjectName || !*pszObjectName) return CString();
  SetAddinRegistryRoot();
  const CString strFolder = GetPicturesFolder();
  const CString strStem = PictureFileStem(pszObjectName);
  const bool bSaved = pszWorkbookPath && *pszWorkbookPath;
  CString strPrefix;
  if (bSaved) {
    WCHAR szName[_MAX_FNAME] = {};
    // Just the base name is kept, without folder and last extension: "Plan.xlsx" gives "Plan".
    _wsplitpath_s(pszWorkbookName ? pszWorkbookName : _T(""), nullptr, 0, nullptr, 0, szName, _MAX_FNAME, nullptr, 0);
    strPrefix = szName;
  } else {
    // A workbook that was not saved has no path, so the local time down to the minute serves as
    // prefix. The same object exported twice within one minute therefore gets the same name.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    strPrefix.Format(_T("%04d%02d%02d%02d%02d"), local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                     local.tm_min);
  }
  int nNumber = 0;
  if (nShapeType == 13 && IsDefaultPictureName(pszObjectName, nNumber)) {
    // Default names recur from sheet to sheet, so position and size are added to tell such
    // pictures apart. "Picture 3" at 12.7, -4.2 and 100 by 50 points in Plan.xlsx becomes
    // "Plan_pic3_12_4_100_50".
    strName.Format(bSaved ? _T("%s_pic%d_%ld_%ld_%ld_%ld") : _T("%spic%d_%ld_%ld_%ld_%ld"), strPrefix.GetString(), nNumber,
                   WholePoints(dLeft), WholePoints(dTop), WholePoints(dWidth), WholePoints(dHeight));
  } else if (nShapeType == 13) {
    // A name given by the user stays without a workbook prefix. PictureFile compares it with the
    // object's name to decide whether an earlier file may be reused.
    strName = strStem;
  } else {
    // Type 3, a chart, is written as a bitmap and other objects as a metafile: "Chart 1" in
    // Plan.xlsx becomes "Plan_Chart 1.bmp".
    strName.Format(bSaved ? _T("%s_%s%s") : _T("%s%s%s"), strPrefix.GetString(), strStem.GetString(),
                   nShapeType == 3 ? _T(".bmp") : _T(".wmf"));
  }
  return strFolder + strName;
}

CString CXGMAddin::SaveClipboardPicture(LPCTSTR pszPathWithoutExtension) {
  COleDataObject data;
  if (!data.AttachClipboard()) {
    ReportPictureError(*this, _T("Failed to read the picture data."));
    return CString();
  }
  static const struct {
    LPCTSTR pszFormat;
    LPCTSTR pszExtension;
  } kFormats[] = {{_T("JFIF"), _T(".jpg")}, {_T("PNG"), _T(".png")}, {_T("GIF"), _T(".gif")}};
  CString strResult;
  // The order is the preference: JPEG, then PNG, then GIF. The formats are enumerated anew for
  // each, and the first one the clipboard offers ends the search.
  for (const auto& format : kFormats) {
    bool bMet = false;
    data.BeginEnumFormats();
    FORMATETC formatEtc{};
    while (data.GetNextFormat(&formatEtc)) {
      WCHAR szName[64] = {};
      // Registered formats have no fixed numbers, so they are matched by name. Predefined formats
      // such as CF_BITMAP have no registered name; the call returns 0 for them and they are passed
      // over.
      if (::GetClipboardFormatNameW(formatEtc.cfFormat, szName, 64) <= 0 || CString(szName).CompareNoCase(format.pszFormat) != 0)
        continue;
      // Set before the data is fetched, so a format that is offered but cannot be read or saved
      // still ends the search.
      bMet = true;
      // The block handed out belongs to this code and is freed below, after the write and the
      // unlock.
      HGLOBAL hData = data.GetGlobalData(formatEtc.cfFormat);
      if (!hData) continue;
      const CString strPath = CString(pszPathWithoutExtension) + format.pszExtension;
      const void* pBytes = ::GlobalLock(hData);
      const DWORD dwError = pBytes ? WriteNewFile(strPath, pBytes, static_cast<UINT>(::GlobalSize(hData))) : ERROR_INVALID_DATA;
      if (pBytes) ::GlobalUnlock(hData);
      ::GlobalFree(hData);
      // When the write fails but a file of that name exists, its path is returned all the same:
      // the earlier picture stands in and no error is reported.
      if (dwError == 0 || PathFileExistsW(strPath)) {
        strResult = strPath;
      } else {
        CString strText;
        strText.Format(_T("Failed to save the picture file: %s. Error Code: %d."), strPath.GetString(), static_cast<int>(dwError));
        ReportPictureError(*this, strText);
        strResult.Empty();
      }
    }
    if (bMet) break;
  }
  return strResult;
}

BOOL CXGMAddin::SaveClipboardAsBitmap(LPCTSTR pszPath, int nWidth, int nHeight) {
  // OpenClipboard is tested last, so a FALSE from here leaves no clipboard open. Past this line
  // the way out leads through CloseClipboard.
  if (!pszPath || !*pszPath || !::IsClipboardFormatAvailable(CF_METAFILEPICT) || !::OpenClipboard(nullptr)) return FALSE;
  BOOL bResult = FALSE;
  // The handle stays the clipboard's property: it is locked and unlocked here but not freed.
  HANDLE hData = ::GetClipboardData(CF_METAFILEPICT);
  if (auto* pPicture = hData ? static_cast<METAFILEPICT*>(::GlobalLock(hData)) : nullptr) {
    bResult = WriteMetafileBitmap(pszPath, pPicture, nWidth, nHeight);
    ::GlobalUnlock(hData);
  }
  ::CloseClipboard();
  return bResult;
}

void CXGMAddin::PrepareMetafileDC(HDC hDC, const tagMETAFILEPICT* pPicture, int nWidth, int nHeight) {
  ::SetMapMode(hDC, pPicture->mm);
  // In these two modes the viewport extent sets the scale, so the picture is stretched to the
  // bitmap. The other modes have fixed units and ignore the call, which is also why the mode is
  // set first.
  if (pPicture->mm == MM_ISOTROPIC || pPicture->mm == MM_ANISOTROPIC) ::SetViewportExtEx(hDC, nWidth, nHeight, nullptr);
}

BOOL CXGMAddin::WriteMetafileBitmap(LPCTSTR pszPath, const tagMETAFILEPICT* pPicture, int nWidth, int nHeight) {
  // A bitmap of no pixels, or of more than a 32-bit file size can hold, is no picture.
  if (!pPicture || nWidth <= 0 || nHeight <= 0 || static_cast<int64_t>(nWidth) * nHeight > (int64_t{1} << 26)) return FALSE;
  HDC hInfo = ::CreateICW(_T("DISPLAY"), nullptr, nullptr, nullptr);
  HDC hMemory = hInfo ? ::CreateCompatibleDC(hInfo) : nullptr;
  if (!hMemory) {
    if (hInfo) ::DeleteDC(hInfo);
    return FALSE;
  }
  PrepareMetafileDC(hMemory, pPicture, nWidth, nHeight);
  BITMAPINFO info{};
  // A positive height stores the rows bottom-up, as a BMP file does, and 32 bits a pixel need no
  // row padding, so the bits can go to the file as they lie in memory.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), nWidth, nHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* pBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(hMemory, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
  BOOL bResult = FALSE;
  if (hBitmap && pBits) {
    HGDIOBJ hOld = ::SelectObject(hMemory, hBitmap);
    // The metafile paints just its own marks; the white ground is what shows wherever it draws
    // nothing.
    HBRUSH hWhite = ::CreateSolidBrush(0x00FFFFFF);
    const RECT all{0, 0, nWidth, nHeight};
    ::FillRect(hMemory, &all, hWhite);
    ::SetBkMode(hMemory, TRANSPARENT);
    ::PlayMetaFile(hMemory, pPicture->hMF);
    const DWORD dwPixels = static_cast<DWORD>(nWidth) * static_cast<DWORD>(nHeight) * 4;
    // 0x4D42 is the "BM" signature, and 54 is the 14 bytes of this header plus the 40 of the info
    // header. A bitmap of 200 by 100 has 80,000 bytes of pixels and a file of 80,054.
    BITMAPFILEHEADER file{0x4D42, 54 + dwPixels, 0, 0, 54};
    const DWORD dwError = WriteNewFile(pszPath, &file, sizeof file, &info.bmiHeader, sizeof info.bmiHeader, pBits, dwPixels);
    // As in SaveClipboardPicture, a file of that name already there counts as success when the
    // write fails.
    if (dwError == 0 || PathFileExistsW(pszPath)) {
      bResult = TRUE;
    } else {
      CString strText;
      strText.Format(_T("Failed to save the picture file: %s. Error Code: %d."), pszPath, static_cast<int>(dwError));
      ReportPictureError(*this, strText);
    }
    ::SelectObject(hMemory, hOld);
    ::DeleteObject(hWhite);
  }
  if (hBitmap) ::DeleteObject(hBitmap);
  ::DeleteDC(hMemory);
  ::DeleteDC(hInfo);
  return bResult;
}

BOOL CXGMAddin::SaveClipboardAsMetafile(LPCTSTR pszPath) {
  if (!pszPath || !*pszPath || !::IsClipboardFormatAvailable(CF_METAFILEPICT) || !::OpenClipboard(nullptr)) return FALSE;
  HMETAFILE hCopy = nullptr;
  HANDLE hData = ::GetClipboardData(CF_METAFILEPICT);
  if (auto* pPicture = hData ? static_cast<METAFILEPICT*>(::GlobalLock(hData)) : nullptr) {
    // Given a path, CopyMetaFileW writes the metafile to disk and returns a handle to it. Deleting
    // that handle below frees it and leaves the file in place.
    hCopy = ::CopyMetaFileW(pPicture->hMF, pszPath);
    ::GlobalUnlock(hData);
  }
  ::CloseClipboard();
  // No message is shown or logged here for a failure; SendShape leaves the object out on FALSE.
  if (!hCopy) return FALSE;
  ::DeleteMetaFile(hCopy);
  return TRUE;
}
