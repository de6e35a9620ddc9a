// The table block builder: the font map choice, the drawing order, the block
// reference with its layer, the picked or dragged point, and a built table linked,
// saved and read back.
#include "GridFixture.h"

#include <GMUtiAcadBuild.h>
#include <GMUtiAcadLink.h>
#include <acdocman.h>
#include <acedads.h>
#include <adscodes.h>
#include <gm/CadHost.h>
#include <gmtest/ScriptedInput.h>


namespace {

using gridtest::AddRow;
using gridtest::CellAt;
using gridtest::GridTest;
using tabletest::U8;

// A drawing object that draws one line into the block.
class MarkShape : public CGridShape {
 public:
  int Draw(AcDbObjectId blockId) override {
    auto* pLine = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    // A null id means that the block did not take the line, so it still belongs to this method and
    // is deleted.
    if (CUtiFunc::AppendEntityById(pLine, blockId).isNull()) delete pLine;
    return 1;
  }
};

// What the installed font map editor saw and did.
struct EditorLog {
  int calls = 0;
  // The settings that were current during the last call. The pointer is compared with a table's
  // settings and not read through.
  const GridmereSetup* current = nullptr;
};
// Global because the editor is installed as a plain function and has no object to keep its log in;
// SetUp resets it for each test.
EditorLog g_editor;

void RecordingEditor(ExcelFontMapArray& fontMap) {
  ++g_editor.calls;
  g_editor.current = CurrentSetup;
  // A style that no stored map contains, so finding "FromDialog" later proves that the editor's
  // changes were kept.
  for (INT_PTR i = 0; i < fontMap.GetSize(); ++i) fontMap.ElementAt(i).SetTextStyle(_T("FromDialog"));
}

class TableBuilderTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    // The host keeps a pointer to m_input, so TearDown has to remove it before the fixture goes
    // away.
    gm::cad::SetInputSource(&m_input);
    m_pDoc = gm::cad::OpenDocument(Db());
    g_editor = EditorLog();
    SetFontMapEditor(&RecordingEditor);
    // The default for the tests here; those about an edit or an update set their own state
    // afterwards.
    CGridmereState::FuncState = CGridmereState::kNewImport;
  }
  void TearDown() override {
    // The hooks are taken out in the reverse order of SetUp and before the base class cleans up.
    SetFontMapEditor(nullptr);
    gm::cad::CloseDocument(m_pDoc);
    gm::cad::SetInputSource(nullptr);
    GridTest::TearDown();
  }

  // A 2 x 2 table with a filled, framed, texted first cell; fonts mapped by the map.
  static void Fill(CGridmere& table) {
    for (int j = 0; j < 2; ++j) AddRow(table, j + 1, 1, 2, j * gridtest::kHeight);
    // This one cell gets a fill, a frame, a pattern and a text, so that the drawing order test
    // finds several kinds of entity.
    CGridCell& cell = CellAt(table, 0, 0);
    gridtest::SetFill(cell, 0x00FFFF);
    gridtest::SetFrame(cell, xlContinuous);
    cell.GetInterior().SetPattern(xlPatternChecker, 0);
    cell.SetText(_T("Total"));
    cell.GetFont().SetName(_T("Arial"));
    cell.GetFont().SetSize(2);
    table.GetSetup().FontMap.AddFont(_T("Arial"), FALSE, FALSE);
    // With 0 the fonts go through the font map, and the editor may be asked; with 1 the map is
    // left alone.
    table.GetSetup().UseFontOpt = 0;
  }

  // Block references of the model space: their block ids.
  std::vector<AcDbObjectId> References(std::vector<std::string>* pLayers = nullptr,
                                       std::vector<AcGePoint3d>* pPositions = nullptr) {
    std::vector<AcDbObjectId> blocks;
    AcDbBlockTableRecord* pSpace = nullptr;
    // The references are looked for in the current space, and a failed open gives an empty list.
    // The optional vectors are filled in step with the ids, so the same index means the same
    // reference.
    if (acdbOpenObject(pSpace, Db()->currentSpaceId(), AcDb::kForRead) != Acad::eOk) return blocks;
    AcDbBlockTableRecordIterator* pIterator = nullptr;
    pSpace->newIterator(pIterator);
    for (; pIterator && !pIterator->done(); pIterator->step()) {
      AcDbEntity* pEntity = nullptr;
      if (pIterator->getEntity(pEntity, AcDb::kForRead) != Acad::eOk) continue;
      // The cast gives null for other entities, which are skipped but still closed below.
      if (const AcDbBlockReference* pRef = AcDbBlockReference::cast(pEntity)) {
        blocks.push_back(pRef->blockTableRecord());
        if (pLayers) pLayers->push_back(gridtest::TakeName(pRef->layer()));
        if (pPositions) pPositions->push_back(pRef->position());
      }
      pEntity->close();
    }
    // The caller owns the iterator, which is deleted while the block table record is still open.
    delete pIterator;
    pSpace->close();
    return blocks;
  }

  // Answers for the point prompts. An answer that is used leaves the list, so the lines that
  // remain show which prompts did not come.
  gmtest::ScriptedInput m_input;
  AcApDocument* m_pDoc = nullptr;
};

TEST_F(TableBuilderTest, ATableWithoutColumnsOrObjectsDrawsNothing) {
  CGridmere table;
  // One row without cells: the table is not empty of rows, yet has no columns to draw.
  table.GetRows().Add(CGridmereRow());
  // Starts as false, so the builder itself has to report that there was nothing to draw.
  bool bNothing = false;
  EXPECT_TRUE(BuildTableBlock(table, AcGePoint3d::kOrigin, false, nullptr, &bNothing).isNull());
  EXPECT_TRUE(bNothing);
  EXPECT_EQ(0, g_editor.calls);
  EXPECT_TRUE(References().empty());
}

// Empty cells (no text, fill or border) drew an empty block that a new import
// inserted; now a new import inserts nothing and says there was nothing to draw, while
// an edit or an update still replaces its table with what the workbook holds.
TEST_F(TableBuilderTest, CellsThatDrawNothingInsertNothingInANewImport) {
  const struct Case {
    int nFuncState;
    bool bBlock;
  } cases[] = {{CGridmereState::kNewImport, false}, {CGridmereState::kEdit, true}, {CGridmereState::kUpdate, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nFuncState);
    CGridmereState::FuncState = c.nFuncState;
    CGridmere table;
    for (int j = 0; j < 2; ++j) AddRow(table, j + 1, 1, 2, j * gridtest::kHeight);
    table.GetSetup().UseFontOpt = 0;
    bool bNothing = !c.bBlock;
    const AcDbObjectId blockId = BuildTableBlock(table, AcGePoint3d::kOrigin, false, nullptr, &bNothing);
    EXPECT_EQ(c.bBlock, !blockId.isNull());
    EXPECT_EQ(!c.bBlock, bNothing);
    // No state inserts a reference here: a new import has no block to show, and an edit or update
    // returns the block without placing it.
    EXPECT_TRUE(References().empty());
  }
}

// One drawing object is enough for a block in a new import. The font map editor is still asked
// once, because UseFontOpt is 0.
TEST_F(TableBuilderTest, ObjectsWithoutRowsStillGetABlockAndAReference) {
  CGridmere table;
  table.GetSetup().UseFontOpt = 0;
  table.AddShape(new MarkShape);
  const AcDbObjectId blockId = BuildTableBlock(table, AcGePoint3d(5, 6, 0), false);
  ASSERT_FALSE(blockId.isNull());
  EXPECT_EQ(1, g_editor.calls);
  EXPECT_EQ(std::vector<std::string>{"LINE 0,0 1,1"}, gridtest::Texts(gridtest::BlockEntities(blockId)));
  EXPECT_EQ(std::vector<AcDbObjectId>{blockId}, References());
}

TEST_F(TableBuilderTest, TheStepsDrawInTheirFixedOrder) {
  CGridmere table;
  Fill(table);
  // A cell outside the rows, whose text is the second AcDbMText run in the expected order.
  CGridCell freeCell = gridtest::MakeCell(9, 9, 50, 50);
  freeCell.SetText(_T("Note"));
  table.GetFreeCells().Add(freeCell);
  table.AddShape(new MarkShape);
  const AcDbObjectId blockId = BuildTableBlock(table, AcGePoint3d::kOrigin, false);
  std::vector<std::string> kinds;
  for (const std::string& text : gridtest::Texts(gridtest::BlockEntities(blockId))) {
    const std::string kind = text.substr(0, text.find(' '));
    // Neighbours of the same kind count once, so the test fixes the order of the steps and not how
    // many entities a frame or a fill takes.
    if (kinds.empty() || kinds.back() != kind) kinds.push_back(kind);
  }
  // The LINE comes from MarkShape; the texts "Total" and "Note" make one run before it and one
  // after it.
  const std::vector<std::string> expected{"SOLID", "AcDbMText", "HATCH", "PLINE", "LINE", "AcDbMText"};
  EXPECT_EQ(expected, kinds);
}

// One combination of the switches that decide where a font's text style comes from, with the
// number of editor calls and the style expected in the table's map.
struct FontMapCase {
  const char* name;
  int nUseFontOpt;
  // Goes straight into FuncState: 0 is a new import, 1 an edit and 2 an update.
  int nFuncState;
  int nShowFontMap;
  int nUseSameTextStyle;
  const char16_t* sameTextStyle;  // null: not stored
  // Decides for an edit or an update; a new import takes the global map even with 0.
  int nUseGlobalFontmap;
  int nEditorCalls;
  // Names the source that won: "FromDialog", "Same", "Global" or "Stored".
  const char* textStyle;
};

class FontMapChoice : public TableBuilderTest, public ::testing::WithParamInterface<FontMapCase> {};

TEST_P(FontMapChoice, FollowsTheSwitches) {
  const FontMapCase& c = GetParam();
  CRegistry::SetDword(kGridmereKey, _T("ShowFontMap"), c.nShowFontMap);
  CRegistry::SetDword(kGridmereKey, _T("UseSameTextStyle"), c.nUseSameTextStyle);
  if (c.sameTextStyle) CRegistry::SetString(kGridmereKey, _T("SameTextStyle"), c.sameTextStyle);
  CRegistry::SetDword(kGridmereKey, _T("UseGlobalFontmap"), c.nUseGlobalFontmap);
  // The global map's entry for Arial in the style Regular, matching the font that the table's own
  // map holds as "Stored".
  CRegistry::SetString(kFontMapKey, _T("Arial*Regular"), _T("Global"));
  CGridmereState::FuncState = c.nFuncState;
  CGridmere table;
  table.GetSetup().UseFontOpt = c.nUseFontOpt;
  table.GetSetup().FontMap.AddFontMap(_T("Arial"), _T("Regular"), _T("Stored"), _T(""));
  table.AddShape(new MarkShape);
  ASSERT_FALSE(BuildTableBlock(table, AcGePoint3d::kOrigin, false).isNull());
  EXPECT_EQ(c.nEditorCalls, g_editor.calls);
  EXPECT_EQ(c.textStyle, U8(table.GetSetup().FontMap[0].GetTextStyle()));
  EXPECT_EQ(c.nFuncState == 0 ? 1u : 0u, References().size()) << "only a new import inserts a reference";
}

// The switches rank in this order. UseFontOpt 1 leaves the map as stored; otherwise ShowFontMap
// opens the editor, except in an update. Without the editor, UseSameTextStyle beats the global
// map: "SameStyle" has both on and ends with "Same", and an empty name stands for the active text
// style. After that comes the global map, and else the stored one.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontMapChoice,
    ::testing::Values(FontMapCase{"Dialog", 0, 0, 1, 0, nullptr, 1, 1, "FromDialog"},
                      FontMapCase{"DialogWhenEditing", 0, 1, 1, 0, nullptr, 0, 1, "FromDialog"},
                      FontMapCase{"InlineFontsNeverAsk", 1, 0, 1, 1, u"Same", 1, 0, "Stored"},
                      FontMapCase{"UpdateNeverAsks", 0, 2, 1, 0, nullptr, 1, 0, "Global"},
                      FontMapCase{"UpdateKeepsTheStoredMap", 0, 2, 1, 0, nullptr, 0, 0, "Stored"},
                      FontMapCase{"SameStyle", 0, 0, 0, 1, u"Same", 1, 0, "Same"},
                      FontMapCase{"SameStyleEmpty", 0, 0, 0, 1, u"", 1, 0, "*Active Text Style*"},
                      FontMapCase{"NewImportTakesTheGlobalMap", 0, 0, 0, 0, nullptr, 0, 0, "Global"},
                      FontMapCase{"EditWithoutTheGlobalMap", 0, 1, 0, 0, nullptr, 0, 0, "Stored"}),
    [](const ::testing::TestParamInfo<FontMapCase>& info) { return std::string(info.param.name); });

TEST_F(TableBuilderTest, TheFirstOfSeveralTablesDrawsWithItsOwnSettings) {
  CGridmere first, second, third;
  for (CGridmere* pTable : {&first, &second, &third}) {
    Fill(*pTable);
    pTable->GetSetup().UseFontOpt = 0;
  }
  // The premise of the test: the settings of the last table are current, so a builder that relied
  // on them would draw the first table with the wrong ones.
  ASSERT_EQ(CurrentSetup, &third.GetSetup());
  ASSERT_FALSE(BuildTableBlock(first, AcGePoint3d::kOrigin, false).isNull());
  EXPECT_EQ(&first.GetSetup(), g_editor.current);
  EXPECT_EQ("FromDialog", U8(first.GetSetup().FontMap[0].GetTextStyle()));
  // The third table keeps the "*" its font was added with, so the editor received the first
  // table's map.
  EXPECT_EQ("*", U8(third.GetSetup().FontMap[0].GetTextStyle()));
}

// The layers set for borders and texts, and the layer the block reference must end up on.
struct LayerCase {
  const char* name;
  const char16_t* borderLayer;
  const char16_t* textLayer;
  const char* layer;
};

class ReferenceLayer : public TableBuilderTest, public ::testing::WithParamInterface<LayerCase> {};

// The reference goes on the table's layer when both names agree without regard to case, as Grid
// and GRID do. If one or both are empty it stays on layer 0.
TEST_P(ReferenceLayer, IsTheTableLayerWhenBordersAndTextsShareIt) {
  const LayerCase& c = GetParam();
  // Created first, since an entity can be put only on a layer that the drawing has.
  CUtiFunc::CreateLayer(_T("Grid"));
  CGridmere table;
  table.GetSetup().BorderLayer = c.borderLayer;
  table.GetSetup().TextLayer = c.textLayer;
  table.AddShape(new MarkShape);
  BuildTableBlock(table, AcGePoint3d::kOrigin, false);
  std::vector<std::string> layers;
  References(&layers);
  EXPECT_EQ(std::vector<std::string>{c.layer}, layers);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReferenceLayer,
                         ::testing::Values(LayerCase{"SameIgnoringCase", u"Grid", u"GRID", "Grid"},
                                           LayerCase{"TextLayerEmpty", u"Grid", u"", "0"},
                                           LayerCase{"BothEmpty", u"", u"", "0"}),
                         [](const ::testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.name); });

TEST_F(TableBuilderTest, WithDragModeZeroThePickedPointIsUsedAndNoDragFollows) {
  CGridmereState::DragMode = 0;
  // The second point is a spare: a drag after the pick would take it and move the reference to
  // 99,99.
  m_input.lines = {u"10,20", u"99,99"};
  CGridmere table;
  table.AddShape(new MarkShape);
  // Starts at a value other than RTNORM, so the builder has to set it.
  int nStatus = 0;
  ASSERT_FALSE(BuildTableBlock(table, AcGePoint3d::kOrigin, true, &nStatus).isNull());
  EXPECT_EQ(RTNORM, nStatus);
  std::vector<AcGePoint3d> positions;
  References(nullptr, &positions);
  // An assertion and not an expectation, because positions[0] is read next.
  ASSERT_EQ(1u, positions.size());
  EXPECT_EQ(AcGePoint3d(10, 20, 0), positions[0]);
  EXPECT_EQ(1u, m_input.lines.size()) << "no drag asked for a second point";
  EXPECT_NE(std::string::npos, CommandLine().find("Dragging mode is closed. Specify insertion point:"));
}

TEST_F(TableBuilderTest, ACancelledPickLeavesTheBlockWithoutAReferenceAndSaysSo) {
  // Before, the block came back as a success, and the caller linked a block that no
  // reference shows.
  CGridmereState::DragMode = 0;
  m_input.lines = {u"^C"};
  CGridmere table;
  table.AddShape(new MarkShape);
  // Starts as success, so the cancel has to be written over it.
  int nStatus = RTNORM;
  // The id is valid even though the pick was cancelled, so a caller has to look at the status to
  // learn that no reference was inserted.
  EXPECT_FALSE(BuildTableBlock(table, AcGePoint3d::kOrigin, true, &nStatus).isNull());
  EXPECT_EQ(RTCAN, nStatus);
  EXPECT_TRUE(References().empty());
}

// The drag mode is left as the fixture sets it. The given point 5,5 is where the build starts, and
// the answer 30,40 has to replace it.
TEST_F(TableBuilderTest, TheDragMovesTheReferenceToThePointGiven) {
  m_input.lines = {u"30,40"};
  CGridmere table;
  table.AddShape(new MarkShape);
  BuildTableBlock(table, AcGePoint3d(5, 5, 0), true);
  std::vector<AcGePoint3d> positions;
  References(nullptr, &positions);
  ASSERT_EQ(1u, positions.size());
  EXPECT_EQ(AcGePoint3d(30, 40, 0), positions[0]);
  EXPECT_NE(std::string::npos, CommandLine().find("Specify insertion point: "));
}

TEST_F(TableBuilderTest, ABuiltTableIsLinkedSavedAndReadBackEqual) {
  m_input.lines = {u"100,50"};
  CGridmere table;
  Fill(table);
  table.GetSetup().BorderLayer = _T("Grid");
  CUtiFunc::CreateLayer(_T("Grid"));
  const AcDbObjectId blockId = BuildTableBlock(table, AcGePoint3d::kOrigin, true);
  ASSERT_FALSE(blockId.isNull());
  xlslinkinfo link;
  link.WorkbookPath = _T("/books/t.xlsx");
  link.Worksheet = _T("Sheet1");
  link.Range = _T("$A$1:$B$2");
  link.LinkDate.SetDateTime(2026, 12, 17, 9, 30, 0);
  AcDbObject* pBlock = nullptr;
  // The link is stored on the block itself, which needs write access; it is closed again before
  // the drawing is saved.
  ASSERT_EQ(acdbOpenObject(pBlock, blockId, AcDb::kForWrite), Acad::eOk);
  EXPECT_TRUE(WriteTableLink(pBlock, link));
  pBlock->close();

  // The flags ask for a database without the default drawing and without a document, as its
  // contents come from the saved one.
  AcDbDatabase read(false, true);
  const AcDbObjectId readId = SaveAndReadBack(blockId, read);
  // The drawing read back becomes the working database while its link, settings and fonts are
  // loaded, so that lookups by name do not go to the first drawing.
  acdbHostApplicationServices()->setWorkingDatabase(&read);
  xlslinkinfo readLink;
  GridmereSetup readSetup;
  AcDbObject* pRead = nullptr;
  ASSERT_EQ(acdbOpenObject(pRead, readId, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(ReadTableLink(pRead, readLink));
  EXPECT_TRUE(LoadTableSettings(pRead, &readSetup));
  EXPECT_TRUE(LoadTableFontMap(pRead, &readSetup));
  pRead->close();
  // Switched back before read is destroyed at the end of the test.
  acdbHostApplicationServices()->setWorkingDatabase(Db());
  EXPECT_EQ("/books/t.xlsx", U8(readLink.WorkbookPath));
  EXPECT_EQ("$A$1:$B$2", U8(readLink.Range));
  EXPECT_TRUE(readLink.LinkDate == link.LinkDate);
  EXPECT_EQ("Grid", U8(readSetup.BorderLayer));
  ASSERT_EQ(1, readSetup.FontMap.GetSize());
  // The editor changed the style during the build, so finding it here shows that the changed map
  // was saved.
  EXPECT_EQ("FromDialog", U8(readSetup.FontMap[0].GetTextStyle()));
}

// The drag's preview is a translation: the identity with the cursor point in the last
// column, whatever the matrix held before.
TEST(DragMatrices, IdentityAndTranslationOverwriteEveryEntry) {
  ads_matrix matrix;
  for (auto& row : matrix)
    for (double& value : row) value = 7.5;
  // The matrix holds 7.5 throughout, so an entry that the function skipped would show up in the
  // comparison.
  SetIdentityMatrix(matrix);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(matrix[i][j], i == j ? 1.0 : 0.0) << i << "," << j;

  for (auto& row : matrix)
    for (double& value : row) value = -3;
  ads_point cursor = {2, -4, 0.5};
  EXPECT_EQ(RTNORM, DragTranslation(cursor, matrix));
  // The cursor 2, -4, 0.5 fills the last column of the first three rows; the last row stays 0, 0,
  // 0, 1.
  const double expected[4][4] = {{1, 0, 0, 2}, {0, 1, 0, -4}, {0, 0, 1, 0.5}, {0, 0, 0, 1}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(matrix[i][j], expected[i][j]) << i << "," << j;
}

}  // namespace
