/*
 * Exercises the conversions between values and text: enumeration names, colours, escapes, points,
 * numbers, angles, string helpers and descriptions of drawing objects. Most checks run from tables
 * of inputs and expected texts, covering ordinary values as well as unknown, empty and malformed
 * ones. Formatting helpers write into a string supplied by the caller and return that same text,
 * which lets the checks wrap the call directly. Only the last two tests need a drawing, for object
 * ids, the database and the captured command line.
 */
#include "ArxUtilsFormat.h"

#include <acedads.h>
#include <acutads.h>
#include <dbents.h>
#include <gm/Utf.h>
#include <tchar.h>

#include <functional>
#include <numbers>

#include "DrawingFixture.h"
#include "UtiFunc.h"

namespace {

using supporttest::DrawingTest;

// Converting to UTF-8 lets results be compared with narrow literals and printed readably when a
// check fails.
std::string U8(const CString& text) { return gm::ToUtf8(static_cast<LPCTSTR>(text)); }

TEST(ArxUtilsFormat, EnumerationTexts) {
  using Format = std::function<LPCTSTR(int, CString&)>;
  struct Case {
    const char* what;
    Format format;
    int value;
    const char* text;
  };
  // The colour function takes an extra flag, so lambdas fit it to the common signature. With the
  // flag, index 5 becomes "5-Blue" while 8 stays a bare number. Values without a name differ by
  // function: some give "*Unknown*", some add the number, and loop and hatch give the number
  // alone. The lock value 0x24 has two bits set but yields three names, so one bit counts towards
  // two of them.
  const Case cases[] = {
      {"colour", [](int v, CString& s) { return colorIndexToText(v, true, s); }, -256, "ByLayer"},
      {"colour", [](int v, CString& s) { return colorIndexToText(v, false, s); }, 3, "3"},
      {"colour", [](int v, CString& s) { return colorIndexToText(v, true, s); }, 8, "8"},
      {"colour", [](int v, CString& s) { return colorIndexToText(v, true, s); }, 5, "5-Blue"},
      {"colour", [](int v, CString& s) { return colorIndexToText(v, false, s); }, 0, "ByBlock"},
      {"weight", lineWeightToText, 211, "2.11 mm"},
      {"weight", lineWeightToText, 0, "0.00 mm"},
      {"weight", lineWeightToText, 7, "*Unknown*"},
      {"weight", lineWeightToText, -3, "ByLwDefault"},
      {"prompt", promptStatusToText, -5005, "Keyword"},
      {"prompt", promptStatusToText, 42, "*Unknown* (42)"},
      {"lock", lockModeToText, 0x24, "Write | Protected Auto Write | Read"},
      {"lock", lockModeToText, 0, ""},
      {"input", inputFlagsToText, 0x101, "NoNull | DdDistFirst"},
      {"version", dwgVersionToText, 16, "16 = kDHL_1009  (R11 and R12)"},
      {"version", dwgVersionToText, 99, "99 = *Unknown*"},
      {"filer", filerTypeToText, 10, "*Unknown* (10)"},
      {"loop", loopTypeToText, 3, "3"},
      {"loop", loopTypeToText, 64, "Self Intersecting"},
      {"hatch", hatchStyleToText, 5, "5"},
      {"plot", plotScaleToText, 24, "1/8\" = 1'"},
      {"plot", plotScaleToText, 31, "*Unknown*"},
      {"osnap", osnapModeToText, 6, "*Unknown* (6)"},
      {"units", unitsToText, 20, "Parsecs"},
      {"cloning", duplicateRecordCloningToText, 9, "*Unknown* (9)"},
      {"attachment", attachmentToText, 5, "Middle Center"},
      {"save", saveFormatToText, -1, "Invalid"},
      {"vertical", verticalModeToText, 2, "Vertical Mid"},
      {"xref", xrefStatusToText, 4, "Xref File Not Found"},
  };
  for (const Case& c : cases) {
    // The old content must be replaced even when the new text is empty, as for lock mode 0.
    CString str(_T("old"));
    const LPCTSTR result = c.format(c.value, str);
    EXPECT_EQ(U8(str), c.text) << c.what << " " << c.value;
    // This compares addresses, not characters: the returned pointer is the string's own buffer, so
    // it stays valid only while the string is unchanged.
    EXPECT_EQ(result, static_cast<LPCTSTR>(str)) << "the result is the caller's text";
  }
}

TEST(ArxUtilsFormat, ColoursToAndFromRgb) {
  EXPECT_EQ(rgbToColorIndex(0), 7);
  EXPECT_EQ(rgbToColorIndex(0xFF0000), 1);
  // Not an exact palette colour: 0xFE is one short of full blue, and the nearest entry is chosen.
  EXPECT_EQ(rgbToColorIndex(0x0000FE), 5);
  // A grey value only looks at the palette's greys, however near a coloured entry is.
  const int nGrey = rgbToColorIndex(0x808080);
  const Adesk::UInt32 grey = AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(nGrey));
  // Red, green and blue of the chosen entry must be equal, which is checked without fixing which
  // grey is picked.
  EXPECT_TRUE(((grey >> 16) & 0xFF) == ((grey >> 8) & 0xFF) && ((grey >> 8) & 0xFF) == (grey & 0xFF)) << nGrey;

  AcCmColor color;
  // ByLayer and ByBlock name no colour of their own, so both give 0, the same as black.
  EXPECT_EQ(colorToRgb(color), 0u) << "ByLayer";
  color.setColorIndex(3);
  EXPECT_EQ(colorToRgb(color), 0x00FF00u);
  color.setRGB(0x12, 0x34, 0x56);
  EXPECT_EQ(colorToRgb(color), 0x123456u);
  color.setByBlock();
  EXPECT_EQ(colorToRgb(color), 0u);
}

TEST(ArxUtilsFormat, UnicodeEscapes) {
  struct Case {
    const char16_t* text;
    const char16_t* result;
  };
  // An escape takes exactly four hexadecimal digits, so in the first case the C behind 00B0 stays
  // as text. Either case of the letter u and of the digits is accepted, and an incomplete or
  // invalid escape is kept as written.
  const Case cases[] = {
      {u"\\U+00B0C", u"\u00B0C"},
      {u"a\\u+00e9 and \\u+00e9", u"a\u00e9 and \u00e9"},
      {u"end \\U+00", u"end \\U+00"},  // fewer than seven characters from the backslash
      {u"\\U+00G0", u"\\U+00G0"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(U8(convertUnicodeEscapes(c.text)), gm::ToUtf8(c.result));
    std::u16string destination;
    // The result is 1 even when the text holds no escape or is empty.
    EXPECT_EQ(convertUnicodeEscapes(std::u16string(c.text), destination), 1);
    EXPECT_EQ(destination, c.result);
  }
  EXPECT_EQ(U8(convertUnicodeEscapes(nullptr)), "");
}

TEST(ArxUtilsFormat, TextToPoint) {
  struct Case {
    const char16_t* text;
    const char16_t* separators;
    bool read;
    AcGePoint3d point;
  };
  // Coordinates the text does not supply keep these values: "5" gives (5, 8, 9).
  const AcGePoint3d kStart(7, 8, 9);
  // Empty fields are skipped and do not hold a place, so ",,4" sets x and not z. Numbers past the
  // third are ignored, and a text without a number returns false.
  const Case cases[] = {
      {u"(1, 2, 3)", nullptr, true, {1, 2, 3}},  {u"5", nullptr, true, {5, 8, 9}},
      {u"()", nullptr, false, kStart},           {u"( 1  2 )", nullptr, true, {1, 2, 9}},
      {u"1,2,3,4", nullptr, true, {1, 2, 3}},    {u"1;2", u";", true, {1, 2, 9}},
      {u",,4", nullptr, true, {4, 8, 9}},
  };
  for (const Case& c : cases) {
    AcGePoint3d point = kStart;
    const bool read = c.separators ? textToPoint(c.text, point, c.separators) : textToPoint(c.text, point);
    EXPECT_EQ(read, c.read) << gm::ToUtf8(c.text);
    EXPECT_EQ(point, c.point) << gm::ToUtf8(c.text);
  }
}

TEST(ArxUtilsFormat, PointsAndNumbers) {
  CString str;
  EXPECT_EQ(U8(pointToText(AcGePoint3d(1, 2.5, -3), str)), "(1, 2.5, -3)");
  EXPECT_EQ(U8(pointToText(AcGePoint2d(0.1, 2), str)), "(0.1, 2)");
  EXPECT_EQ(U8(pointToText(AcGePoint3d(1, 2, 3), 2, 2, str)), "(1.00, 2.00, 3.00)");
  EXPECT_EQ(U8(pointToText(AcGePoint2d(1, 2), _T(";"), 2, 1, str)), "1.0;2.0");
  EXPECT_EQ(U8(pointToText(AcGePoint3d(1, 2, 3), _T(", "), 2, 0, str)), "1, 2, 3");
  // The three flags choose x, y and z, and the separator stands only between chosen parts: x alone
  // gives "1", y and z give "2,3".
  EXPECT_EQ(U8(pointToText(AcGePoint3d(1, 2, 3), _T(","), true, false, false, 2, 0, str)), "1");
  EXPECT_EQ(U8(pointToText(AcGePoint3d(1, 2, 3), _T(","), false, true, true, 2, 0, str)), "2,3");
  EXPECT_EQ(U8(realToText(2.5, 4, 2, str)), "0'-2 1/2\"");
  EXPECT_EQ(U8(angleToText(std::numbers::pi, 0, 1, str)), "180.0");
  EXPECT_EQ(U8(boolToText(false, str)), "False");
  EXPECT_EQ(U8(intToText(-12, str)), "-12");
  EXPECT_DOUBLE_EQ(radiansToDegrees(degreesToRadians(30)), 30);
  EXPECT_EQ(identityCode(17), 17);
}

TEST(ArxUtilsFormat, TextHelpers) {
  CString str(_T("aXbXXc"));
  // The replacement contains the search text, so the search must resume behind it; starting over
  // would match the same X again without end. An empty search text changes nothing.
  replaceAll(str, _T("X"), _T("XY"));
  EXPECT_EQ(U8(str), "aXYbXYXYc") << "continues behind each replacement";
  replaceAll(str, _T(""), _T("z"));
  EXPECT_EQ(U8(str), "aXYbXYXYc");

  CStringArray items;
  items.Add(_T("stale"));
  // The result tells whether a separator was found. The stale item is cleared, the empty field in
  // the middle is kept, and the one after the last separator is dropped, leaving a, an empty text
  // and b.
  EXPECT_EQ(splitString(_T("a,,b,"), _T(','), items), 1);
  ASSERT_EQ(items.GetSize(), 3);
  EXPECT_EQ(U8(items[1]), "");
  EXPECT_EQ(splitString(_T("abc"), _T(','), items), 0);
  ASSERT_EQ(items.GetSize(), 1);

  CStringArray groups;
  // The pattern may match part of the text, as " beam" is left over. The groups exclude the whole
  // match, so index 2 is the third group, "40". A malformed pattern gives 0 like a failed match.
  EXPECT_EQ(matchRegex(_T("W12x40 beam"), _T("([A-Z])(\\d+)x(\\d+)"), groups), 1);
  ASSERT_EQ(groups.GetSize(), 3);
  EXPECT_EQ(U8(groups[2]), "40");
  EXPECT_EQ(matchRegex(_T("w12x40"), _T("([A-Z])(\\d+)"), groups), 0) << "case counts";
  EXPECT_EQ(matchRegex(_T("abc"), _T("(unclosed"), groups), 0);
  EXPECT_EQ(matchRegex(_T(""), _T("a"), groups), 0);

  for (const char16_t* bad : {u"a<b", u"a|b", u"a`b", u"a,b", u"a=b", u"a\\b"}) {
    EXPECT_EQ(isValidSymbolName(bad), 0) << gm::ToUtf8(bad);
    EXPECT_EQ(hasValidSymbolCharacters(bad), 0) << gm::ToUtf8(bad);
  }
  // The two checks part ways on empty text: it has no forbidden character, yet it is not a usable
  // name.
  EXPECT_EQ(isValidSymbolName(_T("")), 0);
  EXPECT_EQ(hasValidSymbolCharacters(_T("")), 1);
  EXPECT_EQ(isValidSymbolName(_T("Layer 1-A")), 1);

  CString a(_T("a")), b(_T("b"));
  swapValues(a, b);
  EXPECT_EQ(U8(a), "b");
  AcGePoint3d p(1, 0, 0), q(0, 1, 0);
  swapValues(p, q);
  EXPECT_EQ(p, AcGePoint3d(0, 1, 0));
}

class ArxUtilsObjectText : public DrawingTest {};

TEST_F(ArxUtilsObjectText, ObjectsAndDatabases) {
  const AcDbObjectId lineId = CUtiFunc::AppendEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  CString str, strHandle;
  idToHandleText(lineId, strHandle);
  EXPECT_FALSE(strHandle.IsEmpty());
  // The handle is padded to at least four characters. The min keeps the count of blanks from going
  // negative when the handle is longer.
  EXPECT_EQ(U8(idToText(lineId, str)), "<AcDbLine             " + U8(strHandle) + std::string(4 - std::min(4, strHandle.GetLength()), ' ') + ">");
  EXPECT_EQ(U8(idToText(AcDbObjectId::kNull, str)), "AcDbObjectId::kNull");
  EXPECT_EQ(U8(idToHandleText(AcDbObjectId::kNull, str)), "");
  ASSERT_TRUE(CUtiFunc::EraseObject(lineId));
  // The id remains valid as a value after the erase, but opening the line fails, and the text
  // shows that status.
  EXPECT_EQ(U8(idToText(lineId, str)), "eWasErased");
  EXPECT_EQ(U8(className(nullptr, str)), "*Unknown*");
  EXPECT_TRUE(Boxes().empty());

  EXPECT_EQ(U8(databaseToText(nullptr, str)), "NULL");
  CString strAddress;
  pointerToText(Db(), strAddress);
  EXPECT_EQ(U8(databaseToText(Db(), str)), U8(strAddress)) << "a new drawing with no document";

  AcDbDate date;
  date.setTime(13, 5, 9, 250);
  EXPECT_EQ(U8(timeToText(date, str)), "13 Hr., 5 Min., 9 Sec, 250 Msec");
}

TEST_F(ArxUtilsObjectText, FailedConversionsSayWhyAndGiveZero) {
  EXPECT_EQ(textToAngle(_T("north-ish"), 0), 0.0);
  EXPECT_EQ(CommandLine(), "Failed to convert the angle: -5001");
  CommandLine().clear();
  // Unit mode 2 is decimal and cannot read feet and inches, so this fails. The same text in mode
  // 4, architectural, gives 12 + 2 = 14 inches below.
  EXPECT_EQ(textToDistance(_T("1'-2\""), 2), 0.0);
  EXPECT_EQ(CommandLine(), "Failed to convert the distance: -5001");
  EXPECT_NEAR(textToAngle(_T("90"), 0), std::numbers::pi / 2, 1e-12);
  EXPECT_DOUBLE_EQ(textToDistance(_T("1'-2\""), 4), 14.0);
}

}  // namespace
