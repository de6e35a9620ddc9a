// Enumerations of the drawing database.
#pragma once
#include <acadstrc.h>

namespace AcDb {

// The enums here are unscoped, so their constants share the AcDb namespace and each name must be
// unique across all of them.
enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };

// Lineweights in hundredths of a millimetre, and the logical ones.
enum LineWeight {
  // The values have gaps, such as 100 to 106, so a computed width has to be matched to a listed
  // one before it is cast.
  kLnWt000 = 0, kLnWt005 = 5, kLnWt009 = 9, kLnWt013 = 13, kLnWt015 = 15, kLnWt018 = 18, kLnWt020 = 20,
  kLnWt025 = 25, kLnWt030 = 30, kLnWt035 = 35, kLnWt040 = 40, kLnWt050 = 50, kLnWt053 = 53, kLnWt060 = 60,
  kLnWt070 = 70, kLnWt080 = 80, kLnWt090 = 90, kLnWt100 = 100, kLnWt106 = 106, kLnWt120 = 120, kLnWt140 = 140,
  kLnWt158 = 158, kLnWt200 = 200, kLnWt211 = 211,
  // Negative values mark weights that are no width; handle them before dividing by 100 to get
  // millimetres.
  kLnWtByLayer = -1, kLnWtByBlock = -2, kLnWtByLwDefault = -3
};

// Visible is 0, so a plain truth test on the value is true for invisible.
enum Visibility { kVisible = 0, kInvisible = 1 };

// The numbers are those of DXF group 72 for text, and the vertical modes those of group 73.
enum TextHorzMode { kTextLeft = 0, kTextCenter = 1, kTextRight = 2, kTextAlign = 3, kTextMid = 4, kTextFit = 5 };
enum TextVertMode { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };

// Starts at 1, so a zeroed value is neither style.
enum LineSpacingStyle { kAtLeast = 1, kExactly = 2 };

// Old-style polylines and meshes: the fitting of the curve or surface, and the kind of
// a vertex (control vertices frame a spline; fit vertices are generated on it).
enum Poly2dType { k2dSimplePoly = 0, k2dFitCurvePoly = 1, k2dQuadSplinePoly = 2, k2dCubicSplinePoly = 3 };
// Not interchangeable with Poly2dType by number: the quadratic spline is 1 here and 2 there.
enum Poly3dType { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };
enum PolyMeshType { kSimpleMesh = 0, kQuadSurfaceMesh = 5, kCubicSurfaceMesh = 6, kBezierSurfaceMesh = 8 };
enum Vertex2dType { k2dVertex = 0, k2dSplineCtlVertex = 1, k2dSplineFitVertex = 2, k2dCurveFitVertex = 3 };
enum Vertex3dType { k3dSimpleVertex = 0, k3dControlVertex = 1, k3dFitVertex = 2 };

// Drawing units ($INSUNITS).
enum UnitsValue {
  kUnitsUndefined = 0, kUnitsInches = 1, kUnitsFeet = 2, kUnitsMiles = 3, kUnitsMillimeters = 4,
  kUnitsCentimeters = 5, kUnitsMeters = 6, kUnitsKilometers = 7, kUnitsMicroinches = 8, kUnitsMils = 9,
  kUnitsYards = 10, kUnitsAngstroms = 11, kUnitsNanometers = 12, kUnitsMicrons = 13, kUnitsDecimeters = 14,
  kUnitsDekameters = 15, kUnitsHectometers = 16, kUnitsGigameters = 17, kUnitsAstronomical = 18,
  // kUnitsMax equals the last unit, so a range check must include it, and a switch cannot have
  // cases for both names.
  kUnitsLightYears = 19, kUnitsParsecs = 20, kUnitsMax = kUnitsParsecs
};

enum MeasurementValue { kEnglish = 0, kMetric = 1 };

// The drawing-file version written: this host writes the 2010 format.
enum AcDbDwgVersion { kDHL_CURRENT = 0, kDHL_1024 = 1 };

// Several names stand for the first code of a family: a second point, for example, uses 11, 21 and
// 31, which have no names here.
enum DxfCode {
  kDxfInvalid = -9999,
  // 0 is a real group code, so "no code" needs the negative kDxfInvalid.
  kDxfStart = 0,
  kDxfText = 1,
  kDxfXTextString = 3,
  kDxfHandle = 5,
  kDxfLinetypeName = 6,
  kDxfTextStyleName = 7,
  kDxfLayerName = 8,
  kDxfXCoord = 10,
  kDxfYCoord = 20,
  kDxfZCoord = 30,
  kDxfReal = 40,
  kDxfAngle = 50,
  kDxfColor = 62,
  kDxfInt16 = 70,
  kDxfInt32 = 90,
  kDxfSubclass = 100,
  kDxfControlString = 102,
  kDxfNormalX = 210,
  kDxfInt8 = 280,
  kDxfBool = 290,
  kDxfXTextString300 = 300,
  kDxfBinaryChunk = 310,
  kDxfArbHandle = 320,
  kDxfSoftPointerId = 330,
  kDxfHardPointerId = 340,
  kDxfSoftOwnershipId = 350,
  kDxfHardOwnershipId = 360,
  kDxfLineWeight = 370,
  kDxfColorRGB = 420,
  // Extended data codes start at 1000, so this value separates them from the ordinary groups
  // above.
  kDxfXdAsciiString = 1000,
  kDxfRegAppName = 1001,
  kDxfXdControlString = 1002,
  kDxfXdLayerName = 1003,
  kDxfXdBinaryChunk = 1004,
  kDxfXdHandle = 1005,
  kDxfXdXCoord = 1010,
  kDxfXdWorldXCoord = 1011,
  kDxfXdWorldXDisp = 1012,
  kDxfXdWorldXDir = 1013,
  kDxfXdReal = 1040,
  kDxfXdDist = 1041,
  kDxfXdScale = 1042,
  kDxfXdInteger16 = 1070,
  kDxfXdInteger32 = 1071
};

}  // namespace AcDb
