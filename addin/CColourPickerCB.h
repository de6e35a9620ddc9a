// An owner-drawn combo box that lists colours, each with a swatch beside its name;
// each entry's item data is its colour (0x00BBGGRR).
#pragma once
#include <afxwin.h>

#include <array>

struct ColourEntry {
  COLORREF crColour;
  const WCHAR* szName;
};

// The CAD colour indexes 1 to 255 in their classic RGB form (entry p is index p + 1),
// then "ByLayer" at position 255.
extern const std::array<ColourEntry, 256> ColourIndexTable;

class CColourPickerCB : public CComboBox {
  DECLARE_DYNAMIC(CColourPickerCB)
 public:
  CColourPickerCB() = default;

  // Empties the list, adds ColourIndexTable and selects its first entry.
  void FillStandardColours();
  void FillColours(const ColourEntry* pEntries, int nCount);
  int AddColour(LPCTSTR pszName, COLORREF crColour);
  COLORREF GetSelectedColour() const;

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  void PreSubclassWindow() override;

  DECLARE_MESSAGE_MAP()
};
