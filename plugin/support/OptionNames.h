// The names of the option store's values that both modules read or write: the
// plug-in's table settings read what the add-in's options sheet writes. Defaults
// that both sides share stand beside their names.
#pragma once
#include <tchar.h>

namespace OptionNames {

// Which command state chose the options key; chooses the per-table subkey while editing.
inline constexpr const WCHAR* kFuncState = _T("FuncState");
inline constexpr const WCHAR* kUseGlobalOption = _T("UseGlobalOption");

// Layers and colours.
inline constexpr const WCHAR* kBorderLayer = _T("BorderLayer");
inline constexpr const WCHAR* kTextLayer = _T("TextLayer");
inline constexpr const WCHAR* kAutoShapeLayer = _T("AutoShapeLayer");
inline constexpr const WCHAR* kImageLayer = _T("ImageLayer");
inline constexpr const WCHAR* kFillLayer = _T("FillLayer");
// The store's mark for "no layer".
inline constexpr const WCHAR* kNoLayer = _T("*");
inline constexpr const WCHAR* kFillColorByLayer = _T("FillColorByLayer");
inline constexpr const WCHAR* kLineClrOpt = _T("LineClrOpt");
inline constexpr const WCHAR* kTextClrOpt = _T("TextClrOpt");
inline constexpr int kDefaultClrOpt = 1;
inline constexpr const WCHAR* kThinColorIndex = _T("ThinColorIndex");
inline constexpr const WCHAR* kThickColorIndex = _T("ThickColorIndex");
inline constexpr const WCHAR* kRegularColorIndex = _T("RegularColorIndex");
inline constexpr const WCHAR* kBoldColorIndex = _T("BoldColorIndex");

// Scales.
inline constexpr const WCHAR* kCellScaleOpt = _T("CellScaleOpt");
inline constexpr int kDefaultCellScaleOpt = 1;
inline constexpr const WCHAR* kCellScaleIndex = _T("CellScaleIndex");
inline constexpr const WCHAR* kCellDrawingUnits = _T("CellDrawingUnits");
inline constexpr const WCHAR* kCellExcelPoints = _T("CellExcelPoints");
inline constexpr const WCHAR* kFontScaleOpt = _T("FontScaleOpt");
inline constexpr int kDefaultFontScaleOpt = 0;
inline constexpr const WCHAR* kFontScaleIndex = _T("FontScaleIndex");
inline constexpr const WCHAR* kFontDrawingUnits = _T("FontDrawingUnits");
inline constexpr const WCHAR* kFontExcelPoints = _T("FontExcelPoints");

// Objects and fonts.
inline constexpr const WCHAR* kTableObjOpt = _T("TableObjOpt");
inline constexpr const WCHAR* kBorderObjOpt = _T("BorderObjOpt");
inline constexpr const WCHAR* kUseFontOpt = _T("UseFontOpt");
inline constexpr int kDefaultUseFontOpt = 1;
inline constexpr const WCHAR* kTextObjOpt = _T("TextObjOpt");
inline constexpr const WCHAR* kImportObj = _T("ImportObj");
inline constexpr int kDefaultImportObj = 127;

// The rest.
inline constexpr const WCHAR* kRotationDegree = _T("RotationDegree");
inline constexpr const WCHAR* kOnlyPrintArea = _T("OnlyPrintArea");
inline constexpr const WCHAR* kUseRangeName = _T("UseRangeName");
inline constexpr const WCHAR* kLineSpacing = _T("LineSpacing");
inline constexpr const WCHAR* kDefaultLineSpacing = _T("-1.16");
inline constexpr const WCHAR* kPicturesFolder = _T("PicturesFolder");
inline constexpr const WCHAR* kLinkPathType = _T("LinkPathType");
inline constexpr const WCHAR* kHasShiftChar = _T("HasShiftChar");
inline constexpr const WCHAR* kShiftChar = _T("ShiftChar");
inline constexpr const WCHAR* kShiftPoints = _T("ShiftPoints");
inline constexpr const WCHAR* kEmbedWorkbook = _T("EmbedWorkbook");
inline constexpr const WCHAR* kCurDrawingFolder = _T("CurDrawingFolder");

}  // namespace OptionNames
