// The settings of one table: scales between spreadsheet points and drawing
// units, border widths, margins, colour modes, layers, what is drawn, and the
// table's font map. Lengths are points until a load scales them to drawing units.
#pragma once
#include "ExcelFontMapArray.h"

#include <OptionNames.h>

#include <afx.h>
#include <dbid.h>
#include <gescl3d.h>

// The values of a settings record with the constructor's defaults; a record is
// copied as a whole through them. Where a value comes from the option store, the
// store's default (OptionNames) may differ from the record's, as for the colour indexes.
struct GridmereSetupValues {
  double AutofitFontScale = OptionNames::kAutofitFontScale.dDefault;
  double DoubleLineGap = 1.5;
  double MediumLineWidth = 1.5;
  double ThickLineWidth = 2.25;
  double LeftMargin = OptionNames::kLeftMargin.dDefault;
  double IndentWidth = 9;
  double TopMargin = OptionNames::kTopMargin.dDefault;
  double LinetypeScale = 20;
  // A positive factor is written into the cell texts; a negative one leaves the
  // spacing to the host.
  double LineSpacing = OptionNames::kLineSpacing.dDefault;
  int OptionsFormatVersion = static_cast<int>(OptionNames::kOptionsFormatVersion.dDefault);
  AcGeScale3d BlockScale{1, 1, 1};
  // Radians.
  double Rotation = 0;
  double CellExcelPoints = OptionNames::kCellExcelPoints.dDefault;
  double CellDrawingUnits = OptionNames::kCellDrawingUnits.dDefault;
  int CellScaleIndex = 0;
  double ReservedFactor = 1;
  double FontExcelPoints = OptionNames::kFontExcelPoints.dDefault;
  double FontDrawingUnits = OptionNames::kFontDrawingUnits.dDefault;
  int FontScaleIndex = 0;
  int ThinColorIndex = 1;
  int ThickColorIndex = 1;
  int RegularColorIndex = 1;
  int BoldColorIndex = 1;
  int LineClrOpt = 1;
  int TextClrOpt = 1;
  int CellScaleOpt = 1;
  int FontScaleOpt = 0;
  int TableObjOpt = 0;
  int BorderObjOpt = 0;
  int TextObjOpt = 0;
  int ShadingColorOpt = 1;
  int UseDefaultStackSize = 0;
  int SkipUnlockedCell = 0;
  int RetainFormatsUnlockedCell = 0;
  int UploadToExcel = 0;
  int ImportFormula = 1;
  // Percent.
  int StackSize = 70;
  int UseFontOpt = 1;
  int OnlyPrintArea = 0;
  int EmbedWorkbook = 0;
  int ImportObj = static_cast<int>(OptionNames::kImportObj.dDefault);
  int FillColorByLayer = 0;
  CString DefaultTextStyleForExcelFont{OptionNames::kDefaultTextStyleForExcelFont.pszDefault};
  // Empty: the entities stay on the block's layer.
  CString BorderLayer;
  CString TextLayer;
  CString AutoShapeLayer;
  CString ImageLayer;
  CString FillLayer;
  // The block reference the record was read from.
  AcDbObjectId BlockReferenceId;
  ExcelFontMapArray FontMap;
};

class GridmereSetup : public CObject, public GridmereSetupValues {
 public:
  // ImportObj: a set bit means the item is drawn. 0x80 and 0x100 are the
  // add-in's object options.
  enum {
    kDrawBorders = 0x1,
    kDrawTexts = 0x2,
    kDrawHatches = 0x4,
    kDrawFills = 0x8,
    kDrawShapes = 0x10,
    kDrawPictures = 0x20,
    kDrawCharts = 0x40,
    kDrawWhiteBorders = 0x200,
    kDrawWhiteFills = 0x400,
  };

  GridmereSetup();
  GridmereSetup(const GridmereSetup& src);
  GridmereSetup& operator=(const GridmereSetup& src);

  // The current settings, or, while there are none, a record loaded from the
  // registry (traced once each time that begins).
  static const GridmereSetup& Active();

  // Drawing units per spreadsheet point, for lengths and for font sizes.
  double GetUnitFactor() const;
  double GetFontScale() const;

  // Fills the record from the option store as the running command needs it
  // (nothing during an update) and scales the lengths to drawing units.
  void LoadFromRegistry();
  // Reads the values that the user sets for every table alike (margins, autofit
  // scale, stack size, unlocked cells, formulas, default text style), in points.
  void LoadUserOptions();
  // Scales the lengths to drawing units with the unit factor of the record.
  // The margins and the autofit scale must hold points (freshly read); the
  // other lengths are set from their defaults, so a second load scales once.
  void ScaleLengthsByUnitFactor();
  // Writes the options the add-in reads into the CurrentOptions key. pszLinkRange
  // is the range of the table's link, or null without a link.
  void SaveCurrentOptions(LPCTSTR pszLinkRange) const;
};

// The settings record every drawing step reads: that of the table constructed
// last, or of the table being drawn. Null while there is none.
extern GridmereSetup* CurrentSetup;
