// The host's plot: what lands where on the paper, in which colour and width, texts where
// the host's layout puts them, images from their files, and the plot's refusals.
#include <cairo.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbhatch.h>
#include <dbmtext.h>
#include <dbsymtb.h>
#include <dbwipe.h>
#include <gm/Plot.h>
#include <gm/Utf.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>
#include <imgdef.h>
#include <imgent.h>

#include "CadTestSupport.h"
#include "ImageFiles.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using gm::cad::plot::PlotDrawing;
using gm::cad::plot::PlotRequest;

// Every plot here shows the window 0,0 to 100,50: 4.1 mm of A3 paper per unit (410 mm
// across), 5 mm margins, 96 pixels per inch.
constexpr double kPixelsPerUnit = 4.1 * 96 / 25.4;
// The 5 mm margin in drawing units, about 1.22. The drawing's 0,0 therefore lies about 18.9 pixels
// in from the sheet's left and bottom edges.
constexpr double kMarginUnits = 5 / 4.1;

// The scale constants above and the mapping in Picture hold only for this window. With other
// corners or another shape, Column and Row would point at the wrong pixels.
PlotRequest Window(const std::string& path) {
  PlotRequest request;
  request.path = gm::FromUtf8(path);
  request.window = true;
  request.corner1 = AcGePoint2d(0, 0);
  request.corner2 = AcGePoint2d(100, 50);
  return request;
}

// Reads a plotted PNG back and finds pixels by drawing coordinates. It holds one cairo reference,
// which the destructor gives up, so hand it around by reference and not by copy.
class Picture {
 public:
  // Cairo does not return null for a file it cannot read but a surface in an error state. Ok()
  // tells the two apart and has to hold before any pixel is read.
  explicit Picture(const std::string& path) : m_surface(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Picture() { cairo_surface_destroy(m_surface); }
  bool Ok() const { return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(m_surface); }
  int Height() const { return cairo_image_surface_get_height(m_surface); }
  // Shifts by the margin, scales and rounds down to the pixel that holds the point: x = 50 gives
  // 51.22 * 15.496 = 793.7, so column 793.
  static int Column(double x) { return static_cast<int>(std::floor((x + kMarginUnits) * kPixelsPerUnit)); }
  // Rows count down from the top of the sheet while y grows upwards, hence the subtraction from
  // the window's top: y = 25 gives 26.22 * 15.496 = 406.3, so row 406.
  static int Row(double y) { return static_cast<int>(std::floor((50 + kMarginUnits - y) * kPixelsPerUnit)); }
  // There is no range check: column and row must lie within Width() and Height().
  uint32_t Pixel(int column, int row) const {
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    // Rows are stride bytes apart, which may be more than four bytes per pixel. Cairo keeps a
    // pixel as a native 32-bit word with alpha or an unused byte on top; the mask drops that byte
    // and leaves 0xRRGGBB, whatever the byte order.
    return *reinterpret_cast<const uint32_t*>(data + row * stride + column * 4) & 0xFFFFFF;
  }
  // The colour at a point of the drawing.
  uint32_t At(double x, double y) const { return Pixel(Column(x), Row(y)); }
  // Dark means that the channels average below 128. Pure red sums to 255 and so counts as dark
  // too; where black and red must be told apart, compare the colour itself.
  static bool Dark(uint32_t rgb) { return (rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF) < 3 * 128; }

 private:
  cairo_surface_t* m_surface;
};

// Compares channel by channel, so that a small difference in red does not weigh more than one in
// blue. The casts to int keep the subtraction from wrapping when b's channel is the larger.
bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > tolerance) return false;
  return true;
}

// The layer must be added before an entity is put on it by name. The checks are EXPECT and not
// ASSERT because ASSERT can only be used in functions that return void.
AcDbObjectId AddLayer(AcDbDatabase* pDb, const ACHAR* name, Adesk::UInt16 colorIndex, bool off) {
  AcDbLayerTable* pTable = nullptr;
  EXPECT_EQ(pDb->getLayerTable(pTable, AcDb::kForWrite), Acad::eOk);
  auto* pLayer = new AcDbLayerTableRecord;
  pLayer->setName(name);
  AcCmColor color;
  color.setColorIndex(colorIndex);
  pLayer->setColor(color);
  pLayer->setIsOff(off);
  AcDbObjectId id;
  EXPECT_EQ(pTable->add(id, pLayer), Acad::eOk);
  // Once added, the record belongs to the database: it is closed here, not deleted. The table is
  // closed too, so that later code can open it again.
  pLayer->close();
  pTable->close();
  return id;
}

// A solid takes its corners in zigzag order, the second pair running the same way as the first.
// Given in order around the square, they would make a bow tie with gaps at two sides.
AcDbSolid* Square(double x, double y, double size) {
  return new AcDbSolid(AcGePoint3d(x, y, 0), AcGePoint3d(x + size, y, 0), AcGePoint3d(x, y + size, 0),
                       AcGePoint3d(x + size, y + size, 0));
}

// Hands back the pointer with its own type, so that an entity can be made, coloured and added in
// one expression. Index 0 stands for ByBlock and 256 for ByLayer; other values used here are
// palette colours.
template <typename T>
T* Colored(T* pEntity, Adesk::UInt16 index) {
  pEntity->setColorIndex(index);
  return pEntity;
}

// A block holding the entity, inserted at 40,20 on the layer with the colour index.
void AddBlockReference(AcDbDatabase* pDb, AcDbEntity* pInside, const ACHAR* layer, Adesk::UInt16 colorIndex) {
  // The block's name is fixed, so this works once per drawing. A failed ASSERT leaves only this
  // helper; the calling test goes on with its failure recorded.
  AcDbBlockTable* pTable = nullptr;
  ASSERT_EQ(pDb->getBlockTable(pTable, AcDb::kForWrite), Acad::eOk);
  auto* pBlock = new AcDbBlockTableRecord;
  pBlock->setName(u"Inside");
  AcDbObjectId blockId;
  ASSERT_EQ(pTable->add(blockId, pBlock), Acad::eOk);
  pTable->close();
  ASSERT_EQ(pBlock->appendAcDbEntity(pInside), Acad::eOk);
  pInside->close();
  pBlock->close();
  // What the block holds at 0,0 to 10,10 lands on 40,20 to 50,30, so the cases that use it look at
  // its middle, 45,25. The layer named must already exist.
  auto* pReference = new AcDbBlockReference(AcGePoint3d(40, 20, 0), blockId);
  pReference->setLayer(layer);
  pReference->setColorIndex(colorIndex);
  cadtest::AddToModelSpace(pDb, pReference);
}

// A raster image of the file over 20,10 to 80,40.
void AddImage(AcDbDatabase* pDb, const std::string& file) {
  // An image needs a definition that lives in the database's image dictionary. The order is
  // therefore dictionary, definition, then the image that refers to the definition by id.
  AcDbObjectId dictId;
  ASSERT_EQ(AcDbRasterImageDef::createImageDictionary(pDb, dictId), Acad::eOk);
  AcDbDictionary* pDict = nullptr;
  ASSERT_EQ(acdbOpenObject(pDict, dictId, AcDb::kForWrite), Acad::eOk);
  auto* pDef = new AcDbRasterImageDef;
  AcDbObjectId defId;
  ASSERT_EQ(pDict->setAt(u"picture", pDef, defId), Acad::eOk);
  pDict->close();
  pDef->setSourceFileName(gm::FromUtf8(file).c_str());
  // The result is not checked on purpose of use: files that are missing or damaged go through here
  // as well, and the image entity is still made for them.
  pDef->load();
  pDef->close();
  auto* pImage = new AcDbRasterImage;
  pImage->setImageDefId(defId);
  // The two vectors span the whole image, not one pixel of it: 60 wide and 30 high from the lower
  // left corner 20,10. The picture is stretched to that whatever its size in pixels.
  pImage->setOrientation(AcGePoint3d(20, 10, 0), AcGeVector3d(60, 0, 0), AcGeVector3d(0, 30, 0));
  cadtest::AddToModelSpace(pDb, pImage);
}

// Each case draws into a fresh drawing, plots it and compares one pixel exactly. The points lie
// well inside the shapes, since an edge pixel may be blended with the paper.
TEST(Plot, ColoursAsOnWhitePaper) {
  const struct Case {
    const char* name;
    std::function<void(AcDbDatabase*)> draw;
    double x, y;
    uint32_t expected;
  } cases[] = {
      {"paper", [](AcDbDatabase*) {}, 50, 25, 0xFFFFFF},
      {"colour 7 plots black", [](AcDbDatabase* pDb) { cadtest::AddToModelSpace(pDb, Colored(Square(40, 20, 10), 7)); },
       45, 25, 0x000000},
      {"palette colour", [](AcDbDatabase* pDb) { cadtest::AddToModelSpace(pDb, Colored(Square(40, 20, 10), 5)); },
       45, 25, 0x0000FF},
      {"true colour",
       [](AcDbDatabase* pDb) {
         AcDbSolid* pSolid = Square(40, 20, 10);
         AcCmColor color;
         // 200, 30, 40 is C8, 1E, 28 in hexadecimal, the value expected below.
         color.setRGB(200, 30, 40);
         pSolid->setColor(color);
         cadtest::AddToModelSpace(pDb, pSolid);
       },
       45, 25, 0xC81E28},
      {"ByLayer takes the layer's colour",
       [](AcDbDatabase* pDb) {
         // The square is given no colour of its own and so stays ByLayer; the red can only come
         // from the layer.
         AddLayer(pDb, u"Red", 1, false);
         AcDbSolid* pSolid = Square(40, 20, 10);
         pSolid->setLayer(u"Red");
         cadtest::AddToModelSpace(pDb, pSolid);
       },
       45, 25, 0xFF0000},
      {"a layer that is off is not plotted",
       [](AcDbDatabase* pDb) {
         AddLayer(pDb, u"Off", 1, true);
         AcDbSolid* pSolid = Colored(Square(40, 20, 10), 7);
         pSolid->setLayer(u"Off");
         cadtest::AddToModelSpace(pDb, pSolid);
       },
       45, 25, 0xFFFFFF},
      {"an invisible entity is not plotted",
       [](AcDbDatabase* pDb) {
         AcDbSolid* pSolid = Colored(Square(40, 20, 10), 7);
         pSolid->setVisibility(AcDb::kInvisible);
         cadtest::AddToModelSpace(pDb, pSolid);
       },
       45, 25, 0xFFFFFF},
      {"ByBlock takes the reference's colour",
       [](AcDbDatabase* pDb) { AddBlockReference(pDb, Colored(Square(0, 0, 10), 0), u"0", 3); }, 45, 25, 0x00FF00},
      {"layer 0 in a block takes the reference's layer",
       [](AcDbDatabase* pDb) {
         AddLayer(pDb, u"Red", 1, false);
         // Two steps of inheritance: the square is ByLayer on layer 0, which inside a block stands
         // for the reference's layer, and that layer is red.
         AddBlockReference(pDb, Square(0, 0, 10), u"Red", 256);
       },
       45, 25, 0xFF0000},
      {"solid hatch",
       [](AcDbDatabase* pDb) {
         auto* pHatch = new AcDbHatch;
         pHatch->setPattern(AcDbHatch::kPreDefined, u"SOLID");
         pHatch->setColorIndex(1);
         AcGePoint2dArray corners;
         for (const AcGePoint2d& p : {AcGePoint2d(40, 20), AcGePoint2d(50, 20), AcGePoint2d(50, 30), AcGePoint2d(40, 30)})
           corners.append(p);
         // The empty array of bulges makes all sides of the loop straight.
         pHatch->appendLoop(AcDbHatch::kExternal | AcDbHatch::kPolyline, corners, AcGeDoubleArray());
         cadtest::AddToModelSpace(pDb, pHatch);
       },
       45, 25, 0xFF0000},
      {"constant-width polyline",
       [](AcDbDatabase* pDb) {
         auto* pLine = new AcDbPolyline;
         pLine->addVertexAt(0, AcGePoint2d(10, 25));
         pLine->addVertexAt(1, AcGePoint2d(90, 25));
         // Width 2 covers y from 24 to 26. The case looks at 25.8, away from the centre line,
         // where a line plotted without its width would leave white paper.
         pLine->setConstantWidth(2);
         cadtest::AddToModelSpace(pDb, Colored(pLine, 7));
       },
       45, 25.8, 0x000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cadtest::WorkingDrawing drawing;
    c.draw(drawing.db());
    const std::string path = gmtest::ScratchFolder() + "/plot.png";
    std::u16string message;
    ASSERT_TRUE(PlotDrawing(drawing.db(), Window(path), message)) << gm::ToUtf8(message);
    Picture picture(path);
    ASSERT_TRUE(picture.Ok());
    // The sheet is 5 + 410 + 5 = 420 mm wide, which is 1587.4 pixels at 96 per inch and takes 1588
    // whole ones.
    EXPECT_EQ(picture.Width(), 1588);
    EXPECT_EQ(picture.At(c.x, c.y), c.expected);
  }
}

// A lineweight is in hundredths of a millimetre and does not scale with the drawing: 1.00 mm is
// 3.8 pixels and 2.00 mm is 7.6. The ranges leave room for edge pixels that are only partly
// covered. The default and zero weights must still show at least one dark pixel.
TEST(Plot, LineweightsAreMillimetresOfPaper) {
  const struct {
    AcDb::LineWeight weight;
    int minPixels, maxPixels;
  } cases[] = {{AcDb::kLnWtByLwDefault, 1, 2}, {AcDb::kLnWt000, 1, 2}, {AcDb::kLnWt100, 3, 5}, {AcDb::kLnWt200, 7, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.weight);
    cadtest::WorkingDrawing drawing;
    auto* pLine = new AcDbLine(AcGePoint3d(10, 25, 0), AcGePoint3d(90, 25, 0));
    pLine->setLineWeight(c.weight);
    cadtest::AddToModelSpace(drawing.db(), Colored(pLine, 7));
    const std::string path = gmtest::ScratchFolder() + "/plot.png";
    std::u16string message;
    ASSERT_TRUE(PlotDrawing(drawing.db(), Window(path), message));
    Picture picture(path);
    int dark = 0;
    // Walks down one column across the line. Rows grow downwards, so y = 30 is the start and y =
    // 20 the end, about 155 rows with only the line in them.
    for (int row = Picture::Row(30); row < Picture::Row(20); ++row) dark += Picture::Dark(picture.Pixel(Picture::Column(50), row));
    EXPECT_GE(dark, c.minPixels);
    EXPECT_LE(dark, c.maxPixels);
  }
}

// The lossless formats must give the exact colour; JPEG may be off by 4 per channel. The widths
// matter as well: bitmap rows are padded to four bytes, and nine pixels at one bit each run into a
// second byte.
TEST(Plot, ImagesFromTheirFiles) {
  constexpr uint32_t kColour = 0x3366CC;
  const struct {
    const char* file;
    std::string bytes;
    int tolerance;
  } cases[] = {{"p.png", cadtest::SolidPng(6, 3, kColour), 0},
               {"b24.bmp", cadtest::SolidBmp(6, 3, 24, kColour, false), 0},
               {"b32.bmp", cadtest::SolidBmp(6, 3, 32, kColour, true), 0},
               {"b8.bmp", cadtest::SolidBmp(6, 3, 8, kColour, false), 0},
               {"b1.bmp", cadtest::SolidBmp(9, 3, 1, kColour, false), 0},
               {"j.jpg", cadtest::SolidJpeg(16, 8, kColour), 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    cadtest::WorkingDrawing drawing;
    const std::string folder = gmtest::ScratchFolder();
    gmtest::WriteFileBytes(folder + "/" + c.file, c.bytes);
    AddImage(drawing.db(), folder + "/" + c.file);
    std::u16string message;
    ASSERT_TRUE(PlotDrawing(drawing.db(), Window(folder + "/plot.png"), message));
    // The message is not empty after a successful plot, so only the words that report a left-out
    // image are looked for.
    EXPECT_EQ(message.find(u"not plotted"), std::u16string::npos) << gm::ToUtf8(message);
    Picture picture(folder + "/plot.png");
    // The outer points lie one unit inside opposite corners. With six source pixels over 60 units
    // that is a tenth of a pixel from the edge, where smoothing against the paper would show as a
    // paler colour.
    for (const AcGePoint2d& p : {AcGePoint2d(21, 11), AcGePoint2d(50, 25), AcGePoint2d(79, 39)})
      EXPECT_TRUE(Near(picture.At(p.x, p.y), kColour, c.tolerance)) << std::hex << picture.At(p.x, p.y);
    EXPECT_EQ(picture.At(50, 45), 0xFFFFFFu) << "the image stays in its place";
  }
}

// 1.00 mm is nearly four pixels, so a pixel taken on the line's axis is fully covered. A line of
// default weight could leave it half blended.
AcDbEntity* Thick(AcDbEntity* pEntity) {
  pEntity->setLineWeight(AcDb::kLnWt100);
  return pEntity;
}

// A wipeout covers in the paper's white what was drawn before it, not what comes after,
// and is left out with its layer.
TEST(Plot, AWipeoutCoversWhatLiesBelowItInWhite) {
  for (bool layerOff : {false, true}) {
    SCOPED_TRACE(layerOff ? "on a layer that is off" : "on a layer that is on");
    cadtest::WorkingDrawing drawing;
    AcDbDatabase* pDb = drawing.db();
    AddLayer(pDb, u"Masks", 1, layerOff);
    // The order of these additions is the order of drawing and is what the test is about: solid
    // and first line, then the wipeout, then the second line.
    cadtest::AddToModelSpace(pDb, Colored(Square(10, 10, 30), 1));
    cadtest::AddToModelSpace(pDb, Thick(new AcDbLine(AcGePoint3d(0, 25, 0), AcGePoint3d(100, 25, 0))));
    auto* pWipeout = new AcDbWipeout;
    AcGePoint2dArray triangle;
    for (const AcGePoint2d& p : {AcGePoint2d(20, 20), AcGePoint2d(60, 20), AcGePoint2d(20, 40)}) triangle.append(p);
    // With origin and axes of the drawing's own plane, the triangle's points are plain drawing
    // coordinates. Its slanted side runs from 60,20 to 20,40, so at a given x it is at y = 20 +
    // (60 - x) / 2.
    ASSERT_EQ(pWipeout->setFrom(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, triangle), Acad::eOk);
    pWipeout->setLayer(u"Masks");
    cadtest::AddToModelSpace(pDb, pWipeout);
    // Drawn after the wipeout: stays.
    cadtest::AddToModelSpace(pDb, Thick(new AcDbLine(AcGePoint3d(22, 0, 0), AcGePoint3d(22, 50, 0))));
    const std::string folder = gmtest::ScratchFolder();
    std::u16string message;
    ASSERT_TRUE(PlotDrawing(pDb, Window(folder + "/plot.png"), message)) << gm::ToUtf8(message);
    Picture picture(folder + "/plot.png");
    ASSERT_TRUE(picture.Ok());
    const uint32_t kRed = 0xFF0000;
    EXPECT_EQ(picture.At(15, 15), kRed) << "the solid outside the wipeout";
    EXPECT_EQ(picture.At(25, 22), layerOff ? kRed : 0xFFFFFFu) << "the solid under the wipeout";
    EXPECT_TRUE(Picture::Dark(picture.At(70, 25))) << "the line outside the wipeout";
    // Dark here means that the wipeout did not apply; when its layer is on, white covers both the
    // line and the solid beneath it.
    EXPECT_EQ(Picture::Dark(picture.At(30, 25)), layerOff) << "the line under the wipeout";
    EXPECT_TRUE(Picture::Dark(picture.At(22, 30))) << "the line drawn after the wipeout";
    // At x = 35 the slanted side is at y = 32.5, so 35,35 is outside the triangle but inside its
    // bounding box. Masking the box instead of the outline would turn this point white.
    EXPECT_EQ(picture.At(35, 35), kRed) << "the solid beyond the triangle's slanted edge";
  }
}

// A bad image does not fail the plot: the call still returns true, the message gains a line with
// the file and the reason, and the frame is drawn in its place. The PNG is cut at 40 bytes, after
// its 8-byte signature and 25-byte header chunk, so it begins as a valid file.
TEST(Plot, AnImageThatCannotBeReadLeavesItsFrameAndALine) {
  const struct {
    const char* file;
    std::string bytes;
    const char16_t* reason;
  } cases[] = {{"cut.png", cadtest::SolidPng(6, 3, 0).substr(0, 40), u"the PNG file cannot be read"},
               {"cut.bmp", cadtest::SolidBmp(6, 3, 24, 0, false).substr(0, 60), u"the bitmap's pixels lie beyond its end"},
               {"cut.jpg", cadtest::SolidJpeg(16, 8, 0).substr(0, 100), u"the JPEG file cannot be read"},
               {"p.gif", cadtest::GifHeader(4, 4), u"GIF pictures are not plotted"},
               {"missing.png", "", u"the file cannot be read"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    cadtest::WorkingDrawing drawing;
    const std::string folder = gmtest::ScratchFolder();
    // Empty bytes stand for the case in which no file is written at all.
    if (!c.bytes.empty()) gmtest::WriteFileBytes(folder + "/" + c.file, c.bytes);
    AddImage(drawing.db(), folder + "/" + c.file);
    std::u16string message;
    ASSERT_TRUE(PlotDrawing(drawing.db(), Window(folder + "/plot.png"), message));
    EXPECT_NE(message.find(u"\nThe image " + gm::FromUtf8(folder + "/" + c.file) + u" is not plotted: " + c.reason),
              std::u16string::npos)
        << gm::ToUtf8(message);
    Picture picture(folder + "/plot.png");
    EXPECT_TRUE(Picture::Dark(picture.At(50, 10))) << "the frame's bottom edge";
    // The pictures were made in black, so any part of one that was painted here would show against
    // the white.
    EXPECT_EQ(picture.At(50, 25), 0xFFFFFFu);
  }
}

// The box of the dark pixels in the drawing's units.
struct Ink {
  // The limits start inverted, so the first dark pixel sets all four. If there is none they stay
  // that way, with left greater than right.
  double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
};

// The box of the dark pixels between two x of the drawing.
Ink InkOf(const Picture& picture, double fromX = 0, double toX = 100) {
  Ink ink;
  // The first column is included and the last is not. With the default range the side margins are
  // left out, while all rows are searched.
  const int first = std::max(0, Picture::Column(fromX)), last = std::min(picture.Width(), Picture::Column(toX));
  for (int row = 0; row < picture.Height(); ++row)
    for (int column = first; column < last; ++column) {
      if (!Picture::Dark(picture.Pixel(column, row))) continue;
      // The inverse of Column and Row, giving the pixel's left and top edges. A pixel reaches one
      // pixel's width further right and down, which is why right and bottom are moved by 1 /
      // kPixelsPerUnit.
      const double x = column / kPixelsPerUnit - kMarginUnits, y = 50 + kMarginUnits - row / kPixelsPerUnit;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x + 1 / kPixelsPerUnit);
      ink.top = std::max(ink.top, y);
      ink.bottom = std::min(ink.bottom, y - 1 / kPixelsPerUnit);
    }
  return ink;
}

TEST(Plot, TextsLieWhereTheHostsLayoutPutsThem) {
  // Flat capitals of height 5 with their top-left at 10,40: the ink's top is the
  // capitals' top, its bottom the baseline, and it ends where the measured width ends.
  // A script's digit follows an H about 5 wide.
  const double pixel = 1 / kPixelsPerUnit;
  const struct Case {
    const char* name;
    const char16_t* contents;
    std::function<void(const Picture&, double width)> check;
  } cases[] = {
      {"capitals", u"TILE",
       [&](const Picture& picture, double width) {
         const Ink ink = InkOf(picture);
         EXPECT_NEAR(ink.top, 40, 1.5 * pixel);
         EXPECT_NEAR(ink.bottom, 35, 1.5 * pixel);
         // The T does not start exactly at 10: its glyph has a little space on the left, taken as
         // 0.4 units, give or take 0.5.
         EXPECT_NEAR(ink.left, 10 + 0.08 * 5, 0.1 * 5);
         EXPECT_LE(ink.right, 10 + width + pixel);
         EXPECT_GE(ink.right, 10 + width - 0.15 * 5);
       }},
      {"bold and a width factor", u"{\\fArial|b1;\\W1.5;TILE}",
       [&](const Picture& picture, double width) {
         const Ink ink = InkOf(picture);
         // The right end is tied to the width the host measured with the same codes. If bold or
         // the factor 1.5 were applied in only one of measuring and painting, the ink would miss
         // it.
         EXPECT_NEAR(ink.top, 40, 1.5 * pixel);
         EXPECT_LE(ink.right, 10 + width + pixel);
         EXPECT_GE(ink.right, 10 + width - 0.2 * 5);
       }},
      {"a subscript hangs below the baseline", u"H\\S^2;",
       [&](const Picture& picture, double) {
         // The H fills about 10 to 15, so splitting at x = 15 separates it from the digit. The
         // digit has to reach at least 1.5 units lower than the H.
         EXPECT_LT(InkOf(picture, 15, 30).bottom, InkOf(picture, 0, 15).bottom - 0.3 * 5);
       }},
      {"a superscript rises above the capitals", u"H\\S2^;",
       [&](const Picture& picture, double) {
         EXPECT_GT(InkOf(picture, 15, 30).top, InkOf(picture, 0, 15).top + 0.3 * 5);
       }},
      {"Japanese", u"{\\fMS Gothic;日本語}",
       [&](const Picture& picture, double width) {
         const Ink ink = InkOf(picture);
         EXPECT_LE(ink.right, 10 + width + pixel);
         EXPECT_GE(ink.right, 10 + width - 0.2 * 5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cadtest::WorkingDrawing drawing;
    auto* pText = new AcDbMText;
    pText->setLocation(AcGePoint3d(10, 40, 0));
    pText->setTextHeight(5);
    pText->setContents(c.contents);
    pText->setColorIndex(7);
    const AcDbObjectId id = cadtest::AddToModelSpace(drawing.db(), pText);
    AcDbMText* pOpen = nullptr;
    // The width is asked of the text once it is in the drawing, and the text is closed again
    // before the plot reads the drawing.
    ASSERT_EQ(acdbOpenObject(pOpen, id, AcDb::kForRead), Acad::eOk);
    const double width = pOpen->actualWidth();
    pOpen->close();
    const std::string path = gmtest::ScratchFolder() + "/plot.png";
    std::u16string message;
    ASSERT_TRUE(PlotDrawing(drawing.db(), Window(path), message));
    // The temporary Picture lives until the whole call is over, so the check may use its reference
    // but must not keep it.
    c.check(Picture(path), width);
  }
}

// A TEXT's \U+XXXX escapes are painted as the characters they name, as hosts show
// them: the escaped and the plain Japanese text leave the same ink.
TEST(Plot, TextEscapesArePaintedAsTheirCharacters) {
  std::vector<Ink> inks;
  // The doubled backslash puts the escape itself into the first text, 22 characters in all, for
  // the plot to resolve. In the second the compiler has already turned the escapes into four
  // characters.
  for (const char16_t* contents : {u"\\U+65E5\\U+672C \\U+00D8", u"\u65E5\u672C \u00D8"}) {
    cadtest::WorkingDrawing drawing;
    auto* pText = new AcDbText(AcGePoint3d(10, 35, 0), contents, AcDbObjectId::kNull, 5, 0);
    pText->setColorIndex(7);
    cadtest::AddToModelSpace(drawing.db(), pText);
    const std::string path = gmtest::ScratchFolder() + "/plot.png";
    std::u16string message;
    ASSERT_TRUE(PlotDrawing(drawing.db(), Window(path), message));
    inks.push_back(InkOf(Picture(path)));
  }
  // InkOf gives edges of whole pixels, so equal ink yields the same numbers and the tolerance only
  // allows for rounding.
  EXPECT_NEAR(inks[0].left, inks[1].left, 1e-9);
  EXPECT_NEAR(inks[0].right, inks[1].right, 1e-9) << "the escapes were painted as written";
}

// A name without quotes may contain spaces, so what counts as the window is decided at the end of
// the text: two corners there are a window, one alone is an error. An accepted request leaves the
// error empty.
TEST(Plot, RequestsAsTyped) {
  const struct {
    const char16_t* typed;
    const char16_t* path;  // null: refused
    bool window;
    const char16_t* error;
  } cases[] = {{u"out.png", u"out.png", false, u""},
               {u"  \"my plot.pdf\"  0,0 10,5", u"my plot.pdf", true, u""},
               {u"my plot.png -5,2.5 10,5", u"my plot.png", true, u""},
               // The window was cut off where the first corner's text recurred in the second.
               {u"a.png 1,1 11,11", u"a.png", true, u""},
               {u"my plot.png", u"my plot.png", false, u""},
               {u"\"a.png", nullptr, false, u"The file name's quotes are not closed."},
               {u"\"a.png\" 0,0", nullptr, false, u"A window needs two corners, as x,y x,y."},
               {u"\"a.png\" 0,0 x,5", nullptr, false, u"A window needs two corners, as x,y x,y."},
               // One corner is not read as part of the file name.
               {u"a.png 0,0", nullptr, false, u"A window needs two corners, as x,y x,y."},
               {u"my plot.pdf 0,0", nullptr, false, u"A window needs two corners, as x,y x,y."},
               {u"a.png 0,0 0,5", nullptr, false, u"The window has no area."},
               {u"  ", nullptr, false, u"No file was given."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(gm::ToUtf8(c.typed));
    PlotRequest request;
    std::u16string error;
    EXPECT_EQ(gm::cad::plot::ParsePlotRequest(c.typed, request, error), c.path != nullptr);
    EXPECT_EQ(error, c.error);
    // After a refusal the request's contents are not looked at; only the error counts.
    if (!c.path) continue;
    EXPECT_EQ(request.path, c.path);
    EXPECT_EQ(request.window, c.window);
  }
}

// The requests have no window, so the plot has to fit the drawing's extents, and an empty drawing
// has none. The last reason is the system's own text for a missing path.
TEST(Plot, RefusalsLeaveTheFileAsItWas) {
  const std::string folder = gmtest::ScratchFolder();
  const struct {
    const char* name;
    std::string path;
    bool empty;
    std::string reason;
  } cases[] = {{"other kind of file", folder + "/out.jpg", false, "the file name must end in .png or .pdf"},
               {"nothing to plot", folder + "/out.png", true, "the drawing is empty"},
               {"a folder that does not exist", folder + "/none/out.png", false, "No such file or directory"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cadtest::WorkingDrawing drawing;
    if (!c.empty) cadtest::AddToModelSpace(drawing.db(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
    // Puts an earlier file where the plot would write, to show that a refusal does not touch it.
    // Where the folder itself is missing there is nothing to keep, and only the message is
    // checked.
    if (std::filesystem::exists(std::filesystem::path(c.path).parent_path())) gmtest::WriteFileBytes(c.path, "earlier");
    PlotRequest request;
    request.path = gm::FromUtf8(c.path);
    std::u16string message;
    EXPECT_FALSE(PlotDrawing(drawing.db(), request, message));
    EXPECT_EQ(gm::ToUtf8(message), "Cannot plot to " + c.path + ": " + c.reason + ".");
    if (std::filesystem::exists(c.path)) {
      EXPECT_EQ(gmtest::ReadFileBytes(c.path), "earlier");
    }
  }
}

// The plot stopped 32 blocks deep, without a word, though the sheet was fitted to all of it.
TEST(Plot, BlocksNestedDeeplyArePlottedWhereTheyStand) {
  cadtest::WorkingDrawing drawing;
  // Block N0 holds a unit square at 0,24 and inserts N1 one unit to the right, and so on.
  constexpr int kDepth = 60;
  AcDbBlockTable* pTable = nullptr;
  ASSERT_EQ(drawing.db()->getBlockTable(pTable, AcDb::kForWrite), Acad::eOk);
  std::vector<AcDbObjectId> blocks(kDepth);
  // Built from the innermost block outwards, because each block's reference needs the id of the
  // next one, which must already be in the table.
  for (int i = kDepth - 1; i >= 0; --i) {
    auto* pBlock = new AcDbBlockTableRecord;
    pBlock->setName(gm::FromUtf8("N" + std::to_string(i)).c_str());
    ASSERT_EQ(pTable->add(blocks[i], pBlock), Acad::eOk);
    AcDbSolid* pSquare = Square(0, 24, 1);
    ASSERT_EQ(pBlock->appendAcDbEntity(pSquare), Acad::eOk);
    pSquare->close();
    if (i + 1 < kDepth) {
      auto* pInner = new AcDbBlockReference(AcGePoint3d(1, 0, 0), blocks[i + 1]);
      ASSERT_EQ(pBlock->appendAcDbEntity(pInner), Acad::eOk);
      pInner->close();
    }
    pBlock->close();
  }
  pTable->close();
  cadtest::AddToModelSpace(drawing.db(), new AcDbBlockReference(AcGePoint3d(0, 0, 0), blocks[0]));
  const std::string path = gmtest::ScratchFolder() + "/nested.png";
  std::u16string message;
  ASSERT_TRUE(PlotDrawing(drawing.db(), Window(path), message)) << gm::ToUtf8(message);
  // Reports of things left out are added on lines of their own, so a message of one line means
  // that nothing was reported.
  EXPECT_EQ(gm::ToUtf8(message).find('\n'), std::string::npos) << gm::ToUtf8(message);
  Picture picture(path);
  ASSERT_TRUE(picture.Ok());
  // Each level moves one unit right, so the square of block N31 covers 31 to 32 and its middle is
  // 31.5,24.5. Levels 31 and 32 lie on either side of a depth of 32, and 59 is the innermost.
  for (int depth : {0, 31, 32, kDepth - 1}) EXPECT_TRUE(Picture::Dark(picture.At(depth + 0.5, 24.5))) << depth;
  // One place past the innermost square the paper must be empty, which shows that the squares are
  // not merely smeared to the right.
  EXPECT_FALSE(Picture::Dark(picture.At(kDepth + 0.5, 24.5)));
}

TEST(Plot, PdfAndExtents) {
  cadtest::WorkingDrawing drawing;
  cadtest::AddToModelSpace(drawing.db(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(200, 100, 0)));
  const std::string folder = gmtest::ScratchFolder();
  // Without a window the drawing's extents are fitted: 410 mm over 200 units is 2.05 mm per unit,
  // so 100 units take 205 mm and the sheet is 215 mm high with its margins. The ending in capitals
  // must be accepted as well.
  PlotRequest request;
  request.path = gm::FromUtf8(folder + "/out.PDF");
  std::u16string message;
  ASSERT_TRUE(PlotDrawing(drawing.db(), request, message));
  // The extents fill A3's width less the margins; the height follows their shape.
  EXPECT_EQ(gm::ToUtf8(message), "Plotted " + folder + "/out.PDF (420 x 215 mm).");
  EXPECT_EQ(gmtest::ReadFileBytes(folder + "/out.PDF").substr(0, 5), "%PDF-");
}

}  // namespace
