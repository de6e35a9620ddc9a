// A dialog template (DLGTEMPLATEEX) read into plain values, with every field
// checked against the template's size.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace gm::win {

// A name or an ordinal (sz_Or_Ord): ordinal >= 0 when the field is a number.
struct NameOrOrdinal {
  int ordinal = -1;
  std::u16string name;
};

struct DialogItem {
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  NameOrOrdinal windowClass;
  NameOrOrdinal title;
  std::vector<BYTE> extra;
};

struct DialogTemplate {
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  NameOrOrdinal menu;
  NameOrOrdinal windowClass;
  std::u16string title;
  bool hasFont = false;
  WORD pointSize = 0;
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charset = 0;
  std::u16string typeface;
  std::vector<DialogItem> items;
};

// Reads the template at bytes (size known, or 0: read up to the end of the items,
// trusting the caller). False for a plain DLGTEMPLATE or a template cut short.
bool ParseDialogTemplate(const BYTE* bytes, size_t size, DialogTemplate& out);

}  // namespace gm::win
