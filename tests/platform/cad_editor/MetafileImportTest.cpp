// The host's metafile import: a metafile becomes a block inserted at the point,
// scales and rotation asked for; a damaged one is refused and leaves nothing.
#include "EditorFixture.h"

#include <gm/Metafile.h>
#include <gm/Utf.h>
#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>

#include "../cad/MetafileFiles.h"

namespace edtest {
namespace {

class MetafileImport : public EditorTest {
 protected:
  // The import runs as a host command under the name WMFIN, so the tests reach it as a user or a
  // module would. TearDown takes it away again.
  void SetUp() override {
    EditorTest::SetUp();
    gm::cad::RegisterHostCommand(u"WMFIN", gm::cad::wmf::MetafileImportCommand);
  }
  void TearDown() override {
    gm::cad::RegisterHostCommand(u"WMFIN", nullptr);
    EditorTest::TearDown();
  }

  // The file name is fixed, so a second call in the same test would replace the first picture.
  std::u16string WriteMetafile(const std::string& bytes) {
    const std::string path = gmtest::ScratchFolder() + "/picture.wmf";
    gmtest::WriteFileBytes(path, bytes);
    return gm::FromUtf8(path);
  }

  // A new drawing already has blocks for its model and paper space, so the tests compare this
  // count with an earlier one instead of expecting a fixed number. The iterator belongs to the
  // caller and is deleted while the table is still open.
  int BlockCount() {
    AcDbBlockTable* pTable = nullptr;
    EXPECT_EQ(db()->getBlockTable(pTable, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableIterator* pIterator = nullptr;
    pTable->newIterator(pIterator);
    int count = 0;
    for (; !pIterator->done(); pIterator->step()) ++count;
    delete pIterator;
    pTable->close();
    return count;
  }

  // Only ids are collected, so no entity stays open and the caller can open each one in the mode
  // it needs.
  std::vector<AcDbObjectId> ModelSpace() {
    std::vector<AcDbObjectId> ids;
    AcDbBlockTableRecord* pSpace = nullptr;
    EXPECT_EQ(acdbOpenObject(pSpace, db()->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* pIterator = nullptr;
    pSpace->newIterator(pIterator);
    for (; !pIterator->done(); pIterator->step()) {
      AcDbObjectId id;
      pIterator->getEntityId(id);
      ids.push_back(id);
    }
    delete pIterator;
    pSpace->close();
    return ids;
  }
};

TEST_F(MetafileImport, InsertsTheMetafileAsABlock) {
  const std::u16string path = WriteMetafile(cadtest::SampleMetafile());
  const int blocks = BlockCount();
  // The answers are the file, the insertion point, the x scale, an empty line that makes the y
  // scale equal to x, and the rotation in degrees.
  Answer({path.c_str(), u"10,20", u"2", u"", u"90"});
  ASSERT_TRUE(gm::cad::RunCommand(u"WMFIN"));
  // The import adds one block definition, and model space gets a single reference to it instead of
  // the loose entities.
  EXPECT_EQ(BlockCount(), blocks + 1);
  const std::vector<AcDbObjectId> ids = ModelSpace();
  ASSERT_EQ(ids.size(), 1u);
  AcDbBlockReference* pReference = nullptr;
  ASSERT_EQ(acdbOpenObject(pReference, ids[0], AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(pReference->position().isEqualTo(AcGePoint3d(10, 20, 0)));
  EXPECT_DOUBLE_EQ(pReference->scaleFactors().sx, 2);
  EXPECT_DOUBLE_EQ(pReference->scaleFactors().sy, 2);
  // The 90 was typed in degrees and the reference holds radians, about 1.5708. The tolerance
  // allows for rounding in the conversion and in the constant.
  EXPECT_NEAR(pReference->rotation(), 3.14159265358979 / 2, 1e-12);
  AcDbBlockTableRecord* pBlock = nullptr;
  ASSERT_EQ(acdbOpenObject(pBlock, pReference->blockTableRecord(), AcDb::kForRead), Acad::eOk);
  const ACHAR* name = nullptr;
  pBlock->getName(name);
  EXPECT_EQ(std::u16string(name), u"WMF0");
  int lines = 0, ellipses = 0, hatches = 0, texts = 0;
  AcDbBlockTableRecordIterator* pIterator = nullptr;
  pBlock->newIterator(pIterator);
  for (; !pIterator->done(); pIterator->step()) {
    AcDbEntity* pEntity = nullptr;
    pIterator->getEntity(pEntity);
    // cast gives null for an object of another class, so each comparison adds 0 or 1. The four
    // classes do not derive from one another, so an entity is counted at most once.
    lines += AcDbPolyline::cast(pEntity) != nullptr;
    ellipses += AcDbEllipse::cast(pEntity) != nullptr;
    hatches += AcDbHatch::cast(pEntity) != nullptr;
    texts += AcDbText::cast(pEntity) != nullptr;
    // getEntity opened the entity, so each one is closed before the iterator moves on.
    pEntity->close();
  }
  delete pIterator;
  pBlock->close();
  pReference->close();
  // Polylines of the straight runs, arcs of the round shapes, the fills and the two texts.
  EXPECT_EQ(lines, 14);
  EXPECT_EQ(ellipses, 8);
  EXPECT_EQ(hatches, 8);
  EXPECT_EQ(texts, 2);

  // The drawing is also written out and checked as a file, since entities that look right in
  // memory could still give a faulty DXF.
  const std::string dxf = gmtest::ScratchFolder() + "/wmf.dxf";
  ASSERT_EQ(db()->saveAs(gm::FromUtf8(dxf).c_str()), Acad::eOk);
  EXPECT_EQ(gmtest::CheckDxf(dxf), "");
}

// Each block was named by trying WMF0, WMF1, ... against the whole table: many metafile
// objects took time growing with the cube of their number.
TEST_F(MetafileImport, BlocksAreNamedOnFromTheLastNumberPassingOverNamesTaken) {
  const std::string bytes = cadtest::SampleMetafile();
  gm::cad::wmf::Picture picture;
  std::string error;
  // The file is parsed once, and all the blocks below are made from the same picture.
  ASSERT_TRUE(gm::cad::wmf::ReadMetafile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), picture, error))
      << error;
  auto nameOf = [](AcDbObjectId blockId) {
    AcDbBlockTableRecord* pBlock = nullptr;
    EXPECT_EQ(acdbOpenObject(pBlock, blockId, AcDb::kForRead), Acad::eOk);
    const ACHAR* name = nullptr;
    pBlock->getName(name);
    // The name is copied before the block is closed, so the result does not depend on the record
    // staying open.
    const std::string text = gm::ToUtf8(name);
    pBlock->close();
    return text;
  };
  // Makes the definition alone, without the command, its prompts or a reference in model space.
  auto import = [&] {
    AcDbObjectId blockId;
    EXPECT_EQ(gm::cad::wmf::MakeMetafileBlock(db(), picture, blockId), Acad::eOk);
    return blockId;
  };
  const AcDbObjectId first = import();
  EXPECT_EQ(nameOf(first), "WMF0");
  // A block a user named WMF1 stays his.
  AcDbBlockTable* pTable = nullptr;
  ASSERT_EQ(db()->getBlockTable(pTable, AcDb::kForWrite), Acad::eOk);
  auto* pOwn = new AcDbBlockTableRecord;
  // Block names ignore case, so wmf1 occupies WMF1. The numbering goes from WMF0 past it to WMF2
  // and then WMF3.
  pOwn->setName(u"wmf1");
  ASSERT_EQ(pTable->add(pOwn), Acad::eOk);
  // The table owns the record once it is added, so it is closed and not deleted.
  pOwn->close();
  pTable->close();
  EXPECT_EQ(nameOf(import()), "WMF2");
  EXPECT_EQ(nameOf(import()), "WMF3");
}

TEST_F(MetafileImport, ADamagedMetafileIsRefusedWithOneLineAndLeavesNothing) {
  const std::string good = cadtest::SampleMetafile();
  // Cutting 40 bytes off the end leaves the start readable, so the reader gets as far as record 29
  // before it finds that the data is too short.
  const std::u16string path = WriteMetafile(good.substr(0, good.size() - 40));
  const int blocks = BlockCount();
  TakeOutput();
  const ads_point origin = {0, 0, 0};
  // The answers after the file are dropped, not run as commands.
  EXPECT_EQ(acedCommandS(RTSTR, u"_.WMFIN", RTSTR, path.c_str(), RT3DPOINT, origin, RTREAL, 1.0, RTREAL, 1.0, RTREAL,
                         0.0, RTNONE),
            RTCAN);
  const std::u16string output = TakeOutput();
  EXPECT_NE(output.find(u"\nCannot import " + path + u": record 29 (function 0x0521) runs past the end of the file."),
            std::u16string::npos)
      << Narrow(output);
  // Had the point, the scales or the rotation been left in the input, the prompt would have taken
  // them for command names and complained.
  EXPECT_EQ(output.find(u"Unknown command"), std::u16string::npos) << Narrow(output);
  // The import must not leave a partly filled block behind in the table.
  EXPECT_EQ(BlockCount(), blocks);
  EXPECT_TRUE(ModelSpace().empty());
}

TEST_F(MetafileImport, CancellingTheInsertionRemovesTheBlock) {
  const std::u16string path = WriteMetafile(cadtest::SampleMetafile());
  const int blocks = BlockCount();
  // The ^C answers the first scale prompt, after the file has been read and the point given. The
  // block made for the insertion has to be taken out again.
  Answer({path.c_str(), u"0,0", u"^C"});
  // True even though the command was cancelled: the result does not tell whether the import
  // succeeded, so the tests look at the drawing or the output.
  ASSERT_TRUE(gm::cad::RunCommand(u"WMFIN"));
  EXPECT_EQ(BlockCount(), blocks);
  EXPECT_TRUE(ModelSpace().empty());
}

TEST_F(MetafileImport, AMissingFileIsReported) {
  // The file name is the only answer given, so the message has to come before any question about
  // the insertion.
  Answer({u"/nowhere/picture.wmf"});
  ASSERT_TRUE(gm::cad::RunCommand(u"WMFIN"));
  EXPECT_NE(TakeOutput().find(u"Cannot open the metafile /nowhere/picture.wmf."), std::u16string::npos);
}

}  // namespace
}  // namespace edtest
