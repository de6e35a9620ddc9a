// The stored cells of a sheet: its rows in order, each with its cells in column order.
// A cell is found with one index where rows (cells) follow each other without gaps, as in
// a table, else with a binary search; reading a sheet in file order only appends.
#pragma once
#include <gm/xl/Cell.h>
#include <gm/xl/CellRef.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace gm::xl {

class CCellRows {
 public:
  struct Entry {
    int32_t col;
    CCell cell;
  };
  struct Row {
    int32_t row;
    std::vector<Entry> cells;  // by column, at least one
  };

  const CCell* Find(CellRef at) const;
  CCell* Find(CellRef at) { return const_cast<CCell*>(std::as_const(*this).Find(at)); }
  // The cell at `at`, added empty when the sheet did not hold it; second is true when added.
  // Adding invalidates pointers to other cells.
  std::pair<CCell*, bool> Emplace(CellRef at);

  bool empty() const { return m_rows.empty(); }
  size_t size() const { return m_count; }
  const std::vector<Row>& Rows() const { return m_rows; }

  // Iterates row by row as (CellRef key, cell) pairs, as a map keyed by CellRef::Key() would.
  class const_iterator {
   public:
    using value_type = std::pair<uint64_t, const CCell&>;
    const_iterator(const std::vector<Row>* rows, size_t row, size_t cell) : m_rows(rows), m_row(row), m_cell(cell) {}
    value_type operator*() const {
      const Row& row = (*m_rows)[m_row];
      return {CellRef{row.row, row.cells[m_cell].col}.Key(), row.cells[m_cell].cell};
    }
    const_iterator& operator++() {
      if (++m_cell == (*m_rows)[m_row].cells.size()) {
        ++m_row;
        m_cell = 0;
      }
      return *this;
    }
    bool operator==(const const_iterator& other) const { return m_row == other.m_row && m_cell == other.m_cell; }

   private:
    const std::vector<Row>* m_rows;
    size_t m_row;
    size_t m_cell;
  };
  const_iterator begin() const { return {&m_rows, 0, 0}; }
  const_iterator end() const { return {&m_rows, m_rows.size(), 0}; }

 private:
  std::vector<Row> m_rows;
  size_t m_count = 0;
};

}  // namespace gm::xl
