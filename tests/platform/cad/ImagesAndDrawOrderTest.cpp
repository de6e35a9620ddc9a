// Image definitions read their pixel size from the file; draw order tables.
#include <gm/Utf.h>
#include <gmtest/Fixture.h>
#include <climits>
#include <filesystem>
#include <gmtest/ParamNames.h>
#include <gtest/gtest.h>

#include "CadTestSupport.h"
#include "ImageFiles.h"

namespace {

// Empty bytes mean that no file is written. Cases that fail to load expect a size of 0 by 0.
struct ImageCase {
  const char* file;
  std::string bytes;
  Acad::ErrorStatus expected;
  int width;
  int height;
};

class ImageSize : public ::testing::TestWithParam<ImageCase> {};

// Writes the bytes to a scratch folder, points a definition at them and checks status, loaded flag
// and size together, so a failed load must also leave no size behind.
TEST_P(ImageSize, ComesFromTheHeader) {
  const ImageCase& c = GetParam();
  const std::string folder = gmtest::ScratchFolder();
  if (!c.bytes.empty()) gmtest::WriteFileBytes(folder + "/" + c.file, c.bytes);
  AcDbRasterImageDef def;
  def.setSourceFileName(cadtest::U16(folder + "/" + c.file).c_str());
  EXPECT_EQ(def.load(), c.expected);
  EXPECT_EQ(def.isLoaded(), c.expected == Acad::eOk);
  EXPECT_EQ(def.size().x, c.width);
  EXPECT_EQ(def.size().y, c.height);
}

// The file top.bmp stores -44 and must report 44. The file cut.jpg keeps 12 bytes, so it ends
// inside the APP0 segment, before any frame size. The header-only files show that loading needs no
// pixel data. The file name also names the test, so it must be unique.
INSTANTIATE_TEST_SUITE_P(
    Formats, ImageSize,
    ::testing::Values(ImageCase{"a.png", cadtest::TinyPng(7, 5), Acad::eOk, 7, 5},
                      ImageCase{"a.gif", cadtest::GifHeader(300, 20), Acad::eOk, 300, 20},
                      ImageCase{"a.bmp", cadtest::BmpHeader(640, 480, false), Acad::eOk, 640, 480},
                      ImageCase{"top.bmp", cadtest::BmpHeader(33, 44, true), Acad::eOk, 33, 44},
                      ImageCase{"a.jpg", cadtest::JpegHeader(1024, 768), Acad::eOk, 1024, 768},
                      ImageCase{"missing.png", "", Acad::eFileNotFound, 0, 0},
                      ImageCase{"text.png", "not an image at all", Acad::eInvalidImageFile, 0, 0},
                      ImageCase{"cut.jpg", cadtest::JpegHeader(10, 10).substr(0, 12), Acad::eInvalidImageFile, 0, 0},
                      // The most negative height has no upright counterpart.
                      ImageCase{"tall.bmp", cadtest::BmpHeader(10, INT32_MIN, false), Acad::eInvalidImageFile, 0, 0}),
    [](const ::testing::TestParamInfo<ImageCase>& info) { return gmtest::TestName(info.param.file); });

TEST(ImageDef, RelativePathsAreTakenFromTheDrawingsFolder) {
  cadtest::WorkingDrawing drawing;
  const std::string folder = gmtest::ScratchFolder();
  std::filesystem::create_directories(folder + "/pics");
  gmtest::WriteFileBytes(folder + "/pics/p.png", cadtest::TinyPng(2, 9));
  // This first save gives the drawing its folder; the relative path below can be resolved only
  // after it.
  ASSERT_EQ(drawing.db()->saveAs(cadtest::U16(folder + "/d.dxf").c_str()), Acad::eOk);
  AcDbObjectId dictId;
  ASSERT_EQ(AcDbRasterImageDef::createImageDictionary(drawing.db(), dictId), Acad::eOk);
  EXPECT_EQ(AcDbRasterImageDef::imageDictionary(drawing.db()), dictId);
  AcDbDictionary* pDict = nullptr;
  ASSERT_EQ(acdbOpenObject(pDict, dictId, AcDb::kForWrite), Acad::eOk);
  auto* pDef = new AcDbRasterImageDef;
  AcDbObjectId defId;
  // The definition stays open after it is added, so the source can still be set through the same
  // pointer when the dictionary is closed.
  ASSERT_EQ(pDict->setAt(u"p", pDef, defId), Acad::eOk);
  pDict->close();
  // A backslash path must load here as well. The later save has to write it with a forward slash.
  pDef->setSourceFileName(u"pics\\p.png");
  EXPECT_EQ(pDef->load(), Acad::eOk);
  EXPECT_EQ(pDef->size().y, 9);
  pDef->close();
  // Saved, the file name is a path of this system, for other programs to find the file.
  ASSERT_EQ(drawing.db()->saveAs(cadtest::U16(folder + "/d.dxf").c_str()), Acad::eOk);
  const std::string dxf = gmtest::ReadFileBytes(folder + "/d.dxf");
  // The two searches belong together: one proves the converted path is there, the other that the
  // backslash form did not remain beside it.
  EXPECT_NE(dxf.find("pics/p.png"), std::string::npos);
  EXPECT_EQ(dxf.find("pics\\p.png"), std::string::npos);
}

// Four lines in model space and their draw order table, open for write during the test. Orders are
// compared as positions in m_ids, so expectations do not depend on actual object IDs.
class DrawOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 4; ++i) m_ids.append(cadtest::AddToModelSpace(m_drawing.db(), new AcDbLine));
    AcDbBlockTableRecord* pSpace = nullptr;
    ASSERT_EQ(acdbOpenObject(pSpace, m_drawing.db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    // The last argument asks for the table to be created if the block has none. The block can be
    // closed afterwards while the table stays open until TearDown.
    ASSERT_EQ(pSpace->getSortentsTable(m_pTable, AcDb::kForWrite, true), Acad::eOk);
    pSpace->close();
  }
  void TearDown() override { m_pTable->close(); }
  // The draw order as indexes of m_ids, bottom first.
  std::vector<int> order() {
    AcDbObjectIdArray ids;
    m_pTable->getFullDrawOrder(ids);
    std::vector<int> out;
    for (const AcDbObjectId& id : ids) out.push_back(m_ids.find(id));
    return out;
  }
  // Keeps the order of the given indexes, so a test can pass entities in an order other than their
  // draw order.
  AcDbObjectIdArray pick(std::initializer_list<int> indexes) {
    AcDbObjectIdArray ids;
    for (int i : indexes) ids.append(m_ids[i]);
    return ids;
  }

  cadtest::WorkingDrawing m_drawing;
  AcDbObjectIdArray m_ids;
  AcDbSortentsTable* m_pTable = nullptr;
};

// The steps build on each other: every expected order starts from the one before it.
TEST_F(DrawOrder, MovesKeepTheRelativeOrderOfTheMovedEntities) {
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3}));
  // Passed as 1, 0, but 0 lay below 1 and must stay below it on top.
  ASSERT_EQ(m_pTable->moveToTop(pick({1, 0})), Acad::eOk);
  EXPECT_EQ(order(), (std::vector<int>{2, 3, 0, 1}));
  ASSERT_EQ(m_pTable->moveToBottom(pick({1})), Acad::eOk);
  EXPECT_EQ(order(), (std::vector<int>{1, 2, 3, 0}));
  ASSERT_EQ(m_pTable->moveAbove(pick({1}), m_ids[3]), Acad::eOk);
  EXPECT_EQ(order(), (std::vector<int>{2, 3, 1, 0}));
  ASSERT_EQ(m_pTable->moveBelow(pick({0}), m_ids[2]), Acad::eOk);
  EXPECT_EQ(order(), (std::vector<int>{0, 2, 3, 1}));
  // Just the two named lines trade places; 2 and 3 between them keep theirs.
  ASSERT_EQ(m_pTable->swapOrder(m_ids[0], m_ids[1]), Acad::eOk);
  EXPECT_EQ(order(), (std::vector<int>{1, 2, 3, 0}));
  // An entity added later lies on top.
  m_ids.append(cadtest::AddToModelSpace(m_drawing.db(), new AcDbLine));
  // The new line was appended to m_ids as index 4, which lets order() name it. The table was
  // already open when the line was added, so the full order must take in entities that were never
  // moved.
  EXPECT_EQ(order().back(), 4);
}

// A layer's ID serves as an object that model space does not hold. The refused call must leave the
// order as it was.
TEST_F(DrawOrder, EntitiesOfOtherBlocksAreRefused) {
  AcDbObjectIdArray foreign;
  foreign.append(m_drawing.db()->layerZero());
  EXPECT_EQ(m_pTable->moveToTop(foreign), Acad::eInvalidInput);
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
