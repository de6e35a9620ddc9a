/*
 * Describes the picture file that raster images refer to: its name, its pixel counts, the size of
 * a pixel and whether it counts as loaded. load() resolves the name through activeFileName() and
 * reads just the picture's dimensions; no pixels are stored here. createImageDictionary prepares
 * the named entries that definitions and raster settings live under. The reactor and the raster
 * variables are small companion objects, and each class reads and writes its own DXF subclass
 * after the fields of AcDbObject.
 */
#include <dbapserv.h>
#include <dbdict.h>
#include <dbfiler.h>
#include <gm/Utf.h>
#include <imgdef.h>

#include <algorithm>
#include <filesystem>

#include "DatabaseAccess.h"
#include "ImageFileInfo.h"
#include "RxDefine.h"
#include "Setters.h"

using gm::cad::DatabaseAccess;

GM_RX_DEFINE(AcDbRasterImageDef, AcDbObject, u"IMAGEDEF")
GM_RX_DEFINE(AcDbRasterImageDefReactor, AcDbObject, u"IMAGEDEF_REACTOR")
GM_RX_DEFINE(AcDbRasterVariables, AcDbObject, u"RASTERVARIABLES")

AcDbRasterImageDef::AcDbRasterImageDef() = default;

// The name is stored as given, without looking for the file. Size and loaded state stay as they
// were until load() is called.
Acad::ErrorStatus AcDbRasterImageDef::setSourceFileName(const ACHAR* pPathName) {
  GM_REQUIRE_WRITE();
  if (!pPathName) return Acad::eInvalidInput;
  m_sourceFileName = pPathName;
  return Acad::eOk;
}

// Worked out anew on each call and stored in m_activeFileName, so a returned pointer should not be
// used after the next call. With the drawing /work/dwg/plan.dwg, the source ..\pics\a.png becomes
// /work/pics/a.png.
const ACHAR* AcDbRasterImageDef::activeFileName() const {
  // Windows separators work here too; a relative path is taken from the drawing's folder.
  std::string path = gm::ToUtf8(m_sourceFileName);
  for (char& c : path)
    if (c == '\\') c = '/';
  std::filesystem::path p(path);
  if (p.is_relative()) {
    const ACHAR* drawing = u"";
    if (AcDbDatabase* pDb = lookupDatabase()) pDb->getFilename(drawing);
    // A drawing without a file name has no folder to offer, and the path stays relative.
    if (drawing && *drawing) p = std::filesystem::path(gm::ToUtf8(drawing)).parent_path() / p;
  }
  m_activeFileName = gm::FromUtf8(p.lexically_normal().string());
  return m_activeFileName.c_str();
}

Acad::ErrorStatus AcDbRasterImageDef::load() {
  GM_REQUIRE_WRITE();
  // An empty name would otherwise resolve to the drawing's folder itself.
  if (m_sourceFileName.empty()) return Acad::eFileNotFound;
  int width = 0, height = 0;
  const Acad::ErrorStatus es = gm::cad::ReadImageSize(gm::ToUtf8(activeFileName()), width, height);
  // Leaving here keeps the earlier size and loaded flag, so a failed reload does not disturb
  // images that use them.
  if (es != Acad::eOk) return es;
  m_size.set(width, height);
  m_loaded = true;
  return Acad::eOk;
}

// Drops the flag alone; m_size stays, and with it the pixel counts that
// AcDbRasterImage::imageSize() returns.
Acad::ErrorStatus AcDbRasterImageDef::unload(bool) {
  GM_REQUIRE_WRITE();
  m_loaded = false;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImageDef::setResolutionMMPerPixel(const AcGeVector2d& resolution) {
  GM_REQUIRE_WRITE();
  // The negated test refuses NaN along with zero and negative sizes.
  if (!(resolution.x > 0 && resolution.y > 0)) return Acad::eInvalidInput;
  m_pixelSize = resolution;
  return Acad::eOk;
}

// A lookup without side effects: null when the database, its named objects dictionary or the entry
// is missing.
AcDbObjectId AcDbRasterImageDef::imageDictionary(AcDbDatabase* pDb) {
  if (!pDb) return AcDbObjectId::kNull;
  auto* pNod = DatabaseAccess::ObjectAs<AcDbDictionary>(pDb->namedObjectsDictionaryId());
  AcDbObjectId id;
  if (!pNod || pNod->getAt(u"ACAD_IMAGE_DICT", id) != Acad::eOk) return AcDbObjectId::kNull;
  return id;
}

// May be called repeatedly: an existing dictionary is returned through dictId and nothing is
// created.
Acad::ErrorStatus AcDbRasterImageDef::createImageDictionary(AcDbDatabase* pDb, AcDbObjectId& dictId) {
  if (!pDb) return Acad::eNoDatabase;
  dictId = imageDictionary(pDb);
  if (!dictId.isNull()) return Acad::eOk;
  AcDbDictionary* pNod = nullptr;
  Acad::ErrorStatus es = pDb->getNamedObjectsDictionary(pNod, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  // The new dictionary belongs to this method until setAt succeeds. After that the database holds
  // it and it must be closed, not deleted.
  auto* pDict = new AcDbDictionary;
  es = pNod->setAt(u"ACAD_IMAGE_DICT", pDict, dictId);
  if (es != Acad::eOk) {
    delete pDict;
    pNod->close();
    return es;
  }
  pDict->close();
  // An existing entry is left alone. A failure here does not fail the call, since the dictionary
  // the caller asked for is already in place.
  if (!pNod->has(u"ACAD_IMAGE_VARS")) {
    auto* pVars = new AcDbRasterVariables;
    AcDbObjectId varsId;
    if (pNod->setAt(u"ACAD_IMAGE_VARS", pVars, varsId) == Acad::eOk) pVars->close();
    else delete pVars;
  }
  pNod->close();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImageDef::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbObject::dxfOutFields(f);
  f->writeSubclass("AcDbRasterImageDef");
  f->writeInt(90, 0);
  // Other programs read the file name as a path of this system: its separators are "/".
  std::u16string fileName = m_sourceFileName;
  // Only the copy changes; m_sourceFileName keeps the separators it was set with.
  std::replace(fileName.begin(), fileName.end(), u'\\', u'/');
  f->writeString(1, fileName);
  f->writePoint2d(10, AcGePoint2d(m_size.x, m_size.y));
  f->writePoint2d(11, AcGePoint2d(m_pixelSize.x, m_pixelSize.y));
  f->writeInt(280, m_loaded ? 1 : 0);
  f->writeInt(281, m_resolutionUnits);
  return f->status();
}

Acad::ErrorStatus AcDbRasterImageDef::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbObject::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbRasterImageDef")) return f->status();
  AcDbDxfItem item;
  AcGePoint2d p;
  while (f->nextField(item)) {
    switch (item.code) {
      case 1: f->readString(item, m_sourceFileName); break;
      case 10:
        // Read through a point first, so a value that cannot be read leaves m_size unchanged.
        if (f->readPoint2d(item, p)) m_size.set(p.x, p.y);
        break;
      case 11:
        if (f->readPoint2d(item, p)) m_pixelSize.set(p.x, p.y);
        break;
      case 280: f->readBool(item, m_loaded); break;
      case 281: f->readInt16(item, m_resolutionUnits); break;
      case 90: {  // the class version
        int version = 0;
        // Consumed here so that it is not kept as an unknown field and written a second time
        // beside the 90 from dxfOutFields.
        f->readInt32(item, version);
        break;
      }
      default: f->keep(item); break;
    }
  }
  return f->status();
}

AcDbRasterImageDefReactor::AcDbRasterImageDefReactor() = default;

Acad::ErrorStatus AcDbRasterImageDefReactor::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbObject::dxfOutFields(f);
  f->writeSubclass("AcDbRasterImageDefReactor");
  f->writeInt(90, 2);
  // The image is the owner, so the reactor needs no member for this link.
  f->writeObjectId(330, ownerId());
  return f->status();
}

// Nothing is stored: the 330 link is compared with ownerId(), which therefore has to be set before
// the loop runs. A reactor without a 330 is accepted, and other codes are passed over.
Acad::ErrorStatus AcDbRasterImageDefReactor::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbObject::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbRasterImageDefReactor")) return f->status();
  AcDbDxfItem item;
  while (f->nextField(item)) {
    AcDbObjectId image;
    if (item.code == 330 && f->readObjectId(item, image) && image != ownerId())
      f->fail(item, "the image reactor names another image than its owner");
  }
  return f->status();
}

AcDbRasterVariables::AcDbRasterVariables() = default;

Acad::ErrorStatus AcDbRasterVariables::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbObject::dxfOutFields(f);
  f->writeSubclass("AcDbRasterVariables");
  f->writeInt(90, 0);
  f->writeInt(70, m_frame);
  f->writeInt(71, m_quality);
  f->writeInt(72, m_units);
  return f->status();
}

// A setting missing from the file keeps its present value. Codes other than these three, the
// version in 90 among them, are passed over and not kept.
Acad::ErrorStatus AcDbRasterVariables::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbObject::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbRasterVariables")) return f->status();
  AcDbDxfItem item;
  while (f->nextField(item)) {
    if (item.code == 70) f->readInt16(item, m_frame);
    if (item.code == 71) f->readInt16(item, m_quality);
    if (item.code == 72) f->readInt16(item, m_units);
  }
  return f->status();
}
