// Excel's enumeration constants, with the 32-bit values Excel defines, as the workbook
// model reports them.
#pragma once
#include <cstddef>
#include <cstdint>

namespace gm::xl {

// Worksheet limits.
constexpr int32_t kMaxRows = 1048576;
constexpr int32_t kMaxColumns = 16384;
// Workbook limits: the characters a cell holds, a formula's length, the cell formats
// (and fonts) a workbook may define.
constexpr size_t kMaxCellCharacters = 32767;
constexpr size_t kMaxFormulaLength = 8192;
constexpr size_t kMaxCellFormats = 65490;

// XlLineStyle
constexpr int32_t xlContinuous = 1;
constexpr int32_t xlDash = -4115;
constexpr int32_t xlDashDot = 4;
constexpr int32_t xlDashDotDot = 5;
constexpr int32_t xlDot = -4118;
constexpr int32_t xlDouble = -4119;
constexpr int32_t xlLineStyleNone = -4142;
constexpr int32_t xlSlantDashDot = 13;

// XlBorderWeight
constexpr int32_t xlHairline = 1;
constexpr int32_t xlThin = 2;
constexpr int32_t xlMedium = -4138;
constexpr int32_t xlThick = 4;

// XlPattern
constexpr int32_t xlPatternAutomatic = -4105;
constexpr int32_t xlPatternChecker = 9;
constexpr int32_t xlPatternCrissCross = 16;
constexpr int32_t xlPatternDown = -4121;
constexpr int32_t xlPatternGray8 = 18;
constexpr int32_t xlPatternGray16 = 17;
constexpr int32_t xlPatternGray25 = -4124;
constexpr int32_t xlPatternGray50 = -4125;
constexpr int32_t xlPatternGray75 = -4126;
constexpr int32_t xlPatternGrid = 15;
constexpr int32_t xlPatternHorizontal = -4128;
constexpr int32_t xlPatternLightDown = 13;
constexpr int32_t xlPatternLightHorizontal = 11;
constexpr int32_t xlPatternLightUp = 14;
constexpr int32_t xlPatternLightVertical = 12;
constexpr int32_t xlPatternNone = -4142;
constexpr int32_t xlPatternSemiGray75 = 10;
constexpr int32_t xlPatternSolid = 1;
constexpr int32_t xlPatternUp = -4162;
constexpr int32_t xlPatternVertical = -4166;
constexpr int32_t xlPatternLinearGradient = 4000;
constexpr int32_t xlPatternRectangularGradient = 4001;

// XlHAlign
constexpr int32_t xlHAlignCenter = -4108;
constexpr int32_t xlHAlignCenterAcrossSelection = 7;
constexpr int32_t xlHAlignDistributed = -4117;
constexpr int32_t xlHAlignFill = 5;
constexpr int32_t xlHAlignGeneral = 1;
constexpr int32_t xlHAlignJustify = -4130;
constexpr int32_t xlHAlignLeft = -4131;
constexpr int32_t xlHAlignRight = -4152;

// XlVAlign
constexpr int32_t xlVAlignBottom = -4107;
constexpr int32_t xlVAlignCenter = -4108;
constexpr int32_t xlVAlignDistributed = -4117;
constexpr int32_t xlVAlignJustify = -4130;
constexpr int32_t xlVAlignTop = -4160;

// XlOrientation (other orientations are degrees from -90 to 90)
constexpr int32_t xlDownward = -4170;
constexpr int32_t xlHorizontal = -4128;
constexpr int32_t xlUpward = -4171;
constexpr int32_t xlVertical = -4166;

// XlUnderlineStyle
constexpr int32_t xlUnderlineStyleNone = -4142;
constexpr int32_t xlUnderlineStyleSingle = 2;
constexpr int32_t xlUnderlineStyleDouble = -4119;
constexpr int32_t xlUnderlineStyleSingleAccounting = 4;
constexpr int32_t xlUnderlineStyleDoubleAccounting = 5;

// XlColorIndex
constexpr int32_t xlColorIndexAutomatic = -4105;
constexpr int32_t xlColorIndexNone = -4142;

// XlSheetVisibility
constexpr int32_t xlSheetVisible = -1;
constexpr int32_t xlSheetHidden = 0;
constexpr int32_t xlSheetVeryHidden = 2;

// XlCVError: the codes of cell error values (CVErr).
constexpr int32_t xlErrNull = 2000;
constexpr int32_t xlErrDiv0 = 2007;
constexpr int32_t xlErrValue = 2015;
constexpr int32_t xlErrRef = 2023;
constexpr int32_t xlErrName = 2029;
constexpr int32_t xlErrNum = 2036;
constexpr int32_t xlErrNA = 2042;
constexpr int32_t xlErrGettingData = 2043;

}  // namespace gm::xl
