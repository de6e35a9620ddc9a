// The sheet's cell storage (rows of cells) and the borders resolved once per sheet.
#include "XlsxFixtures.h"

#include <gm/xl/CellRows.h>
#include <gm/xl/Workbook.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace gm::xl;

namespace {

std::string Name(CellRef cell) { return std::to_string(cell.row) + "," + std::to_string(cell.col); }

}  // namespace

TEST(CellRows, KeepsCellsInRowMajorOrderWhateverTheOrderOfAdding) {
  // Rows and columns with gaps, added out of order, some twice.
  const std::vector<CellRef> added = {{5, 4}, {3, 2}, {5, 1}, {7, 9}, {3, 2}, {1, 16384}, {5, 3}, {1048576, 1}, {5, 4}};
  CCellRows rows;
  std::vector<uint64_t> keys;
  for (CellRef cell : added) {
    auto [stored, isNew] = rows.Emplace(cell);
    const bool seen = std::find(keys.begin(), keys.end(), cell.Key()) != keys.end();
    EXPECT_EQ(isNew, !seen) << Name(cell);
    if (isNew) {
      stored->number = static_cast<double>(cell.Key());
      keys.push_back(cell.Key());
    }
  }
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(rows.size(), keys.size());
  std::vector<uint64_t> iterated;
  for (const auto& [key, cell] : rows) {
    iterated.push_back(key);
    EXPECT_EQ(cell.number, static_cast<double>(key)) << "each key with its own cell";
  }
  EXPECT_EQ(iterated, keys);
  for (uint64_t key : keys) {
    const CCell* found = rows.Find(CellRef::FromKey(key));
    ASSERT_NE(found, nullptr) << Name(CellRef::FromKey(key));
    EXPECT_EQ(found->number, static_cast<double>(key));
  }
  for (CellRef absent : {CellRef{5, 2}, CellRef{4, 4}, CellRef{1, 1}, CellRef{7, 8}, CellRef{8, 9}, CellRef{1048576, 2}})
    EXPECT_EQ(rows.Find(absent), nullptr) << Name(absent);
}

TEST(CellRows, FindsCellsOfADenseTableAndOfOneWithGaps) {
  CCellRows dense, gaps;
  for (int32_t row = 2; row <= 40; ++row)
    for (int32_t col = 3; col <= 12; ++col) {
      dense.Emplace({row, col}).first->number = row * 100 + col;
      if (row % 3 && col % 4) gaps.Emplace({row, col}).first->number = row * 100 + col;
    }
  for (int32_t row = 1; row <= 41; ++row)
    for (int32_t col = 1; col <= 13; ++col) {
      const bool inside = row >= 2 && row <= 40 && col >= 3 && col <= 12;
      const CCell* d = dense.Find({row, col});
      const CCell* g = gaps.Find({row, col});
      ASSERT_EQ(d != nullptr, inside) << Name({row, col});
      ASSERT_EQ(g != nullptr, inside && row % 3 && col % 4) << Name({row, col});
      if (d) {
        EXPECT_EQ(d->number, row * 100 + col);
      }
      if (g) {
        EXPECT_EQ(g->number, row * 100 + col);
      }
    }
}

// The lines shown on each side of the cells around the merged area B2:D3 (a medium frame)
// are the same whether the sheet resolves them as a table or, once a far cell makes the
// sheet too sparse for one, cell by cell; a change to the sheet is seen at once.
TEST(ResolvedBorders, TableAndCellByCellAgreeAndFollowChanges) {
  auto book = xltest::OpenFixture("merged.xlsx");
  CWorksheet& sheet = book->Sheet(0);
  auto snapshot = [&] {
    std::vector<int32_t> styles;
    for (int32_t row = 1; row <= 6; ++row)
      for (int32_t col = 1; col <= 7; ++col)
        for (CellEdge edge : {CellEdge::Left, CellEdge::Top, CellEdge::Right, CellEdge::Bottom})
          styles.push_back(sheet.EdgeLine({row, col}, edge).lineStyle * 100 + sheet.EdgeLine({row, col}, edge).weight);
    return styles;
  };
  const std::vector<int32_t> asTable = snapshot();
  struct Case {
    CellRef cell;
    CellEdge edge;
    int32_t lineStyle;
  } cases[] = {
      {{2, 2}, CellEdge::Top, xlContinuous},   {{2, 2}, CellEdge::Left, xlContinuous},
      {{3, 4}, CellEdge::Right, xlContinuous}, {{3, 4}, CellEdge::Bottom, xlContinuous},
      {{2, 1}, CellEdge::Right, xlContinuous},  // the neighbour's left line
      {{3, 5}, CellEdge::Left, xlContinuous},   {{1, 2}, CellEdge::Bottom, xlContinuous},
      {{4, 3}, CellEdge::Top, xlContinuous},    {{1, 1}, CellEdge::Bottom, xlLineStyleNone},
      {{1, 1}, CellEdge::Top, xlLineStyleNone},  // the sheet's first row: nothing above
  };
  for (const Case& c : cases)
    EXPECT_EQ(sheet.EdgeLine(c.cell, c.edge).lineStyle, c.lineStyle) << Name(c.cell) << " edge " << static_cast<int>(c.edge);

  sheet.SetValue({kMaxRows, kMaxColumns}, {CCellValue::Type::Double, 1, {}});
  EXPECT_EQ(snapshot(), asTable) << "cell by cell, the same lines";
  EXPECT_EQ(sheet.EdgeLine({kMaxRows, kMaxColumns}, CellEdge::Bottom).lineStyle, xlLineStyleNone);
}
