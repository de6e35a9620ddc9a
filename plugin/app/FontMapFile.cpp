/*
 * Reads and writes a font map as an MFC archive: header, version, then the entries, in the same
 * order both ways.
 */
#include "FontMapFile.h"

#include "SafeFileSave.h"

FontMapFileStatus ReadFontMapFile(CArchive& ar, ExcelFontMapArray& fontMap) {
  fontMap.RemoveAll();
  CString strHeader;
  int nVersion = 0;
  ar >> strHeader;
  if (strHeader.CompareNoCase(kFontMapFileHeader) != 0) return FontMapFileStatus::kNotAFontMap;
  ar >> nVersion;
  if (nVersion > kFontMapFileVersion) return FontMapFileStatus::kNotAFontMap;
  // Read into a map of its own: a file that ends among the entries gives none.
  ExcelFontMapArray loaded;
  loaded.Serialize(ar);
  fontMap = loaded;
  return FontMapFileStatus::kLoaded;
}

FontMapFileStatus LoadFontMapFile(LPCTSTR pszPath, ExcelFontMapArray& fontMap) {
  fontMap.RemoveAll();
  CFile file(pszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary);
  CArchive ar(&file, CArchive::load);
  return ReadFontMapFile(ar, fontMap);
}

void SaveFontMapFile(LPCTSTR pszPath, const ExcelFontMapArray& fontMap) {
  SaveFileReplacing(pszPath, [&fontMap](CFile& file) {
    CArchive ar(&file, CArchive::store);
    // Serialize takes part in loading too and is not const, so a copy is stored.
    ExcelFontMapArray image(fontMap);
    ar << CString(kFontMapFileHeader) << kFontMapFileVersion;
    image.Serialize(ar);
    // Closing flushes the buffer while the save is still under way, so a write error is thrown
    // from here.
    ar.Close();
  });
}
