// Writing and reading a table's link: marker, range, worksheet, date and path, the
// markers of linked and older tables, and the upgrade of older tables.
#include "GMUtiAcadLink.h"

#include "DrawingFolder.h"
#include "GMUtiAcadError.h"
#include "GridmereKeys.h"
#include "OptionNames.h"

#include <ArxUtils.h>
#include <GridmereState.h>
#include <UtiFunc.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbdict.h>
#include <dbents.h>
#include <dbmtext.h>
#include <dbpl.h>
#include <oleauto.h>
#include <shlwapi.h>

namespace {

bool EndsWithSeparator(const CString& strPath) {
  const int n = strPath.GetLength();
  return n > 0 && (strPath[n - 1] == _T('\\') || strPath[n - 1] == _T('/'));
}

// Whether the object's extension dictionary holds an entry of the name.
bool HasDictionaryRecord(const AcDbObject* pObject, LPCTSTR pszRecord) {
  // An object without an extension dictionary has a null id here, which means that no record is
  // there. The dictionary is opened only for the look-up and closed on the one path after a good
  // open, so nothing stays open for the caller.
  const AcDbObjectId dictId = pObject->extensionDictionary();
  if (dictId.isNull()) return false;
  AcDbDictionary* pDict = nullptr;
  if (acdbOpenObject(pDict, dictId, AcDb::kForRead) != Acad::eOk) return false;
  const bool bHas = pDict->has(pszRecord);
  pDict->close();
  return bHas;
}

// Whether the object has the extension-dictionary record; false also when reading fails.
bool HasRecordSafely(const AcDbObject* pObject, LPCTSTR pszRecord) {
  if (!pObject) return false;
  try {
    return HasDictionaryRecord(pObject, pszRecord);
  } catch (...) {
    return false;
  }
}

// The test on the object opened for read; false when it cannot be opened.
bool TestObjectById(AcDbObjectId objectId, bool (*test)(const AcDbObject*)) {
  AcDbObject* pObject = nullptr;
  if (objectId.isNull() || acdbOpenObject(pObject, objectId, AcDb::kForRead) != Acad::eOk) return false;
  // A test that threw would skip the close below and leave the object open. The three tests passed
  // in here catch their own exceptions, and a new one has to do the same.
  const bool bHas = test(pObject);
  pObject->close();
  return bHas;
}

// The path from the drawing file to the workbook; empty when there is no drawing file
// or no relative path between the two.
CString RelativeToDrawing(LPCTSTR pszPath) {
  const CString strDrawing = GetDrawingFileName();
  if (strDrawing.IsEmpty()) return CString();
  WCHAR szRelative[MAX_PATH] = {};
  // The drawing is passed as a file, not a folder, so the path starts from its folder:
  // D:\Jobs\Drawings\plan.dwg and D:\Jobs\Data\a.xlsx give "..\Data\a.xlsx". Paths on two drives
  // have no common root, and the call fails.
  if (!PathRelativePathToW(szRelative, strDrawing, FILE_ATTRIBUTE_NORMAL, pszPath, FILE_ATTRIBUTE_NORMAL))
    return CString();
  return szRelative;
}

// What one application's data on an object holds, as the link reader takes it.
enum class StoredText { kMissing, kNoItems, kNoText, kText };

// Looks twice: first at the raw chain, to tell absent data from an application name with nothing
// behind it, then through GetXDataString for the text. strText is of use only with kText.
StoredText ReadStoredText(const AcDbObject* pObject, LPCTSTR pszApp, CString& strText) {
  resbuf* pChain = pObject->xData(pszApp);
  if (!pChain) return StoredText::kMissing;
  // The first item of the chain is the application name itself, so stored values begin at rbnext.
  // This is noted before the chain is released, because the chain belongs to this function and
  // cannot be read afterwards.
  const bool bItems = pChain->rbnext != nullptr;
  acutRelRb(pChain);
  if (!bItems) return StoredText::kNoItems;
  return CUtiFunc::GetXDataString(pObject, pszApp, strText) ? StoredText::kText : StoredText::kNoText;
}

bool HasXData(const AcDbObject* pObject, LPCTSTR pszApp) {
  resbuf* pChain = pObject->xData(pszApp);
  acutRelRb(pChain);
  return pChain != nullptr;
}

}  // namespace

// Judges the marker first and the path only when the marker holds its text. A carrier without a
// marker is an ordinary block unless another link part is left: a worksheet alone gives kDamaged
// with "its link marker is missing", while nothing at all gives kNone and an empty strWhy.
LinkRecordState CheckLinkRecord(const AcDbObject* pCarrier, CString& strWhy) {
  strWhy.Empty();
  if (!pCarrier) return LinkRecordState::kNone;
  CString strMarker, strPath;
  const StoredText marker = ReadStoredText(pCarrier, kLinkMarkerApp, strMarker);
  const StoredText path = ReadStoredText(pCarrier, kLinkPathApp, strPath);
  if (marker != StoredText::kText) {
    const bool bLinkLeft = marker != StoredText::kMissing || path != StoredText::kMissing ||
                           HasXData(pCarrier, kLinkWorksheetApp) || HasXData(pCarrier, kLinkRangeApp) ||
                           HasXData(pCarrier, kLinkDateApp);
    if (!bLinkLeft) return LinkRecordState::kNone;
    strWhy = marker == StoredText::kMissing ? _T("its link marker is missing") : _T("its link marker is damaged");
    return LinkRecordState::kDamaged;
  }
  // strWhy is still empty here and stays so for a good path, which is what the return below goes
  // by. "C:\a.xlsx|x" counts as linked, but "|x" has nothing before the bar and counts as damaged.
  switch (path) {
    case StoredText::kMissing: strWhy = _T("its workbook path is missing"); break;
    case StoredText::kNoItems: strWhy = _T("its workbook path is cut short"); break;
    case StoredText::kNoText: strWhy = _T("its workbook path is not a text"); break;
    case StoredText::kText:
      // The reader keeps the part before the first "|".
      if (strPath.SpanExcluding(_T("|")).IsEmpty()) strWhy = _T("its workbook path is empty");
      break;
  }
  return strWhy.IsEmpty() ? LinkRecordState::kLinked : LinkRecordState::kDamaged;
}

// A null id or an object that cannot be opened gives kNone with an empty strWhy, the same answer
// as for a block without a link.
LinkRecordState CheckLinkRecordById(AcDbObjectId carrierId, CString& strWhy) {
  strWhy.Empty();
  AcDbObject* pObject = nullptr;
  if (carrierId.isNull() || acdbOpenObject(pObject, carrierId, AcDb::kForRead) != Acad::eOk)
    return LinkRecordState::kNone;
  const LinkRecordState state = CheckLinkRecord(pObject, strWhy);
  pObject->close();
  return state;
}

// Types other than 1 and 2 give the full path. Type 1 also falls back to it when RelativeToDrawing
// finds no relative form, so a non-empty path does not become empty there.
CString FormatStoredPath(LPCTSTR pszFullPath, DWORD nLinkPathType) {
  if (nLinkPathType == 1) {
    const CString strRelative = RelativeToDrawing(pszFullPath);
    return strRelative.IsEmpty() ? CString(pszFullPath) : strRelative;
  }
  if (nLinkPathType == 2) return PathFindFileNameW(pszFullPath);
  return pszFullPath;
}

bool WriteTableLink(AcDbObject* pCarrier, const xlslinkinfo& link) {
  if (!pCarrier || link.WorkbookPath.IsEmpty() || link.Worksheet.IsEmpty()) return false;
  // A folder is no workbook.
  if (EndsWithSeparator(link.WorkbookPath)) return false;

  // Each write stands to the left of "&& bWritten" so that it runs even after an earlier one
  // failed. Turning the operands round would skip the remaining writes after the first failure.
  bool bWritten = true;
  if (!link.Range.IsEmpty()) bWritten = CUtiFunc::SetXDataString(pCarrier, kLinkRangeApp, link.Range) && bWritten;
  if (!link.Worksheet.IsEmpty())
    bWritten = CUtiFunc::SetXDataString(pCarrier, kLinkWorksheetApp, link.Worksheet) && bWritten;
  bWritten = CUtiFunc::SetXDataString(pCarrier, kLinkDateApp, link.LinkDate.Format()) && bWritten;

  // An update keeps the path in the form it was stored in.
  const CString strPath =
      CGridmereState::FuncState == CGridmereState::kUpdate
          ? link.WorkbookPath
          : FormatStoredPath(link.WorkbookPath, OptionNames::GetDword(OptionNames::kLinkPathType));
  // The marker follows the path: a marked carrier without a path reads as a table whose
  // workbook is embedded. A path the host cannot keep (over its string limit) leaves the
  // carrier unmarked, also when it carried an older link.
  if (!CUtiFunc::SetXDataString(pCarrier, kLinkPathApp, strPath)) {
    // Range, worksheet and date may already be written by now. With the marker gone,
    // CheckLinkRecord reports such a carrier as damaged and not as one without a link.
    deleteXdata(pCarrier, kLinkMarkerApp);
    return false;
  }
  bWritten = CUtiFunc::SetXDataString(pCarrier, kLinkMarkerApp, kLinkMarkerText) && bWritten;

  // Without current settings the link alone is written, and that still counts as success.
  if (CurrentSetup) {
    bWritten = WriteTableSettings(pCarrier, CurrentSetup) && bWritten;
    // The font map goes only with UseFontOpt 0. StoreTableFontMap returns false for other values,
    // which would turn the result of a good write into a failure.
    if (CurrentSetup->UseFontOpt == 0) bWritten = StoreTableFontMap(pCarrier, CurrentSetup) && bWritten;
  }
  return bWritten;
}

bool StoreTableFontMap(AcDbObject* pCarrier, const GridmereSetup* pSetup) {
  if (!pCarrier || !pSetup || pSetup->UseFontOpt != 0) return false;
  CMemFile file(1024);
  // Serialize works on a copy because it is not a const operation and the caller's record is
  // const.
  ExcelFontMapArray fontMap(pSetup->FontMap);
  {
    // The archive buffers up to 4096 bytes, so it is closed, and its scope ended, before the file
    // is used. Otherwise the end of the image could be absent from what is stored.
    CArchive ar(&file, CArchive::store, 4096);
    fontMap.Serialize(ar);
    ar.Close();
  }
  file.Flush();
  // Writing leaves the file position at the end, so it goes back to the start before the chunks
  // are taken from the file.
  file.SeekToBegin();
  return CUtiFunc::WriteXrecordChunks(pCarrier, &file, CUtiFunc::kFontMapRecord);
}

// True says only that reading did not throw. The results of the single reads are not checked, so
// an object without a link can give true as well; CheckLinkRecord tells whether there is a link.
bool ReadTableLink(const AcDbObject* pObject, xlslinkinfo& link) {
  if (!pObject) return false;
  try {
    CUtiFunc::GetXDataString(pObject, kLinkPathApp, link.WorkbookPath);
    // For "C:\a.xlsx|x" the bar is at index 9, and Left(9) keeps "C:\a.xlsx". A path without a bar
    // gives -1 and stays whole.
    const int bar = link.WorkbookPath.Find(_T('|'));
    if (bar >= 0) link.WorkbookPath = link.WorkbookPath.Left(bar);
    CUtiFunc::GetXDataString(pObject, kLinkRangeApp, link.Range);
    CUtiFunc::GetXDataString(pObject, kLinkWorksheetApp, link.Worksheet);

    CString strDate;
    CUtiFunc::GetXDataString(pObject, kLinkDateApp, strDate);
    DATE date = 0;
    const HRESULT hr = VarDateFromStr(strDate, LOCALE_USER_DEFAULT, 0, &date);
    if (SUCCEEDED(hr)) {
      link.LinkDate = date;
    } else {
      // The null status is set after the value, because assigning a number makes the date valid.
      // IsSameLinkDate finds a null date different from a valid file time, so a table with an
      // unreadable date is not taken for up to date.
      link.LinkDate = hr == DISP_E_TYPEMISMATCH ? 0.0 : -1.0;
      link.LinkDate.SetStatus(COleDateTime::null);
    }
    return true;
  } catch (...) {
    // What was read stays; the caller learns that the link is incomplete.
    return false;
  }
}

bool ReadTableLinkById(AcDbObjectId objectId, xlslinkinfo& link) {
  if (objectId.isNull() || !objectId.isValid()) return false;
  AcDbObject* pObject = nullptr;
  if (acdbOpenObject(pObject, objectId, AcDb::kForRead) != Acad::eOk) return false;
  const bool bRead = ReadTableLink(pObject, link);
  pObject->close();
  return bRead;
}

// Asks only whether a text can be read under the marker application; the text is not compared with
// kLinkMarkerText.
bool HasLinkMarker(const AcDbObject* pObject) {
  if (!pObject) return false;
  try {
    CString strMarker;
    return CUtiFunc::GetXDataString(pObject, kLinkMarkerApp, strMarker);
  } catch (...) {
    return false;
  }
}

bool HasLinkMarkerById(AcDbObjectId objectId) { return TestObjectById(objectId, HasLinkMarker); }

bool HasLegacyMarker(const AcDbObject* pObject) { return HasRecordSafely(pObject, kLegacyTableRecord); }

bool HasLegacyMarkerById(AcDbObjectId objectId) { return TestObjectById(objectId, HasLegacyMarker); }

bool HasEmbeddedWorkbook(const AcDbObject* pObject) {
  return HasRecordSafely(pObject, CUtiFunc::kEmbeddedWorkbookRecord);
}

bool HasEmbeddedWorkbookById(AcDbObjectId objectId) { return TestObjectById(objectId, HasEmbeddedWorkbook); }

// Does its work once per block: after the marker is written, the first check turns later calls
// away.
void UpgradeLegacyTable(AcDbBlockTableRecord* pBlock) {
  if (!pBlock || !HasLegacyMarker(pBlock) || HasLinkMarker(pBlock)) return;
  // A block that already has settings is left alone, since WriteTableSettings would replace them
  // with guesses.
  resbuf* pSettings = pBlock->xData(kLinkSettingsApp);
  if (pSettings) {
    acutRelRb(pSettings);
    return;
  }

  // What the older format left to go by: its first MText and its first polyline.
  bool bMText = false, bPolyline = false;
  CString strContents, strTextLayer, strBorderLayer;
  bool bTextByLayer = false, bLineByLayer = false;
  AcDbBlockTableRecordIterator* pIterator = nullptr;
  if (pBlock->newIterator(pIterator) == Acad::eOk) {
    // The walk ends as soon as both kinds are found. An entity that cannot be opened is passed
    // over, and the loop still steps on.
    for (; !pIterator->done() && !(bMText && bPolyline); pIterator->step()) {
      AcDbEntity* pEntity = nullptr;
      if (pIterator->getEntity(pEntity, AcDb::kForRead) != Acad::eOk) continue;
      auto takeLayer = [pEntity]() {
        // layer() hands over a string that the caller has to free, so it is copied first and then
        // released.
        ACHAR* pszLayer = pEntity->layer();
        CString strLayer(pszLayer ? pszLayer : _T(""));
        acutDelString(pszLayer);
        return strLayer;
      };
      if (const AcDbMText* pMText = AcDbMText::cast(pEntity); pMText && !bMText) {
        bMText = true;
        ACHAR* pszContents = pMText->contents();
        strContents = pszContents ? pszContents : _T("");
        acutDelString(pszContents);
        strTextLayer = takeLayer();
        bTextByLayer = pMText->color().isByLayer();
      } else if (AcDbPolyline::cast(pEntity) && !bPolyline) {
        bPolyline = true;
        strBorderLayer = takeLayer();
        bLineByLayer = pEntity->color().isByLayer();
      }
      pEntity->close();
    }
  }
  delete pIterator;

  // The marker comes before the settings. If it cannot be written, the block stays as it was and a
  // later call can try again; settings without a marker would make that call stop at the check
  // above.
  if (!CUtiFunc::SetXDataString(pBlock, kLinkMarkerApp, kLinkMarkerText)) return;
  // The defaults in points, completed from the block.
  GridmereSetup setup;
  setup.BorderLayer = strBorderLayer;
  setup.TextLayer = strTextLayer;
  // 0 is chosen only when a polyline was found and its colour is ByLayer. A block without
  // polylines gets 1 and an empty border layer; the text option below follows the same rule with
  // the MText.
  setup.LineClrOpt = bPolyline && bLineByLayer ? 0 : 1;
  setup.TextClrOpt = bMText && bTextByLayer ? 0 : 1;
  // Contents such as "{\fArial|b0;Total}" begin with an inline font and give 1; plain "Total"
  // gives 0. The comparison ignores case, so "{\F" counts too.
  setup.UseFontOpt = strContents.Left(3).CompareNoCase(_T("{\\f")) == 0 ? 1 : 0;
  WriteTableSettings(pBlock, &setup);
}

// Opens the block for write because the upgrade stores data on it. A failed open is reported and
// changes nothing.
void UpgradeLegacyTableById(AcDbObjectId blockId) {
  AcDbBlockTableRecord* pBlock = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(pBlock, blockId, AcDb::kForWrite);
  if (es != Acad::eOk) {
    GMUTIACAD_ARX_ERROR(es);
    return;
  }
  UpgradeLegacyTable(pBlock);
  pBlock->close();
}

// Both conditions are needed, because a linked table's block record carries the same marker.
bool IsAnnotationText(const AcDbObject* pObject) { return AcDbText::cast(pObject) && HasLinkMarker(pObject); }

resbuf* NewAnnotationTextFilter() {
  // Group -3 with the application name alone selects by the presence of its data, while
  // IsAnnotationText also needs a readable text in it.
  return acutBuildList(RTDXF0, _T("TEXT"), -3, 1001, kLinkMarkerApp, 0);
}
