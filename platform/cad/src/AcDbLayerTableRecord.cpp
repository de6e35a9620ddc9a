/*
 * Holds a layer's color, linetype, lineweight and switches, and moves them to and from DXF. The
 * setters refuse a record that is not open for write, and they refuse colors and lineweights that
 * defer to a layer or block, since a layer has to supply real values. On file, frozen and locked
 * travel as bits of the header flags, the off state travels with the color, and the linetype goes
 * by name. Reading therefore needs the linetype table to be filled first.
 */
#include <dbfiler.h>
#include <dbsymtb.h>
#include <gm/Utf.h>

#include "DatabaseAccess.h"
#include "EntityDxf.h"
#include "RxDefine.h"
#include "SymbolTableAccess.h"

using gm::cad::DatabaseAccess;

GM_RX_DEFINE(AcDbLayerTableRecord, AcDbSymbolTableRecord, u"LAYER")

AcDbLayerTableRecord::AcDbLayerTableRecord() { m_color.setColorIndex(7); }

Acad::ErrorStatus AcDbLayerTableRecord::setColor(const AcCmColor& color) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (color.isByLayer() || color.isByBlock()) return Acad::eInvalidInput;
  m_color = color;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::setLinetypeObjectId(AcDbObjectId id) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_linetypeId = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::setLineWeight(AcDb::LineWeight weight) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!gm::cad::ValidLineWeight(weight) || weight == AcDb::kLnWtByLayer || weight == AcDb::kLnWtByBlock)
    return Acad::eInvalidInput;
  m_lineWeight = weight;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::setIsOff(bool off) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_off = off;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::setIsFrozen(bool frozen) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_frozen = frozen;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::setIsLocked(bool locked) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_locked = locked;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::setIsPlottable(bool plottable) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_plottable = plottable;
  return Acad::eOk;
}

void AcDbLayerTableRecord::getHardReferenceIds(AcDbObjectIdArray& ids) const {
  if (!m_linetypeId.isNull()) ids.append(m_linetypeId);
}

Acad::ErrorStatus AcDbLayerTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbSymbolTableRecord::dxfOutFields(f);
  // Bit 1 is frozen and bit 4 is locked, so a layer that is both writes 5.
  writeHeader(f, "AcDbLayerTableRecord", (m_frozen ? 1 : 0) | (m_locked ? 4 : 0));
  gm::cad::WriteColor(f, m_color, m_off);
  std::u16string linetype = gm::cad::RecordName(m_linetypeId);
  // An empty name is written as Continuous, so the group names a linetype in either case.
  f->writeString(6, linetype.empty() ? u"Continuous" : linetype);
  f->writeInt(290, m_plottable ? 1 : 0);
  f->writeInt(370, m_lineWeight);
  return f->status();
}

Acad::ErrorStatus AcDbLayerTableRecord::dxfInFields(AcDbDxfFiler* f) {
  if (!readHeader(f, "AcDbLayerTableRecord")) return f->status();
  AcDbDxfItem item;
  while (f->nextField(item)) {
    if (readCommon(f, item)) continue;
    switch (item.code) {
      case 62:
        // DXF marks a layer as off by a negative color index, so this one group fills both
        // members.
        gm::cad::ReadColorIndex(f, item, m_color, &m_off);
        break;
      case 420:
        gm::cad::ReadTrueColor(f, item, m_color);
        break;
      case 6: {
        std::u16string name;
        if (!f->readString(item, name)) break;
        m_linetypeId = gm::cad::FindRecord(f->database(), DatabaseAccess::Impl(f->database()).linetypeTable, name);
        // A name without a record fails the read, so a lost linetype does not pass unnoticed as a
        // null id.
        if (m_linetypeId.isNull()) f->fail(item, "linetype \"" + gm::ToUtf8(name) + "\" is not in the LTYPE table");
        break;
      }
      case 290:
        f->readBool(item, m_plottable);
        break;
      case 370: {
        int weight = 0;
        if (f->readInt16(item, weight) && !gm::cad::ValidLineWeight(weight))
          f->fail(item, "lineweight " + std::to_string(weight) + " is not a lineweight of the host");
        m_lineWeight = static_cast<AcDb::LineWeight>(weight);
        break;
      }
      default:
        f->keep(item);
        break;
    }
  }
  // The bits are taken from the flags only after the loop, so the place of the flags among the
  // fields does not matter.
  m_frozen = (m_flags & 1) != 0;
  m_locked = (m_flags & 4) != 0;
  return f->status();
}
