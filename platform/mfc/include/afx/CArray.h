// CArray: the class library's dynamic array. Indexes are checked: one out of
// range throws CInvalidArgException instead of touching memory.
#pragma once
#include <afx.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

// How elements go to and from an archive: trivially copyable types as their
// bytes (as the real library does), others through their archive operators.
template <class TYPE>
void SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount) {
  if (nCount <= 0) return;
  if constexpr (std::is_trivially_copyable_v<TYPE> && !std::is_pointer_v<TYPE>) {
    size_t bytes = static_cast<size_t>(nCount) * sizeof(TYPE);
    for (size_t done = 0; done < bytes;) {
      UINT chunk = static_cast<UINT>(std::min<size_t>(bytes - done, 0x40000000));
      if (ar.IsStoring()) {
        ar.Write(reinterpret_cast<BYTE*>(pElements) + done, chunk);
      } else if (ar.Read(reinterpret_cast<BYTE*>(pElements) + done, chunk) != chunk) {
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
      }
      done += chunk;
    }
  } else if constexpr (requires(CArchive& a, TYPE& e) { a << e; a >> e; }) {
    for (INT_PTR i = 0; i < nCount; ++i) {
      if (ar.IsStoring()) ar << pElements[i];
      else ar >> pElements[i];
    }
  } else {
    AfxThrowNotSupportedException();
  }
}

template <class TYPE>
constexpr ULONGLONG ArchivedElementSize() {
  if constexpr (std::is_trivially_copyable_v<TYPE> && !std::is_pointer_v<TYPE>) return sizeof(TYPE);
  else return 1;
}

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  CArray() = default;
  // Moving hands the elements over, so that arrays of arrays grow without copying them.
  CArray(CArray&& src) noexcept : CObject(), m_data(std::move(src.m_data)) {}
  CArray& operator=(CArray&& src) noexcept {
    m_data = std::move(src.m_data);
    return *this;
  }

  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  BOOL IsEmpty() const { return m_data.empty(); }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }

  // The grow-by step is the least room an array that must grow gains at once
  // (-1 keeps the step set before); beyond it the array grows as a vector does.
  void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1) {
    if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
    if (nNewSize < 0) AfxThrowInvalidArgException();
    try {
      m_data.resize(static_cast<size_t>(nNewSize));
    } catch (const std::bad_alloc&) {
      AfxThrowMemoryException();
    } catch (const std::length_error&) {
      AfxThrowMemoryException();
    }
  }
  void FreeExtra() { m_data.shrink_to_fit(); }
  void RemoveAll() { m_data.clear(); }

  const TYPE& GetAt(INT_PTR nIndex) const { return m_data[Check(nIndex)]; }
  TYPE& GetAt(INT_PTR nIndex) { return m_data[Check(nIndex)]; }
  void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_data[Check(nIndex)] = newElement; }
  const TYPE& ElementAt(INT_PTR nIndex) const { return m_data[Check(nIndex)]; }
  TYPE& ElementAt(INT_PTR nIndex) { return m_data[Check(nIndex)]; }
  const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
  TYPE& operator[](INT_PTR nIndex) { return GetAt(nIndex); }
  const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
  TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }

  void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
    if (nIndex < 0) AfxThrowInvalidArgException();
    TYPE copy(newElement);  // newElement may live in this array
    if (nIndex >= GetSize()) SetSize(nIndex + 1);
    m_data[static_cast<size_t>(nIndex)] = std::move(copy);
  }
  INT_PTR Add(ARG_TYPE newElement) {
    if (m_nGrowBy > 0 && m_data.size() == m_data.capacity()) {
      TYPE copy(newElement);  // newElement may live in this array
      GrowForOneMore();
      m_data.push_back(std::move(copy));
    } else {
      m_data.push_back(newElement);
    }
    return GetSize() - 1;
  }
  INT_PTR Add(TYPE&& newElement)
    requires std::is_same_v<ARG_TYPE, const TYPE&>
  {
    GrowForOneMore();
    m_data.push_back(std::move(newElement));
    return GetSize() - 1;
  }
  // Appends a copy of another array's elements; returns the first new index.
  INT_PTR Append(const CArray& src) {
    if (this == &src) AfxThrowInvalidArgException();
    INT_PTR first = GetSize();
    m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
    return first;
  }
  void Copy(const CArray& src) {
    if (this != &src) m_data = src.m_data;
  }
  // Inserting at or past the end grows the array first.
  void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1) {
    if (nIndex < 0 || nCount <= 0) AfxThrowInvalidArgException();
    TYPE copy(newElement);
    if (nIndex >= GetSize()) SetSize(nIndex);
    m_data.insert(m_data.begin() + nIndex, static_cast<size_t>(nCount), copy);
  }
  void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray) {
    if (!pNewArray || nStartIndex < 0) AfxThrowInvalidArgException();
    std::vector<TYPE> items(pNewArray->m_data);
    if (items.empty()) return;
    if (nStartIndex >= GetSize()) SetSize(nStartIndex);
    m_data.insert(m_data.begin() + nStartIndex, items.begin(), items.end());
  }
  void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1) {
    if (nIndex < 0 || nCount < 0 || nCount > GetSize() - nIndex) AfxThrowInvalidArgException();
    m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
  }

  void Serialize(CArchive& ar) override {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
      ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
    } else {
      DWORD_PTR n = ar.ReadCount();
      ar.EnsureAvailable(n, ArchivedElementSize<TYPE>());
      SetSize(static_cast<INT_PTR>(n));
    }
    SerializeElements<TYPE>(ar, GetData(), GetSize());
  }

 protected:
  size_t Check(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= GetSize()) AfxThrowInvalidArgException();
    return static_cast<size_t>(nIndex);
  }
  void GrowForOneMore() {
    if (m_nGrowBy > 0 && m_data.size() == m_data.capacity())
      m_data.reserve(m_data.size() + std::max(static_cast<size_t>(m_nGrowBy), m_data.size()));
  }

  std::vector<TYPE> m_data;
  INT_PTR m_nGrowBy = -1;
};
