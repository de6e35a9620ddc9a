/*
 * Stores a layout's name, tab order and block, and reads and writes them as DXF. These three are
 * the values it interprets; other fields from a file are left to the filer to keep, and a layout
 * without kept fields is written with fixed defaults instead. The record has two subclass
 * sections, plot settings and then the layout itself, and reading expects them in the order in
 * which they are written.
 */
#include <dbfiler.h>
#include <dblayout.h>

#include "RxDefine.h"

GM_RX_DEFINE(AcDbLayout, AcDbObject, u"LAYOUT")

AcDbLayout::AcDbLayout() = default;

Acad::ErrorStatus AcDbLayout::getLayoutName(const ACHAR*& pName) const {
  // The caller gets a pointer into the member string, valid only until the name changes or the
  // layout is destroyed.
  pName = m_name.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayout::setLayoutName(const ACHAR* pName) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!pName || !*pName) return Acad::eInvalidInput;
  m_name = pName;
  return Acad::eOk;
}

void AcDbLayout::setTabOrder(int order) {
  if (assertWriteEnabled()) m_tabOrder = order;
}

Acad::ErrorStatus AcDbLayout::setBlockTableRecordId(AcDbObjectId id) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_blockId = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayout::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbObject::dxfOutFields(f);
  // The plot settings of a new layout: no device, letter-size margins, 1:1.
  f->writeSubclass("AcDbPlotSettings");
  // With kept fields present the defaults are left out, as they would repeat the same group codes
  // with other values.
  if (!f->hasKeptFields()) {
    f->writeAscii(1, "");
    f->writeAscii(2, "none_device");
    f->writeAscii(4, "");
    f->writeAscii(6, "");
    for (int code = 40; code <= 47; ++code) f->writeDouble(code, 0.0);
    f->writeDouble(48, 0.0);
    f->writeDouble(49, 0.0);
    f->writeDouble(140, 0.0);
    f->writeDouble(141, 0.0);
    f->writeDouble(142, 1.0);
    f->writeDouble(143, 1.0);
    f->writeInt(70, 688);
    f->writeInt(72, 0);
    f->writeInt(73, 0);
    f->writeInt(74, 5);
    f->writeAscii(7, "");
    f->writeInt(75, 16);
    f->writeInt(76, 0);
    f->writeInt(77, 2);
    f->writeInt(78, 300);
    f->writeDouble(147, 1.0);
    f->writeDouble(148, 0.0);
    f->writeDouble(149, 0.0);
  }
  f->writeSubclass("AcDbLayout");
  f->writeString(1, m_name);
  f->writeInt(71, m_tabOrder);
  f->writeObjectId(330, m_blockId);
  if (!f->hasKeptFields()) {
    f->writeInt(70, 1);
    f->writePoint2d(10, AcGePoint2d(0, 0));
    f->writePoint2d(11, AcGePoint2d(12, 9));
    f->writePoint(12, AcGePoint3d::kOrigin);
    // The extents are written inverted, minimum at 1e20 and maximum at -1e20, which is how DXF
    // drawings mark an empty box.
    f->writePoint(14, AcGePoint3d(1e20, 1e20, 1e20));
    f->writePoint(15, AcGePoint3d(-1e20, -1e20, -1e20));
    f->writeDouble(146, 0.0);
    f->writePoint(13, AcGePoint3d::kOrigin);
    f->writeVector(16, AcGeVector3d::kXAxis);
    f->writeVector(17, AcGeVector3d::kYAxis);
    f->writeInt(76, 0);
  }
  return f->status();
}

Acad::ErrorStatus AcDbLayout::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbObject::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbPlotSettings")) return f->status();
  // The plot settings are not interpreted here; their fields have to be dealt with before the
  // layout section can be expected.
  f->keepRest();
  AcDbDxfItem item;
  if (!f->expectSubclass("AcDbLayout")) return f->status();
  while (f->nextField(item)) {
    switch (item.code) {
      case 1: f->readString(item, m_name); break;
      case 71: f->readInt16(item, m_tabOrder); break;
      case 330: f->readObjectId(item, m_blockId); break;
      default: f->keep(item); break;
    }
  }
  return f->status();
}
