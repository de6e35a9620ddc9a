// Excel's enumeration constants, with the 32-bit values Excel defines, as the workbook
// model reports them. Declared through one list, so a test can hold every value against
// the type library's (excel.h).
#pragma once
#include <cstddef>
#include <cstdint>

// Holds the number constants of the object model as one list of name and value pairs, and the
// sheet and workbook limits beside them. The list declares nothing by itself: it applies whatever
// macro is passed as X to each pair, and further down it is expanded once into typed constants. It
// stays defined after this header, so an including file can expand it again with a macro of its
// own. Values repeat between groups (-4142 is a line style, a pattern, an underline style and a
// colour index), so a number can be turned back into a name only when its group is known.
#define GM_XL_CONSTANTS(X)                                             \
  /* XlLineStyle */                                                    \
  X(xlContinuous, 1)                                                   \
  X(xlDash, -4115)                                                     \
  X(xlDashDot, 4)                                                      \
  X(xlDashDotDot, 5)                                                   \
  X(xlDot, -4118)                                                      \
  X(xlDouble, -4119)                                                   \
  X(xlLineStyleNone, -4142)                                            \
  X(xlSlantDashDot, 13)                                                \
  /* XlBorderWeight */                                                 \
  X(xlHairline, 1)                                                     \
  X(xlThin, 2)                                                         \
  X(xlMedium, -4138)                                                   \
  X(xlThick, 4)                                                        \
  /* XlPattern */                                                      \
  X(xlPatternAutomatic, -4105)                                         \
  X(xlPatternChecker, 9)                                               \
  X(xlPatternCrissCross, 16)                                           \
  X(xlPatternDown, -4121)                                              \
  X(xlPatternGray8, 18)                                                \
  X(xlPatternGray16, 17)                                               \
  X(xlPatternGray25, -4124)                                            \
  X(xlPatternGray50, -4125)                                            \
  X(xlPatternGray75, -4126)                                            \
  X(xlPatternGrid, 15)                                                 \
  X(xlPatternHorizontal, -4128)                                        \
  X(xlPatternLightDown, 13)                                            \
  X(xlPatternLightHorizontal, 11)                                      \
  X(xlPatternLightUp, 14)                                              \
  X(xlPatternLightVertical, 12)                                        \
  X(xlPatternNone, -4142)                                              \
  X(xlPatternSemiGray75, 10)                                           \
  X(xlPatternSolid, 1)                                                 \
  X(xlPatternUp, -4162)                                                \
  X(xlPatternVertical, -4166)                                          \
  X(xlPatternLinearGradient, 4000)                                     \
  X(xlPatternRectangularGradient, 4001)                                \
  /* XlHAlign */                                                       \
  X(xlHAlignCenter, -4108)                                             \
  X(xlHAlignCenterAcrossSelection, 7)                                  \
  X(xlHAlignDistributed, -4117)                                        \
  X(xlHAlignFill, 5)                                                   \
  X(xlHAlignGeneral, 1)                                                \
  X(xlHAlignJustify, -4130)                                            \
  X(xlHAlignLeft, -4131)                                               \
  X(xlHAlignRight, -4152)                                              \
  /* XlVAlign */                                                       \
  X(xlVAlignBottom, -4107)                                             \
  X(xlVAlignCenter, -4108)                                             \
  X(xlVAlignDistributed, -4117)                                        \
  X(xlVAlignJustify, -4130)                                            \
  X(xlVAlignTop, -4160)                                                \
  /* XlOrientation (other orientations are degrees from -90 to 90) */  \
  X(xlDownward, -4170)                                                 \
  X(xlHorizontal, -4128)                                               \
  X(xlUpward, -4171)                                                   \
  X(xlVertical, -4166)                                                 \
  /* XlUnderlineStyle */                                               \
  X(xlUnderlineStyleNone, -4142)                                       \
  X(xlUnderlineStyleSingle, 2)                                         \
  X(xlUnderlineStyleDouble, -4119)                                     \
  X(xlUnderlineStyleSingleAccounting, 4)                               \
  X(xlUnderlineStyleDoubleAccounting, 5)                               \
  /* XlColorIndex */                                                   \
  X(xlColorIndexAutomatic, -4105)                                      \
  X(xlColorIndexNone, -4142)                                           \
  /* XlSheetVisibility */                                              \
  X(xlSheetVisible, -1)                                                \
  X(xlSheetHidden, 0)                                                  \
  X(xlSheetVeryHidden, 2)                                              \
  /* XlCVError: the codes of cell error values (CVErr). */             \
  X(xlErrNull, 2000)                                                   \
  X(xlErrDiv0, 2007)                                                   \
  X(xlErrValue, 2015)                                                  \
  X(xlErrRef, 2023)                                                    \
  X(xlErrName, 2029)                                                   \
  X(xlErrNum, 2036)                                                    \
  X(xlErrNA, 2042)                                                     \
  X(xlErrGettingData, 2043)

namespace gm::xl {

// Worksheet limits.
constexpr int32_t kMaxRows = 1048576;
// 2 to the 14th, the column named XFD. CellRef::Key() keeps the column in its low 16 bits, which
// this limit fits: row 2, column 3 gives 2 * 65536 + 3 = 131075. A limit above 65535 would let
// columns run into the row bits, and different cells could share a key.
constexpr int32_t kMaxColumns = 16384;
// Workbook limits: the characters a cell holds, a formula's length, the cell formats
// (and fonts) a workbook may define.
constexpr size_t kMaxCellCharacters = 32767;
// CCell::formula leaves out the leading "=", so a length compared with this limit depends on which
// text is measured: "=A1+B1" has 6 characters as typed but 5 as stored.
constexpr size_t kMaxFormulaLength = 8192;
// A count, not an index: CStyleTable looks formats up from 0, so a table filled to this limit ends
// at index 65489. FindOrAddFormat returns an equal format already in the table before it adds one,
// which slows the approach to the limit.
constexpr size_t kMaxCellFormats = 65490;

// The semicolon belongs to the macro because the list puts no separator between its entries. The
// constants are plain int32_t rather than enumerators, so a field can mix them with ordinary
// numbers, as CAlignment::orientation does with degrees. Being constexpr at namespace scope, they
// have internal linkage, and many source files can include them without clashing at link time.
#define GM_XL_DEFINE_CONSTANT(name, value) constexpr int32_t name = value;
// Turns X(xlErrDiv0, 2007) into "constexpr int32_t xlErrDiv0 = 2007;" and so on through the list.
// All groups land in this one namespace, so a name used twice, even in different groups, does not
// compile, while a repeated value does.
GM_XL_CONSTANTS(GM_XL_DEFINE_CONSTANT)
#undef GM_XL_DEFINE_CONSTANT

}  // namespace gm::xl
