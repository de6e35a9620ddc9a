// Objects, entities and the drawing database, with the host's open and close rules:
// a new object is open for write until it is added to a database and closed; an object
// in a database is opened by id (acdbOpenObject) for read (many readers), write (one
// writer, no readers) or notify, and closed once per open.
#pragma once
#include <acdb.h>
#include <adsdef.h>
#include <dbcolor.h>
#include <dbidar.h>
#include <gemat3d.h>
#include <gept3dar.h>
#include <rxclass.h>
#include <rxobject.h>

#include <memory>
#include <vector>

class AcDbDatabase;
class AcDbDxfFiler;
class AcDbDictionary;
class AcDbBlockTable;
class AcDbLayerTable;
class AcDbLinetypeTable;
class AcDbTextStyleTable;
class AcDbRegAppTable;
class AcDbViewportTable;
class AcDbViewTable;
class AcDbUCSTable;
class AcDbDimStyleTable;
class AcDbSymbolTable;
class AcDbIdMapping;

namespace gm::cad {
class DatabaseAccess;
class EntitySequence;
}

class AcDbObject : public AcRxObject {
  ACRX_DECLARE_MEMBERS(AcDbObject);

 public:
  ~AcDbObject() override;
  AcDbObject(const AcDbObject&) = delete;
  AcDbObject& operator=(const AcDbObject&) = delete;

  AcDbObjectId objectId() const;
  AcDbObjectId ownerId() const { return m_ownerId; }
  Acad::ErrorStatus setOwnerId(AcDbObjectId ownerId);
  void getAcDbHandle(AcDbHandle& handle) const;
  // The database the object lives in; null until it is added to one.
  AcDbDatabase* database() const;

  Acad::ErrorStatus close();
  Acad::ErrorStatus upgradeOpen();
  Acad::ErrorStatus downgradeOpen();
  bool isReadEnabled() const;
  bool isWriteEnabled() const;
  bool isNotifyEnabled() const;
  bool isNewObject() const { return m_pStub == nullptr; }
  // Erasing also erases what the object owns (its extension dictionary, a block's
  // entities, a dictionary's entries); erase(false) brings an erased object back. A
  // symbol table record that purge would keep (referenced, or one the drawing needs)
  // cannot be erased: eCannotBeErasedByCaller.
  Acad::ErrorStatus erase(bool erasing = true);
  bool isErased() const;

  // A copy of the extended data of one application (beginning with its 1001 item), or of
  // all applications for a null or empty name; null when there is none. The caller
  // releases it with acutRelRb.
  virtual resbuf* xData(const ACHAR* regappName = nullptr) const;
  // Replaces the data of each application named in the chain (an application without
  // data after its 1001 item is removed); other applications keep theirs. Every 1001 name
  // must be registered (eRegappIdNotFound), every group code lie in 1000..1071
  // (eInvalidDxfCode), a 1000 string hold at most 255 bytes in UTF-8 (eStringTooLong), a
  // 1004 chunk at most 127 bytes, 1002 items be "{" or "}" and balanced (eInvalidInput), and
  // the object's data stay within 16384 bytes (eXdataSizeExceeded). A refused chain
  // changes nothing. Size: 2 bytes per item for its group code plus its value: text and
  // binary 2 + their bytes, reals 8, points 24, 1070 2, 1071 4, 1005 8.
  virtual Acad::ErrorStatus setXData(const resbuf* xdata);

  Acad::ErrorStatus createExtensionDictionary();
  AcDbObjectId extensionDictionary() const { return m_xDictId; }
  // Only an empty extension dictionary can be released.
  Acad::ErrorStatus releaseExtensionDictionary();

  void addPersistentReactor(AcDbObjectId reactorId);
  Acad::ErrorStatus removePersistentReactor(AcDbObjectId reactorId);
  bool hasPersistentReactor(AcDbObjectId reactorId) const;
  const AcDbObjectIdArray& persistentReactorIds() const { return m_reactorIds; }

  // Drawing-file fields of the object (the platform's DXF filer).
  virtual Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const;
  virtual Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler);

  // Writes "<class> <handle>: <what> needs the object open for <mode>" to stderr when the
  // object is not open as needed; the callers then refuse the call.
  bool assertReadEnabled() const;
  bool assertWriteEnabled();

 protected:
  AcDbObject();
  // Objects this one owns (hard ownership): written with it, erased with it.
  virtual void getOwnedIds(AcDbObjectIdArray& ids) const;
  // Objects this one depends on by hard reference (layers, linetypes, styles, blocks).
  virtual void getHardReferenceIds(AcDbObjectIdArray& ids) const;
  // Called when the object has just been added to a database (owned objects get added too).
  virtual Acad::ErrorStatus subAddedToDatabase(AcDbDatabase* pDb);
  // The database whose tables resolve names for this object: its own, else the working one.
  AcDbDatabase* lookupDatabase() const;

 private:
  friend class gm::cad::DatabaseAccess;

  AcDbStub* m_pStub = nullptr;
  AcDbObjectId m_ownerId;
  AcDbObjectId m_xDictId;
  AcDbObjectIdArray m_reactorIds;
  resbuf* m_pXData = nullptr;
};

class AcDbExtents {
 public:
  // Empty extents: adding a point makes them that point.
  AcDbExtents();
  AcDbExtents(const AcGePoint3d& min, const AcGePoint3d& max);

  const AcGePoint3d& minPoint() const { return m_min; }
  const AcGePoint3d& maxPoint() const { return m_max; }
  Acad::ErrorStatus set(const AcGePoint3d& min, const AcGePoint3d& max);
  void addPoint(const AcGePoint3d& point);
  void addPoints(const AcGePoint3dArray& points);
  void addExt(const AcDbExtents& extents);
  void expandBy(const AcGeVector3d& vector);
  // The box of the eight transformed corners.
  void transformBy(const AcGeMatrix3d& m);
  bool isEmpty() const { return m_min.x > m_max.x; }

 private:
  AcGePoint3d m_min;
  AcGePoint3d m_max;
};

class AcDbEntity : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbEntity);

 public:
  ~AcDbEntity() override;

  AcDbObjectId blockId() const { return ownerId(); }

  AcCmColor color() const;
  Acad::ErrorStatus setColor(const AcCmColor& color, bool doSubents = true);
  Adesk::UInt16 colorIndex() const;
  Acad::ErrorStatus setColorIndex(Adesk::UInt16 color, bool doSubents = true);

  // A malloc'ed copy of the layer name (free with acutDelString).
  ACHAR* layer() const;
  AcDbObjectId layerId() const { return m_layerId; }
  // Looks the name up in the entity's database (the working database while the entity is
  // new); eKeyNotFound leaves the layer unchanged.
  Acad::ErrorStatus setLayer(const ACHAR* newLayerName, bool doSubents = true, bool allowHiddenLayer = false);
  Acad::ErrorStatus setLayer(AcDbObjectId newLayerId, bool doSubents = true, bool allowHiddenLayer = false);

  ACHAR* linetype() const;
  AcDbObjectId linetypeId() const { return m_linetypeId; }
  Acad::ErrorStatus setLinetype(const ACHAR* newLinetypeName, bool doSubents = true);
  Acad::ErrorStatus setLinetype(AcDbObjectId newLinetypeId, bool doSubents = true);

  double linetypeScale() const { return m_linetypeScale; }
  Acad::ErrorStatus setLinetypeScale(double newScale, bool doSubents = true);
  AcDb::LineWeight lineWeight() const { return m_lineWeight; }
  Acad::ErrorStatus setLineWeight(AcDb::LineWeight newLineWeight, bool doSubents = true);
  AcDb::Visibility visibility() const { return m_visibility; }
  Acad::ErrorStatus setVisibility(AcDb::Visibility newVal, bool doSubents = true);

  // Layer, linetype, colour, linetype scale, lineweight and visibility of the other entity.
  Acad::ErrorStatus setPropertiesFrom(const AcDbEntity* pEntity, bool doSubents = true);

  // Current layer, linetype ByLayer, colour ByLayer, lineweight ByLayer, linetype scale 1.
  void setDatabaseDefaults();
  void setDatabaseDefaults(AcDbDatabase* pDb);

  // Shows the entity highlighted or normal again; eNotInDatabase for an entity that
  // is in no drawing. The console host keeps the state for its inspection.
  Acad::ErrorStatus highlight() const;
  Acad::ErrorStatus unhighlight() const;

  virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
  virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extMin) const;
  // New entities (not in a database, owned by the caller) that together draw this one;
  // eNotApplicable for entities that do not break up.
  virtual Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const;

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 protected:
  AcDbEntity();
  void getHardReferenceIds(AcDbObjectIdArray& ids) const override;
  Acad::ErrorStatus subAddedToDatabase(AcDbDatabase* pDb) override;
  // The entities this one owns and that follow it in a drawing file (a polyline's
  // vertices, a reference's attributes, closed by their end marker); null for none.
  virtual gm::cad::EntitySequence* sequence() const { return nullptr; }
  // Whether an entity of that kind may stand in the sequence.
  virtual bool acceptsSequenceItem(const AcDbEntity*) const { return false; }

 private:
  friend class gm::cad::DatabaseAccess;
  AcDbObjectId m_layerId;
  AcDbObjectId m_linetypeId;
  AcCmColor m_color;
  double m_linetypeScale = 1.0;
  AcDb::LineWeight m_lineWeight = AcDb::kLnWtByLayer;
  AcDb::Visibility m_visibility = AcDb::kVisible;
};

// Walks the entities an entity owns (vertices, attributes), in their order, over a
// snapshot taken when it was made. The caller deletes it.
class AcDbObjectIterator {
 public:
  struct Item {
    AcDbObjectId id;
    AcDbEntity* pEntity;  // an entity not yet in a database, else null
  };
  explicit AcDbObjectIterator(std::vector<Item> items) : m_items(std::move(items)) {}
  bool done() const { return m_index < 0 || m_index >= static_cast<int>(m_items.size()); }
  void step(bool backwards = false, bool skipDeleted = true);
  void start(bool atEnd = false);
  Acad::ErrorStatus setPosition(AcDbObjectId id);
  Acad::ErrorStatus setPosition(AcDbEntity* pEntity);
  // The entity itself while it is in no database (null once it is: open it by id).
  AcDbEntity* entity() const { return done() ? nullptr : m_items[m_index].pEntity; }
  AcDbObjectId objectId() const { return done() ? AcDbObjectId::kNull : m_items[m_index].id; }

 private:
  bool skip(int index) const;
  std::vector<Item> m_items;
  int m_index = 0;
};

class AcDbDatabase : public AcRxObject {
  ACRX_DECLARE_MEMBERS(AcDbDatabase);

 public:
  // With buildDefaultDrawing the database holds what a new drawing holds: the nine symbol
  // tables, model and paper space with their layouts, layer "0", linetypes ByBlock,
  // ByLayer and Continuous, text style "Standard", application "ACAD", dimension style
  // "Standard", viewport "*Active" and the named-object dictionary with ACAD_GROUP and
  // ACAD_LAYOUT. A new drawing is in inches (INSUNITS 1, MEASUREMENT 0, TEXTSIZE 0.2).
  explicit AcDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
  ~AcDbDatabase() override;
  AcDbDatabase(const AcDbDatabase&) = delete;
  AcDbDatabase& operator=(const AcDbDatabase&) = delete;

  // Adds an object that is not yet in a database; it stays open for write. Its owner is
  // the caller's to set.
  Acad::ErrorStatus addAcDbObject(AcDbObjectId& objId, AcDbObject* pObj);
  Acad::ErrorStatus addAcDbObject(AcDbObject* pObj);
  Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& retId, bool createIfNotFound, const AcDbHandle& objHandle,
                                    Adesk::UInt32 xRefId = 0);

  Acad::ErrorStatus getBlockTable(AcDbBlockTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getLayerTable(AcDbLayerTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getTextStyleTable(AcDbTextStyleTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getRegAppTable(AcDbRegAppTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getViewportTable(AcDbViewportTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getViewTable(AcDbViewTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getUCSTable(AcDbUCSTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getDimStyleTable(AcDbDimStyleTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getNamedObjectsDictionary(AcDbDictionary*& pDict, AcDb::OpenMode mode = AcDb::kForRead);
  // The ACAD_GROUP entry of the named-object dictionary; a drawing read without one gets
  // it, as every drawing has one.
  Acad::ErrorStatus getGroupDictionary(AcDbDictionary*& pDict, AcDb::OpenMode mode = AcDb::kForRead);

  AcDbObjectId blockTableId() const;
  AcDbObjectId layerTableId() const;
  AcDbObjectId linetypeTableId() const;
  AcDbObjectId textStyleTableId() const;
  AcDbObjectId regAppTableId() const;
  AcDbObjectId viewportTableId() const;
  AcDbObjectId viewTableId() const;
  AcDbObjectId UCSTableId() const;
  AcDbObjectId dimStyleTableId() const;
  AcDbObjectId namedObjectsDictionaryId() const;
  AcDbObjectId byLayerLinetype() const;
  AcDbObjectId byBlockLinetype() const;
  AcDbObjectId continuousLinetype() const;
  AcDbObjectId layerZero() const;

  // Model space while TILEMODE is 1, else paper space.
  AcDbObjectId currentSpaceId() const;
  AcDbObjectId modelSpaceId() const;
  AcDbObjectId paperSpaceId() const;
  bool tilemode() const;
  Acad::ErrorStatus setTilemode(bool mode);

  AcDbObjectId clayer() const;
  Acad::ErrorStatus setClayer(AcDbObjectId layerId);
  AcDbObjectId celtype() const;
  Acad::ErrorStatus setCeltype(AcDbObjectId linetypeId);
  AcDbObjectId textstyle() const;
  Acad::ErrorStatus setTextstyle(AcDbObjectId styleId);
  double textsize() const;
  Acad::ErrorStatus setTextsize(double size);
  AcDb::UnitsValue insunits() const;
  Acad::ErrorStatus setInsunits(AcDb::UnitsValue units);
  AcDb::MeasurementValue measurement() const;
  Acad::ErrorStatus setMeasurement(AcDb::MeasurementValue type);
  double ltscale() const;
  Acad::ErrorStatus setLtscale(double scale);
  AcGePoint3d ucsorg() const;
  AcGeVector3d ucsxdir() const;
  AcGeVector3d ucsydir() const;
  Acad::ErrorStatus setUcs(const AcGePoint3d& origin, const AcGeVector3d& xDir, const AcGeVector3d& yDir);
  AcDbHandle handseed() const;

  // Removes from the array every id that is referenced by another object or that the
  // drawing cannot lose (layer "0" and the current layer, the three standard linetypes,
  // text style "Standard" and the current style, application "ACAD", the spaces, the
  // tables and dictionaries of the drawing); erased and null ids are removed too.
  Acad::ErrorStatus purge(AcDbObjectIdArray& ids);

  // Clones the entities (all of one block) into the block record owner, each with what
  // it owns (extension dictionary, vertices, attributes); references among the cloned
  // objects are translated, others kept. The mapping gets a pair per object cloned.
  // Translation is never deferred here (deferXlation: eNotImplemented).
  Acad::ErrorStatus deepCloneObjects(const AcDbObjectIdArray& objectIds, const AcDbObjectId& owner,
                                     AcDbIdMapping& idMap, bool deferXlation = false);
  // Defines a new block of the name from the other drawing's model space (its base point
  // the other drawing's INSBASE), bringing the linetypes, layers, text styles,
  // applications, dimension styles and blocks this drawing lacks by name; records of a
  // name this drawing has are used as they are. The other drawing is left unchanged.
  // eDuplicateRecordName when the block exists; a reference this drawing cannot follow
  // (an object of the other drawing's dictionaries) fails it, and nothing is added then
  // but the records.
  Acad::ErrorStatus insert(AcDbObjectId& blockId, const ACHAR* pBlockName, AcDbDatabase* pDb,
                           bool preserveSourceDatabase = true);

  // Loads a linetype (or all with "*") from a linetype file. The host's files
  // "default.lin", "acad.lin" and "acadiso.lin" are built in (inch and millimetre
  // patterns); any other name is read from disk in the .lin format. eDuplicateRecordName
  // when the linetype exists, eKeyNotFound when the file lacks it, eFileNotFound.
  Acad::ErrorStatus loadLineTypeFile(const ACHAR* ltName, const ACHAR* fileName);

  // The file the drawing was read from or last saved as ("" for a new drawing).
  Acad::ErrorStatus getFilename(const ACHAR*& pOutput) const;

  // Drawings are DXF files (AutoCAD 2010 format, UTF-8, CRLF lines). Saving writes a
  // temporary file beside the target and renames it, so a failed save leaves the old
  // file as it was. saveAs also makes the file the drawing's file; dxfOut does not. As
  // CAD hosts save, saveAs leaves out the anonymous blocks nothing refers to (an
  // updated table's old block); dxfOut writes every object.
  Acad::ErrorStatus saveAs(const ACHAR* fileName);
  Acad::ErrorStatus dxfOut(const ACHAR* fileName, int precision = 16, AcDb::AcDbDwgVersion version = AcDb::kDHL_CURRENT,
                           bool saveThumbnailImage = false);
  // Reading replaces the whole content only when the file reads without error; otherwise
  // the database is unchanged and dxfErrorText() says what and where ("line 812: ...").
  // The message also goes to the log file when one is named.
  Acad::ErrorStatus readDwgFile(const ACHAR* fileName);
  Acad::ErrorStatus dxfIn(const ACHAR* dxfFilename, const ACHAR* logFilename = nullptr);
  // The message of the last failed read or write ("" after a success).
  const ACHAR* dxfErrorText() const;

  // The database's state (opaque outside the platform).
  struct Impl;

 private:
  friend class gm::cad::DatabaseAccess;
  std::unique_ptr<Impl> m_pImpl;
};

// Opens a database object by id (see the rules above). Erased objects open only with
// openErased. The typed form refuses an object of another class with eNotThatKindOfClass.
Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased = false);
Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& pEnt, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased = false);
Acad::ErrorStatus acdbOpenObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false);

template <typename T>
Acad::ErrorStatus acdbOpenObject(T*& pObj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) {
  AcDbObject* pBase = nullptr;
  const Acad::ErrorStatus es = acdbOpenAcDbObject(pBase, id, mode, openErased);
  if (es != Acad::eOk) return es;
  T* pTyped = T::cast(pBase);
  if (!pTyped) {
    pBase->close();
    return Acad::eNotThatKindOfClass;
  }
  pObj = pTyped;
  return Acad::eOk;
}

// Registers an application name in the working database's APPID table; RTNORM when it
// was added, RTERROR when it exists already or cannot be added.
int acdbRegApp(const ACHAR* appName);
// Entity names and object ids.
Acad::ErrorStatus acdbGetAdsName(ads_name& objName, AcDbObjectId objId);
Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName);
// The user coordinate system of the database (the working database for null) as the
// matrix from UCS to world coordinates.
bool acdbUcsMatrix(AcGeMatrix3d& mat, AcDbDatabase* pDb = nullptr);
