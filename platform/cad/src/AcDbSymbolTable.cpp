/*
 * Implements the drawing's tables of named records. A table keeps its record ids in order of
 * addition, and beside them a map from the upper-case name to the records bearing it, which getAt
 * searches; appendRecord and renameRecord keep the two in step, so a name changed behind their
 * back would not be found. add() vets a new record and then enters it. A macro produces the typed
 * tables and iterators over this common base, and the block table alone numbers its anonymous
 * names. The helpers in gm::cad find records by table id and supply those an entity names but the
 * drawing lacks.
 */
#include <acutads.h>
#include <dbfiler.h>
#include <dbsymtb.h>

#include <algorithm>
#include <iterator>

#include "DatabaseAccess.h"
#include "RxDefine.h"
#include "SymbolTableAccess.h"

using gm::cad::DatabaseAccess;

GM_RX_DEFINE_ABSTRACT(AcDbSymbolTable, AcDbObject)

namespace gm::cad {

AcDbObjectId FindRecord(AcDbDatabase*, AcDbObjectId tableId, std::u16string_view name) {
  auto* pTable = DatabaseAccess::ObjectAs<AcDbSymbolTable>(tableId);
  if (!pTable) return AcDbObjectId::kNull;
  AcDbObjectId id;
  // Copied because getAt needs terminated text, which a string_view does not promise.
  std::u16string text(name);
  return pTable->getAt(text.c_str(), id) == Acad::eOk ? id : AcDbObjectId::kNull;
}

namespace {

// Adds a record that an entity names but its table lacks, and says so in the reading notice.
AcDbObjectId AddMissingRecord(AcDbDatabase* pDb, AcDbObjectId tableId, AcDbSymbolTableRecord* pRecord,
                              std::u16string_view name, std::u16string_view what) {
  AcDbDatabase::Impl& d = DatabaseAccess::Impl(pDb);
  auto* pTable = DatabaseAccess::ObjectAs<AcDbSymbolTable>(tableId);
  const std::u16string text(name);
  // The record was handed over by the caller, so it is deleted here when it cannot be entered.
  if (!pTable || pRecord->setName(text.c_str()) != Acad::eOk) {
    delete pRecord;
    return AcDbObjectId::kNull;
  }
  // No search for an existing record of this name is made, so the caller has to look first, for
  // example with FindRecord.
  const AcDbObjectId id = DatabaseAccess::Add(pDb, pRecord, tableId, false);
  DatabaseAccess::AppendRecord(pTable, id);
  // Several notices share one text, a line for each record added.
  if (!d.dxfNotice.empty()) d.dxfNotice += u"\n";
  d.dxfNotice += std::u16string(what) + u" \"" + text + u"\" was not defined in the drawing; it has been added.";
  return id;
}

}  // namespace

AcDbObjectId AddMissingLayer(AcDbDatabase* pDb, std::u16string_view name) {
  AcDbDatabase::Impl& d = DatabaseAccess::Impl(pDb);
  auto* pLayer = new AcDbLayerTableRecord;
  // Gives the layer a linetype of this database before it is entered.
  pLayer->setLinetypeObjectId(d.continuous);
  return AddMissingRecord(pDb, d.layerTable, pLayer, name, u"Layer");
}

AcDbObjectId AddMissingTextStyle(AcDbDatabase* pDb, std::u16string_view name) {
  // As the host makes a new style: the basic font.
  auto* pStyle = new AcDbTextStyleTableRecord;
  pStyle->setFileName(u"txt");
  return AddMissingRecord(pDb, DatabaseAccess::Impl(pDb).textStyleTable, pStyle, name, u"Text style");
}

// An empty result stands for a record that cannot be found or has no readable name.
std::u16string RecordName(AcDbObjectId recordId) {
  auto* pRecord = DatabaseAccess::ObjectAs<AcDbSymbolTableRecord>(recordId);
  const ACHAR* name = nullptr;
  return pRecord && pRecord->getName(name) == Acad::eOk ? std::u16string(name) : std::u16string();
}

}  // namespace gm::cad

AcDbSymbolTable::AcDbSymbolTable() = default;

// Ignores case by way of UpperName. Several records can share a name, such as an erased one and
// its successor; the first in table order that qualifies wins, so asking for erased records may
// return the erased one. recordId is left untouched on failure.
Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* entryName, AcDbObjectId& recordId, bool getErasedRecord) const {
  if (!entryName) return Acad::eInvalidInput;
  auto named = m_byName.find(gm::cad::UpperName(entryName));
  if (named == m_byName.end()) return Acad::eKeyNotFound;
  for (const NamedRecord& record : named->second) {
    auto* pRecord = DatabaseAccess::ObjectAs<AcDbSymbolTableRecord>(record.id);
    if (!pRecord || (pRecord->isErased() && !getErasedRecord)) continue;
    recordId = record.id;
    return Acad::eOk;
  }
  return Acad::eKeyNotFound;
}

// The position is the index in m_records; renameRecord needs it to keep records of one name in
// table order. An id that does not resolve is listed but cannot be found by name.
void AcDbSymbolTable::appendRecord(AcDbObjectId id) {
  const int position = m_records.length();
  m_records.append(id);
  if (auto* pRecord = DatabaseAccess::ObjectAs<AcDbSymbolTableRecord>(id))
    m_byName[gm::cad::UpperName(pRecord->m_name)].push_back(NamedRecord{position, id});
}

// Moves the entry from the old name to the new one, leaving m_records alone. If the id is not
// filed under the old name, nothing happens and the rename is not counted.
void AcDbSymbolTable::renameRecord(AcDbObjectId id, const std::u16string& from, const std::u16string& to) {
  auto named = m_byName.find(gm::cad::UpperName(from));
  if (named == m_byName.end()) return;
  std::vector<NamedRecord>& records = named->second;
  auto it = std::find_if(records.begin(), records.end(), [&](const NamedRecord& r) { return r.id == id; });
  if (it == records.end()) return;
  // Copied first, because the erase below ends the iterator's life.
  const NamedRecord record = *it;
  // Tells AcDbBlockTable::prepareName that its remembered anonymous numbers may be out of date.
  ++m_renameCount;
  records.erase(it);
  if (records.empty()) m_byName.erase(named);
  std::vector<NamedRecord>& now = m_byName[gm::cad::UpperName(to)];
  // Inserted by position, so that getAt still meets the earliest record first: position 4 goes
  // between 1 and 7.
  now.insert(std::upper_bound(now.begin(), now.end(), record.position,
                              [](int position, const NamedRecord& r) { return position < r.position; }),
             record);
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* entryName, AcDbSymbolTableRecord*& pRec,
                                         AcDb::OpenMode openMode, bool openErasedRec) const {
  AcDbObjectId id;
  // The erased flag goes to both steps; a record found as erased must also be opened as one.
  const Acad::ErrorStatus es = getAt(entryName, id, openErasedRec);
  if (es != Acad::eOk) return es;
  return acdbOpenObject(pRec, id, openMode, openErasedRec);
}

// An erased record does not count, which is what lets add() reuse its name. A null name gives
// false.
bool AcDbSymbolTable::has(const ACHAR* name) const {
  AcDbObjectId id;
  return getAt(name, id) == Acad::eOk;
}

bool AcDbSymbolTable::has(AcDbObjectId id) const { return m_records.contains(id) && !id.isErased(); }

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* pRecord) {
  AcDbObjectId id;
  return add(id, pRecord);
}

namespace {

bool ValidSymbolName(const std::u16string& name) {
  // The length is counted in UTF-16 units, so a character outside the basic plane counts as two.
  if (name.empty() || name.size() > 255) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if (c < 0x20 || std::u16string_view(u"<>/\\\":;?|=`").find(c) != std::u16string_view::npos) return false;
    // A star may only lead, as in *U12; A*B is refused.
    if (c == u'*' && i != 0) return false;
  }
  return name.back() != u' ';
}

}  // namespace

// A hook for add(); most tables leave the name as it is, while the block table turns *U into a
// numbered name.
Acad::ErrorStatus AcDbSymbolTable::prepareName(std::u16string&) const { return Acad::eOk; }

// The checks come before the record enters the database, so after an error the record still
// belongs to the caller.
Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& recordId, AcDbSymbolTableRecord* pRecord) {
  if (!pRecord) return Acad::eNullObjectPointer;
  if (!database()) return Acad::eNoDatabase;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (pRecord->database()) return Acad::eAlreadyInDb;
  if (!acceptsRecord(pRecord)) return Acad::eWrongObjectType;
  std::u16string name = pRecord->m_name;
  // Runs before the validity and duplicate checks, which must see the final name, such as *U5 for
  // *U.
  Acad::ErrorStatus es = prepareName(name);
  if (es != Acad::eOk) return es;
  if (!ValidSymbolName(name)) return Acad::eInvalidSymbolTableName;
  if (has(name.c_str())) return Acad::eDuplicateRecordName;
  // Stored before appendRecord, which files the record under the name it has at that moment.
  pRecord->m_name = name;
  recordId = DatabaseAccess::Add(database(), pRecord, objectId(), true);
  appendRecord(recordId);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& pIterator, bool atBeginning,
                                               bool skipDeleted) const {
  // The iterator is created with new and becomes the caller's to delete.
  pIterator = new AcDbSymbolTableIterator(m_records, atBeginning, skipDeleted);
  return Acad::eOk;
}

int AcDbSymbolTable::numRecords() const {
  int n = 0;
  // Erased records stay in m_records, so the length of the list can be larger than this count.
  for (const AcDbObjectId& id : m_records) n += id.isErased() ? 0 : 1;
  return n;
}

void AcDbSymbolTable::getOwnedIds(AcDbObjectIdArray& ids) const {
  AcDbObject::getOwnedIds(ids);
  // Includes the ids of erased records.
  ids.append(m_records);
}

Acad::ErrorStatus AcDbSymbolTable::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbObject::dxfOutFields(f);
  f->writeSubclass("AcDbSymbolTable");
  int count = 0;
  // Counts what this file will hold, which can differ from numRecords() when the filer leaves
  // records out.
  for (const AcDbObjectId& id : m_records) count += f->isWritten(id) ? 1 : 0;
  f->writeInt(70, count);
  return f->status();
}

Acad::ErrorStatus AcDbSymbolTable::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbObject::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbSymbolTable")) return f->status();
  AcDbDxfItem item;
  while (f->nextField(item)) {
    int count = 0;
    // The count must be a readable number but is then dropped, since dxfOutFields computes it
    // afresh.
    if (item.code != 70) f->keep(item);
    else if (!f->readInt16(item, count)) return f->status();
  }
  // The dimension style table carries a subclass of its own.
  if (f->atSubclass("AcDbDimStyleTable")) f->keepRest();
  return f->status();
}

// Iterators over snapshots of record ids.

AcDbSymbolTableIterator::AcDbSymbolTableIterator(const AcDbObjectIdArray& ids, bool atBeginning, bool skipDeleted)
    : m_ids(ids), m_skipDeleted(skipDeleted) {
  start(atBeginning, skipDeleted);
}

// Moves on in the direction of travel until a live record or either end is reached: going forward
// with records 0 and 1 erased stops at 2.
void AcDbSymbolTableIterator::skipErased(bool forward) {
  if (!m_skipDeleted) return;
  while (m_index >= 0 && m_index < m_ids.length() && m_ids[m_index].isErased()) m_index += forward ? 1 : -1;
}

void AcDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted) {
  m_skipDeleted = skipDeleted;
  // An empty list gives 0 or -1, and done() is true for both.
  m_index = atBeginning ? 0 : m_ids.length() - 1;
  skipErased(atBeginning);
}

bool AcDbSymbolTableIterator::done() const { return m_index < 0 || m_index >= m_ids.length(); }

void AcDbSymbolTableIterator::step(bool forward, bool skipDeleted) {
  m_skipDeleted = skipDeleted;
  // The index is not held at the ends: after the last record it equals the length, and a step back
  // from there returns to the last record.
  m_index += forward ? 1 : -1;
  skipErased(forward);
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecordId(AcDbObjectId& id) const {
  if (done()) return Acad::eInvalidIndex;
  id = m_ids[m_index];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecord(AcDbSymbolTableRecord*& pRecord, AcDb::OpenMode mode,
                                                     bool openErasedRec) const {
  if (done()) return Acad::eInvalidIndex;
  return acdbOpenObject(pRecord, m_ids[m_index], mode, openErasedRec);
}

Acad::ErrorStatus AcDbSymbolTableIterator::seek(AcDbObjectId id) {
  int index = -1;
  // Goes to the record even if it is erased; an unknown id leaves the position unchanged.
  if (!m_ids.find(id, index)) return Acad::eKeyNotFound;
  m_index = index;
  return Acad::eOk;
}

// The typed tables.

#define GM_DEFINE_SYMBOL_TABLE(TABLE, RECORD, ITERATOR, DXF_TABLE)                                          \
  GM_RX_DEFINE(TABLE, AcDbSymbolTable, u"TABLE")                                                            \
  TABLE::TABLE() = default;                                                                                 \
  Acad::ErrorStatus TABLE::getAt(const ACHAR* entryName, RECORD*& pRec, AcDb::OpenMode openMode,             \
                                 bool openErasedRec) const {                                                \
    AcDbObjectId id;                                                                                        \
    const Acad::ErrorStatus es = AcDbSymbolTable::getAt(entryName, id, openErasedRec);                      \
    if (es != Acad::eOk) return es;                                                                         \
    return acdbOpenObject(pRec, id, openMode, openErasedRec);                                               \
  }                                                                                                         \
  Acad::ErrorStatus TABLE::newIterator(ITERATOR*& pIterator, bool atBeginning, bool skipDeleted) const {    \
    pIterator = new ITERATOR(recordIds(), atBeginning, skipDeleted);                                        \
    return Acad::eOk;                                                                                       \
  }                                                                                                         \
  const char* TABLE::dxfTableName() const { return DXF_TABLE; }                                             \
  bool TABLE::acceptsRecord(const AcDbSymbolTableRecord* pRecord) const {                                   \
    return pRecord->isKindOf(RECORD::desc());                                                               \
  }                                                                                                         \
  Acad::ErrorStatus ITERATOR::getRecord(RECORD*& pRecord, AcDb::OpenMode mode, bool openErasedRec) const {  \
    AcDbObjectId id;                                                                                        \
    const Acad::ErrorStatus es = getRecordId(id);                                                           \
    if (es != Acad::eOk) return es;                                                                         \
    return acdbOpenObject(pRecord, id, mode, openErasedRec);                                                \
  }

// Each line makes one table and its iterator. The record class decides what add() accepts, through
// acceptsRecord, and which type getAt and getRecord open; the text is the table's name in DXF.
GM_DEFINE_SYMBOL_TABLE(AcDbBlockTable, AcDbBlockTableRecord, AcDbBlockTableIterator, "BLOCK_RECORD")
GM_DEFINE_SYMBOL_TABLE(AcDbLayerTable, AcDbLayerTableRecord, AcDbLayerTableIterator, "LAYER")
GM_DEFINE_SYMBOL_TABLE(AcDbLinetypeTable, AcDbLinetypeTableRecord, AcDbLinetypeTableIterator, "LTYPE")
GM_DEFINE_SYMBOL_TABLE(AcDbTextStyleTable, AcDbTextStyleTableRecord, AcDbTextStyleTableIterator, "STYLE")
GM_DEFINE_SYMBOL_TABLE(AcDbRegAppTable, AcDbRegAppTableRecord, AcDbRegAppTableIterator, "APPID")
GM_DEFINE_SYMBOL_TABLE(AcDbViewportTable, AcDbViewportTableRecord, AcDbViewportTableIterator, "VPORT")
GM_DEFINE_SYMBOL_TABLE(AcDbViewTable, AcDbViewTableRecord, AcDbViewTableIterator, "VIEW")
GM_DEFINE_SYMBOL_TABLE(AcDbUCSTable, AcDbUCSTableRecord, AcDbUCSTableIterator, "UCS")
GM_DEFINE_SYMBOL_TABLE(AcDbDimStyleTable, AcDbDimStyleTableRecord, AcDbDimStyleTableIterator, "DIMSTYLE")

Acad::ErrorStatus AcDbBlockTable::prepareName(std::u16string& name) const {
  // "*A", "*U" ... name a new anonymous block: it gets the next free number of its letter.
  if (name.size() != 2 || name[0] != u'*' || std::u16string_view(u"AaUuDdXxTtEe").find(name[1]) == std::u16string_view::npos)
    return Acad::eOk;
  // A letter's place here is its slot in m_anonymousNext, U being 1, so letters count separately
  // and the array needs a slot for each.
  constexpr std::u16string_view kLetters = u"AUDXTE";
  // Subtracting 32 makes an ASCII letter upper case: u (117) becomes U (85).
  const char16_t letter = static_cast<char16_t>(name[1] >= u'a' ? name[1] - 32 : name[1]);
  const AcDbObjectIdArray& records = recordIds();
  // Raises the next free numbers past those used by the records from the given index on.
  auto look = [&](int from) {
    for (int k = from; k < records.length(); ++k) {
      const std::u16string existing = gm::cad::RecordName(records[k]);
      // A star and a letter without a number claim nothing.
      if (existing.size() < 3 || existing[0] != u'*') continue;
      const size_t slot = kLetters.find(static_cast<char16_t>(existing[1] >= u'a' ? existing[1] - 32 : existing[1]));
      if (slot == std::u16string_view::npos) continue;
      long long n = 0;
      bool digits = true;
      for (size_t i = 2; i < existing.size() && digits; ++i) {
        digits = existing[i] >= u'0' && existing[i] <= u'9';
        // Digits are no longer added once n reaches a million million, so a very long number
        // cannot overflow it.
        if (digits && n < 1000000000000LL) n = n * 10 + (existing[i] - u'0');
      }
      // *U7 raises the next number for U to 8; a name with other characters after the letter, such
      // as *U7x, is ignored.
      if (digits && n >= m_anonymousNext[slot]) m_anonymousNext[slot] = n + 1;
    }
    // The next call starts from here, so adding many blocks does not read the whole table each
    // time.
    m_anonymousSeen = records.length();
  };
  auto candidate = [&] {
    std::u16string text = std::u16string(u"*") + letter;
    for (char c : std::to_string(m_anonymousNext[kLetters.find(letter)])) text += static_cast<char16_t>(c);
    return text;
  };
  // A rename can take or free a number anywhere in the table, and a shorter list makes the
  // remembered index meaningless; in both cases the counting starts over from 1.
  if (m_anonymousRenames != renameCount() || m_anonymousSeen > records.length()) {
    std::fill(std::begin(m_anonymousNext), std::end(m_anonymousNext), 1);
    m_anonymousSeen = 0;
    m_anonymousRenames = renameCount();
  }
  // Covers records added since the last call. The number handed out is not reserved: it moves on
  // once the new record is seen here, so an add() that fails afterwards uses none up.
  look(m_anonymousSeen);
  name = candidate();
  return Acad::eOk;
}
