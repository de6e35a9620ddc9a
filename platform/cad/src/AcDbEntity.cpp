/*
 * Holds the properties common to all drawable objects, such as layer, linetype, colour and
 * visibility, and moves them to and from DXF. Setters test for write access and then for valid
 * input before they store anything. Layer and linetype are kept as object ids, so names are looked
 * up when they are set, asked for or written. Derived classes call the DXF methods here first,
 * then handle their own section.
 */
#include <acutads.h>
#include <dbapserv.h>
#include <dbfiler.h>
#include <dbsymtb.h>
#include <gm/Utf.h>

#include <cmath>

#include "DatabaseAccess.h"
#include "EntityDxf.h"
#include "RxDefine.h"
#include "SymbolTableAccess.h"

using gm::cad::DatabaseAccess;

GM_RX_DEFINE_ABSTRACT(AcDbEntity, AcDbObject)

AcDbEntity::AcDbEntity() = default;
AcDbEntity::~AcDbEntity() = default;

// The flag lives in the database's stub and not in the entity, so a const entity can be
// highlighted and no write access is needed. An entity outside a database has no stub.
Acad::ErrorStatus AcDbEntity::highlight() const {
  AcDbStub* pStub = DatabaseAccess::Stub(this);
  if (!pStub) return Acad::eNotInDatabase;
  pStub->m_highlighted = true;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::unhighlight() const {
  AcDbStub* pStub = DatabaseAccess::Stub(this);
  if (!pStub) return Acad::eNotInDatabase;
  pStub->m_highlighted = false;
  return Acad::eOk;
}

AcCmColor AcDbEntity::color() const { return m_color; }

Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& color, bool) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_color = color;
  return Acad::eOk;
}

Adesk::UInt16 AcDbEntity::colorIndex() const { return m_color.colorIndex(); }

Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 color, bool) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // 256 is the highest index and stands for ByLayer; 0 stands for ByBlock.
  if (color > 256) return Acad::eInvalidInput;
  m_color.setColorIndex(color);
  return Acad::eOk;
}

// The string is a new copy that the caller must release.
ACHAR* AcDbEntity::layer() const {
  const std::u16string name = gm::cad::RecordName(m_layerId);
  return acutNewString(name.c_str());
}

Acad::ErrorStatus AcDbEntity::setLayer(const ACHAR* newLayerName, bool, bool) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!newLayerName || !*newLayerName) return Acad::eInvalidInput;
  AcDbDatabase* pDb = lookupDatabase();
  if (!pDb) return Acad::eNoDatabase;
  // An unknown name is an error and creates no layer, unlike in dxfInFields().
  const AcDbObjectId id = gm::cad::FindRecord(pDb, pDb->layerTableId(), newLayerName);
  if (id.isNull()) return Acad::eKeyNotFound;
  m_layerId = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId newLayerId, bool, bool) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // The cast refuses ids of other kinds of object. The database of the id is not compared here;
  // subAddedToDatabase() replaces an id that belongs to another one.
  if (!AcDbLayerTableRecord::cast(DatabaseAccess::Object(newLayerId)) || newLayerId.isErased()) return Acad::eInvalidInput;
  m_layerId = newLayerId;
  return Acad::eOk;
}

ACHAR* AcDbEntity::linetype() const {
  const std::u16string name = gm::cad::RecordName(m_linetypeId);
  // An entity whose linetype has no name reports ByLayer, so callers do not get an empty string.
  // The copy is the caller's to release.
  return acutNewString(name.empty() ? u"ByLayer" : name.c_str());
}

Acad::ErrorStatus AcDbEntity::setLinetype(const ACHAR* newLinetypeName, bool) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!newLinetypeName || !*newLinetypeName) return Acad::eInvalidInput;
  AcDbDatabase* pDb = lookupDatabase();
  if (!pDb) return Acad::eNoDatabase;
  const AcDbObjectId id = gm::cad::FindRecord(pDb, pDb->linetypeTableId(), newLinetypeName);
  if (id.isNull()) return Acad::eKeyNotFound;
  m_linetypeId = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLinetype(AcDbObjectId newLinetypeId, bool) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!AcDbLinetypeTableRecord::cast(DatabaseAccess::Object(newLinetypeId)) || newLinetypeId.isErased())
    return Acad::eInvalidInput;
  m_linetypeId = newLinetypeId;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLinetypeScale(double newScale, bool) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // The negated comparison also catches a value that is not a number; infinity needs its own test.
  if (!(newScale > 0) || !std::isfinite(newScale)) return Acad::eInvalidInput;
  m_linetypeScale = newScale;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLineWeight(AcDb::LineWeight newLineWeight, bool) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!gm::cad::ValidLineWeight(newLineWeight)) return Acad::eInvalidInput;
  m_lineWeight = newLineWeight;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility newVal, bool) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_visibility = newVal;
  return Acad::eOk;
}

// The ids are copied without a check of their database. When the source belongs to another one,
// they stay foreign until subAddedToDatabase() replaces them.
Acad::ErrorStatus AcDbEntity::setPropertiesFrom(const AcDbEntity* pEntity, bool) {
  if (!pEntity) return Acad::eNullObjectPointer;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_layerId = pEntity->m_layerId;
  m_linetypeId = pEntity->m_linetypeId;
  m_color = pEntity->m_color;
  m_linetypeScale = pEntity->m_linetypeScale;
  m_lineWeight = pEntity->m_lineWeight;
  m_visibility = pEntity->m_visibility;
  return Acad::eOk;
}

void AcDbEntity::setDatabaseDefaults() { setDatabaseDefaults(lookupDatabase()); }

// Takes the current layer and linetype of the database, while colour, lineweight and scale get
// fixed defaults. Visibility is left as it is. Without a database or write access nothing changes.
void AcDbEntity::setDatabaseDefaults(AcDbDatabase* pDb) {
  if (!pDb || !assertWriteEnabled()) return;
  m_layerId = pDb->clayer();
  m_linetypeId = pDb->celtype();
  m_color = AcCmColor();
  m_lineWeight = AcDb::kLnWtByLayer;
  m_linetypeScale = 1.0;
}

// Fills in ids that are missing or come from another database, so the entity does not refer to
// records outside its own. Ids that already fit are kept, which preserves a layer chosen earlier.
Acad::ErrorStatus AcDbEntity::subAddedToDatabase(AcDbDatabase* pDb) {
  if (m_layerId.isNull() || m_layerId.database() != pDb) m_layerId = pDb->clayer();
  if (m_linetypeId.isNull() || m_linetypeId.database() != pDb) m_linetypeId = pDb->celtype();
  return Acad::eOk;
}

// The answer for entities without geometry of their own here; a class that can be transformed
// overrides it, as AcDbEllipse does.
Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d&) { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents&) const { return Acad::eInvalidExtents; }

Acad::ErrorStatus AcDbEntity::explode(AcDbVoidPtrArray&) const { return Acad::eNotApplicable; }

// Null ids are left out, so the list holds only real references.
void AcDbEntity::getHardReferenceIds(AcDbObjectIdArray& ids) const {
  if (!m_layerId.isNull()) ids.append(m_layerId);
  if (!m_linetypeId.isNull()) ids.append(m_linetypeId);
}

// The base class writes first, because its groups must precede the marker. Values equal to their
// defaults are left out, so an absent group means the default.
Acad::ErrorStatus AcDbEntity::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbObject::dxfOutFields(f);
  f->writeSubclass("AcDbEntity");
  AcDbDatabase* pDb = database();
  if (pDb && ownerId() == pDb->paperSpaceId()) f->writeInt(67, 1);
  // The names are looked up only when the filer keeps text, as they are needed for nothing else.
  if (f->keepsText()) {
    const std::u16string layer = gm::cad::RecordName(m_layerId);
    // A layer without a name is written as layer "0", so the group has a usable value.
    f->writeString(8, layer.empty() ? u"0" : layer);
    const std::u16string linetype = gm::cad::RecordName(m_linetypeId);
    if (!linetype.empty() && !gm::cad::SameName(linetype, u"ByLayer")) f->writeString(6, linetype);
  }
  if (!m_color.isByLayer()) gm::cad::WriteColor(f, m_color);
  if (m_lineWeight != AcDb::kLnWtByLayer) f->writeInt(370, m_lineWeight);
  if (m_linetypeScale != 1.0) f->writeDouble(48, m_linetypeScale);
  if (m_visibility == AcDb::kInvisible) f->writeInt(60, 1);
  return f->status();
}

Acad::ErrorStatus AcDbEntity::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbObject::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbEntity")) return f->status();
  AcDbDatabase::Impl& d = DatabaseAccess::Impl(f->database());
  // Set before the loop because their groups may be absent: an entity without group 6 ends up with
  // ByLayer.
  m_layerId = d.layerZero;
  m_linetypeId = d.byLayer;
  AcDbDxfItem item;
  while (f->nextField(item)) {
    switch (item.code) {
      case 8: {
        std::u16string name;
        if (!f->readString(item, name)) break;
        m_layerId = gm::cad::FindRecord(f->database(), d.layerTable, name);
        // A layer missing from the table gets one more chance through AddMissingLayer(), and
        // reading fails only if that gives no id either. A missing linetype fails at once.
        if (m_layerId.isNull()) m_layerId = gm::cad::AddMissingLayer(f->database(), name);
        if (m_layerId.isNull()) f->fail(item, "layer \"" + gm::ToUtf8(name) + "\" is not in the LAYER table");
        break;
      }
      case 6: {
        std::u16string name;
        if (!f->readString(item, name)) break;
        m_linetypeId = gm::cad::FindRecord(f->database(), d.linetypeTable, name);
        if (m_linetypeId.isNull()) f->fail(item, "linetype \"" + gm::ToUtf8(name) + "\" is not in the LTYPE table");
        break;
      }
      case 62:
        gm::cad::ReadColorIndex(f, item, m_color);
        break;
      // Works on the same m_color as group 62, so the two groups together make up one colour.
      case 420:
        gm::cad::ReadTrueColor(f, item, m_color);
        break;
      case 370: {
        int weight = 0;
        if (f->readInt16(item, weight) && !gm::cad::ValidLineWeight(weight))
          f->fail(item, "lineweight " + std::to_string(weight) + " is not a lineweight of the host");
        m_lineWeight = static_cast<AcDb::LineWeight>(weight);
        break;
      }
      case 48:
        // The value goes straight into the member, so a scale of 0 is caught only after it is
        // stored; the failed status then tells the caller not to use the entity.
        if (f->readDouble(item, m_linetypeScale) && !(m_linetypeScale > 0))
          f->fail(item, "the linetype scale must be positive");
        break;
      case 67: {
        // Paper space is told by the owner; the flag is written from it.
        int paper = 0;
        // Read so that a malformed value is still an error. Left to the default case, the group
        // would be kept and later written a second time beside the one from dxfOutFields().
        f->readInt16(item, paper);
        break;
      }
      case 60: {
        int invisible = 0;
        // Any value other than 0 hides the entity, though dxfOutFields() itself writes only 1.
        if (f->readInt16(item, invisible)) m_visibility = invisible ? AcDb::kInvisible : AcDb::kVisible;
        break;
      }
      default:
        // Unknown groups are kept with their place, so they are not lost when the object is
        // written again.
        f->keep(item);
        break;
    }
  }
  return f->status();
}
