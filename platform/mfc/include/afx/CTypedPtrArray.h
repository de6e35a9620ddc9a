// CTypedPtrArray: a CObArray or CPtrArray seen as an array of TYPE pointers.
#pragma once
#include <afxcoll.h>

// Puts a typed face on an untyped pointer array: storage and growth stay with BASE_CLASS, and the
// members here only cast on the way in or out. Reads by value convert the pointer, while
// references and GetData view the base's own slots as TYPE.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
  using Element = std::remove_reference_t<decltype(std::declval<BASE_CLASS&>().ElementAt(0))>;

 public:
  // The static_cast makes no run-time check, so the stored object must really be of TYPE's class.
  TYPE GetAt(INT_PTR nIndex) const { return static_cast<TYPE>(BASE_CLASS::GetAt(nIndex)); }
  // The reference is to the base's slot itself, so assigning through it, or through the non-const
  // operator[], changes the array.
  TYPE& ElementAt(INT_PTR nIndex) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(nIndex)); }
  void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
  void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
  INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
  INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
  void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
  void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1) { BASE_CLASS::InsertAt(nIndex, newElement, nCount); }
  void InsertAt(INT_PTR nStartIndex, CTypedPtrArray* pNewArray) { BASE_CLASS::InsertAt(nStartIndex, pNewArray); }
  TYPE operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
  TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
  TYPE* GetData() { return reinterpret_cast<TYPE*>(BASE_CLASS::GetData()); }
  const TYPE* GetData() const { return reinterpret_cast<const TYPE*>(BASE_CLASS::GetData()); }

  // Compares sizes only; the reinterpreted slots in ElementAt and GetData depend on it.
  static_assert(sizeof(TYPE) == sizeof(Element), "CTypedPtrArray holds pointers");
};
