// Pieces of the update road: which references of a selection it takes, and the
// picture definitions of a table, unloaded while its table is read and loaded again.
#include <GMUtiAcadLink.h>
#include <UtiFunc.h>
#include <dbents.h>
#include <dbdict.h>
#include <imgdef.h>
#include <imgent.h>
#include <gmtest/Fixture.h>

#include "CSelectionSet.h"
#include "HandOverFixture.h"
#include "xlslinkinfo.h"

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

using handovertest::HandOverTest;

CString W(const std::string& text) { return CString(gm::FromUtf8(text).c_str()); }

class UpdateRoadsTest : public HandOverTest {
 protected:
  // A block reference in model space to a new block that carries the link, or no link.
  static AcDbObjectId AddTable(const xlslinkinfo* pLink) {
    AcDbObjectId blockId;
    EXPECT_EQ(CUtiFunc::CreateAnonymousBlock(blockId), Acad::eOk);
    // A null link leaves a plain block, which gives the selection a block reference that is no
    // table.
    if (pLink) {
      AcDbBlockTableRecord* pBlock = nullptr;
      EXPECT_EQ(acdbOpenObject(pBlock, blockId, AcDb::kForWrite), Acad::eOk);
      EXPECT_TRUE(WriteTableLink(pBlock, *pLink));
      // The block is open for writing and has to be closed before the reference to it is added and
      // other code opens it.
      pBlock->close();
    }
    return CUtiFunc::AppendEntityById(new AcDbBlockReference(AcGePoint3d::kOrigin, blockId));
  }

  // A workbook file whose modification time is the given whole second.
  std::string Workbook(const std::string& name, time_t seconds) {
    const std::string path = m_dir + "/" + name;
    gmtest::WriteFileBytes(path, "PK");
    // The first entry is the access time, the second the modification time. The nanoseconds are
    // zero so that the file time can equal a link date made from the same whole second.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    EXPECT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));
    return path;
  }

  static xlslinkinfo Link(const CString& strPath, time_t linked) {
    xlslinkinfo link;
    link.WorkbookPath = strPath;
    link.Worksheet = _T("Sheet1");
    link.Range = _T("$A$1:$B$2");
    link.LinkDate = COleDateTime(linked);
    return link;
  }

  // Set when the fixture is constructed, hence before SetUp, where the derived fixture already
  // writes its pictures into it.
  std::string m_dir = gmtest::ScratchFolder();
};

TEST_F(UpdateRoadsTest, TheUpdateTakesTheLinkedTablesTheCheckKeepsInSelectionOrder) {
  const time_t stamp = 1773500966;
  // The link is 3600 seconds older than the file, so the workbook counts as changed. The next one
  // carries the file's own time and counts as unchanged.
  const xlslinkinfo changed = Link(W(Workbook("changed.xlsx", stamp)), stamp - 3600);
  const xlslinkinfo same = Link(W(Workbook("same.xlsx", stamp)), stamp);
  // The "?" at the end of the path marks the embedded table; no file is made for it.
  const xlslinkinfo embedded = Link(_T("/b/t.xlsx?"), stamp);
  const AcDbObjectId first = AddTable(&changed);
  AddTable(nullptr);
  const AcDbObjectId unchanged = AddTable(&same);
  AddTable(&embedded);
  const AcDbObjectId last = AddTable(&changed);
  CUtiFunc::AppendEntityById(new AcDbLine(AcGePoint3d::kOrigin, AcGePoint3d(1, 1, 0)));

  struct Case {
    const ACHAR* pszMode;
    std::vector<AcDbObjectId> taken;
  };
  // Mode "X" drops the table whose workbook is unchanged; a null mode keeps it. The reference
  // without a link and the embedded table are left out in both.
  for (const Case& c : {Case{_T("X"), {first, last}}, Case{nullptr, {first, unchanged, last}}}) {
    CSelectionSet selection;
    ASSERT_EQ(RTNORM, selection.SelectTables(_T("X")));
    // Five block references: two changed, one without a link, one unchanged, one embedded. The
    // selection itself does not sort out the unlinked ones.
    ASSERT_EQ(5, selection.Length()) << "the line is not selected";
    // Cleared here, so the message about the embedded table must come from this call and not from
    // the previous turn.
    CommandLine().clear();
    EXPECT_EQ(c.taken, FilterTablesForUpdate(selection, c.pszMode)) << (c.pszMode ? "X" : "user's selection");
    EXPECT_NE(std::string::npos, CommandLine().find("Embedded Gridmere. Skip.")) << CommandLine();
  }
}

// A 2 x 2 picture: a bitmap's headers are all the definition reads.
std::string TinyBitmap() {
  std::string bmp = "BM";
  auto le32 = [&bmp](uint32_t v) {
    // Least significant byte first, as the bitmap format wants it: 54 becomes 36 00 00 00.
    for (int i = 0; i < 4; ++i) bmp += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  // In order: file size, reserved, offset of the pixels, size of the info header, width, height.
  // The text ends up 2 + 24 + 4 + 24 = 54 bytes long, so the file stops where the pixels would
  // begin.
  for (uint32_t v : {54u, 0u, 54u, 40u, 2u, 2u}) le32(v);
  // The length is given because the literal holds zero bytes and would otherwise end after the
  // first character.
  bmp += std::string("\x01\x00\x18\x00", 4);  // one plane, 24 bits
  bmp += std::string(24, '\0');
  return bmp;
}

class PictureDefinitions : public UpdateRoadsTest {
 protected:
  void SetUp() override {
    UpdateRoadsTest::SetUp();
    AcDbObjectId dictId;
    ASSERT_EQ(AcDbRasterImageDef::createImageDictionary(Db(), dictId), Acad::eOk);
    ASSERT_EQ(CUtiFunc::CreateAnonymousBlock(m_blockId), Acad::eOk);
    for (int i = 0; i < 2; ++i) {
      const std::string path = m_dir + "/p" + std::to_string(i) + ".bmp";
      gmtest::WriteFileBytes(path, TinyBitmap());
      AcDbDictionary* pDict = nullptr;
      ASSERT_EQ(acdbOpenObject(pDict, dictId, AcDb::kForWrite), Acad::eOk);
      auto* pDef = new AcDbRasterImageDef;
      // setAt gives the definition its id, which the image needs below, and leaves it open; it is
      // closed only after its file is set and loaded.
      ASSERT_EQ(pDict->setAt(gm::FromUtf8("p" + std::to_string(i)).c_str(), pDef, m_defIds[i]), Acad::eOk);
      pDict->close();
      pDef->setSourceFileName(W(path));
      ASSERT_EQ(pDef->load(), Acad::eOk);
      pDef->close();
      auto* pImage = new AcDbRasterImage;
      pImage->setImageDefId(m_defIds[i]);
      // The first picture in model space, the second in the table's block.
      m_imageIds[i] = CUtiFunc::AppendEntityById(pImage, i == 0 ? AcDbObjectId::kNull : m_blockId);
      ASSERT_FALSE(m_imageIds[i].isNull());
    }
    // An entity that is no picture, lying in the same block as the second one: both ways of naming
    // pictures have to pass over it.
    m_lineId = CUtiFunc::AppendEntityById(new AcDbLine(AcGePoint3d::kOrigin, AcGePoint3d(1, 0, 0)), m_blockId);
  }

  // Looks at the definitions, not the images, in the order of m_defIds; element 0 is the picture
  // in model space.
  std::vector<bool> Loaded() const {
    std::vector<bool> loaded;
    for (const AcDbObjectId& defId : m_defIds) {
      AcDbRasterImageDef* pDef = nullptr;
      EXPECT_EQ(acdbOpenObject(pDef, defId, AcDb::kForRead), Acad::eOk);
      loaded.push_back(pDef->isLoaded());
      pDef->close();
    }
    return loaded;
  }

  AcDbObjectId m_blockId;
  AcDbObjectId m_defIds[2];
  AcDbObjectId m_imageIds[2];
  AcDbObjectId m_lineId;
};

TEST_F(PictureDefinitions, AreUnloadedAndLoadedForTheEntitiesOrTheBlockGiven) {
  AcDbObjectIdArray firstAndLine;
  firstAndLine.append(m_imageIds[0]);
  firstAndLine.append(m_lineId);
  AcDbObjectIdArray both;
  both.append(m_imageIds[1]);
  both.append(m_imageIds[0]);
  struct Step {
    const char* what;
    std::function<void()> run;
    // The state of both definitions after this step. The steps build on each other, so their order
    // matters.
    std::vector<bool> loaded;
  };
  // Both start loaded. The empty list asks for loading while the first is unloaded, so taking
  // "nothing" for "all" would turn {false, true} into {true, true}. The block step then changes
  // only the second, and the last step names the pictures in reverse order.
  const Step steps[] = {
      {"the first picture unloaded, the line passed over", [&] { SetImagesLoaded(firstAndLine, false); },
       {false, true}},
      {"nothing given", [&] { SetImagesLoaded(AcDbObjectIdArray(), true); }, {false, true}},
      {"the block's picture", [&] { SetBlockImagesLoaded(m_blockId, false); }, {false, false}},
      {"both loaded again", [&] { SetImagesLoaded(both, true); }, {true, true}},
  };
  for (const Step& step : steps) {
    step.run();
    EXPECT_EQ(step.loaded, Loaded()) << step.what;
  }
}

}  // namespace
