// The id mapping of a deep clone: for every object cloned (or looked up) the pair of
// its id (key) and its clone's (value), with whether it was cloned, whether it was one
// of the objects asked for (primary) and whether its owner has been translated.
#pragma once
#include <dbmain.h>

#include <unordered_map>
#include <vector>

namespace AcDb {
enum DeepCloneType { kDcCopy = 0, kDcInsert = 6, kDcObjects = 8 };
}

class AcDbIdPair {
 public:
  AcDbIdPair() = default;
  AcDbIdPair(AcDbObjectId key, AcDbObjectId value, bool isCloned, bool isPrimary = false, bool isOwnerXlated = true)
      : m_key(key), m_value(value), m_cloned(isCloned), m_primary(isPrimary), m_ownerXlated(isOwnerXlated) {}

  AcDbObjectId key() const { return m_key; }
  AcDbObjectId value() const { return m_value; }
  bool isCloned() const { return m_cloned; }
  bool isPrimary() const { return m_primary; }
  bool isOwnerXlated() const { return m_ownerXlated; }
  void setKey(AcDbObjectId key) { m_key = key; }
  void setValue(AcDbObjectId value) { m_value = value; }
  void setIsCloned(bool isCloned) { m_cloned = isCloned; }
  void setIsPrimary(bool isPrimary) { m_primary = isPrimary; }
  void setIsOwnerXlated(bool isOwnerXlated) { m_ownerXlated = isOwnerXlated; }

 private:
  AcDbObjectId m_key;
  AcDbObjectId m_value;
  bool m_cloned = false;
  bool m_primary = false;
  bool m_ownerXlated = true;
};

class AcDbIdMapping {
 public:
  AcDbIdMapping() = default;

  // Adds the pair, or replaces the pair of the same key.
  Acad::ErrorStatus assign(const AcDbIdPair& pair);
  // Fills the pair of the key the argument names; false when the mapping has none.
  bool compute(AcDbIdPair& pair) const;
  bool change(const AcDbIdPair& pair);
  bool del(AcDbObjectId key);
  int size() const { return static_cast<int>(m_pairs.size()); }

  AcDbDatabase* destDb() const { return m_pDestDb; }
  Acad::ErrorStatus setDestDb(AcDbDatabase* pDb);
  AcDbDatabase* origDb() const { return m_pOrigDb; }
  AcDb::DeepCloneType deepCloneContext() const { return m_context; }

 private:
  friend class AcDbIdMappingIter;
  friend class AcDbDatabase;
  std::vector<AcDbIdPair> m_pairs;
  std::unordered_map<AcDbObjectId, size_t> m_index;
  AcDbDatabase* m_pDestDb = nullptr;
  AcDbDatabase* m_pOrigDb = nullptr;
  AcDb::DeepCloneType m_context = AcDb::kDcCopy;
};

// Walks the pairs of a mapping in the order they were made.
class AcDbIdMappingIter {
 public:
  explicit AcDbIdMappingIter(const AcDbIdMapping& map) : m_pMap(&map) {}
  Acad::ErrorStatus iterateOn(const AcDbIdMapping& map);
  void start() { m_index = 0; }
  // The current pair; false when the walk is done.
  bool getMap(AcDbIdPair& pair);
  bool next();
  bool done() const { return m_index >= m_pMap->m_pairs.size(); }

 private:
  const AcDbIdMapping* m_pMap;
  size_t m_index = 0;
};
