// The option store's values, declared once for both modules: each with its name,
// the key it lives in, how it is stored and the default a reader takes when it is
// missing. The plug-in's settings, its options dialogs and the add-in's options
// sheet and import all read and write through these descriptors.
#pragma once
#include "GridmereKeys.h"

#include <afx.h>

namespace OptionNames {

// kMain: always the main key. kTable: the key of the table's options, which the
// command state chooses (TableOptionsKey).
enum class Scope { kMain, kTable };
// Reals are stored as text.
enum class Type { kDword, kText, kReal };

struct Option {
  const WCHAR* name;
  Scope scope;
  Type type;
  // kDword and kReal.
  double dDefault;
  // kText.
  const WCHAR* pszDefault;
};

constexpr Option Dword(const WCHAR* name, Scope scope, int nDefault) { return {name, scope, Type::kDword, double(nDefault), nullptr}; }
constexpr Option Real(const WCHAR* name, Scope scope, double dDefault) { return {name, scope, Type::kReal, dDefault, nullptr}; }
constexpr Option Text(const WCHAR* name, Scope scope, const WCHAR* pszDefault) { return {name, scope, Type::kText, 0, pszDefault}; }

// The command state the plug-in writes to FuncState before it starts the add-in.
enum FuncStateValue : int { kNone = -1, kNewImport = 0, kEdit = 1, kUpdate = 2 };

// The store's mark for "no layer".
inline constexpr const WCHAR* kNoLayer = _T("*");

// The command state, and whether an edit uses the main key's options.
inline constexpr Option kFuncState = Dword(_T("FuncState"), Scope::kMain, kNewImport);
inline constexpr Option kUseGlobalOption = Dword(_T("UseGlobalOption"), Scope::kMain, 0);

// Layers and colours of the table.
inline constexpr Option kBorderLayer = Text(_T("BorderLayer"), Scope::kTable, kNoLayer);
inline constexpr Option kTextLayer = Text(_T("TextLayer"), Scope::kTable, kNoLayer);
inline constexpr Option kAutoShapeLayer = Text(_T("AutoShapeLayer"), Scope::kTable, kNoLayer);
inline constexpr Option kImageLayer = Text(_T("ImageLayer"), Scope::kTable, kNoLayer);
inline constexpr Option kFillLayer = Text(_T("FillLayer"), Scope::kTable, kNoLayer);
inline constexpr Option kFillColorByLayer = Dword(_T("FillColorByLayer"), Scope::kTable, 0);
inline constexpr Option kLineClrOpt = Dword(_T("LineClrOpt"), Scope::kTable, 1);
inline constexpr Option kTextClrOpt = Dword(_T("TextClrOpt"), Scope::kTable, 1);
// 256: ByLayer.
inline constexpr Option kThinColorIndex = Dword(_T("ThinColorIndex"), Scope::kTable, 256);
inline constexpr Option kThickColorIndex = Dword(_T("ThickColorIndex"), Scope::kTable, 256);
inline constexpr Option kRegularColorIndex = Dword(_T("RegularColorIndex"), Scope::kTable, 256);
inline constexpr Option kBoldColorIndex = Dword(_T("BoldColorIndex"), Scope::kTable, 256);

// Scales of the table.
inline constexpr Option kCellScaleOpt = Dword(_T("CellScaleOpt"), Scope::kTable, 1);
inline constexpr Option kCellScaleIndex = Dword(_T("CellScaleIndex"), Scope::kTable, 0);
inline constexpr Option kCellDrawingUnits = Real(_T("CellDrawingUnits"), Scope::kTable, 1);
inline constexpr Option kCellExcelPoints = Real(_T("CellExcelPoints"), Scope::kTable, 72);
inline constexpr Option kFontScaleOpt = Dword(_T("FontScaleOpt"), Scope::kTable, 0);
inline constexpr Option kFontScaleIndex = Dword(_T("FontScaleIndex"), Scope::kTable, 0);
inline constexpr Option kFontDrawingUnits = Real(_T("FontDrawingUnits"), Scope::kTable, 1);
inline constexpr Option kFontExcelPoints = Real(_T("FontExcelPoints"), Scope::kTable, 72);
// The rows of the scale lists of the options pages (the first, "Custom", is row 0):
// the stored scale indexes lie below it.
inline constexpr int kScaleListRows = 32;

// Objects, fonts and the rest of the table's options.
inline constexpr Option kTableObjOpt = Dword(_T("TableObjOpt"), Scope::kTable, 0);
inline constexpr Option kBorderObjOpt = Dword(_T("BorderObjOpt"), Scope::kTable, 0);
inline constexpr Option kUseFontOpt = Dword(_T("UseFontOpt"), Scope::kTable, 1);
inline constexpr Option kTextObjOpt = Dword(_T("TextObjOpt"), Scope::kTable, 0);
inline constexpr Option kImportObj = Dword(_T("ImportObj"), Scope::kTable, 127);
inline constexpr Option kRotationDegree = Real(_T("RotationDegree"), Scope::kTable, 0);
inline constexpr Option kOnlyPrintArea = Dword(_T("OnlyPrintArea"), Scope::kTable, 0);
inline constexpr Option kUseRangeName = Dword(_T("UseRangeName"), Scope::kTable, 0);
inline constexpr Option kLineSpacing = Real(_T("LineSpacing"), Scope::kTable, -1.16);
// Written with the table's options for the add-in; nothing reads it back.
inline constexpr Option kOptionsFormatVersion = Dword(_T("OptionsFormatVersion"), Scope::kTable, 4);

// What every table shares: margins, fonts, unlocked cells, formulas.
inline constexpr Option kAutofitFontScale = Real(_T("AutofitFontScale"), Scope::kMain, 0.65);
inline constexpr Option kLeftMargin = Real(_T("LeftMargin"), Scope::kMain, 3);
inline constexpr Option kTopMargin = Real(_T("TopMargin"), Scope::kMain, 3);
inline constexpr Option kShadingColorOpt = Dword(_T("ShadingColorOpt"), Scope::kMain, 1);
inline constexpr Option kUseDefaultStackSize = Dword(_T("UseDefaultStackSize"), Scope::kMain, 0);
inline constexpr Option kSkipUnlockedCell = Dword(_T("SkipUnlockedCell"), Scope::kMain, 0);
inline constexpr Option kRetainFormatsUnlockedCell = Dword(_T("RetainFormatsUnlockedCell"), Scope::kMain, 0);
inline constexpr Option kUploadToExcel = Dword(_T("UploadToExcel"), Scope::kMain, 0);
inline constexpr Option kImportFormula = Dword(_T("ImportFormula"), Scope::kMain, 1);
inline constexpr Option kDefaultTextStyleForExcelFont =
    Text(_T("DefaultTextStyleForExcelFont"), Scope::kMain, kActiveTextStyle);
inline constexpr Option kDefaultWorkbook = Text(_T("DefaultWorkbook"), Scope::kMain, _T(""));
inline constexpr Option kSpecifyBlockName = Dword(_T("SpecifyBlockName"), Scope::kMain, 0);
// Misspelled since the first release; the stored name stays so that existing stores read.
inline constexpr Option kIgnoreBrokenLinks = Dword(_T("IgoreBrokenLinks"), Scope::kMain, 0);

// The font map dialogs and the text styles they choose.
inline constexpr Option kShowFontMap = Dword(_T("ShowFontMap"), Scope::kMain, 1);
inline constexpr Option kUseSameTextStyle = Dword(_T("UseSameTextStyle"), Scope::kMain, 0);
inline constexpr Option kSameTextStyle = Text(_T("SameTextStyle"), Scope::kMain, kActiveTextStyle);
inline constexpr Option kUseGlobalFontmap = Dword(_T("UseGlobalFontmap"), Scope::kMain, 1);
inline constexpr Option kDefaultTextStyle = Text(_T("DefaultTextStyle"), Scope::kMain, kActiveTextStyle);
inline constexpr Option kHasBoldLineWeight = Dword(_T("HasBoldLineWeight"), Scope::kMain, 0);
// -1: the line weight ByLayer.
inline constexpr Option kBoldLineWeight = Dword(_T("BoldLineWeight"), Scope::kMain, -1);

// Texts and pictures: the shift characters, where pictures go, how the link's path is stored.
inline constexpr Option kHasShiftChar = Dword(_T("HasShiftChar"), Scope::kMain, 0);
inline constexpr Option kShiftChar = Text(_T("ShiftChar"), Scope::kMain, _T(""));
inline constexpr Option kShiftPoints = Real(_T("ShiftPoints"), Scope::kMain, 0);
// Empty default: each reader puts "Gridmere Pictures" in the documents folder.
inline constexpr Option kPicturesFolder = Text(_T("PicturesFolder"), Scope::kMain, _T(""));
inline constexpr Option kCurDrawingFolder = Text(_T("CurDrawingFolder"), Scope::kMain, _T(""));
inline constexpr Option kLinkPathType = Dword(_T("LinkPathType"), Scope::kMain, 0);
inline constexpr Option kEmbedWorkbook = Dword(_T("EmbedWorkbook"), Scope::kMain, 0);

// The plug-in's commands and menus.
inline constexpr Option kDragMode = Dword(_T("DragMode"), Scope::kMain, 1);
inline constexpr Option kActiveMenu = Dword(_T("ActiveMenu"), Scope::kMain, 1);
inline constexpr Option kAutoUpdateAll = Dword(_T("AutoUpdateAll"), Scope::kMain, 0);
inline constexpr Option kSupportAnnotation = Dword(_T("SupportAnnotation"), Scope::kMain, 0);
// A host name, optionally with ":port", in place of the maker's (a mirror or a test server).
inline constexpr Option kWebHost = Text(_T("WebHost"), Scope::kMain, _T("www.veltrop.example"));
inline constexpr Option kShowError = Dword(_T("ShowError"), Scope::kMain, 1);

// The add-in's own.
inline constexpr Option kLogImport = Dword(_T("LogImport"), Scope::kMain, 0);
inline constexpr Option kSupportRibbon = Dword(_T("SupportRibbon"), Scope::kMain, 1);
inline constexpr Option kSupportWMF = Dword(_T("SupportWMF"), Scope::kMain, 1);
inline constexpr Option kSaveLatestFolder = Dword(_T("SaveLatestFolder"), Scope::kMain, 1);
inline constexpr Option kLatestFolder = Text(_T("LatestFolder"), Scope::kMain, _T(""));
inline constexpr Option kActivePageIndex = Dword(_T("ActivePageIndex"), Scope::kMain, 0);
inline constexpr Option kOptionFileFolder = Text(_T("OptionFileFolder"), Scope::kMain, _T(""));

// Every value above.
inline constexpr const Option* kAllOptions[] = {
    &kFuncState, &kUseGlobalOption, &kBorderLayer, &kTextLayer, &kAutoShapeLayer, &kImageLayer, &kFillLayer,
    &kFillColorByLayer, &kLineClrOpt, &kTextClrOpt, &kThinColorIndex, &kThickColorIndex, &kRegularColorIndex,
    &kBoldColorIndex, &kCellScaleOpt, &kCellScaleIndex, &kCellDrawingUnits, &kCellExcelPoints, &kFontScaleOpt,
    &kFontScaleIndex, &kFontDrawingUnits, &kFontExcelPoints, &kTableObjOpt, &kBorderObjOpt, &kUseFontOpt,
    &kTextObjOpt, &kImportObj, &kRotationDegree, &kOnlyPrintArea, &kUseRangeName, &kLineSpacing,
    &kOptionsFormatVersion, &kAutofitFontScale, &kLeftMargin, &kTopMargin, &kShadingColorOpt,
    &kUseDefaultStackSize, &kSkipUnlockedCell, &kRetainFormatsUnlockedCell, &kUploadToExcel, &kImportFormula,
    &kDefaultTextStyleForExcelFont, &kDefaultWorkbook, &kSpecifyBlockName, &kIgnoreBrokenLinks, &kShowFontMap,
    &kUseSameTextStyle, &kSameTextStyle, &kUseGlobalFontmap, &kDefaultTextStyle, &kHasBoldLineWeight,
    &kBoldLineWeight, &kHasShiftChar, &kShiftChar, &kShiftPoints, &kPicturesFolder, &kCurDrawingFolder,
    &kLinkPathType, &kEmbedWorkbook, &kDragMode, &kActiveMenu, &kAutoUpdateAll, &kSupportAnnotation, &kWebHost,
    &kShowError, &kLogImport, &kSupportRibbon, &kSupportWMF, &kSaveLatestFolder, &kLatestFolder,
    &kActivePageIndex, &kOptionFileFolder,
};

// The key of the table's options: CurrentOptions while a table is edited unless
// UseGlobalOption is set, else the main key.
LPCTSTR TableOptionsKey(int nFuncState);

// Readers and writers. A value of the main scope is always in the main key; one of
// the table's scope is in pszTableKey. A missing value reads as the default: the
// option's own, or nDefault/pszDefault where a reader keeps its current value.
int GetDword(const Option& option, LPCTSTR pszTableKey = kGridmereKey);
int GetDword(const Option& option, LPCTSTR pszTableKey, int nDefault);
// The stored text; for a real that is missing, its default as "%g".
CString GetText(const Option& option, LPCTSTR pszTableKey = kGridmereKey);
CString GetText(const Option& option, LPCTSTR pszTableKey, LPCTSTR pszDefault);
// A text that reads as no finite number gives the default.
double GetReal(const Option& option, LPCTSTR pszTableKey = kGridmereKey);
BOOL SetDword(const Option& option, int nValue, LPCTSTR pszTableKey = kGridmereKey);
BOOL SetText(const Option& option, LPCTSTR pszText, LPCTSTR pszTableKey = kGridmereKey);
// pszFormat: a printf form of one double ("%g" unless a reader needs another).
BOOL SetReal(const Option& option, double dValue, LPCTSTR pszTableKey = kGridmereKey, LPCTSTR pszFormat = _T("%g"));
// The option's default as the store holds it: a DWORD's or a real's number as
// text ("%g"), or the text itself.
CString DefaultText(const Option& option);

}  // namespace OptionNames
