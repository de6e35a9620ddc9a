// Reading placeable metafiles: what each record kind becomes, and damaged files
// refused with a reason.
#include <gm/Metafile.h>
#include <gtest/gtest.h>

#include "MetafileFiles.h"

#include <cmath>

namespace {

using gm::cad::wmf::Picture;
using gm::cad::wmf::ReadMetafile;

// Hands metafiles built as byte strings in memory to the reader and compares the picture it fills
// in, or the reason it gives for refusing. This helper sits between every test and the reader: it
// passes the string's length along, so bytes of zero inside a file do not end it. The first tests
// follow a good file through to paths, texts and inches, the next ones damage or shorten such a
// file, and the last covers records the reader does not play and double-byte text. Each read gets
// its own Picture, so nothing carries over from one case to the next.
bool Read(const std::string& bytes, Picture& picture, std::string& error) {
  return ReadMetafile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), picture, error);
}

constexpr double kPi = 3.14159265358979323846;

// Paths come out in the order their records are played, so the index of a path below is its place
// in the sample. A record added to the sample ahead of others shifts the indices of all that
// follow.
TEST(MetafileReader, PlaysEveryRecordKind) {
  Picture picture;
  std::string error;
  ASSERT_TRUE(Read(cadtest::SampleMetafile(), picture, error)) << error;
  EXPECT_DOUBLE_EQ(picture.width, 2);
  EXPECT_DOUBLE_EQ(picture.height, 1);
  // Fatal on purpose: the checks below index up to paths[11], and with fewer paths they would read
  // past the end of the vector.
  ASSERT_EQ(picture.paths.size(), 12u);

  // The picture's y axis points up from the top edge of the box, so a point 0.1 below that edge
  // has y = -0.1. Lengths, the pen's width among them, are in the same unit as the picture's width
  // and height.
  const auto& line = picture.paths[0];
  ASSERT_EQ(line.segments.size(), 1u);
  EXPECT_DOUBLE_EQ(line.segments[0].from.x, 0.1);
  EXPECT_DOUBLE_EQ(line.segments[0].from.y, -0.1);
  EXPECT_DOUBLE_EQ(line.segments[0].to.x, 0.5);
  EXPECT_FALSE(line.filled);
  EXPECT_EQ(line.penColor, 0x0000FFu);
  EXPECT_DOUBLE_EQ(line.penWidth, 0.02);

  EXPECT_EQ(picture.paths[1].segments.size(), 2u);  // open polyline
  EXPECT_FALSE(picture.paths[1].closed);
  EXPECT_EQ(picture.paths[2].segments.size(), 3u);  // polygon, closed back to its start
  EXPECT_TRUE(picture.paths[2].filled);
  EXPECT_EQ(picture.paths[2].fillColor, 0x00FF00u);
  // The side that closes a polygon is a segment of its own: three corners give three segments, the
  // last one ending at the first corner. Code that walks the segments need not add a side when
  // closed is set.
  EXPECT_DOUBLE_EQ(picture.paths[2].segments[2].to.x, 0.3);
  EXPECT_TRUE(picture.paths[3].closed && picture.paths[4].closed);  // the poly-polygon's two

  const auto& hollow = picture.paths[5];
  EXPECT_FALSE(hollow.filled);
  EXPECT_DOUBLE_EQ(hollow.segments[0].from.x, 0.8);
  EXPECT_DOUBLE_EQ(hollow.segments[0].from.y, -0.6);

  const auto& rounded = picture.paths[6];  // after the restore: green again
  EXPECT_TRUE(rounded.filled);
  // Four straight sides and four corner arcs, beginning with an arc.
  EXPECT_EQ(rounded.segments.size(), 8u);
  EXPECT_TRUE(rounded.segments[0].arc);
  EXPECT_DOUBLE_EQ(rounded.segments[0].rx, 0.05);

  const auto& ellipse = picture.paths[7];
  ASSERT_EQ(ellipse.segments.size(), 1u);
  EXPECT_DOUBLE_EQ(ellipse.segments[0].centre.x, 1.25);
  EXPECT_DOUBLE_EQ(ellipse.segments[0].centre.y, -0.25);
  // A full ellipse is a single arc with a sweep of 2 pi. Start and end must not be reduced to the
  // same angle, or the ellipse would look like an arc of no length.
  EXPECT_DOUBLE_EQ(ellipse.segments[0].end - ellipse.segments[0].start, 2 * kPi);

  const auto& arc = picture.paths[8];  // from the top round to the left
  ASSERT_EQ(arc.segments.size(), 1u);
  EXPECT_FALSE(arc.filled);
  // Angles grow counterclockwise with y up: the top is pi/2 and the left is pi, so end is greater
  // than start.
  EXPECT_NEAR(arc.segments[0].start, kPi / 2, 1e-12);
  EXPECT_NEAR(arc.segments[0].end, kPi, 1e-12);

  EXPECT_EQ(picture.paths[9].segments.size(), 3u);   // pie: two radii and the arc
  EXPECT_EQ(picture.paths[10].segments.size(), 2u);  // chord: the arc and its chord
  EXPECT_TRUE(picture.paths[10].filled);

  EXPECT_EQ(picture.paths[11].hatchStyle, 4);
  EXPECT_EQ(picture.paths[11].fillColor, 0xFF0000u);

  ASSERT_EQ(picture.texts.size(), 2u);
  // Text arrives as UTF-16 whatever bytes the file used, so the accented letter is the one unit
  // U+00E9.
  EXPECT_EQ(picture.texts[0].text, u"Caf\u00E9");
  EXPECT_EQ(picture.texts[0].face, u"Arial");
  EXPECT_NEAR(picture.texts[0].height, 0.07, 1e-12);
  EXPECT_EQ(picture.texts[0].color, 0x0000FFu);
  EXPECT_EQ(picture.texts[0].horizontal, 0);
  EXPECT_EQ(picture.texts[0].vertical, 0);
  EXPECT_EQ(picture.texts[1].text, u"Hi");
  EXPECT_DOUBLE_EQ(picture.texts[1].position.x, 1.5);
  // Both alignment values differ from those of the first text, which shows that an alignment
  // applies to the texts after it and leaves earlier ones alone.
  EXPECT_EQ(picture.texts[1].horizontal, 1);
  EXPECT_EQ(picture.texts[1].vertical, 1);
}

// Each case draws a single line and checks where its end point lands, in inches from the box's top
// left corner.
TEST(MetafileReader, MappingModes) {
  // The writer takes the box as left, top, right, bottom and then the units per inch. Polyline
  // parameters are a count and then x, y pairs, while the two window records give y before x. In
  // text mode the end (600, 350) in a box from (100, 100) at 1000 units per inch gives x = 500 /
  // 1000 = 0.5 and y = -250 / 1000 = -0.25.
  const struct {
    const char* name;
    std::string bytes;
    // For the window case, x is (980 + 20) / 2000 of a box 1 inch wide, so 0.5, and y is (490 +
    // 10) / 1000 of a box half an inch high, so -0.25. For low English a unit is 0.01 inch: x = 50
    // gives 0.5, and y = 100 is one inch up, which is the box's top edge at -100, hence 0.
    double x, y;
  } cases[] = {
      // Without a window, logical units are the bounding box's.
      {"text mode", cadtest::MetafileWriter(100, 100, 1100, 600, 1000).Record(0x0325, {2, 100, 100, 600, 350}).Bytes(),
       0.5, -0.25},
      // The window fills the bounding box, here at half the scale.
      {"anisotropic window",
       cadtest::MetafileWriter(0, 0, 1000, 500, 1000)
           .Record(0x0103, {8})
           .Record(0x020B, {-10, -20})
           .Record(0x020C, {1000, 2000})
           .Record(0x0325, {2, -20, -10, 980, 490})
           .Bytes(),
       0.5, -0.25},
      // Fixed modes count y upwards.
      {"low English", cadtest::MetafileWriter(0, -100, 200, 0, 100).Record(0x0103, {4}).Record(0x0325, {2, 0, 0, 50, 100}).Bytes(),
       0.5, 0}};
  for (const auto& c : cases) {
    Picture picture;
    std::string error;
    ASSERT_TRUE(Read(c.bytes, picture, error)) << c.name << ": " << error;
    ASSERT_EQ(picture.paths.size(), 1u) << c.name;
    // The end point is checked because in the first two cases the start falls on the corner (0,
    // 0), where a wrong scale would not show.
    EXPECT_NEAR(picture.paths[0].segments[0].to.x, c.x, 1e-12) << c.name;
    EXPECT_NEAR(picture.paths[0].segments[0].to.y, c.y, 1e-12) << c.name;
  }
}

// Every case is given a single defect, so that the message can be tied to the check that found it.
TEST(MetafileReader, RefusesDamagedFiles) {
  const std::string good = cadtest::SampleMetafile();
  std::string badKey = good;
  badKey[0] = 'X';
  std::string badChecksum = good;
  // The placeable header is 22 bytes and its last two, at 20 and 21, are the checksum. Flipping a
  // bit there leaves every other field intact.
  badChecksum[20] ^= 1;
  std::string longRecord = cadtest::MetafileWriter(0, 0, 100, 100, 100).Record(0x0325, {2, 0, 0, 5, 5}).Bytes();
  // Offset 40 is 22 bytes of placeable header plus 18 of the standard one, where the first
  // record's size in 16-bit words begins. The true size is 8: two words of size, one of function
  // and five parameters.
  longRecord[40] = 100;  // the first record claims 100 words
  const struct {
    const char* name;
    std::string bytes;
    // A fragment of the message, looked up with find. The two truncations differ in where they
    // cut: removing 6 bytes takes off exactly the end record and stops at a record boundary, while
    // removing 40 stops inside a record. Records are counted from 0, so the second object in a
    // table of one is refused as record 1.
    std::string error;
  } cases[] = {
      {"empty", "", "too short for a metafile"},
      {"neither placeable nor standard", badKey, "neither a placeable nor a standard metafile"},
      {"standard without a window", good.substr(22, 18) + std::string("\x03\0\0\0\0\0", 6),
       "a metafile without a placeable header gives no window"},
      {"checksum", badChecksum, "the header's checksum is wrong"},
      {"empty box", cadtest::MetafileWriter(0, 0, 0, 100, 100).Bytes(), "the bounding box is empty"},
      {"truncated in a record", good.substr(0, good.size() - 40), "runs past the end of the file"},
      {"truncated at a record", good.substr(0, good.size() - 6), "ends without its end record"},
      {"no end record", cadtest::MetafileWriter(0, 0, 100, 100, 100).Record(0x0325, {2, 0, 0, 5, 5}).Bytes(false),
       "ends without its end record"},
      {"record longer than the file", longRecord, "runs past the end of the file"},
      {"polyline short of its points", cadtest::MetafileWriter(0, 0, 100, 100, 100).Record(0x0325, {5, 0, 0, 5, 5}).Bytes(),
       "record 0 (function 0x0325): too short for its parameters"},
      {"object table full", cadtest::MetafileWriter(0, 0, 100, 100, 100, 1)
                                .Record(0x02FA, {0, 1, 0, 0, 0})
                                .Record(0x02FA, {0, 1, 0, 0, 0})
                                .Bytes(),
       "record 1 (function 0x02FA): the object table is full"},
      {"zero window", cadtest::MetafileWriter(0, 0, 100, 100, 100).Record(0x020C, {0, 10}).Bytes(), "a window extent of 0"}};
  for (const auto& c : cases) {
    Picture picture;
    std::string error;
    EXPECT_FALSE(Read(c.bytes, picture, error)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    // A refused file leaves the picture empty even when sound records came before the fault, as in
    // the case without an end record. A caller never gets half a drawing.
    EXPECT_TRUE(picture.paths.empty() && picture.texts.empty()) << c.name;
  }
}

TEST(MetafileReader, AStandardMetafileIsTheBoxOfItsWindow) {
  // The sample without its placeable header, as CopyMetaFile writes a metafile.
  const std::string placeable = cadtest::SampleMetafile();
  Picture withHeader, standard;
  std::string error;
  ASSERT_TRUE(Read(placeable, withHeader, error)) << error;
  // Dropping the 22 bytes leaves a file that starts at the standard header.
  ASSERT_TRUE(Read(placeable.substr(22), standard, error)) << error;
  EXPECT_EQ(standard.paths.size(), withHeader.paths.size());
  EXPECT_EQ(standard.texts.size(), withHeader.texts.size());
  // Only the sign is checked, since the units per inch went with the header and the size need not
  // match the placeable one.
  EXPECT_GT(standard.width, 0);
  EXPECT_GT(standard.height, 0);
}

TEST(MetafileReader, EveryPrefixOfAGoodFileIsRefusedCleanly) {
  const std::string good = cadtest::SampleMetafile();
  // The end record is the last thing in the file, so even the longest prefix, one byte short, has
  // it incomplete. The reason is not checked, as it changes with the place of the cut.
  for (size_t n = 0; n < good.size(); ++n) {
    Picture picture;
    std::string error;
    EXPECT_FALSE(Read(good.substr(0, n), picture, error)) << n;
  }
}

TEST(MetafileReader, UnknownRecordsAreSteppedOverAndTextsDecoded) {
  // The unplayed record must take no slot in the object table: the font is selected as object 0
  // right after it. The font must be selected before the texts, because its character set decides
  // how their bytes are read.
  const std::string bytes = cadtest::MetafileWriter(0, 0, 1000, 1000, 1000)
                                .Record(0x0626, {1, 2, 3, 4})  // an escape
                                .Font(20, 900, 128, "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E")
                                .Record(0x012D, {0})
                                .TextOut(0, 0, "\x93\xFA\x96\x7B")
                                .TextOut(0, 0, std::string("\x81", 1))
                                .Bytes();
  Picture picture;
  std::string error;
  ASSERT_TRUE(Read(bytes, picture, error)) << error;
  ASSERT_EQ(picture.texts.size(), 2u);
  // Four bytes, two characters: the bytes are taken in pairs under the font's character set. The
  // face name below is decoded the same way.
  EXPECT_EQ(picture.texts[0].text, u"\u65E5\u672C");
  EXPECT_EQ(picture.texts[0].face, u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF");
  // The font gives its angle in tenths of a degree: 900 is 90 degrees, or pi/2.
  EXPECT_NEAR(picture.texts[0].angle, kPi / 2, 1e-12);
  // A cut double-byte character is no text the font can show.
  EXPECT_EQ(picture.texts[1].text, u"\uFFFD");
}

}  // namespace
