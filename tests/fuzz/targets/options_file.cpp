// The add-in's options files (".opt") as the options sheet's "Load from file" reads
// them: every block into the pages' pending values, or nothing.
#include "FuzzTarget.h"

#include "COptionsSheet.h"

#include <afx.h>

namespace {

std::string Bytes(CMemFile& file) {
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

// A file of the version with the blocks it holds, as older sheets wrote them.
std::string OptionsFile(int nVersion) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    ar << CString(COptionsSheet::kFileHeader) << nVersion << CString(_T("Borders")) << CString(_T("Texts"));
    if (nVersion >= 2) ar << CString(_T("Shapes")) << CString(_T("Images"));
    if (nVersion >= 3) ar << CString(_T("Fills"));
    if (nVersion >= 4) ar << 1;
    ar << 2 << 1 << 4 << 5 << 255 << 0;
    ar << 1 << 10 << 1.0 << 50.0 << 0 << -1 << 1.0 << 72.0;
    for (int v : {0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1}) ar << v;
    if (nVersion >= 2) ar << 30.0 << 1 << CString(_T("Pictures")) << 1 << CString(_T("%#")) << 30.0 << 2.5;
    ar.Close();
  }
  return Bytes(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  COptionsSheet sheet(_T("Options"));
  sheet.ReadOptionsFile(data, static_cast<UINT>(size));
  return 0;
}

void gmfuzz::MakeSeeds(Seeds& seeds) {
  for (int version = 1; version <= COptionsSheet::kFileVersion; ++version)
    seeds.Add("version" + std::to_string(version) + ".opt", OptionsFile(version));
}
