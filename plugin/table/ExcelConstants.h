// Excel's enumeration values that the table model stores and compares, as the
// 32-bit values Excel defines for them.
#pragma once
#include <cstdint>

// XlHAlign and XlVAlign
inline constexpr int32_t xlHAlignGeneral = 1;
inline constexpr int32_t xlHAlignLeft = -4131;
inline constexpr int32_t xlHAlignCenter = -4108;
inline constexpr int32_t xlHAlignRight = -4152;
inline constexpr int32_t xlHAlignCenterAcrossSelection = 7;
inline constexpr int32_t xlHAlignJustify = -4130;
inline constexpr int32_t xlVAlignBottom = -4107;
inline constexpr int32_t xlVAlignCenter = -4108;
inline constexpr int32_t xlVAlignTop = -4160;

// XlOrientation; other values are angles in degrees.
inline constexpr int32_t xlHorizontal = -4128;
inline constexpr int32_t xlVertical = -4166;
inline constexpr int32_t xlUpward = -4171;
inline constexpr int32_t xlDownward = -4170;

// XlLineStyle
inline constexpr int32_t xlContinuous = 1;
inline constexpr int32_t xlDashDot = 4;
inline constexpr int32_t xlDashDotDot = 5;
inline constexpr int32_t xlDot = -4118;
inline constexpr int32_t xlDash = -4115;
inline constexpr int32_t xlDouble = -4119;

// XlBorderWeight
inline constexpr int32_t xlThin = 2;
inline constexpr int32_t xlMedium = -4138;
inline constexpr int32_t xlThick = 4;

// XlPattern
inline constexpr int32_t xlPatternChecker = 9;
inline constexpr int32_t xlPatternSemiGray75 = 10;
inline constexpr int32_t xlPatternLightHorizontal = 11;
inline constexpr int32_t xlPatternLightVertical = 12;
inline constexpr int32_t xlPatternLightDown = 13;
inline constexpr int32_t xlPatternLightUp = 14;
inline constexpr int32_t xlPatternGrid = 15;
inline constexpr int32_t xlPatternCrissCross = 16;
inline constexpr int32_t xlPatternGray16 = 17;
inline constexpr int32_t xlPatternGray8 = 18;
inline constexpr int32_t xlPatternHorizontal = -4128;
inline constexpr int32_t xlPatternVertical = -4166;
inline constexpr int32_t xlPatternUp = -4162;
inline constexpr int32_t xlPatternDown = -4121;
inline constexpr int32_t xlPatternGray75 = -4126;
inline constexpr int32_t xlPatternGray50 = -4125;
inline constexpr int32_t xlPatternGray25 = -4124;

// XlUnderlineStyle
inline constexpr int32_t xlUnderlineStyleNone = -4142;

// XlColorIndex
inline constexpr int32_t xlColorIndexNone = -4142;
inline constexpr int32_t xlColorIndexAutomatic = -4105;
