// Font map files (".gfm") as the font map dialogs load them. A file that loads is
// written again, and what was written must load and write to the same bytes.
#include "FuzzTarget.h"

#include "FontMapFile.h"

#include <afx.h>

#include <optional>

namespace {

std::optional<ExcelFontMapArray> Load(const uint8_t* data, size_t size) {
  CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
  CArchive ar(&file, CArchive::load);
  std::optional<ExcelFontMapArray> map(std::in_place);
  try {
    if (ReadFontMapFile(ar, *map) != FontMapFileStatus::kLoaded) map.reset();
  } catch (CException* e) {
    e->Delete();
    map.reset();
  }
  ar.Abort();
  return map;
}

// The file as the dialogs save it.
std::string Written(const ExcelFontMapArray& map) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    ExcelFontMapArray image(map);
    ar << CString(kFontMapFileHeader) << kFontMapFileVersion;
    image.Serialize(ar);
    ar.Close();
  }
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<ExcelFontMapArray> map = Load(data, size);
  if (!map) return 0;
  const std::string written = Written(*map);
  const std::optional<ExcelFontMapArray> again = Load(reinterpret_cast<const uint8_t*>(written.data()), written.size());
  if (!again || Written(*again) != written) __builtin_trap();  // a saved map loads as it was
  return 0;
}

void gmfuzz::MakeSeeds(Seeds& seeds) {
  ExcelFontMapArray map;
  seeds.Add("empty.gfm", Written(map));
  map.AddFontMap(_T("Calibri"), _T("Bold"), _T("Standard"), _T("Texts"));
  map.AddFontMap(_T("MS Gothic"), _T("Regular"), _T("Gothic"), _T(""));
  map.AddFont(_T("Arial"), TRUE, TRUE);
  seeds.Add("three.gfm", Written(map));
  // Version 1 images have no layer.
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    ar << CString(_T("GRIDMERE FONT MAP FILE")) << 1 << 1 << 1;
    ar << CString(_T("Arial")) << CString(_T("Italic")) << CString(_T("*"));
    ar.Close();
  }
  std::string old(static_cast<size_t>(file.GetLength()), '\0');
  file.SeekToBegin();
  file.Read(old.data(), static_cast<UINT>(old.size()));
  seeds.Add("version1.gfm", old);
}
