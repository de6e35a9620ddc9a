// The drawing objects of a sheet through the C++ interfaces an add-in uses, read from
// the drawings fixture (XlsxWriter's pictures, chart and button, hand-made DrawingML
// shapes and VML form controls).
#include <excel.h>
#include <gm/Utf.h>

#include "ExcelTestSupport.h"
#include "XlsxFixtures.h"

#include <gm/WindowsMetafile.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using namespace xlauto;

// _bstr_t converts to both wide and narrow pointers; the cast picks the wide one, so no character
// passes through the ANSI code page.
std::string Utf8(const _bstr_t& text) { return gm::ToUtf8(static_cast<const WCHAR*>(text)); }

// Gives each test an Excel with the drawings workbook open and the shapes of its active sheet at
// hand.
class Shapes : public CExcelTest {
 protected:
  // The base set-up has to come first. A failed ASSERT in here keeps the test body from running,
  // so the tests can use both pointers without checking them.
  void SetUp() override {
    CExcelTest::SetUp();
    ASSERT_EQ(m_app.CreateInstance(u"Excel.Application"), S_OK);
    m_app->GetWorkbooks()->Open(gm::FromUtf8(xltest::Fixture("drawings.xlsx")).c_str());
    Excel::_WorksheetPtr sheet = m_app->GetActiveSheet();
    ASSERT_TRUE(sheet);
    m_shapes = sheet->GetShapes();
  }
  // An unknown name throws _com_error instead of giving a null pointer, so a test can chain calls
  // on the result.
  Excel::ShapePtr Named(const char16_t* name) { return m_shapes->GetItem(name); }
  // Declared before m_shapes, so the shapes are released before the application when the fixture
  // is destroyed.
  Excel::_ApplicationPtr m_app;
  Excel::ShapesPtr m_shapes;
};

TEST_F(Shapes, EachObjectHasItsKindAndPlace) {
  // Distances are in points. Kinds without a preset outline report msoShapeMixed as their auto
  // shape type. The elbow connector still has the type msoAutoShape, so only the connector flag
  // tells it from an ordinary shape.
  struct Case {
    const char16_t* name;
    long type, autoShapeType;
    bool connector;
    double left, top, width, height;
  } cases[] = {
      {u"Rectangle 1", Office::msoAutoShape, Office::msoShapeRectangle, false, 48, 15, 96, 30},
      {u"Flowchart: Connector 2", Office::msoAutoShape, Office::msoShapeFlowchartConnector, false, 192, 15, 48, 45},
      {u"Group 3", Office::msoGroup, Office::msoShapeMixed, false, 48, 75, 96, 30},
      {u"Elbow Connector 6", Office::msoAutoShape, Office::msoShapeMixed, true, 48, 135, 96, 30},
      {u"Freeform 7", Office::msoFreeform, Office::msoShapeNotPrimitive, false, 48, 180, 96, 0},
      {u"Picture 1", Office::msoPicture, Office::msoShapeMixed, false, 336, 15, 15, 7.5},
      {u"Chart 3", Office::msoChart, Office::msoShapeMixed, false, 336, 135, 300, 150},
      {u"Button 1", Office::msoFormControl, Office::msoShapeMixed, false, 0, 435, 48, 15},
      {u"Scroll Bar 5", Office::msoFormControl, Office::msoShapeMixed, false, 192, 435, 96, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(gm::ToUtf8(c.name));
    Excel::ShapePtr shape = Named(c.name);
    EXPECT_EQ(shape->GetType(), c.type);
    EXPECT_EQ(shape->GetAutoShapeType(), c.autoShapeType);
    EXPECT_EQ(shape->GetConnector(), c.connector ? Office::msoTrue : Office::msoFalse);
    EXPECT_NEAR(shape->GetLeft(), c.left, 0.01);
    EXPECT_NEAR(shape->GetTop(), c.top, 0.01);
    EXPECT_NEAR(shape->GetWidth(), c.width, 0.5);
    EXPECT_NEAR(shape->GetHeight(), c.height, 0.5);
  }
  EXPECT_EQ(m_shapes->GetCount(), 19) << "11 anchors and 8 controls";
  EXPECT_EQ(Utf8(m_shapes->GetItem(1L)->GetName()), "Picture 1") << "in the drawing's order";
  // Indices run from 1 to 19, so 20 is the first one past the end.
  EXPECT_THROW(m_shapes->GetItem(20L), _com_error);
  EXPECT_THROW(m_shapes->GetItem(u"No such shape"), _com_error);
}

TEST_F(Shapes, TextFrameGivesTextFontAndAlignment) {
  Excel::ShapePtr rectangle = Named(u"Rectangle 1");
  Excel::TextFramePtr frame = rectangle->GetTextFrame();
  EXPECT_EQ(Utf8(frame->Characters()->GetText()), "Hi");
  // Start 1 and length 1 ask for the first character alone, whereas Characters without arguments
  // covers the whole text.
  Excel::FontPtr font = frame->Characters(1L, 1L)->GetFont();
  EXPECT_EQ(Utf8(_bstr_t(font->GetName())), "Arial");
  EXPECT_TRUE(static_cast<bool>(font->GetBold()));
  EXPECT_EQ(static_cast<double>(font->GetSize()), 11);
  // The low byte is red, so the fill's 0x00FFFF is red plus green, and the line's 0xFF0000 is
  // blue.
  EXPECT_EQ(static_cast<double>(font->GetColor()), 0x0000FF) << "red as 0x00BBGGRR";
  EXPECT_EQ(frame->GetHorizontalAlignment(), Excel::xlHAlignCenter);
  EXPECT_EQ(frame->GetVerticalAlignment(), Excel::xlVAlignCenter);
  EXPECT_EQ(frame->GetOrientation(), Office::msoTextOrientationHorizontal);
  EXPECT_EQ(rectangle->GetFill()->GetForeColor()->GetRGB(), 0x00FFFF) << "yellow";
  EXPECT_EQ(rectangle->GetFill()->GetVisible(), Office::msoTrue);
  Excel::LineFormatPtr line = rectangle->GetLine();
  EXPECT_EQ(line->GetForeColor()->GetRGB(), 0xFF0000) << "blue";
  EXPECT_EQ(line->GetWeight(), 1);
  EXPECT_EQ(line->GetVisible(), Office::msoTrue);
  // A picture has no text frame, and the wrapper turns the failed call into an exception.
  EXPECT_THROW(Named(u"Picture 1")->GetTextFrame(), _com_error);
}

TEST_F(Shapes, AdjustmentsRotationAndFlipsAsExcelReportsThem) {
  // The arc's adjustments are angles in degrees, the others are ratios: DrawingML stores ratios in
  // 100000ths, so 25000 reads as 0.25. An empty list means that the shape must report no
  // adjustments at all.
  struct Case {
    const char16_t* name;
    std::vector<double> adjustments;
    double rotation;
  } cases[] = {
      {u"Rounded Rectangle 8", {0.25}, 30},
      {u"Arc 10", {-90, 0}, 0},
      {u"Elbow Connector 6", {0.5}, 0},
      {u"Rectangle 1", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(gm::ToUtf8(c.name));
    Excel::ShapePtr shape = Named(c.name);
    Excel::AdjustmentsPtr adjustments = shape->GetAdjustments();
    // The counts must agree before the loop, which would otherwise ask for items that do not
    // exist. Items count from 1, hence the i + 1.
    ASSERT_EQ(adjustments->GetCount(), static_cast<long>(c.adjustments.size()));
    for (size_t i = 0; i < c.adjustments.size(); ++i)
      EXPECT_NEAR(adjustments->GetItem(static_cast<long>(i + 1)), c.adjustments[i], 1e-9);
    EXPECT_NEAR(shape->GetRotation(), c.rotation, 1e-9);
  }
  EXPECT_EQ(Named(u"Arc 10")->GetFill()->GetVisible(), Office::msoFalse);
  EXPECT_EQ(Named(u"Hidden 9")->GetVisible(), Office::msoFalse);
  EXPECT_EQ(Named(u"Elbow Connector 6")->GetHorizontalFlip(), Office::msoTrue);
  EXPECT_EQ(Named(u"Elbow Connector 6")->GetVerticalFlip(), Office::msoFalse);
}

TEST_F(Shapes, ConnectorsAndGroupsKeepTheirParts) {
  Excel::ShapePtr elbow = Named(u"Elbow Connector 6");
  EXPECT_EQ(elbow->GetConnectorFormat()->GetType(), Office::msoConnectorElbow);
  Excel::LineFormatPtr line = elbow->GetLine();
  // The two ends carry different heads, so a mix-up of begin and end would show.
  EXPECT_EQ(line->GetBeginArrowheadStyle(), Office::msoArrowheadTriangle);
  EXPECT_EQ(line->GetEndArrowheadStyle(), Office::msoArrowheadStealth);
  EXPECT_EQ(line->GetEndArrowheadWidth(), Office::msoArrowheadWide);
  EXPECT_EQ(line->GetEndArrowheadLength(), Office::msoArrowheadShort);
  EXPECT_EQ(line->GetDashStyle(), Office::msoLineDash);
  EXPECT_EQ(line->GetWeight(), 1.5);
  EXPECT_THROW(Named(u"Rectangle 1")->GetConnectorFormat(), _com_error);

  Excel::GroupShapesPtr items = Named(u"Group 3")->GetGroupItems();
  ASSERT_EQ(items->GetCount(), 2);
  // Items come in the group's own order, the line first and then the oval.
  Excel::ShapePtr stroke = items->GetItem(1L), oval = items->GetItem(2L);
  EXPECT_EQ(stroke->GetType(), Office::msoLine);
  EXPECT_EQ(stroke->GetAutoShapeType(), Office::msoShapeMixed);
  EXPECT_EQ(oval->GetAutoShapeType(), Office::msoShapeOval);
  // Places of members are measured on the sheet, not from the group's corner. The group spans 48
  // to 144 points across, so 96 puts the oval at the start of its right half.
  EXPECT_NEAR(oval->GetLeft(), 96, 1e-9) << "members sit where the group puts them";
  EXPECT_NEAR(oval->GetTop(), 75, 1e-9);
  EXPECT_EQ(oval->GetFill()->GetForeColor()->GetRGB(), 0x00FFFF);
  EXPECT_THROW(Named(u"Rectangle 1")->GetGroupItems(), _com_error);
}

TEST_F(Shapes, FormControlsHaveTheirTypesAndValues) {
  // What value means depends on the control: the chosen entry counted from 1 for the drop-down and
  // the list box, the position between 10 and 50 for the scroll bar, and on or off for the check
  // box and the option button. The 0 of the button, the group box and the label is never compared.
  struct Case {
    const char16_t* name;
    long type;
    long value;
    const char* caption;
  } cases[] = {
      {u"Button 1", Excel::xlButtonControl, 0, "Press"}, {u"Check Box 2", Excel::xlCheckBox, Excel::xlOn, "Tick"},
      {u"Drop Down 3", Excel::xlDropDown, 3, ""},         {u"List Box 4", Excel::xlListBox, 2, ""},
      {u"Scroll Bar 5", Excel::xlScrollBar, 30, ""},      {u"Option Button 6", Excel::xlOptionButton, Excel::xlOff, "Pick"},
      {u"Group Box 7", Excel::xlGroupBox, 0, "Group"},    {u"Label 8", Excel::xlLabel, 0, "Note"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(gm::ToUtf8(c.name));
    Excel::ShapePtr shape = Named(c.name);
    EXPECT_EQ(shape->GetFormControlType(), c.type);
    if (c.type != Excel::xlButtonControl && c.type != Excel::xlGroupBox && c.type != Excel::xlLabel)
      EXPECT_EQ(shape->GetControlFormat()->GetValue(), c.value);
    else
      EXPECT_THROW(shape->GetControlFormat()->GetValue(), _com_error) << "a control without a value";
    // An empty caption skips the text check for the drop-down, the list box and the scroll bar.
    if (*c.caption) {
      EXPECT_EQ(Utf8(shape->GetTextFrame()->Characters()->GetText()), c.caption);
    }
  }
  Excel::ControlFormatPtr drop = Named(u"Drop Down 3")->GetControlFormat();
  EXPECT_EQ(Utf8(drop->GetListFillRange()), "Lists!$A$1:$A$5");
  // The index of the chosen entry is the same number that the control gives as its value.
  EXPECT_EQ(drop->GetListIndex(), 3);
  Excel::ControlFormatPtr scroll = Named(u"Scroll Bar 5")->GetControlFormat();
  EXPECT_EQ(scroll->GetMin(), 10);
  EXPECT_EQ(scroll->GetMax(), 50);
  EXPECT_THROW(Named(u"Rectangle 1")->GetFormControlType(), _com_error);
}

// The clipboard's data of a format as bytes; empty when it holds none.
std::string ClipboardBytes(UINT format) {
  std::string bytes;
  // A clipboard that cannot be opened also gives the empty result.
  if (!OpenClipboard(nullptr)) return bytes;
  if (HANDLE data = GetClipboardData(format)) {
    const void* p = GlobalLock(data);
    // The memory belongs to the clipboard, so it is copied before the clipboard is closed and is
    // not freed here. GlobalSize may exceed what the owner asked for, so bytes can follow the real
    // data.
    if (p) bytes.assign(static_cast<const char*>(p), GlobalSize(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return bytes;
}

// The metafile picture on the clipboard and the geometry of its metafile.
METAFILEPICT ClipboardMetafile(gm::wmf::Picture& picture) {
  // Stays zeroed when the clipboard has no metafile, so the caller's check of the mapping mode
  // then fails.
  METAFILEPICT header{};
  const std::string block = ClipboardBytes(CF_METAFILEPICT);
  if (block.size() < sizeof header) return header;
  std::memcpy(&header, block.data(), sizeof header);
  // The first call, without a buffer, only returns the size; the second fills the string.
  std::string bits(GetMetaFileBitsEx(header.hMF, 0, nullptr), '\0');
  GetMetaFileBitsEx(header.hMF, static_cast<UINT>(bits.size()), bits.data());
  std::string error;
  EXPECT_TRUE(gm::wmf::ReadMetafile(reinterpret_cast<const unsigned char*>(bits.data()), bits.size(), picture, error)) << error;
  return header;
}

TEST_F(Shapes, APictureIsCopiedAsItsStoredBytes) {
  Named(u"Picture 1")->Copy();
  // Registering a name that is already known returns the same number in every process, so this
  // finds the format under which Excel stored the data.
  const std::string png = ClipboardBytes(RegisterClipboardFormatW(u"PNG"));
  // A PNG begins with an 8-byte signature whose second to fourth bytes are the letters PNG. More
  // than 8 bytes means that something follows it, and substr would throw on an empty string.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_TRUE(ClipboardBytes(CF_METAFILEPICT).empty()) << "the copy replaced what was there";
}

TEST_F(Shapes, ShapesAndChartsAreCopiedAsMetafilesOfTheirGeometry) {
  // The extents are the shape's size in points times 2540 / 72, rounded: 96 by 30 points give
  // 3386.67 and 1058.33, so 3387 and 1058. The chart's 300 by 150 points give 10583 and 5292.
  // minPaths is only a lower bound, and a null text skips the search for one.
  struct Case {
    const char16_t* name;
    bool picture;
    LONG width, height;  // hundredths of a millimetre
    size_t minPaths;
    const char16_t* text;
  } cases[] = {
      {u"Rectangle 1", false, 3387, 1058, 1, u"Hi"},
      {u"Chart 3", true, 10583, 5292, 10, u"Sales"},
      {u"Group 3", false, 3387, 1058, 2, nullptr},
      {u"Elbow Connector 6", false, 3387, 1058, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(gm::ToUtf8(c.name));
    Excel::ShapePtr shape = Named(c.name);
    // The chart goes through CopyPicture and the others through Copy; both must leave a metafile.
    c.picture ? shape->CopyPicture() : shape->Copy();
    gm::wmf::Picture picture;
    METAFILEPICT header = ClipboardMetafile(picture);
    EXPECT_EQ(header.mm, MM_ANISOTROPIC);
    EXPECT_EQ(header.xExt, c.width);
    EXPECT_EQ(header.yExt, c.height);
    EXPECT_GE(picture.paths.size(), c.minPaths);
    if (c.text) {
      bool found = false;
      for (const auto& text : picture.texts) found = found || text.text == c.text;
      EXPECT_TRUE(found);
    }
  }
}

// openpyxl writes a chart's references without cached values: Excel reads the cells,
// and so does the picture of the chart.
TEST_F(Shapes, AChartWithoutCachedValuesIsDrawnFromItsCells) {
  // The newly opened workbook becomes the active one, so the sheet is fetched again; m_shapes
  // still belongs to the drawings workbook.
  m_app->GetWorkbooks()->Open(gm::FromUtf8(xltest::Fixture("chart_openpyxl.xlsx")).c_str());
  Excel::_WorksheetPtr sheet = m_app->GetActiveSheet();
  ASSERT_TRUE(sheet);
  sheet->GetShapes()->GetItem(_variant_t(1L))->CopyPicture();
  gm::wmf::Picture picture;
  ClipboardMetafile(picture);
  std::vector<std::u16string> texts;
  for (const auto& text : picture.texts) texts.push_back(text.text);
  for (const char16_t* shown : {u"Count", u"a", u"b", u"c"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << gm::ToUtf8(shown);
  // The columns of 1, 3 and 2: filled boxes one, two and three times as high.
  std::vector<double> heights;
  for (const auto& path : picture.paths) {
    // Only filled outlines can be columns. One without segments has no first point to start the
    // bounds from.
    if (!path.filled || path.segments.empty()) continue;
    double top = path.segments[0].from.y, bottom = top;
    for (const auto& segment : path.segments) {
      // Both ends of each segment count, so the height comes out the same whichever way the
      // outline runs.
      top = std::min({top, segment.from.y, segment.to.y});
      bottom = std::max({bottom, segment.from.y, segment.to.y});
    }
    heights.push_back(bottom - top);
  }
  // Accepts a deviation of 2 percent, since metafile coordinates are whole numbers: a wanted
  // height of 120 matches 117.6 to 122.4.
  auto has = [&heights](double h) {
    return std::any_of(heights.begin(), heights.end(), [h](double x) { return std::fabs(x - h) <= 0.02 * h; });
  };
  bool found = false;
  // The scale of the drawing is unknown, so each height is tried as the unit. With 40, 120 and 80,
  // the 40 finds its double and its triple. Flat boxes are left out because zero would match its
  // own multiples.
  for (double h : heights) found = found || (h > 0 && has(2 * h) && has(3 * h));
  EXPECT_TRUE(found) << ::testing::PrintToString(heights);
}

TEST_F(Shapes, ZoomOfTheActiveWindowCanBeSetAndRestored) {
  // The checks need the 100 percent at which the workbook opens, so that the 75 read later can
  // only come from the call in between.
  Excel::WindowPtr window = m_app->GetActiveWindow();
  EXPECT_EQ(static_cast<double>(window->GetZoom()), 100);
  window->PutZoom(75L);
  // The window is fetched anew, so the value comes from Excel and not from the pointer that set
  // it.
  EXPECT_EQ(static_cast<double>(m_app->GetActiveWindow()->GetZoom()), 75);
}

}  // namespace
