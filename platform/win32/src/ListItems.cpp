/*
 * Does the positional edits and the circular search on the item vector. The positions returned let
 * a control keep its own current index in step.
 */
#include "ListItems.h"

#include "Controls.h"

namespace gm::win {

int ListItems::Add(const std::u16string& text, bool sorted) {
  size_t at = m_items.size();
  if (sorted) {
    // Passing over equal texts keeps them in order of arrival: "b" added to a, B, c lands at 2.
    at = 0;
    while (at < m_items.size() && CompareNoCase(m_items[at].text, text) <= 0) ++at;
  }
  m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), ListItem{text, 0, false});
  return static_cast<int>(at);
}

int ListItems::Insert(int index, const std::u16string& text) {
  if (index == -1) index = Count();
  if (index < 0 || index > Count()) return -1;
  m_items.insert(m_items.begin() + index, ListItem{text, 0, false});
  return index;
}

bool ListItems::Erase(int index) {
  if (!Valid(index)) return false;
  m_items.erase(m_items.begin() + index);
  return true;
}

int ListItems::Find(int startAfter, const std::u16string& text, bool exact) const {
  const int n = Count();
  if (n == 0) return -1;
  const int start = (startAfter < 0 || startAfter >= n) ? 0 : startAfter + 1;
  for (int k = 0; k < n; ++k) {
    // With 4 items and startAfter 2 the order is 3, 0, 1, 2; the starting item comes last, so a
    // sole match is found again.
    const int i = (start + k) % n;
    const std::u16string& item = m_items[static_cast<size_t>(i)].text;
    if (exact ? EqualsNoCase(item, text) : StartsWithNoCase(item, text)) return i;
  }
  return -1;
}

}  // namespace gm::win
