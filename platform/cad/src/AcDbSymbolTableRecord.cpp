/*
 * Reads, writes and renames the named records of a drawing's symbol tables. Output goes from the
 * general to the particular: the base section with its subclass marker, then the record's own
 * marker, name (2) and flags (70). Input expects the same order, through readHeader for the
 * markers and readCommon for the two shared groups, and hands the other groups to the filer to
 * keep. Errors stay in the filer, so its status is what callers get back.
 */
#include <acutads.h>
#include <dbfiler.h>
#include <dbsymtb.h>

#include "DatabaseAccess.h"
#include "RxDefine.h"

using gm::cad::DatabaseAccess;

GM_RX_DEFINE_ABSTRACT(AcDbSymbolTableRecord, AcDbObject)
GM_RX_DEFINE(AcDbRegAppTableRecord, AcDbSymbolTableRecord, u"APPID")
GM_RX_DEFINE(AcDbViewportTableRecord, AcDbSymbolTableRecord, u"VPORT")
GM_RX_DEFINE(AcDbViewTableRecord, AcDbSymbolTableRecord, u"VIEW")
GM_RX_DEFINE(AcDbUCSTableRecord, AcDbSymbolTableRecord, u"UCS")
GM_RX_DEFINE(AcDbDimStyleTableRecord, AcDbSymbolTableRecord, u"DIMSTYLE")

AcDbSymbolTableRecord::AcDbSymbolTableRecord() = default;

// Hands out a copy made with acutNewString, which the caller must free with acutDelString.
Acad::ErrorStatus AcDbSymbolTableRecord::getName(ACHAR*& pName) const {
  pName = acutNewString(m_name.c_str());
  return Acad::eOk;
}

// Points into m_name without copying, so the pointer holds only until the name changes or the
// record goes away.
Acad::ErrorStatus AcDbSymbolTableRecord::getName(const ACHAR*& pName) const {
  pName = m_name.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const ACHAR* pName) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!pName || !*pName) return Acad::eInvalidSymbolTableName;
  // A record that has no table as its owner yet takes the name without any check for duplicates.
  auto* pTable = DatabaseAccess::ObjectAs<AcDbSymbolTable>(ownerId());
  if (pTable) {
    AcDbObjectId other;
    // Finding this very record is no clash, so setting the name it already has succeeds.
    if (pTable->getAt(pName, other) == Acad::eOk && other != objectId()) return Acad::eDuplicateRecordName;
    // The table is given the old name as well as the new one, so this has to run before m_name is
    // overwritten.
    pTable->renameRecord(objectId(), m_name, pName);
  }
  m_name = pName;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbObject::dxfOutFields(f);
  f->writeSubclass("AcDbSymbolTableRecord");
  return f->status();
}

Acad::ErrorStatus AcDbSymbolTableRecord::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbObject::dxfInFields(f) == Acad::eOk) f->expectSubclass("AcDbSymbolTableRecord");
  return f->status();
}

void AcDbSymbolTableRecord::writeHeader(AcDbDxfFiler* f, const char* subclass, int flags) const {
  f->writeSubclass(subclass);
  f->writeString(2, m_name);
  f->writeInt(70, flags);
}

// The qualified call is needed: a plain virtual call would enter the derived dxfInFields, which
// calls readHeader again without end.
bool AcDbSymbolTableRecord::readHeader(AcDbDxfFiler* f, const char* subclass) {
  return AcDbSymbolTableRecord::dxfInFields(f) == Acad::eOk && f->expectSubclass(subclass);
}

bool AcDbSymbolTableRecord::readCommon(AcDbDxfFiler* f, const AcDbDxfItem& item) {
  if (item.code == 2) {
    // Emptiness is tested only after a successful read, so a read error is not followed by a
    // second message. The group counts as handled either way, and the caller learns of the failure
    // from the filer's status.
    if (f->readString(item, m_name) && m_name.empty()) f->fail(item, "a table record without a name");
    return true;
  }
  if (item.code == 70) {
    f->readInt16(item, m_flags);
    return true;
  }
  return false;
}

// Records that carry only their name and flags.
#define GM_NAME_ONLY_RECORD(CLASS, SUBCLASS)                        \
  CLASS::CLASS() = default;                                         \
  Acad::ErrorStatus CLASS::dxfInFields(AcDbDxfFiler* f) {           \
    if (!readHeader(f, SUBCLASS)) return f->status();               \
    AcDbDxfItem item;                                               \
    while (f->nextField(item))                                      \
      if (!readCommon(f, item)) f->keep(item);                      \
    return f->status();                                             \
  }

// Supplies the constructor and the reading for these classes. Writing is spelled out per class
// below, because the viewport record adds groups of its own.
GM_NAME_ONLY_RECORD(AcDbRegAppTableRecord, "AcDbRegAppTableRecord")
GM_NAME_ONLY_RECORD(AcDbViewportTableRecord, "AcDbViewportTableRecord")
GM_NAME_ONLY_RECORD(AcDbViewTableRecord, "AcDbViewTableRecord")
GM_NAME_ONLY_RECORD(AcDbUCSTableRecord, "AcDbUCSTableRecord")
GM_NAME_ONLY_RECORD(AcDbDimStyleTableRecord, "AcDbDimStyleTableRecord")

Acad::ErrorStatus AcDbRegAppTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbSymbolTableRecord::dxfOutFields(f);
  writeHeader(f, "AcDbRegAppTableRecord", m_flags);
  return f->status();
}

Acad::ErrorStatus AcDbViewportTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbSymbolTableRecord::dxfOutFields(f);
  // The header is written in both cases. The view below is only for a record with nothing kept, as
  // kept groups would otherwise stand beside default ones.
  writeHeader(f, "AcDbViewportTableRecord", m_flags);
  // A record read from a file keeps its own view.
  if (f->hasKeptFields()) return f->status();
  // The host's view of a new drawing: lower-left and upper-right corner, view centre,
  // snap base and spacing, grid spacing, view direction, target, height, aspect, lens.
  f->writePoint2d(10, AcGePoint2d(0, 0));
  f->writePoint2d(11, AcGePoint2d(1, 1));
  f->writePoint2d(12, AcGePoint2d(0, 0));
  f->writePoint2d(13, AcGePoint2d(0, 0));
  f->writePoint2d(14, AcGePoint2d(0.5, 0.5));
  f->writePoint2d(15, AcGePoint2d(0.5, 0.5));
  f->writeVector(16, AcGeVector3d::kZAxis);
  f->writePoint(17, AcGePoint3d::kOrigin);
  f->writeDouble(40, 10.0);
  // With the height of 10 above, an aspect of 1.5 makes the view 15 units wide.
  f->writeDouble(41, 1.5);
  f->writeDouble(42, 50.0);
  return f->status();
}

Acad::ErrorStatus AcDbViewTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbSymbolTableRecord::dxfOutFields(f);
  writeHeader(f, "AcDbViewTableRecord", m_flags);
  return f->status();
}

Acad::ErrorStatus AcDbUCSTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbSymbolTableRecord::dxfOutFields(f);
  writeHeader(f, "AcDbUCSTableRecord", m_flags);
  return f->status();
}

Acad::ErrorStatus AcDbDimStyleTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbSymbolTableRecord::dxfOutFields(f);
  writeHeader(f, "AcDbDimStyleTableRecord", m_flags);
  return f->status();
}
