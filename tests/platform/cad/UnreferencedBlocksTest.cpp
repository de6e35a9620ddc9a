// Saving leaves out anonymous blocks that nothing refers to, as CAD hosts do (each update
// of a linked table leaves its old block behind), and keeps every block that something
// refers to, in whatever way; an export (dxfOut) writes every block.
#include <dbxrecrd.h>
#include <gm/Utf.h>
#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CadTestSupport.h"

namespace {

using cadtest::U16;

// A new block (a name ending with "*" is made anonymous) holding one line; the line's id
// in pLineId.
AcDbObjectId AddBlock(AcDbDatabase* pDb, const ACHAR* name, AcDbObjectId* pLineId = nullptr) {
  AcDbBlockTable* pTable = nullptr;
  EXPECT_EQ(pDb->getBlockTable(pTable, AcDb::kForWrite), Acad::eOk);
  auto* pBlock = new AcDbBlockTableRecord;
  pBlock->setName(name);
  AcDbObjectId blockId;
  EXPECT_EQ(pTable->add(blockId, pBlock), Acad::eOk);
  pTable->close();
  auto* pLine = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
  AcDbObjectId lineId;
  EXPECT_EQ(pBlock->appendAcDbEntity(lineId, pLine), Acad::eOk);
  pLine->close();
  pBlock->close();
  if (pLineId) *pLineId = lineId;
  return blockId;
}

// A reference to the block, placed in the space or block given.
void AddReference(AcDbObjectId ownerId, AcDbObjectId blockId) {
  AcDbBlockTableRecord* pOwner = nullptr;
  ASSERT_EQ(acdbOpenObject(pOwner, ownerId, AcDb::kForWrite), Acad::eOk);
  auto* pReference = new AcDbBlockReference(AcGePoint3d(5, 5, 0), blockId);
  AcDbObjectId id;
  EXPECT_EQ(pOwner->appendAcDbEntity(id, pReference), Acad::eOk);
  pReference->close();
  pOwner->close();
}

// An xrecord of the named-object dictionary holding the chain.
void AddXrecord(AcDbDatabase* pDb, resbuf* pChain) {
  AcDbDictionary* pNamed = nullptr;
  ASSERT_EQ(pDb->getNamedObjectsDictionary(pNamed, AcDb::kForWrite), Acad::eOk);
  auto* pRecord = new AcDbXrecord;
  AcDbObjectId id;
  EXPECT_EQ(pNamed->setAt(u"GM_NOTES", pRecord, id), Acad::eOk);
  EXPECT_EQ(pRecord->setFromRbChain(*pChain), Acad::eOk);
  pRecord->close();
  pNamed->close();
  acutRelRb(pChain);
}

std::u16string HandleText(AcDbObjectId id) {
  ACHAR text[17] = {};
  id.handle().getIntoAsciiBuffer(text, 17);
  return text;
}

std::u16string NameOf(AcDbObjectId blockId) {
  AcDbBlockTableRecord* pBlock = nullptr;
  EXPECT_EQ(acdbOpenObject(pBlock, blockId, AcDb::kForRead), Acad::eOk);
  const ACHAR* name = nullptr;
  pBlock->getName(name);
  const std::u16string text = name;
  pBlock->close();
  return text;
}

// Whether the file holds the object of the handle.
bool FileHolds(const std::string& path, AcDbHandle handle) {
  AcDbDatabase read(false, false);
  EXPECT_EQ(read.readDwgFile(U16(path).c_str()), Acad::eOk) << gm::ToUtf8(read.dxfErrorText());
  AcDbObjectId id;
  return read.getAcDbObjectId(id, false, handle) == Acad::eOk && !id.isErased();
}

struct ReferenceCase {
  const char* name;
  const ACHAR* blockName;
  // Makes the drawing refer to the block (whose line is given) in one way.
  std::function<void(AcDbDatabase*, AcDbObjectId block, AcDbObjectId line)> refer;
  bool kept;
};

class SavedBlocks : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(SavedBlocks, AreThoseSomethingRefersTo) {
  const ReferenceCase& c = GetParam();
  cadtest::WorkingDrawing drawing;
  AcDbDatabase* pDb = drawing.db();
  AcDbObjectId lineId;
  const AcDbObjectId blockId = AddBlock(pDb, c.blockName, &lineId);
  c.refer(pDb, blockId, lineId);
  const std::string folder = gmtest::ScratchFolder();
  ASSERT_EQ(pDb->saveAs(U16(folder + "/saved.dxf").c_str()), Acad::eOk) << gm::ToUtf8(pDb->dxfErrorText());
  EXPECT_EQ(gmtest::CheckDxf(folder + "/saved.dxf"), "");
  EXPECT_EQ(c.kept, FileHolds(folder + "/saved.dxf", blockId.handle()));
  EXPECT_EQ(c.kept, FileHolds(folder + "/saved.dxf", lineId.handle())) << "a block's entities go with it";
  // The drawing in memory keeps the block; an export writes it.
  EXPECT_FALSE(blockId.isErased());
  ASSERT_EQ(pDb->dxfOut(U16(folder + "/exported.dxf").c_str()), Acad::eOk);
  EXPECT_TRUE(FileHolds(folder + "/exported.dxf", blockId.handle()));
}

resbuf* XDataHandle(AcDbObjectId id) {
  return acutBuildList(AcDb::kDxfRegAppName, u"GM_APP", AcDb::kDxfXdHandle, HandleText(id).c_str(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavedBlocks,
    ::testing::Values(
        ReferenceCase{"NothingRefersToIt", u"*U", [](AcDbDatabase*, AcDbObjectId, AcDbObjectId) {}, false},
        ReferenceCase{"ANamedBlockIsKept", u"PART", [](AcDbDatabase*, AcDbObjectId, AcDbObjectId) {}, true},
        ReferenceCase{"AReferenceInModelSpace", u"*U",
                      [](AcDbDatabase* pDb, AcDbObjectId block, AcDbObjectId) { AddReference(pDb->modelSpaceId(), block); },
                      true},
        ReferenceCase{"AReferenceInsideAReferencedBlock", u"*U",
                      [](AcDbDatabase* pDb, AcDbObjectId block, AcDbObjectId) {
                        const AcDbObjectId outer = AddBlock(pDb, u"*U");
                        AddReference(outer, block);
                        AddReference(pDb->modelSpaceId(), outer);
                      },
                      true},
        ReferenceCase{"AReferenceInsideABlockLeftOut", u"*U",
                      [](AcDbDatabase* pDb, AcDbObjectId block, AcDbObjectId) { AddReference(AddBlock(pDb, u"*U"), block); },
                      false},
        ReferenceCase{"BlocksReferringToEachOtherOnly", u"*U",
                      [](AcDbDatabase* pDb, AcDbObjectId block, AcDbObjectId) {
                        const AcDbObjectId other = AddBlock(pDb, u"*U");
                        AddReference(other, block);
                        AddReference(block, other);
                      },
                      false},
        ReferenceCase{"AHandleInExtendedData", u"*U",
                      [](AcDbDatabase* pDb, AcDbObjectId block, AcDbObjectId) {
                        cadtest::RegisterApp(pDb, u"GM_APP");
                        const AcDbObjectId line =
                            cadtest::AddToModelSpace(pDb, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0)));
                        resbuf* pXData = XDataHandle(block);
                        cadtest::AddXDataAndChunkRecord(line, pXData, u"GM_CHUNK", "x");
                        acutRelRb(pXData);
                      },
                      true},
        ReferenceCase{"AnIdInAnXrecord", u"*U",
                      [](AcDbDatabase* pDb, AcDbObjectId block, AcDbObjectId) {
                        resbuf* pChain = acutNewRb(340);
                        pChain->resval.rlname[0] = block.asOldId();
                        AddXrecord(pDb, pChain);
                      },
                      true},
        ReferenceCase{"ItsNameInAnXrecord", u"*U",
                      [](AcDbDatabase* pDb, AcDbObjectId block, AcDbObjectId) {
                        AddXrecord(pDb, acutBuildList(1, NameOf(block).c_str(), 0));
                      },
                      true}),
    [](const ::testing::TestParamInfo<ReferenceCase>& info) { return std::string(info.param.name); });

// A record of a type the host does not model keeps its groups as read: a handle among
// them still holds the block.
TEST(SavedBlocksOfOtherPrograms, AHandleInAnUnknownRecordKeepsTheBlock) {
  cadtest::WorkingDrawing drawing;
  AcDbDatabase* pDb = drawing.db();
  const AcDbObjectId blockId = AddBlock(pDb, u"*U");
  resbuf* pChain = acutNewRb(340);
  pChain->resval.rlname[0] = blockId.asOldId();
  AddXrecord(pDb, pChain);
  // The same record (the drawing's last object) under a type of another program.
  std::string text = cadtest::DxfText(pDb);
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"\nXRECORD\r\n", "\nGM_NOTE\r\n"},
                                 {"\nAcDbXrecord\r\n", "\nGmNote\r\n"}}) {
    const size_t at = text.rfind(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
  const std::string folder = gmtest::ScratchFolder();
  gmtest::WriteFileBytes(folder + "/other.dxf", text);
  AcDbDatabase read(false, false);
  ASSERT_EQ(read.readDwgFile(U16(folder + "/other.dxf").c_str()), Acad::eOk) << gm::ToUtf8(read.dxfErrorText());
  ASSERT_EQ(read.saveAs(U16(folder + "/saved.dxf").c_str()), Acad::eOk) << gm::ToUtf8(read.dxfErrorText());
  EXPECT_TRUE(FileHolds(folder + "/saved.dxf", blockId.handle()));
}

}  // namespace
