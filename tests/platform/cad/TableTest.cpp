// Tables (ACAD_TABLE): their size and cell texts, kept in drawings as other programs read
// and write them, and damaged ones refused with the line that is wrong.
#include <dbtable.h>
#include <gm/CadHost.h>
#include <gm/Utf.h>
#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CadTestSupport.h"

namespace {

// Builds ACAD_TABLE entities, saves them as DXF and checks that the drawing code and ezdxf find
// the same table in the same file. Both sides list a table in one line format, a heading with
// size, block, heights and widths and then a line per cell, row by row, so one expected list
// serves both readers. The tests go from a table in no drawing, through a save and a read back, to
// a script's table edited in two cells. The last one damages a good file in one place per case and
// expects the read to fail with a fitting message.
std::string Shown(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// The string textString returns belongs to the caller and is freed here once copied. A null
// result, given for a cell outside the table, shows as "(none)" and so stays apart from an empty
// cell, which shows as "".
std::string CellText(const AcDbTable& table, int row, int col) {
  ACHAR* pszText = table.textString(row, col);
  if (!pszText) return "(none)";
  const std::string text = gm::ToUtf8(pszText);
  acutDelString(pszText);
  return text;
}

// The tables of model space as acadtables.py lists them.
std::vector<std::string> ModelSpaceTables(AcDbDatabase* pDb) {
  // The lines must match the script's letter for letter, since the tests compare whole lists.
  // Sizes go through Shown, so 8.0 becomes "8" and 2.5 stays "2.5".
  std::vector<std::string> out;
  cadtest::ForEachModelSpaceEntity(pDb, [&](AcDbEntity* pEntity) {
    if (const AcDbTable* pTable = AcDbTable::cast(pEntity)) {
      std::string heights, widths;
      for (int r = 0; r < static_cast<int>(pTable->numRows()); ++r)
        heights += (r ? "," : "") + Shown(pTable->rowHeight(r));
      for (int c = 0; c < static_cast<int>(pTable->numColumns()); ++c)
        widths += (c ? "," : "") + Shown(pTable->columnWidth(c));
      AcDbBlockTableRecord* pBlock = nullptr;
      const ACHAR* pszBlock = u"";
      // If the block cannot be opened, the name stays empty and the table is still listed, so a
      // missing block shows as a difference in the list. The name is a pointer that the caller
      // does not free, so it is copied into the line before the block is closed.
      if (acdbOpenObject(pBlock, pTable->blockTableRecord(), AcDb::kForRead) == Acad::eOk) pBlock->getName(pszBlock);
      out.push_back("TABLE " + std::to_string(pTable->numRows()) + " x " + std::to_string(pTable->numColumns()) +
                    " block " + gm::ToUtf8(pszBlock) + " heights " + heights + " widths " + widths);
      if (pBlock) pBlock->close();
      for (int r = 0; r < static_cast<int>(pTable->numRows()); ++r)
        for (int c = 0; c < static_cast<int>(pTable->numColumns()); ++c)
          out.push_back(std::to_string(r) + "," + std::to_string(c) + ": " +
                        (pTable->cellType(r, c) == AcDbTable::kBlockCell ? "block" : CellText(*pTable, r, c)));
    }
  });
  return out;
}

// A second reader, independent of the code under test: it catches a fault that writing and reading
// here would share and so hide from ReadBack.
std::vector<std::string> TablesListedByEzdxf(const std::string& path) {
  return cadtest::ScriptLines("acadtables.py", {"list", path});
}

// The database starts without the default drawing, as the file supplies the content. An empty
// notice is part of the check: a table that came through with something left out or changed on the
// way would be reported there.
std::vector<std::string> ReadBack(const std::string& path) {
  AcDbDatabase read(false, true);
  EXPECT_EQ(read.readDwgFile(cadtest::U16(path).c_str()), Acad::eOk) << gm::ToUtf8(read.dxfErrorText());
  EXPECT_EQ(gm::ToUtf8(gm::cad::DrawingReadNotice(&read)), "");
  return ModelSpaceTables(&read);
}

// 600 characters, more than one group holds, with a character outside the BMP across
// the first cut.
std::u16string LongText() {
  // The 249 x's put the two UTF-16 units of the next character at indexes 249 and 250, so a cut
  // after 250 units would fall between its halves. With the 349 y's the text has 249 + 2 + 349 =
  // 600 units.
  std::u16string text(249, u'x');
  text += u"\U0001F600";
  text += std::u16string(349, u'y');
  return text;
}

// The table is in no drawing here, so sizes, texts and refusals are shown to work without a
// database.
TEST(Table, CellsAndSizesAsSet) {
  AcDbTable table;
  EXPECT_EQ(table.setSize(0, 2), Acad::eInvalidInput);
  ASSERT_EQ(table.setSize(2, 3), Acad::eOk);
  EXPECT_EQ(table.numRows(), 2u);
  EXPECT_EQ(table.numColumns(), 3u);
  EXPECT_EQ(table.rowHeight(1), AcDbTable::kDefaultRowHeight);
  EXPECT_EQ(table.columnWidth(2), AcDbTable::kDefaultColumnWidth);
  // The setters run while this array is filled, in the order written, so every change is made
  // before the loop below compares the first result. Rows and columns count from 0: row 2 is
  // already outside a table of 2 rows.
  const struct {
    const char* name;
    Acad::ErrorStatus es;
    Acad::ErrorStatus expected;
  } setters[] = {
      {"a row height", table.setRowHeight(1, 7.5), Acad::eOk},
      {"a column width", table.setColumnWidth(0, 12), Acad::eOk},
      {"a row below the table", table.setRowHeight(2, 7.5), Acad::eInvalidInput},
      {"a negative column", table.setColumnWidth(-1, 12), Acad::eInvalidInput},
      {"a zero height", table.setRowHeight(0, 0), Acad::eInvalidInput},
      {"a text", table.setTextString(1, 2, u"=A1+B1"), Acad::eOk},
      {"a text outside the table", table.setTextString(2, 0, u"x"), Acad::eInvalidInput},
  };
  for (const auto& s : setters) EXPECT_EQ(s.es, s.expected) << s.name;
  EXPECT_EQ(table.rowHeight(1), 7.5);
  EXPECT_EQ(table.rowHeight(0), AcDbTable::kDefaultRowHeight) << "a refused height changes nothing";
  EXPECT_EQ(table.columnWidth(0), 12);
  EXPECT_EQ(CellText(table, 1, 2), "=A1+B1");
  EXPECT_EQ(CellText(table, 0, 0), "");
  // Column 3 is one past the last of three, so there is no text to give, unlike cell 0,0 just
  // above, which exists and is empty.
  EXPECT_EQ(CellText(table, 0, 3), "(none)");
  EXPECT_EQ(table.cellType(0, 0), AcDbTable::kTextCell);
  EXPECT_EQ(table.cellType(5, 0), AcDbTable::kUnknownCell);
  // The cell held the six characters "=A1+B1"; the 600 units must replace them, not be added to
  // them.
  ASSERT_EQ(table.setTextString(1, 2, LongText().c_str()), Acad::eOk);
  EXPECT_EQ(CellText(table, 1, 2), gm::ToUtf8(LongText())) << "a text replaced whole";
}

// Saved, the table is where ezdxf finds it with its texts, the file passes the checks,
// and reading it back gives the same table; the table drew through a block of its own.
TEST(Table, IsSavedAsOtherProgramsReadIt) {
  const std::string path = gmtest::ScratchFolder() + "/table.dxf";
  {
    // The inner scope ends the drawing before the file is examined, so the checks below rest on
    // the file alone.
    cadtest::WorkingDrawing drawing;
    auto* pTable = new AcDbTable;
    ASSERT_EQ(pTable->setSize(2, 2), Acad::eOk);
    pTable->setRowHeight(0, 8);
    pTable->setColumnWidth(1, 40);
    // The braces and the font code are formatting inside the text; they are expected back as
    // typed, not interpreted or escaped.
    pTable->setTextString(0, 0, u"Caf\u00e9 {\\fArial;x}");
    pTable->setTextString(0, 1, u"####");
    pTable->setTextString(1, 1, LongText().c_str());
    pTable->setPosition(AcGePoint3d(10, 20, 0));
    cadtest::AddToModelSpace(drawing.db(), pTable);
    ASSERT_EQ(drawing.db()->saveAs(cadtest::U16(path).c_str()), Acad::eOk) << gm::ToUtf8(drawing.db()->dxfErrorText());
  }
  // Row 1 and column 0 were not given a size, so they keep the defaults 1 and 2.5 beside the 8 and
  // 40 that were set. Cell 1,0 was given no text and lists as nothing after the colon.
  const std::vector<std::string> expected = {
      "TABLE 2 x 2 block *T1 heights 8,1 widths 2.5,40",
      "0,0: Caf\u00e9 {\\fArial;x}", "0,1: ####", "1,0: ", "1,1: " + gm::ToUtf8(LongText())};
  EXPECT_EQ(gmtest::CheckDxf(path), "");
  EXPECT_EQ(TablesListedByEzdxf(path), expected);
  EXPECT_EQ(ReadBack(path), expected);
  const std::string text = gmtest::ReadFileBytes(path);
  // These two searches look at the raw bytes, since a tolerant reader could accept a file without
  // them. Codes are padded to three columns and lines end in CR LF, so the strings must match that
  // layout exactly.
  EXPECT_NE(text.find("CLASS\r\n  1\r\nACAD_TABLE\r\n  2\r\nAcDbTable\r\n"), std::string::npos)
      << "the class section declares the table's class";
  EXPECT_NE(text.find("AcDbBlockReference\r\n  2\r\n*T1\r\n"), std::string::npos);
}

// Another program's table: the cells it wrote in either form, a block cell and its
// overrides are read; a text set here replaces the cell's text and the shown text of its
// value (a cell whose value showed its only text gains one), and everything else is saved
// as it came.
TEST(Table, AnotherProgramsTableIsReadAndSavedWithOnlyItsNewText) {
  const std::string folder = gmtest::ScratchFolder();
  const std::string input = folder + "/theirs.dxf", output = folder + "/ours.dxf";
  int exitCode = -1;
  const std::string made = gmtest::RunTestScript("acadtables.py", {"make", input}, exitCode);
  ASSERT_EQ(exitCode, 0) << made;
  std::string longText;
  // Numbers padded to three digits, "000;001;" up to "149;", make 150 x 4 = 600 characters. As no
  // piece repeats, a chunk lost, doubled or out of order would show.
  for (int i = 0; i < 150; ++i) longText += (i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i) + ";";
  std::vector<std::string> expected = {"TABLE 2 x 3 block *T1 heights 10,10 widths 30,30,30",
                                       "0,0: Title",
                                       "0,1: ####",
                                       "0,2: #DIV/0!",
                                       "1,0: block",
                                       "1,1: " + longText,
                                       "1,2: "};
  // Both readers must agree on the untouched file first; otherwise a difference after the edit
  // could come from the script's file.
  ASSERT_EQ(TablesListedByEzdxf(input), expected);
  ASSERT_EQ(ReadBack(input), expected);
  {
    AcDbDatabase read(false, true);
    ASSERT_EQ(read.readDwgFile(cadtest::U16(input).c_str()), Acad::eOk) << gm::ToUtf8(read.dxfErrorText());
    AcDbBlockTableRecord* pSpace = nullptr;
    ASSERT_EQ(acdbOpenObject(pSpace, read.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* pIterator = nullptr;
    pSpace->newIterator(pIterator);
    AcDbEntity* pEntity = nullptr;
    // Takes the first entity of model space, which has to be the table; the cast below fails the
    // test if it is not. The iterator and the space are let go at once, and the entity stays open
    // for writing on its own.
    ASSERT_EQ(pIterator->getEntity(pEntity, AcDb::kForWrite), Acad::eOk);
    delete pIterator;
    pSpace->close();
    AcDbTable* pTable = AcDbTable::cast(pEntity);
    ASSERT_NE(pTable, nullptr);
    EXPECT_FALSE(pTable->tableStyle().isNull());
    // These two cells differ in how the script wrote them: this one has a text group beside its
    // value's shown text, the next one has the shown text alone. The byte checks after saving
    // follow both forms.
    EXPECT_EQ(pTable->setTextString(0, 1, u"=A1*2"), Acad::eOk);
    EXPECT_EQ(pTable->setTextString(0, 2, u"=B1/0"), Acad::eOk);
    EXPECT_EQ(pTable->setTextString(1, 0, u"x"), Acad::eNotApplicable) << "a block cell holds no text";
    pTable->close();
    ASSERT_EQ(read.saveAs(cadtest::U16(output).c_str()), Acad::eOk) << gm::ToUtf8(read.dxfErrorText());
  }
  // The heading is entry 0, so cells 0,1 and 0,2 are entries 2 and 3. The other entries stay,
  // including "block" for cell 1,0, whose text was refused.
  expected[2] = "0,1: =A1*2";
  expected[3] = "0,2: =B1/0";
  EXPECT_EQ(gmtest::CheckDxf(output), "");
  EXPECT_EQ(TablesListedByEzdxf(output), expected);
  EXPECT_EQ(ReadBack(output), expected);
  const std::string text = gmtest::ReadFileBytes(output);
  // The new text stands twice, in the value's group 1 and in its shown text, group 302, while
  // groups 93, 90, 94 and 300 around them keep their values.
  EXPECT_NE(text.find("301\r\nCELL_VALUE\r\n 93\r\n6\r\n 90\r\n4\r\n  1\r\n=A1*2\r\n 94\r\n0\r\n300\r\n\r\n302\r\n=A1*2\r\n"
                      "304\r\nACVALUE_END\r\n"),
            std::string::npos)
      << "the value section keeps its groups around the new text";
  // The value itself has no group 1, so the text goes into the cell ahead of group 92, and inside
  // the value just group 302 changes.
  EXPECT_NE(text.find("145\r\n0.0\r\n  1\r\n=B1/0\r\n 92\r\n0\r\n301\r\nCELL_VALUE\r\n 93\r\n6\r\n 90\r\n4\r\n"
                      " 94\r\n0\r\n300\r\n\r\n302\r\n=B1/0\r\n304\r\nACVALUE_END\r\n"),
            std::string::npos)
      << "a cell whose value showed its only text gains the text after its first groups";
  // 4294967295 is the largest unsigned 32-bit number; kept in a signed one it would be written
  // back as -1.
  EXPECT_NE(text.find(" 90\r\n4294967295\r\n 91\r\n2\r\n"), std::string::npos) << "the table's flags are kept";
  EXPECT_NE(text.find("  1\r\nTitle\r\n  7\r\nStandard\r\n"), std::string::npos) << "a cell's override is kept";
  EXPECT_NE(text.find(" 70\r\n0\r\n 40\r\n0.06\r\n 41\r\n0.06\r\n280\r\n0\r\n281\r\n0\r\n"), std::string::npos)
      << "the table's overrides are kept after its cells";
}

// The damage is done to the text of a file this code saved itself, so each failure comes from the
// one place changed.
TEST(Table, DamagedTablesAreRefusedWithTheirLine) {
  const std::string folder = gmtest::ScratchFolder();
  const std::string good = folder + "/good.dxf";
  {
    cadtest::WorkingDrawing drawing;
    auto* pTable = new AcDbTable;
    ASSERT_EQ(pTable->setSize(1, 2), Acad::eOk);
    // The height 7.5 gives the file a group 141 that the negative height case can find by its
    // exact text.
    pTable->setRowHeight(0, 7.5);
    pTable->setTextString(0, 0, u"a");
    cadtest::AddToModelSpace(drawing.db(), pTable);
    ASSERT_EQ(drawing.db()->saveAs(cadtest::U16(good).c_str()), Acad::eOk);
  }
  const std::string text = gmtest::ReadFileBytes(good);
  // The first occurrence replaced, or the last.
  auto replaced = [&text](const std::string& from, const std::string& to, bool last = false) {
    // Each call starts from a fresh copy of the good text, so the cases do not add up.
    std::string damaged = text;
    const size_t at = last ? damaged.rfind(from) : damaged.find(from);
    // A pattern that is not found fails the test by name; without this the file would stay whole
    // and the case would test nothing.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) damaged.replace(at, from.size(), to);
    return damaged;
  };
  // Rows and columns are searched for as a pair, because a lone 91 or 92 could also match a group
  // elsewhere in the file.
  const std::string counts = " 91\r\n1\r\n 92\r\n2\r\n";
  // The missing cell case changes the last 171, that of the second cell, into another group: the
  // table still declares 1 x 2 cells, and one 171 is left. The text case puts a group 1 ahead of
  // the first 171, where there is no cell yet to hold it.
  const struct {
    const char* name;
    std::string file;
    const char* error;
  } cases[] = {
      {"more rows declared than it has", replaced(counts, " 91\r\n2\r\n 92\r\n2\r\n"),
       "the table declares 2 rows and has 1 row heights (141)"},
      {"a column width missing", replaced("142\r\n2.5\r\n", ""), "the table declares 2 columns and has 1 column widths"},
      {"a cell missing", replaced("171\r\n1\r\n", "178\r\n0\r\n", true), "the table declares 1 x 2 cells and has 1 (171)"},
      {"no number of rows", replaced(counts, " 92\r\n2\r\n"), "an ACAD_TABLE without its number of rows (91)"},
      {"a negative number of columns", replaced(counts, " 91\r\n1\r\n 92\r\n-2\r\n"),
       "group 92 value -2 is out of range"},
      {"an unknown cell type", replaced("171\r\n1\r\n", "171\r\n3\r\n"), "cell type 3 is neither 1 (text) nor 2 (block)"},
      {"a negative row height", replaced("141\r\n7.5\r\n", "141\r\n-7.5\r\n"), "a negative row height"},
      {"a text before the first cell", replaced("171\r\n1\r\n", "  1\r\nx\r\n171\r\n1\r\n"),
       "group 1 of an ACAD_TABLE before its first cell (171)"},
      {"no table subclass", replaced("100\r\nAcDbTable\r\n", "100\r\nAcDbTableX\r\n"), "AcDbTable"},
  };
  for (const auto& c : cases) {
    const std::string path = folder + "/damaged.dxf";
    gmtest::WriteFileBytes(path, c.file);
    AcDbDatabase read(false, true);
    EXPECT_NE(read.readDwgFile(cadtest::U16(path).c_str()), Acad::eOk) << c.name;
    const std::string error = gm::ToUtf8(read.dxfErrorText());
    // The message must name the fault as well as a line, so a file refused for some other reason
    // does not pass.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find("line "), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
