/*
 * Holds the drawing database: the default tables, records and dictionaries, the current settings,
 * and reading and writing of drawing files. The state lives in one implementation object, where
 * stubs tie ids to objects and named ids point at the tables and standard records. The default
 * content is built from tables to records to layouts, because later steps store ids made by
 * earlier ones. Table getters open objects through those ids, and the setters for current records
 * accept only live records of the matching table. Reading goes into a temporary database first,
 * which replaces the content only on success.
 */
#include <dbapserv.h>
#include <dbdict.h>
#include <dblayout.h>
#include <dbsymtb.h>
#include <gm/Utf.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <unordered_set>

#include <gm/CadHost.h>

#include "DatabaseAccess.h"
#include "DxfFile.h"
#include "LinetypeFiles.h"
#include "RxDefine.h"
#include "SymbolTableAccess.h"

using gm::cad::DatabaseAccess;

GM_RX_DEFINE_ABSTRACT(AcDbDatabase, AcRxObject)

namespace {

// Tables are added with a null owner id, since they stand at the top of the drawing.
template <typename Table>
AcDbObjectId AddTable(AcDbDatabase* pDb) {
  return DatabaseAccess::Add(pDb, new Table, AcDbObjectId::kNull, false);
}

// Names the record first, because the table files it by that name, then closes both so that later
// code can open them again by id. The returned id stays null if the table can't be opened.
AcDbObjectId AddRecord(AcDbObjectId tableId, AcDbSymbolTableRecord* pRecord, const ACHAR* name) {
  pRecord->setName(name);
  AcDbSymbolTable* pTable = nullptr;
  AcDbObjectId id;
  if (acdbOpenObject(pTable, tableId, AcDb::kForWrite) == Acad::eOk) {
    if (pTable->add(id, pRecord) == Acad::eOk) pRecord->close();
    pTable->close();
  }
  return id;
}

// Works as AddRecord does, but the key is passed to the dictionary rather than set on the object.
// The object is closed here once it is filed, so callers must go on with the returned id and not
// with the pointer.
AcDbObjectId AddDictionaryEntry(AcDbObjectId dictId, const ACHAR* key, AcDbObject* pObj) {
  AcDbDictionary* pDict = nullptr;
  AcDbObjectId id;
  if (acdbOpenObject(pDict, dictId, AcDb::kForWrite) == Acad::eOk) {
    if (pDict->setAt(key, pObj, id) == Acad::eOk) pObj->close();
    pDict->close();
  }
  return id;
}

// Fills an empty database. The order matters: all tables exist before their records, linetypes
// come before the layer that refers to one, and both space blocks come before the layouts tied to
// them.
void BuildDefaultDrawing(AcDbDatabase* pDb, AcDbDatabase::Impl& d) {
  auto* pNod = new AcDbDictionary;
  pNod->setTreatElementsAsHard(true);
  d.namedObjects = DatabaseAccess::Add(pDb, pNod, AcDbObjectId::kNull, false);
  d.blockTable = AddTable<AcDbBlockTable>(pDb);
  d.layerTable = AddTable<AcDbLayerTable>(pDb);
  d.linetypeTable = AddTable<AcDbLinetypeTable>(pDb);
  d.textStyleTable = AddTable<AcDbTextStyleTable>(pDb);
  d.viewTable = AddTable<AcDbViewTable>(pDb);
  d.ucsTable = AddTable<AcDbUCSTable>(pDb);
  d.regAppTable = AddTable<AcDbRegAppTable>(pDb);
  d.dimStyleTable = AddTable<AcDbDimStyleTable>(pDb);
  d.viewportTable = AddTable<AcDbViewportTable>(pDb);

  d.byBlock = AddRecord(d.linetypeTable, new AcDbLinetypeTableRecord, u"ByBlock");
  d.byLayer = AddRecord(d.linetypeTable, new AcDbLinetypeTableRecord, u"ByLayer");
  auto* pContinuous = new AcDbLinetypeTableRecord;
  pContinuous->setComments(u"Solid line");
  d.continuous = AddRecord(d.linetypeTable, pContinuous, u"Continuous");

  auto* pLayer = new AcDbLayerTableRecord;
  AcCmColor white;
  white.setColorIndex(7);
  pLayer->setColor(white);
  // Needs the id of the Continuous record, so this can't move above the linetype block.
  pLayer->setLinetypeObjectId(d.continuous);
  d.layerZero = AddRecord(d.layerTable, pLayer, u"0");

  d.acadApp = AddRecord(d.regAppTable, new AcDbRegAppTableRecord, u"ACAD");

  auto* pStyle = new AcDbTextStyleTableRecord;
  pStyle->setFileName(u"arial.ttf");
  d.standardStyle = AddRecord(d.textStyleTable, pStyle, u"Standard");
  // AddRecord has closed the style, so it is reopened by id to set the font.
  if (AcDbTextStyleTableRecord* pOpen = nullptr;
      acdbOpenObject(pOpen, d.standardStyle, AcDb::kForWrite) == Acad::eOk) {
    pOpen->setFont(u"Arial", false, false, 0, 34);
    pOpen->close();
  }
  d.standardDimStyle = AddRecord(d.dimStyleTable, new AcDbDimStyleTableRecord, u"Standard");
  AddRecord(d.viewportTable, new AcDbViewportTableRecord, u"*Active");

  d.modelSpace = AddRecord(d.blockTable, new AcDbBlockTableRecord, ACDB_MODEL_SPACE);
  d.paperSpace = AddRecord(d.blockTable, new AcDbBlockTableRecord, ACDB_PAPER_SPACE);

  // Must follow the two block records, whose ids the layouts store.
  gm::cad::AddDefaultDictionaries(pDb);

  // New entities start on layer 0 with the ByLayer linetype and the Standard text style; these ids
  // are valid only now that the records exist.
  d.clayer = d.layerZero;
  d.celtype = d.byLayer;
  d.textstyle = d.standardStyle;
}

}  // namespace

namespace gm::cad {

// Adds the group and layout dictionaries, and first the named objects dictionary if the database
// has none. The model and paper space ids must be set before the call, because each layout is
// bound to one of them.
void AddDefaultDictionaries(AcDbDatabase* pDb) {
  AcDbDatabase::Impl& d = DatabaseAccess::Impl(pDb);
  if (d.namedObjects.isNull()) {
    auto* pNod = new AcDbDictionary;
    pNod->setTreatElementsAsHard(true);
    d.namedObjects = DatabaseAccess::Add(pDb, pNod, AcDbObjectId::kNull, false);
  }
  auto* pGroups = new AcDbDictionary;
  AddDictionaryEntry(d.namedObjects, u"ACAD_GROUP", pGroups);
  auto* pLayouts = new AcDbDictionary;
  const AcDbObjectId layoutDict = AddDictionaryEntry(d.namedObjects, u"ACAD_LAYOUT", pLayouts);
  // Pairs each layout with its block; the position gives the tab order, so Model gets 0 and
  // Layout1 gets 1.
  const struct {
    const ACHAR* name;
    AcDbObjectId block;
  } layouts[] = {{u"Model", d.modelSpace}, {u"Layout1", d.paperSpace}};
  int tab = 0;
  for (const auto& l : layouts) {
    auto* pLayout = new AcDbLayout;
    pLayout->setLayoutName(l.name);
    pLayout->setTabOrder(tab++);
    pLayout->setBlockTableRecordId(l.block);
    const AcDbObjectId layoutId = AddDictionaryEntry(layoutDict, l.name, pLayout);
    // The layout already names its block; this passes the layout's id to the block, so it has to
    // wait until the dictionary has given the layout an id.
    SetBlockLayout(l.block, layoutId);
  }
}

}  // namespace gm::cad

namespace {

// Clears the caller's pointer before opening, so a stale value can't be mistaken for an opened
// object when the open fails.
template <typename T>
Acad::ErrorStatus OpenAs(T*& pObj, AcDbObjectId id, AcDb::OpenMode mode) {
  pObj = nullptr;
  return acdbOpenObject(pObj, id, mode);
}

}  // namespace

AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing, bool) : m_pImpl(std::make_unique<Impl>()) {
  if (buildDefaultDrawing) BuildDefaultDrawing(this, *m_pImpl);
  // Comes after the default content is built, so a new drawing counts as unmodified whatever the
  // additions did to the flag.
  m_pImpl->modified = false;
}

AcDbDatabase::~AcDbDatabase() {
  // The host must not keep a pointer to a database that is going away.
  if (acdbHostApplicationServices()->workingDatabase() == this)
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  // Each stub is cut off from its object and database before the object is deleted, so code that
  // runs during the deletion can't reach a half-destroyed object through its id.
  for (AcDbStub& stub : m_pImpl->stubs) {
    AcDbObject* pObj = stub.m_pObject;
    stub.m_pObject = nullptr;
    stub.m_pDb = nullptr;
    delete pObj;
  }
}

// Adds an object without an owner. An object that already belongs to a database, this one or
// another, is refused and objId is left unchanged.
Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& objId, AcDbObject* pObj) {
  if (!pObj) return Acad::eNullObjectPointer;
  if (pObj->database()) return Acad::eAlreadyInDb;
  objId = DatabaseAccess::Add(this, pObj, AcDbObjectId::kNull, true);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObject* pObj) {
  AcDbObjectId id;
  return addAcDbObject(id, pObj);
}

// Turns a handle into an id. With createIfNotFound set, an unknown handle can be given a stub
// instead of failing. On failure retId keeps its old value.
Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& retId, bool createIfNotFound,
                                                const AcDbHandle& objHandle, Adesk::UInt32) {
  if (objHandle.isNull()) return Acad::eNullHandle;
  AcDbStub* pStub = DatabaseAccess::StubForHandle(this, objHandle, createIfNotFound);
  if (!pStub) return Acad::eKeyNotFound;
  retId = AcDbObjectId(pStub);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& p, AcDb::OpenMode m) { return OpenAs(p, m_pImpl->blockTable, m); }
Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& p, AcDb::OpenMode m) { return OpenAs(p, m_pImpl->layerTable, m); }
Acad::ErrorStatus AcDbDatabase::getLinetypeTable(AcDbLinetypeTable*& p, AcDb::OpenMode m) {
  return OpenAs(p, m_pImpl->linetypeTable, m);
}
Acad::ErrorStatus AcDbDatabase::getTextStyleTable(AcDbTextStyleTable*& p, AcDb::OpenMode m) {
  return OpenAs(p, m_pImpl->textStyleTable, m);
}
Acad::ErrorStatus AcDbDatabase::getRegAppTable(AcDbRegAppTable*& p, AcDb::OpenMode m) {
  return OpenAs(p, m_pImpl->regAppTable, m);
}
Acad::ErrorStatus AcDbDatabase::getViewportTable(AcDbViewportTable*& p, AcDb::OpenMode m) {
  return OpenAs(p, m_pImpl->viewportTable, m);
}
Acad::ErrorStatus AcDbDatabase::getViewTable(AcDbViewTable*& p, AcDb::OpenMode m) { return OpenAs(p, m_pImpl->viewTable, m); }
Acad::ErrorStatus AcDbDatabase::getUCSTable(AcDbUCSTable*& p, AcDb::OpenMode m) { return OpenAs(p, m_pImpl->ucsTable, m); }
Acad::ErrorStatus AcDbDatabase::getDimStyleTable(AcDbDimStyleTable*& p, AcDb::OpenMode m) {
  return OpenAs(p, m_pImpl->dimStyleTable, m);
}
Acad::ErrorStatus AcDbDatabase::getNamedObjectsDictionary(AcDbDictionary*& p, AcDb::OpenMode m) {
  return OpenAs(p, m_pImpl->namedObjects, m);
}

// Opens the group dictionary and creates it if it is missing. The named objects dictionary is
// first opened for reading, and for writing only when an entry has to be added. An erased entry
// counts as missing too, since the dictionary's lookup hides it.
Acad::ErrorStatus AcDbDatabase::getGroupDictionary(AcDbDictionary*& p, AcDb::OpenMode m) {
  p = nullptr;
  AcDbDictionary* pNod = nullptr;
  Acad::ErrorStatus es = getNamedObjectsDictionary(pNod, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  AcDbObjectId groupsId;
  es = pNod->getAt(u"ACAD_GROUP", groupsId);
  // Closed before the possible second open, which asks for write access to the same dictionary.
  pNod->close();
  if (es == Acad::eKeyNotFound) {
    es = getNamedObjectsDictionary(pNod, AcDb::kForWrite);
    if (es != Acad::eOk) return es;
    auto* pGroups = new AcDbDictionary;
    es = pNod->setAt(u"ACAD_GROUP", pGroups, groupsId);
    // Once filed, the new dictionary belongs to the database and is closed, so that the last line
    // can open it in the caller's mode. If filing fails it is still ours to delete.
    if (es == Acad::eOk) pGroups->close();
    else delete pGroups;
    pNod->close();
  }
  return es == Acad::eOk ? OpenAs(p, groupsId, m) : es;
}

AcDbObjectId AcDbDatabase::blockTableId() const { return m_pImpl->blockTable; }
AcDbObjectId AcDbDatabase::layerTableId() const { return m_pImpl->layerTable; }
AcDbObjectId AcDbDatabase::linetypeTableId() const { return m_pImpl->linetypeTable; }
AcDbObjectId AcDbDatabase::textStyleTableId() const { return m_pImpl->textStyleTable; }
AcDbObjectId AcDbDatabase::regAppTableId() const { return m_pImpl->regAppTable; }
AcDbObjectId AcDbDatabase::viewportTableId() const { return m_pImpl->viewportTable; }
AcDbObjectId AcDbDatabase::viewTableId() const { return m_pImpl->viewTable; }
AcDbObjectId AcDbDatabase::UCSTableId() const { return m_pImpl->ucsTable; }
AcDbObjectId AcDbDatabase::dimStyleTableId() const { return m_pImpl->dimStyleTable; }
AcDbObjectId AcDbDatabase::namedObjectsDictionaryId() const { return m_pImpl->namedObjects; }
AcDbObjectId AcDbDatabase::byLayerLinetype() const { return m_pImpl->byLayer; }
AcDbObjectId AcDbDatabase::byBlockLinetype() const { return m_pImpl->byBlock; }
AcDbObjectId AcDbDatabase::continuousLinetype() const { return m_pImpl->continuous; }
AcDbObjectId AcDbDatabase::layerZero() const { return m_pImpl->layerZero; }

// Follows tilemode: model space when it is on, paper space when it is off.
AcDbObjectId AcDbDatabase::currentSpaceId() const { return m_pImpl->tilemode ? m_pImpl->modelSpace : m_pImpl->paperSpace; }
AcDbObjectId AcDbDatabase::modelSpaceId() const { return m_pImpl->modelSpace; }
AcDbObjectId AcDbDatabase::paperSpaceId() const { return m_pImpl->paperSpace; }
bool AcDbDatabase::tilemode() const { return m_pImpl->tilemode; }
Acad::ErrorStatus AcDbDatabase::setTilemode(bool mode) {
  m_pImpl->tilemode = mode;
  return Acad::eOk;
}

namespace {

// A record id of this database's table that is alive.
bool IsLiveRecordOf(AcDbObjectId id, AcDbDatabase* pDb, AcDbObjectId tableId) {
  // The owner test keeps record kinds apart: a linetype id passed to setClayer fails, because its
  // owner is the linetype table and not the layer table. The database test refuses records of
  // other drawings.
  AcDbObject* pObj = DatabaseAccess::Object(id);
  return pObj && !pObj->isErased() && pObj->database() == pDb && pObj->ownerId() == tableId;
}

}  // namespace

AcDbObjectId AcDbDatabase::clayer() const { return m_pImpl->clayer; }
Acad::ErrorStatus AcDbDatabase::setClayer(AcDbObjectId id) {
  if (!IsLiveRecordOf(id, this, m_pImpl->layerTable)) return Acad::eInvalidInput;
  m_pImpl->clayer = id;
  return Acad::eOk;
}
AcDbObjectId AcDbDatabase::celtype() const { return m_pImpl->celtype; }
Acad::ErrorStatus AcDbDatabase::setCeltype(AcDbObjectId id) {
  if (!IsLiveRecordOf(id, this, m_pImpl->linetypeTable)) return Acad::eInvalidInput;
  m_pImpl->celtype = id;
  return Acad::eOk;
}
AcDbObjectId AcDbDatabase::textstyle() const { return m_pImpl->textstyle; }
Acad::ErrorStatus AcDbDatabase::setTextstyle(AcDbObjectId id) {
  if (!IsLiveRecordOf(id, this, m_pImpl->textStyleTable)) return Acad::eInvalidInput;
  m_pImpl->textstyle = id;
  return Acad::eOk;
}
double AcDbDatabase::textsize() const { return m_pImpl->textsize; }
Acad::ErrorStatus AcDbDatabase::setTextsize(double size) {
  // Refuses NaN too, as does the same test in setLtscale.
  if (!(size > 0)) return Acad::eInvalidInput;
  m_pImpl->textsize = size;
  return Acad::eOk;
}
AcDb::UnitsValue AcDbDatabase::insunits() const { return static_cast<AcDb::UnitsValue>(m_pImpl->insunits); }
Acad::ErrorStatus AcDbDatabase::setInsunits(AcDb::UnitsValue units) {
  // The value is stored as a plain number and cast back by the getter, so the range is checked on
  // the way in.
  if (units < AcDb::kUnitsUndefined || units > AcDb::kUnitsMax) return Acad::eInvalidInput;
  m_pImpl->insunits = units;
  return Acad::eOk;
}
AcDb::MeasurementValue AcDbDatabase::measurement() const { return static_cast<AcDb::MeasurementValue>(m_pImpl->measurement); }
Acad::ErrorStatus AcDbDatabase::setMeasurement(AcDb::MeasurementValue type) {
  if (type != AcDb::kEnglish && type != AcDb::kMetric) return Acad::eInvalidInput;
  m_pImpl->measurement = type;
  return Acad::eOk;
}
double AcDbDatabase::ltscale() const { return m_pImpl->ltscale; }
Acad::ErrorStatus AcDbDatabase::setLtscale(double scale) {
  if (!(scale > 0)) return Acad::eInvalidInput;
  m_pImpl->ltscale = scale;
  return Acad::eOk;
}
AcGePoint3d AcDbDatabase::ucsorg() const { return m_pImpl->ucsorg; }
AcGeVector3d AcDbDatabase::ucsxdir() const { return m_pImpl->ucsxdir; }
AcGeVector3d AcDbDatabase::ucsydir() const { return m_pImpl->ucsydir; }
Acad::ErrorStatus AcDbDatabase::setUcs(const AcGePoint3d& origin, const AcGeVector3d& xDir, const AcGeVector3d& yDir) {
  // The axes may have any length but must be perpendicular. They are stored at unit length:
  // (2,0,0) and (0,3,0) become (1,0,0) and (0,1,0). Nothing is changed if the pair is refused.
  if (xDir.isZeroLength() || yDir.isZeroLength() || !xDir.isPerpendicularTo(yDir)) return Acad::eInvalidInput;
  m_pImpl->ucsorg = origin;
  m_pImpl->ucsxdir = xDir.normal();
  m_pImpl->ucsydir = yDir.normal();
  return Acad::eOk;
}
AcDbHandle AcDbDatabase::handseed() const { return AcDbHandle(m_pImpl->handseed); }

// Narrows ids to the objects that could be erased without breaking the drawing; it erases nothing
// itself. The tables, the standard records and the current settings are kept even when no object
// refers to them.
Acad::ErrorStatus AcDbDatabase::purge(AcDbObjectIdArray& ids) {
  const Impl& d = *m_pImpl;
  std::unordered_set<AcDbObjectId> keep = {d.layerZero,     d.clayer,        d.byLayer,     d.byBlock,
                                           d.continuous,    d.standardStyle, d.textstyle,   d.acadApp,
                                           d.modelSpace,    d.paperSpace,    d.celtype,     d.standardDimStyle,
                                           d.blockTable,    d.layerTable,    d.linetypeTable, d.textStyleTable,
                                           d.regAppTable,   d.viewportTable, d.viewTable,   d.ucsTable,
                                           d.dimStyleTable, d.namedObjects};
  // Every live object's hard references are protected, including those of objects that are
  // purgeable themselves. If A is unused and only A refers to B, the first call returns A but not
  // B; B qualifies in a later call, once A has been erased.
  for (const AcDbStub& stub : d.stubs) {
    if (!stub.m_pObject || stub.m_erased) continue;
    AcDbObjectIdArray refs;
    DatabaseAccess::HardReferenceIds(stub.m_pObject, refs);
    for (const AcDbObjectId& id : refs) keep.insert(id);
  }
  AcDbObjectIdArray purgeable;
  for (const AcDbObjectId& id : ids) {
    AcDbObject* pObj = DatabaseAccess::Object(id);
    if (pObj && pObj->database() == this && !pObj->isErased() && !keep.count(id)) purgeable.append(id);
  }
  // Survivors keep their order; ids that are erased, foreign or without an object drop out as
  // well.
  ids = purgeable;
  return Acad::eOk;
}

// Loads one linetype by name, or the whole file when the name is "*". Linetypes already in the
// table are never overwritten. The file is parsed before the table is opened, so an unreadable
// file changes nothing.
Acad::ErrorStatus AcDbDatabase::loadLineTypeFile(const ACHAR* ltName, const ACHAR* fileName) {
  if (!ltName || !*ltName || !fileName || !*fileName) return Acad::eInvalidInput;
  std::vector<gm::cad::LinetypeDefinition> defs;
  Acad::ErrorStatus es = gm::cad::ReadLinetypeFile(fileName, defs);
  if (es != Acad::eOk) return es;
  const bool all = std::u16string_view(ltName) == u"*";
  AcDbLinetypeTable* pTable = nullptr;
  if ((es = getLinetypeTable(pTable, AcDb::kForWrite)) != Acad::eOk) return es;
  bool found = false, added = false;
  for (const auto& def : defs) {
    if (!all && !gm::cad::SameName(def.name, ltName)) continue;
    // Set before the duplicate test, so that a name which is in the file but already loaded is
    // told apart from one the file lacks.
    found = true;
    if (pTable->has(def.name.c_str())) continue;
    auto* pRecord = new AcDbLinetypeTableRecord;
    pRecord->setName(def.name.c_str());
    pRecord->setComments(def.description.c_str());
    pRecord->setNumDashes(static_cast<int>(def.dashes.size()));
    double length = 0.0;
    for (size_t i = 0; i < def.dashes.size(); ++i) {
      pRecord->setDashLengthAt(static_cast<int>(i), def.dashes[i]);
      // Gaps are stored as negative lengths, so absolute values are summed: 0.5 and -0.25 give a
      // pattern length of 0.75.
      length += std::fabs(def.dashes[i]);
    }
    pRecord->setPatternLength(length);
    // A refused record is still owned here and must be deleted. Records added in earlier rounds
    // stay in the table.
    if ((es = pTable->add(pRecord)) != Acad::eOk) {
      delete pRecord;
      pTable->close();
      return es;
    }
    pRecord->close();
    added = true;
  }
  pTable->close();
  if (!found) return Acad::eKeyNotFound;
  // Loading everything succeeds even if nothing was new; asking for one name that already exists
  // is reported as a duplicate.
  return added || all ? Acad::eOk : Acad::eDuplicateRecordName;
}

Acad::ErrorStatus AcDbDatabase::getFilename(const ACHAR*& pOutput) const {
  // Points into the database's own string, so it holds only until saveAs or dxfIn changes the
  // name.
  pOutput = m_pImpl->fileName.c_str();
  return Acad::eOk;
}

// Writes the drawing and, only if that worked, takes over the new file name and marks the drawing
// unmodified. After a failure the old name and flag stand, and the error text is kept for
// dxfErrorText.
Acad::ErrorStatus AcDbDatabase::saveAs(const ACHAR* fileName) {
  if (!fileName || !*fileName) return Acad::eInvalidInput;
  std::string error;
  const Acad::ErrorStatus es = gm::cad::WriteDxfFile(this, gm::ToUtf8(fileName), error, gm::cad::DxfContent::kAsSaved);
  m_pImpl->dxfError = gm::FromUtf8(error);
  if (es == Acad::eOk) {
    m_pImpl->fileName = fileName;
    m_pImpl->modified = false;
  }
  return es;
}

// Exports a copy: unlike saveAs, it leaves the drawing's file name and modified flag alone.
Acad::ErrorStatus AcDbDatabase::dxfOut(const ACHAR* fileName, int, AcDb::AcDbDwgVersion, bool) {
  if (!fileName || !*fileName) return Acad::eInvalidInput;
  std::string error;
  const Acad::ErrorStatus es = gm::cad::WriteDxfFile(this, gm::ToUtf8(fileName), error);
  m_pImpl->dxfError = gm::FromUtf8(error);
  return es;
}

// Takes the same path as dxfIn, so the same rules on open objects and failed reads apply.
Acad::ErrorStatus AcDbDatabase::readDwgFile(const ACHAR* fileName) { return dxfIn(fileName); }

Acad::ErrorStatus AcDbDatabase::dxfIn(const ACHAR* dxfFilename, const ACHAR* logFilename) {
  if (!dxfFilename || !*dxfFilename) return Acad::eInvalidInput;
  // Reading replaces the drawing's content, which would pull objects away from callers that still
  // hold them open.
  if (DatabaseAccess::HasOpenObjects(this)) {
    m_pImpl->dxfError = u"objects of the drawing are open; close them before reading a file into it";
    return Acad::eLockViolation;
  }
  std::string error;
  // The file is read into a separate database without default content, so the file's own tables
  // don't meet ready-made ones and a failed read leaves this drawing as it was.
  auto fresh = std::make_unique<AcDbDatabase>(false);
  const Acad::ErrorStatus es = gm::cad::ReadDxfFile(gm::ToUtf8(dxfFilename), fresh.get(), error);
  if (es != Acad::eOk) {
    m_pImpl->dxfError = gm::FromUtf8(error);
    if (logFilename && *logFilename) {
      // Appends, so one log can collect the failures of several reads.
      std::ofstream log(gm::ToUtf8(logFilename), std::ios::app);
      log << gm::ToUtf8(dxfFilename) << ": " << error << '\n';
    }
    return es;
  }
  DatabaseAccess::ReplaceContent(this, fresh.get());
  m_pImpl->fileName = dxfFilename;
  m_pImpl->modified = false;
  m_pImpl->dxfError.clear();
  return Acad::eOk;
}

const ACHAR* AcDbDatabase::dxfErrorText() const { return m_pImpl->dxfError.c_str(); }

bool gm::cad::DrawingModified(const AcDbDatabase* pDb) { return pDb && DatabaseAccess::Impl(pDb).modified; }

// Collects the ids in stub order. Erased entities are skipped even if their highlight flag is
// still set, and a null database gives an empty list.
std::vector<AcDbObjectId> gm::cad::HighlightedEntities(const AcDbDatabase* pDb) {
  std::vector<AcDbObjectId> ids;
  if (!pDb) return ids;
  for (AcDbStub& stub : DatabaseAccess::Impl(pDb).stubs)
    if (stub.m_highlighted && !stub.m_erased) ids.push_back(AcDbObjectId(&stub));
  return ids;
}

std::u16string gm::cad::DrawingReadNotice(const AcDbDatabase* pDb) {
  return pDb ? DatabaseAccess::Impl(pDb).dxfNotice : std::u16string();
}

// Falls back to the working database when none is given, and returns false with mat untouched if
// there is none either.
bool acdbUcsMatrix(AcGeMatrix3d& mat, AcDbDatabase* pDb) {
  if (!pDb) pDb = acdbHostApplicationServices()->workingDatabase();
  if (!pDb) return false;
  const AcGeVector3d x = pDb->ucsxdir(), y = pDb->ucsydir();
  // The z axis is x cross y, which makes the system right-handed: (1,0,0) and (0,1,0) give
  // (0,0,1).
  mat.setCoordSystem(pDb->ucsorg(), x, y, x.crossProduct(y).normal());
  return true;
}
