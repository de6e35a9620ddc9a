// The table's settings record in the carrier's extended data (version 4) and the
// table's font map in its extension dictionary.
#include "GMUtiAcadLink.h"

#include "GMUtiAcadError.h"

#include <GridmereState.h>
#include <UtiFunc.h>
#include <acutads.h>

#include <iterator>

namespace {

// One item of the settings record after its version: the group code and the field.
struct SettingsItem {
  short code;
  int GridmereSetup::*pInt;
  double GridmereSetup::*pReal;
  CString GridmereSetup::*pText;
};

constexpr SettingsItem Int(int GridmereSetup::*p) { return {AcDb::kDxfXdInteger16, p, nullptr, nullptr}; }
constexpr SettingsItem Real(double GridmereSetup::*p) { return {AcDb::kDxfXdReal, nullptr, p, nullptr}; }
constexpr SettingsItem Text(CString GridmereSetup::*p) { return {AcDb::kDxfXdAsciiString, nullptr, nullptr, p}; }

// The record's items in stored order.
constexpr SettingsItem kSettingsItems[] = {
    Real(&GridmereSetup::ReservedFactor),  Int(&GridmereSetup::FontScaleIndex),
    Real(&GridmereSetup::FontDrawingUnits), Real(&GridmereSetup::FontExcelPoints),
    Int(&GridmereSetup::CellScaleIndex),   Real(&GridmereSetup::CellDrawingUnits),
    Real(&GridmereSetup::CellExcelPoints), Int(&GridmereSetup::LineClrOpt),
    Int(&GridmereSetup::TextClrOpt),       Int(&GridmereSetup::ThinColorIndex),
    Int(&GridmereSetup::ThickColorIndex),  Int(&GridmereSetup::RegularColorIndex),
    Int(&GridmereSetup::BoldColorIndex),   Int(&GridmereSetup::TableObjOpt),
    Int(&GridmereSetup::BorderObjOpt),     Int(&GridmereSetup::TextObjOpt),
    Int(&GridmereSetup::UseFontOpt),       Int(&GridmereSetup::ImportObj),
    Text(&GridmereSetup::BorderLayer),     Text(&GridmereSetup::TextLayer),
    Int(&GridmereSetup::CellScaleOpt),     Int(&GridmereSetup::FontScaleOpt),
    Text(&GridmereSetup::AutoShapeLayer),  Text(&GridmereSetup::ImageLayer),
    Int(&GridmereSetup::OnlyPrintArea),    Text(&GridmereSetup::FillLayer),
    Int(&GridmereSetup::FillColorByLayer), Real(&GridmereSetup::LineSpacing),
};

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

void ReadItem(const SettingsItem& item, const resbuf* pItem, GridmereSetup& setup) {
  if (item.pInt)
    setup.*item.pInt = pItem->resval.rint;
  else if (item.pReal)
    setup.*item.pReal = pItem->resval.rreal;
  else
    setup.*item.pText = pItem->resval.rstring ? pItem->resval.rstring : _T("");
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

bool LoadTableSettings(const AcDbObject* pCarrier, GridmereSetup* pSetup) {
  if (!pCarrier || !pSetup) return false;
  pSetup->LoadUserOptions();

  resbuf* pChain = pCarrier->xData(kLinkSettingsApp);
  if (!pChain) {
    acutPrintf(_T("\nCannot load the settings of this table: 0."));
    return false;
  }
  bool bLoaded = true;
  const resbuf* pItem = pChain->rbnext;
  if (!pItem) {
    acutPrintf(_T("\nCannot load the settings of this table: 1."));
  } else if (pItem->restype != AcDb::kDxfXdInteger16) {
    acutPrintf(_T("\nCannot load the settings of this table: 2."));
  } else if (pItem->resval.rint > kLinkSettingsVersion) {
    // A newer writer's record: rewriting it as version 4 would lose what it holds. Its
    // version is kept so that the edit can tell this from a table without settings.
    acutPrintf(_T("\nCannot read the settings of this table. Please download the latest version of Gridmere to edit or update it."));
    pSetup->OptionsFormatVersion = pItem->resval.rint;
    bLoaded = false;
  } else {
    pSetup->OptionsFormatVersion = pItem->resval.rint;
    // A shorter chain (an older writer) fills what it has; an item of another kind
    // means damaged data, and nothing after it is trusted.
    pItem = pItem->rbnext;
    for (const SettingsItem& item : kSettingsItems) {
      if (!pItem) break;
      if (pItem->restype != item.code) {
        acutPrintf(_T("\nCannot load the settings of this table: 2."));
        break;
      }
      ReadItem(item, pItem, *pSetup);
      pItem = pItem->rbnext;
    }
  }
  acutRelRb(pChain);
  if (!bLoaded) return false;
  // An update reads no options from the registry, so the lengths are scaled here.
  if (CGridmereState::FuncState == CGridmereState::kUpdate) pSetup->ScaleLengthsByUnitFactor();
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
