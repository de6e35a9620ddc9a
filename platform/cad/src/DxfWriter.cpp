/*
 * A database is saved as DXF text in two steps: collect marks the objects that belong in the file,
 * then one method for each section writes the marked ones through m_filer. The marks are the
 * m_inFile flags in the database's own stubs, and the filer asks for them too through written(),
 * so they must be complete before the first group goes out. Groups the database keeps as raw code
 * and text are put back among the host's own. WriteDxf gathers the text in a string, while
 * WriteDxfFile sends it piece by piece to a file.
 */
#include <dbdict.h>
#include <dbents.h>
#include <dbfiler.h>
#include <dbsymtb.h>
#include <gm/EntitySequence.h>
#include <gm/SafeFileWrite.h>
#include <gm/Utf.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <unordered_set>

#include "DatabaseAccess.h"
#include "DxfFile.h"
#include "DxfVersions.h"
#include "OpaqueRecords.h"
#include "SymbolTableAccess.h"
#include "UnreferencedBlocks.h"

namespace gm::cad {

namespace {

// The fixed part of one CLASS record, written as groups 1, 2, 3, 90 and 281 in the order of the
// fields. The number of objects, group 91, is counted at each save.
struct ClassInfo {
  const char* dxfName;
  const char* cppName;
  const char* application;
  int proxyFlags;
  bool isEntity;
};

// The classes a file must declare for the objects it holds that are not of the base format.
const ClassInfo kClasses[] = {
    {"IMAGE", "AcDbRasterImage", "ISM", 127, true},
    {"IMAGEDEF", "AcDbRasterImageDef", "ISM", 0, false},
    {"IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", "ISM", 1, false},
    {"RASTERVARIABLES", "AcDbRasterVariables", "ISM", 0, false},
    {"WIPEOUT", "AcDbWipeout", "WipeOut", 127, true},
    {"SORTENTSTABLE", "AcDbSortentsTable", "ObjectDBX Classes", 0, false},
    {"LAYOUT", "AcDbLayout", "ObjectDBX Classes", 0, false},
    {"MULTILEADER", "AcDbMLeader", "ACDB_MLEADER_CLASS", 3071, true},
    {"ACAD_TABLE", "AcDbTable", "ObjectDBX Classes", 1025, true},
};

class Writer {
 public:
  // The filer's callback holds this, so a Writer must stay where it was built and is neither
  // copied nor moved. Blocks to leave out have to be known before run, because collect consults
  // them.
  Writer(AcDbDatabase* pDb, AcDbDxfFiler::Sink sink, DxfContent content = DxfContent::kEverything)
      : m_pDb(pDb), m_d(DatabaseAccess::Impl(pDb)),
        m_filer(std::move(sink), [this](AcDbObjectId id) { return written(id); }) {
    if (content == DxfContent::kAsSaved) m_leftOut = UnreferencedAnonymousBlocks(pDb);
  }

  Acad::ErrorStatus run(std::string& error) {
    // The marks outlive a save. One left from an earlier run would make visit stop at that object
    // without following what it owns, and could put an object erased since then into the file.
    for (AcDbStub& stub : m_d.stubs) stub.m_inFile = false;
    collect();
    header();
    classes();
    tables();
    blocks();
    entities();
    objects();
    writeGroups(m_d.keptSections);
    m_filer.writeAscii(0, "EOF");
    // The section methods report nothing themselves; a failure in the filer or its sink comes to
    // light here, after the last group.
    if (m_filer.finishWriting() != Acad::eOk) {
      error = m_filer.errorText();
      return m_filer.status();
    }
    return Acad::eOk;
  }

 private:
  // Everything reachable from the tables and the named-object dictionary through
  // ownership, erased objects left out.
  void collect() {
    std::vector<AcDbObjectId> stack = {m_d.viewportTable, m_d.linetypeTable, m_d.layerTable,
                                       m_d.textStyleTable, m_d.viewTable,     m_d.ucsTable,
                                       m_d.regAppTable,    m_d.dimStyleTable, m_d.blockTable,
                                       m_d.namedObjects};
    // The order in which objects are visited does not matter, as only marks are set. The order of
    // the file is decided later by the section methods.
    while (!stack.empty()) {
      const AcDbObjectId id = stack.back();
      stack.pop_back();
      visit(id, stack);
    }
    // Objects of types the host does not model whose owner does not list them (another
    // program's own bookkeeping) go with their owner.
    for (bool added = true; added;) {
      // Passes repeat until one adds nothing, since an owner may stand after the object it owns.
      // If A owns B and B comes first, the first pass marks A, the second B, and the third ends
      // the loop.
      added = false;
      for (AcDbStub& stub : m_d.stubs) {
        AcDbObject* pObj = stub.m_pObject;
        if (!OpaqueObject::cast(pObj) || pObj->isErased() || written(AcDbObjectId(&stub)) ||
            !written(pObj->ownerId()))
          continue;
        stub.m_inFile = true;
        added = true;
      }
    }
  }

  // Marks an object as written and puts what it owns on the stack; a block's entities
  // are visited where they stand, so the walk holds no copy of a large block's list.
  void visit(AcDbObjectId id, std::vector<AcDbObjectId>& stack) {
    AcDbObject* pObj = DatabaseAccess::Object(id);
    // The mark doubles as the visited flag, so an object reached by two paths is handled once and
    // a cycle of ownership ends. Returning for a left-out block also means that nothing it owns is
    // reached through it.
    if (!pObj || pObj->isErased() || pObj->database() != m_pDb || id.stub()->m_inFile || m_leftOut.count(id.stub()))
      return;
    id.stub()->m_inFile = true;
    AcDbObjectIdArray owned;
    if (const auto* pBlock = AcDbBlockTableRecord::cast(pObj)) {
      DatabaseAccess::OwnedIdsButEntities(pBlock, owned);
      for (const AcDbObjectId& entityId : DatabaseAccess::Entities(pBlock)) visit(entityId, stack);
    } else {
      DatabaseAccess::OwnedIds(pObj, owned);
    }
    for (const AcDbObjectId& o : owned) stack.push_back(o);
    // Followers are written right behind this object by writeObject, which skips unmarked ones, so
    // they are marked along with it.
    if (const auto f = m_d.followers.find(id.stub()); f != m_d.followers.end())
      for (const AcDbObjectId& o : f->second) stack.push_back(o);
    keptOwned(id, stack);
  }

  // Objects that a kept group owns (an owner reference, 350 or 360, to an object whose
  // owner is this one): entries of dictionaries the host does not model.
  void keptOwned(AcDbObjectId id, std::vector<AcDbObjectId>& stack) {
    const auto kept = m_d.keptGroups.find(id.stub());
    if (kept == m_d.keptGroups.end()) return;
    for (const AcDbDxfKeptGroup& g : kept->second) {
      if (g.code != 350 && g.code != 360) continue;
      const AcDbHandle h(gm::FromUtf8(g.text).c_str());
      AcDbStub* pStub = h.isNull() ? nullptr : DatabaseAccess::StubForHandle(m_pDb, h, false);
      // The owner test separates owning from mere pointing: a 350 or 360 group whose target names
      // another owner does not bring that target into the file.
      if (pStub && pStub->m_pObject && pStub->m_pObject->ownerId() == id) stack.push_back(AcDbObjectId(pStub));
    }
  }

  void writeGroups(const AcDbDxfKeptGroups& groups) {
    for (const AcDbDxfKeptGroup& g : groups) m_filer.writeAscii(g.code, g.text);
  }

  const AcDbDxfKeptGroups* keptOf(const AcDbObject* pObj) const {
    const auto it = m_d.keptGroups.find(DatabaseAccess::Stub(pObj));
    return it == m_d.keptGroups.end() ? nullptr : &it->second;
  }


  // A null id counts as not written. The database is compared because a stub of another one
  // carries marks from that database's own saves.
  bool written(AcDbObjectId id) const {
    const AcDbStub* pStub = id.stub();
    return pStub && pStub->m_pDb == m_pDb && pStub->m_inFile;
  }

  // Writes one object as a whole record. The kept groups are handed to the filer before the
  // object's own fields, so that it knows them while the fields are written; what is left for
  // writeKept comes after, and extended data ends the record.
  void writeObject(AcDbObject* pObj) {
    m_filer.writeString(0, DxfRecordName(pObj));
    m_filer.setKept(keptOf(pObj));
    pObj->dxfOutFields(&m_filer);
    m_filer.writeKept();
    m_filer.writeChain(DatabaseAccess::XData(pObj));
    // Items and then the closing record follow their head directly, because a DXF reader assigns
    // them to it by position. Each goes through writeObject again and so brings its own kept
    // groups and extended data.
    if (const EntitySequence* pSequence = DatabaseAccess::Sequence(pObj)) {
      for (const AcDbObjectId& id : pSequence->itemIds())
        if (written(id)) writeObject(DatabaseAccess::Object(id));
      if (written(pSequence->endId())) writeObject(DatabaseAccess::Object(pSequence->endId()));
    }
    if (const auto f = m_d.followers.find(DatabaseAccess::Stub(pObj)); f != m_d.followers.end())
      for (const AcDbObjectId& id : f->second)
        if (written(id)) writeObject(DatabaseAccess::Object(id));
  }

  void beginSection(const char* name) {
    m_filer.writeAscii(0, "SECTION");
    m_filer.writeAscii(2, name);
  }

  void header() {
    beginSection("HEADER");
    auto var = [this](const char* name) { m_filer.writeAscii(9, name); };
    var("$ACADVER");
    // The version is that of the host's save format, whatever version the drawing was read from.
    m_filer.writeAscii(1, kDxfSaveVersion);
    var("$ACADMAINTVER");
    m_filer.writeInt(70, 6);
    var("$DWGCODEPAGE");
    // PeekDxfVersion sets legacyCodePage only for versions below AC1021, so a file saved here as
    // AC1024 is read back as UTF-8 in spite of this name.
    m_filer.writeAscii(3, "ANSI_1252");
    var("$INSBASE");
    m_filer.writePoint(10, m_d.insbase);
    var("$LTSCALE");
    m_filer.writeDouble(40, m_d.ltscale);
    var("$TEXTSTYLE");
    m_filer.writeString(7, RecordName(m_d.textstyle));
    var("$CLAYER");
    m_filer.writeString(8, RecordName(m_d.clayer));
    var("$CELTYPE");
    m_filer.writeString(6, RecordName(m_d.celtype));
    var("$TEXTSIZE");
    m_filer.writeDouble(40, m_d.textsize);
    var("$TILEMODE");
    m_filer.writeInt(70, m_d.tilemode ? 1 : 0);
    var("$INSUNITS");
    m_filer.writeInt(70, m_d.insunits);
    var("$MEASUREMENT");
    m_filer.writeInt(70, m_d.measurement);
    var("$UCSORG");
    m_filer.writePoint(10, m_d.ucsorg);
    var("$UCSXDIR");
    m_filer.writeVector(10, m_d.ucsxdir);
    var("$UCSYDIR");
    m_filer.writeVector(10, m_d.ucsydir);
    // These groups go out as they were kept, each variable's name in its own 9 group, so they must
    // stand between complete variables.
    writeGroups(m_d.keptHeader);
    var("$HANDSEED");
    m_filer.writeHandle(5, AcDbHandle(m_d.handseed));
    m_filer.writeAscii(0, "ENDSEC");
  }

  void classes() {
    // The keys are views of the names held by the class descriptors, not copies. A marked stub has
    // an object, since collect sets the mark only after finding one.
    std::map<std::u16string_view, int> counts;
    for (const AcDbStub& s : m_d.stubs)
      if (s.m_inFile) counts[s.m_pObject->isA()->dxfName()]++;
    beginSection("CLASSES");
    std::unordered_set<std::string> declared;
    for (const ClassInfo& c : kClasses) {
      const std::u16string name = gm::FromUtf8(c.dxfName);
      const auto it = counts.find(name);
      // A class without objects in this file is not declared here. It is then missing from
      // declared too, so a kept declaration of the same name is still written below.
      if (it == counts.end()) continue;
      declared.insert(c.dxfName);
      m_filer.writeAscii(0, "CLASS");
      m_filer.writeAscii(1, c.dxfName);
      m_filer.writeAscii(2, c.cppName);
      m_filer.writeAscii(3, c.application);
      m_filer.writeInt(90, c.proxyFlags);
      m_filer.writeInt(91, it->second);
      m_filer.writeInt(280, 0);
      m_filer.writeInt(281, c.isEntity ? 1 : 0);
    }
    // The classes another program declared, but for those written above.
    const AcDbDxfKeptGroups& kept = m_d.keptClasses;
    // The kept list is flat, and a class runs from its 0 group up to the next one. With codes 0,
    // 1, 2, 0, 1 the first run is 0 to 2 and the second 3 to 4. Starting end at i + 1 makes every
    // round advance.
    for (size_t i = 0; i < kept.size();) {
      size_t end = i + 1;
      while (end < kept.size() && kept[end].code != 0) ++end;
      // Group 1 holds the DXF name. Comparing it with the names just written keeps a class from
      // being declared twice.
      bool ours = false;
      for (size_t k = i + 1; k < end; ++k)
        if (kept[k].code == 1) ours = declared.count(kept[k].text) != 0;
      if (!ours)
        for (size_t k = i; k < end; ++k) m_filer.writeAscii(kept[k].code, kept[k].text);
      i = end;
    }
    m_filer.writeAscii(0, "ENDSEC");
  }

  void tables() {
    beginSection("TABLES");
    // This array sets the order of the tables in the file, independent of the order in which
    // collect visited them.
    const AcDbObjectId order[] = {m_d.viewportTable, m_d.linetypeTable, m_d.layerTable, m_d.textStyleTable,
                                  m_d.viewTable,     m_d.ucsTable,      m_d.regAppTable, m_d.dimStyleTable,
                                  m_d.blockTable};
    for (const AcDbObjectId& tableId : order) {
      auto* pTable = DatabaseAccess::ObjectAs<AcDbSymbolTable>(tableId);
      if (!pTable) continue;
      m_filer.writeAscii(0, "TABLE");
      m_filer.writeAscii(2, pTable->dxfTableName());
      m_filer.setKept(keptOf(pTable));
      pTable->dxfOutFields(&m_filer);
      // The subclass marker comes after the table's common fields because groups in DXF belong to
      // the last marker before them. The 71 group is added only if the filer holds no kept fields
      // for this table.
      if (tableId == m_d.dimStyleTable) {
        m_filer.writeSubclass("AcDbDimStyleTable");
        if (!m_filer.hasKeptFields()) m_filer.writeInt(71, 0);
      }
      m_filer.writeKept();
      m_filer.writeChain(DatabaseAccess::XData(pTable));
      for (const AcDbObjectId& id : DatabaseAccess::Records(pTable))
        if (written(id)) writeObject(DatabaseAccess::Object(id));
      m_filer.writeAscii(0, "ENDTAB");
    }
    m_filer.writeAscii(0, "ENDSEC");
  }

  void blockContents(AcDbBlockTableRecord* pBlock, bool withEntities) {
    AcDbObjectId beginId, endId;
    DatabaseAccess::BlockEnds(pBlock, beginId, endId);
    // An id that is null, unmarked or not an entity is passed over, so a block lacking a begin or
    // end record simply goes without it.
    auto write = [this](AcDbObjectId id) {
      if (written(id) && AcDbEntity::cast(DatabaseAccess::Object(id))) writeObject(DatabaseAccess::Object(id));
    };
    write(beginId);
    if (withEntities)
      for (const AcDbObjectId& id : DatabaseAccess::Entities(pBlock)) write(id);
    write(endId);
  }

  void blocks() {
    beginSection("BLOCKS");
    auto* pTable = DatabaseAccess::ObjectAs<AcDbSymbolTable>(m_d.blockTable);
    for (const AcDbObjectId& id : DatabaseAccess::Records(pTable)) {
      if (!written(id)) continue;
      // The current model and paper space get only their begin and end records here; their
      // contents go to the ENTITIES section and would otherwise appear twice. Any other block,
      // including the space of another layout, keeps its entities here.
      const bool space = id == m_d.modelSpace || id == m_d.paperSpace;
      blockContents(DatabaseAccess::ObjectAs<AcDbBlockTableRecord>(id), !space);
    }
    m_filer.writeAscii(0, "ENDSEC");
  }

  void entities() {
    beginSection("ENTITIES");
    for (const AcDbObjectId& spaceId : {m_d.modelSpace, m_d.paperSpace}) {
      auto* pBlock = DatabaseAccess::ObjectAs<AcDbBlockTableRecord>(spaceId);
      if (!pBlock) continue;
      for (const AcDbObjectId& id : DatabaseAccess::Entities(pBlock))
        if (written(id)) writeObject(DatabaseAccess::Object(id));
    }
    m_filer.writeAscii(0, "ENDSEC");
  }

  void objects() {
    beginSection("OBJECTS");
    // What remains are the marked objects that are neither entities nor symbol tables or their
    // records, as those belong to the sections before.
    std::vector<AcDbStub*> rest;
    for (AcDbStub& s : m_d.stubs) {
      AcDbObject* pObj = s.m_pObject;
      if (!s.m_inFile || AcDbEntity::cast(pObj) || AcDbSymbolTable::cast(pObj) || AcDbSymbolTableRecord::cast(pObj))
        continue;
      // The named-object dictionary is held back because DXF expects the root dictionary as the
      // first object of this section.
      if (&s != m_d.namedObjects.stub()) rest.push_back(&s);
    }
    // Sorting by handle makes the order depend on the objects' identities and not on where their
    // stubs are stored.
    std::sort(rest.begin(), rest.end(), [](AcDbStub* a, AcDbStub* b) { return a->m_handle < b->m_handle; });
    if (written(m_d.namedObjects)) writeObject(DatabaseAccess::Object(m_d.namedObjects));
    for (AcDbStub* s : rest) writeObject(s->m_pObject);
    m_filer.writeAscii(0, "ENDSEC");
  }

  AcDbDatabase* m_pDb;
  AcDbDatabase::Impl& m_d;
  AcDbDxfFiler m_filer;
  // Blocks the file leaves out, with everything they own.
  std::unordered_set<const AcDbStub*> m_leftOut;
};

}  // namespace

// Uses the default content, so unreferenced anonymous blocks are included. Text is appended as it
// is made, and after an error out may hold the beginning of a file; check the status before using
// it.
Acad::ErrorStatus WriteDxf(AcDbDatabase* pDb, std::string& out, std::string& error) {
  out.clear();
  return Writer(pDb, [&out](std::string_view piece) {
           out.append(piece);
           return 0;
         }).run(error);
}

Acad::ErrorStatus WriteDxfFile(AcDbDatabase* pDb, const std::string& path, std::string& error, DxfContent content) {
  // Written as it is made, through a temporary file renamed over the target once
  // complete: a failed save never replaces a good file, and the file keeps its permissions.
  std::string dxfError, why;
  // Tells the two kinds of failure apart: nonzero when bytes could not be written, still 0 when
  // the filer itself reported the error.
  int sinkError = 0;
  const bool saved = gm::WriteFileSafely(
      path,
      [&](int fd) {
        const Acad::ErrorStatus es = Writer(
                                         pDb,
                                         [&sinkError, fd](std::string_view piece) {
                                           sinkError = gm::WriteAllBytes(fd, piece);
                                           return sinkError;
                                         },
                                         content)
                                         .run(dxfError);
        // The write's own error code goes first, since a failed sink makes the filer fail as well.
        // An error in the drawing has no system code, so EIO only serves to keep the target from
        // being replaced.
        return sinkError != 0 ? sinkError : es == Acad::eOk ? 0 : EIO;
      },
      why);
  if (saved) return Acad::eOk;
  // If the save fails before any text is made, dxfError is empty and the reason in why is reported
  // as a file error.
  if (sinkError == 0 && !dxfError.empty()) {
    error = dxfError;
    return Acad::eBadDxfSequence;
  }
  error = "cannot write " + path + ": " + why;
  return Acad::eFileAccessErr;
}

}  // namespace gm::cad
