#include "GridmereSetup.h"

#include "GridmereKeys.h"
#include "OptionNames.h"

#include <CRegistry.h>
#include <GridmereState.h>
#include <UtiFunc.h>
#include <acedads.h>
#include <gegbl.h>

#include <cmath>

GridmereSetup* CurrentSetup = nullptr;

namespace {

// The pi of the stored rotations; kept so that degrees written and read back agree.
constexpr double kPi = 3.1415926535897922;

bool IsZeroLength(double value) { return std::fabs(value) <= AcGeContext::gTol.equalPoint(); }

// A real stored as text; a text that reads as no finite number gives the default.
double ReadReal(LPCTSTR pszSubKey, LPCTSTR pszValue, LPCTSTR pszDefault) {
  const double value = _wtof(CRegistry::GetString(pszSubKey, pszValue, pszDefault));
  return std::isfinite(value) ? value : _wtof(pszDefault);
}

// A layer name; one holding "*" means no layer. A missing layer is created.
CString ReadLayer(LPCTSTR pszSubKey, LPCTSTR pszValue) {
  CString strLayer = CRegistry::GetString(pszSubKey, pszValue, _T("*"));
  if (strLayer.IsEmpty() || strLayer.Find(_T('*')) >= 0) return CString();
  CUtiFunc::CreateLayer(strLayer, nullptr, -1);
  return strLayer;
}

// Factors outside 0.5..4 are taken for a slip and replaced by the usual 1.16,
// keeping the sign that says whether the spacing is written at all.
double NormalLineSpacing(double value) {
  const double magnitude = std::fabs(value);
  if (!CUtiFunc::IsLess(magnitude, 0.5) && !CUtiFunc::IsGreater(magnitude, 4.0)) return value;
  return value > 0 ? 1.16 : -1.16;
}

// The drawing's stack height percentage; the current value when the host gives none.
int ReadStackSize(int nCurrent) {
  resbuf rb{};
  if (acedGetVar(_T("TSTACKSIZE"), &rb) != RTNORM || rb.restype != RTSHORT) return nCurrent;
  return rb.resval.rint;
}

void WriteReal(LPCTSTR pszValue, LPCTSTR pszFormat, double value) {
  CString strText;
  strText.Format(pszFormat, value);
  CRegistry::SetString(kCurrentOptionsKey, pszValue, strText);
}

}  // namespace

GridmereSetup::GridmereSetup()
    : AutofitFontScale(0.65),
      DoubleLineGap(1.5),
      MediumLineWidth(1.5),
      ThickLineWidth(2.25),
      LeftMargin(3),
      IndentWidth(9),
      TopMargin(3),
      LinetypeScale(20),
      LineSpacing(-1.16),
      OptionsFormatVersion(4),
      BlockScale(1, 1, 1),
      Rotation(0),
      CellExcelPoints(72),
      CellDrawingUnits(1),
      CellScaleIndex(0),
      ReservedFactor(1),
      FontExcelPoints(72),
      FontDrawingUnits(1),
      FontScaleIndex(0),
      ThinColorIndex(1),
      ThickColorIndex(1),
      RegularColorIndex(1),
      BoldColorIndex(1),
      LineClrOpt(1),
      TextClrOpt(1),
      CellScaleOpt(1),
      FontScaleOpt(0),
      TableObjOpt(0),
      BorderObjOpt(0),
      TextObjOpt(0),
      ShadingColorOpt(1),
      UseDefaultStackSize(0),
      SkipUnlockedCell(0),
      RetainFormatsUnlockedCell(0),
      UploadToExcel(0),
      ImportFormula(1),
      StackSize(70),
      UseFontOpt(1),
      OnlyPrintArea(0),
      EmbedWorkbook(0),
      ImportObj(127),
      FillColorByLayer(0),
      DefaultTextStyleForExcelFont(kActiveTextStyle) {}

GridmereSetup::GridmereSetup(const GridmereSetup& src) : GridmereSetup() { *this = src; }

GridmereSetup& GridmereSetup::operator=(const GridmereSetup& src) {
  if (this == &src) return *this;
  AutofitFontScale = src.AutofitFontScale;
  DoubleLineGap = src.DoubleLineGap;
  MediumLineWidth = src.MediumLineWidth;
  ThickLineWidth = src.ThickLineWidth;
  LeftMargin = src.LeftMargin;
  IndentWidth = src.IndentWidth;
  TopMargin = src.TopMargin;
  LinetypeScale = src.LinetypeScale;
  LineSpacing = src.LineSpacing;
  OptionsFormatVersion = src.OptionsFormatVersion;
  BlockScale = src.BlockScale;
  Rotation = src.Rotation;
  CellExcelPoints = src.CellExcelPoints;
  CellDrawingUnits = src.CellDrawingUnits;
  CellScaleIndex = src.CellScaleIndex;
  ReservedFactor = src.ReservedFactor;
  FontExcelPoints = src.FontExcelPoints;
  FontDrawingUnits = src.FontDrawingUnits;
  FontScaleIndex = src.FontScaleIndex;
  ThinColorIndex = src.ThinColorIndex;
  ThickColorIndex = src.ThickColorIndex;
  RegularColorIndex = src.RegularColorIndex;
  BoldColorIndex = src.BoldColorIndex;
  LineClrOpt = src.LineClrOpt;
  TextClrOpt = src.TextClrOpt;
  CellScaleOpt = src.CellScaleOpt;
  FontScaleOpt = src.FontScaleOpt;
  TableObjOpt = src.TableObjOpt;
  BorderObjOpt = src.BorderObjOpt;
  TextObjOpt = src.TextObjOpt;
  ShadingColorOpt = src.ShadingColorOpt;
  UseDefaultStackSize = src.UseDefaultStackSize;
  SkipUnlockedCell = src.SkipUnlockedCell;
  RetainFormatsUnlockedCell = src.RetainFormatsUnlockedCell;
  UploadToExcel = src.UploadToExcel;
  ImportFormula = src.ImportFormula;
  StackSize = src.StackSize;
  UseFontOpt = src.UseFontOpt;
  OnlyPrintArea = src.OnlyPrintArea;
  EmbedWorkbook = src.EmbedWorkbook;
  ImportObj = src.ImportObj;
  FillColorByLayer = src.FillColorByLayer;
  DefaultTextStyleForExcelFont = src.DefaultTextStyleForExcelFont;
  BorderLayer = src.BorderLayer;
  TextLayer = src.TextLayer;
  AutoShapeLayer = src.AutoShapeLayer;
  ImageLayer = src.ImageLayer;
  FillLayer = src.FillLayer;
  BlockReferenceId = src.BlockReferenceId;
  FontMap = src.FontMap;
  return *this;
}

const GridmereSetup& GridmereSetup::Active() {
  // Steps run without a table read the options the user set, loaded once each time
  // such a stretch begins, and the trace says that it happened.
  static GridmereSetup loaded;
  static bool bLoaded = false;
  if (CurrentSetup) {
    bLoaded = false;
    return *CurrentSetup;
  }
  if (!bLoaded) {
    bLoaded = true;
    TRACE(_T("Gridmere: settings read without a current table; loading them from the registry.\n"));
    loaded = GridmereSetup();
    loaded.LoadFromRegistry();
    // An update reads nothing: its settings come with the table.
    if (CGridmereState::FuncState == CGridmereState::kUpdate) loaded.ScaleLengthsByUnitFactor();
  }
  return loaded;
}

double GridmereSetup::GetUnitFactor() const {
  if (CellScaleOpt == 0) {
    // Both divisors are texts the user may edit: a zero falls back as for fonts.
    if (IsZeroLength(FontDrawingUnits) || IsZeroLength(FontExcelPoints) || IsZeroLength(AutofitFontScale))
      return 1.0;
    return FontDrawingUnits / (AutofitFontScale * FontExcelPoints);
  }
  if (IsZeroLength(CellDrawingUnits) || IsZeroLength(CellExcelPoints)) return 1.0;
  return CellDrawingUnits / CellExcelPoints;
}

double GridmereSetup::GetFontScale() const {
  if (FontScaleOpt == 0) return AutofitFontScale;
  if (IsZeroLength(FontDrawingUnits) || IsZeroLength(FontExcelPoints)) return AutofitFontScale;
  return FontDrawingUnits / FontExcelPoints;
}

void GridmereSetup::LoadFromRegistry() {
  const int nFuncState = CGridmereState::FuncState;
  // An update draws with the settings stored with the table.
  if (nFuncState == CGridmereState::kUpdate) return;

  LPCTSTR pszMain = kGridmereKey;
  LPCTSTR pszTable = pszMain;
  if (nFuncState == CGridmereState::kEdit && CRegistry::GetDword(pszMain, OptionNames::kUseGlobalOption, 0) == 0)
    pszTable = kCurrentOptionsKey;

  if (nFuncState == CGridmereState::kNewImport)
    EmbedWorkbook = CRegistry::GetDword(pszMain, OptionNames::kEmbedWorkbook, 0);

  BorderLayer = ReadLayer(pszTable, OptionNames::kBorderLayer);
  TextLayer = ReadLayer(pszTable, OptionNames::kTextLayer);
  AutoShapeLayer = ReadLayer(pszTable, OptionNames::kAutoShapeLayer);
  ImageLayer = ReadLayer(pszTable, OptionNames::kImageLayer);
  FillLayer = ReadLayer(pszTable, OptionNames::kFillLayer);

  FillColorByLayer = CRegistry::GetDword(pszTable, OptionNames::kFillColorByLayer, FillColorByLayer);
  LineClrOpt = CRegistry::GetDword(pszTable, OptionNames::kLineClrOpt, OptionNames::kDefaultClrOpt);
  TextClrOpt = CRegistry::GetDword(pszTable, OptionNames::kTextClrOpt, OptionNames::kDefaultClrOpt);
  TableObjOpt = CRegistry::GetDword(pszTable, OptionNames::kTableObjOpt, 0);
  BorderObjOpt = CRegistry::GetDword(pszTable, OptionNames::kBorderObjOpt, 0);
  TextObjOpt = CRegistry::GetDword(pszTable, OptionNames::kTextObjOpt, 0);
  UseFontOpt = CRegistry::GetDword(pszTable, OptionNames::kUseFontOpt, OptionNames::kDefaultUseFontOpt);
  ImportObj = CRegistry::GetDword(pszTable, OptionNames::kImportObj, OptionNames::kDefaultImportObj);
  ThinColorIndex = CRegistry::GetDword(pszTable, OptionNames::kThinColorIndex, 256);
  ThickColorIndex = CRegistry::GetDword(pszTable, OptionNames::kThickColorIndex, 256);
  RegularColorIndex = CRegistry::GetDword(pszTable, OptionNames::kRegularColorIndex, 256);
  BoldColorIndex = CRegistry::GetDword(pszTable, OptionNames::kBoldColorIndex, 256);
  CellScaleIndex = CRegistry::GetDword(pszTable, OptionNames::kCellScaleIndex, CellScaleIndex);
  CellDrawingUnits = ReadReal(pszTable, OptionNames::kCellDrawingUnits, _T("1.0"));
  CellExcelPoints = ReadReal(pszTable, OptionNames::kCellExcelPoints, _T("72.0"));
  CellScaleOpt = CRegistry::GetDword(pszTable, OptionNames::kCellScaleOpt, OptionNames::kDefaultCellScaleOpt);
  FontScaleIndex = CRegistry::GetDword(pszTable, OptionNames::kFontScaleIndex, FontScaleIndex);
  FontDrawingUnits = ReadReal(pszTable, OptionNames::kFontDrawingUnits, _T("1.0"));
  FontExcelPoints = ReadReal(pszTable, OptionNames::kFontExcelPoints, _T("72.0"));
  FontScaleOpt = CRegistry::GetDword(pszTable, OptionNames::kFontScaleOpt, OptionNames::kDefaultFontScaleOpt);
  Rotation = ReadReal(pszTable, OptionNames::kRotationDegree, _T("0")) * kPi / 180;
  LoadUserOptions();
  LineSpacing = NormalLineSpacing(ReadReal(pszTable, OptionNames::kLineSpacing, OptionNames::kDefaultLineSpacing));
  OnlyPrintArea = CRegistry::GetDword(pszTable, OptionNames::kOnlyPrintArea, 0);

  ScaleLengthsByUnitFactor();
}

void GridmereSetup::LoadUserOptions() {
  LPCTSTR pszMain = kGridmereKey;
  LeftMargin = ReadReal(pszMain, _T("LeftMargin"), _T("3"));
  TopMargin = ReadReal(pszMain, _T("TopMargin"), _T("3"));
  ShadingColorOpt = CRegistry::GetDword(pszMain, _T("ShadingColorOpt"), 1);
  UseDefaultStackSize = CRegistry::GetDword(pszMain, _T("UseDefaultStackSize"), 0);
  SkipUnlockedCell = CRegistry::GetDword(pszMain, _T("SkipUnlockedCell"), SkipUnlockedCell);
  RetainFormatsUnlockedCell = CRegistry::GetDword(pszMain, _T("RetainFormatsUnlockedCell"), RetainFormatsUnlockedCell);
  UploadToExcel = CRegistry::GetDword(pszMain, _T("UploadToExcel"), UploadToExcel);
  ImportFormula = CRegistry::GetDword(pszMain, _T("ImportFormula"), ImportFormula);
  DefaultTextStyleForExcelFont =
      CRegistry::GetString(pszMain, _T("DefaultTextStyleForExcelFont"), DefaultTextStyleForExcelFont);
  if (UseDefaultStackSize) StackSize = ReadStackSize(StackSize);
  AutofitFontScale = ReadReal(pszMain, _T("AutofitFontScale"), _T("0.65"));
}

void GridmereSetup::ScaleLengthsByUnitFactor() {
  const double f = GetUnitFactor();
  const GridmereSetup defaults;
  if (CellScaleOpt) AutofitFontScale *= f;
  DoubleLineGap = defaults.DoubleLineGap * f;
  MediumLineWidth = defaults.MediumLineWidth * f;
  ThickLineWidth = defaults.ThickLineWidth * f;
  IndentWidth = defaults.IndentWidth * f;
  LinetypeScale = defaults.LinetypeScale * f;
  LeftMargin *= f;
  TopMargin *= f;
}

void GridmereSetup::SaveCurrentOptions(LPCTSTR pszLinkRange) const {
  const int nFuncState = CGridmereState::FuncState;
  // A new import lets the add-in read the main key.
  if (nFuncState != CGridmereState::kEdit && nFuncState != CGridmereState::kUpdate) return;
  LPCTSTR pszKey = kCurrentOptionsKey;
  CRegistry::SetDword(pszKey, OptionNames::kImportObj, ImportObj);
  CRegistry::SetDword(pszKey, OptionNames::kOnlyPrintArea, OnlyPrintArea);
  if (nFuncState != CGridmereState::kEdit) return;

  if (pszLinkRange) {
    const CString strRange(pszLinkRange);
    CRegistry::SetDword(pszKey, OptionNames::kUseRangeName, !strRange.IsEmpty() && strRange.Find(_T('$')) < 0 ? 1 : 0);
  }
  auto layerText = [](const CString& strLayer) { return strLayer.IsEmpty() ? CString(_T("*")) : strLayer; };
  CRegistry::SetString(pszKey, OptionNames::kBorderLayer, layerText(BorderLayer));
  CRegistry::SetString(pszKey, OptionNames::kTextLayer, layerText(TextLayer));
  CRegistry::SetString(pszKey, OptionNames::kAutoShapeLayer, layerText(AutoShapeLayer));
  CRegistry::SetString(pszKey, OptionNames::kImageLayer, layerText(ImageLayer));
  CRegistry::SetString(pszKey, OptionNames::kFillLayer, layerText(FillLayer));
  CRegistry::SetDword(pszKey, _T("OptionsFormatVersion"), OptionsFormatVersion);
  WriteReal(OptionNames::kCellExcelPoints, _T("%g"), CellExcelPoints);
  WriteReal(OptionNames::kCellDrawingUnits, _T("%g"), CellDrawingUnits);
  CRegistry::SetDword(pszKey, OptionNames::kCellScaleIndex, CellScaleIndex);
  CRegistry::SetDword(pszKey, OptionNames::kCellScaleOpt, CellScaleOpt);
  WriteReal(OptionNames::kFontExcelPoints, _T("%g"), FontExcelPoints);
  WriteReal(OptionNames::kFontDrawingUnits, _T("%g"), FontDrawingUnits);
  CRegistry::SetDword(pszKey, OptionNames::kFontScaleIndex, FontScaleIndex);
  CRegistry::SetDword(pszKey, OptionNames::kFontScaleOpt, FontScaleOpt);
  CRegistry::SetDword(pszKey, OptionNames::kLineClrOpt, LineClrOpt);
  CRegistry::SetDword(pszKey, OptionNames::kTextClrOpt, TextClrOpt);
  CRegistry::SetDword(pszKey, OptionNames::kThinColorIndex, ThinColorIndex);
  CRegistry::SetDword(pszKey, OptionNames::kThickColorIndex, ThickColorIndex);
  CRegistry::SetDword(pszKey, OptionNames::kRegularColorIndex, RegularColorIndex);
  CRegistry::SetDword(pszKey, OptionNames::kBoldColorIndex, BoldColorIndex);
  CRegistry::SetDword(pszKey, OptionNames::kUseFontOpt, UseFontOpt);
  CRegistry::SetDword(pszKey, OptionNames::kTableObjOpt, TableObjOpt);
  CRegistry::SetDword(pszKey, OptionNames::kBorderObjOpt, BorderObjOpt);
  CRegistry::SetDword(pszKey, OptionNames::kTextObjOpt, TextObjOpt);
  WriteReal(OptionNames::kRotationDegree, _T("%g"), Rotation * 180 / kPi);
  CRegistry::SetDword(pszKey, OptionNames::kFillColorByLayer, FillColorByLayer);
  WriteReal(OptionNames::kLineSpacing, _T("%.2f"), LineSpacing);
}
