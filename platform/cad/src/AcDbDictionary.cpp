/*
 * Maps names to object ids without regard to case: entries are filed under the upper-cased key and
 * keep the original spelling beside it. Entries whose object is erased stay in the map but are
 * hidden from lookup by key, counting and iteration, so a slot may be taken even when a name is
 * reported as missing. Adding and removing also keep the object's owner and reactor list in step
 * with the map. A cached number supplies the next anonymous key and is reset to zero when it has
 * to be worked out again.
 */
#include <acutads.h>
#include <dbdict.h>
#include <dbfiler.h>
#include <gm/Utf.h>

#include <algorithm>

#include "DatabaseAccess.h"
#include "RxDefine.h"

using gm::cad::DatabaseAccess;

GM_RX_DEFINE(AcDbDictionary, AcDbObject, u"DICTIONARY")

AcDbDictionary::AcDbDictionary() = default;
AcDbDictionary::~AcDbDictionary() = default;

// The shared lookup by key. Null keys and erased entries both come back as the end iterator, so
// callers need a single test.
AcDbDictionary::Entries::const_iterator AcDbDictionary::find(const ACHAR* key) const {
  if (!key) return m_entries.end();
  auto it = m_entries.find(gm::cad::UpperName(key));
  return it != m_entries.end() && !it->second.id.isErased() ? it : m_entries.end();
}

namespace {

constexpr std::u16string_view kAnonymousPrefix = u"*A";

// The number of an anonymous key "*A<n>" (upper-cased); 0 for any other key.
unsigned long long AnonymousNumber(const std::u16string& upperKey) {
  // "*A12" gives 12, while "*A" and "*A1B" give 0. The limit of 18 digits keeps the value within
  // 64 bits, so the conversion can't overflow and throw.
  if (!upperKey.starts_with(kAnonymousPrefix)) return 0;
  const std::u16string digits = upperKey.substr(kAnonymousPrefix.size());
  if (digits.empty() || digits.size() > 18 ||
      !std::all_of(digits.begin(), digits.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
    return 0;
  return std::stoull(gm::ToUtf8(digits));
}

}  // namespace

std::u16string AcDbDictionary::anonymousKey() const {
  // One past the highest number of the keys "*A<n>" (erased entries included): the
  // "*A" keys sort together. Kept from then on as keys are added.
  if (m_anonymousNext == 0) {
    unsigned long long highest = 0;
    // The maximum must be taken over all of them, since text order is not number order: "*A10"
    // sorts before "*A9".
    for (auto it = m_entries.lower_bound(std::u16string(kAnonymousPrefix));
         it != m_entries.end() && it->first.starts_with(kAnonymousPrefix); ++it)
      highest = std::max(highest, AnonymousNumber(it->first));
    m_anonymousNext = highest + 1;
  }
  return std::u16string(kAnonymousPrefix) + gm::FromUtf8(std::to_string(m_anonymousNext));
}

// Raises the cached number past a newly added key: with 5 cached, "*A7" makes it 8. Other keys
// count as 0 and change nothing. A cache of 0 means not yet computed and is left so.
void AcDbDictionary::noteKey(const std::u16string& upperKey) {
  if (m_anonymousNext != 0) m_anonymousNext = std::max(m_anonymousNext, AnonymousNumber(upperKey) + 1);
}

Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* entryName, AcDbObject*& pEntry, AcDb::OpenMode openMode) const {
  AcDbObjectId id;
  const Acad::ErrorStatus es = getAt(entryName, id);
  if (es != Acad::eOk) return es;
  return acdbOpenObject(pEntry, id, openMode);
}

Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* entryName, AcDbObjectId& entryId) const {
  if (!entryName) return Acad::eInvalidKey;
  const auto it = find(entryName);
  if (it == m_entries.end()) return Acad::eKeyNotFound;
  entryId = it->second.id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::nameAt(AcDbObjectId objId, ACHAR*& name) const {
  for (const auto& [upper, e] : m_entries)
    if (e.id == objId && !objId.isErased()) {
      // The caller gets its own copy and has to free it.
      name = acutNewString(e.key.c_str());
      return Acad::eOk;
    }
  return Acad::eKeyNotFound;
}

bool AcDbDictionary::has(const ACHAR* entryName) const { return find(entryName) != m_entries.end(); }

bool AcDbDictionary::has(AcDbObjectId objId) const {
  return !objId.isErased() &&
         std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& entry) { return entry.second.id == objId; });
}

// Walks the map rather than using its size, which would include erased entries.
Adesk::UInt32 AcDbDictionary::numEntries() const {
  return static_cast<Adesk::UInt32>(
      std::count_if(m_entries.begin(), m_entries.end(), [](const auto& entry) { return !entry.second.id.isErased(); }));
}

Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* key) {
  AcDbObjectId id;
  return remove(key, id);
}

Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* key, AcDbObjectId& returnId) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  const auto it = find(key);
  if (it == m_entries.end()) return Acad::eKeyNotFound;
  returnId = it->second.id;
  removeEntry(it);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(AcDbObjectId objId) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  const auto it =
      std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& entry) { return entry.second.id == objId; });
  if (it == m_entries.end()) return Acad::eKeyNotFound;
  removeEntry(it);
  return Acad::eOk;
}

// Detaches the object without erasing it: it stays in the database with no owner and no longer has
// this dictionary as a reactor.
void AcDbDictionary::removeEntry(Entries::const_iterator it) {
  if (AcDbObject* pObj = DatabaseAccess::Object(it->second.id)) {
    DatabaseAccess::SetOwner(pObj, AcDbObjectId::kNull);
    DatabaseAccess::Reactors(pObj).remove(objectId());
  }
  m_entries.erase(it);
  // The removed key may have held the highest number, so the next anonymous key is computed
  // afresh.
  m_anonymousNext = 0;
}

Acad::ErrorStatus AcDbDictionary::setName(const ACHAR* oldName, const ACHAR* newName) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!newName || !*newName) return Acad::eInvalidKey;
  const auto it = find(oldName);
  if (it == m_entries.end()) return Acad::eKeyNotFound;
  if (find(newName) != m_entries.end()) return Acad::eDuplicateKey;
  // Taking the node out of the map is what allows its key to be changed; the id moves along with
  // it.
  auto moved = m_entries.extract(it);
  moved.key() = gm::cad::UpperName(newName);
  moved.mapped().key = newName;
  // The new key may be that of an erased entry, which the renamed one takes the place of.
  m_entries.insert_or_assign(moved.key(), std::move(moved.mapped()));
  m_anonymousNext = 0;
  return Acad::eOk;
}

// Files an object under a key, adding it to the database if it has none. All refusals come before
// the first change. An object owned by something else, or living in another database, is not taken
// over.
Acad::ErrorStatus AcDbDictionary::setAt(const ACHAR* srchKey, AcDbObject* newValue, AcDbObjectId& retObjId) {
  if (!srchKey || !*srchKey) return Acad::eInvalidKey;
  if (!newValue) return Acad::eNullObjectPointer;
  if (!database()) return Acad::eNoDatabase;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (newValue->database() && newValue->database() != database()) return Acad::eWrongDatabase;
  if (newValue->database() && !newValue->ownerId().isNull() && newValue->ownerId() != objectId())
    return Acad::eIllegalReplacement;
  // Any key that starts with "*" asks for a generated one: if "*A4" is the highest so far, the
  // entry becomes "*A5".
  const std::u16string key = srchKey[0] == u'*' ? anonymousKey() : std::u16string(srchKey);
  const std::u16string upper = gm::cad::UpperName(key.c_str());
  // Searches the map directly instead of through find(), because an erased entry still occupies
  // its key and has to be replaced, not added beside.
  const auto it = m_entries.find(upper);
  const bool replacing = it != m_entries.end();
  // Filing the same object again under its own key changes nothing, and must not reach the erase
  // step below.
  if (replacing && it->second.id == newValue->objectId()) {
    retObjId = it->second.id;
    return Acad::eOk;
  }
  if (newValue->database()) {
    retObjId = newValue->objectId();
    DatabaseAccess::SetOwner(newValue, objectId());
  } else {
    retObjId = DatabaseAccess::Add(database(), newValue, objectId(), true);
  }
  // The check keeps the dictionary from being listed twice when the object already has it as a
  // reactor.
  if (!DatabaseAccess::Reactors(newValue).contains(objectId())) DatabaseAccess::Reactors(newValue).append(objectId());
  if (replacing) {
    // The object filed under the key before goes with its entry.
    if (AcDbObject* pOld = DatabaseAccess::Object(it->second.id); pOld && !pOld->isErased())
      DatabaseAccess::EraseOwned(pOld, true);
    it->second = Entry{key, retObjId};
  } else {
    m_entries.emplace(upper, Entry{key, retObjId});
    noteKey(upper);
  }
  return Acad::eOk;
}

// The iterator gets its own list of live entries, so changes to the dictionary during iteration
// don't disturb it. An object erased afterwards is still listed.
AcDbDictionaryIterator* AcDbDictionary::newIterator() const {
  std::vector<AcDbDictionaryIterator::Entry> live;
  for (const auto& [upper, e] : m_entries)
    if (!e.id.isErased()) live.push_back({e.key, e.id});
  return new AcDbDictionaryIterator(std::move(live));
}

void AcDbDictionary::setTreatElementsAsHard(bool doIt) {
  if (assertWriteEnabled()) m_hardOwner = doIt;
}

// An entry counts as owned only if its object names this dictionary as owner; merely being listed
// is not enough.
void AcDbDictionary::getOwnedIds(AcDbObjectIdArray& ids) const {
  AcDbObject::getOwnedIds(ids);
  for (const auto& [upper, e] : m_entries)
    if (AcDbObject* pObj = DatabaseAccess::Object(e.id); pObj && pObj->ownerId() == objectId()) ids.append(e.id);
}

Acad::ErrorStatus AcDbDictionary::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbObject::dxfOutFields(f);
  f->writeSubclass("AcDbDictionary");
  if (m_hardOwner) f->writeInt(280, 1);
  f->writeInt(281, m_cloning);
  for (const auto& [upper, e] : m_entries) {
    // Leaves out entries whose object is not written, so the file holds no handle that leads
    // nowhere.
    if (!f->isWritten(e.id)) continue;
    f->writeString(3, e.key);
    // Group 360 marks a hard owner and 350 a soft one.
    f->writeObjectId(m_hardOwner ? 360 : 350, e.id);
  }
  return f->status();
}

// Reads entries as pairs, a name in group 3 followed by a handle in group 350 or 360. haveKey
// tells which half is due, and a half without its partner is an error.
Acad::ErrorStatus AcDbDictionary::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbObject::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbDictionary")) return f->status();
  AcDbDxfItem item;
  std::u16string key;
  int keyLine = 0;
  bool haveKey = false;
  while (f->nextField(item)) {
    switch (item.code) {
      case 280:
        f->readBool(item, m_hardOwner);
        break;
      case 281:
        f->readInt16(item, m_cloning);
        break;
      case 3:
        if (haveKey) return f->fail(keyLine, "dictionary key without its entry"), f->status();
        if (!f->readString(item, key)) break;
        if (key.empty()) return f->fail(item, "empty dictionary key"), f->status();
        haveKey = true;
        // Remembered so that a missing or duplicate entry is reported at the key's line, not where
        // the trouble was noticed.
        keyLine = item.line;
        break;
      case 350:
      case 360: {
        if (!haveKey) return f->fail(item, "dictionary entry without its key (group 3)"), f->status();
        AcDbObjectId id;
        if (!f->readObjectId(item, id)) break;
        const std::u16string upper = gm::cad::UpperName(key);
        if (m_entries.contains(upper))
          return f->fail(keyLine, "duplicate dictionary key \"" + gm::ToUtf8(key) + "\""), f->status();
        // A null handle uses up its key but makes no entry.
        if (!id.isNull()) m_entries.emplace(upper, Entry{key, id});
        m_anonymousNext = 0;
        haveKey = false;
        break;
      }
      default:
        f->keep(item);
        break;
    }
  }
  // Catches a key that is the last field. An earlier error is left in place, since it is the one
  // worth reporting.
  if (haveKey && f->status() == Acad::eOk) f->fail(keyLine, "dictionary key without its entry");
  return f->status();
}

AcDbDictionaryIterator::AcDbDictionaryIterator(std::vector<Entry> entries) : m_entries(std::move(entries)) {}

const ACHAR* AcDbDictionaryIterator::name() const { return done() ? nullptr : m_entries[m_index].key.c_str(); }

AcDbObjectId AcDbDictionaryIterator::objectId() const { return done() ? AcDbObjectId::kNull : m_entries[m_index].id; }

Acad::ErrorStatus AcDbDictionaryIterator::getObject(AcDbObject*& pObject, AcDb::OpenMode mode) const {
  if (done()) return Acad::eInvalidIndex;
  return acdbOpenObject(pObject, m_entries[m_index].id, mode);
}

bool AcDbDictionaryIterator::done() const { return m_index >= m_entries.size(); }

// Stops at the end and stays there, so extra calls are harmless and keep returning false.
bool AcDbDictionaryIterator::next() {
  if (!done()) ++m_index;
  return !done();
}
