// Windows' binary forms: DLGTEMPLATEEX for dialogs, blocks of sixteen counted
// strings for string tables, the MENU template for menus.
#include "Resources.h"

#include <windows.h>

namespace rc {
namespace {

class Bytes {
 public:
  void U8(uint8_t v) { m_bytes.push_back(v); }
  void U16(uint16_t v) {
    U8(static_cast<uint8_t>(v & 0xFF));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v & 0xFFFF));
    U16(static_cast<uint16_t>(v >> 16));
  }
  void Str(const std::u16string& s) {
    for (char16_t c : s) U16(static_cast<uint16_t>(c));
    U16(0);
  }
  void NameOrOrd(const NameOrOrdinal& n) {
    if (n.isOrdinal) {
      U16(0xFFFF);
      U16(n.ordinal);
    } else {
      Str(n.text);
    }
  }
  void AlignDword() {
    while (m_bytes.size() % 4) U8(0);
  }
  std::vector<uint8_t> Take() { return std::move(m_bytes); }

 private:
  std::vector<uint8_t> m_bytes;
};

std::vector<uint8_t> EncodeDialog(const DialogDef& d) {
  Bytes b;
  b.U16(1);
  b.U16(0xFFFF);
  b.U32(d.helpId);
  b.U32(d.exStyle);
  b.U32(d.style);
  b.U16(static_cast<uint16_t>(d.controls.size()));
  b.U16(static_cast<uint16_t>(d.x));
  b.U16(static_cast<uint16_t>(d.y));
  b.U16(static_cast<uint16_t>(d.cx));
  b.U16(static_cast<uint16_t>(d.cy));
  b.NameOrOrd(d.menu);
  b.NameOrOrd(d.windowClass);
  b.Str(d.caption);
  if (d.hasFont) {
    b.U16(d.pointSize);
    b.U16(d.weight);
    b.U8(d.italic);
    b.U8(d.charset);
    b.Str(d.typeface);
  }
  for (const ControlDef& c : d.controls) {
    b.AlignDword();
    b.U32(c.helpId);
    b.U32(c.exStyle);
    b.U32(c.style);
    b.U16(static_cast<uint16_t>(c.x));
    b.U16(static_cast<uint16_t>(c.y));
    b.U16(static_cast<uint16_t>(c.cx));
    b.U16(static_cast<uint16_t>(c.cy));
    b.U32(c.id);
    b.NameOrOrd(c.windowClass);
    b.NameOrOrd(c.title);
    b.U16(0);  // no creation data
  }
  return b.Take();
}

void EncodeMenuItems(Bytes& b, const std::vector<MenuItemDef>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItemDef& item = items[i];
    uint16_t option = item.flags;
    if (item.popup) option |= MF_POPUP;
    if (i + 1 == items.size()) option |= MF_END;
    b.U16(option);
    if (!item.popup) b.U16(item.separator ? 0 : item.id);
    b.Str(item.separator ? std::u16string() : item.text);
    if (item.popup) EncodeMenuItems(b, item.items);
  }
}

}  // namespace

std::vector<Encoded> Encode(const ScriptResources& resources) {
  std::vector<Encoded> out;
  for (const DialogDef& d : resources.dialogs) out.push_back(Encoded{5, d.name, d.language, EncodeDialog(d)});
  for (const MenuDef& m : resources.menus) {
    Bytes b;
    b.U16(0);  // version
    b.U16(0);  // offset to the items
    EncodeMenuItems(b, m.items);
    out.push_back(Encoded{4, m.name, m.language, b.Take()});
  }
  for (const auto& [language, table] : resources.strings) {
    std::map<uint16_t, std::vector<const std::u16string*>> blocks;
    for (const auto& [id, text] : table) {
      auto& block = blocks[static_cast<uint16_t>(id >> 4)];
      block.resize(16, nullptr);
      block[id & 15] = &text;
    }
    for (const auto& [block, texts] : blocks) {
      Bytes b;
      for (const std::u16string* text : texts) {
        b.U16(static_cast<uint16_t>(text ? text->size() : 0));
        if (text)
          for (char16_t c : *text) b.U16(static_cast<uint16_t>(c));
      }
      NameOrOrdinal name;
      name.isOrdinal = true;
      name.ordinal = static_cast<uint16_t>(block + 1);
      out.push_back(Encoded{6, name, language, b.Take()});
    }
  }
  return out;
}

}  // namespace rc
