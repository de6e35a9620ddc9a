// The table's settings record in the carrier's extended data (version 4) and the
// table's font map in its extension dictionary.
#include "GMUtiAcadLink.h"

#include "GMUtiAcadError.h"

#include <GridmereState.h>
#include <OptionNames.h>
#include <UtiFunc.h>
#include <acutads.h>

#include <cmath>

namespace {

// How a stored value is checked: against what the options pages can give it.
enum class Check {
  kText,     // a text
  kRange,    // an integer within nMin..nMax
  kFinite,   // any finite real
  kScale,    // a positive finite real (one half of a scale)
  kSpacing,  // a line spacing factor: 0.5 to 4, either sign
};

// One item of the settings record after its version: the group code, the field and
// what a stored value may be.
struct SettingsItem {
  short code;
  const WCHAR* name;
  int GridmereSetup::*pInt;
  double GridmereSetup::*pReal;
  CString GridmereSetup::*pText;
  Check check;
  int nMin;
  int nMax;
};

constexpr SettingsItem Int(const WCHAR* name, int GridmereSetup::*p, int nMin, int nMax) {
  return {AcDb::kDxfXdInteger16, name, p, nullptr, nullptr, Check::kRange, nMin, nMax};
}
constexpr SettingsItem Switch(const WCHAR* name, int GridmereSetup::*p) { return Int(name, p, 0, 1); }
constexpr SettingsItem Real(const WCHAR* name, double GridmereSetup::*p, Check check) {
  return {AcDb::kDxfXdReal, name, nullptr, p, nullptr, check, 0, 0};
}
constexpr SettingsItem Text(const WCHAR* name, CString GridmereSetup::*p) {
  return {AcDb::kDxfXdAsciiString, name, nullptr, nullptr, p, Check::kText, 0, 0};
}

#define GM_SETTING(field) u"" #field, &GridmereSetup::field

// The ImportObj bits the object page sets.
constexpr int kImportObjBits = 0x7FF;
constexpr int kLastScaleRow = OptionNames::kScaleListRows - 1;

// The record's items in stored order.
constexpr SettingsItem kSettingsItems[] = {
    Real(GM_SETTING(ReservedFactor), Check::kFinite),
    Int(GM_SETTING(FontScaleIndex), 0, kLastScaleRow),
    Real(GM_SETTING(FontDrawingUnits), Check::kScale),
    Real(GM_SETTING(FontExcelPoints), Check::kScale),
    Int(GM_SETTING(CellScaleIndex), 0, kLastScaleRow),
    Real(GM_SETTING(CellDrawingUnits), Check::kScale),
    Real(GM_SETTING(CellExcelPoints), Check::kScale),
    Int(GM_SETTING(LineClrOpt), 0, 2),
    Int(GM_SETTING(TextClrOpt), 0, 2),
    Int(GM_SETTING(ThinColorIndex), 1, 256),
    Int(GM_SETTING(ThickColorIndex), 1, 256),
    Int(GM_SETTING(RegularColorIndex), 1, 256),
    Int(GM_SETTING(BoldColorIndex), 1, 256),
    Switch(GM_SETTING(TableObjOpt)),
    Switch(GM_SETTING(BorderObjOpt)),
    Switch(GM_SETTING(TextObjOpt)),
    Switch(GM_SETTING(UseFontOpt)),
    Int(GM_SETTING(ImportObj), 0, kImportObjBits),
    Text(GM_SETTING(BorderLayer)),
    Text(GM_SETTING(TextLayer)),
    Switch(GM_SETTING(CellScaleOpt)),
    Switch(GM_SETTING(FontScaleOpt)),
    Text(GM_SETTING(AutoShapeLayer)),
    Text(GM_SETTING(ImageLayer)),
    Switch(GM_SETTING(OnlyPrintArea)),
    Text(GM_SETTING(FillLayer)),
    Switch(GM_SETTING(FillColorByLayer)),
    Real(GM_SETTING(LineSpacing), Check::kSpacing),
};

#undef GM_SETTING

// Drawing units per point that a table may be drawn with: far beyond any scale of the
// options pages, yet a table's coordinates stay finite.
constexpr double kMinScaleFactor = 1e-9;
constexpr double kMaxScaleFactor = 1e9;

resbuf* NewItem(const SettingsItem& item, const GridmereSetup& setup) {
  resbuf* pItem = acutNewRb(item.code);
  if (item.pInt)
    pItem->resval.rint = static_cast<short>(setup.*item.pInt);
  else if (item.pReal)
    pItem->resval.rreal = setup.*item.pReal;
  else
    pItem->resval.rstring = acutNewString(setup.*item.pText);
  return pItem;
}

const WCHAR* KindName(short code) {
  switch (code) {
    case AcDb::kDxfXdInteger16: return _T("an integer");
    case AcDb::kDxfXdReal: return _T("a real");
    default: return _T("a text");
  }
}

// Takes one stored item into the record; false with the reason when it is not what the
// options pages could have stored. nItem: the item's number in the record, whose first
// is the application's name and second the version.
bool ReadItem(const SettingsItem& item, int nItem, const resbuf* pItem, GridmereSetup& setup, CString& strWhy) {
  if (pItem->restype != item.code) {
    strWhy.Format(_T("item %d (%s) is not %s"), nItem, item.name, KindName(item.code));
    return false;
  }
  if (item.pText) {
    setup.*item.pText = pItem->resval.rstring ? pItem->resval.rstring : _T("");
    return true;
  }
  if (item.pInt) {
    const int nValue = pItem->resval.rint;
    if (nValue < item.nMin || nValue > item.nMax) {
      strWhy.Format(_T("item %d (%s) is %d, outside %d to %d"), nItem, item.name, nValue, item.nMin, item.nMax);
      return false;
    }
    setup.*item.pInt = nValue;
    return true;
  }
  const double dValue = pItem->resval.rreal;
  const double dMagnitude = std::fabs(dValue);
  bool bFits = std::isfinite(dValue);
  if (bFits && item.check == Check::kScale) bFits = dValue > 0 && !CUtiFunc::IsLessOrEqual(dValue, 0);
  if (bFits && item.check == Check::kSpacing)
    bFits = !CUtiFunc::IsLess(dMagnitude, 0.5) && !CUtiFunc::IsGreater(dMagnitude, 4.0);
  if (!bFits) {
    strWhy.Format(_T("item %d (%s) is %g, %s"), nItem, item.name, dValue,
                  item.check == Check::kScale     ? _T("not a positive number")
                  : item.check == Check::kSpacing ? _T("outside 0.5 to 4")
                                                  : _T("not a finite number"));
    return false;
  }
  setup.*item.pReal = dValue;
  return true;
}

// Whether a scale of the record draws the table at a size that stays finite.
bool ScaleFits(double dDrawingUnits, double dExcelPoints, LPCTSTR pszWhich, CString& strWhy) {
  const double dFactor = dDrawingUnits / dExcelPoints;
  if (dFactor >= kMinScaleFactor && dFactor <= kMaxScaleFactor) return true;
  strWhy.Format(_T("the %s scale %g : %g is out of bounds"), pszWhich, dDrawingUnits, dExcelPoints);
  return false;
}

// Reads the stored chain after the application name into the record; false with the
// reason for damage. A newer version is no damage: it is read no further.
bool ReadSettingsChain(const resbuf* pItem, GridmereSetup& setup, CString& strWhy) {
  if (!pItem) {
    strWhy = _T("the settings hold no items");
    return false;
  }
  if (pItem->restype != AcDb::kDxfXdInteger16) {
    strWhy = _T("the settings have no version");
    return false;
  }
  if (pItem->resval.rint < 1) {
    strWhy.Format(_T("the settings version is %d"), pItem->resval.rint);
    return false;
  }
  setup.OptionsFormatVersion = pItem->resval.rint;
  if (setup.OptionsFormatVersion > kLinkSettingsVersion) return true;
  // A shorter chain (an older writer) fills what it has.
  int nItem = 3;
  pItem = pItem->rbnext;
  for (const SettingsItem& item : kSettingsItems) {
    if (!pItem) break;
    if (!ReadItem(item, nItem++, pItem, setup, strWhy)) return false;
    pItem = pItem->rbnext;
  }
  return ScaleFits(setup.CellDrawingUnits, setup.CellExcelPoints, _T("cell"), strWhy) &&
         ScaleFits(setup.FontDrawingUnits, setup.FontExcelPoints, _T("font"), strWhy);
}

}  // namespace

bool WriteTableSettings(AcDbObject* pCarrier, const GridmereSetup* pSetup) {
  if (!pCarrier || !pSetup) return false;
  resbuf* pChain = acutNewRb(AcDb::kDxfRegAppName);
  pChain->resval.rstring = acutNewString(kLinkSettingsApp);
  resbuf* pLast = pChain->rbnext = acutNewRb(AcDb::kDxfXdInteger16);
  pLast->resval.rint = kLinkSettingsVersion;
  for (const SettingsItem& item : kSettingsItems) pLast = pLast->rbnext = NewItem(item, *pSetup);

  // acdbRegApp also answers RTERROR for a registered name; setXData decides.
  acdbRegApp(kLinkSettingsApp);
  Acad::ErrorStatus es = pCarrier->isWriteEnabled() ? Acad::eOk : pCarrier->upgradeOpen();
  if (es == Acad::eOk) es = pCarrier->setXData(pChain);
  acutRelRb(pChain);
  if (es != Acad::eOk) {
    GMUTIACAD_ARX_ERROR(es);
    return false;
  }
  return true;
}

bool LoadTableSettings(const AcDbObject* pCarrier, GridmereSetup* pSetup, CString* pDamage) {
  if (pDamage) pDamage->Empty();
  if (!pCarrier || !pSetup) return false;
  // Read into a copy: a damaged record leaves the caller's as it was.
  GridmereSetup setup(*pSetup);
  setup.LoadUserOptions();

  CString strWhy;
  resbuf* pChain = pCarrier->xData(kLinkSettingsApp);
  const bool bRead = pChain ? ReadSettingsChain(pChain->rbnext, setup, strWhy) : false;
  if (!pChain) strWhy = _T("no settings are stored");
  acutRelRb(pChain);
  if (!bRead) {
    if (pDamage)
      *pDamage = strWhy;
    else
      acutPrintf(_T("\nCannot load the settings of this table: %s."), static_cast<LPCTSTR>(strWhy));
    return false;
  }
  if (setup.OptionsFormatVersion > kLinkSettingsVersion) {
    // A newer writer's record: rewriting it as version 4 would lose what it holds. Its
    // version is kept so that the caller can tell this from damage.
    if (!pDamage)
      acutPrintf(_T("\nCannot read the settings of this table. Please download the latest version of Gridmere to edit or update it."));
    pSetup->OptionsFormatVersion = setup.OptionsFormatVersion;
    return false;
  }
  // An update reads no options from the registry, so the lengths are scaled here.
  if (CGridmereState::FuncState == CGridmereState::kUpdate) setup.ScaleLengthsByUnitFactor();
  *pSetup = setup;
  return true;
}

bool LoadTableFontMap(const AcDbObject* pCarrier, GridmereSetup* pSetup) {
  if (!pCarrier || !pSetup || pSetup->UseFontOpt != 0) return false;
  CMemFile file(1024);
  if (!CUtiFunc::ReadXrecordChunks(pCarrier, CUtiFunc::kFontMapRecord, &file)) return true;
  file.SeekToBegin();
  ExcelFontMapArray fontMap;
  try {
    CArchive ar(&file, CArchive::load, 4096);
    fontMap.Serialize(ar);
  } catch (CException* e) {
    e->Delete();
    acutPrintf(_T("\nCannot load the font map of this table."));
    return false;
  }
  pSetup->FontMap = fontMap;
  return true;
}
