// Wipeouts: the area they cover, turned with their block, and kept in drawings as other
// programs read and write them.
#include <dbwipe.h>
#include <gm/CadHost.h>
#include <gm/Utf.h>
#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "CadTestSupport.h"

namespace {

// Writes up to four decimals without trailing zeros, so coordinates can be compared as text.
// Values that would round to zero are set to zero first, since -0.00001 would otherwise come out
// as "-0". Erasing zeros stops at the point, so 10.0000 becomes "10." and then "10", not "1".
std::string Num(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4f", std::fabs(value) < 5e-5 ? 0.0 : value);
  std::string text = buffer;
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// The boundary in the drawing as "x,y x,y ...", as wipeouts.py lists it.
std::string Boundary(const AcDbWipeout& wipeout) {
  // The vertices come back closed, with the first repeated at the end, so a triangle lists four
  // points.
  AcGePoint3dArray vertices;
  wipeout.getVertices(vertices);
  std::string text;
  for (const AcGePoint3d& p : vertices) text += (text.empty() ? "" : " ") + Num(p.x) + "," + Num(p.y);
  return text;
}

// Lets the case tables below write their points as nested braces.
AcGePoint2dArray Points(std::initializer_list<AcGePoint2d> points) {
  AcGePoint2dArray array;
  for (const AcGePoint2d& p : points) array.append(p);
  return array;
}

// The boundaries of the drawing's wipeouts, in the order of model space.
std::vector<std::string> ModelSpaceWipeouts(AcDbDatabase* pDb) {
  std::vector<std::string> out;
  cadtest::ForEachModelSpaceEntity(pDb, [&](AcDbEntity* pEntity) {
    // The cast gives null for entities of other classes, which are left out of the list.
    if (const AcDbWipeout* pWipeout = AcDbWipeout::cast(pEntity)) out.push_back(Boundary(*pWipeout));
  });
  return out;
}

// An independent reading of the file: the script prints one boundary per line in the form Boundary
// uses, so the two lists compare directly.
std::vector<std::string> WipeoutsListedByEzdxf(const std::string& path) {
  return cadtest::ScriptLines("wipeouts.py", {"list", path});
}

TEST(Wipeout, CoversThePolygonOfItsPointsInItsFrame) {
  // Each point (x, y) lands at origin + x * u + y * v. In the first case (3, 1) gives (2 + 3, 5 -
  // 1) = (5, 4); with the turned axes (1, 1) gives (-1, 2). Points that already end where they
  // began are not closed twice, and the extents are written as lowest and highest corner.
  const struct {
    const char* name;
    AcGePoint3d origin;
    AcGeVector3d u, v;
    AcGePoint2dArray points;
    std::string boundary;
    std::string extents;
  } cases[] = {
      {"a rectangle running right and down from its corner", AcGePoint3d(2, 5, 0), AcGeVector3d(1, 0, 0),
       AcGeVector3d(0, -1, 0), Points({{0, 0}, {3, 0}, {3, 1}, {0, 1}, {0, 0}}), "2,5 5,5 5,4 2,4 2,5", "2,4 5,5"},
      {"an open triangle is closed", AcGePoint3d(1, 1, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0),
       Points({{0, 0}, {4, 0}, {2, 3}}), "1,1 5,1 3,4 1,1", "1,1 5,4"},
      {"scaled and turned axes", AcGePoint3d(0, 0, 0), AcGeVector3d(0, 2, 0), AcGeVector3d(-1, 0, 0),
       Points({{0, 0}, {1, 0}, {1, 1}}), "0,0 0,2 -1,2 0,0", "-1,0 0,2"},
      {"points away from the origin of the frame", AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0),
       Points({{10, 20}, {12, 20}, {12, 25}, {10, 25}}), "10,20 12,20 12,25 10,25 10,20", "10,20 12,25"},
  };
  for (const auto& c : cases) {
    AcDbWipeout wipeout;
    ASSERT_EQ(wipeout.setFrom(c.origin, c.u, c.v, c.points), Acad::eOk) << c.name;
    EXPECT_EQ(Boundary(wipeout), c.boundary) << c.name;
    AcDbExtents extents;
    ASSERT_EQ(wipeout.getGeomExtents(extents), Acad::eOk);
    EXPECT_EQ(Num(extents.minPoint().x) + "," + Num(extents.minPoint().y) + " " + Num(extents.maxPoint().x) + "," +
                  Num(extents.maxPoint().y),
              c.extents)
        << c.name;
    // No picture: a wipeout names no image definition.
    EXPECT_TRUE(wipeout.imageDefId().isNull()) << c.name;
  }
}

TEST(Wipeout, RefusesWhatCoversNoArea) {
  // Either the points or the axes can flatten the area: three points on the x axis enclose
  // nothing, and a v of -2 times u maps a good triangle onto one line.
  const struct {
    const char* name;
    AcGeVector3d u, v;
    AcGePoint2dArray points;
  } cases[] = {
      {"two points", AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, Points({{0, 0}, {1, 1}})},
      {"points on one line", AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, Points({{0, 0}, {1, 0}, {2, 0}})},
      {"a zero axis", AcGeVector3d(0, 0, 0), AcGeVector3d::kYAxis, Points({{0, 0}, {1, 0}, {1, 1}})},
      {"parallel axes", AcGeVector3d::kXAxis, AcGeVector3d(-2, 0, 0), Points({{0, 0}, {1, 0}, {1, 1}})},
  };
  for (const auto& c : cases) {
    AcDbWipeout wipeout;
    // A valid triangle goes in first, with an origin unlike the one of the refused call, so a
    // partly applied change would show in the boundary.
    ASSERT_EQ(wipeout.setFrom(AcGePoint3d(7, 7, 0), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
                              Points({{0, 0}, {1, 0}, {1, 1}})),
              Acad::eOk);
    EXPECT_EQ(wipeout.setFrom(AcGePoint3d::kOrigin, c.u, c.v, c.points), Acad::eInvalidInput) << c.name;
    EXPECT_EQ(Boundary(wipeout), "7,7 8,7 8,8 7,7") << c.name << ": a refusal changes nothing";
  }
}

TEST(Wipeout, TurnsAndMovesWithATransformation) {
  AcDbWipeout wipeout;
  ASSERT_EQ(wipeout.setFrom(AcGePoint3d(1, 0, 0), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
                            Points({{0, 0}, {2, 0}, {2, 1}, {0, 1}})),
            Acad::eOk);
  // The right-hand factor acts first: a quarter turn about the origin, then the move by 10. The
  // corner (1, 0) turns to (0, 1) and ends at (10, 1); in the other order it would end at (0, 11).
  const AcGeMatrix3d turn = AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0)) *
                            AcGeMatrix3d::rotation(std::acos(-1.0) / 2, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin);
  ASSERT_EQ(wipeout.transformBy(turn), Acad::eOk);
  EXPECT_EQ(Boundary(wipeout), "10,1 10,3 9,3 9,1 10,1");
}

// Saved, the wipeouts are where ezdxf finds them, the file passes the checks, and reading
// it back gives the same wipeouts.
TEST(Wipeout, IsSavedAsOtherProgramsReadIt) {
  const std::string folder = gmtest::ScratchFolder();
  const std::string path = folder + "/wipeouts.dxf";
  // Filled while the drawing exists and compared after it is gone, as text that depends on no
  // object of the drawing.
  std::vector<std::string> drawn;
  {
    // The inner scope ends the drawing before the file is examined, so what follows rests on the
    // file alone.
    cadtest::WorkingDrawing drawing;
    for (const auto& points : {Points({{0, 0}, {3, 0}, {3, 1}, {0, 1}, {0, 0}}), Points({{0, 0}, {4, 0}, {2, 3}})}) {
      auto* pWipeout = new AcDbWipeout;
      ASSERT_EQ(pWipeout->setFrom(AcGePoint3d(2, 5, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, -1, 0), points),
                Acad::eOk);
      // Taken before the wipeout is handed to model space; the pointer is not used after that.
      drawn.push_back(Boundary(*pWipeout));
      cadtest::AddToModelSpace(drawing.db(), pWipeout);
    }
    ASSERT_EQ(drawing.db()->saveAs(cadtest::U16(path).c_str()), Acad::eOk) << gm::ToUtf8(drawing.db()->dxfErrorText());
  }
  EXPECT_EQ(gmtest::CheckDxf(path), "");
  EXPECT_EQ(WipeoutsListedByEzdxf(path), drawn);
  const std::string text = gmtest::ReadFileBytes(path);
  // Matched byte for byte, including the padded group codes and the CRLF line ends, so a change in
  // how the writer lays out groups fails here too.
  EXPECT_NE(text.find("CLASS\r\n  1\r\nWIPEOUT\r\n  2\r\nAcDbWipeout\r\n"), std::string::npos)
      << "the class section declares the wipeout's class";
  // Built without a default drawing, because readDwgFile is to fill it.
  AcDbDatabase read(false, true);
  ASSERT_EQ(read.readDwgFile(cadtest::U16(path).c_str()), Acad::eOk) << gm::ToUtf8(read.dxfErrorText());
  // An empty notice means that the reading had nothing to report about the file just written.
  EXPECT_EQ(gm::ToUtf8(gm::cad::DrawingReadNotice(&read)), "");
  EXPECT_EQ(ModelSpaceWipeouts(&read), drawn);
}

// Another program's wipeouts, a polygon and a rectangle of two corners, read as it drew
// them, and saved again unchanged in place.
TEST(Wipeout, AnotherProgramsWipeoutsAreReadWhereItDrewThem) {
  const std::string folder = gmtest::ScratchFolder();
  const std::string input = folder + "/theirs.dxf", output = folder + "/ours.dxf";
  // Starts as a failure, so that only a script that ran and reported 0 gets past the assertion;
  // its output becomes the failure message.
  int exitCode = -1;
  const std::string made = gmtest::RunTestScript("wipeouts.py", {"make", input}, exitCode);
  ASSERT_EQ(exitCode, 0) << made;
  // The second wipeout is stored by two opposite corners, yet is expected as a full closed
  // rectangle of five points, starting at its upper left.
  const std::vector<std::string> expected = {"0,0 4,0 2,3 0,0", "10,2 16,2 16,0 10,0 10,2"};
  // Checks the input before the host touches it, so a later mismatch comes from the host's reading
  // or saving and not from the script.
  ASSERT_EQ(WipeoutsListedByEzdxf(input), expected);
  AcDbDatabase read(false, true);
  ASSERT_EQ(read.readDwgFile(cadtest::U16(input).c_str()), Acad::eOk) << gm::ToUtf8(read.dxfErrorText());
  EXPECT_EQ(ModelSpaceWipeouts(&read), expected);
  ASSERT_EQ(read.saveAs(cadtest::U16(output).c_str()), Acad::eOk);
  EXPECT_EQ(gmtest::CheckDxf(output), "");
  EXPECT_EQ(WipeoutsListedByEzdxf(output), expected);
}

// Damaged boundaries: a count that disagrees with the vertices is refused with its line;
// an unknown boundary type likewise; a wipeout without vertices covers its frame and the
// reading says so.
TEST(Wipeout, DamagedBoundariesAreRefusedOrRepairedAndSaid) {
  const std::string folder = gmtest::ScratchFolder();
  // One sound file is the source of all the damaged ones; each case alters a single thing in its
  // text.
  const std::string good = folder + "/good.dxf";
  {
    cadtest::WorkingDrawing drawing;
    auto* pWipeout = new AcDbWipeout;
    ASSERT_EQ(pWipeout->setFrom(AcGePoint3d(0, 0, 0), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
                                Points({{0, 0}, {4, 0}, {4, 2}, {0, 2}})),
              Acad::eOk);
    cadtest::AddToModelSpace(drawing.db(), pWipeout);
    ASSERT_EQ(drawing.db()->saveAs(cadtest::U16(good).c_str()), Acad::eOk);
  }
  const std::string text = gmtest::ReadFileBytes(good);
  // Works on a copy and changes the first match only, so cases do not build on each other. It uses
  // EXPECT because a fatal assertion cannot return from a function that yields a value; if the
  // pattern is missing the text comes back unchanged and the test has already failed.
  auto replaced = [&text](const std::string& from, const std::string& to) {
    std::string damaged = text;
    const size_t at = damaged.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) damaged.replace(at, from.size(), to);
    return damaged;
  };
  // Boundary type 2 followed by a count of 5: the four corners and the repeated first one.
  const std::string boundary = " 71\r\n2\r\n 91\r\n5\r\n";
  // The file without the wipeout's vertices: its boundary groups up to the clip mode.
  const size_t boundaryAt = text.find(boundary), clipModeAt = text.find("290\r\n", boundaryAt);
  // Both positions must be known before the cases are built, since the last case cuts the text at
  // them with substr.
  ASSERT_NE(boundaryAt, std::string::npos);
  ASSERT_NE(clipModeAt, std::string::npos);
  // The first two cases leave the vertices alone and alter only the declared count or type. The
  // last sets the count to 0 and skips from there to the clip mode; the frame is 4 by 2, so the
  // wipeout then covers that rectangle, listed from its upper left corner.
  const struct {
    const char* name;
    std::string file;
    const char* error;   // a part of the refusal; empty when the file is read
    const char* notice;  // a part of the reading's notice
    std::string covered;
  } cases[] = {
      {"a count above the vertices", replaced(boundary, " 71\r\n2\r\n 91\r\n6\r\n"),
       "the wipeout declares 6 boundary vertices and has 5", "", ""},
      {"an unknown boundary type", replaced(" 71\r\n2\r\n", " 71\r\n3\r\n"), "clip boundary type 3 is neither 1 nor 2",
       "", ""},
      {"no vertices at all",
       text.substr(0, boundaryAt) + " 71\r\n2\r\n 91\r\n0\r\n" + text.substr(clipModeAt),
       "", "a WIPEOUT without a boundary polygon covers its whole frame", "0,2 4,2 4,0 0,0 0,2"},
  };
  for (const auto& c : cases) {
    const std::string path = folder + "/damaged.dxf";
    gmtest::WriteFileBytes(path, c.file);
    // A new database for each case, so nothing read from one damaged file carries over to the
    // next.
    AcDbDatabase read(false, true);
    const Acad::ErrorStatus es = read.readDwgFile(cadtest::U16(path).c_str());
    // A case with an error text expects a refusal and stops there, as there is no drawing to
    // compare; the others must be read and give their notice.
    if (*c.error) {
      EXPECT_NE(es, Acad::eOk) << c.name;
      const std::string error = gm::ToUtf8(read.dxfErrorText());
      EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
      // The refusal must also say where in the file the trouble is.
      EXPECT_NE(error.find("line "), std::string::npos) << c.name << ": " << error;
      continue;
    }
    ASSERT_EQ(es, Acad::eOk) << c.name << ": " << gm::ToUtf8(read.dxfErrorText());
    EXPECT_NE(gm::ToUtf8(gm::cad::DrawingReadNotice(&read)).find(c.notice), std::string::npos) << c.name;
    // Comparing the whole list also proves that the damaged wipeout was kept and is the only one.
    EXPECT_EQ(ModelSpaceWipeouts(&read), std::vector<std::string>{c.covered}) << c.name;
  }
}

}  // namespace
