// The console host's menu files: UTF-8 text, one directive a line; blank lines
// and lines beginning with "#" are ignored. Texts with blanks are quoted ("...",
// with \" and \\ inside).
//
//   menugroup Gridmere
//   popup pop1 "&Gridmere"
//   item "&Create Table..." "^C^C_VTP_GRIDMERE_CREATETABLE"
//   separator
//   end
//
// "menugroup NAME" comes first and once; each "popup ID TITLE" ... "end" is a
// pull-down menu, named GROUP.ID in the menu bar commands; "item LABEL MACRO" runs the
// macro as if typed (^C is Esc, ";" is Enter, and an Enter ends the macro).
#pragma once
#include <string>
#include <vector>

namespace gm::cad {

struct MenuItem {
  std::u16string label;  // empty for a separator
  std::u16string macro;
};

struct PullDownMenu {
  std::u16string id;
  std::u16string title;
  std::vector<MenuItem> items;
};

struct MenuGroup {
  std::u16string name;
  std::u16string file;
  std::vector<PullDownMenu> pullDowns;
};

// Reads a menu file's text; false with the line and the reason ("line 3: ...").
bool ParseMenuFile(const std::string& text, MenuGroup& group, std::string& error);

}  // namespace gm::cad
