// The settings of one table: scales between spreadsheet points and drawing
// units, border widths, margins, colour modes, layers, what is drawn, and the
// table's font map. Lengths are points until a load scales them to drawing units.
#pragma once
#include "ExcelFontMapArray.h"

#include <afx.h>
#include <dbid.h>
#include <gescl3d.h>

class GridmereSetup : public CObject {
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

  double AutofitFontScale;
  double DoubleLineGap;
  double MediumLineWidth;
  double ThickLineWidth;
  double LeftMargin;
  double IndentWidth;
  double TopMargin;
  double LinetypeScale;
  // A positive factor is written into the cell texts; a negative one leaves the
  // spacing to the host.
  double LineSpacing;
  int OptionsFormatVersion;
  AcGeScale3d BlockScale;
  // Radians.
  double Rotation;
  double CellExcelPoints;
  double CellDrawingUnits;
  int CellScaleIndex;
  double ReservedFactor;
  double FontExcelPoints;
  double FontDrawingUnits;
  int FontScaleIndex;
  int ThinColorIndex;
  int ThickColorIndex;
  int RegularColorIndex;
  int BoldColorIndex;
  int LineClrOpt;
  int TextClrOpt;
  int CellScaleOpt;
  int FontScaleOpt;
  int TableObjOpt;
  int BorderObjOpt;
  int TextObjOpt;
  int ShadingColorOpt;
  int UseDefaultStackSize;
  int SkipUnlockedCell;
  int RetainFormatsUnlockedCell;
  int UploadToExcel;
  int ImportFormula;
  // Percent.
  int StackSize;
  int UseFontOpt;
  int OnlyPrintArea;
  int EmbedWorkbook;
  int ImportObj;
  int FillColorByLayer;
  CString DefaultTextStyleForExcelFont;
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

// The settings record every drawing step reads: that of the table constructed
// last, or of the table being drawn. Null while there is none.
extern GridmereSetup* CurrentSetup;
