// Colours, transformations and extents.
#include <gmtest/ParamNames.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "CadTestSupport.h"

namespace {

// Used in both unnamed namespaces of this file, which the language treats as one.
constexpr double kPi = std::numbers::pi;

// A colour index and the colour expected for it, packed as 0xRRGGBB: index 1 is 0xFF0000, full
// red.
struct PaletteCase {
  int index;
  unsigned rgb;
};

class Palette : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(Palette, HasThePublicColours) {
  EXPECT_EQ(AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(GetParam().index)), GetParam().rgb)
      << "index " << GetParam().index;
}

INSTANTIATE_TEST_SUITE_P(Entries, Palette,
                         ::testing::Values(PaletteCase{1, 0xFF0000}, PaletteCase{2, 0xFFFF00}, PaletteCase{3, 0x00FF00},
                                           PaletteCase{4, 0x00FFFF}, PaletteCase{5, 0x0000FF}, PaletteCase{6, 0xFF00FF},
                                           PaletteCase{7, 0xFFFFFF}, PaletteCase{8, 0x808080}, PaletteCase{9, 0xC0C0C0},
                                           PaletteCase{10, 0xFF0000}, PaletteCase{11, 0xFF7F7F}, PaletteCase{12, 0xCC0000},
                                           PaletteCase{21, 0xFF9F7F}, PaletteCase{25, 0x995F4C}, PaletteCase{30, 0xFF7F00},
                                           PaletteCase{41, 0xFFDF7F}, PaletteCase{43, 0xCCB266}, PaletteCase{250, 0x333333},
                                           PaletteCase{251, 0x505050}, PaletteCase{254, 0xBEBEBE}, PaletteCase{255, 0xFFFFFF}),
                         [](const ::testing::TestParamInfo<PaletteCase>& info) {
                           // Test names may hold letters, digits and underscores, and must differ,
                           // so an index may be listed once.
                           return "Index" + std::to_string(info.param.index);
                         });

TEST(Palette, NearestIndexPrefersTheLowestOnATie) {
  // Indexes 1 and 10 are both 0xFF0000 in the table above; the lower one has to win.
  EXPECT_EQ(AcCmEntityColor::lookUpACI(255, 0, 0), 1);
  EXPECT_EQ(AcCmEntityColor::lookUpACI(0, 0, 255), 5);
  EXPECT_EQ(AcCmEntityColor::lookUpACI(128, 128, 128), 8);
  AcCmColor c;
  EXPECT_TRUE(c.isByLayer());
  // 256 stands for "by layer" and lies just past the palette, which is why lookUpRGB can take 8
  // bits and why 257 is refused below.
  EXPECT_EQ(c.colorIndex(), 256);
  c.setRGB(204, 0, 0);
  // 204, 0, 0 is 0xCC0000, the exact colour of index 12.
  EXPECT_EQ(c.colorIndex(), 12);
  EXPECT_EQ(c.setColorIndex(257), Acad::eInvalidInput);
}

TEST(Transform, LineAndBlockReferenceFollowTheMatrix) {
  AcDbLine line(AcGePoint3d(1, 0, 0), AcGePoint3d(2, 0, 0));
  ASSERT_EQ(line.transformBy(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis)), Acad::eOk);
  EXPECT_TRUE(line.endPoint().isEqualTo(AcGePoint3d(0, 2, 0)));

  // The block id may be null, as the test touches just the placement and not the block's contents.
  AcDbBlockReference ref(AcGePoint3d(10, 0, 0), AcDbObjectId::kNull);
  ref.setScaleFactors(AcGeScale3d(2, 3, 1));
  ref.setRotation(0.25);
  // The right-hand matrix acts first: turn by 0.5, then double. The rotation becomes 0.25 + 0.5 =
  // 0.75, the scales 2 and 3 become 4 and 6, and the position 10 along x lands at distance 20 in
  // direction 0.5.
  ASSERT_EQ(ref.transformBy(AcGeMatrix3d::scaling(2.0) * AcGeMatrix3d::rotation(0.5, AcGeVector3d::kZAxis)), Acad::eOk);
  EXPECT_NEAR(ref.rotation(), 0.75, 1e-12);
  EXPECT_NEAR(ref.scaleFactors().sx, 4, 1e-12);
  EXPECT_NEAR(ref.scaleFactors().sy, 6, 1e-12);
  EXPECT_TRUE(ref.position().isEqualTo(AcGePoint3d(20 * std::cos(0.5), 20 * std::sin(0.5), 0)));
}

TEST(Transform, CirclesRefuseNonUniformScaling) {
  AcDbCircle circle(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 2);
  EXPECT_EQ(circle.transformBy(AcGeMatrix3d::scaling(AcGeScale3d(2, 1, 1))), Acad::eCannotScaleNonUniformly);
  // A refused transformation must leave the circle as it was.
  EXPECT_EQ(circle.radius(), 2);
  // Scaling is about the origin, so the centre moves from (1, 1) to (3, 3) while the radius grows
  // from 2 to 6. The box then runs from -3 to 9 both ways.
  ASSERT_EQ(circle.transformBy(AcGeMatrix3d::scaling(3.0)), Acad::eOk);
  EXPECT_DOUBLE_EQ(circle.radius(), 6);
  AcDbExtents e;
  ASSERT_EQ(circle.getGeomExtents(e), Acad::eOk);
  EXPECT_TRUE(e.minPoint().isEqualTo(AcGePoint3d(-3, -3, 0)));
  EXPECT_TRUE(e.maxPoint().isEqualTo(AcGePoint3d(9, 9, 0)));
}

TEST(Transform, EllipseScaledUnevenlyKeepsItsPoints) {
  AcDbEllipse ellipse(AcGePoint3d(), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5, 0.3, 2.0);
  // Turning first and then stretching y by 4 leaves the images of the old axes no longer at right
  // angles, so new axes have to be found and the end parameters fitted to them.
  const AcGeMatrix3d m = AcGeMatrix3d::scaling(AcGeScale3d(1, 4, 1)) * AcGeMatrix3d::rotation(0.3, AcGeVector3d::kZAxis);
  AcGePoint3d start, end;
  ellipse.getStartPoint(start);
  ellipse.getEndPoint(end);
  ASSERT_EQ(ellipse.transformBy(m), Acad::eOk);
  AcGePoint3d newStart, newEnd;
  ellipse.getStartPoint(newStart);
  ellipse.getEndPoint(newEnd);
  // The ends are compared as points, because the parameters may change with the axes while the
  // curve stays the same.
  EXPECT_TRUE(newStart.isEqualTo(m * start, AcGeTol())) << newStart.x << "," << newStart.y;
  EXPECT_TRUE(newEnd.isEqualTo(m * end, AcGeTol()));
  // The stretch can make the former minor axis the longer one; the major axis must still be the
  // one stored as such.
  EXPECT_LE(ellipse.radiusRatio(), 1.0);
}

TEST(Extents, PolylineArcsReachBeyondTheirVertices) {
  AcDbPolyline pl;
  pl.addVertexAt(0, AcGePoint2d(0, 0), 1.0);  // a half circle to the right of the chord, below it
  pl.addVertexAt(1, AcGePoint2d(2, 0));
  AcDbExtents e;
  ASSERT_EQ(pl.getGeomExtents(e), Acad::eOk);
  // A bulge is the tangent of a quarter of the arc's angle, so 1 means 180 degrees. The chord of 2
  // gives radius 1, and the arc reaches y = -1 although both vertices lie at 0.
  EXPECT_NEAR(e.minPoint().y, -1.0, 1e-12);
  EXPECT_NEAR(e.maxPoint().y, 0.0, 1e-12);
  // Half a turn about the origin puts the arc above its chord, so the box now reaches up to 1.
  ASSERT_EQ(pl.transformBy(AcGeMatrix3d::rotation(kPi, AcGeVector3d::kZAxis)), Acad::eOk);
  ASSERT_EQ(pl.getGeomExtents(e), Acad::eOk);
  EXPECT_NEAR(e.maxPoint().y, 1.0, 1e-12);
  double width = -1;
  EXPECT_EQ(pl.getConstantWidth(width), Acad::eOk);
  pl.setWidthsAt(0, 1, 2);
  // Start width 1 and end width 2 leave no single width to return.
  EXPECT_EQ(pl.getConstantWidth(width), Acad::eAmbiguousOutput);
}

TEST(Extents, ArcCoversItsQuadrantPoints) {
  // From 45 to 135 degrees: both ends lie at y = 0.7071, and the top at 1 comes from the 90 degree
  // point between them.
  AcDbArc arc(AcGePoint3d(0, 0, 0), 1, kPi / 4, 3 * kPi / 4);
  AcDbExtents e;
  ASSERT_EQ(arc.getGeomExtents(e), Acad::eOk);
  EXPECT_NEAR(e.maxPoint().y, 1.0, 1e-12);
  EXPECT_NEAR(e.minPoint().y, std::sqrt(0.5), 1e-12);
  ASSERT_EQ(arc.transformBy(AcGeMatrix3d::mirroring(AcGePoint3d(), AcGeVector3d::kYAxis)), Acad::eOk);
  ASSERT_EQ(arc.getGeomExtents(e), Acad::eOk);
  // Mirroring reverses the sense of an arc, so its ends must change places. Drawn the long way
  // round between the same ends, it would reach down to just -0.7071.
  EXPECT_NEAR(e.minPoint().y, -1.0, 1e-12);
}

TEST(Arc2d, ThreePointsAndBulges) {
  // The middle point decides the direction: going from (1, 0) to (-1, 0) through (0, 1) is
  // counter-clockwise.
  const AcGeCircArc2d a(AcGePoint2d(1, 0), AcGePoint2d(0, 1), AcGePoint2d(-1, 0));
  EXPECT_NEAR(a.radius(), 1, 1e-12);
  EXPECT_TRUE(a.center().isEqualTo(AcGePoint2d(0, 0)));
  EXPECT_FALSE(a.isClockWise());
  EXPECT_TRUE(a.endPoint().isEqualTo(AcGePoint2d(-1, 0)));
  // A quarter circle by bulge, clockwise.
  const AcGeCircArc2d b(AcGePoint2d(0, 0), AcGePoint2d(1, 1), -std::tan(kPi / 8));
  // The negative sign of the bulge makes the arc clockwise. Its size, tan(22.5 degrees), stands
  // for 90 degrees, and with a chord of 1.4142 that gives radius 1.
  EXPECT_TRUE(b.isClockWise());
  EXPECT_NEAR(b.radius(), 1, 1e-12);
  EXPECT_TRUE(b.startPoint().isEqualTo(AcGePoint2d(0, 0), AcGeTol()));
  EXPECT_TRUE(b.endPoint().isEqualTo(AcGePoint2d(1, 1), AcGeTol()));
}

TEST(Matrix, InverseAndCoordinateSystems) {
  const AcGeMatrix3d m = AcGeMatrix3d::translation(AcGeVector3d(1, 2, 3)) *
                         AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 1, 0)) * AcGeMatrix3d::scaling(2.0);
  EXPECT_TRUE((m * m.inverse()).isEqualTo(AcGeMatrix3d::kIdentity));
  AcGePoint3d o;
  AcGeVector3d x, y, z;
  AcGeMatrix3d::planeToWorld(AcGeVector3d(0, 0, -1)).getCoordSystem(o, x, y, z);
  // For a normal this close to the z axis the DXF arbitrary axis rule takes x as world Y cross
  // normal: (0, 1, 0) x (0, 0, -1) = (-1, 0, 0).
  EXPECT_TRUE(x.isEqualTo(AcGeVector3d(-1, 0, 0)));
  AcGeMatrix3d ucs;
  AcDbDatabase db;
  // A new database starts with the world coordinate system as its UCS.
  ASSERT_TRUE(acdbUcsMatrix(ucs, &db));
  EXPECT_TRUE(ucs.isEqualTo(AcGeMatrix3d::kIdentity));
}

}  // namespace

namespace {

TEST(HatchPattern, DefinitionsFollowScaleAndAngleAndUnknownNamesChangeNothing) {
  AcDbHatch hatch;
  EXPECT_FALSE(hatch.isSolidFill());
  EXPECT_EQ(hatch.setPattern(AcDbHatch::kPreDefined, u"NOPE"), Acad::eInvalidInput);
  // The failed call must leave the name empty and the fill as it was, not half changed.
  EXPECT_EQ(std::u16string(hatch.patternName()), u"");
  EXPECT_FALSE(hatch.isSolidFill());
  ASSERT_EQ(hatch.setPattern(AcDbHatch::kPreDefined, u"dots"), Acad::eOk);
  // Names are found whatever their case and are kept in the spelling of the definition.
  EXPECT_EQ(std::u16string(hatch.patternName()), u"DOTS");
  // Scale and angle are set after the pattern, and the definition read below must reflect both
  // without setPattern being called again.
  ASSERT_EQ(hatch.setPatternScale(2.0), Acad::eOk);
  ASSERT_EQ(hatch.setPatternAngle(kPi / 2), Acad::eOk);
  ASSERT_EQ(hatch.numPatternDefinitions(), 1);
  double angle, bx, by, ox, oy;
  AcGeDoubleArray dashes;
  ASSERT_EQ(hatch.getPatternDefinitionAt(0, angle, bx, by, ox, oy, dashes), Acad::eOk);
  EXPECT_NEAR(angle, kPi / 2, 1e-12);
  // The offset (0.03125 along, 0.0625 across) scaled by 2 and turned by 90 degrees.
  EXPECT_NEAR(ox, -0.125, 1e-12);
  // Scaled by 2 the offset is (0.0625, 0.125); a quarter turn maps (x, y) to (-y, x), giving
  // (-0.125, 0.0625).
  EXPECT_NEAR(oy, 0.0625, 1e-12);
  ASSERT_EQ(dashes.length(), 2);
  // A negative dash is a gap. Its length follows the scale, from 0.0625 to 0.125, and is not
  // affected by the angle.
  EXPECT_NEAR(dashes[1], -0.125, 1e-12);
  ASSERT_EQ(hatch.setPattern(AcDbHatch::kPreDefined, u"SOLID"), Acad::eOk);
  EXPECT_TRUE(hatch.isSolidFill());
  // A solid fill has no pattern lines, so the definition from DOTS must be gone.
  EXPECT_EQ(hatch.numPatternDefinitions(), 0);
  // No boundary loop was added to this hatch, so there is no area to evaluate.
  EXPECT_EQ(hatch.evaluateHatch(), Acad::eInvalidInput);
}

}  // namespace
