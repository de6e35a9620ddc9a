// Multiline text measuring: widths against FreeType's own advances, wrapping, line pitch,
// stacks, codes that cannot be read, extents, explode, and the contents in drawing files.
#include <gmtest/ParamNames.h>
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "CadTestSupport.h"
#include <gm/Utf.h>

using cadtest::U16;

namespace {

// An MText in a working drawing, open for write for the life of the object.
class MText {
 public:
  // A width of 0 sets no wrapping limit, so the text breaks only where its contents say so.
  explicit MText(const std::u16string& contents, double height = 2.5, double width = 0) {
    m_pText->setContents(contents.c_str());
    m_pText->setTextHeight(height);
    m_pText->setWidth(width);
  }
  AcDbMText* operator->() { return m_pText.get(); }
  AcDbMText& get() { return *m_pText; }

 private:
  // Declared before the text, so the drawing exists when the text is made and outlives it on
  // destruction.
  cadtest::WorkingDrawing m_drawing;
  std::unique_ptr<AcDbMText> m_pText = std::make_unique<AcDbMText>();
};

// The second route: the font file fontconfig gives for the family, read with FreeType,
// advances summed in font units and scaled so that the capital height is `height`.
double FreeTypeWidth(const char* family, bool bold, double height, const std::u16string& text) {
  // A configuration of its own, not the process-wide one, so it is destroyed at the end with the
  // other handles.
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  // Substitution and defaults must come before the match: they add the alternatives and missing
  // properties that fontconfig compares fonts by.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  // The path belongs to the matched pattern, so the pattern may not be destroyed before FreeType
  // has opened the file.
  FcChar8* file = nullptr;
  EXPECT_TRUE(match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) << family;
  FT_Library library;
  FT_Init_FreeType(&library);
  FT_Face face = nullptr;
  EXPECT_EQ(FT_New_Face(library, reinterpret_cast<const char*>(file), 0, &face), 0) << file;
  // The capital height field exists from version 2 of the OS/2 table on. For older tables, or a
  // value of 0, the top of the letter H is used, also in font units.
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  double capHeight = os2 && os2->version >= 2 ? os2->sCapHeight : 0;
  if (capHeight <= 0 && FT_Load_Char(face, 'H', FT_LOAD_NO_SCALE) == 0) capHeight = face->glyph->metrics.horiBearingY;
  double units = 0;
  // Each 16-bit unit is looked up as a character of its own, so the sample texts must not contain
  // surrogate pairs. Kerning is not added.
  for (char16_t c : text) {
    FT_Fixed advance = 0;
    FT_Get_Advance(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_SCALE, &advance);
    units += static_cast<double>(advance);
  }
  // With a capital height of 1400 units, a text of 2800 units at height 3.5 is 2800 * 3.5 / 1400 =
  // 7 wide.
  const double width = units * height / capHeight;
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return width;
}

struct WidthCase {
  const char* codeFamily;  // the family the text asks for
  const char* fileFamily;  // the family whose file draws it
  bool bold;
  const char16_t* text;
};

class MTextWidth : public ::testing::TestWithParam<WidthCase> {};

// The layout under test is given the requested family, the reference the family whose file should
// draw it. The test thus covers the font replacement as well as the sum of advances.
TEST_P(MTextWidth, AgreesWithFreeTypeWithinTwoPercent) {
  const WidthCase& c = GetParam();
  const double height = 3.5;
  // Builds contents such as \fArial|b0|i0;Quarterly totals 2024. The font code sets the weight
  // too, so it must match the flag given to the reference.
  MText text(u"\\f" + U16(c.codeFamily) + (c.bold ? u"|b1|i0;" : u"|b0|i0;") + c.text, height);
  const double expected = FreeTypeWidth(c.fileFamily, c.bold, height, c.text);
  ASSERT_GT(expected, 0);
  EXPECT_NEAR(text->actualWidth(), expected, expected * 0.02) << c.codeFamily;
}

// The fonts in the second column have to be installed; otherwise fontconfig picks another file for
// the reference.
INSTANTIATE_TEST_SUITE_P(
    SampleStrings, MTextWidth,
    ::testing::Values(WidthCase{"Arial", "Liberation Sans", false, u"Quarterly totals 2024"},
                      WidthCase{"Arial", "Liberation Sans", true, u"Net amount (EUR)"},
                      WidthCase{"Times New Roman", "Liberation Serif", false, u"Wavy lines, jolly fox"},
                      WidthCase{"Courier New", "Liberation Mono", false, u"ID-00042"},
                      WidthCase{"Calibri", "Carlito", false, u"Invoice number"},
                      WidthCase{"Cambria", "Caladea", true, u"Remarks & notes"},
                      WidthCase{"MS Gothic", "IPAGothic", false, u"\u65E5\u672C\u8A9E\u306E\u8868"},
                      WidthCase{"MS Mincho", "IPAMincho", false, u"\u5408\u8A08 123"}),
    [](const ::testing::TestParamInfo<WidthCase>& info) {
      // Arial occurs twice, so the bold suffix is needed to keep the test names unique.
      return gmtest::TestName(std::string(info.param.codeFamily) + (info.param.bold ? " bold" : ""));
    });

// Explodes the wrapped text and measures the pieces on each baseline together, since a line with
// several formats comes back as several texts.
TEST(MTextWrap, NoLineExceedsTheReferenceWidth) {
  // Holds a word too long for the narrow widths, which must be split inside, and changes of font
  // and size within a line.
  const std::u16string sample =
      u"The quick brown fox jumps over the lazy dog while Supercalifragilisticexpialidocious words break "
      u"\\fTimes New Roman|b1|i0;and fonts change {\\H1.5x;bigger} within\\Pa paragraph.";
  for (double width : {4.0, 9.0, 15.0, 30.0, 60.0}) {
    MText text(sample, 2.0, width);
    AcDbVoidPtrArray parts;
    ASSERT_EQ(text->explode(parts), Acad::eOk);
    std::map<long long, std::pair<double, double>> lines;  // baseline -> left, right
    for (void* p : parts) {
      // The exploded texts belong to the caller; this frees each one, also when an assertion
      // leaves the test early.
      std::unique_ptr<AcDbText> pText(static_cast<AcDbText*>(p));
      AcDbExtents ext;
      ASSERT_EQ(pText->getGeomExtents(ext), Acad::eOk);
      // Baselines are rounded to thousandths, so pieces of a line with tiny differences in y share
      // an entry. If the entry exists, it is kept and the next two statements widen it.
      auto [it, added] = lines.try_emplace(std::llround(pText->position().y * 1000), ext.minPoint().x, ext.maxPoint().x);
      it->second.first = std::min(it->second.first, ext.minPoint().x);
      it->second.second = std::max(it->second.second, ext.maxPoint().x);
    }
    // Guards against a layout that ignores wrapping or the paragraph break and returns a single
    // line.
    EXPECT_GT(lines.size(), 1u) << width;
    for (const auto& [y, span] : lines) EXPECT_LE(span.second - span.first, width + 1e-9) << "width " << width;
    EXPECT_LE(text->actualWidth(), width + 1e-9);
  }
}

// The limit is half a unit less than the full line needs, so beta has to move down whole and alpha
// alone sets the width. Two lines of height 2 measure 2 + 2 * 5 / 3, about 5.33.
TEST(MTextWrap, WordsMoveWholeToTheNextLine) {
  MText one(u"alpha beta", 2.0);
  MText alpha(u"alpha", 2.0);
  MText wrapped(u"alpha beta", 2.0, one->actualWidth() - 0.5);
  EXPECT_NEAR(wrapped->actualWidth(), alpha->actualWidth(), 1e-9);
  EXPECT_NEAR(wrapped->actualHeight(), 2.0 + 2.0 * 5 / 3, 1e-9);
}

struct HeightCase {
  const char16_t* contents;
  double spacing;
  double expected;  // for text height 3
};

class MTextHeight : public ::testing::TestWithParam<HeightCase> {};

// The total is the capital height of the first line plus one pitch for each further line.
TEST_P(MTextHeight, FollowsTheLinePitch) {
  MText text(GetParam().contents, 3.0);
  ASSERT_EQ(text->setLineSpacingFactor(GetParam().spacing), Acad::eOk);
  EXPECT_NEAR(text->actualHeight(), GetParam().expected, 1e-9);
}

// At factor 1 the pitch is 5/3 of the text height, so height 3 gives 5 and three lines give 3 + 2
// * 5 = 13. A factor of 2 doubles it, and the paragraph code \pxsm1.5; makes it 7.5. For the line
// with \H2x; the larger height 6 counts, giving a pitch of 10.
INSTANTIATE_TEST_SUITE_P(
    Lines, MTextHeight,
    ::testing::Values(HeightCase{u"one line", 1.0, 3.0}, HeightCase{u"A\\PB", 1.0, 3.0 + 5.0},
                      HeightCase{u"A\nB\nC", 1.0, 3.0 + 10.0}, HeightCase{u"A\\PB", 2.0, 3.0 + 10.0},
                      HeightCase{u"\\pxsm1.5;A\\PB", 1.0, 3.0 + 7.5}, HeightCase{u"A\\P{\\H2x;B}", 1.0, 3.0 + 10.0},
                      // a superscript stack rises above the capital height by a fifth of the text height
                      HeightCase{u"x{\\H0.7x;\\S2^;}", 1.0, 3.0 * 1.2}),
    [](const ::testing::TestParamInfo<HeightCase>& info) {
      // The index keeps the names unique, because the same contents appear with different spacing.
      return std::to_string(info.index) + "_" + gmtest::TestName(gm::ToUtf8(info.param.contents));
    });

TEST(MTextCodes, UnreadableCodesAreMeasuredAsTheirCharacters) {
  // Where both columns are equal, the code is not readable and has to appear literally. The last
  // rows are the contrast: escaped characters lose their backslash, \U+ takes exactly four hex
  // digits so that the C after 00B0 stays text, and a closing brace without a partner is shown.
  struct Case {
    const char16_t* contents;
    const char16_t* shown;
  } cases[] = {
      {u"\\fArial no end", u"\\fArial no end"},
      {u"\\H0.5 oops", u"\\H0.5 oops"},
      {u"a\\Hx;b", u"a\\Hx;b"},
      {u"\\Sab;c", u"\\Sab;c"},
      {u"\\Zq", u"\\Zq"},
      {u"\\U+00G1", u"\\U+00G1"},
      {u"end\\", u"end\\"},
      {u"\\\\ \\{ \\}", u"\\ { }"},
      {u"\\U+00B0C", u"\u00B0C"},
      {u"{\\C1;\\LAB\\l}}", u"AB}"},
  };
  for (const Case& c : cases) {
    MText coded(c.contents);
    // The same characters with every backslash and brace escaped.
    std::u16string escaped;
    // Turns \Zq into \\Zq, for example, so the comparison text contains no working codes.
    for (char16_t ch : std::u16string(c.shown)) {
      if (ch == u'\\' || ch == u'{' || ch == u'}') escaped += u'\\';
      escaped += ch;
    }
    MText plain(escaped);
    EXPECT_NEAR(coded->actualWidth(), plain->actualWidth(), 1e-9) << gm::ToUtf8(c.contents);
    // Without this check, two texts that both measured 0 would pass as equal.
    EXPECT_GT(coded->actualWidth(), 0);
  }
}

// Parts set one above the other take the width of the wider, here 22. With # they stand side by
// side, so the widths add up. The comparison texts use the same 0.7 scale as the stack.
TEST(MTextCodes, StacksTakeTheWiderPart) {
  MText one(u"1"), two(u"{\\H0.7x;22}"), stack(u"1{\\H0.7x;\\S1/22;}"), diagonal(u"{\\H0.7x;\\S1#22;}");
  MText small1(u"{\\H0.7x;1}");
  EXPECT_NEAR(stack->actualWidth(), one->actualWidth() + two->actualWidth(), 1e-9);
  EXPECT_NEAR(diagonal->actualWidth(), small1->actualWidth() + two->actualWidth(), 1e-9);
}

// The expected boxes are built from the text's own measured width and height, so this tests
// placement independently of the fonts.
TEST(MTextExtents, FollowAttachmentRotationAndLocation) {
  MText text(u"Wide text\\Pline two", 2.0);
  const double w = text->actualWidth(), h = text->actualHeight();
  ASSERT_EQ(text->setLocation(AcGePoint3d(10, 20, 0)), Acad::eOk);
  // The location is the attachment point: at top left the box reaches from y = 20 down to 20 - h.
  // A quarter turn to the left makes the line run upwards and the following lines go to the right,
  // so the box becomes h wide and w high.
  struct Case {
    AcDbMText::AttachmentPoint attachment;
    double rotation;
    AcGePoint3d min, max;
  } cases[] = {
      {AcDbMText::kTopLeft, 0, {10, 20 - h, 0}, {10 + w, 20, 0}},
      {AcDbMText::kMiddleCenter, 0, {10 - w / 2, 20 - h / 2, 0}, {10 + w / 2, 20 + h / 2, 0}},
      {AcDbMText::kBottomRight, 0, {10 - w, 20, 0}, {10, 20 + h, 0}},
      {AcDbMText::kTopLeft, std::numbers::pi / 2, {10, 20, 0}, {10 + h, 20 + w, 0}},
      {AcDbMText::kBottomLeft, -std::numbers::pi / 2, {10, 20 - w, 0}, {10 + h, 20, 0}},
  };
  // One text is reused, so both attachment and rotation are set for every case; the location stays
  // at (10, 20).
  for (const Case& c : cases) {
    ASSERT_EQ(text->setAttachment(c.attachment), Acad::eOk);
    ASSERT_EQ(text->setRotation(c.rotation), Acad::eOk);
    AcDbExtents ext;
    ASSERT_EQ(text->getGeomExtents(ext), Acad::eOk);
    EXPECT_TRUE(ext.minPoint().isEqualTo(c.min)) << c.attachment << " " << c.rotation;
    EXPECT_TRUE(ext.maxPoint().isEqualTo(c.max)) << c.attachment << " " << c.rotation;
  }
  // Without characters there is no box to report, and the call must say so with an error status
  // instead of a box at the origin.
  MText empty(u"");
  AcDbExtents ext;
  EXPECT_EQ(empty->getGeomExtents(ext), Acad::eInvalidExtents);
  EXPECT_EQ(empty->actualWidth(), 0);
}

TEST(MTextExtents, TopToBottomPutsEveryCharacterOnItsOwnLine) {
  MText text(u"AB\\U+00B0", 2.0);
  MText widest(u"A", 2.0);
  ASSERT_EQ(text->setFlowDirection(AcDbMText::kTtoB), Acad::eOk);
  EXPECT_NEAR(text->actualHeight(), 2.0 + 2 * 2.0 * 5 / 3, 1e-9);
  EXPECT_LE(text->actualWidth(), MText(u"AB", 2.0)->actualWidth());
}

// A new text starts at a line break and where the format changes. The second line therefore splits
// into D with colour 1 and the rest, which returns to the text's own colour 3 after the brace.
TEST(MTextExplode, GivesOneTextPerLineAndFormat) {
  MText text(u"\\LAB\\lC\\P{\\C1;D} 50%%", 2.0);
  text->setLocation(AcGePoint3d(5, 5, 0));
  text->setColorIndex(3);
  AcDbVoidPtrArray parts;
  ASSERT_EQ(text->explode(parts), Acad::eOk);
  std::vector<std::u16string> strings;
  std::vector<int> colours;
  for (void* p : parts) {
    std::unique_ptr<AcDbText> pText(static_cast<AcDbText*>(p));
    strings.emplace_back(pText->textStringConst());
    colours.push_back(pText->colorIndex());
    EXPECT_NEAR(pText->height(), 2.0, 1e-12);
  }
  // Single-line text has its own codes: underlining becomes a %%u prefix, and each literal percent
  // sign is written as %%%, so the two after 50 become six.
  const std::vector<std::u16string> expected{u"%%uAB", u"C", u"D", u" 50%%%%%%"};
  EXPECT_EQ(strings, expected);
  EXPECT_EQ(colours, (std::vector<int>{3, 3, 1, 3}));
}

// Measures left-justified text first, then uses its width to predict the box for another
// justification. The box goes from the baseline to the capital height, here y = 2 to 4.
TEST(TextExtents, FollowTheJustification) {
  cadtest::WorkingDrawing drawing;
  AcDbText text(AcGePoint3d(1, 2, 0), u"Sample", AcDbObjectId::kNull, 2.0);
  AcDbExtents left;
  ASSERT_EQ(text.getGeomExtents(left), Acad::eOk);
  const double w = left.maxPoint().x - left.minPoint().x;
  EXPECT_TRUE(left.minPoint().isEqualTo(AcGePoint3d(1, 2, 0)));
  EXPECT_NEAR(left.maxPoint().y, 4.0, 1e-12);
  // Single-line and multiline text must agree on the width of the same string.
  MText same(u"Sample", 2.0);
  EXPECT_NEAR(w, same->actualWidth(), 1e-9);

  text.setHorizontalMode(AcDb::kTextRight);
  text.setVerticalMode(AcDb::kTextTop);
  // With this justification the alignment point governs instead of the position: the box ends at
  // (10, 10) and starts w to the left and 2 lower.
  text.setAlignmentPoint(AcGePoint3d(10, 10, 0));
  AcDbExtents right;
  ASSERT_EQ(text.getGeomExtents(right), Acad::eOk);
  EXPECT_TRUE(right.minPoint().isEqualTo(AcGePoint3d(10 - w, 8, 0)));
  EXPECT_TRUE(right.maxPoint().isEqualTo(AcGePoint3d(10, 10, 0)));

  // The underline code is not drawn, so it must not add to the width.
  AcDbText underlined(AcGePoint3d(), u"%%uSample", AcDbObjectId::kNull, 2.0);
  AcDbExtents u;
  ASSERT_EQ(underlined.getGeomExtents(u), Acad::eOk);
  EXPECT_NEAR(u.maxPoint().x - u.minPoint().x, w, 1e-9);
}

TEST(MTextFile, ContentsAreWrittenReadableAndInWholeCodes) {
  cadtest::WorkingDrawing drawing;
  std::u16string longText;
  // 120 escapes of 7 characters and the leading x make 841 characters, too many for one DXF string
  // of 250.
  for (int i = 0; i < 120; ++i) longText += u"\\U+00B0";
  auto* pLong = new AcDbMText;
  pLong->setContents((u"x" + longText).c_str());
  cadtest::AddToModelSpace(drawing.db(), pLong);
  auto* pBroken = new AcDbMText;
  // Mixes a working colour code, a font code without its end, a stray closing brace, an unknown
  // code and an opening brace that is never closed.
  pBroken->setContents(u"{\\C1;open \\fArial} stray} \\q{x");
  cadtest::AddToModelSpace(drawing.db(), pBroken);
  const std::string dxf = cadtest::DxfText(drawing.db());
  // Every piece of the long text ends between two escapes.
  std::vector<std::string> lines;
  // Splits the file at its line ends; text after the last one is dropped.
  for (size_t pos = 0, end; (end = dxf.find("\r\n", pos)) != std::string::npos; pos = end + 2)
    lines.push_back(dxf.substr(pos, end - pos));
  int pieces = 0;
  // DXF alternates a line with the group code and a line with its value, so the loop goes in
  // pairs.
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    if (std::stoi(lines[i]) != 3 || lines[i + 1].rfind("x\\U+", 0) != 0) continue;
    // Follows the run of group 3 pieces from the one with the leading x. Later pieces start with
    // an escape instead, so the outer loop does not count them again.
    for (size_t k = i; k + 1 < lines.size() && std::stoi(lines[k]) == 3; k += 2, ++pieces) {
      const std::string& piece = lines[k + 1];
      ASSERT_GE(piece.size(), 7u);
      // The last seven characters must be one whole escape. The x and 35 escapes make 246
      // characters; another would make 253, so the piece has to end there and not at 250.
      EXPECT_EQ(piece.substr(piece.size() - 7, 3), "\\U+") << piece;
      EXPECT_LE(piece.size(), 250u);
    }
  }
  EXPECT_GE(pieces, 3);
  // The readable colour code is kept, while the backslashes of unreadable codes and the stray
  // brace are escaped and the open group gets its closing brace. Another program then reads the
  // same characters.
  EXPECT_NE(dxf.find("{\\C1;open \\\\fArial} stray\\} \\\\q{x}"), std::string::npos);
}

}  // namespace
