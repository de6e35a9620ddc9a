// The id of an object in a database: valid for the life of the database.
#pragma once
#include <dbhandle.h>

#include <functional>

class AcDbDatabase;
class AcDbStub;

class AcDbObjectId {
 public:
  AcDbObjectId() = default;
  explicit AcDbObjectId(AcDbStub* pStub) : m_pStub(pStub) {}

  static const AcDbObjectId kNull;

  bool isNull() const { return m_pStub == nullptr; }
  void setNull() { m_pStub = nullptr; }
  // Not null, and its object still belongs to a live database.
  bool isValid() const;
  bool isErased() const;
  bool isEffectivelyErased() const { return isErased(); }
  AcDbDatabase* database() const;
  AcDbHandle handle() const;
  // The old-style integer form of the id (entity names carry it).
  Adesk::IntPtr asOldId() const { return reinterpret_cast<Adesk::IntPtr>(m_pStub); }
  AcDbObjectId& setFromOldId(Adesk::IntPtr oldId) {
    m_pStub = reinterpret_cast<AcDbStub*>(oldId);
    return *this;
  }
  AcDbStub* stub() const { return m_pStub; }

  bool operator==(const AcDbObjectId& id) const { return m_pStub == id.m_pStub; }
  bool operator!=(const AcDbObjectId& id) const { return m_pStub != id.m_pStub; }
  bool operator<(const AcDbObjectId& id) const { return std::less<AcDbStub*>()(m_pStub, id.m_pStub); }
  bool operator>(const AcDbObjectId& id) const { return id < *this; }
  bool operator<=(const AcDbObjectId& id) const { return !(id < *this); }
  bool operator>=(const AcDbObjectId& id) const { return !(*this < id); }

 private:
  AcDbStub* m_pStub = nullptr;
};

template <>
struct std::hash<AcDbObjectId> {
  size_t operator()(const AcDbObjectId& id) const noexcept { return std::hash<AcDbStub*>()(id.stub()); }
};
