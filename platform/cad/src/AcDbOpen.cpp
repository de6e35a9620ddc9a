/*
 * Opens objects by id and records the access in the stub, where AcDbObject::close, upgradeOpen and
 * downgradeOpen change it again. A writer shuts out readers and other writers, while a notify open
 * can stand beside either. A successful open has to be matched by a close.
 */
#include <dbmain.h>

#include "DatabaseAccess.h"

namespace {
constexpr short kMaxReaders = 256;
}

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  pObj = nullptr;
  if (id.isNull()) return Acad::eNullObjectId;
  AcDbStub* s = id.stub();
  // The id outlives its object: the AcDbObject destructor clears m_pObject, and from then on
  // openErased does not help either.
  if (!s->m_pDb || !s->m_pObject) return Acad::ePermanentlyErased;
  if (s->m_erased && !openErased) return Acad::eWasErased;
  switch (mode) {
    case AcDb::kForRead:
      if (s->m_writer) return Acad::eWasOpenedForWrite;
      if (s->m_readers >= kMaxReaders) return Acad::eAtMaxReaders;
      ++s->m_readers;
      break;
    case AcDb::kForWrite:
      // Writing needs an object that is not open in any mode, whereas notify is refused only by
      // another notify.
      if (s->m_writer) return Acad::eWasOpenedForWrite;
      if (s->m_readers > 0) return Acad::eWasOpenedForRead;
      if (s->m_notify) return Acad::eWasOpenedForNotify;
      s->m_writer = true;
      if (s->m_pDb) gm::cad::DatabaseAccess::Impl(s->m_pDb).modified = true;
      break;
    case AcDb::kForNotify:
      if (s->m_notify) return Acad::eWasOpenedForNotify;
      s->m_notify = true;
      break;
    default:
      return Acad::eInvalidInput;
  }
  pObj = s->m_pObject;
  return Acad::eOk;
}

Acad::ErrorStatus acdbOpenObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  return acdbOpenAcDbObject(pObj, id, mode, openErased);
}

Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& pEnt, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  pEnt = nullptr;
  AcDbObject* pObj = nullptr;
  const Acad::ErrorStatus es = acdbOpenAcDbObject(pObj, id, mode, openErased);
  if (es != Acad::eOk) return es;
  pEnt = AcDbEntity::cast(pObj);
  if (!pEnt) {
    // The caller gets a null pointer and could not close the object itself, so the open is undone
    // here.
    pObj->close();
    return Acad::eNotAnEntity;
  }
  return Acad::eOk;
}

bool AcDbObjectId::isValid() const { return m_pStub && m_pStub->m_pDb && m_pStub->m_pObject; }

bool AcDbObjectId::isErased() const { return m_pStub && m_pStub->m_erased; }

AcDbDatabase* AcDbObjectId::database() const { return m_pStub ? m_pStub->m_pDb : nullptr; }

AcDbHandle AcDbObjectId::handle() const { return m_pStub ? m_pStub->m_handle : AcDbHandle(); }

const AcDbObjectId AcDbObjectId::kNull;
