// CMap: the class library's hash map, walked with POSITION. The order of a
// walk is the order of the hash buckets, not of insertion (as in the real one).
#pragma once
#include <afx.h>

#include <string_view>
#include <type_traits>
#include <vector>

// Implements a hash map with chained buckets: HashKey makes a number from the key, its remainder
// by the table size picks a bucket, and CompareElements finds the key in that bucket's list. The
// table is allocated at the first insertion and does not grow, so chains lengthen as entries are
// added. Keys that compare equal must also hash equal, or lookups miss them.
template <class ARG_KEY>
UINT HashKey(ARG_KEY key) {
  // Tested before the general pointer case, since LPCWSTR is a pointer too and would otherwise be
  // hashed by address.
  if constexpr (std::is_convertible_v<ARG_KEY, LPCWSTR>) {
    // FNV-1a over the UTF-16 units.
    UINT h = 2166136261u;
    for (LPCWSTR p = key; p && *p; ++p) h = (h ^ *p) * 16777619u;
    return h;
  } else if constexpr (std::is_pointer_v<ARG_KEY>) {
    // Drops the low four bits, which are often equal in aligned addresses: 0x1000 and 0x1010 give
    // 0x100 and 0x101.
    return static_cast<UINT>(reinterpret_cast<uintptr_t>(key) >> 4);
  } else {
    static_assert(std::is_integral_v<std::decay_t<ARG_KEY>> || std::is_enum_v<std::decay_t<ARG_KEY>>,
                  "provide HashKey for this key type");
    uint64_t v = static_cast<uint64_t>(key);
    // Folds the upper half into the lower so that 64-bit keys differing only there still differ:
    // 0x100000002 gives 2 ^ 1 = 3.
    return static_cast<UINT>(v ^ (v >> 32));
  }
}

template <class TYPE, class ARG_TYPE>
BOOL CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2) {
  return *pElement1 == *pElement2;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
 protected:
  struct CAssoc {
    CAssoc* pNext;
    UINT nHashValue;
    KEY key;
    VALUE value;
  };

 public:
  struct CPair {
    const KEY key;
    VALUE value;
  };

  explicit CMap(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
  ~CMap() override { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }
  UINT GetHashTableSize() const { return static_cast<UINT>(m_buckets.size()); }
  // Sizes the table; only before anything is added, as in the real class.
  void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE) {
    (void)bAllocNow;
    // A size of 0 is refused because the bucket is found by a remainder.
    if (m_nCount != 0 || hashSize == 0) AfxThrowInvalidArgException();
    m_nHashSize = hashSize;
    m_buckets.clear();
  }

  BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
    const CAssoc* a = Find(key);
    if (!a) return FALSE;
    rValue = a->value;
    return TRUE;
  }
  // The value for key, added as a default value when absent.
  VALUE& operator[](ARG_KEY key) {
    if (CAssoc* a = Find(key)) return a->value;
    if (m_buckets.empty()) m_buckets.assign(m_nHashSize, nullptr);
    UINT h = HashKey<ARG_KEY>(key);
    // The new entry goes to the head of its chain, with the old head as its next. The full hash is
    // kept so that a walk can find the bucket again without the key.
    CAssoc* a = new CAssoc{m_buckets[h % m_buckets.size()], h, KEY(key), VALUE()};
    m_buckets[h % m_buckets.size()] = a;
    ++m_nCount;
    return a->value;
  }
  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
  BOOL RemoveKey(ARG_KEY key) {
    if (m_buckets.empty()) return FALSE;
    UINT h = HashKey<ARG_KEY>(key);
    // link points at the pointer leading to the entry, so the first entry of a chain and a later
    // one are unlinked the same way.
    for (CAssoc** link = &m_buckets[h % m_buckets.size()]; *link; link = &(*link)->pNext) {
      if (CompareElements(&(*link)->key, &key)) {
        CAssoc* gone = *link;
        *link = gone->pNext;
        delete gone;
        --m_nCount;
        return TRUE;
      }
    }
    return FALSE;
  }
  void RemoveAll() {
    for (CAssoc*& head : m_buckets) {
      while (head) {
        CAssoc* next = head->pNext;
        delete head;
        head = next;
      }
    }
    m_buckets.clear();
    m_nCount = 0;
  }

  POSITION GetStartPosition() const { return m_nCount ? reinterpret_cast<POSITION>(First(0)) : nullptr; }
  void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
    const CAssoc* a = reinterpret_cast<const CAssoc*>(rNextPosition);
    if (!a) AfxThrowInvalidArgException();
    rKey = a->key;
    rValue = a->value;
    // At the end of a chain the walk goes on from the following bucket: hash 20 in 17 buckets is
    // bucket 3, so the search resumes at 4. The position has already moved past the returned
    // entry, which may then be removed; removing the entry it now points to would leave it
    // dangling.
    const CAssoc* next = a->pNext ? a->pNext : First(a->nHashValue % m_buckets.size() + 1);
    rNextPosition = reinterpret_cast<POSITION>(const_cast<CAssoc*>(next));
  }

 protected:
  CAssoc* Find(ARG_KEY key) const {
    if (m_buckets.empty()) return nullptr;
    UINT h = HashKey<ARG_KEY>(key);
    for (CAssoc* a = m_buckets[h % m_buckets.size()]; a; a = a->pNext)
      if (CompareElements(&a->key, &key)) return a;
    return nullptr;
  }
  CAssoc* First(size_t bucket) const {
    for (; bucket < m_buckets.size(); ++bucket)
      if (m_buckets[bucket]) return m_buckets[bucket];
    return nullptr;
  }

  std::vector<CAssoc*> m_buckets;
  UINT m_nHashSize = 17;
  INT_PTR m_nCount = 0;
};
