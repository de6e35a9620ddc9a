// Editor services beside the prompts: coordinate conversion, temporary vectors, the
// file dialog, the search for support files, and deleting entities by name.
#include <acedads.h>
#include <acutads.h>
#include <commdlg.h>
#include <dbapserv.h>
#include <dbmain.h>
#include <gm/NativePath.h>
#include <gm/Utf.h>
#include <winbase.h>

#include <filesystem>
#include <string>

namespace {

// The matrix from a coordinate system to the world: 0 world, 1 the working database's
// UCS, 2 the display of the current viewport. This host shows the drawing in plan
// view of the world without twist, so the display system is the world's.
bool ToWorld(const resbuf* code, AcGeMatrix3d& matrix) {
  matrix.setToIdentity();
  if (!code || code->restype != RTSHORT) return false;
  switch (code->resval.rint) {
    case 0:
    case 2:
      return true;
    case 1:
      acdbUcsMatrix(matrix, nullptr);
      return true;
    default:
      return false;
  }
}

std::u16string DrawingFolder() {
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  const ACHAR* pName = nullptr;
  if (!pDb || pDb->getFilename(pName) != Acad::eOk || !pName || !*pName) return std::u16string();
  return gm::FromUtf8(std::filesystem::absolute(gm::NativePath(pName)).parent_path().string());
}

bool IsFile(const std::u16string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(gm::NativePath(path), error);
}

}  // namespace

int acedTrans(const ads_point pt, const struct resbuf* from, const struct resbuf* to, int disp, ads_point result) {
  AcGeMatrix3d fromMatrix, toMatrix;
  if (!pt || !result || !ToWorld(from, fromMatrix) || !ToWorld(to, toMatrix)) return RTERROR;
  const AcGeMatrix3d transform = toMatrix.inverse() * fromMatrix;
  if (disp) {
    AcGeVector3d vector(pt[0], pt[1], pt[2]);
    vector.transformBy(transform);
    result[0] = vector.x, result[1] = vector.y, result[2] = vector.z;
  } else {
    AcGePoint3d point(pt[0], pt[1], pt[2]);
    point.transformBy(transform);
    result[0] = point.x, result[1] = point.y, result[2] = point.z;
  }
  return RTNORM;
}

int acedGrDraw(const ads_point from, const ads_point to, int color, int hl) {
  (void)color;
  (void)hl;
  // The console host shows no graphics: the vector is accepted and not drawn.
  return from && to ? RTNORM : RTERROR;
}

int acedGetFileD(const ACHAR* title, const ACHAR* defawlt, const ACHAR* ext, int flags, struct resbuf* result) {
  if (!result) return RTERROR;
  WCHAR path[MAX_PATH] = {0};
  if (defawlt) wcsncpy_s(path, MAX_PATH, defawlt, MAX_PATH - 1);
  std::u16string filter;
  std::u16string extension = ext && *ext ? ext : u"";
  if (!extension.empty()) {
    filter = u"*." + extension;
    filter.push_back(u'\0');
    filter += u"*." + extension;
    filter.push_back(u'\0');
  }
  filter += u"*.*";
  filter.push_back(u'\0');
  filter += u"*.*";
  filter.push_back(u'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = adsw_acadMainWnd();
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = path;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrTitle = title;
  ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  const BOOL chosen = (flags & 1) ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  if (!chosen) return RTCAN;
  result->restype = RTSTR;
  result->resval.rstring = acutNewString(path);
  return RTNORM;
}

int acedFindFile(const ACHAR* fname, ACHAR* result, size_t size) {
  if (!fname || !*fname || !result || size == 0) return RTERROR;
  const std::filesystem::path name(gm::NativePath(fname));
  std::u16string found;
  if (name.is_absolute()) {
    if (IsFile(fname)) found = fname;
  } else {
    // The host's search path here: the drawing's folder, then the current directory.
    for (const std::u16string& folder : {DrawingFolder(), gm::FromUtf8(std::filesystem::current_path().string())}) {
      if (folder.empty()) continue;
      const std::u16string candidate = folder + u"/" + gm::FromUtf8(name.string());
      if (IsFile(candidate)) {
        found = gm::FromUtf8(std::filesystem::path(gm::NativePath(candidate)).lexically_normal().string());
        break;
      }
    }
  }
  if (found.empty() || found.size() + 1 > size) return RTERROR;
  std::char_traits<char16_t>::copy(result, found.c_str(), found.size() + 1);
  return RTNORM;
}

int acdbEntDel(const ads_name ent) {
  AcDbObjectId id;
  if (!ent || acdbGetObjectId(id, ent) != Acad::eOk) return RTERROR;
  AcDbEntity* pEntity = nullptr;
  if (acdbOpenObject(pEntity, id, AcDb::kForWrite, true) != Acad::eOk) return RTERROR;
  // A deleted entity comes back when it is deleted again, as with the host's undelete.
  const Acad::ErrorStatus es = pEntity->erase(!pEntity->isErased());
  pEntity->close();
  return es == Acad::eOk ? RTNORM : RTERROR;
}
