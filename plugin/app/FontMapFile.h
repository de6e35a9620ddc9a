// The font map file (".gfm"): an archive of the header "Gridmere Font Map File", the
// file version and the font map's archive image. The font map dialogs load and save it.
#pragma once
#include <ExcelFontMapArray.h>

inline constexpr LPCTSTR kFontMapFileHeader = _T("Gridmere Font Map File");
inline constexpr int kFontMapFileVersion = 2;

enum class FontMapFileStatus {
  kLoaded,
  // Another header (compared without case) or a version above 2: no entries read.
  kNotAFontMap,
};

// Reads the header, the version and the map from a loading archive. The map holds
// the file's entries when loaded and is empty otherwise. A truncated or damaged file
// throws the archive's exception (CArchiveException, CFileException), the map then
// empty.
FontMapFileStatus ReadFontMapFile(CArchive& ar, ExcelFontMapArray& fontMap);
// Opens and reads the file; file and archive failures throw as above.
FontMapFileStatus LoadFontMapFile(LPCTSTR pszPath, ExcelFontMapArray& fontMap);
// Writes the map to a new file beside the target and puts it in the target's place
// only once it is complete, so a failed save leaves an earlier file as it was. Throws
// CFileException or CArchiveException on failure.
void SaveFontMapFile(LPCTSTR pszPath, const ExcelFontMapArray& fontMap);
