// Every value of the option store with a stored value that no reader takes for its
// default, written straight into the registry below HKEY_CURRENT_USER as either
// module would find it. Both modules' test programs read the same table: a value
// that one module keeps under another name, key or type fails there.
#pragma once
#include <OptionNames.h>
#include <windows.h>

#include <string>

namespace optioncases {

struct OptionCase {
  const OptionNames::Option* pOption;
  // DWORD values.
  int nValue;
  // Text and real values, as stored.
  const WCHAR* pszText;
};

using namespace OptionNames;

// FuncState 1 with UseGlobalOption 1: an edit that reads the table's options from the main key.
inline const OptionCase kCases[] = {
    {&kFuncState, kEdit, nullptr},
    {&kUseGlobalOption, 1, nullptr},
    {&kBorderLayer, 0, u"Borders"},
    {&kTextLayer, 0, u"Texts"},
    {&kAutoShapeLayer, 0, u"Shapes"},
    {&kImageLayer, 0, u"Images"},
    {&kFillLayer, 0, u"Fills"},
    {&kFillColorByLayer, 1, nullptr},
    {&kLineClrOpt, 2, nullptr},
    {&kTextClrOpt, 2, nullptr},
    {&kThinColorIndex, 3, nullptr},
    {&kThickColorIndex, 4, nullptr},
    {&kRegularColorIndex, 5, nullptr},
    {&kBoldColorIndex, 6, nullptr},
    {&kCellScaleOpt, 0, nullptr},
    {&kCellScaleIndex, 7, nullptr},
    {&kCellDrawingUnits, 0, u"2.5"},
    {&kCellExcelPoints, 0, u"36"},
    {&kFontScaleOpt, 1, nullptr},
    {&kFontScaleIndex, 8, nullptr},
    {&kFontDrawingUnits, 0, u"3.5"},
    {&kFontExcelPoints, 0, u"18"},
    {&kTableObjOpt, 1, nullptr},
    {&kBorderObjOpt, 1, nullptr},
    {&kUseFontOpt, 0, nullptr},
    {&kTextObjOpt, 1, nullptr},
    {&kImportObj, 0x23, nullptr},
    {&kRotationDegree, 0, u"30"},
    {&kOnlyPrintArea, 1, nullptr},
    {&kUseRangeName, 1, nullptr},
    {&kLineSpacing, 0, u"1.5"},
    {&kOptionsFormatVersion, 3, nullptr},
    {&kAutofitFontScale, 0, u"0.8"},
    {&kLeftMargin, 0, u"4.5"},
    {&kTopMargin, 0, u"5.5"},
    {&kShadingColorOpt, 0, nullptr},
    {&kUseDefaultStackSize, 1, nullptr},
    {&kSkipUnlockedCell, 1, nullptr},
    {&kRetainFormatsUnlockedCell, 1, nullptr},
    {&kUploadToExcel, 1, nullptr},
    {&kImportFormula, 0, nullptr},
    {&kDefaultTextStyleForExcelFont, 0, u"Standard"},
    {&kDefaultWorkbook, 0, u"/books/prices.xlsx"},
    {&kSpecifyBlockName, 1, nullptr},
    {&kIgnoreBrokenLinks, 1, nullptr},
    {&kShowFontMap, 0, nullptr},
    {&kUseSameTextStyle, 1, nullptr},
    {&kSameTextStyle, 0, u"Notes"},
    {&kUseGlobalFontmap, 0, nullptr},
    {&kDefaultTextStyle, 0, u"Headings"},
    {&kHasBoldLineWeight, 1, nullptr},
    {&kBoldLineWeight, 50, nullptr},
    {&kHasShiftChar, 1, nullptr},
    {&kShiftChar, 0, u"gjpqy"},
    {&kShiftPoints, 0, u"1.25"},
    {&kPicturesFolder, 0, u"/pictures/"},
    {&kCurDrawingFolder, 0, u"/drawings"},
    {&kLinkPathType, 2, nullptr},
    {&kEmbedWorkbook, 1, nullptr},
    {&kDragMode, 0, nullptr},
    {&kActiveMenu, 0, nullptr},
    {&kAutoUpdateAll, 1, nullptr},
    {&kSupportAnnotation, 1, nullptr},
    {&kWebHost, 0, u"mirror.example:8080"},
    {&kShowError, 0, nullptr},
    {&kLogImport, 1, nullptr},
    {&kSupportRibbon, 0, nullptr},
    {&kSupportWMF, 0, nullptr},
    {&kSaveLatestFolder, 0, nullptr},
    {&kLatestFolder, 0, u"/books"},
    {&kActivePageIndex, 2, nullptr},
    {&kOptionFileFolder, 0, u"/options"},
};

inline const OptionCase* Find(const Option& option) {
  for (const OptionCase& c : kCases)
    if (c.pOption == &option) return &c;
  return nullptr;
}

// The main key's path, spelt out rather than taken from the modules' headers.
inline constexpr const WCHAR* kMainPath = u"Software\\Veltrop\\Gridmere";

// Writes every case with the registry API, as the other module would.
inline bool StoreAll() {
  for (const OptionCase& c : kCases) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kMainPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
      return false;
    LONG status;
    if (c.pszText) {
      status = RegSetValueExW(key, c.pOption->name, 0, REG_SZ, reinterpret_cast<const BYTE*>(c.pszText),
                              static_cast<DWORD>((std::char_traits<WCHAR>::length(c.pszText) + 1) * sizeof(WCHAR)));
    } else {
      const DWORD value = static_cast<DWORD>(c.nValue);
      status = RegSetValueExW(key, c.pOption->name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return false;
  }
  return true;
}

}  // namespace optioncases
