// One worksheet of the model: cells, column widths and row heights (in points as Excel
// reports them), merged areas, the sheet's view and its print settings.
#pragma once
#include <gm/xl/Cell.h>
#include <gm/xl/CellRef.h>
#include <gm/xl/CellRows.h>
#include <gm/xl/Constants.h>
#include <gm/xl/SheetEdits.h>
#include <gm/xl/StyleTable.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace gm::xl {

class CWorkbook;

struct CColumnInfo {
  int32_t first = 1;
  int32_t last = 1;
  double width = -1;  // characters, as stored; below 0: the sheet's default
  bool hidden = false;
  std::optional<uint32_t> style;
};

struct CRowInfo {
  double height = -1;  // points, as stored; below 0: the sheet's default
  bool hidden = false;
  std::optional<uint32_t> style;
};

struct CSheetView {
  int32_t zoom = 100;
  bool showGridlines = true;
  bool tabSelected = false;
  CellRef activeCell;
  std::vector<RangeRef> selection{RangeRef{}};
};

// The four sides of a cell that carry the lines of its borders.
enum class CellEdge : uint8_t { Left, Top, Right, Bottom };

// A run of a cell's text with the font it is drawn in.
struct CFontRun {
  uint32_t start = 0;
  uint32_t length = 0;
  CFont font;
};

class CWorksheet {
 public:
  CWorksheet(CWorkbook& workbook, std::u16string name);

  CWorkbook& Workbook() const { return m_workbook; }
  const std::u16string& Name() const { return m_name; }
  // False for chart sheets and other sheets without cells.
  bool IsWorksheet() const { return m_isWorksheet; }
  int32_t Visibility() const { return m_visibility; }
  void SetVisibility(int32_t visibility) { m_visibility = visibility; }

  // Cells. A cell that is not stored is empty and has its row's or column's format.
  const CCell* Find(CellRef cell) const;
  const CCellRows& Cells() const { return m_cells; }
  // From the first to the last cell that holds a value or a format; nothing for an empty sheet.
  std::optional<RangeRef> UsedRange() const;
  CCellValue Value(CellRef cell) const;
  // The value without the date and currency types (Range.Value2).
  CCellValue Value2(CellRef cell) const;
  // The text the cell shows, with its number format applied.
  std::u16string Text(CellRef cell) const;
  // "=" and the formula, else the constant as it would be typed; empty for an empty cell.
  std::u16string Formula(CellRef cell) const;
  bool HasFormula(CellRef cell) const;
  uint32_t FormatIndex(CellRef cell) const;
  const CCellFormat& Format(CellRef cell) const;
  const CFont& Font(CellRef cell) const;
  const CNumberFormat& NumberFormat(CellRef cell) const;
  // The runs of a rich-text cell, each with its font over the cell's; empty otherwise.
  std::vector<CFontRun> Runs(CellRef cell) const;
  // Those of them that hold any of the characters [start, start + length), in text order;
  // found by halving, so the cost does not grow with the number of the cell's runs.
  std::vector<CFontRun> Runs(CellRef cell, size_t start, size_t length) const;
  // The line Excel shows on a side of a cell: the cell's own, else the facing side of its
  // neighbour. Resolved for the used range (and the cells around it) at the first call
  // after the workbook was changed, then looked up.
  const CBorderLine& EdgeLine(CellRef cell, CellEdge edge) const;

  // Changes made by the user; they are written back on saving.
  void SetValue(CellRef cell, const CCellValue& value);
  // The formula with or without its "="; its result is unknown until it is calculated.
  void SetFormula(CellRef cell, std::u16string_view formula);
  void ClearContents(CellRef cell);
  const std::set<uint64_t>& ChangedCells() const { return m_changed; }

  // Formats, layout, comments and moves made through automation (WorksheetEdit.cpp),
  // written back on saving. Moves and merges that Excel refuses give false and why.
  void SetFormatIndex(CellRef cell, uint32_t style);
  void SetName(std::u16string name);
  void SetColumnWidth(int32_t col, double width);  // characters, as stored in the file
  void SetRowHeight(int32_t row, double points);   // below 0: the standard height
  void Merge(const RangeRef& area);                // unmerges the merged areas it overlaps
  // The cells of the area and those beyond it in its rows (right) or columns (down)
  // move by the area's size; formulas, merged areas, comments and row heights follow.
  bool InsertCells(const RangeRef& area, bool down, std::u16string& why);
  // The area's cells go; those beyond move up or left into their place.
  bool DeleteCells(const RangeRef& area, bool up, std::u16string& why);
  // Comments by cell key; an empty text is a comment without text.
  const std::map<uint64_t, std::u16string>& Comments() const;
  void SetComment(CellRef cell, const std::optional<std::u16string>& text);
  void RemoveHyperlinks(const RangeRef& area);
  const CSheetEdits& Edits() const { return m_edits; }
  // After saving: nothing is left to write.
  void MarkSaved();

  // Geometry in points, as Range.Width, Height, Left and Top report it; hidden columns
  // and rows are 0 wide or high.
  double ColumnWidth(int32_t col) const;
  double RowHeight(int32_t row) const;
  double ColumnLeft(int32_t col) const;
  double RowTop(int32_t row) const;
  double StandardWidth() const;   // points of a column without a width of its own
  double StandardHeight() const;  // points of a row without a height of its own

  const std::vector<RangeRef>& MergedRanges() const { return m_merges; }
  // The merged area that holds the cell, else the cell itself.
  RangeRef MergeArea(CellRef cell) const;

  CSheetView& View() { return m_view; }
  const CSheetView& View() const { return m_view; }
  bool PrintGridlines() const { return m_printGridlines; }
  // The areas of the sheet's print area (empty when none), and its text as PageSetup
  // reports it ("$A$1:$D$20", areas joined by ",").
  std::vector<RangeRef> PrintArea() const;
  std::u16string PrintAreaText() const;

  // Package parts, for the readers of conditional formats and drawings.
  const std::string& PartName() const { return m_partName; }
  const std::string& DrawingPart() const { return m_drawingPart; }

 private:
  friend class CSheetReader;
  friend class CWorkbookReader;
  friend class CWorkbook;
  friend class CWorkbookSaver;

  const CColumnInfo* Column(int32_t col) const;
  double ColumnPixels(int32_t col) const;
  double DefaultColumnPixels() const;
  void BuildIndexes();
  CCell& Touch(CellRef cell);
  const CBorderLine& ResolveEdge(CellRef cell, CellEdge edge) const;
  void ResolveEdges() const;
  // Moves cells, merged areas, comments, row heights and the references to them.
  bool ApplyMove(const CCellMove& move, std::u16string& why);

  CWorkbook& m_workbook;
  std::u16string m_name;
  bool m_isWorksheet = true;
  int32_t m_visibility = xlSheetVisible;
  std::string m_partName;
  std::string m_drawingPart;
  CCellRows m_cells;
  std::vector<CColumnInfo> m_columns;  // sorted, not overlapping
  std::map<int32_t, CRowInfo> m_rows;
  double m_defaultColumnWidth = -1;  // characters, when the sheet gives one
  int32_t m_baseColumnWidth = 8;
  double m_defaultRowHeight = -1;    // points, when the sheet gives one
  bool m_rowsHiddenByDefault = false;
  std::vector<RangeRef> m_merges;
  std::map<int32_t, std::vector<size_t>> m_mergesByRow;
  std::vector<size_t> m_tallMerges;  // merged areas too tall for the row index
  std::vector<std::pair<int32_t, double>> m_rowOffsets;  // rows with their own height: row, points beyond the default before it
  CSheetView m_view;
  bool m_printGridlines = false;
  std::set<uint64_t> m_changed;
  // Per cell of `area`, row by row, per edge: the border (index << 2) and which of its
  // sides (a CellEdge) is the line shown. Empty for a sheet too sparse to be worth it.
  struct CEdgeTable {
    bool resolved = false;
    uint64_t changeCount = 0;
    RangeRef area;
    std::vector<uint32_t> codes;
  };
  mutable CEdgeTable m_edges;
  mutable CSheetEdits m_edits;
};

}  // namespace gm::xl
