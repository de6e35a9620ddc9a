// Excel's enumeration values that the table model stores and compares, as the
// 32-bit values Excel defines for them. Declared through one list, so a test can hold
// every value against Excel's type library.
#pragma once
#include <cstdint>

// Keeps name and value pairs in one macro list that is expanded with whatever macro is passed as
// X, so the constants and a check over them come from the same lines. Several enumerations share
// the list and their values overlap: -4108 is both xlHAlignCenter and xlVAlignCenter, and 5 is
// both xlDashDotDot and xlDiagonalDown. A number therefore has a meaning only together with the
// property it was read from. Notes inside the list must stay in block form, because the
// backslashes join the lines first and a line comment would swallow the entries after it.
#define GM_EXCEL_TABLE_CONSTANTS(X)                         \
  /* XlHAlign and XlVAlign */                               \
  X(xlHAlignGeneral, 1)                                     \
  X(xlHAlignLeft, -4131)                                    \
  X(xlHAlignCenter, -4108)                                  \
  X(xlHAlignRight, -4152)                                   \
  X(xlHAlignCenterAcrossSelection, 7)                       \
  X(xlHAlignJustify, -4130)                                 \
  X(xlVAlignBottom, -4107)                                  \
  X(xlVAlignCenter, -4108)                                  \
  X(xlVAlignTop, -4160)                                     \
  /* XlOrientation; other values are angles in degrees. */  \
  X(xlHorizontal, -4128)                                    \
  X(xlVertical, -4166)                                      \
  X(xlUpward, -4171)                                        \
  X(xlDownward, -4170)                                      \
  /* XlLineStyle */                                         \
  X(xlContinuous, 1)                                        \
  X(xlDashDot, 4)                                           \
  X(xlDashDotDot, 5)                                        \
  X(xlDot, -4118)                                           \
  X(xlDash, -4115)                                          \
  X(xlDouble, -4119)                                        \
  /* XlBordersIndex */                                      \
  X(xlDiagonalDown, 5)                                      \
  X(xlDiagonalUp, 6)                                        \
  X(xlEdgeLeft, 7)                                          \
  X(xlEdgeTop, 8)                                           \
  X(xlEdgeBottom, 9)                                        \
  X(xlEdgeRight, 10)                                        \
  /* XlBorderWeight */                                      \
  X(xlThin, 2)                                              \
  X(xlMedium, -4138)                                        \
  X(xlThick, 4)                                             \
  /* XlPattern */                                           \
  X(xlPatternChecker, 9)                                    \
  X(xlPatternSemiGray75, 10)                                \
  X(xlPatternLightHorizontal, 11)                           \
  X(xlPatternLightVertical, 12)                             \
  X(xlPatternLightDown, 13)                                 \
  X(xlPatternLightUp, 14)                                   \
  X(xlPatternGrid, 15)                                      \
  X(xlPatternCrissCross, 16)                                \
  X(xlPatternGray16, 17)                                    \
  X(xlPatternGray8, 18)                                     \
  X(xlPatternHorizontal, -4128)                             \
  X(xlPatternVertical, -4166)                               \
  X(xlPatternUp, -4162)                                     \
  X(xlPatternDown, -4121)                                   \
  X(xlPatternGray75, -4126)                                 \
  X(xlPatternGray50, -4125)                                 \
  X(xlPatternGray25, -4124)                                 \
  /* XlUnderlineStyle */                                    \
  X(xlUnderlineStyleNone, -4142)                            \
  /* XlColorIndex */                                        \
  X(xlColorIndexNone, -4142)                                \
  X(xlColorIndexAutomatic, -4105)

// The constants are plain 32-bit integers, so they compare directly with stored values and can
// serve as case labels. Being inline, they can be defined in a header that many sources include.
// Two names with equal values, such as xlHorizontal and xlPatternHorizontal, cannot both be labels
// in one switch.
#define GM_EXCEL_DEFINE_CONSTANT(name, value) inline constexpr int32_t name = value;
// Each entry becomes one definition: X(xlEdgeLeft, 7) turns into a constant xlEdgeLeft of value 7.
// The semicolon comes from the helper macro, so none follows here. The helper is removed
// afterwards, while the list macro stays defined for other expansions.
GM_EXCEL_TABLE_CONSTANTS(GM_EXCEL_DEFINE_CONSTANT)
#undef GM_EXCEL_DEFINE_CONSTANT
