/*
 * Places a block in a drawing by a position, scale, rotation and normal, together with the
 * attributes it owns. blockTransform composes these values into a matrix and setBlockTransform
 * splits a matrix back into them; transformBy uses both and then moves the attributes. The extents
 * come from the contents of the block, nested blocks included. Each change of block made here is
 * noted with the database, from which a block record lists its references.
 */
#include <dbents.h>
#include <dbfiler.h>
#include <dbsymtb.h>
#include <gm/Utf.h>

#include <cmath>

#include "BlockWalk.h"
#include "DatabaseAccess.h"
#include "Geometry.h"
#include "RxDefine.h"
#include "Setters.h"
#include "SymbolTableAccess.h"

using gm::cad::DatabaseAccess;

GM_RX_DEFINE(AcDbBlockReference, AcDbEntity, u"INSERT")

AcDbBlockReference::AcDbBlockReference() = default;

AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord)
    : m_blockId(blockTableRecord), m_position(position) {}

Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId blockId) {
  GM_REQUIRE_WRITE();
  // The id has to name a block record; a null id or one of another kind of object is refused and
  // the old block stays.
  if (!AcDbBlockTableRecord::cast(DatabaseAccess::Object(blockId))) return Acad::eInvalidInput;
  m_blockId = blockId;
  // Files the reference under its new block. This method does not take it off the old block's
  // list; AcDbBlockTableRecord::getBlockReferenceIds drops such entries when it next reads that
  // list.
  DatabaseAccess::NoteBlockReference(this);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& position) {
  GM_REQUIRE_WRITE();
  m_position = position;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& scale) {
  GM_REQUIRE_WRITE();
  // A zero factor would flatten the block and leave its matrix without an inverse. Negative
  // factors are allowed and mirror it.
  if (scale.sx == 0 || scale.sy == 0 || scale.sz == 0) return Acad::eInvalidInput;
  m_scale = scale;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setRotation(double angle) {
  GM_REQUIRE_WRITE();
  m_rotation = angle;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& normal) {
  GM_REQUIRE_WRITE();
  return gm::cad::CheckNormal(normal, m_normal);
}

// The factors apply from right to left: the block's origin goes to zero, then come scale, rotation
// about Z, tilt into the plane and the move to the position. With origin (1,0,0), scale 2,
// rotation 90 degrees, normal Z and position (10,0,0), the block point (2,0,0) becomes (1,0,0),
// (2,0,0), (0,2,0) and at last (10,2,0).
AcGeMatrix3d AcDbBlockReference::blockTransform() const {
  AcGePoint3d origin;
  if (auto* pBlock = DatabaseAccess::ObjectAs<AcDbBlockTableRecord>(m_blockId)) origin = pBlock->origin();
  return AcGeMatrix3d::translation(m_position.asVector()) * AcGeMatrix3d::planeToWorld(m_normal) *
         AcGeMatrix3d::rotation(m_rotation, AcGeVector3d::kZAxis) * AcGeMatrix3d::scaling(m_scale) *
         AcGeMatrix3d::translation(-origin.asVector());
}

Acad::ErrorStatus AcDbBlockReference::setBlockTransform(const AcGeMatrix3d& xform) {
  GM_REQUIRE_WRITE();
  AcGePoint3d origin;
  // blockTransform ends with a shift by minus the block's origin, so the matrix is first
  // multiplied by the opposite shift. What remains has the reference's position as its origin and
  // the scaled axes as its columns.
  if (auto* pBlock = DatabaseAccess::ObjectAs<AcDbBlockTableRecord>(m_blockId)) origin = pBlock->origin();
  // Split the matrix into position, plane, rotation and scale; shear cannot be kept.
  const AcGeMatrix3d m = xform * AcGeMatrix3d::translation(origin.asVector());
  AcGePoint3d position;
  AcGeVector3d c1, c2, c3;
  m.getCoordSystem(position, c1, c2, c3);
  const double sx = c1.length(), sy = c2.length();
  if (sx == 0 || sy == 0 || c3.isZeroLength()) return Acad::eInvalidInput;
  // Each pair of axes must be at right angles. The limit is relative to their lengths, so it
  // bounds the cosine of the angle between them and works the same for a scale of 0.001 or 1000.
  if (std::fabs(c1.dotProduct(c2)) > 1e-9 * sx * sy || std::fabs(c1.dotProduct(c3)) > 1e-9 * sx * c3.length() ||
      std::fabs(c2.dotProduct(c3)) > 1e-9 * sy * c3.length())
    return Acad::eCannotScaleNonUniformly;
  // Taking the normal from the first two axes makes the x and y factors positive, and a mirroring
  // shows up in the normal and the sign of z. A matrix that flips x alone has axes (-1,0,0),
  // (0,1,0) and (0,0,1): the normal becomes (0,0,-1) and the scale (1,1,-1). The fields are
  // assigned only from here on, so a refused matrix changes nothing.
  const AcGeVector3d normal = c1.crossProduct(c2).normal();
  m_position = position;
  m_normal = normal;
  m_rotation = gm::cad::AngleInPlane(c1, normal);
  m_scale.set(sx, sy, c3.dotProduct(normal));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::transformBy(const AcGeMatrix3d& xform) {
  GM_REQUIRE_WRITE();
  // The new matrix goes on the left, to act after the present placement. If the result cannot be
  // split, the attributes are not moved either, and the two stay together.
  const Acad::ErrorStatus es = setBlockTransform(xform * blockTransform());
  if (es != Acad::eOk) return es;
  // The attributes move with the reference.
  return m_attributes.modifyItems([&](AcDbEntity* pAttribute) { pAttribute->transformBy(xform); });
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbAttribute* pAttribute) {
  AcDbObjectId attributeId;
  return appendAttribute(attributeId, pAttribute);
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbObjectId& attributeId, AcDbAttribute* pAttribute) {
  return m_attributes.append(this, attributeId, pAttribute);
}

AcDbObjectIterator* AcDbBlockReference::attributeIterator() const { return m_attributes.newIterator(); }

void AcDbBlockReference::getOwnedIds(AcDbObjectIdArray& ids) const {
  AcDbEntity::getOwnedIds(ids);
  m_attributes.getOwnedIds(ids);
}

Acad::ErrorStatus AcDbBlockReference::subAddedToDatabase(AcDbDatabase* pDb) {
  const Acad::ErrorStatus es = AcDbEntity::subAddedToDatabase(pDb);
  // Attributes attached before the reference had a database enter it here.
  m_attributes.addToDatabase(this, pDb);
  return es;
}

bool AcDbBlockReference::acceptsSequenceItem(const AcDbEntity* pEntity) const {
  return AcDbAttribute::cast(pEntity) != nullptr;
}

Acad::ErrorStatus AcDbBlockReference::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  auto* pBlock = DatabaseAccess::ObjectAs<AcDbBlockTableRecord>(m_blockId);
  // Without its block the reference has nothing to measure; the same status comes back below when
  // no entity of the block yields a box.
  if (!pBlock) return Acad::eInvalidExtents;
  // Nested blocks are walked, not recursed into, each entity's box taken through the
  // transforms of all the references above it.
  gm::cad::BlockWalk<AcGeMatrix3d> walk(m_blockId, DatabaseAccess::Entities(pBlock), blockTransform());
  AcDbObjectId id;
  AcGeMatrix3d xform;
  while (walk.next(id, xform)) {
    auto* pEntity = DatabaseAccess::ObjectAs<AcDbEntity>(id);
    if (!pEntity || pEntity->isErased()) continue;
    if (auto* pReference = AcDbBlockReference::cast(pEntity)) {
      // The inner reference's matrix goes on the right, so a point passes through the innermost
      // block first. With an outer scale of 2 and an inner shift of 5, x = 1 becomes 6 and then
      // 12.
      if (auto* pInner = DatabaseAccess::ObjectAs<AcDbBlockTableRecord>(pReference->m_blockId))
        walk.enter(pReference->m_blockId, DatabaseAccess::Entities(pInner), xform * pReference->blockTransform());
      continue;
    }
    AcDbExtents e;
    if (pEntity->getGeomExtents(e) != Acad::eOk) continue;
    // The box is transformed, not the geometry, so under rotation the result can be larger than
    // the entity: a circle of radius 1 turned by 45 degrees gets a half-width of about 1.414.
    e.transformBy(xform);
    extents.addExt(e);
  }
  return extents.isEmpty() ? Acad::eInvalidExtents : Acad::eOk;
}

void AcDbBlockReference::getHardReferenceIds(AcDbObjectIdArray& ids) const {
  AcDbEntity::getHardReferenceIds(ids);
  if (!m_blockId.isNull()) ids.append(m_blockId);
}

Acad::ErrorStatus AcDbBlockReference::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeSubclass("AcDbBlockReference");
  // Attributes follow.
  if (!m_attributes.endId().isNull()) f->writeInt(66, 1);
  f->writeString(2, gm::cad::RecordName(m_blockId));
  // Files hold the position in the coordinates of the reference's plane, which are the world's
  // when the normal is Z.
  f->writePoint(10, AcGeMatrix3d::worldToPlane(m_normal) * m_position);
  // Factors of 1, a rotation of 0 and a Z normal are left out, so on reading a missing field
  // leaves the member as it was constructed.
  if (m_scale.sx != 1.0) f->writeDouble(41, m_scale.sx);
  if (m_scale.sy != 1.0) f->writeDouble(42, m_scale.sy);
  if (m_scale.sz != 1.0) f->writeDouble(43, m_scale.sz);
  if (m_rotation != 0.0) f->writeAngle(50, m_rotation);
  if (m_normal != AcGeVector3d::kZAxis) f->writeVector(210, m_normal);
  return f->status();
}

Acad::ErrorStatus AcDbBlockReference::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbEntity::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbBlockReference")) return f->status();
  AcDbDxfItem item;
  AcGePoint3d ocsPosition;
  bool haveName = false;
  while (f->nextField(item)) {
    switch (item.code) {
      case 2: {
        std::u16string name;
        if (!f->readString(item, name)) break;
        // The block is found by name, so its record must already be in the table when an INSERT is
        // read.
        m_blockId = gm::cad::FindRecord(f->database(), DatabaseAccess::Impl(f->database()).blockTable, name);
        if (m_blockId.isNull()) f->fail(item, "block \"" + gm::ToUtf8(name) + "\" is not in the BLOCK_RECORD table");
        DatabaseAccess::NoteBlockReference(this);
        // Set even if the block was not found: that failure is already recorded, and the check
        // after the loop is for an INSERT with no name field.
        haveName = true;
        break;
      }
      case 10: f->readPoint(item, ocsPosition); break;
      // Whether attributes follow: the reader hands them over as they come.
      case 66: break;
      case 41: f->readDouble(item, m_scale.sx); break;
      case 42: f->readDouble(item, m_scale.sy); break;
      case 43:
        // Programs drawing in the plane write a z scale of 0; the block's flat
        // entities look the same at 1, which keeps the reference invertible.
        if (f->readDouble(item, m_scale.sz) && m_scale.sz == 0) {
          f->noteRepair(item, "INSERT z scale factor 0 was read as 1");
          m_scale.sz = 1;
        }
        break;
      case 50: f->readAngle(item, m_rotation); break;
      case 210:
        if (f->readVector(item, m_normal) && gm::cad::CheckNormal(m_normal, m_normal) != Acad::eOk)
          f->fail(item, "a zero normal");
        break;
      default: f->keep(item); break;
    }
  }
  // The status is tested first so that an earlier, more exact error is not replaced by this one.
  if (f->status() == Acad::eOk && !haveName) f->fail(f->currentLine(), "an INSERT without its block name");
  if (f->status() == Acad::eOk && (m_scale.sx == 0 || m_scale.sy == 0 || m_scale.sz == 0))
    f->fail(f->currentLine(), "an INSERT with a zero scale factor");
  // Done after the loop because the normal under 210 may come after the point under 10, and the
  // plane is not known until then.
  m_position = AcGeMatrix3d::planeToWorld(m_normal) * ocsPosition;
  return f->status();
}
