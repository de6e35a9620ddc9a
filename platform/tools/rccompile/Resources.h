// The resources a script defines, before they are encoded.
#pragma once
#include "RcError.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rc {

// A resource name, control class or text: a number or a text.
struct NameOrOrdinal {
  bool isOrdinal = false;
  uint16_t ordinal = 0;
  std::u16string text;
};

struct ControlDef {
  uint32_t helpId = 0;
  uint32_t exStyle = 0;
  uint32_t style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t id = 0;
  NameOrOrdinal windowClass;
  NameOrOrdinal title;
};

struct DialogDef {
  NameOrOrdinal name;
  uint16_t language = 0;
  uint32_t helpId = 0;
  uint32_t exStyle = 0;
  uint32_t style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  NameOrOrdinal menu;  // empty text: none
  NameOrOrdinal windowClass;
  std::u16string caption;
  bool hasFont = false;
  uint16_t pointSize = 0;
  uint16_t weight = 0;
  uint8_t italic = 0;
  uint8_t charset = 1;
  std::u16string typeface;
  std::vector<ControlDef> controls;
  Location where;
};

struct MenuItemDef {
  bool popup = false;
  bool separator = false;
  std::u16string text;
  uint16_t id = 0;
  uint16_t flags = 0;  // MF_ states
  std::vector<MenuItemDef> items;
};

struct MenuDef {
  NameOrOrdinal name;
  uint16_t language = 0;
  std::vector<MenuItemDef> items;
  Location where;
};

// A resource taken from a file: ICON, CURSOR and BITMAP in Windows' forms, REGISTRY,
// TYPELIB and any type named by the script as the file's bytes.
struct FileResourceDef {
  NameOrOrdinal type;  // an ordinal for the standard types, else the type's name
  NameOrOrdinal name;
  uint16_t language = 0;
  std::vector<uint8_t> bytes;
  Location where;
};

struct ScriptResources {
  std::vector<DialogDef> dialogs;
  std::vector<MenuDef> menus;
  std::vector<FileResourceDef> files;
  // language -> string id -> text
  std::map<uint16_t, std::map<uint16_t, std::u16string>> strings;
};

// One encoded resource in Windows' binary form.
struct Encoded {
  NameOrOrdinal type;
  NameOrOrdinal name;
  uint16_t language = 0;
  std::vector<uint8_t> bytes;
};

// Refuses (RcError at the resource's place) an icon, cursor or bitmap file that is not one.
std::vector<Encoded> Encode(const ScriptResources& resources);

}  // namespace rc
