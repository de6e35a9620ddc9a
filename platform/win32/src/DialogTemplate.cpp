/*
 * Turns the packed bytes of an extended dialog template into a DialogTemplate. A Reader walks the
 * bytes once from front to back, and each read either advances past a whole field or reports
 * failure. ParseDialogTemplate chains the reads in the order the format stores them, so reordering
 * them would misread all later fields. The first failure ends the parse.
 */
#include "DialogTemplate.h"

#include <cstring>
#include <limits>

namespace gm::win {
namespace {

class Reader {
 public:
  Reader(const BYTE* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

  template <class T>
  bool Read(T& value) {
    if (!Have(sizeof(T))) return false;
    std::memcpy(&value, m_bytes + m_pos, sizeof(T));
    m_pos += sizeof(T);
    return true;
  }

  bool ReadString(std::u16string& text) {
    text.clear();
    for (;;) {
      WORD c = 0;
      if (!Read(c)) return false;
      if (c == 0) return true;
      text += static_cast<char16_t>(c);
    }
  }

  // The first word decides the form: 0 is an empty field, 0xFFFF announces an ordinal in the next
  // word, and another value is already the name's first character.
  bool ReadNameOrOrdinal(NameOrOrdinal& value) {
    WORD first = 0;
    if (!Read(first)) return false;
    value = NameOrOrdinal{};
    if (first == 0) return true;
    if (first == 0xFFFF) {
      WORD ordinal = 0;
      if (!Read(ordinal)) return false;
      value.ordinal = ordinal;
      return true;
    }
    value.name = static_cast<char16_t>(first);
    std::u16string rest;
    if (!ReadString(rest)) return false;
    value.name += rest;
    return true;
  }

  bool ReadBytes(std::vector<BYTE>& out, size_t n) {
    if (!Have(n)) return false;
    out.assign(m_bytes + m_pos, m_bytes + m_pos + n);
    m_pos += n;
    return true;
  }

  bool AlignDword() {
    // Rounds the offset from the template's start up to a multiple of 4, so 41 becomes 44 and 44
    // stays.
    const size_t aligned = (m_pos + 3) & ~static_cast<size_t>(3);
    if (aligned > m_size) return false;
    m_pos = aligned;
    return true;
  }

 private:
  // Compares by subtraction because m_pos + n could wrap around for a large n.
  bool Have(size_t n) const { return n <= m_size && m_pos <= m_size - n; }

  const BYTE* m_bytes;
  size_t m_size;
  size_t m_pos = 0;
};

}  // namespace

bool ParseDialogTemplate(const BYTE* bytes, size_t size, DialogTemplate& out) {
  if (!bytes) return false;
  Reader r(bytes, size ? size : std::numeric_limits<size_t>::max());
  WORD version = 0, signature = 0, count = 0;
  if (!r.Read(version) || !r.Read(signature) || version != 1 || signature != 0xFFFF) return false;
  // Old contents are dropped here; a later failure leaves out partly filled.
  out = DialogTemplate{};
  if (!r.Read(out.helpId) || !r.Read(out.exStyle) || !r.Read(out.style) || !r.Read(count) || !r.Read(out.x) ||
      !r.Read(out.y) || !r.Read(out.cx) || !r.Read(out.cy) || !r.ReadNameOrOrdinal(out.menu) ||
      !r.ReadNameOrOrdinal(out.windowClass) || !r.ReadString(out.title))
    return false;
  if (out.style & (DS_SETFONT | DS_SHELLFONT)) {
    out.hasFont = true;
    if (!r.Read(out.pointSize) || !r.Read(out.weight) || !r.Read(out.italic) || !r.Read(out.charset) ||
        !r.ReadString(out.typeface))
      return false;
  }
  for (WORD i = 0; i < count; ++i) {
    DialogItem item;
    WORD extraCount = 0;
    // Items start on DWORD boundaries, while the strings and extra bytes before them may end
    // anywhere.
    if (!r.AlignDword() || !r.Read(item.helpId) || !r.Read(item.exStyle) || !r.Read(item.style) || !r.Read(item.x) ||
        !r.Read(item.y) || !r.Read(item.cx) || !r.Read(item.cy) || !r.Read(item.id) ||
        !r.ReadNameOrOrdinal(item.windowClass) || !r.ReadNameOrOrdinal(item.title) || !r.Read(extraCount) ||
        !r.ReadBytes(item.extra, extraCount))
      return false;
    out.items.push_back(std::move(item));
  }
  return true;
}

}  // namespace gm::win
