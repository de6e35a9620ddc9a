#include <gm/xl/CellRows.h>

#include <algorithm>

namespace gm::xl {
namespace {

// The element keyed `key` of a vector sorted by key: first where the keys run without gaps
// from the front, else by binary search; null when absent.
template <typename Item, typename KeyOf>
const Item* Lookup(const std::vector<Item>& items, int32_t key, KeyOf keyOf) {
  if (items.empty()) return nullptr;
  const int64_t guess = int64_t{key} - keyOf(items.front());
  if (guess >= 0 && static_cast<uint64_t>(guess) < items.size() && keyOf(items[static_cast<size_t>(guess)]) == key)
    return &items[static_cast<size_t>(guess)];
  auto it = std::lower_bound(items.begin(), items.end(), key, [&](const Item& item, int32_t k) { return keyOf(item) < k; });
  return it != items.end() && keyOf(*it) == key ? &*it : nullptr;
}

// Where an element keyed `key` belongs; appending is the common case.
template <typename Item, typename KeyOf>
typename std::vector<Item>::iterator Place(std::vector<Item>& items, int32_t key, KeyOf keyOf) {
  if (items.empty() || keyOf(items.back()) < key) return items.end();
  if (keyOf(items.back()) == key) return items.end() - 1;
  return std::lower_bound(items.begin(), items.end(), key, [&](const Item& item, int32_t k) { return keyOf(item) < k; });
}

constexpr auto RowKey = [](const CCellRows::Row& row) { return row.row; };
constexpr auto ColumnKey = [](const CCellRows::Entry& entry) { return entry.col; };

}  // namespace

const CCell* CCellRows::Find(CellRef at) const {
  const Row* row = Lookup(m_rows, at.row, RowKey);
  if (!row) return nullptr;
  const Entry* entry = Lookup(row->cells, at.col, ColumnKey);
  return entry ? &entry->cell : nullptr;
}

std::pair<CCell*, bool> CCellRows::Emplace(CellRef at) {
  auto row = Place(m_rows, at.row, RowKey);
  if (row == m_rows.end() || row->row != at.row) row = m_rows.insert(row, Row{at.row, {}});
  auto entry = Place(row->cells, at.col, ColumnKey);
  if (entry != row->cells.end() && entry->col == at.col) return {&entry->cell, false};
  entry = row->cells.insert(entry, Entry{at.col, CCell{}});
  ++m_count;
  return {&entry->cell, true};
}

}  // namespace gm::xl
