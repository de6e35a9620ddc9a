// A table: rows and columns of cells that hold texts, shown by the anonymous block it
// references, as a block reference shows its block. Rows and columns count from 0; the
// cells are kept row by row, as files keep them.
//
// Of a cell this host models its type and its text; every other group of a cell (its
// flags, its value section, its overrides) and the table's overrides after the last cell
// are kept as read, in their order, and written back, so that a table another program
// wrote is saved as it came, with only the texts set here changed.
#pragma once
#include <dbents.h>

#include <string>
#include <vector>

class AcDbTable : public AcDbBlockReference {
  ACRX_DECLARE_MEMBERS(AcDbTable);

 public:
  enum CellType { kUnknownCell = 0, kTextCell = 1, kBlockCell = 2 };

  AcDbTable();

  Adesk::UInt32 numRows() const { return static_cast<Adesk::UInt32>(m_rowHeights.size()); }
  Adesk::UInt32 numColumns() const { return static_cast<Adesk::UInt32>(m_columnWidths.size()); }
  // Every cell becomes an empty text cell, every row kDefaultRowHeight high and every
  // column kDefaultColumnWidth wide. eInvalidInput for fewer than one row or column.
  Acad::ErrorStatus setSize(int nRows, int nCols);
  static constexpr double kDefaultRowHeight = 1.0;
  static constexpr double kDefaultColumnWidth = 2.5;

  // 0 for a row or column outside the table.
  double rowHeight(int row) const;
  double columnWidth(int col) const;
  // eInvalidInput for a row or column outside the table, or a size that is not positive.
  Acad::ErrorStatus setRowHeight(int row, double height);
  Acad::ErrorStatus setColumnWidth(int col, double width);

  CellType cellType(int row, int col) const;
  // A malloc'ed copy of the cell's text (acutDelString), with its format codes; empty
  // for a block cell; null for a cell outside the table.
  ACHAR* textString(int row, int col) const;
  // eInvalidInput for a cell outside the table, eNotApplicable for a block cell.
  Acad::ErrorStatus setTextString(int row, int col, const ACHAR* pszText);

  AcDbObjectId tableStyle() const { return m_styleId; }
  AcGeVector3d direction() const { return m_direction; }

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

  // A group of a cell, or of the table after its last cell, as read.
  struct Group {
    int code = 0;
    std::string raw;        // the value as read, for all but texts and references
    std::u16string text;    // the texts of a cell (1, 2, 3, 302, 303)
    AcDbObjectId id;        // references (330-369)
  };

 protected:
  void getHardReferenceIds(AcDbObjectIdArray& ids) const override;
  // A table appended without a block gets an empty anonymous "*T" block of its own, so
  // that it can be saved and read back.
  Acad::ErrorStatus subAddedToDatabase(AcDbDatabase* pDb) override;

 private:
  // The groups of one cell, from its type (171) on.
  using Cell = std::vector<Group>;
  const Cell* cellAt(int row, int col) const;

  int m_version = 0;
  AcDbObjectId m_styleId;
  AcGeVector3d m_direction = AcGeVector3d::kXAxis;
  long long m_valueFlags = 0;  // an unsigned 32-bit value
  int m_overrideFlags[4] = {0, 0, 0, 0};  // 93 to 96
  std::vector<double> m_rowHeights;
  std::vector<double> m_columnWidths;
  std::vector<Cell> m_cells;
};
