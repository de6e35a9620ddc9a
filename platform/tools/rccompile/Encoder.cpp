// Windows' binary forms: DLGTEMPLATEEX for dialogs, blocks of sixteen counted
// strings for string tables, the MENU template for menus, the icon and cursor groups
// with their images, bitmaps without their file header.
#include "Resources.h"

#include <windows.h>

#include <string>

namespace rc {
namespace {

// Grows a resource byte by byte in little-endian order, whatever the host's own order: U16(0x1234)
// appends 34 12.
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
  // The word 0xFFFF announces an ordinal; anything else is a null-terminated string. An empty name
  // is thus a single zero word, which in a dialog's header means no menu or the default class.
  void NameOrOrd(const NameOrOrdinal& n) {
    if (n.isOrdinal) {
      U16(0xFFFF);
      U16(n.ordinal);
    } else {
      Str(n.text);
    }
  }
  // Counts from the start of the buffer, so the buffer must hold the template from its first byte:
  // at 30 bytes, two zeros are added.
  void AlignDword() {
    while (m_bytes.size() % 4) U8(0);
  }
  std::vector<uint8_t> Take() { return std::move(m_bytes); }

 private:
  std::vector<uint8_t> m_bytes;
};

// Field order and widths follow DLGTEMPLATEEX, which has no field offsets: one field missing or of
// the wrong width shifts everything after it.
std::vector<uint8_t> EncodeDialog(const DialogDef& d) {
  Bytes b;
  // Version 1 and the signature 0xFFFF mark the extended template; the plain one begins with its
  // style.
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
  // Windows expects these fields just when the style includes DS_SETFONT, so hasFont has to agree
  // with d.style.
  if (d.hasFont) {
    b.U16(d.pointSize);
    b.U16(d.weight);
    b.U8(d.italic);
    b.U8(d.charset);
    b.Str(d.typeface);
  }
  for (const ControlDef& c : d.controls) {
    // Each control must begin on a DWORD boundary, and the strings before it can end on any even
    // offset.
    b.AlignDword();
    b.U32(c.helpId);
    b.U32(c.exStyle);
    b.U32(c.style);
    b.U16(static_cast<uint16_t>(c.x));
    b.U16(static_cast<uint16_t>(c.y));
    b.U16(static_cast<uint16_t>(c.cx));
    b.U16(static_cast<uint16_t>(c.cy));
    // The extended form has a 32-bit id, where the plain template has 16 bits.
    b.U32(c.id);
    b.NameOrOrd(c.windowClass);
    b.NameOrOrd(c.title);
    b.U16(0);  // no creation data
  }
  return b.Take();
}

// Writes the items depth first, a popup's children straight after its text. No count is stored:
// MF_END on the last item of each level tells the reader to go back up.
void EncodeMenuItems(Bytes& b, const std::vector<MenuItemDef>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItemDef& item = items[i];
    uint16_t option = item.flags;
    if (item.popup) option |= MF_POPUP;
    if (i + 1 == items.size()) option |= MF_END;
    b.U16(option);
    // Popups have no id word in the template, so writing one would shift the text after it.
    if (!item.popup) b.U16(item.separator ? 0 : item.id);
    b.Str(item.separator ? std::u16string() : item.text);
    if (item.popup) EncodeMenuItems(b, item.items);
  }
}

NameOrOrdinal Ordinal(uint16_t n) {
  NameOrOrdinal name;
  name.isOrdinal = true;
  name.ordinal = n;
  return name;
}

uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
// The top byte is widened before its shift, since a value of 128 or more would not fit a signed
// int.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// An .ico or .cur file: its images as RT_ICON or RT_CURSOR resources (numbered from
// nextImage on) and the group that lists them under the script's name.
void EncodeIconGroup(const FileResourceDef& f, bool cursor, uint16_t& nextImage, std::vector<Encoded>& out) {
  const std::vector<uint8_t>& b = f.bytes;
  const char* kind = cursor ? "cursor" : "icon";
  if (b.size() < 6 || Le16(b, 0) != 0 || Le16(b, 2) != (cursor ? 2 : 1) || Le16(b, 4) == 0)
    throw RcError(f.where, std::string("the file is not an ") + (cursor ? "cursor" : "icon") + " file");
  const uint16_t count = Le16(b, 4);
  // The header takes 6 bytes and each entry 16, so two images need at least 38 bytes. The entry
  // reads in the loop rely on this.
  if (b.size() < 6 + 16u * count) throw RcError(f.where, std::string("the ") + kind + " file's directory is cut short");
  Bytes group;
  group.U16(0);
  group.U16(cursor ? 2 : 1);
  group.U16(count);
  for (uint16_t i = 0; i < count; ++i) {
    const size_t entry = 6 + 16u * i;
    const uint32_t size = Le32(b, entry + 8), offset = Le32(b, entry + 12);
    // Testing the offset first keeps the subtraction from wrapping. With 100 bytes, offset 90 and
    // size 20, only 10 bytes remain and the file is refused.
    if (size == 0 || offset > b.size() || b.size() - offset < size)
      throw RcError(f.where, std::string("image ") + std::to_string(i + 1) + " of the " + kind + " file lies beyond its end");
    if (nextImage == 0xFFFF) throw RcError(f.where, "too many icon and cursor images");
    // The counter belongs to the caller and runs on across files, so icons and cursors share one
    // numbering and no image id repeats.
    const uint16_t id = nextImage++;
    Bytes image;
    const uint8_t width = b[entry], height = b[entry + 1];
    if (cursor) {
      // A cursor image begins with its hot spot, which the file keeps in the entry.
      image.U16(Le16(b, entry + 4));
      image.U16(Le16(b, entry + 6));
      // A stored 0 stands for 256, written out here because the cursor group has 16-bit sizes. The
      // height is doubled to cover the colour and mask parts: 32 becomes 64.
      group.U16(width ? width : 256);
      group.U16(static_cast<uint16_t>((height ? height : 256) * 2));
      group.U16(1);
      group.U16(0);
      // Includes the 4 bytes of hot spot put before the image.
      group.U32(size + 4);
    } else {
      // The icon group keeps sizes in one byte, so 0 for 256 is copied as it stands.
      group.U8(width);
      group.U8(height);
      group.U8(b[entry + 2]);
      group.U8(0);
      group.U16(Le16(b, entry + 4));
      group.U16(Le16(b, entry + 6));
      group.U32(size);
    }
    group.U16(id);
    for (uint32_t k = 0; k < size; ++k) image.U8(b[offset + k]);
    out.push_back(Encoded{Ordinal(cursor ? 1 : 3), Ordinal(id), f.language, image.Take()});
  }
  // The group gets the script's name, while its images are reached only through the ids listed in
  // it.
  out.push_back(Encoded{Ordinal(cursor ? 12 : 14), f.name, f.language, group.Take()});
}

}  // namespace

// Output order is dialogs, menus, string blocks, then files. A bad file throws RcError, and
// nothing is returned.
std::vector<Encoded> Encode(const ScriptResources& resources) {
  std::vector<Encoded> out;
  for (const DialogDef& d : resources.dialogs) out.push_back(Encoded{Ordinal(5), d.name, d.language, EncodeDialog(d)});
  for (const MenuDef& m : resources.menus) {
    Bytes b;
    b.U16(0);  // version
    b.U16(0);  // offset to the items
    EncodeMenuItems(b, m.items);
    out.push_back(Encoded{Ordinal(4), m.name, m.language, b.Take()});
  }
  for (const auto& [language, table] : resources.strings) {
    std::map<uint16_t, std::vector<const std::u16string*>> blocks;
    for (const auto& [id, text] : table) {
      // The id's upper 12 bits choose the block and its low 4 bits the slot: string 37 goes to
      // block 2, slot 5.
      auto& block = blocks[static_cast<uint16_t>(id >> 4)];
      block.resize(16, nullptr);
      block[id & 15] = &text;
    }
    for (const auto& [block, texts] : blocks) {
      Bytes b;
      // All sixteen slots are written, a missing string as length 0, since a reader finds a string
      // by skipping the counted ones before it. No terminator is stored.
      for (const std::u16string* text : texts) {
        b.U16(static_cast<uint16_t>(text ? text->size() : 0));
        if (text)
          for (char16_t c : *text) b.U16(static_cast<uint16_t>(c));
      }
      // Block resources are numbered from 1, so string 37 of block 2 is in resource 3.
      out.push_back(Encoded{Ordinal(6), Ordinal(static_cast<uint16_t>(block + 1)), language, b.Take()});
    }
  }
  uint16_t nextImage = 1;
  for (const FileResourceDef& f : resources.files) {
    // Types 1 and 3 are RT_CURSOR and RT_ICON. Such a file becomes several resources, the other
    // kinds exactly one.
    if (f.type.isOrdinal && (f.type.ordinal == 1 || f.type.ordinal == 3)) {
      EncodeIconGroup(f, f.type.ordinal == 1, nextImage, out);
    } else if (f.type.isOrdinal && f.type.ordinal == 2) {
      // A bitmap resource is the file without its 14-byte file header.
      if (f.bytes.size() < 14 + 12 || f.bytes[0] != 'B' || f.bytes[1] != 'M')
        throw RcError(f.where, "the file is not a bitmap file");
      out.push_back(Encoded{f.type, f.name, f.language, std::vector<uint8_t>(f.bytes.begin() + 14, f.bytes.end())});
    } else {
      out.push_back(Encoded{f.type, f.name, f.language, f.bytes});
    }
  }
  return out;
}

}  // namespace rc
