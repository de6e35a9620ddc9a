// The host's open and close rules for database objects.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "CadTestSupport.h"

namespace {

// Opens, upgrades, erases and appends objects in a fresh drawing and checks the status each step
// returns. A table of cases pairs the opens already held on a line with one more open, and single
// tests then follow an object through its life: from new, through being appended, to erased and
// restored. Throughout, every successful open is matched by a close, because an object left open
// changes the answer to the next open. The last tests cover which entities a drawing accepts, the
// texts and numbers of the status codes, and the host's working database.
enum class Prior { kNone, kRead, kTwoReads, kWrite, kNotify };

// A row of the table: with prior already held on the line, an open in mode must return expected.
// The name becomes part of the test's name, so it must be unique and made of letters and digits.
struct OpenCase {
  const char* name;
  Prior prior;
  AcDb::OpenMode mode;
  Acad::ErrorStatus expected;
};

class OpenRules : public ::testing::TestWithParam<OpenCase> {};

// Sets up the prior opens, tries one more, then closes everything and opens for write. That last
// open fails if any earlier open was left uncounted or unclosed.
TEST_P(OpenRules, SecondOpenFollowsTheHostsRules) {
  const OpenCase& c = GetParam();
  cadtest::WorkingDrawing drawing;
  const AcDbObjectId id = cadtest::AddToModelSpace(drawing.db(), new AcDbLine(AcGePoint3d(), AcGePoint3d(1, 1, 0)));
  std::vector<AcDbObject*> opened;
  // The ASSERT leaves only this lambda. Should a prior open fail, nothing is added to opened and
  // the test goes on to its own checks.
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
    // A refused open must also set the pointer to null, so a caller cannot go on with an object it
    // does not hold.
    EXPECT_EQ(pObj, nullptr);
  }
  // One close for each open: two readers need two closes, even though both opens concern the same
  // object.
  for (AcDbObject* p : opened) EXPECT_EQ(p->close(), Acad::eOk);
  // Closed again: any open works.
  ASSERT_EQ(acdbOpenObject(pObj, id, AcDb::kForWrite), Acad::eOk);
  pObj->close();
}

// The rules are not symmetric. An open for notify is granted beside a writer, yet a writer is
// refused beside a notify open, so the order of the two matters. A refusal names the open that
// stands in the way, not the one asked for.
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
  // An upgrade needs the caller to be the only reader. It is refused while pSecond is open and
  // succeeds on the same pointer once that is closed.
  EXPECT_EQ(pLine->upgradeOpen(), Acad::eHadMultipleReaders);
  pSecond->close();
  EXPECT_EQ(pLine->upgradeOpen(), Acad::eOk);
  EXPECT_TRUE(pLine->isWriteEnabled());
  // Upgrading an object already open for write says so, and it stays writable.
  EXPECT_EQ(pLine->upgradeOpen(), Acad::eWasOpenedForWrite);
  EXPECT_EQ(pLine->setStartPoint(AcGePoint3d(5, 5, 5)), Acad::eOk);
  // Upgrades do not add up: after the second, refused upgrade a single downgrade still returns the
  // object to read, and the next downgrade finds no write access to give up.
  EXPECT_EQ(pLine->downgradeOpen(), Acad::eOk);
  EXPECT_EQ(pLine->downgradeOpen(), Acad::eNotOpenForWrite);
  EXPECT_EQ(pLine->close(), Acad::eOk);
}

TEST(OpenClose, ErasedObjectsOpenOnlyWhenAskedFor) {
  cadtest::WorkingDrawing drawing;
  const AcDbObjectId id = cadtest::AddToModelSpace(drawing.db(), new AcDbLine);
  AcDbObject* pObj = nullptr;
  ASSERT_EQ(acdbOpenObject(pObj, id, AcDb::kForWrite), Acad::eOk);
  // Erasing marks the object but does not close it, so the close below is still needed.
  EXPECT_EQ(pObj->erase(), Acad::eOk);
  EXPECT_EQ(pObj->erase(), Acad::eWasErased);
  pObj->close();
  EXPECT_TRUE(id.isErased());
  EXPECT_EQ(acdbOpenObject(pObj, id, AcDb::kForRead), Acad::eWasErased);
  // The last argument asks for erased objects as well. Without it even the code that wants to
  // restore the line would get eWasErased.
  ASSERT_EQ(acdbOpenObject(pObj, id, AcDb::kForWrite, true), Acad::eOk);
  // Passing false takes the erasure back, after which the ordinary open works again.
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
  // Open for write is the strictest test: it would be refused if the failed open as a circle had
  // left a reader behind.
  ASSERT_EQ(acdbOpenObject(pObj, lineId, AcDb::kForWrite), Acad::eOk);
  pObj->close();
  AcDbEntity* pEntity = nullptr;
  // A layer is a database object but not an entity, and the entity open has its own status for
  // that.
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
  // A refused append leaves the line with the caller, which is why the same pointer can be
  // appended again after the upgrade.
  EXPECT_EQ(pSpace->appendAcDbEntity(pLine), Acad::eNotOpenForWrite);
  ASSERT_EQ(pSpace->upgradeOpen(), Acad::eOk);
  AcDbObjectId id;
  ASSERT_EQ(pSpace->appendAcDbEntity(id, pLine), Acad::eOk);
  // The second append must not add the line twice. It is recognised by already being in a
  // database.
  EXPECT_EQ(pSpace->appendAcDbEntity(id, pLine), Acad::eAlreadyInDb);
  pSpace->close();
  AcDbObject* pObj = nullptr;
  // Closing the block table record does not close what was appended to it. Until pLine is closed,
  // other opens meet a writer.
  EXPECT_EQ(acdbOpenObject(pObj, id, AcDb::kForRead), Acad::eWasOpenedForWrite);
  // The line was given no layer; being appended puts it on the drawing's current one.
  EXPECT_EQ(pLine->layerId(), drawing.db()->clayer());
  EXPECT_EQ(pLine->close(), Acad::eOk);
}

// A coordinate, length or angle that is not a finite number cannot be written to a
// drawing file: the entity is refused as it is added, and the drawing still saves. It
// was taken before, and every save of the drawing failed until it was erased.
TEST(OpenClose, AnEntityHoldingANumberThatIsNotFiniteIsRefused) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    // A function rather than a pointer, so each entity is made only when its case runs, and then
    // has one clear owner: the drawing if taken, the test if refused.
    std::function<AcDbEntity*()> make;
    // The limit is what the file can hold. 1e307 radians times 57.3 is about 5.7e308 degrees,
    // above the largest double of about 1.8e308, so that text is refused. The line from -1e308 to
    // 1e308 is taken although its length overflows, because each coordinate is finite and the
    // length is not stored.
    Acad::ErrorStatus expected;
  } cases[] = {
      {"line to infinity", [&] { return new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(inf, 0, 0)); }, Acad::eInvalidInput},
      {"line from nowhere", [&] { return new AcDbLine(AcGePoint3d(0, nan, 0), AcGePoint3d(1, 0, 0)); }, Acad::eInvalidInput},
      {"circle of endless radius", [&] { return new AcDbCircle(AcGePoint3d(), AcGeVector3d::kZAxis, inf); },
       Acad::eInvalidInput},
      // Finite in radians, but no finite number of degrees in the file.
      {"text turned 1e307 radians",
       [] { return new AcDbText(AcGePoint3d(0, 0, 0), u"x", AcDbObjectId::kNull, 2.5, 1e307); }, Acad::eInvalidInput},
      {"text turned a quarter", [] { return new AcDbText(AcGePoint3d(0, 0, 0), u"x", AcDbObjectId::kNull, 2.5, 1.5); },
       Acad::eOk},
      {"line of the largest lengths", [] { return new AcDbLine(AcGePoint3d(-1e308, 0, 0), AcGePoint3d(1e308, 0, 0)); },
       Acad::eOk},
  };
  cadtest::WorkingDrawing drawing;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbBlockTableRecord* pSpace = nullptr;
    ASSERT_EQ(acdbOpenObject(pSpace, drawing.db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbEntity* pEntity = c.make();
    AcDbObjectId id;
    EXPECT_EQ(c.expected, pSpace->appendAcDbEntity(id, pEntity));
    pSpace->close();
    if (c.expected == Acad::eOk) {
      pEntity->close();
    } else {
      // A refusal leaves no trace: no id is given out and the entity does not point to the
      // drawing, so deleting it is the caller's task.
      EXPECT_TRUE(id.isNull());
      EXPECT_EQ(nullptr, pEntity->database());
      delete pEntity;
    }
  }
  const std::string dxf = cadtest::DxfText(drawing.db());
  // Counts entities by their group 0 lines. The code and line ends are part of the search text, so
  // the same word inside a name or a text value is not counted. Circles are searched for too, and
  // must add nothing.
  size_t entities = 0;
  for (const char* start : {"  0\r\nTEXT\r\n", "  0\r\nLINE\r\n", "  0\r\nCIRCLE\r\n"})
    for (size_t at = dxf.find(start); at != std::string::npos; at = dxf.find(start, at + 1)) ++entities;
  EXPECT_EQ(2u, entities) << "the two that were taken";
}

TEST(ErrorStatusText, IsTheEnumeratorsName) {
  EXPECT_EQ(std::u16string(acadErrorStatusText(Acad::eWasOpenedForWrite)), u"eWasOpenedForWrite");
  EXPECT_EQ(std::u16string(acadErrorStatusText(Acad::eOk)), u"eOk");
  // A number outside the enumeration gets a fixed name instead of null, so the result can always
  // be printed.
  EXPECT_EQ(std::u16string(acadErrorStatusText(static_cast<Acad::ErrorStatus>(9999))), u"eUnknownErrorStatus");
  // The values the system compares as numbers.
  EXPECT_EQ(static_cast<int>(Acad::eInvalidInput), 3);
  // Callers may hold these as plain numbers, so inserting an enumerator ahead of them must not
  // move their values.
  EXPECT_EQ(static_cast<int>(Acad::eNullObjectId), 16);
  EXPECT_EQ(static_cast<int>(Acad::eWrongObjectType), 34);
  EXPECT_EQ(static_cast<int>(Acad::eWrongDatabase), 35);
  EXPECT_EQ(static_cast<int>(Acad::eDuplicateRecordName), 95);
}

TEST(HostApplicationServices, ReportsRelease24AndKeepsTheWorkingDatabase) {
  EXPECT_EQ(acdbHostApplicationServices()->releaseMajorVersion(), 24);
  EXPECT_EQ(acdbHostApplicationServices()->releaseMinorVersion(), 0);
  {
    // The inner block ends the drawing's life before the last check: its destructor must take it
    // out of the host, or the host would keep a pointer to a deleted database.
    cadtest::WorkingDrawing drawing;
    EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), drawing.db());
  }
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), nullptr);
}

}  // namespace
