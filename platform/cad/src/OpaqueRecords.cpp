/*
 * Defines the two opaque runtime classes and looks up record names: an opaque object's own stored
 * name, otherwise its class's.
 */
#include "OpaqueRecords.h"

#include "RxDefine.h"

namespace gm::cad {

GM_RX_DEFINE(OpaqueEntity, AcDbEntity, u"")
GM_RX_DEFINE(OpaqueObject, AcDbObject, u"")

std::u16string_view DxfRecordName(const AcDbObject* pObj) {
  if (const auto* p = OpaqueEntity::cast(pObj)) return p->m_dxfName;
  if (const auto* p = OpaqueObject::cast(pObj)) return p->m_dxfName;
  return pObj->isA()->dxfName();
}

}  // namespace gm::cad
