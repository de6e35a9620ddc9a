#include <afxcoll.h>

#include <unordered_set>
#include <utility>
#include <vector>

IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)

void CObArray::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    CArray::Serialize(ar);
    return;
  }
  DWORD_PTR n = ar.ReadCount();
  ar.EnsureAvailable(n, sizeof(WORD));  // every element takes at least a tag
  const size_t firstNew = ar.m_loadArray.size();
  std::vector<CObject*> loaded;
  loaded.reserve(static_cast<size_t>(n));
  try {
    for (DWORD_PTR i = 0; i < n; ++i) loaded.push_back(ar.ReadObject(nullptr));
  } catch (...) {
    // Elements that refer back to objects read before the array belong to their readers.
    // Everything the failed load created goes, also what sits only in an inner array
    // (arrays do not own their elements); nothing of it may be referred to afterwards.
    std::unordered_set<CObject*> created;
    for (size_t k = firstNew; k < ar.m_loadArray.size(); ++k)
      if (CObject* pOb = std::exchange(ar.m_loadArray[k].object, nullptr)) created.insert(pOb);
    for (CObject* pOb : created) delete pOb;
    throw;
  }
  m_data = std::move(loaded);
}

void CPtrArray::Serialize(CArchive&) { AfxThrowNotSupportedException(); }

void CUIntArray::Serialize(CArchive&) { AfxThrowNotSupportedException(); }
