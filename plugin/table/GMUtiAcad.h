// The renderer that draws a table model into a block: cell layout preparation,
// fills, hatch patterns and colours, and the border lines with their drawing and
// joining. Static members only.
//
// Block geometry: the origin is the top-left corner of the imported area; a cell's
// top-left corner lies at (Left, -Top), so down in the worksheet is negative y.
#pragma once
#include "CGridLineCollections.h"
#include "CGridmere.h"

#include <dbmain.h>
#include <dbmtext.h>

class AcDbWipeout;

class CGMUtiAcad {
 public:
  virtual ~CGMUtiAcad();

  // Cell layout. Centre-across-selection runs become merge areas of one row (the
  // text cell and the empty cells after it); inside every merge area only the first
  // cell keeps text and diagonals, and the edges between its cells lose their borders.
  static void ApplyCenterAcrossSelection(CGridmere& table);
  static void PrepareMergeArea(CGridCell& cell);
  // The merge-area step for every cell of the table, row by row, left to right.
  static void PrepareMergeAreas(CGridmere& table);
  // Both steps over the table: centre-across runs, then every cell's merge area.
  static void PrepareLayout(CGridmere& table);
  // The cell passes, as ImportObj allows: every fill; every text, with long texts over
  // empty neighbours; then per cell its pattern and its diagonals up and down.
  static void DrawCells(CGridmere& table, AcDbObjectId blockId);
  // MergeArea differs from Address (ignoring case); an empty MergeArea is no area.
  static bool IsMerged(const CGridCell& cell);
  // The cell that draws the fill, pattern, text and diagonals of what it covers:
  // an unmerged cell, or the first cell of its merge area.
  static bool IsDrawingCell(const CGridCell& cell);
  // The bottom-right cell of the merge area that the cell at row j, column k starts,
  // as far as the area was imported; the cell itself when it is not merged. Its
  // right and bottom borders are the area's, as the first cell's top and left are.
  static const CGridCell& MergeAreaLastCell(const CGridmere& table, int j, int k);

  // Border kinds; their sums tell which kinds meet at a corner.
  enum { kBorderNone = 0, kBorderSingle = 1, kBorderDouble = 4 };
  // None for an empty linetype, double for "Double", single otherwise.
  static int GetBorderKind(const CGridBorder& border);
  // The kind of the cell's border by Excel's index: diagonal down 5, diagonal up 6,
  // left 7, top 8, bottom 9, right 10; none for any other index.
  static int GetBorderKind(const CGridCell& cell, int nExcelBorder);

  // Colours. RGB values are Excel's 0x00BBGGRR.
  // Palette index 1..255 nearest to the colour; greys match greys only.
  static int NearestColorIndex(int nRGB);
  // The border colour by LineClrOpt; in colour mode 2 the width becomes 0.
  static AcCmColor GetBorderColor(int nRGB, double& dWidth);
  static void ApplyBorderColor(AcDbEntity* pEntity, int nRGB, double& dWidth);
  // The text colour by TextClrOpt.
  static AcCmColor GetTextColor(int nRGB, bool bBold);
  static void ApplyTextColor(AcDbEntity* pEntity, int nRGB, bool bBold);
  // Fill and pattern colours; FillColorByLayer makes both ByLayer.
  static AcCmColor GetFillColor(int nRGB);
  static AcCmColor GetPatternColor(int nRGB);

  // Fill as a solid and pattern as a hatch over the cell at row j, column k (or its
  // merge area), grown to the outer stroke of double borders. False when nothing
  // was drawn.
  static bool DrawFill(const CGridmere& table, int j, int k, AcDbObjectId blockId);
  static bool DrawPattern(const CGridmere& table, int j, int k, AcDbObjectId blockId);
  // A wipeout over the rectangle that runs width to the right and height down from the
  // corner, appended to the block and left open for write for the caller to close;
  // null, with "\nCannot add the wipeout.", when the block does not take it.
  static AcDbWipeout* AddRectangleWipeout(AcDbObjectId blockId, const AcGePoint3d& corner, double dWidth,
                                          double dHeight);

  // Border lines. Collecting changes the table: short rows are padded, an edge
  // column and an edge row are appended, and cell borders are replaced by winning
  // neighbour borders.
  static void CollectBorders(CGridmere& table, CGridLineCollections& collections);
  // Adds the left and top lines of cell (j, k); missing neighbours are empty cells.
  static bool AddCellBorders(CGridLineCollections& collections, int j, int k, CGridCell& cell,
                             const CGridCell& left, const CGridCell& right, const CGridCell& upper,
                             const CGridCell& lower);
  // Whether the neighbour's border replaces the cell's across hidden columns or rows.
  static bool LeftNeighbourWins(const CGridCell& cell, const CGridCell& left);
  static bool UpperNeighbourWins(const CGridCell& cell, const CGridCell& upper);
  // Whether the border between a and its left neighbour b leans with a text angle.
  static bool SlantsWith(const CGridCell& a, const CGridCell& b);

  // Border drawing: lines (BorderObjOpt not 0) or constant-width polylines; width
  // polylines that touch are joined and brought to the top of the draw order.
  static bool DrawBorders(CGridmere& table, AcDbObjectId blockId);
  static AcDbObjectIdArray JoinWidthPolylines(AcDbObjectId blockId, const AcDbObjectIdArray& polylineIds);
  // The diagonals of the cell at row j, column k over the cell or its merge area;
  // in polyline mode their ends are pulled in by the borders they meet.
  static bool DrawDiagonalDown(const CGridmere& table, int j, int k, AcDbObjectId blockId);
  static bool DrawDiagonalUp(const CGridmere& table, int j, int k, AcDbObjectId blockId);
  // The linetypes of the dashed border styles, from "default.lin".
  static void LoadBorderLinetypes();

  // Cell texts. DrawText draws the cell's text as an MText in the block (exploded into
  // single-line texts in font-map mode when TextObjOpt is 1); true when a text was drawn.
  // extents receive the text's box only for a horizontal, unwrapped, unmerged text wider
  // than its cell; a caller with no use for them passes bMayOverflow false and the text
  // is not measured. Vertical texts and wrapped texts change the cell's Text.
  static bool DrawText(CGridCell& cell, AcDbObjectId blockId, AcDbExtents& extents, bool bMayOverflow = true);
  // The options of the cell texts that the table's settings do not hold, read from the
  // registry once for a pass over many texts.
  struct TextOptions {
    bool bBoldLineWeight = false;
    AcDb::LineWeight boldLineWeight = AcDb::kLnWtByLayer;
    bool bShift = false;
    CString strShiftChars;
    double dShiftPoints = 0;
    static TextOptions Read();
  };
  static bool DrawText(CGridCell& cell, AcDbObjectId blockId, AcDbExtents& extents, bool bMayOverflow,
                       const TextOptions& options);
  // The text pass over the table: every cell's text, and, for a text that runs over its
  // cell, the vertical borders it crosses into empty unmerged neighbours are emptied.
  static void DrawCellTexts(CGridmere& table, AcDbObjectId blockId);
  // A worksheet formula for a cell of a host table. The block is the worksheet range the
  // table shows: nRows x nCols cells from row nFirstRow, column nFirstCol (1-based, as
  // Excel counts). A reference to a cell of the block ("B7", "$B$7", "$B7", "B$7") moves
  // with the block, its first cell becoming the table's "A1", and keeps its "$" marks; a
  // range ("B7:C9") moves when both its ends lie in the block. Everything else stays as
  // written: references outside the block, references to another sheet, function names
  // ("LOG10("), names, numbers, strings and the formula's own spaces. The new formula
  // goes to strRewritten, and into the table's cell (row, col, from 0) when that cell
  // shows "####", or shows a "#" while the new formula has none: true when it was written.
  static bool RewriteFormulaForTable(LPCTSTR pszFormula, int nFirstRow, int nFirstCol, int nRows, int nCols,
                                     AcDbObjectId tableId, int nRow, int nCol, CString& strRewritten);
  // The length of the unit of an escaped cell text at nPos: one character (a surrogate
  // pair is one), or an escape "\\", "\{", "\}" or "\U+XXXX".
  static int GetTextUnitLength(const CString& strText, int nPos);

  // Placement of an appended MText (open for write) in its cell from the insertion
  // point (the cell's top-left corner): horizontal (and vertical letters), rotated by
  // 90 degrees up or down, or at any other angle. Wrapping cells are fitted first.
  static void PlaceHorizontalText(CGridCell& cell, AcDbMText* pMText, AcGePoint3d point, LPCTSTR pszPrefix,
                                  LPCTSTR pszUnderline);
  static void PlaceVerticalText(CGridCell& cell, AcDbMText* pMText, AcGePoint3d point, LPCTSTR pszPrefix,
                                LPCTSTR pszUnderline);
  static void PlaceAngledText(CGridCell& cell, AcDbMText* pMText, AcGePoint3d point, LPCTSTR pszPrefix,
                              LPCTSTR pszUnderline);
  // Breaks the words of the cell's Text that are wider than the available width with
  // "\P" (moving the runs behind each break), stores the result in the cell and sets the
  // MText's width. Nothing happens for an empty text or when no width is available.
  static void FitTextWidth(CGridCell& cell, AcDbMText* pMText, LPCTSTR pszPrefix, LPCTSTR pszUnderline, bool bRotated,
                           double dAngle);
  // The MText contents of the characters nStart..nEnd of a cell text: with the runs'
  // codes when the font has runs and a prefix is given, otherwise the prefix and the text.
  static CString BuildCellContents(const CGridCell& cell, const CString& strText, int nStart, int nEnd,
                                   LPCTSTR pszPrefix, LPCTSTR pszUnderline);
};
