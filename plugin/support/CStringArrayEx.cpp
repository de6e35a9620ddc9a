/*
 * Adds an in-place sort that ignores case, built on SwapIfGreater, and a text search to MFC's
 * string array.
 */
#include "CStringArrayEx.h"

CStringArrayEx::CStringArrayEx(const CStringArray& source) { Copy(source); }

CStringArrayEx::CStringArrayEx(const CStringArrayEx& source) : CStringArray() { Copy(source); }

CStringArrayEx::~CStringArrayEx() = default;

void CStringArrayEx::Sort() {
  bool swapped = true;
  while (swapped) {
    swapped = false;
    // The swap stands left of ||, so it still runs once swapped is true.
    for (INT_PTR i = 0; i + 1 < GetSize(); ++i) swapped = SwapIfGreater(i) || swapped;
  }
}

bool CStringArrayEx::SwapIfGreater(INT_PTR i) {
  // Out of range indexes throw, as the array's own accessors do.
  const CString& first = GetAt(i);
  const CString& second = GetAt(i + 1);
  // Equal texts stay put, which keeps their order and lets Sort finish.
  if (first.CompareNoCase(second) <= 0) return false;
  // first refers to the element that the next line overwrites, hence the copy.
  CString kept = first;
  SetAt(i, second);
  SetAt(i + 1, kept);
  return true;
}

INT_PTR CStringArrayEx::Find(LPCTSTR pszText, bool bMatchCase) const {
  if (!pszText) return -1;
  auto same = [&](INT_PTR i) { return bMatchCase ? GetAt(i).Compare(pszText) == 0 : GetAt(i).CompareNoCase(pszText) == 0; };
  // With duplicates the result need not be the lowest index: searching "a" in x, a, b, a gives 3.
  for (INT_PTR front = 0, back = GetSize() - 1; front <= back; ++front, --back) {
    if (same(front)) return front;
    if (same(back)) return back;
  }
  return -1;
}
