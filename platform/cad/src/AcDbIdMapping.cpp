/*
 * Keeps id pairs in a vector in order of first assignment, with an index from key to position for
 * lookup; every change must keep the two in step. The iterator walks the same vector by position.
 */
#include <dbidmap.h>

Acad::ErrorStatus AcDbIdMapping::assign(const AcDbIdPair& pair) {
  // A key that is already known keeps its position and only has its pair replaced.
  const auto [it, added] = m_index.emplace(pair.key(), m_pairs.size());
  if (added)
    m_pairs.push_back(pair);
  else
    m_pairs[it->second] = pair;
  return Acad::eOk;
}

bool AcDbIdMapping::compute(AcDbIdPair& pair) const {
  const auto it = m_index.find(pair.key());
  if (it == m_index.end()) return false;
  pair = m_pairs[it->second];
  return true;
}

bool AcDbIdMapping::change(const AcDbIdPair& pair) {
  const auto it = m_index.find(pair.key());
  if (it == m_index.end()) return false;
  m_pairs[it->second] = pair;
  return true;
}

bool AcDbIdMapping::del(AcDbObjectId key) {
  const auto it = m_index.find(key);
  if (it == m_index.end()) return false;
  m_pairs.erase(m_pairs.begin() + static_cast<std::ptrdiff_t>(it->second));
  // Erasing moves the later pairs down by one, so the index is rebuilt: with position 1 of three
  // removed, the pair from 2 is now found at 1.
  m_index.clear();
  for (size_t i = 0; i < m_pairs.size(); ++i) m_index.emplace(m_pairs[i].key(), i);
  return true;
}

Acad::ErrorStatus AcDbIdMapping::setDestDb(AcDbDatabase* pDb) {
  m_pDestDb = pDb;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbIdMappingIter::iterateOn(const AcDbIdMapping& map) {
  m_pMap = &map;
  m_index = 0;
  return Acad::eOk;
}

bool AcDbIdMappingIter::getMap(AcDbIdPair& pair) {
  if (done()) return false;
  pair = m_pMap->m_pairs[m_index];
  return true;
}

bool AcDbIdMappingIter::next() {
  if (done()) return false;
  ++m_index;
  return !done();
}
