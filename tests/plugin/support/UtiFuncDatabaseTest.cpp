/*
 * Runs the drawing helpers of CUtiFunc against a real database: comparing with a tolerance, adding
 * and erasing entities, creating layers, and looking up styles, fonts, blocks, groups and
 * attribute definitions. Most tests call a helper, then open the result themselves to see what was
 * stored and whether the helper closed it. Helpers work on the working database unless they are
 * given another one. Open objects are shared state here: a table or block still open for read
 * makes a helper that needs it for write fail, and some tests use that on purpose.
 */
#include <acdocman.h>
#include <acutads.h>
#include <dbdict.h>
#include <dbents.h>
#include <dbsymtb.h>
#include <dbxrecrd.h>
#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <tchar.h>
#include <wingdi.h>

#include <cmath>
#include <limits>

#include "DrawingFixture.h"
#include "UtiFunc.h"

namespace {

using supporttest::DrawingTest;

class UtiFuncDatabase : public DrawingTest {};

// The line belongs to the caller until a block accepts it; after a refused append the caller still
// has to delete it.
AcDbLine* NewLine() { return new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)); }

TEST(UtiFuncTolerance, NotANumberIsNeverEqualGreaterOrLess) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double other : {0.0, nan}) {
    EXPECT_FALSE(CUtiFunc::IsEqual(nan, other));
    EXPECT_FALSE(CUtiFunc::IsGreater(nan, other));
    EXPECT_FALSE(CUtiFunc::IsGreaterOrEqual(nan, other));
    // The operands are swapped so that NaN is also tried on the right-hand side.
    EXPECT_FALSE(CUtiFunc::IsLess(other, nan));
    EXPECT_FALSE(CUtiFunc::IsLessOrEqual(other, nan));
  }
  EXPECT_TRUE(CUtiFunc::IsEqual(0.0, 0.9e-6));
  EXPECT_FALSE(CUtiFunc::IsGreaterOrEqual(0.0, 1e-6));
  EXPECT_TRUE(CUtiFunc::IsGreater(2e-6, 0.0));
}

TEST_F(UtiFuncDatabase, AppendEntityGoesToTheCurrentSpaceOrTheGivenBlock) {
  AcDbObjectId blockId;
  ASSERT_EQ(CUtiFunc::CreateAnonymousBlock(blockId), Acad::eOk);
  AcDbBlockTableRecord* pBlock = nullptr;
  ASSERT_EQ(acdbOpenObject(pBlock, blockId, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(pBlock->isAnonymous());
  pBlock->close();

  // Without a block id the entity goes to the current space, which is model space at this point.
  const AcDbObjectId inSpace = CUtiFunc::AppendEntityById(NewLine());
  const AcDbObjectId inBlock = CUtiFunc::AppendEntityById(NewLine(), blockId);
  ASSERT_FALSE(inSpace.isNull());
  ASSERT_FALSE(inBlock.isNull());
  AcDbEntity* pEntity = nullptr;
  ASSERT_EQ(acdbOpenObject(pEntity, inSpace, AcDb::kForRead), Acad::eOk);  // closed by the helper
  EXPECT_EQ(pEntity->blockId(), Db()->currentSpaceId());
  pEntity->close();
  ASSERT_EQ(acdbOpenObject(pEntity, inBlock, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(pEntity->blockId(), blockId);
  pEntity->close();

  // Paper space is the current space once TILEMODE is 0.
  Db()->setTilemode(false);
  // The same call without a block now lands in paper space, so the current space is looked up at
  // the time of the call.
  const AcDbObjectId inPaper = CUtiFunc::AppendEntity(NewLine());
  ASSERT_EQ(acdbOpenObject(pEntity, inPaper, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(pEntity->blockId(), Db()->paperSpaceId());
  pEntity->close();
  // Successful appends print nothing; the helpers write to the command line when they fail.
  EXPECT_TRUE(CommandLine().empty());
}

TEST_F(UtiFuncDatabase, FailedAppendLeavesTheEntityWithTheCallerAndSaysWhy) {
  // The block is open for read elsewhere, so it cannot be opened for write.
  AcDbBlockTableRecord* pSpace = nullptr;
  ASSERT_EQ(acdbOpenObject(pSpace, Db()->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbLine* pLine = NewLine();
  EXPECT_TRUE(CUtiFunc::AppendEntityById(pLine, Db()->modelSpaceId()).isNull());
  // Still a new object means that no database has taken the line, so the delete below is the
  // caller's to do.
  EXPECT_TRUE(pLine->isNewObject());
  // A given record open for read refuses the entity; the record stays open.
  EXPECT_TRUE(CUtiFunc::AppendEntity(pLine, pSpace).isNull());
  EXPECT_TRUE(pSpace->isReadEnabled());
  pSpace->close();
  delete pLine;
  // Only the fixed parts of the message are compared; what stands between the parentheses is left
  // open.
  EXPECT_NE(CommandLine().find("\nUtiFunc("), std::string::npos) << CommandLine();
  EXPECT_NE(CommandLine().find("): ARX ERROR: eWasOpenedForRead\n"), std::string::npos) << CommandLine();
}

TEST_F(UtiFuncDatabase, EraseObject) {
  const AcDbObjectId lineId = CUtiFunc::AppendEntity(NewLine());
  EXPECT_TRUE(CUtiFunc::EraseObject(lineId));
  EXPECT_TRUE(lineId.isErased());
  EXPECT_FALSE(CUtiFunc::EraseObject(lineId));  // an erased object does not open
  EXPECT_FALSE(CUtiFunc::EraseObject(AcDbObjectId::kNull));
  // Failing to erase is reported by the return value alone, without a message.
  EXPECT_TRUE(CommandLine().empty());
}

// One call of CreateLayer and the layer it should leave behind. The last two fields count only
// when the layer is created.
struct LayerCase {
  const char16_t* name;
  const char16_t* linetype;
  int colorIndex;
  bool created;
  int expectedColor;             // when created
  const char16_t* expectedType;  // linetype record name when created; null: the host's default
};

TEST_F(UtiFuncDatabase, CreateLayer) {
  // Indexes 1, 2, 3 and 5 are taken as given, while -1, 0 and 256 leave the layer at colour 7. An
  // unknown linetype name falls back to Continuous instead of failing the call, and a linetype is
  // found whatever the case of its name. A null or empty linetype name sets none.
  const LayerCase cases[] = {
      {u"Plain", nullptr, -1, true, 7, nullptr},
      {u"Red", nullptr, 1, true, 1, nullptr},
      {u"Zero colour keeps the default", nullptr, 0, true, 7, nullptr},
      {u"Too high colour keeps the default", nullptr, 256, true, 7, nullptr},
      {u"Empty linetype name", u"", 2, true, 2, nullptr},
      {u"Unknown linetype", u"NoSuchType", 3, true, 3, u"Continuous"},
      {u"ByBlock linetype", u"BYBLOCK", 5, true, 5, u"ByBlock"},
      // Refused by the layer table: nothing is added, and the caller learns it.
      {u"bad<name", nullptr, -1, false, 0, nullptr},
      {u"", nullptr, -1, false, 0, nullptr},
  };
  for (const LayerCase& c : cases) {
    SCOPED_TRACE(gm::ToUtf8(c.name));
    EXPECT_EQ(CUtiFunc::CreateLayer(c.name, c.linetype, c.colorIndex), c.created);
    AcDbLayerTable* pTable = nullptr;
    ASSERT_EQ(Db()->getLayerTable(pTable, AcDb::kForRead), Acad::eOk);
    AcDbLayerTableRecord* pLayer = nullptr;
    // An empty name is not looked up but counted as not found, so the check below holds for that
    // case too.
    const Acad::ErrorStatus es = *c.name ? pTable->getAt(c.name, pLayer, AcDb::kForRead) : Acad::eKeyNotFound;
    pTable->close();
    if (!c.created) {
      EXPECT_NE(es, Acad::eOk);
      continue;
    }
    ASSERT_EQ(es, Acad::eOk);
    EXPECT_EQ(pLayer->color().colorIndex(), c.expectedColor);
    if (!c.expectedType) {
      // A null id means that no linetype was set on the record. The layer is closed on this path
      // as well, before the loop goes on.
      EXPECT_TRUE(pLayer->linetypeObjectId().isNull());
      pLayer->close();
      continue;
    }
    AcDbLinetypeTableRecord* pType = nullptr;
    ASSERT_EQ(acdbOpenObject(pType, pLayer->linetypeObjectId(), AcDb::kForRead), Acad::eOk);
    const ACHAR* pszType = nullptr;
    pType->getName(pszType);
    EXPECT_EQ(std::u16string(pszType), c.expectedType);
    pType->close();
    pLayer->close();
  }
  EXPECT_NE(CommandLine().find("ARX ERROR: eInvalidSymbolTableName\n"), std::string::npos) << CommandLine();
}

TEST_F(UtiFuncDatabase, CreateLayerLeavesAnExistingLayerAsItIs) {
  ASSERT_TRUE(CUtiFunc::CreateLayer(_T("Walls"), nullptr, 2));
  // An existing layer counts as success although the name differs in case and another colour is
  // asked for. The colour must stay 2, not become 4.
  EXPECT_TRUE(CUtiFunc::CreateLayer(_T("WALLS"), _T("Continuous"), 4));
  AcDbLayerTable* pTable = nullptr;
  ASSERT_EQ(Db()->getLayerTable(pTable, AcDb::kForRead), Acad::eOk);
  AcDbLayerTableRecord* pLayer = nullptr;
  ASSERT_EQ(pTable->getAt(_T("Walls"), pLayer, AcDb::kForRead), Acad::eOk);
  pTable->close();
  EXPECT_EQ(pLayer->color().colorIndex(), 2);
  pLayer->close();
}

TEST_F(UtiFuncDatabase, CreateLayerLocksTheCurrentDocumentAndUnlocksIt) {
  AcApDocument* pDoc = gm::cad::OpenDocument(Db());
  EXPECT_TRUE(CUtiFunc::CreateLayer(_T("Doors")));
  EXPECT_FALSE(CUtiFunc::CreateLayer(_T("a|b")));
  // The depth must be back at 0 after one call that worked and one that was refused; a lock left
  // behind on the failure path would show here.
  EXPECT_EQ(pDoc->lockDepth(), 0);
  gm::cad::CloseDocument(pDoc);
  // The working database is global to the host, so it is set again once the document is closed.
  acdbHostApplicationServices()->setWorkingDatabase(Db());
}

TEST_F(UtiFuncDatabase, CreateLayerFailsWhileTheLayerTableIsOpen) {
  AcDbLayerTable* pTable = nullptr;
  ASSERT_EQ(Db()->getLayerTable(pTable, AcDb::kForRead), Acad::eOk);
  // Adding a layer needs the table open for write, which the read access held by this test
  // prevents. The call must return false and not wait.
  EXPECT_FALSE(CUtiFunc::CreateLayer(_T("Busy")));
  pTable->close();
}

TEST_F(UtiFuncDatabase, TextStyles) {
  // Style names are found regardless of case: the record is called "Standard".
  EXPECT_FALSE(CUtiFunc::GetTextStyleId(_T("standard")).isNull());
  EXPECT_TRUE(CUtiFunc::GetTextStyleId(_T("Missing")).isNull());
  CStringArray names;
  // An entry put in beforehand shows that names are appended and the array is not cleared.
  names.Add(_T("kept"));
  EXPECT_TRUE(CUtiFunc::GetTextStyleNames(names));
  ASSERT_EQ(names.GetSize(), 2);
  EXPECT_EQ(names[0], CString(_T("kept")));
  EXPECT_EQ(names[1], CString(_T("Standard")));
}

TEST(UtiFuncFonts, CharsetAndPitchOfInstalledAndMissingFonts) {
  struct Case {
    const char16_t* face;
    int charset;
    int pitchAndFamily;
  };
  // A face that is not installed is no error: the call still returns true and gives 0 and 34. The
  // empty name is treated the same way.
  const Case cases[] = {
      {u"Arial", ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS},
      {u"Courier New", ANSI_CHARSET, FIXED_PITCH | FF_MODERN},
      {u"Times New Roman", ANSI_CHARSET, VARIABLE_PITCH | FF_ROMAN},
      {u"No Such Font Anywhere", 0, 34},
      {u"", 0, 34},
      // Longer than a face name may be: cut to 31 characters, which match nothing.
      {u"Arial Arial Arial Arial Arial Arial", 0, 34},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(gm::ToUtf8(c.face));
    // Starting at -1, a value found in no row, shows up an output the helper did not set.
    int charset = -1, pitch = -1;
    EXPECT_TRUE(CUtiFunc::GetFontCharsetAndPitch(c.face, charset, pitch));
    EXPECT_EQ(charset, c.charset);
    EXPECT_EQ(pitch, c.pitchAndFamily);
  }
}

TEST_F(UtiFuncDatabase, UcsZAxisAndBlocks) {
  const AcGeVector3d z = CUtiFunc::GetUcsZAxis();
  EXPECT_DOUBLE_EQ(z.z, 1.0);
  // The Z axis is the cross product of X and Y: (1, 0, 0) x (0, 0, 1) is (0, -1, 0), hence y = -1
  // below.
  ASSERT_EQ(Db()->setUcs(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 0, 1)), Acad::eOk);
  EXPECT_DOUBLE_EQ(CUtiFunc::GetUcsZAxis(Db()).y, -1.0);

  // The anonymous block is there to be left out: GetBlockNames must list "Door" alone, without
  // this block or those of model and paper space.
  AcDbObjectId anonymousId;
  ASSERT_EQ(CUtiFunc::CreateAnonymousBlock(anonymousId), Acad::eOk);
  AcDbBlockTable* pTable = nullptr;
  ASSERT_EQ(Db()->getBlockTable(pTable, AcDb::kForWrite), Acad::eOk);
  auto* pNamed = new AcDbBlockTableRecord;
  pNamed->setName(_T("Door"));
  AcDbObjectId doorId;
  ASSERT_EQ(pTable->add(doorId, pNamed), Acad::eOk);
  pNamed->close();
  pTable->close();
  CStringArray names;
  EXPECT_TRUE(CUtiFunc::GetBlockNames(names));
  ASSERT_EQ(names.GetSize(), 1);
  EXPECT_EQ(names[0], CString(_T("Door")));
  // Block names are matched regardless of case.
  EXPECT_EQ(CUtiFunc::GetBlockId(_T("door")), doorId);
  EXPECT_TRUE(CUtiFunc::GetBlockId(_T("Window")).isNull());
  EXPECT_EQ(CUtiFunc::GetGroup(_T("NoGroup"), AcDb::kForRead), nullptr);
  // Whatever is filed in the group dictionary comes back opened as asked.
  AcDbDictionary* pNamedObjects = nullptr;
  ASSERT_EQ(Db()->getNamedObjectsDictionary(pNamedObjects, AcDb::kForRead), Acad::eOk);
  AcDbObjectId groupsId;
  ASSERT_EQ(pNamedObjects->getAt(_T("ACAD_GROUP"), groupsId), Acad::eOk);
  pNamedObjects->close();
  AcDbDictionary* pGroups = nullptr;
  ASSERT_EQ(acdbOpenObject(pGroups, groupsId, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId groupId;
  // An Xrecord filed as a group shows that GetGroup does not check the type of the entry. It and
  // the dictionary are closed before the call, so that the entry can be opened for write.
  auto* pGroup = new AcDbXrecord;
  ASSERT_EQ(pGroups->setAt(_T("Walls"), pGroup, groupId), Acad::eOk);
  pGroup->close();
  pGroups->close();
  AcDbObject* pFound = CUtiFunc::GetGroup(_T("WALLS"), AcDb::kForWrite);
  ASSERT_NE(pFound, nullptr);
  // The returned object is open and the caller has to close it.
  EXPECT_EQ(pFound->objectId(), groupId);
  EXPECT_TRUE(pFound->isWriteEnabled());
  pFound->close();

  ads_name name;
  // An ads_name is made from the block's id so that OpenObjectByName has to find its way back to
  // the same object.
  ASSERT_EQ(acdbGetAdsName(name, doorId), Acad::eOk);
  AcDbObject* pObject = nullptr;
  ASSERT_EQ(CUtiFunc::OpenObjectByName(name, pObject, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(pObject->objectId(), doorId);
  pObject->close();

  AcGePoint3d a(1, 2, 3), b(4, 5, 6);
  CUtiFunc::SwapPoints(a, b);
  EXPECT_EQ(a.x, 4.0);
  EXPECT_EQ(b.z, 3.0);
}

TEST_F(UtiFuncDatabase, AttributeDefinitionsOfABlockAlsoAfterSavingAndReading) {
  AcDbBlockTable* pTable = nullptr;
  ASSERT_EQ(Db()->getBlockTable(pTable, AcDb::kForWrite), Acad::eOk);
  auto* pBlock = new AcDbBlockTableRecord;
  pBlock->setName(_T("Title"));
  AcDbObjectId blockId;
  ASSERT_EQ(pTable->add(blockId, pBlock), Acad::eOk);
  pTable->close();
  pBlock->close();
  auto* pFixed = new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), _T("Gridmere"), _T("MAKER"), _T(""));
  // A constant attribute has a fixed value that is not asked for on insertion, so it is left out
  // of the results. The plain line appended next is left out because it is no attribute
  // definition.
  ASSERT_EQ(pFixed->setConstant(true), Acad::eOk);
  CUtiFunc::AppendEntityById(pFixed, blockId);
  CUtiFunc::AppendEntityById(NewLine(), blockId);
  const AcDbObjectId numberId = CUtiFunc::AppendEntityById(
      new AcDbAttributeDefinition(AcGePoint3d(0, 1, 0), _T("A-1"), _T("NUMBER"), _T("Sheet number")), blockId);
  const AcDbObjectId dateId = CUtiFunc::AppendEntityById(
      new AcDbAttributeDefinition(AcGePoint3d(0, 2, 0), _T(""), _T("DATE"), _T("Date?")), blockId);

  // Used for the drawing in memory and for the one read back. Entry i of each array describes the
  // same definition, in the order in which they were appended.
  auto expectDefinitions = [](bool bFound, const AcDbObjectIdArray& ids, const CStringArray& tags,
                              const CStringArray& prompts, const CStringArray& defaults) {
    ASSERT_TRUE(bFound);
    ASSERT_EQ(ids.length(), 2);
    ASSERT_EQ(tags.GetSize(), 2);
    EXPECT_EQ(tags[0], CString(_T("NUMBER")));
    EXPECT_EQ(prompts[0], CString(_T("Sheet number")));
    EXPECT_EQ(defaults[0], CString(_T("A-1")));
    EXPECT_EQ(tags[1], CString(_T("DATE")));
    EXPECT_EQ(prompts[1], CString(_T("Date?")));
    EXPECT_TRUE(defaults[1].IsEmpty());
  };
  AcDbObjectIdArray ids;
  CStringArray tags, prompts, defaults;
  // The call that fills the arrays is itself an argument. They are passed by reference, so they
  // are filled before the lambda's body reads them, whatever the order of evaluation.
  expectDefinitions(CUtiFunc::GetAttributeDefinitionsByName(_T("title"), ids, tags, prompts, defaults), ids, tags,
                    prompts, defaults);
  EXPECT_EQ(ids[0], numberId);
  EXPECT_EQ(ids[1], dateId);
  AcDbObjectIdArray noIds;
  CStringArray none1, none2, none3;
  // A missing name and a null id both give false and add nothing to the arrays.
  EXPECT_FALSE(CUtiFunc::GetAttributeDefinitionsByName(_T("Missing"), noIds, none1, none2, none3));
  EXPECT_FALSE(CUtiFunc::GetAttributeDefinitionsById(AcDbObjectId::kNull, noIds, none1, none2, none3));
  EXPECT_EQ(none1.GetSize(), 0);

  const std::string dxf = gmtest::ScratchFolder() + "/attdef.dxf";
  ASSERT_EQ(Db()->dxfOut(CString(gm::FromUtf8(dxf).c_str())), Acad::eOk) << gm::ToUtf8(Db()->dxfErrorText());
  EXPECT_EQ(gmtest::CheckDxf(dxf), "");
  // The first argument keeps the database empty, because readDwgFile fills it from the file.
  AcDbDatabase read(false, true);
  ASSERT_EQ(read.readDwgFile(CString(gm::FromUtf8(dxf).c_str())), Acad::eOk) << gm::ToUtf8(read.dxfErrorText());
  AcDbObjectIdArray readIds;
  CStringArray readTags, readPrompts, readDefaults;
  // Only tags, prompts and defaults are compared with the first drawing. The ids belong to objects
  // of the other database, so just their number is checked.
  expectDefinitions(CUtiFunc::GetAttributeDefinitionsById(CUtiFunc::GetBlockId(_T("Title"), &read), readIds,
                                                          readTags, readPrompts, readDefaults),
                    readIds, readTags, readPrompts, readDefaults);
}

}  // namespace
