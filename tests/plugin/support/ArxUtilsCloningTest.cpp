/*
 * Checks the helpers that copy objects or create them under generated names: cloning with a
 * transformation, carrying the draw order over, inserting a drawing file as a block, and making
 * anonymous groups and blocks. Each test calls a helper and then reads the result from the
 * database through Entities, StartOf or ReadGroup, or from the text in CommandLine(). Object ids
 * belong to one loaded drawing, so tests that look at the same object after SaveAndReopen carry
 * its handle across. Objects are closed before a helper has to open them itself.
 */
#include <acedads.h>
#include <acutads.h>
#include <dbdict.h>
#include <dbgroup.h>
#include <dbidmap.h>
#include <dbmstyle.h>
#include <gtest/gtest.h>
#include <sorttab.h>
#include <tchar.h>

#include <filesystem>

#include "ArxUtilsBlocks.h"
#include "DrawingFixture.h"

namespace {

using supporttest::DrawingTest;

class ArxUtilsCloning : public DrawingTest {
 protected:
  // The x value serves as the line's identity: StartOf returns it later, which tells the clones
  // apart without knowing their ids.
  AcDbObjectId AddLine(AcDbObjectId blockId, double x) {
    return appendToBlock(new AcDbLine(AcGePoint3d(x, 0, 0), AcGePoint3d(x, 1, 0)), blockId, true);
  }
  // The entities of the block, in the block's order.
  std::vector<AcDbObjectId> Entities(AcDbObjectId blockId) {
    // Only ids are gathered and no entity is opened, so callers are free to open them in any mode
    // afterwards.
    std::vector<AcDbObjectId> ids;
    AcDbBlockTableRecord* pBlock = nullptr;
    EXPECT_EQ(acdbOpenObject(pBlock, blockId, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* pIterator = nullptr;
    pBlock->newIterator(pIterator);
    for (; !pIterator->done(); pIterator->step()) {
      AcDbObjectId id;
      pIterator->getEntityId(id);
      ids.push_back(id);
    }
    delete pIterator;
    pBlock->close();
    return ids;
  }
  AcGePoint3d StartOf(AcDbObjectId lineId) {
    AcDbLine* pLine = nullptr;
    EXPECT_EQ(acdbOpenObject(pLine, lineId, AcDb::kForRead), Acad::eOk);
    // If the line cannot be opened, the failure is already recorded and the origin is returned, so
    // the test goes on without touching a null pointer.
    const AcGePoint3d start = pLine ? pLine->startPoint() : AcGePoint3d();
    if (pLine) pLine->close();
    return start;
  }
};

TEST_F(ArxUtilsCloning, ClonesAreTransformedAndListed) {
  const AcDbObjectId lineId = AddLine(Db()->modelSpaceId(), 1);
  // The constructor wants a finished point array, so a lambda called on the spot builds it within
  // the expression.
  const AcDbObjectId polylineId = appendToBlock(
      new AcDb3dPolyline(AcDb::k3dSimplePoly, [] {
        AcGePoint3dArray points;
        points.append(AcGePoint3d(0, 0, 0));
        points.append(AcGePoint3d(2, 0, 0));
        return points;
      }()),
      Db()->modelSpaceId(), true);
  AcDbObjectIdArray ids;
  ids.append(lineId);
  ids.append(polylineId);
  ASSERT_EQ(cloneAndTransform(Db(), ids, Db()->modelSpaceId(), AcGeMatrix3d::translation(AcGeVector3d(0, 10, 0)), true),
            Acad::eOk);
  const std::vector<AcDbObjectId> all = Entities(Db()->modelSpaceId());
  // Two originals and two clones. Clones are appended behind the existing entities in the order of
  // the ids passed, so index 2 is the line's clone and index 3 the polyline's.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_TRUE(StartOf(lineId).isEqualTo(AcGePoint3d(1, 0, 0))) << "the original stays";
  EXPECT_TRUE(StartOf(all[2]).isEqualTo(AcGePoint3d(1, 10, 0)));
  // The polyline's clone owns clones of the vertices, moved with it.
  AcDb3dPolyline* pClone = nullptr;
  ASSERT_EQ(acdbOpenObject(pClone, all[3], AcDb::kForRead), Acad::eOk);
  AcGePoint3dArray points;
  get3dPolylinePoints(pClone, points);
  pClone->close();
  ASSERT_EQ(points.length(), 2);
  EXPECT_TRUE(points[1].isEqualTo(AcGePoint3d(2, 10, 0)));
  const std::string& out = CommandLine();
  // Entities from the list are reported as transformed. The vertices and the sequence end come
  // along with their polyline and are reported as cloned only.
  EXPECT_NE(out.find("\nCloned And Transformed: AcDbLine"), std::string::npos) << out;
  EXPECT_NE(out.find("\nCloned And Transformed: AcDb3dPolyline"), std::string::npos);
  EXPECT_NE(out.find("\nCloned: AcDb3dPolylineVertex"), std::string::npos);
  EXPECT_NE(out.find("\nCloned: AcDbSequenceEnd"), std::string::npos);

  // Cleared so that the next comparisons can be exact. The reference out above names the same
  // string and is empty from here on.
  CommandLine().clear();
  ASSERT_EQ(cloneObjects(Db(), lineId, Db()->modelSpaceId(), false), Acad::eOk);
  EXPECT_EQ(CommandLine(), "") << "quiet without verbose";
  EXPECT_EQ(Entities(Db()->modelSpaceId()).size(), 5u);
  ASSERT_EQ(cloneObjects(Db(), lineId, Db()->modelSpaceId(), true), Acad::eOk);
  EXPECT_EQ(CommandLine(), "\nCloned: AcDbLine");
  // The saved drawing holds the clones as objects of their own.
  SaveAndReopen("clones.dxf");
}

// Three lines stand at x = 1, 2 and 3, and the third is moved to the bottom, so the source is
// drawn in the order 3, 1, 2. The clones must follow that and not the order in which they were
// created.
TEST_F(ArxUtilsCloning, DrawOrderOfTheClonesFollowsTheOriginals) {
  AcDbObjectId sourceId, targetId;
  ASSERT_EQ(defineBlock(_T("Source"), sourceId, nullptr), Acad::eOk);
  ASSERT_EQ(defineBlock(_T("Target"), targetId, nullptr), Acad::eOk);
  const AcDbObjectId a = AddLine(sourceId, 1), b = AddLine(sourceId, 2), c = AddLine(sourceId, 3);
  AcDbBlockTableRecord* pSource = nullptr;
  ASSERT_EQ(acdbOpenObject(pSource, sourceId, AcDb::kForWrite), Acad::eOk);
  AcDbSortentsTable* pOrder = nullptr;
  // The final true creates the table when the block has none yet, which is needed for a block that
  // was never reordered.
  ASSERT_EQ(pSource->getSortentsTable(pOrder, AcDb::kForWrite, true), Acad::eOk);
  pSource->close();
  AcDbObjectIdArray bottom;
  bottom.append(c);
  ASSERT_EQ(pOrder->moveToBottom(bottom), Acad::eOk);
  pOrder->close();

  AcDbObjectIdArray ids;
  ids.append(a);
  ids.append(b);
  ids.append(c);
  AcDbIdMapping idMap;
  // The mapping pairs each original with its clone. copyDrawOrder needs it to translate the source
  // order into ids of the target, so the cloning has to come first.
  ASSERT_EQ(Db()->deepCloneObjects(ids, targetId, idMap), Acad::eOk);
  copyDrawOrder(sourceId, targetId, idMap);
  AcDbBlockTableRecord* pTarget = nullptr;
  ASSERT_EQ(acdbOpenObject(pTarget, targetId, AcDb::kForRead), Acad::eOk);
  // No creation is asked for here, so the call succeeds only if copyDrawOrder has left a table on
  // the target.
  ASSERT_EQ(pTarget->getSortentsTable(pOrder, AcDb::kForRead), Acad::eOk);
  pTarget->close();
  AcDbObjectIdArray order;
  pOrder->getFullDrawOrder(order);
  pOrder->close();
  ASSERT_EQ(order.length(), 3);
  EXPECT_TRUE(StartOf(order[0]).isEqualTo(AcGePoint3d(3, 0, 0))) << "the third line lies at the bottom";
  EXPECT_TRUE(StartOf(order[1]).isEqualTo(AcGePoint3d(1, 0, 0)));
  EXPECT_TRUE(StartOf(order[2]).isEqualTo(AcGePoint3d(2, 0, 0)));

  printIdMapping(idMap, _T("test"));
  const std::string& out = CommandLine();
  const std::string stars = "\n*********************************************\n";
  // Searching backwards from position 0 can match only at the start, so this tests that the output
  // begins with the text. The class name is padded with blanks to a fixed column.
  EXPECT_EQ(out.rfind(stars + "\nEVENT: test\nCloned:   <AcDbLine            >\n", 0), 0u) << out;
  EXPECT_NE(out.find("\nIsCloned: 1\nIsXlated: 1"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - stars.size()), stars);
}

TEST_F(ArxUtilsCloning, AnInsertedDrawingBecomesABlockOnce) {
  // A drawing with its own layer and block, written to a file.
  const std::string path = gmtest::ScratchFolder() + "/part.dxf";
  {
    // The database lives in a block of its own, so it is gone before the file is inserted and
    // everything found later comes from the file.
    AcDbDatabase part;
    AcDbLayerTable* pLayers = nullptr;
    ASSERT_EQ(part.getLayerTable(pLayers, AcDb::kForWrite), Acad::eOk);
    auto* pLayer = new AcDbLayerTableRecord;
    pLayer->setName(_T("Walls"));
    ASSERT_EQ(pLayers->add(pLayer), Acad::eOk);
    pLayer->close();
    pLayers->close();
    AcDbBlockTable* pBlocks = nullptr;
    ASSERT_EQ(part.getBlockTable(pBlocks, AcDb::kForWrite), Acad::eOk);
    auto* pBolt = new AcDbBlockTableRecord;
    pBolt->setName(_T("Bolt"));
    AcDbObjectId boltId;
    ASSERT_EQ(pBlocks->add(boltId, pBolt), Acad::eOk);
    pBlocks->close();
    ASSERT_EQ(pBolt->appendAcDbEntity(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1)), Acad::eOk);
    pBolt->close();
    AcDbBlockTableRecord* pSpace = nullptr;
    ASSERT_EQ(acdbOpenObject(pSpace, part.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* pLine = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0));
    // The working drawing is a different database, so the defaults must be taken from part
    // explicitly.
    pLine->setDatabaseDefaults(&part);
    pSpace->appendAcDbEntity(pLine);
    // The layer is set after the line has been appended, so that Walls is looked up in part. The
    // working drawing has no such layer yet.
    pLine->setLayer(_T("Walls"));
    pLine->close();
    pSpace->appendAcDbEntity(new AcDbBlockReference(AcGePoint3d(2, 2, 0), boltId));
    pSpace->close();
    ASSERT_EQ(part.saveAs(gm::FromUtf8(path).c_str()), Acad::eOk);
  }
  const std::u16string file = gm::FromUtf8(path);
  ASSERT_EQ(insertDrawing(file.c_str(), AcGePoint3d(10, 0, 0)), Acad::eOk) << CommandLine();
  // The block is named after the file without folder and extension: part.dxf becomes part.
  const AcDbObjectId blockId = getBlockId(_T("part"), nullptr);
  ASSERT_FALSE(blockId.isNull());
  // The line and the Bolt reference. The layer and the nested block they use must arrive in the
  // drawing too, which the next checks confirm.
  EXPECT_EQ(Entities(blockId).size(), 2u);
  EXPECT_TRUE(hasSymbolTableRecord(AcDbLayerTableRecord::desc(), _T("Walls"), Db()));
  EXPECT_FALSE(getBlockId(_T("Bolt"), nullptr).isNull());
  AcDbLine* pCopy = nullptr;
  ASSERT_EQ(acdbOpenObject(pCopy, Entities(blockId)[0], AcDb::kForRead), Acad::eOk);
  // layer() returns an allocated copy that the caller frees with acutDelString.
  ACHAR* layer = pCopy->layer();
  EXPECT_EQ(std::u16string(layer), u"Walls");
  acutDelString(layer);
  pCopy->close();

  // The block is there now: the file is not read again.
  std::filesystem::remove(path);
  ASSERT_EQ(insertDrawing(file.c_str(), AcGePoint3d(20, 0, 0)), Acad::eOk);
  AcDbObjectIdArray references;
  collectBlockReferences(blockId, references, Db());
  // One reference for each successful insertion, both to the same block definition.
  EXPECT_EQ(references.length(), 2);
  EXPECT_EQ(insertDrawing(_T("/no/such/drawing.dxf"), AcGePoint3d(0, 0, 0)), Acad::eFileNotFound);
  EXPECT_NE(CommandLine().find("\nARX ERROR: eFileNotFound. ArxUtils: "), std::string::npos);
  SaveAndReopen("inserted.dxf");
}

// The key and state of a group of the working drawing, found by its handle.
struct GroupState {
  std::u16string key;
  bool anonymous = false;
  bool selectable = false;
  std::vector<AcDbHandle> entities;
};

// Looks up the id by handle, takes the key from the group dictionary and the rest from the group
// itself. When something cannot be opened, the fields not yet read keep their defaults and the
// recorded failure tells why.
GroupState ReadGroup(AcDbDatabase* pDb, const AcDbHandle& handle) {
  GroupState state;
  AcDbObjectId groupId;
  EXPECT_EQ(pDb->getAcDbObjectId(groupId, false, handle), Acad::eOk);
  AcDbDictionary* pGroups = nullptr;
  EXPECT_EQ(pDb->getGroupDictionary(pGroups, AcDb::kForRead), Acad::eOk);
  if (!pGroups) return state;
  ACHAR* pszKey = nullptr;
  if (pGroups->nameAt(groupId, pszKey) == Acad::eOk) state.key = pszKey;
  acutDelString(pszKey);
  pGroups->close();
  AcDbGroup* pGroup = nullptr;
  EXPECT_EQ(acdbOpenObject(pGroup, groupId, AcDb::kForRead), Acad::eOk);
  if (!pGroup) return state;
  state.anonymous = pGroup->isAnonymous();
  state.selectable = pGroup->isSelectable();
  AcDbObjectIdArray ids;
  pGroup->allEntityIds(ids);
  for (int i = 0; i < ids.length(); ++i) state.entities.push_back(ids[i].handle());
  pGroup->close();
  return state;
}

TEST_F(ArxUtilsCloning, AnonymousGroupsAreNamedByTheDrawingAndKeptInItsFile) {
  const struct {
    bool selectable;
    // The keys depend on the order of the cases: the first group of the drawing becomes *A1 and
    // the next *A2.
    const char16_t* key;
  } cases[] = {{true, u"*A1"}, {false, u"*A2"}};
  std::vector<AcDbHandle> groups, lines;
  for (const auto& c : cases) {
    AcDbObjectId groupId;
    ASSERT_EQ(createAnonymousGroup(groupId, c.selectable), Acad::eOk) << CommandLine();
    const GroupState state = ReadGroup(Db(), groupId.handle());
    EXPECT_EQ(state.key, c.key);
    EXPECT_TRUE(state.anonymous);
    EXPECT_EQ(state.selectable, c.selectable);
    EXPECT_TRUE(state.entities.empty());
    // Filled as a caller fills it.
    const AcDbObjectId lineId = AddLine(Db()->modelSpaceId(), static_cast<double>(groups.size()));
    AcDbGroup* pGroup = nullptr;
    ASSERT_EQ(acdbOpenObject(pGroup, groupId, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(pGroup->append(lineId), Acad::eOk);
    pGroup->close();
    groups.push_back(groupId.handle());
    lines.push_back(lineId.handle());
  }

  // Name, state and entities survive the drawing file; a group made after reading it
  // gets a name none of the read ones has.
  SaveAndReopen("groups.dxf");
  for (size_t i = 0; i < groups.size(); ++i) {
    const GroupState state = ReadGroup(Db(), groups[i]);
    EXPECT_EQ(state.key, cases[i].key);
    EXPECT_TRUE(state.anonymous);
    EXPECT_EQ(state.selectable, cases[i].selectable);
    // Each group must still hold exactly its own line, with the handle noted before saving.
    EXPECT_EQ(state.entities, std::vector<AcDbHandle>{lines[i]});
  }
  AcDbObjectId thirdId;
  ASSERT_EQ(createAnonymousGroup(thirdId, true), Acad::eOk);
  EXPECT_EQ(ReadGroup(Db(), thirdId.handle()).key, u"*A3");
}

TEST_F(ArxUtilsCloning, AnonymousGroupsWithoutAGroupDictionaryOrADrawing) {
  // A drawing whose file had no group dictionary is given one.
  AcDbDictionary* pNamed = nullptr;
  ASSERT_EQ(Db()->getNamedObjectsDictionary(pNamed, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId oldGroupsId;
  // With the entry removed, the drawing looks like one whose file came without a group dictionary.
  // The named objects dictionary is closed right after, since the helper has to add a new entry to
  // it.
  ASSERT_EQ(pNamed->remove(_T("ACAD_GROUP"), oldGroupsId), Acad::eOk);
  pNamed->close();
  AcDbObjectId groupId;
  ASSERT_EQ(createAnonymousGroup(groupId, false), Acad::eOk) << CommandLine();
  const GroupState state = ReadGroup(Db(), groupId.handle());
  // The numbering starts afresh in the new dictionary.
  EXPECT_EQ(state.key, u"*A1");
  EXPECT_FALSE(state.selectable);

  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  EXPECT_EQ(createAnonymousGroup(groupId, true), Acad::eNoDatabase);
  // groupId still held the group made above, so the null id shows that a failed call resets it and
  // leaves no outdated value.
  EXPECT_TRUE(groupId.isNull());
  EXPECT_NE(CommandLine().find("\nARX ERROR: eNoDatabase. ArxUtils: "), std::string::npos) << CommandLine();
}

TEST_F(ArxUtilsCloning, AnonymousBlocksThroughTheEditorAndMultilineStyles) {
  const CString name = createAnonyBlock(AcGePoint3d(1, 2, 3));
  ASSERT_FALSE(name.IsEmpty()) << CommandLine();
  EXPECT_EQ(name.Left(2), CString(_T("*U")));
  AcDbBlockTableRecord* pBlock = nullptr;
  ASSERT_EQ(getBlockRecord(name, pBlock, AcDb::kForRead, nullptr), Acad::eOk);
  EXPECT_TRUE(pBlock->isAnonymous());
  // The point passed to createAnonyBlock becomes the base point of the block.
  EXPECT_TRUE(pBlock->origin().isEqualTo(AcGePoint3d(1, 2, 3)));
  pBlock->close();
  EXPECT_NE(createAnonyBlock(AcGePoint3d(0, 0, 0)), name) << "each gets a name of its own";

  AcDbDictionary* pNamed = nullptr;
  ASSERT_EQ(Db()->getNamedObjectsDictionary(pNamed, AcDb::kForWrite), Acad::eOk);
  auto* pStyles = new AcDbDictionary;
  AcDbObjectId stylesId;
  ASSERT_EQ(pNamed->setAt(_T("ACAD_MLINESTYLE"), pStyles, stylesId), Acad::eOk);
  pNamed->close();
  auto* pStyle = new AcDbMlineStyle;
  ASSERT_EQ(pStyle->setName(_T("Wall")), Acad::eOk);
  AcDbObjectId styleId;
  // The style dictionary stays open from its own creation until the style has been added, and both
  // are closed before the drawing is saved.
  ASSERT_EQ(pStyles->setAt(_T("Wall"), pStyle, styleId), Acad::eOk);
  pStyle->close();
  pStyles->close();
  // The handle is taken before the reload, as styleId means nothing in the drawing that is read
  // back.
  const AcDbHandle styleHandle = styleId.handle();
  SaveAndReopen("styles.dxf");
  AcDbObjectId readId;
  ASSERT_EQ(Db()->getAcDbObjectId(readId, false, styleHandle), Acad::eOk);
  CString strName;
  EXPECT_EQ(getMlineStyleName(readId, strName), Acad::eOk);
  EXPECT_EQ(strName, CString(_T("Wall")));
  // A layer id opens as the wrong class. The caller gets eInvalidInput while the printed message
  // names eNotThatKindOfClass, so the two codes differ on purpose in these checks.
  EXPECT_EQ(getMlineStyleName(Db()->layerZero(), strName), Acad::eInvalidInput);
  EXPECT_NE(CommandLine().find("\nARX ERROR: eNotThatKindOfClass. ArxUtils: "), std::string::npos) << CommandLine();
}

}  // namespace
