// A string array with sorting and searching without regard to case.
#pragma once
#include <afx.h>
#include <afxcoll.h>

class CStringArrayEx : public CStringArray {
 public:
  CStringArrayEx() = default;
  explicit CStringArrayEx(const CStringArray& source);
  CStringArrayEx(const CStringArrayEx& source);
  ~CStringArrayEx() override;

  // Ascending, without regard to case, by passes that swap neighbours until one swaps nothing.
  void Sort();
  // Swaps elements i and i + 1 when i is the greater (without regard to case).
  bool SwapIfGreater(INT_PTR i);
  // The index of the text, searched from both ends at once (front first); -1 when absent.
  INT_PTR Find(LPCTSTR pszText, bool bMatchCase) const;
};
