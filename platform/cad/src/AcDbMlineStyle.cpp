/*
 * Names a multiline style and moves it to and from DXF. Of its own subclass data the code here
 * interprets the name alone; the other groups go to the filer as kept fields. Writing puts out the
 * name, then a built-in default body if the filer holds no kept fields for the object.
 */
#include <dbfiler.h>
#include <dbmstyle.h>

#include "RxDefine.h"
#include "Setters.h"

GM_RX_DEFINE(AcDbMlineStyle, AcDbObject, u"MLINESTYLE")

AcDbMlineStyle::AcDbMlineStyle() = default;

Acad::ErrorStatus AcDbMlineStyle::setName(const ACHAR* name) {
  GM_REQUIRE_WRITE();
  if (!name || !*name) return Acad::eInvalidInput;
  m_name = name;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMlineStyle::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbObject::dxfOutFields(f);
  f->writeSubclass("AcDbMlineStyle");
  f->writeString(2, m_name);
  if (!f->hasKeptFields()) {
    // A style made here: no fill, square caps at right angles, one line on the
    // multiline's path in the colour and linetype of its layer.
    f->writeInt(70, 0);
    f->writeString(3, u"");
    f->writeInt(62, 256);
    f->writeAngle(51, 1.5707963267948966);
    f->writeAngle(52, 1.5707963267948966);
    f->writeInt(71, 1);
    f->writeDouble(49, 0.0);
    f->writeInt(62, 256);
    f->writeString(6, u"BYLAYER");
  }
  return f->status();
}

Acad::ErrorStatus AcDbMlineStyle::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbObject::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbMlineStyle")) return f->status();
  AcDbDxfItem item;
  while (f->nextField(item)) {
    // The first non-empty group 2 becomes the name. A later one is kept like the other groups.
    if (item.code == 2 && m_name.empty())
      f->readString(item, m_name);
    else
      f->keep(item);
  }
  if (m_name.empty()) f->fail(f->currentLine(), "a multiline style without a name");
  return f->status();
}
