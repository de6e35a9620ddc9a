// The drawing objects of a worksheet as Excel's Shapes collection reports them, read
// from the sheet's drawing part (shapes, connectors, groups, pictures, charts) and its
// legacy VML drawing (the form controls). Lengths are points from the sheet's top-left
// corner, angles degrees clockwise, colours 0x00BBGGRR; the numbers of Office's and
// Excel's enumerations are the object model's.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace gm::xl {

class CWorkbook;
class CWorksheet;

// Office's shape types (MsoShapeType) and the autoshape types (MsoAutoShapeType) read.
enum : int32_t {
  kShapeTypeAutoShape = 1, kShapeTypeChart = 3, kShapeTypeFreeform = 5, kShapeTypeGroup = 6,
  kShapeTypeFormControl = 8, kShapeTypeLine = 9, kShapeTypePicture = 13, kShapeTypeTextBox = 17,
  kAutoShapeMixed = -2, kAutoShapeRectangle = 1, kAutoShapeNotPrimitive = 138,
};

struct CShapeLine {
  bool visible = false;
  double weight = 0.75;
  int32_t dashStyle = 1;  // MsoLineDashStyle: 1 solid
  uint32_t color = 0;
  double transparency = 0;
  // MsoArrowheadStyle (1 none), MsoArrowheadLength and MsoArrowheadWidth (2 medium).
  int32_t beginStyle = 1, beginLength = 2, beginWidth = 2;
  int32_t endStyle = 1, endLength = 2, endWidth = 2;
};

struct CShapeFill {
  bool visible = false;
  uint32_t color = 0xFFFFFF;
  double transparency = 0;
};

struct CShapeText {
  std::u16string text;  // paragraphs joined by "\n"
  // The font of the first character.
  std::u16string fontName = u"Calibri";
  double fontSize = 11;
  bool bold = false;
  bool italic = false;
  int32_t underline = -4142;  // XlUnderlineStyle: none
  uint32_t fontColor = 0;
  int32_t horizontalAlignment = -4131;  // XlHAlign: left
  int32_t verticalAlignment = -4160;    // XlVAlign: top
  int32_t orientation = 1;              // MsoTextOrientation: horizontal
};

// What a chart part holds for drawing its picture: its kind, the series' cached values.
struct CChartSeries {
  std::u16string name;
  std::vector<double> values;
  uint32_t color = 0;
  bool hasColor = false;
};
struct CChartData {
  enum Kind { kColumn, kBar, kLine, kPie, kArea, kScatter } kind = kColumn;
  std::u16string title;
  std::vector<std::u16string> categories;
  std::vector<CChartSeries> series;
  bool legend = false;
};

struct CDrawingShape {
  std::u16string name;
  int32_t id = 0;
  int32_t type = kShapeTypeAutoShape;        // MsoShapeType
  int32_t autoShapeType = kAutoShapeMixed;   // MsoAutoShapeType
  std::string preset;                        // the preset geometry's name ("rect", "bentConnector3")
  bool connector = false;
  int32_t connectorType = 1;                 // MsoConnectorType: 1 straight, 2 elbow, 3 curve
  double left = 0, top = 0, width = 0, height = 0;
  double rotation = 0;
  bool flipH = false, flipV = false;
  bool visible = true;
  std::vector<double> adjustments;  // as Excel reports them: fractions, angles in degrees
  CShapeLine line;
  CShapeFill fill;
  bool hasText = false;
  CShapeText text;
  std::vector<CDrawingShape> items;  // a group's members
  // A picture: its image part and the clipboard format of its bytes ("PNG", "JFIF", "GIF").
  std::string imagePart;
  std::string imageFormat;
  // A chart.
  CChartData chart;
  // A form control (XlFormControl) and its values.
  int32_t formControlType = -1;
  long value = 0, minimum = 0, maximum = 100;
  std::u16string listFillRange;
  long listIndex = 0;
  // A freeform's outline (points relative to the shape, in points), one list per path.
  std::vector<std::vector<std::pair<double, double>>> paths;
};

// The sheet's drawing objects in the order Excel counts them: the drawing part's
// anchors, then the form controls. Throws CXlError "part: line N: ..." for a broken
// part; objects it cannot place (an anchor without its corners) are left out.
std::vector<CDrawingShape> ReadSheetDrawings(const CWorkbook& book, const CWorksheet& sheet);

}  // namespace gm::xl
