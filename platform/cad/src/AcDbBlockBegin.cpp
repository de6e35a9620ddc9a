/*
 * Reads and writes the two markers that frame a block's definition. The begin marker holds no data
 * of its own here: it writes the name, anonymous flag, origin and path of the block record that
 * owns it, and on reading hands the origin and path back to that record. The end marker has
 * nothing beyond its subclass name.
 */
#include <dbents.h>
#include <dbfiler.h>
#include <dbsymtb.h>
#include <gm/Utf.h>

#include "DatabaseAccess.h"
#include "RxDefine.h"

using gm::cad::DatabaseAccess;

GM_RX_DEFINE(AcDbBlockBegin, AcDbEntity, u"BLOCK")
GM_RX_DEFINE(AcDbBlockEnd, AcDbEntity, u"ENDBLK")

AcDbBlockBegin::AcDbBlockBegin() = default;
AcDbBlockEnd::AcDbBlockEnd() = default;

Acad::ErrorStatus AcDbBlockBegin::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  auto* pBlock = DatabaseAccess::ObjectAs<AcDbBlockTableRecord>(ownerId());
  // Without an owning record the fields are still written, with empty strings, a flag of 0 and the
  // origin.
  const ACHAR* name = u"";
  const ACHAR* path = u"";
  if (pBlock) {
    pBlock->getName(name);
    pBlock->pathName(path);
  }
  f->writeSubclass("AcDbBlockBegin");
  f->writeString(2, name);
  f->writeInt(70, pBlock && pBlock->isAnonymous() ? 1 : 0);
  f->writePoint(10, pBlock ? pBlock->origin() : AcGePoint3d::kOrigin);
  f->writeString(3, name);
  f->writeString(1, path);
  return f->status();
}

Acad::ErrorStatus AcDbBlockBegin::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk) return f->status();
  auto* pBlock = DatabaseAccess::ObjectAs<AcDbBlockTableRecord>(ownerId());
  // The record is needed before the first field, since the name is checked against it and the
  // geometry ends up in it.
  if (!pBlock) return f->fail(f->currentLine(), "a BLOCK whose owner is no block record"), f->status();
  if (!f->expectSubclass("AcDbBlockBegin")) return f->status();
  AcDbDxfItem item;
  // A file without a point or path leaves these at the origin and an empty string, and they still
  // replace what the record held.
  AcGePoint3d origin;
  std::u16string path;
  int flags = 0;
  while (f->nextField(item)) {
    switch (item.code) {
      case 2: {
        std::u16string name;
        const ACHAR* recordName = nullptr;
        // The name is compared and never stored: the record has to carry its name already, and a
        // mismatch fails the reading.
        pBlock->getName(recordName);
        if (f->readString(item, name) && !gm::cad::SameName(name, recordName))
          f->fail(item, "BLOCK \"" + gm::ToUtf8(name) + "\" belongs to block record \"" + gm::ToUtf8(recordName) + "\"");
        break;
      }
      case 10:
        f->readPoint(item, origin);
        break;
      case 1:
        f->readString(item, path);
        break;
      case 3:
      case 70: {
        // The name again and the flags, both written from the block record.
        std::u16string text;
        // Read into locals and dropped, so they do not fall through to the fields that are kept.
        if (item.code == 3) f->readString(item, text);
        else f->readInt16(item, flags);
        break;
      }
      default:
        f->keep(item);
        break;
    }
  }
  // The block's origin and path live in the record; this marker only carries them in files.
  DatabaseAccess::SetBlockGeometry(pBlock, origin, path);
  return f->status();
}

Acad::ErrorStatus AcDbBlockEnd::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeSubclass("AcDbBlockEnd");
  return f->status();
}

Acad::ErrorStatus AcDbBlockEnd::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) == Acad::eOk) f->expectSubclass("AcDbBlockEnd");
  return f->status();
}
