/*
 * Keeps an ordered list of entity ids with a description and two flags, anonymous and selectable,
 * and exchanges them as DXF groups. The setters and append need the group open for write, and the
 * DXF reader fills the same members directly.
 */
#include <dbfiler.h>
#include <dbgroup.h>

#include "RxDefine.h"

GM_RX_DEFINE(AcDbGroup, AcDbObject, u"GROUP")

AcDbGroup::AcDbGroup() = default;

AcDbGroup::AcDbGroup(const ACHAR* grpDesc, bool selectable)
    : m_description(grpDesc ? grpDesc : u""), m_selectable(selectable) {}

AcDbGroup::~AcDbGroup() = default;

Acad::ErrorStatus AcDbGroup::append(AcDbObjectId id) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (id.isNull()) return Acad::eNullObjectId;
  // An id can be appended through this method once; a repeat is reported as eInvalidInput and the
  // list stays as it was.
  if (m_entityIds.contains(id)) return Acad::eInvalidInput;
  m_entityIds.append(id);
  return Acad::eOk;
}

Adesk::UInt32 AcDbGroup::allEntityIds(AcDbObjectIdArray& ids) const {
  // Adds to whatever the caller's array already holds. The return value counts this group's
  // entities, not the length of that array.
  for (int i = 0; i < m_entityIds.length(); ++i) ids.append(m_entityIds[i]);
  return numEntities();
}

Acad::ErrorStatus AcDbGroup::setAnonymous() {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_anonymous = true;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::setSelectable(bool selectable) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_selectable = selectable;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbObject::dxfOutFields(f);
  f->writeSubclass("AcDbGroup");
  f->writeString(300, m_description);
  f->writeInt(70, m_anonymous ? 1 : 0);
  f->writeInt(71, m_selectable ? 1 : 0);
  // Members the filer has not written are skipped, so the output holds no reference to an entity
  // missing from it.
  for (int i = 0; i < m_entityIds.length(); ++i)
    if (f->isWritten(m_entityIds[i])) f->writeObjectId(340, m_entityIds[i]);
  return f->status();
}

Acad::ErrorStatus AcDbGroup::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbObject::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbGroup")) return f->status();
  AcDbDxfItem item;
  while (f->nextField(item)) {
    if (item.code == 300) {
      f->readString(item, m_description);
    } else if (item.code == 70) {
      int unnamed = 0;
      // The flag changes only if the value could be read; otherwise the member keeps its earlier
      // setting.
      if (f->readInt16(item, unnamed)) m_anonymous = unnamed != 0;
    } else if (item.code == 71) {
      int selectable = 1;
      if (f->readInt16(item, selectable)) m_selectable = selectable != 0;
    } else if (item.code == 340) {
      AcDbObjectId id;
      // Ids join the list in file order, which is also the order dxfOutFields writes them in.
      if (f->readObjectId(item, id)) m_entityIds.append(id);
    } else {
      // Groups not handled here are handed back to the filer instead of being dropped.
      f->keep(item);
    }
  }
  return f->status();
}
