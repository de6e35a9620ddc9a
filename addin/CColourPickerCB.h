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

  // The text of the entry whose colour the person chooses in the colour dialog.
  static constexpr const WCHAR* kCustomEntry = _T("Custom...");
  // When the selected entry is "Custom...", shows the colour dialog at its colour;
  // on OK the chosen colour becomes the entry's colour.
  afx_msg void OnCustomColour();

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  void PreSubclassWindow() override;

  DECLARE_MESSAGE_MAP()
};

// Takes the selected entry's colour from the picker nIDC when data is taken from the
// dialog (none selected: 0); puts nothing into it.
void DDX_ColourPicker(CDataExchange* pDX, int nIDC, COLORREF& crColour);
