// The host's open and close rules for database objects.
#include <gtest/gtest.h>

#include "CadTestSupport.h"

namespace {

enum class Prior { kNone, kRead, kTwoReads, kWrite, kNotify };

struct OpenCase {
  const char* name;
  Prior prior;
  AcDb::OpenMode mode;
  Acad::ErrorStatus expected;
};

class OpenRules : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenRules, SecondOpenFollowsTheHostsRules) {
  const OpenCase& c = GetParam();
  cadtest::WorkingDrawing drawing;
  const AcDbObjectId id = cadtest::AddToModelSpace(drawing.db(), new AcDbLine(AcGePoint3d(), AcGePoint3d(1, 1, 0)));
  std::vector<AcDbObject*> opened;
  auto open = [&](AcDb::OpenMode mode) {
    AcDbObject* p = nullptr;
    ASSERT_EQ(acdbOpenObject(p, id, mode), Acad::eOk);
    opened.push_back(p);
  };
  if (c.prior == Prior::kRead) open(AcDb::kForRead);
  if (c.prior == Prior::kTwoReads) {
    open(AcDb::kForRead);
    open(AcDb::kForRead);
  }
  if (c.prior == Prior::kWrite) open(AcDb::kForWrite);
  if (c.prior == Prior::kNotify) open(AcDb::kForNotify);
  AcDbObject* pObj = nullptr;
  EXPECT_EQ(acdbOpenObject(pObj, id, c.mode), c.expected);
  if (c.expected == Acad::eOk) {
    ASSERT_NE(pObj, nullptr);
    EXPECT_EQ(pObj->close(), Acad::eOk);
  } else {
    EXPECT_EQ(pObj, nullptr);
  }
  for (AcDbObject* p : opened) EXPECT_EQ(p->close(), Acad::eOk);
  // Closed again: any open works.
  ASSERT_EQ(acdbOpenObject(pObj, id, AcDb::kForWrite), Acad::eOk);
  pObj->close();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenRules,
    ::testing::Values(OpenCase{"ReadWhenClosed", Prior::kNone, AcDb::kForRead, Acad::eOk},
                      OpenCase{"WriteWhenClosed", Prior::kNone, AcDb::kForWrite, Acad::eOk},
                      OpenCase{"ReadBesideReader", Prior::kRead, AcDb::kForRead, Acad::eOk},
                      OpenCase{"WriteBesideReader", Prior::kRead, AcDb::kForWrite, Acad::eWasOpenedForRead},
                      OpenCase{"ReadBesideWriter", Prior::kWrite, AcDb::kForRead, Acad::eWasOpenedForWrite},
                      OpenCase{"WriteBesideWriter", Prior::kWrite, AcDb::kForWrite, Acad::eWasOpenedForWrite},
                      OpenCase{"NotifyBesideWriter", Prior::kWrite, AcDb::kForNotify, Acad::eOk},
                      OpenCase{"NotifyBesideNotify", Prior::kNotify, AcDb::kForNotify, Acad::eWasOpenedForNotify},
                      OpenCase{"WriteBesideNotify", Prior::kNotify, AcDb::kForWrite, Acad::eWasOpenedForNotify},
                      OpenCase{"ReadBesideTwoReaders", Prior::kTwoReads, AcDb::kForRead, Acad::eOk}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST(OpenClose, UpgradeAndDowngrade) {
  cadtest::WorkingDrawing drawing;
  const AcDbObjectId id = cadtest::AddToModelSpace(drawing.db(), new AcDbLine);
  AcDbLine* pLine = nullptr;
  ASSERT_EQ(acdbOpenObject(pLine, id, AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(pLine->isWriteEnabled());
  // A change needs write access: refused, nothing changes.
  EXPECT_EQ(pLine->setStartPoint(AcGePoint3d(5, 5, 5)), Acad::eNotOpenForWrite);
  EXPECT_EQ(pLine->startPoint(), AcGePoint3d::kOrigin);
  AcDbLine* pSecond = nullptr;
  ASSERT_EQ(acdbOpenObject(pSecond, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(pLine->upgradeOpen(), Acad::eHadMultipleReaders);
  pSecond->close();
  EXPECT_EQ(pLine->upgradeOpen(), Acad::eOk);
  EXPECT_TRUE(pLine->isWriteEnabled());
  // Upgrading an object already open for write says so, and it stays writable.
  EXPECT_EQ(pLine->upgradeOpen(), Acad::eWasOpenedForWrite);
  EXPECT_EQ(pLine->setStartPoint(AcGePoint3d(5, 5, 5)), Acad::eOk);
  EXPECT_EQ(pLine->downgradeOpen(), Acad::eOk);
  EXPECT_EQ(pLine->downgradeOpen(), Acad::eNotOpenForWrite);
  EXPECT_EQ(pLine->close(), Acad::eOk);
}

TEST(OpenClose, ErasedObjectsOpenOnlyWhenAskedFor) {
  cadtest::WorkingDrawing drawing;
  const AcDbObjectId id = cadtest::AddToModelSpace(drawing.db(), new AcDbLine);
  AcDbObject* pObj = nullptr;
  ASSERT_EQ(acdbOpenObject(pObj, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(pObj->erase(), Acad::eOk);
  EXPECT_EQ(pObj->erase(), Acad::eWasErased);
  pObj->close();
  EXPECT_TRUE(id.isErased());
  EXPECT_EQ(acdbOpenObject(pObj, id, AcDb::kForRead), Acad::eWasErased);
  ASSERT_EQ(acdbOpenObject(pObj, id, AcDb::kForWrite, true), Acad::eOk);
  EXPECT_EQ(pObj->erase(false), Acad::eOk);
  pObj->close();
  EXPECT_EQ(acdbOpenObject(pObj, id, AcDb::kForRead), Acad::eOk);
  pObj->close();
}

TEST(OpenClose, WrongKindNullIdAndNewObjects) {
  cadtest::WorkingDrawing drawing;
  const AcDbObjectId lineId = cadtest::AddToModelSpace(drawing.db(), new AcDbLine);
  AcDbCircle* pCircle = nullptr;
  EXPECT_EQ(acdbOpenObject(pCircle, lineId, AcDb::kForRead), Acad::eNotThatKindOfClass);
  // The refused open left nothing open.
  AcDbObject* pObj = nullptr;
  ASSERT_EQ(acdbOpenObject(pObj, lineId, AcDb::kForWrite), Acad::eOk);
  pObj->close();
  AcDbEntity* pEntity = nullptr;
  EXPECT_EQ(acdbOpenAcDbEntity(pEntity, drawing.db()->layerZero(), AcDb::kForRead), Acad::eNotAnEntity);
  EXPECT_EQ(acdbOpenObject(pObj, AcDbObjectId::kNull, AcDb::kForRead), Acad::eNullObjectId);
  // A new object is open for write until it is in a database and closed; it cannot be closed before.
  AcDbLine line;
  EXPECT_TRUE(line.isWriteEnabled());
  EXPECT_EQ(line.close(), Acad::eNotInDatabase);
}

TEST(OpenClose, AppendingLeavesTheEntityOpenForWrite) {
  cadtest::WorkingDrawing drawing;
  AcDbBlockTableRecord* pSpace = nullptr;
  ASSERT_EQ(acdbOpenObject(pSpace, drawing.db()->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  auto* pLine = new AcDbLine;
  EXPECT_EQ(pSpace->appendAcDbEntity(pLine), Acad::eNotOpenForWrite);
  ASSERT_EQ(pSpace->upgradeOpen(), Acad::eOk);
  AcDbObjectId id;
  ASSERT_EQ(pSpace->appendAcDbEntity(id, pLine), Acad::eOk);
  EXPECT_EQ(pSpace->appendAcDbEntity(id, pLine), Acad::eAlreadyInDb);
  pSpace->close();
  AcDbObject* pObj = nullptr;
  EXPECT_EQ(acdbOpenObject(pObj, id, AcDb::kForRead), Acad::eWasOpenedForWrite);
  EXPECT_EQ(pLine->layerId(), drawing.db()->clayer());
  EXPECT_EQ(pLine->close(), Acad::eOk);
}

TEST(ErrorStatusText, IsTheEnumeratorsName) {
  EXPECT_EQ(std::u16string(acadErrorStatusText(Acad::eWasOpenedForWrite)), u"eWasOpenedForWrite");
  EXPECT_EQ(std::u16string(acadErrorStatusText(Acad::eOk)), u"eOk");
  EXPECT_EQ(std::u16string(acadErrorStatusText(static_cast<Acad::ErrorStatus>(9999))), u"eUnknownErrorStatus");
  // The values the system compares as numbers.
  EXPECT_EQ(static_cast<int>(Acad::eInvalidInput), 3);
  EXPECT_EQ(static_cast<int>(Acad::eNullObjectId), 16);
  EXPECT_EQ(static_cast<int>(Acad::eWrongObjectType), 34);
  EXPECT_EQ(static_cast<int>(Acad::eWrongDatabase), 35);
  EXPECT_EQ(static_cast<int>(Acad::eDuplicateRecordName), 95);
}

TEST(HostApplicationServices, ReportsRelease24AndKeepsTheWorkingDatabase) {
  EXPECT_EQ(acdbHostApplicationServices()->releaseMajorVersion(), 24);
  EXPECT_EQ(acdbHostApplicationServices()->releaseMinorVersion(), 0);
  {
    cadtest::WorkingDrawing drawing;
    EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), drawing.db());
  }
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), nullptr);
}

}  // namespace
