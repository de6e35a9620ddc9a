// The item list shared by combo boxes and list boxes: texts with item data, kept
// sorted when the control's style asks for it, and the searches both offer.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace gm::win {

struct ListItem {
  std::u16string text;
  LPARAM data = 0;
  bool selected = false;  // multiple-selection list boxes
};

class ListItems {
 public:
  // Where AddString puts the text: the end, or its sorted place (case-insensitive,
  // after equal texts).
  int Add(const std::u16string& text, bool sorted);
  // -1 appends; an index beyond the end fails with -1.
  int Insert(int index, const std::u16string& text);
  bool Erase(int index);
  void Clear() { m_items.clear(); }
  int Count() const { return static_cast<int>(m_items.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  ListItem& operator[](int index) { return m_items[static_cast<size_t>(index)]; }
  const ListItem& operator[](int index) const { return m_items[static_cast<size_t>(index)]; }
  // The first item after startAfter (-1: from the start), wrapping around, whose text
  // begins with (or, exact, equals) the text, without regard to case; -1 when none.
  int Find(int startAfter, const std::u16string& text, bool exact) const;

 private:
  std::vector<ListItem> m_items;
};

}  // namespace gm::win
