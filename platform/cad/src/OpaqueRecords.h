// Records of types this host does not model (other programs' entities and objects, and
// types no one knows yet): kept with their handle, owner, reactors and common entity
// fields, every other group as read, and written back unchanged.
#pragma once
#include <dbmain.h>

#include <string>

namespace gm::cad {

class OpaqueEntity : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(OpaqueEntity);
  OpaqueEntity() = default;
  std::u16string m_dxfName;
};

class OpaqueObject : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(OpaqueObject);
  OpaqueObject() = default;
  std::u16string m_dxfName;
};

// The record name (group 0) of an object in a drawing file.
std::u16string_view DxfRecordName(const AcDbObject* pObj);

}  // namespace gm::cad
