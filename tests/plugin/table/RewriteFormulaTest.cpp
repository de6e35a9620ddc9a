// Worksheet formulas moved into a cell of a host table: references to the cells the table
// shows move to the table's rows and columns, and the cell takes the formula only while
// it shows a "#".
#include "GridFixture.h"

#include <dbtable.h>

using namespace gridtest;

namespace {

// Passes worksheet formulas to CGMUtiAcad::RewriteFormulaForTable together with a block (first
// row, first column, rows, columns) and a target cell in a real table. Two results are checked
// apart: the rewritten text, which is produced even when the cell refuses it or cannot be reached,
// and whether the cell took that text. NewTable builds the table and Shown reads a cell back
// afterwards.
class RewriteFormula : public GridTest {
 protected:
  // A 2 x 3 table in model space whose cells show the texts given row by row.
  static AcDbObjectId NewTable(std::initializer_list<const ACHAR*> texts) {
    auto* pTable = new AcDbTable;
    EXPECT_EQ(pTable->setSize(2, 3), Acad::eOk);
    int i = 0;
    for (const ACHAR* pszText : texts) {
      // Row by row in threes: the fifth text has i = 4 and lands in row 1, column 1. Cells past
      // the end of the list get no text.
      EXPECT_EQ(pTable->setTextString(i / 3, i % 3, pszText), Acad::eOk);
      ++i;
    }
    return CUtiFunc::AppendEntityById(pTable);
  }

  static std::string Shown(AcDbObjectId tableId, int row, int col) {
    AcDbTable* pTable = nullptr;
    EXPECT_EQ(acdbOpenObject(pTable, tableId, AcDb::kForRead), Acad::eOk);
    // EXPECT_EQ lets the test run on after a failed open, so the null pointer has to be caught
    // here.
    if (!pTable) return "";
    ACHAR* pszText = pTable->textString(row, col);
    pTable->close();
    // textString hands over an allocated string, so it is copied before acutDelString frees it.
    const std::string text = U8(pszText);
    acutDelString(pszText);
    return text;
  }
};

// A reference moves up by firstRow - 1 and left by firstCol - 1, keeping its $ signs: with first
// row 3 and first column 2, C4 becomes B2.
TEST_F(RewriteFormula, ReferencesInsideTheBlockMoveToTheTablesFirstRowAndColumn) {
  // The block B3:D6 (first row 3, first column 2, 4 x 3 cells) is the table's A1:C4.
  const struct {
    const char* name;
    const ACHAR* formula;
    const char* rewritten;
    // Cases that give four more values replace this block. With 2, 2 the shift is one row and one
    // column, so B3 becomes A2 and LOG10 becomes LOF9.
    int firstRow = 3, firstCol = 2, rows = 4, cols = 3;
  } cases[] = {
      {"relative", u"=B3+C4", "=A1+B2"},
      {"absolute", u"=$B$3*$D$6", "=$A$1*$C$4"},
      {"mixed", u"=$C3-D$5/C$6", "=$B1-C$3/B$4"},
      {"a range inside", u"=SUM(B3:D6)", "=SUM(A1:C4)"},
      {"a range reaching outside stays whole", u"=SUM(B3:E6)+B3", "=SUM(B3:E6)+A1"},
      {"outside the block", u"=A3+E3+B2+B7+XFD1048576", "=A3+E3+B2+B7+XFD1048576"},
      {"strings keep their operators", u"=\"B3+C4 (D5)\"&B3&\"\"\"C4\"\"\"", "=\"B3+C4 (D5)\"&A1&\"\"\"C4\"\"\""},
      {"the formula's own spaces", u"= B3 +  C4 * (D5 )", "= A1 +  B2 * (C3 )"},
      {"an intersection", u"=SUM(B3:C4 C4:D5)", "=SUM(A1:B2 B2:C3)"},
      {"other sheets", u"=Sheet2!B3+'My Sheet'!C4:D5+B3+[Book.xlsx]S!C4", "=Sheet2!B3+'My Sheet'!C4:D5+A1+[Book.xlsx]S!C4"},
      {"names, numbers and errors", u"=TAX_RATE*B3+1E+3-C4.5+#REF!+B3B", "=TAX_RATE*A1+1E+3-C4.5+#REF!+B3B"},
      // LOG10 is the cell in column LOG, row 10, when not followed by a bracket.
      {"a function named like a cell", u"=LOG10(B3)+LOG10", "=LOG10(A2)+LOF9", 2, 2, 100, 16383},
      {"a block at the sheet's corner", u"=A1+B2", "=A1+B2", 1, 1, 5, 5},
      {"no formula", u"", ""},
  };
  const AcDbObjectId tableId = NewTable({u"####"});
  for (const auto& c : cases) {
    CString strRewritten;
    // The target cell 1, 1 was given no text, so it shows no "#" and the cases can share one
    // table.
    CGMUtiAcad::RewriteFormulaForTable(c.formula, c.firstRow, c.firstCol, c.rows, c.cols, tableId, 1, 1, strRewritten);
    EXPECT_EQ(U8(strRewritten), c.rewritten) << c.name;
  }
}

TEST_F(RewriteFormula, TheCellTakesTheFormulaOnlyWhileItShowsAHash) {
  const struct {
    const char* name;
    const ACHAR* shown;
    const ACHAR* formula;
    bool written;
  } cases[] = {
      {"a cell too narrow for its value", u"####", u"=B3*2", true},
      {"\"####\" even for a formula with a hash", u"####", u"=#REF!+B3", true},
      {"an error value", u"#DIV/0!", u"=B3/C3", true},
      {"an error value and a formula with a hash", u"#DIV/0!", u"=#N/A", false},
      {"a value", u"12.5", u"=B3*2", false},
      {"an empty cell", u"", u"=B3*2", false},
  };
  for (const auto& c : cases) {
    // c.shown is the fifth text and so fills cell 1, 1, the target; its neighbours hold known
    // letters.
    const AcDbObjectId tableId = NewTable({u"a", u"b", u"c", u"d", c.shown, u"f"});
    CString strRewritten;
    EXPECT_EQ(CGMUtiAcad::RewriteFormulaForTable(c.formula, 3, 2, 4, 3, tableId, 1, 1, strRewritten), c.written)
        << c.name;
    EXPECT_EQ(Shown(tableId, 1, 1), c.written ? U8(strRewritten) : U8(c.shown)) << c.name;
    EXPECT_EQ(Shown(tableId, 0, 1), "b") << c.name << ": no other cell changes";
  }
  EXPECT_EQ(CommandLine(), "");
}

TEST_F(RewriteFormula, ACellItCannotReachIsSaid) {
  const AcDbObjectId tableId = NewTable({u"####"});
  const AcDbObjectId lineId = CUtiFunc::AppendEntityById(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  const struct {
    const char* name;
    AcDbObjectId id;
    int row, col;
  } cases[] = {
      {"a cell outside the table", tableId, 2, 0},
      {"no table", lineId, 0, 0},
      {"no object", AcDbObjectId::kNull, 0, 0},
  };
  for (const auto& c : cases) {
    CommandLine().clear();
    CString strRewritten;
    EXPECT_FALSE(CGMUtiAcad::RewriteFormulaForTable(u"=B3", 3, 2, 4, 3, c.id, c.row, c.col, strRewritten)) << c.name;
    // The text does not depend on the cell: B3 becomes A1 even when there is no table to write to.
    EXPECT_EQ(U8(strRewritten), "=A1") << c.name;
    EXPECT_NE(CommandLine().find("GMUtiAcad("), std::string::npos) << c.name << ": " << CommandLine();
  }
  EXPECT_EQ(Shown(tableId, 0, 0), "####");
}

}  // namespace
