// Cell texts: contents, fonts and font maps, placement in the cell, fitting of long
// words, explosion, and long texts running over their empty neighbours.
#include "GridFixture.h"

#include <dbmtext.h>
#include <gm/TextMeasure.h>

#include <functional>
#include <numbers>

using namespace gridtest;

namespace {

// What a text of the block looks like.
struct TextSeen {
  std::string kind;  // "MTEXT" or "TEXT"
  std::string contents;
  // For a wrapping or placed MTEXT this is the attachment point, not a corner of the drawn
  // letters; a TEXT gives its position here.
  AcGePoint3d location;
  // Uses the numbers of AcDbMText's attachment points, from 1 for top left to 9 for bottom right,
  // row by row. A TEXT leaves it at 0, as it does rotation, width and flow.
  int attachment = 0;
  double rotation = 0;
  double width = 0;
  int flow = 0;
  // Stays empty when the entity carries no "Field" data, so a lost field shows up as a failed
  // comparison.
  std::string field;
  std::string layer;
  AcDbExtents extents;
};

// Collects the texts in the order the block iterator gives them and passes over other entities, so
// an index into the result counts texts alone: the line of a struck text takes no place. A block
// that can't be opened gives an empty list. The block and its entities are closed again before the
// return, so a test may draw, read, and then save or read the same block again.
std::vector<TextSeen> BlockTexts(AcDbObjectId blockId) {
  std::vector<TextSeen> texts;
  AcDbBlockTableRecord* pBlock = nullptr;
  if (acdbOpenObject(pBlock, blockId, AcDb::kForRead) != Acad::eOk) return texts;
  AcDbBlockTableRecordIterator* pIterator = nullptr;
  pBlock->newIterator(pIterator);
  for (; pIterator && !pIterator->done(); pIterator->step()) {
    AcDbEntity* pEntity = nullptr;
    if (pIterator->getEntity(pEntity, AcDb::kForRead) != Acad::eOk) continue;
    TextSeen seen;
    CString strField;
    // Read before the kind of entity is known, because MTEXT and exploded TEXT carry the field in
    // the same way.
    if (CUtiFunc::GetXDataString(pEntity, _T("Field"), strField)) seen.field = U8(strField);
    seen.layer = TakeName(pEntity->layer());
    if (const AcDbMText* pMText = AcDbMText::cast(pEntity)) {
      seen.kind = "MTEXT";
      seen.contents = U8(pMText->contentsConst());
      seen.location = pMText->location();
      seen.attachment = pMText->attachment();
      seen.rotation = pMText->rotation();
      seen.width = pMText->width();
      seen.flow = pMText->flowDirection();
      pMText->getGeomExtents(seen.extents);
      texts.push_back(seen);
    } else if (const AcDbText* pText = AcDbText::cast(pEntity)) {
      seen.kind = "TEXT";
      seen.contents = U8(pText->textStringConst());
      seen.location = pText->position();
      pText->getGeomExtents(seen.extents);
      texts.push_back(seen);
    }
    // Reached for entities that are no texts too. One left open for read could not be opened for
    // write later.
    pEntity->close();
  }
  // The caller owns the iterator that newIterator hands out.
  delete pIterator;
  pBlock->close();
  return texts;
}

// Holds one table for its settings and one block to draw into. Tests that draw several cells and
// look at each result make a fresh block per cell, because BlockTexts returns what has gathered in
// a block.
class CellTextTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    // DrawText takes a cell, a block and extents but no settings, so what a test changes through
    // Settings() takes effect through this pointer. It must be set before anything is drawn.
    CurrentSetup = &m_table.GetSetup();
    m_blockId = NewBlock();
  }

  GridmereSetup& Settings() { return m_table.GetSetup(); }

  // A cell of the given size at the origin with an Arial 2.5 text.
  static CGridCell TextCell(LPCTSTR pszText, double width = 60, double height = 12) {
    // The cell's top-left corner is the drawing's origin and the cell reaches downwards, so
    // expected y values are negative: with a margin of 3 a top-aligned text lies at y = -3 and a
    // bottom-aligned one in a 12 high cell at -9.
    CGridCell cell = MakeCell(1, 1, 0, 0, width, height);
    cell.SetText(pszText);
    cell.GetFont().SetName(_T("Arial"));
    cell.GetFont().SetSize(2.5);
    cell.SetHorizontalAlignment(xlHAlignLeft);
    cell.SetVerticalAlignment(xlVAlignTop);
    cell.SetOrientation(xlHorizontal);
    return cell;
  }

  // Draws one cell and returns the texts of the block.
  std::vector<TextSeen> Draw(CGridCell& cell, bool bExpectDrawn = true) {
    // The cell comes in by reference because drawing may change it: stacked letters, inserted
    // breaks and a changed vertical alignment are read from the cell afterwards. The extents are
    // dropped here; tests that need them call DrawText themselves.
    AcDbExtents extents;
    EXPECT_EQ(CGMUtiAcad::DrawText(cell, m_blockId, extents), bExpectDrawn);
    return BlockTexts(m_blockId);
  }

  CGridmere m_table;
  AcDbObjectId m_blockId;
};

// The three cells share one block, which works because none of them may leave a text there: each
// check also covers the cells before it.
TEST_F(CellTextTest, NothingIsDrawnWithoutTextOrRoom) {
  CGridCell empty = TextCell(_T(""));
  EXPECT_TRUE(Draw(empty, false).empty());
  CGridCell narrow = TextCell(_T("x"), 2, 12);  // narrower than the left margin of 3
  EXPECT_TRUE(Draw(narrow, false).empty());
  CGridCell low = TextCell(_T("x"), 60, 2);
  EXPECT_TRUE(Draw(low, false).empty());
}

struct ContentsCase {
  const char* name;
  // Runs after TextCell has set its defaults and before drawing, so a case states just what
  // differs from a plain left-aligned "ABC" in Arial.
  std::function<void(CGridCell&, GridmereSetup&)> prepare;
  std::string contents;
  // Kept apart from contents because some changes are made for the drawn text alone, such as
  // swapped spaces, while others, such as stacked letters, are written back to the cell.
  std::string cellText;  // the cell's Text afterwards
  int flow = AcDbMText::kLtoR;
};

class CellTextContents : public CellTextTest, public ::testing::WithParamInterface<ContentsCase> {};

// The cell's text is compared after drawing, not before, to catch changes that DrawText writes
// back or fails to write back.
TEST_P(CellTextContents, AreWrittenAsTheFontModeAsks) {
  const ContentsCase& c = GetParam();
  CGridCell cell = TextCell(_T("ABC"));
  c.prepare(cell, Settings());
  const std::vector<TextSeen> texts = Draw(cell);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].contents, c.contents);
  EXPECT_EQ(U8(cell.GetText()), c.cellText);
  EXPECT_EQ(texts[0].flow, c.flow);
}

// The last argument turns each case's name into a test name, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellTextContents,
    ::testing::Values(
        ContentsCase{"BoldUnderlinedArial",
                     [](CGridCell& cell, GridmereSetup&) {
                       // The two attributes end up in different places: bold inside the font code
                       // as b1, underline as a code of its own behind it.
                       cell.GetFont().SetBold(1);
                       cell.GetFont().SetUnderline(1);
                     },
                     "\\fArial|b1|i0|c0|p34;\\LABC", "ABC"},
        ContentsCase{"RightAlignedSpacesSwap",
                     [](CGridCell& cell, GridmereSetup&) {
                       // One leading and two trailing spaces come out as two leading and one
                       // trailing. The cell itself keeps its text.
                       cell.SetText(_T(" ab  "));
                       cell.SetHorizontalAlignment(xlHAlignRight);
                     },
                     "\\fArial|b0|i0|c0|p34;  ab ", " ab  "},
        ContentsCase{"RightAlignedRunsFollowTheSwap",
                     [](CGridCell& cell, GridmereSetup&) {
                       // A run's number is the index of its last character: 2 is the "b" and 6 the
                       // last space. After the swap "b" is at index 3, so the first run must grow
                       // by one for the bold font still to start at "C".
                       cell.SetText(_T(" abCD  "));
                       cell.SetHorizontalAlignment(xlHAlignRight);
                       cell.GetFont().GetRuns().Parse(_T("Arial|b0|i0|s0|2:Arial|b1|i0|s0|6"));
                     },
                     "\\fArial|b0|i0|c0|p34;  ab\\fArial|b1|i0|c0|p34;CD ", " abCD  "},
        ContentsCase{"FontMapKeepsSpaces",
                     [](CGridCell& cell, GridmereSetup& setup) {
                       // With the font map in use the contents carry no font code, and the spaces
                       // stay where they were even though the text is right-aligned.
                       setup.UseFontOpt = 0;
                       cell.SetText(_T(" ab  "));
                       cell.SetHorizontalAlignment(xlHAlignRight);
                     },
                     " ab  ", " ab  "},
        ContentsCase{"VerticalLettersStack",
                     [](CGridCell& cell, GridmereSetup&) { cell.SetOrientation(xlVertical); },
                     "\\fArial|b0|i0|c0|p34;A\nB\nC", "A\nB\nC"},
        ContentsCase{"VerticalEscapesStayWhole",
                     [](CGridCell& cell, GridmereSetup&) {
                       // Five units must give five lines: the escaped brace, "x", the \U+00B0
                       // code, the escaped backslash, and a character that takes two UTF-16 units.
                       // Splitting by single characters would tear four of them apart.
                       cell.SetText(_T("\\{x\\U+00B0\\\\\U0001F600"));
                       cell.SetOrientation(xlVertical);
                     },
                     "\\fArial|b0|i0|c0|p34;\\{\nx\n\\U+00B0\n\\\\\n\U0001F600", "\\{\nx\n\\U+00B0\n\\\\\n\U0001F600"},
        ContentsCase{"VerticalWithFontMapFlowsDown",
                     [](CGridCell& cell, GridmereSetup& setup) {
                       // Here the text is not stacked by line breaks; the MTEXT's flow direction
                       // does the work, so contents and cell text both stay "ABC".
                       setup.UseFontOpt = 0;
                       cell.SetOrientation(xlVertical);
                     },
                     "ABC", "ABC", AcDbMText::kTtoB},
        ContentsCase{"FontMapUnderline",
                     [](CGridCell& cell, GridmereSetup& setup) {
                       setup.UseFontOpt = 0;
                       cell.GetFont().SetUnderline(1);
                     },
                     "\\LABC", "ABC"},
        // The underline code alone used to switch a wrapped text to inline run codes,
        // which overrode the mapped style.
        ContentsCase{"FontMapUnderlinedRunsKeepTheMappedStyle",
                     [](CGridCell& cell, GridmereSetup& setup) {
                       setup.UseFontOpt = 0;
                       cell.SetWrapText(TRUE);
                       cell.GetFont().SetUnderline(1);
                       // The runs cover "A" and a bold "BC". With inline fonts the second would
                       // bring its own font code; under the font map just the underline code may
                       // remain.
                       cell.GetFont().GetRuns().Parse(_T("Arial|b0|i0|s0|0:Arial|b1|i0|s0|2"));
                     },
                     "\\LABC", "ABC"},
        // A font name went into the code as it stood: ";" ended the code early and "}"
        // unbalanced the braces.
        ContentsCase{"FontNamesLoseTheCharactersOfCodes",
                     [](CGridCell& cell, GridmereSetup&) { cell.GetFont().SetName(_T("Ar;i|a{l}\\")); },
                     "\\fArial|b0|i0|c0|p34;ABC", "ABC"},
        ContentsCase{"RunFontNamesLoseTheCharactersOfCodes",
                     [](CGridCell& cell, GridmereSetup&) {
                       // Both runs need a name with a forbidden character, since the first and the
                       // later font codes are each written from a run's name.
                       cell.GetFont().GetRuns().Parse(_T("Ar}ial|b0|i0|s0|0:Ari;al|b1|i0|s0|2"));
                     },
                     "\\fArial|b0|i0|c0|p34;A\\fArial|b1|i0|c0|p34;BC", "ABC"}),
    [](const ::testing::TestParamInfo<ContentsCase>& info) { return std::string(info.param.name); });

TEST_F(CellTextTest, FontMapExplodesIntoTextsThatKeepTheField) {
  Settings().UseFontOpt = 0;
  // Explosion needs both settings: the font map in use and this option at 1. It yields one TEXT
  // for each line of the cell's text.
  Settings().TextObjOpt = 1;
  Settings().TextLayer = _T("Texts");
  CUtiFunc::CreateLayer(_T("Texts"));
  CGridCell cell = TextCell(_T("first\nsecond"));
  cell.SetFieldText(_T("=A1"));
  const std::vector<TextSeen> texts = Draw(cell);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].kind, "TEXT");
  EXPECT_EQ(texts[0].contents, "first");
  EXPECT_EQ(texts[1].contents, "second");
  for (const TextSeen& text : texts) EXPECT_EQ(text.field, "=A1");
  // BlockTexts would hide a leftover entity of another kind, so the block's full list is compared:
  // the two pieces have replaced the MTEXT.
  EXPECT_EQ(Texts(BlockEntities(m_blockId)), (std::vector<std::string>{"AcDbText", "AcDbText"}));
  // The texts and their field data pass the drawing checks and come back.
  AcDbDatabase read(false, true);
  // The result belongs to the second database, which therefore has to outlive the reading of its
  // block.
  const std::vector<TextSeen> back = BlockTexts(SaveAndReadBack(m_blockId, read));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].contents, "second");
  EXPECT_EQ(back[1].field, "=A1");
}

// The pieces of an exploded text went to the settings' text layer, not to the layer
// the font map gives the text's font.
TEST_F(CellTextTest, ExplodedTextsKeepTheFontMapsLayer) {
  Settings().UseFontOpt = 0;
  Settings().TextObjOpt = 1;
  Settings().TextLayer = _T("Texts");
  // The last argument is the layer. It differs from TextLayer, so the test can tell which of the
  // two the pieces took.
  Settings().FontMap.AddFontMap(_T("Arial"), _T("Regular"), _T("*Active Text Style*"), _T("Mapped"));
  CUtiFunc::CreateLayer(_T("Texts"));
  CUtiFunc::CreateLayer(_T("Mapped"));
  CGridCell cell = TextCell(_T("first\nsecond"));
  const std::vector<TextSeen> texts = Draw(cell);
  ASSERT_EQ(texts.size(), 2u);
  for (const TextSeen& text : texts) {
    EXPECT_EQ(text.kind, "TEXT");
    EXPECT_EQ(text.layer, "Mapped");
  }
}

TEST_F(CellTextTest, InlineFontsKeepTheMTextAndItsField) {
  // The same option that explodes a text under the font map must have no effect while fonts are
  // written inline, as the pieces could not hold the font codes.
  Settings().TextObjOpt = 1;
  CGridCell cell = TextCell(_T("value"));
  cell.SetFieldText(_T("=SUM(A1:A3)"));
  const std::vector<TextSeen> texts = Draw(cell);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].kind, "MTEXT");
  EXPECT_EQ(texts[0].field, "=SUM(A1:A3)");
}

TEST_F(CellTextTest, ShiftCharactersMoveTheTextDown) {
  CRegistry::SetDword(kGridmereKey, _T("HasShiftChar"), 1);
  // The value holds a space as well as the degree sign, yet "20 C" is expected unshifted: the
  // space in front does not count as a shift character.
  CRegistry::SetString(kGridmereKey, _T("ShiftChar"), _T(" \u00B0"));
  CRegistry::SetString(kGridmereKey, _T("ShiftPoints"), _T("2"));
  // The shift is set in points, so the expected distance is turned into drawing units by the same
  // factor the settings give.
  const double dShift = 2 * Settings().GetUnitFactor();
  struct Case {
    LPCTSTR text;
    int orientation;
    // Expected y: the top margin of 3, and for a shifted text the shift on top of it, downwards.
    double dy;
  } cases[] = {{_T("20\u00B0C"), xlHorizontal, -3 - dShift}, {_T("20 C"), xlHorizontal, -3}};
  for (const Case& c : cases) {
    CGridCell cell = TextCell(c.text);
    cell.SetOrientation(c.orientation);
    AcDbExtents extents;
    const AcDbObjectId blockId = NewBlock();
    ASSERT_TRUE(CGMUtiAcad::DrawText(cell, blockId, extents));
    const std::vector<TextSeen> texts = BlockTexts(blockId);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0].location.y, c.dy, 1e-9) << U8(c.text);
  }
  // The angled text lies where the same text without a shift character lies.
  CGridCell plain = TextCell(_T("20 C")), shifted = TextCell(_T("20\u00B0C"));
  // A shift applies to the horizontal text above but not to an angled one, so both locations must
  // agree although the contents differ.
  plain.SetOrientation(45);
  shifted.SetOrientation(45);
  AcDbExtents e1, e2;
  const AcDbObjectId b1 = NewBlock(), b2 = NewBlock();
  CGMUtiAcad::DrawText(plain, b1, e1);
  CGMUtiAcad::DrawText(shifted, b2, e2);
  EXPECT_TRUE(BlockTexts(b1)[0].location.isEqualTo(BlockTexts(b2)[0].location));
}

TEST_F(CellTextTest, StrikeLinesCrossTheMiddleOfTheText) {
  CGridCell cell = TextCell(_T("struck"));
  cell.GetFont().SetStrikethrough(1);
  const std::vector<TextSeen> texts = Draw(cell);
  ASSERT_EQ(texts.size(), 1u);
  const AcDbExtents& e = texts[0].extents;
  const double midY = (e.minPoint().y + e.maxPoint().y) / 2;
  // The line is a separate entity that follows its text in the block, hence index 1. It runs over
  // the text's measured width, not the cell's, at half the height of its extents.
  EXPECT_EQ(Texts(BlockEntities(m_blockId))[1],
            "LINE " + Point(e.minPoint().x, midY) + " " + Point(e.maxPoint().x, midY));
}

struct PlaceCase {
  const char* name;
  // The orientation is either one of Excel's constants or an angle in degrees, such as 45 or -90.
  int horizontal, vertical, orientation, indent;
  // Expected location relative to the cell's top-left corner and attachment, for a
  // 60 x 12 cell with margins 3 and an indent width of 9.
  double x, y;
  int attachment;
};

class CellTextPlacement : public CellTextTest, public ::testing::WithParamInterface<PlaceCase> {};

// "Hi" is short enough to fit the 12 high cell when turned, so the alignments asked for are kept.
// Longer turned texts change theirs, which LongRotatedTextsKeepToTheirStartingSide covers.
TEST_P(CellTextPlacement, FollowsTheAlignmentTables) {
  const PlaceCase& c = GetParam();
  CGridCell cell = TextCell(_T("Hi"));
  cell.SetHorizontalAlignment(c.horizontal);
  cell.SetVerticalAlignment(c.vertical);
  cell.SetOrientation(c.orientation);
  cell.SetIndentLevel(c.indent);
  const std::vector<TextSeen> texts = Draw(cell);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NEAR(texts[0].location.x, c.x, 1e-9);
  EXPECT_NEAR(texts[0].location.y, c.y, 1e-9);
  EXPECT_EQ(texts[0].attachment, c.attachment);
}

constexpr double kTan45 = 1.0;  // the tangent of 45 degrees

// Indented: x = 3 + 2 * 9 = 21. Right and bottom: 60 - 3 = 57 and -(12 - 3) = -9. Attachments turn
// with the text: one reading upwards has its end at the top and its upper side to the left, so the
// cell's top left is the text's top right, 3; at -90 the same corner is its bottom left, 7. At 45
// degrees the middle moves right by half the height over the tangent, 30 + 6 = 36.
INSTANTIATE_TEST_SUITE_P(
    Tables, CellTextPlacement,
    ::testing::Values(PlaceCase{"LeftTopIndented", xlHAlignLeft, xlVAlignTop, xlHorizontal, 2, 21, -3, 1},
                      PlaceCase{"RightBottom", xlHAlignRight, xlVAlignBottom, xlHorizontal, 0, 57, -9, 9},
                      PlaceCase{"CentreCentre", xlHAlignCenter, xlVAlignCenter, xlHorizontal, 0, 30, -6, 5},
                      PlaceCase{"UpwardLeftTop", xlHAlignLeft, xlVAlignTop, xlUpward, 0, 3, -3, 3},
                      PlaceCase{"UpwardRightCentre", xlHAlignRight, xlVAlignCenter, xlUpward, 0, 57, -6, 8},
                      PlaceCase{"DownwardCentreBottom", xlHAlignCenter, xlVAlignBottom, xlDownward, 0, 30, -9, 6},
                      PlaceCase{"MinusNinetyLeftTop", xlHAlignLeft, xlVAlignTop, -90, 0, 3, -3, 7},
                      PlaceCase{"At45CentreCentre", xlHAlignCenter, xlVAlignCenter, 45, 0, 30 + 6 / kTan45, -6, 5},
                      PlaceCase{"At45LeftCentre", xlHAlignLeft, xlVAlignCenter, 45, 0,
                                3 / std::numbers::sqrt2 * 2 + 6 / kTan45, -6, 2}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// The text is asked to stand at the top, but it is too long for the cell, so it is anchored where
// reading starts: at the bottom for upward texts, at the top for downward ones. The new alignment
// is written back to the cell. The attachment is the text's left end in both cases, 1 or 7, where
// the short upward text of the tables gets 3.
TEST_F(CellTextTest, LongRotatedTextsKeepToTheirStartingSide) {
  for (int orientation : {xlUpward, xlDownward}) {
    CGridCell cell = TextCell(_T("a text far longer than the cell is high"), 60, 12);
    cell.SetOrientation(orientation);
    const AcDbObjectId blockId = NewBlock();
    AcDbExtents extents;
    ASSERT_TRUE(CGMUtiAcad::DrawText(cell, blockId, extents));
    const TextSeen text = BlockTexts(blockId)[0];
    if (orientation == xlUpward) {
      EXPECT_EQ(cell.GetVerticalAlignment(), xlVAlignBottom);
      EXPECT_EQ(text.attachment, 1);
      EXPECT_NEAR(text.location.y, -9, 1e-9);
      EXPECT_NEAR(text.rotation, std::numbers::pi / 2, 1e-9);
    } else {
      EXPECT_EQ(cell.GetVerticalAlignment(), xlVAlignTop);
      EXPECT_EQ(text.attachment, 7);
    }
  }
}

struct SpacingCase {
  // A negative value must leave no spacing in the code; a positive one is written with two
  // decimals, 1.5 as 1.50.
  double lineSpacing;
  int horizontal;
  int wrap;
  const char* code;
};

TEST_F(CellTextTest, WrappedTextsGetTheParagraphCode) {
  // Spacing and justification each add their part, joined by a comma. When neither applies, the
  // whole code is left out instead of standing empty. The last case has both but does not wrap,
  // and so gets no code.
  const SpacingCase cases[] = {{1.5, xlHAlignJustify, 1, "\\pxsm1.50,qj;"},
                               {1.5, xlHAlignLeft, 1, "\\pxsm1.50;"},
                               {-1.16, xlHAlignJustify, 1, "\\pxqj;"},
                               {-1.16, xlHAlignLeft, 1, ""},
                               {1.5, xlHAlignJustify, 0, ""}};
  for (const SpacingCase& c : cases) {
    // Set for each case, since the settings live on from one round of the loop to the next.
    Settings().LineSpacing = c.lineSpacing;
    CGridCell cell = TextCell(_T("two words"));
    cell.SetHorizontalAlignment(c.horizontal);
    cell.SetWrapText(c.wrap);
    const AcDbObjectId blockId = NewBlock();
    AcDbExtents extents;
    ASSERT_TRUE(CGMUtiAcad::DrawText(cell, blockId, extents));
    EXPECT_EQ(BlockTexts(blockId)[0].contents, std::string(c.code) + "\\fArial|b0|i0|c0|p34;two words")
        << c.lineSpacing << " " << c.horizontal << " " << c.wrap;
  }
}

// A wrapping Courier New cell whose text room holds exactly ten characters.
class FitTest : public CellTextTest {
 protected:
  CGridCell FitCell(LPCTSTR pszText) {
    CGridCell cell = TextCell(pszText);
    cell.GetFont().SetName(_T("Courier New"));
    // The text size is the height of capitals, so dividing 2.5 by the font's capital height per em
    // gives the em size to measure with.
    const double em = 2.5 / gm::FontCapHeightEm(u"Courier New");
    // Courier New gives its characters one width, so a single "M" is enough. The spare half
    // character keeps rounding from pushing out the tenth character and still leaves no room for
    // an eleventh.
    const double room = 10.5 * gm::MeasureTextWidthPoints(u"Courier New", em, false, false, u"M");
    // Adds the left and right margins of 3 each, so that the room left for text is exactly m_room.
    // The merged width has to agree with the width, as the cell is not merged.
    cell.SetWidth(room + 6);
    cell.SetMergeWidth(room + 6);
    cell.SetWrapText(1);
    m_room = room;
    return cell;
  }
  double m_room = 0;
};

// A break is written as \P into words longer than the room; ordinary wrapping at spaces is left to
// the MTEXT. The count starts afresh at each word: after "ab " ten more letters still stay
// together. An escaped brace or a \U+ code counts as one character and is never cut: nine digits
// and one code fill a line, and the second code moves on. A line break already in the text stays
// as it was.
TEST_F(FitTest, LongWordsBreakAtTheUnitThatNoLongerFits) {
  struct Case {
    LPCTSTR text;
    const char* fitted;
  } cases[] = {
      {_T("ABCDEFGHIJKLMNOPQRSTUVWXY"), "ABCDEFGHIJ\\PKLMNOPQRST\\PUVWXY"},
      {_T("short words stay whole here"), "short words stay whole here"},
      {_T("ab ABCDEFGHIJKL cd"), "ab ABCDEFGHIJ\\PKL cd"},
      {_T("\\{\\{\\{\\{\\{\\{\\{\\{\\{\\{\\{\\{"), "\\{\\{\\{\\{\\{\\{\\{\\{\\{\\{\\P\\{\\{"},
      {_T("123456789\\U+00B0\\U+00B0"), "123456789\\U+00B0\\P\\U+00B0"},
      {_T("line\none"), "line\none"},
  };
  for (const Case& c : cases) {
    CGridCell cell = FitCell(c.text);
    const AcDbObjectId blockId = NewBlock();
    AcDbExtents extents;
    ASSERT_TRUE(CGMUtiAcad::DrawText(cell, blockId, extents));
    // The breaks are written back to the cell, not just to the drawn contents.
    EXPECT_EQ(U8(cell.GetText()), c.fitted);
    const TextSeen text = BlockTexts(blockId)[0];
    EXPECT_NEAR(text.width, m_room, 1e-9);
    EXPECT_TRUE(extents.isEmpty());  // a wrapping cell never runs over
    // No laid-out line is wider than the room.
    EXPECT_LE(text.extents.maxPoint().x - text.extents.minPoint().x, m_room + 1e-9) << U8(c.text);
  }
}

TEST_F(FitTest, RunsKeepTheirCharactersAcrossBreaks) {
  CGridCell cell = FitCell(_T("ABCDEFGHIJKLMNOPQRST"));
  // The runs end at E, M and T, indexes 4, 12 and 19. The break goes in behind J, index 9, so ends
  // after it move by the two characters of \P: 12 becomes 14 and 19 becomes 21, while 4 stays.
  cell.GetFont().GetRuns().Parse(_T("Courier New|b0|i0|s0|4:Courier New|b0|i1|s0|12:Courier New|b0|i0|s0|19"));
  AcDbExtents extents;
  ASSERT_TRUE(CGMUtiAcad::DrawText(cell, m_blockId, extents));
  EXPECT_EQ(U8(cell.GetText()), "ABCDEFGHIJ\\PKLMNOPQRST");
  const CCharMultiFont& runs = cell.GetFont().GetRuns();
  ASSERT_EQ(runs.GetCount(), 3);
  EXPECT_EQ(runs.GetAt(0).GetPosition(), 4);   // E
  EXPECT_EQ(runs.GetAt(1).GetPosition(), 14);  // M, two places on
  EXPECT_EQ(runs.GetAt(2).GetPosition(), 21);  // T
  // The break falls inside the italic run, which goes on behind it without a second font code.
  EXPECT_EQ(BlockTexts(m_blockId)[0].contents,
            "\\fCourier New|b0|i0|c0|p49;ABCDE\\fCourier New|b0|i1|c0|p49;FGHIJ\\PKLM\\fCourier New|b0|i0|c0|p49;"
            "NOPQRST");
}

TEST_F(FitTest, NoRoomMeansNoBreaks) {
  CGridCell cell = FitCell(_T("ABCDEFGHIJKLMNOP"));
  // A width of 5 leaves less than nothing between the margins but is still more than the left
  // margin, so the text is drawn, unlike in the 2 wide cell above. A width of 0 tells the MTEXT
  // not to wrap.
  cell.SetMergeWidth(5);  // less than the two margins of 3
  cell.SetWidth(5);
  AcDbExtents extents;
  ASSERT_TRUE(CGMUtiAcad::DrawText(cell, m_blockId, extents));
  EXPECT_EQ(U8(cell.GetText()), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(BlockTexts(m_blockId)[0].width, 0);
}

// A row A1..D1 of 20-wide cells with every border; A1 holds a text about 45 long.
class OverflowTest : public CellTextTest {
 protected:
  // The base class comes first, as it puts the settings and the block in place. Starting at the
  // margin of 3, the text ends near x = 48, inside C1, which spans 40 to 60.
  void SetUp() override {
    CellTextTest::SetUp();
    AddGrid(m_table, 1, 4);
    CGridCell& a1 = CellAt(m_table, 0, 0);
    a1.SetText(_T("A long text that runs on"));
    a1.GetFont().SetName(_T("Arial"));
    a1.GetFont().SetSize(2.5);
    a1.SetHorizontalAlignment(xlHAlignLeft);
    a1.SetOrientation(xlHorizontal);
    for (int k = 0; k < 4; ++k) CellAt(m_table, 0, k).SetOrientation(xlHorizontal);
  }
  // An emptied border is one whose line type is empty. Cells are counted from 0, so k = 0 is A1.
  bool HasBorder(int k, int nIndex) { return !CellAt(m_table, 0, k).GetBorders()[nIndex].GetLinetype().IsEmpty(); }
};

TEST_F(OverflowTest, EmptiesTheBordersTheTextCrosses) {
  CGMUtiAcad::DrawCellTexts(m_table, m_blockId);
  const TextSeen text = BlockTexts(m_blockId)[0];
  // These two make sure that the text really ends inside C1. With other text measures the
  // expectations below would speak about the wrong borders.
  ASSERT_GT(text.extents.maxPoint().x, 40);
  ASSERT_LT(text.extents.maxPoint().x, 60);
  // A line between two cells is held twice, as the right border of one and the left border of the
  // next. Both must go, or the line would still be drawn through the text.
  EXPECT_FALSE(HasBorder(0, CGridBorders::kRight));
  EXPECT_FALSE(HasBorder(1, CGridBorders::kLeft));
  EXPECT_FALSE(HasBorder(1, CGridBorders::kRight));
  EXPECT_FALSE(HasBorder(2, CGridBorders::kLeft));
  EXPECT_TRUE(HasBorder(2, CGridBorders::kRight));
  EXPECT_TRUE(HasBorder(3, CGridBorders::kLeft));
  EXPECT_TRUE(HasBorder(0, CGridBorders::kLeft));
}

TEST_F(OverflowTest, StopsAtATextOrAMergedCell) {
  // C1's text limits A1 to the empty B1: the line at x = 20 goes, the one at x = 40 stays on both
  // sides.
  CellAt(m_table, 0, 2).SetText(_T("x"));
  CellAt(m_table, 0, 2).GetFont().SetName(_T("Arial"));
  CellAt(m_table, 0, 2).GetFont().SetSize(2.5);
  CGMUtiAcad::DrawCellTexts(m_table, m_blockId);
  EXPECT_FALSE(HasBorder(0, CGridBorders::kRight));
  EXPECT_TRUE(HasBorder(1, CGridBorders::kRight));
  EXPECT_TRUE(HasBorder(2, CGridBorders::kLeft));
}

TEST_F(OverflowTest, RightAlignedTextsRunLeftwards) {
  CGridCell& a1 = CellAt(m_table, 0, 0);
  CGridCell& c1 = CellAt(m_table, 0, 2);
  c1.SetText(a1.GetText());
  c1.GetFont().SetName(_T("Arial"));
  c1.GetFont().SetSize(2.5);
  c1.SetHorizontalAlignment(xlHAlignRight);
  // Cleared after its text has been copied to C1. Running leftwards from x = 57, that text ends
  // near 12, inside A1, which must be empty to be run over.
  a1.SetText(_T(""));
  CGMUtiAcad::DrawCellTexts(m_table, m_blockId);
  EXPECT_FALSE(HasBorder(2, CGridBorders::kLeft));
  EXPECT_FALSE(HasBorder(1, CGridBorders::kRight));
  EXPECT_FALSE(HasBorder(1, CGridBorders::kLeft));
  EXPECT_TRUE(HasBorder(2, CGridBorders::kRight));
}

TEST_F(OverflowTest, AWrappingCellNeverRunsOver) {
  // The same text as in the tests above, so wrapping alone is what keeps the borders.
  CellAt(m_table, 0, 0).SetWrapText(1);
  CGMUtiAcad::DrawCellTexts(m_table, m_blockId);
  for (int k = 0; k < 4; ++k) {
    EXPECT_TRUE(HasBorder(k, CGridBorders::kLeft)) << k;
    EXPECT_TRUE(HasBorder(k, CGridBorders::kRight)) << k;
  }
}

}  // namespace

namespace {

// A table of the usual kinds of cell texts, drawn with its grid: every text lies inside
// its cell, and the saved drawing passes the checks.
TEST_F(CellTextTest, ATableOfTextsStaysInsideItsCells) {
  struct Spec {
    LPCTSTR text;
    int horizontal, vertical, orientation;
    std::function<void(CGridCell&)> more;
  };
  // A callable that does nothing, because calling an empty std::function would throw.
  const auto none = [](CGridCell&) {};
  const Spec specs[3][4] = {
      {{_T("Item"), xlHAlignLeft, xlVAlignTop, xlHorizontal, [](CGridCell& c) { c.GetFont().SetBold(1); }},
       {_T("Amount (EUR)"), xlHAlignRight, xlVAlignCenter, xlHorizontal, none},
       {_T("Remark"), xlHAlignCenter, xlVAlignCenter, xlHorizontal, none},
       {_T("Upward"), xlHAlignCenter, xlVAlignCenter, xlUpward, none}},
      {{_T("A long description that wraps inside its cell"), xlHAlignLeft, xlVAlignTop, xlHorizontal,
        [](CGridCell& c) { c.SetWrapText(1); }},
       {_T("1,234.50"), xlHAlignRight, xlVAlignBottom, xlHorizontal, [](CGridCell& c) { c.GetFont().SetUnderline(1); }},
       {_T("Angled"), xlHAlignCenter, xlVAlignCenter, 45, none},
       {_T("ABC"), xlHAlignCenter, xlVAlignTop, xlVertical, none}},
      {{_T("m2 and \\{x\\}"), xlHAlignLeft, xlVAlignCenter, xlHorizontal,
        [](CGridCell& c) { c.GetFont().GetRuns().Parse(_T("Arial|b0|i0|s0|0:Arial|b0|i0|s2|1:Arial|b0|i1|s0|12")); }},
       {_T("\u65E5\u672C\u8A9E\u306E\u8868"), xlHAlignCenter, xlVAlignCenter, xlHorizontal,
        [](CGridCell& c) { c.GetFont().SetName(_T("MS Gothic")); }},
       {_T("struck"), xlHAlignLeft, xlVAlignBottom, xlHorizontal, [](CGridCell& c) { c.GetFont().SetStrikethrough(1); }},
       {_T("Down"), xlHAlignLeft, xlVAlignBottom, xlDownward, none}},
  };
  constexpr double kCellWidth = 50, kCellHeight = 24;
  for (int j = 0; j < 3; ++j) {
    CGridmereRow row;
    for (int k = 0; k < 4; ++k) {
      // Cell numbers start at 1 while the loops start at 0. The y handed in grows downwards,
      // whereas the drawn texts are checked against negative y below.
      CGridCell cell = MakeCell(j + 1, k + 1, k * kCellWidth, j * kCellHeight, kCellWidth, kCellHeight);
      SetFrame(cell, xlContinuous);
      cell.SetText(specs[j][k].text);
      cell.GetFont().SetName(_T("Arial"));
      cell.GetFont().SetSize(2.5);
      cell.SetHorizontalAlignment(specs[j][k].horizontal);
      cell.SetVerticalAlignment(specs[j][k].vertical);
      cell.SetOrientation(specs[j][k].orientation);
      // Comes after the defaults so that a cell can replace them, as the Japanese text does with
      // its font name.
      specs[j][k].more(cell);
      row.Add(cell);
    }
    m_table.GetRows().Add(row);
  }
  // Texts go before borders, because drawing the texts may empty borders that a text runs across,
  // and DrawBorders has to see the result.
  CGMUtiAcad::DrawCellTexts(m_table, m_blockId);
  CGMUtiAcad::DrawBorders(m_table, m_blockId);

  const std::vector<TextSeen> texts = BlockTexts(m_blockId);
  // The loop below works out the cell from the index, so there must be exactly one text per cell,
  // in row order. The line of the struck text is not counted.
  ASSERT_EQ(texts.size(), 12u);
  for (size_t i = 0; i < texts.size(); ++i) {
    // Index 6, for example, gives row 1 and column 2, the angled text, which must lie within x 100
    // to 150 and y -48 to -24.
    const int j = static_cast<int>(i) / 4, k = static_cast<int>(i) % 4;
    const AcDbExtents& e = texts[i].extents;
    const std::string where = "text " + std::to_string(i) + " " + texts[i].contents;
    EXPECT_GE(e.minPoint().x, k * kCellWidth) << where;
    EXPECT_LE(e.maxPoint().x, (k + 1) * kCellWidth) << where;
    EXPECT_GE(e.minPoint().y, -(j + 1) * kCellHeight) << where;
    EXPECT_LE(e.maxPoint().y, -j * kCellHeight) << where;
  }

  // The drawing is saved, checked and read back.
  AcDbDatabase read(false, true);
  const AcDbObjectId readId = SaveAndReadBack(m_blockId, read);
  EXPECT_FALSE(readId.isNull());
  // Insert the block so that viewers show it.
  auto* pReference = new AcDbBlockReference(AcGePoint3d(0, 0, 0), m_blockId);
  EXPECT_FALSE(CUtiFunc::AppendEntity(pReference).isNull());
  const std::string path = gmtest::ScratchFolder() + "/texts.dxf";
  EXPECT_EQ(Db()->dxfOut(CString(gm::FromUtf8(path).c_str())), Acad::eOk);
  EXPECT_EQ(gmtest::CheckDxf(path), "");
}

}  // namespace
