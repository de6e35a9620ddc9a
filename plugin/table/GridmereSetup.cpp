#include "GridmereSetup.h"

#include <GridmereKeys.h>
#include <GridmereState.h>
#include <UtiFunc.h>
#include <acedads.h>
#include <gegbl.h>

#include <cmath>

GridmereSetup* CurrentSetup = nullptr;

namespace {

using namespace OptionNames;

// The pi of the stored rotations; kept so that degrees written and read back agree.
constexpr double kPi = 3.1415926535897922;

bool IsZeroLength(double value) { return std::fabs(value) <= AcGeContext::gTol.equalPoint(); }

// One field of the record that a load reads from the option store. kKeep: a missing
// value leaves the field as it is. kLayer: "*" or an empty text means no layer.
struct Binding {
  enum Kind { kPlain, kKeep, kLayer };
  const Option* pOption;
  Kind kind;
  int GridmereSetup::*pInt;
  double GridmereSetup::*pReal;
  CString GridmereSetup::*pText;
};

constexpr Binding Int(const Option& option, int GridmereSetup::*p, Binding::Kind kind = Binding::kPlain) {
  return {&option, kind, p, nullptr, nullptr};
}
constexpr Binding Real(const Option& option, double GridmereSetup::*p) {
  return {&option, Binding::kPlain, nullptr, p, nullptr};
}
constexpr Binding Text(const Option& option, CString GridmereSetup::*p, Binding::Kind kind) {
  return {&option, kind, nullptr, nullptr, p};
}

// The table's options, read from the key the command state chooses and handed to
// the add-in through CurrentOptions. The layers come first, in the order they are made.
constexpr Binding kTableBindings[] = {
    Text(kBorderLayer, &GridmereSetup::BorderLayer, Binding::kLayer),
    Text(kTextLayer, &GridmereSetup::TextLayer, Binding::kLayer),
    Text(kAutoShapeLayer, &GridmereSetup::AutoShapeLayer, Binding::kLayer),
    Text(kImageLayer, &GridmereSetup::ImageLayer, Binding::kLayer),
    Text(kFillLayer, &GridmereSetup::FillLayer, Binding::kLayer),
    Int(kFillColorByLayer, &GridmereSetup::FillColorByLayer, Binding::kKeep),
    Int(kLineClrOpt, &GridmereSetup::LineClrOpt),
    Int(kTextClrOpt, &GridmereSetup::TextClrOpt),
    Int(kTableObjOpt, &GridmereSetup::TableObjOpt),
    Int(kBorderObjOpt, &GridmereSetup::BorderObjOpt),
    Int(kTextObjOpt, &GridmereSetup::TextObjOpt),
    Int(kUseFontOpt, &GridmereSetup::UseFontOpt),
    Int(kImportObj, &GridmereSetup::ImportObj),
    Int(kThinColorIndex, &GridmereSetup::ThinColorIndex),
    Int(kThickColorIndex, &GridmereSetup::ThickColorIndex),
    Int(kRegularColorIndex, &GridmereSetup::RegularColorIndex),
    Int(kBoldColorIndex, &GridmereSetup::BoldColorIndex),
    Int(kCellScaleIndex, &GridmereSetup::CellScaleIndex, Binding::kKeep),
    Real(kCellDrawingUnits, &GridmereSetup::CellDrawingUnits),
    Real(kCellExcelPoints, &GridmereSetup::CellExcelPoints),
    Int(kCellScaleOpt, &GridmereSetup::CellScaleOpt),
    Int(kFontScaleIndex, &GridmereSetup::FontScaleIndex, Binding::kKeep),
    Real(kFontDrawingUnits, &GridmereSetup::FontDrawingUnits),
    Real(kFontExcelPoints, &GridmereSetup::FontExcelPoints),
    Int(kFontScaleOpt, &GridmereSetup::FontScaleOpt),
    Int(kOnlyPrintArea, &GridmereSetup::OnlyPrintArea),
};

// The values the user sets for every table alike, in the main key.
constexpr Binding kUserBindings[] = {
    Real(kLeftMargin, &GridmereSetup::LeftMargin),
    Real(kTopMargin, &GridmereSetup::TopMargin),
    Int(kShadingColorOpt, &GridmereSetup::ShadingColorOpt),
    Int(kUseDefaultStackSize, &GridmereSetup::UseDefaultStackSize),
    Int(kSkipUnlockedCell, &GridmereSetup::SkipUnlockedCell, Binding::kKeep),
    Int(kRetainFormatsUnlockedCell, &GridmereSetup::RetainFormatsUnlockedCell, Binding::kKeep),
    Int(kUploadToExcel, &GridmereSetup::UploadToExcel, Binding::kKeep),
    Int(kImportFormula, &GridmereSetup::ImportFormula, Binding::kKeep),
    Text(kDefaultTextStyleForExcelFont, &GridmereSetup::DefaultTextStyleForExcelFont, Binding::kKeep),
    Real(kAutofitFontScale, &GridmereSetup::AutofitFontScale),
};

// A layer name; one holding "*" means no layer. A missing layer is created.
CString ReadLayer(const Option& option, LPCTSTR pszTableKey) {
  CString strLayer = GetText(option, pszTableKey);
  if (strLayer.IsEmpty() || strLayer.Find(_T('*')) >= 0) return CString();
  CUtiFunc::CreateLayer(strLayer, nullptr, -1);
  return strLayer;
}

void Read(const Binding& item, LPCTSTR pszTableKey, GridmereSetup& setup) {
  const Option& option = *item.pOption;
  if (item.pInt)
    setup.*item.pInt = item.kind == Binding::kKeep ? GetDword(option, pszTableKey, setup.*item.pInt)
                                                   : GetDword(option, pszTableKey);
  else if (item.pReal)
    setup.*item.pReal = GetReal(option, pszTableKey);
  else if (item.kind == Binding::kLayer)
    setup.*item.pText = ReadLayer(option, pszTableKey);
  else
    setup.*item.pText = GetText(option, pszTableKey, setup.*item.pText);
}

void Write(const Binding& item, const GridmereSetup& setup) {
  const Option& option = *item.pOption;
  if (item.pInt)
    SetDword(option, setup.*item.pInt, kCurrentOptionsKey);
  else if (item.pReal)
    SetReal(option, setup.*item.pReal, kCurrentOptionsKey);
  else
    SetText(option, (setup.*item.pText).IsEmpty() ? CString(kNoLayer) : setup.*item.pText, kCurrentOptionsKey);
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

}  // namespace

GridmereSetup::GridmereSetup() = default;

GridmereSetup::GridmereSetup(const GridmereSetup& src) : CObject(), GridmereSetupValues() { *this = src; }

GridmereSetup& GridmereSetup::operator=(const GridmereSetup& src) {
  if (this != &src) GridmereSetupValues::operator=(src);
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

  const LPCTSTR pszTable = TableOptionsKey(nFuncState);
  if (nFuncState == CGridmereState::kNewImport) EmbedWorkbook = GetDword(kEmbedWorkbook);
  for (const Binding& item : kTableBindings) Read(item, pszTable, *this);
  // Whole turns first: 1e308 degrees in radians is no finite angle.
  Rotation = std::fmod(GetReal(kRotationDegree, pszTable), 360) * kPi / 180;
  LoadUserOptions();
  LineSpacing = NormalLineSpacing(GetReal(kLineSpacing, pszTable));

  ScaleLengthsByUnitFactor();
}

void GridmereSetup::LoadUserOptions() {
  for (const Binding& item : kUserBindings) Read(item, kGridmereKey, *this);
  if (UseDefaultStackSize) StackSize = ReadStackSize(StackSize);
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
  // A new import lets the add-in read the main key; an update hands over only what
  // decides which objects are read.
  if (nFuncState != CGridmereState::kEdit && nFuncState != CGridmereState::kUpdate) return;
  for (const Binding& item : kTableBindings)
    if (nFuncState == CGridmereState::kEdit || item.pOption == &kImportObj || item.pOption == &kOnlyPrintArea)
      Write(item, *this);
  if (nFuncState != CGridmereState::kEdit) return;

  if (pszLinkRange) {
    const CString strRange(pszLinkRange);
    SetDword(kUseRangeName, !strRange.IsEmpty() && strRange.Find(_T('$')) < 0 ? 1 : 0, kCurrentOptionsKey);
  }
  SetDword(kOptionsFormatVersion, OptionsFormatVersion, kCurrentOptionsKey);
  SetReal(kRotationDegree, Rotation * 180 / kPi, kCurrentOptionsKey);
  SetReal(kLineSpacing, LineSpacing, kCurrentOptionsKey, _T("%.2f"));
}
