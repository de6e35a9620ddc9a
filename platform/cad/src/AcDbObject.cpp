/*
 * Gives database objects their shared behaviour: access control, erasing, extended data, the
 * extension dictionary, persistent reactors and the DXF groups common to them. Access state,
 * handle and erased flag live in the stub that object ids point to, so acdbOpenAcDbObject and the
 * methods here work on the same counters. An object without a stub is not in a database yet and
 * counts as open for reading and writing. Derived classes call the base versions of the DXF and
 * ownership methods before they add their own part.
 */
#include <acutads.h>
#include <dbapserv.h>
#include <dbdict.h>
#include <dbfiler.h>
#include <dbsymtb.h>
#include <gm/Utf.h>
#include <tchar.h>

#include <cstdio>

#include "DatabaseAccess.h"
#include "ResbufUtil.h"
#include "RxDefine.h"
#include "SymbolTableAccess.h"
#include "XDataRules.h"

using gm::cad::DatabaseAccess;

GM_RX_DEFINE_ABSTRACT(AcDbObject, AcRxObject)

AcDbObject::AcDbObject() = default;

AcDbObject::~AcDbObject() {
  // A stub that no longer points at this object is left alone, so an owner that clears m_pObject
  // first can delete the object without the message.
  if (m_pStub && m_pStub->m_pObject == this) {
    // The database owns its objects; deleting one behind its back would leave a dangling
    // id, so the id is made to point at nothing instead.
    std::fprintf(stderr, "AcDbObject: an object of a database was deleted directly (erase it instead)\n");
    m_pStub->m_pObject = nullptr;
    m_pStub->m_erased = true;
  }
  if (m_pXData) acutRelRb(m_pXData);
}

AcDbObjectId AcDbObject::objectId() const { return AcDbObjectId(m_pStub); }

Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId ownerId) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_ownerId = ownerId;
  return Acad::eOk;
}

void AcDbObject::getAcDbHandle(AcDbHandle& handle) const { handle = m_pStub ? m_pStub->m_handle : AcDbHandle(); }

AcDbDatabase* AcDbObject::database() const { return m_pStub ? m_pStub->m_pDb : nullptr; }

// An object not yet added to a database falls back on the host's working database, which lets
// setXData check application names before the object is added.
AcDbDatabase* AcDbObject::lookupDatabase() const {
  AcDbDatabase* pDb = database();
  return pDb ? pDb : acdbHostApplicationServices()->workingDatabase();
}

// Releases one open at a time: the writer first, then notify, then one reader. With two readers
// and a notify open, the first close ends the notify, the next two bring the readers to 0, and a
// fourth returns eNotOpenForRead.
Acad::ErrorStatus AcDbObject::close() {
  if (!m_pStub) return Acad::eNotInDatabase;
  if (m_pStub->m_writer) {
    m_pStub->m_writer = false;
  } else if (m_pStub->m_notify) {
    m_pStub->m_notify = false;
  } else if (m_pStub->m_readers > 0) {
    --m_pStub->m_readers;
  } else {
    std::fprintf(stderr, "AcDbObject::close: %s is not open\n", gm::ToUtf8(isA()->name()).c_str());
    return Acad::eNotOpenForRead;
  }
  return Acad::eOk;
}

// Turns the caller's read open into a write open, which works only for a sole reader: m_readers
// goes from 1 to 0 and m_writer is set. With 2 readers it returns eHadMultipleReaders and changes
// nothing. An object without a stub is already writable, hence eWasOpenedForWrite.
Acad::ErrorStatus AcDbObject::upgradeOpen() {
  if (!m_pStub || m_pStub->m_writer) return Acad::eWasOpenedForWrite;
  if (m_pStub->m_readers > 1) return Acad::eHadMultipleReaders;
  if (m_pStub->m_readers == 0) return Acad::eNotOpenForRead;
  m_pStub->m_readers = 0;
  m_pStub->m_writer = true;
  // The database counts as modified once write access is granted, whether or not a change follows.
  if (m_pStub->m_pDb) DatabaseAccess::Impl(m_pStub->m_pDb).modified = true;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeOpen() {
  if (!m_pStub) return Acad::eNotInDatabase;
  if (!m_pStub->m_writer) return Acad::eNotOpenForWrite;
  m_pStub->m_writer = false;
  // One reader remains, so the caller still owes one close.
  m_pStub->m_readers = 1;
  return Acad::eOk;
}

bool AcDbObject::isReadEnabled() const {
  return !m_pStub || m_pStub->m_readers > 0 || m_pStub->m_writer || m_pStub->m_notify;
}

bool AcDbObject::isWriteEnabled() const { return !m_pStub || m_pStub->m_writer; }

bool AcDbObject::isNotifyEnabled() const { return m_pStub && m_pStub->m_notify; }

bool AcDbObject::isErased() const { return m_pStub && m_pStub->m_erased; }

// The message can use m_pStub without a test: with no stub, isReadEnabled is true and the method
// has already returned.
bool AcDbObject::assertReadEnabled() const {
  if (isReadEnabled()) return true;
  std::fprintf(stderr, "%s %llX: read access needs the object open\n", gm::ToUtf8(isA()->name()).c_str(),
               static_cast<unsigned long long>(m_pStub->m_handle.value()));
  return false;
}

bool AcDbObject::assertWriteEnabled() {
  if (isWriteEnabled()) return true;
  std::fprintf(stderr, "%s %llX: the change needs the object open for write\n", gm::ToUtf8(isA()->name()).c_str(),
               static_cast<unsigned long long>(m_pStub->m_handle.value()));
  return false;
}

// The same method erases and restores. Asking for the state the object is already in is an error,
// eWasErased or eWasNotErased, and only records of symbol tables go through the purge test, and
// only when erasing.
Acad::ErrorStatus AcDbObject::erase(bool erasing) {
  if (!m_pStub) return Acad::eNotInDatabase;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (m_pStub->m_erased == erasing) return erasing ? Acad::eWasErased : Acad::eWasNotErased;
  if (erasing && AcDbSymbolTableRecord::cast(this)) {
    // A record the drawing needs or that objects refer to stays, so no file names a
    // layer, linetype, style or block that is gone.
    AcDbObjectIdArray ids;
    ids.append(objectId());
    database()->purge(ids);
    // An empty array after purge means the record was held back as still needed.
    if (ids.isEmpty()) return Acad::eCannotBeErasedByCaller;
  }
  DatabaseAccess::EraseOwned(this, erasing);
  return Acad::eOk;
}

// Returns a new chain that the caller must release with acutRelRb, or null when there is no data
// for the application. A null or empty name asks for the data of all applications.
resbuf* AcDbObject::xData(const ACHAR* regappName) const {
  if (!m_pXData) return nullptr;
  if (!regappName || !*regappName) return gm::cad::CopyRbChain(m_pXData);
  resbuf* head = nullptr;
  // tail points at the link to fill next, so the first copy and later ones are attached in the
  // same way.
  resbuf** tail = &head;
  bool inApp = false;
  for (const resbuf* rb = m_pXData; rb; rb = rb->rbnext) {
    if (rb->restype == AcDb::kDxfRegAppName) {
      // The next application name ends the section. From 1001 "A", 1000 "x", 1001 "B", 1040 2.0, a
      // request for "a" yields 1001 "A" and 1000 "x", since the names are compared without regard
      // to case.
      if (inApp) break;
      inApp = rb->resval.rstring && _wcsicmp(rb->resval.rstring, regappName) == 0;
    }
    if (inApp) {
      *tail = gm::cad::CopyRb(rb);
      tail = &(*tail)->rbnext;
    }
  }
  return head;
}

// Works on a copy, so the caller keeps its own chain unchanged and still has to release it. The
// checked copy is merged with the data already here, and the result replaces m_pXData only at the
// end.
Acad::ErrorStatus AcDbObject::setXData(const resbuf* xdata) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  const Acad::ErrorStatus es = gm::cad::CheckXDataChain(xdata, lookupDatabase());
  if (es != Acad::eOk) return es;
  // Application names are kept as the APPID table spells them.
  resbuf* pNamed = gm::cad::CopyRbChain(xdata);
  for (resbuf* rb = pNamed; rb; rb = rb->rbnext)
    if (rb->restype == AcDb::kDxfRegAppName) {
      AcDbDatabase* pDb = lookupDatabase();
      const std::u16string name =
          gm::cad::RecordName(gm::cad::FindRecord(pDb, gm::cad::DatabaseAccess::Impl(pDb).regAppTable, rb->resval.rstring));
      acutUpdString(name.c_str(), rb->resval.rstring);
    }
  resbuf* merged = gm::cad::MergeXData(m_pXData, pNamed);
  acutRelRb(pNamed);
  // The limit applies to the merged chain, not to the new part alone. It is tested before the old
  // chain is released, so a refused call leaves the object's data as it was.
  if (gm::cad::XDataSize(merged) > gm::cad::kMaxXDataBytes) {
    if (merged) acutRelRb(merged);
    return Acad::eXdataSizeExceeded;
  }
  if (m_pXData) acutRelRb(m_pXData);
  m_pXData = merged;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::createExtensionDictionary() {
  if (!m_pStub) return Acad::eNoDatabase;
  // An erased dictionary does not count: a new one takes its place and m_xDictId moves to it.
  if (!m_xDictId.isNull() && !m_xDictId.isErased()) return Acad::eAlreadyInDb;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  auto* pDict = new AcDbDictionary;
  pDict->setTreatElementsAsHard(true);
  // The object becomes both the owner of the dictionary and one of its reactors.
  DatabaseAccess::Reactors(pDict).append(objectId());
  m_xDictId = DatabaseAccess::Add(database(), pDict, objectId(), false);
  return Acad::eOk;
}

// Lets go of the dictionary only when it has no entries. With no dictionary there is nothing to
// do, and one that is already erased just has its id cleared.
Acad::ErrorStatus AcDbObject::releaseExtensionDictionary() {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (m_xDictId.isNull()) return Acad::eOk;
  auto* pDict = DatabaseAccess::ObjectAs<AcDbDictionary>(m_xDictId);
  if (pDict && !pDict->isErased() && pDict->numEntries() > 0) return Acad::eContainerNotEmpty;
  if (pDict && !pDict->isErased()) DatabaseAccess::EraseOwned(pDict, true);
  m_xDictId.setNull();
  return Acad::eOk;
}

void AcDbObject::addPersistentReactor(AcDbObjectId reactorId) {
  // Null ids and ids already in the list are skipped without an error, so a reactor is not added
  // twice by this method.
  if (!assertWriteEnabled() || reactorId.isNull() || m_reactorIds.contains(reactorId)) return;
  m_reactorIds.append(reactorId);
}

Acad::ErrorStatus AcDbObject::removePersistentReactor(AcDbObjectId reactorId) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  return m_reactorIds.remove(reactorId) ? Acad::eOk : Acad::eKeyNotFound;
}

bool AcDbObject::hasPersistentReactor(AcDbObjectId reactorId) const { return m_reactorIds.contains(reactorId); }

void AcDbObject::getOwnedIds(AcDbObjectIdArray& ids) const {
  if (!m_xDictId.isNull()) ids.append(m_xDictId);
}

void AcDbObject::getHardReferenceIds(AcDbObjectIdArray&) const {}

Acad::ErrorStatus AcDbObject::subAddedToDatabase(AcDbDatabase*) { return Acad::eOk; }

Acad::ErrorStatus AcDbObject::dxfOutFields(AcDbDxfFiler* f) const {
  // Dimension styles carry their handle in group 105, every other object in group 5.
  // An object not yet in a drawing has no handle.
  f->writeHandle(isA()->dxfName() == std::u16string_view(u"DIMSTYLE") ? 105 : 5,
                 m_pStub ? m_pStub->m_handle : AcDbHandle());
  // A first pass finds out whether any reactor goes into the file, so that no empty pair of braces
  // is written when none does.
  bool anyReactor = false;
  for (const AcDbObjectId& id : m_reactorIds) anyReactor = anyReactor || f->isWritten(id);
  if (anyReactor) {
    f->writeAscii(102, "{ACAD_REACTORS");
    for (const AcDbObjectId& id : m_reactorIds)
      if (f->isWritten(id)) f->writeObjectId(330, id);
    f->writeAscii(102, "}");
  }
  if (f->isWritten(m_xDictId)) {
    f->writeAscii(102, "{ACAD_XDICTIONARY");
    f->writeObjectId(360, m_xDictId);
    f->writeAscii(102, "}");
  }
  f->writeObjectId(330, m_ownerId);
  return f->status();
}

// Reads the common groups and keeps those it does not know. The meaning of a 330 depends on its
// place: inside the reactor braces it is a reactor, outside them it is the owner.
Acad::ErrorStatus AcDbObject::dxfInFields(AcDbDxfFiler* f) {
  AcDbDxfItem item;
  while (f->nextField(item)) {
    if (item.code == 102) {
      if (item.text == "{ACAD_REACTORS") {
        while (f->next(item) && item.code == 330) {
          AcDbObjectId id;
          if (!f->readObjectId(item, id)) return f->status();
          if (!id.isNull()) m_reactorIds.append(id);
        }
        // The loop above stops at the first item that is not a 330, and that item has to be the
        // closing brace.
        if (item.code != 102 || item.text != "}") return f->fail(item, "the reactor list is not closed by 102 }"), f->status();
      } else if (item.text == "{ACAD_XDICTIONARY") {
        if (!f->next(item) || item.code != 360) return f->fail(item, "the extension dictionary group lacks its 360"), f->status();
        if (!f->readObjectId(item, m_xDictId)) return f->status();
        if (!f->next(item) || item.code != 102 || item.text != "}")
          return f->fail(item, "the extension dictionary group is not closed by 102 }"), f->status();
      } else if (!item.text.empty() && item.text[0] == '{') {
        // Another application's data group, kept whole.
        f->keep(item);
        while (f->next(item)) {
          f->keep(item);
          // The first 102 ends the group whatever its text, and the test below accepts only "}",
          // so groups cannot be nested.
          if (item.code == 102) break;
        }
        if (item.code != 102 || item.text != "}")
          return f->fail(item, "the application data group is not closed by 102 }"), f->status();
      } else {
        return f->fail(item, "group 102 holds \"" + std::string(item.text.substr(0, 40)) + "\", not an application data group"), f->status();
      }
    } else if (item.code == 330) {
      if (!f->readObjectId(item, m_ownerId)) return f->status();
    } else {
      f->keep(item);
    }
  }
  return f->status();
}
