// The platform's inside view of objects and databases: stubs, raw object access (no
// open/close), handles and the database's own state. Used by the database, the
// containers and the DXF reader and writer.
#pragma once
#include <dbfiler.h>
#include <dbmain.h>
#include <dbsymtb.h>

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

class AcDbXrecord;

// What an object id points at: one per object, alive as long as its database.
class AcDbStub {
 public:
  AcDbDatabase* m_pDb = nullptr;
  AcDbObject* m_pObject = nullptr;
  AcDbHandle m_handle;
  // The stub's place in its database's stubs (their order is the order of a walk).
  size_t m_position = 0;
  short m_readers = 0;
  bool m_writer = false;
  bool m_notify = false;
  bool m_erased = false;
  // Set while a save collects what the file holds (no per-save set of objects).
  bool m_inFile = false;
  // Shown highlighted (acedRedraw mode 3, AcDbEntity::highlight); display state, never saved.
  bool m_highlighted = false;
};

struct AcDbDatabase::Impl {
  // Stubs never move, so ids stay valid; stubs of replaced content stay, dead.
  std::deque<AcDbStub> stubs;
  std::vector<std::deque<AcDbStub>> retired;
  std::unordered_map<Adesk::UInt64, AcDbStub*> byHandle;
  // By the stub of a block: the stubs of the references that named it while in this
  // database. An entry stays when its reference is erased, deleted or names another
  // block; a query sets it right (see AcDbBlockTableRecord::getBlockReferenceIds).
  std::unordered_map<const AcDbStub*, std::vector<AcDbStub*>> referencesByBlock;
  Adesk::UInt64 handseed = 1;

  AcDbObjectId blockTable, layerTable, linetypeTable, textStyleTable, regAppTable, viewportTable, viewTable,
      ucsTable, dimStyleTable, namedObjects;
  AcDbObjectId modelSpace, paperSpace;
  AcDbObjectId layerZero, byLayer, byBlock, continuous, standardStyle, acadApp, standardDimStyle;

  AcDbObjectId clayer, celtype, textstyle;
  double textsize = 0.2;
  double ltscale = 1.0;
  int insunits = AcDb::kUnitsInches;
  int measurement = AcDb::kEnglish;
  bool tilemode = true;
  AcGePoint3d insbase;
  AcGePoint3d ucsorg;
  AcGeVector3d ucsxdir = AcGeVector3d::kXAxis;
  AcGeVector3d ucsydir = AcGeVector3d::kYAxis;

  std::u16string fileName;
  std::u16string dxfError;
  // Set by every change (an object added, opened for write or erased); cleared by a save.
  bool modified = false;
  // What reading the file had to say besides errors (an older format converted).
  std::u16string dxfNotice;

  // What a file from another program holds that the model does not: groups of objects,
  // entities that follow their owner entity (attributes, vertices, their end marker),
  // header variables, class declarations and whole sections, all written back as read.
  std::unordered_map<const AcDbStub*, AcDbDxfKeptGroups> keptGroups;
  std::unordered_map<const AcDbStub*, AcDbObjectIdArray> followers;
  AcDbDxfKeptGroups keptHeader;
  AcDbDxfKeptGroups keptClasses;
  AcDbDxfKeptGroups keptSections;

  // The number the metafile import tries first for its next block ("WMF<n>"): one past
  // the last it took, so that many imports do not try every name taken before.
  int nextMetafileBlock = 0;
};

namespace gm::cad {

class DatabaseAccess {
 public:
  static AcDbDatabase::Impl& Impl(const AcDbDatabase* pDb) { return *pDb->m_pImpl; }
  static AcDbStub* Stub(const AcDbObject* pObj) { return pObj->m_pStub; }
  // The object behind an id without opening it; null for null, dead or foreign ids.
  static AcDbObject* Object(AcDbObjectId id) {
    AcDbStub* s = id.stub();
    return s && s->m_pDb ? s->m_pObject : nullptr;
  }
  template <typename T>
  static T* ObjectAs(AcDbObjectId id) {
    return T::cast(Object(id));
  }
  // Adds a new object with the next handle. With leaveOpen the object is open for write
  // (the caller closes it), else closed.
  static AcDbObjectId Add(AcDbDatabase* pDb, AcDbObject* pObj, AcDbObjectId ownerId, bool leaveOpen);
  // The stub of a handle, made (without an object) when missing and create is set.
  static AcDbStub* StubForHandle(AcDbDatabase* pDb, AcDbHandle handle, bool create);
  // Puts an object behind a reader's stub (closed).
  static void Attach(AcDbStub* pStub, AcDbObject* pObj);
  // Files a block reference in a database under the block it names; called wherever a
  // reference gets its stub or its block. Anything else is left alone.
  static void NoteBlockReference(const AcDbObject* pObj);
  static void SetOwner(AcDbObject* pObj, AcDbObjectId ownerId) { pObj->m_ownerId = ownerId; }
  static AcDbObjectIdArray& Reactors(AcDbObject* pObj) { return pObj->m_reactorIds; }
  static const resbuf* XData(const AcDbObject* pObj) { return pObj->m_pXData; }
  // An xrecord's data chain as it stands (no copy).
  static const resbuf* XrecordData(const AcDbXrecord* pXrecord);
  // Takes the chain as the object's extended data as it stands (already checked).
  static void TakeXData(AcDbObject* pObj, resbuf* pChain);
  static void OwnedIds(const AcDbObject* pObj, AcDbObjectIdArray& ids) { pObj->getOwnedIds(ids); }
  static void HardReferenceIds(const AcDbObject* pObj, AcDbObjectIdArray& ids) { pObj->getHardReferenceIds(ids); }
  // Moves the whole content of source into target (source is left empty); ids of the
  // target's old objects become invalid.
  static void ReplaceContent(AcDbDatabase* pTarget, AcDbDatabase* pSource);
  // Whether any object of the database is open.
  static bool HasOpenObjects(const AcDbDatabase* pDb);
  // Erases without the open check (containers erasing what they own).
  static void EraseOwned(AcDbObject* pObj, bool erasing);
  static void SetBlockLayout(AcDbBlockTableRecord* pBlock, AcDbObjectId layoutId);
  static void SetBlockGeometry(AcDbBlockTableRecord* pBlock, const AcGePoint3d& origin, const std::u16string& path);
  // The reader's way of filling containers in file order.
  static void AppendRecord(AcDbSymbolTable* pTable, AcDbObjectId id);
  static void AppendEntity(AcDbBlockTableRecord* pBlock, AcDbObjectId id);
  static void SetBlockEnds(AcDbBlockTableRecord* pBlock, AcDbObjectId beginId, AcDbObjectId endId);
  static const AcDbObjectIdArray& Entities(const AcDbBlockTableRecord* pBlock);
  // A block's BLOCK and ENDBLK markers.
  static void BlockEnds(const AcDbBlockTableRecord* pBlock, AcDbObjectId& beginId, AcDbObjectId& endId);
  // What a block owns besides its entities (its extension dictionary and markers), so
  // that a walk over a large block need not copy its list of entities.
  static void OwnedIdsButEntities(const AcDbBlockTableRecord* pBlock, AcDbObjectIdArray& ids);
  static const AcDbObjectIdArray& Records(const AcDbSymbolTable* pTable);
  // A new empty anonymous block ("*T" becomes "*T<next number>"), added without opening
  // the block table, which its caller may hold open; null when it cannot be added.
  static AcDbObjectId AddAnonymousBlock(AcDbDatabase* pDb, std::u16string_view name);
  // The entities that follow the entity in a file (vertices, attributes, end marker), when
  // its class keeps them; null otherwise.
  static const EntitySequence* Sequence(const AcDbObject* pObj);
  // Hands an entity read after its owner entity to the owner's sequence; false when the
  // owner keeps no sequence of that kind.
  static bool AdoptFollower(AcDbObjectId ownerId, AcDbEntity* pFollower);
};

// The named-object dictionary (made when missing) with the group dictionary and the
// layouts of the two spaces, as a new drawing has them.
void AddDefaultDictionaries(AcDbDatabase* pDb);

// Case-insensitive comparison of names (symbol names and dictionary keys).
bool SameName(std::u16string_view a, std::u16string_view b);
std::u16string UpperName(std::u16string_view name);

}  // namespace gm::cad
