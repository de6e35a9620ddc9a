/*
 * Checks the drawing helpers against a real database: the lengths and areas of curves, polyline
 * segments, block listings, reference counts, symbol tables, appending to spaces, and handle and
 * id conversion. The tests build their geometry through MakeBlock and Insert, pass the resulting
 * ids to the helpers, and then read the drawing or the return codes back. What the helpers print
 * is read from CommandLine(), so several tests depend on what was or was not printed earlier in
 * the same test. After SaveAndReopen the records are looked up again by name, and no id from
 * before is used. Objects opened by a test are closed again before something else needs them.
 */
#include "ArxUtilsBlocks.h"

#include <acdocman.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbdynblk.h>
#include <dbmleader.h>
#include <gm/CadHost.h>
#include <tchar.h>

#include <numbers>

#include "ArxUtils.h"
#include "DrawingFixture.h"
#include "UtiFunc.h"

namespace {

using supporttest::DrawingTest;

const double kPi = std::numbers::pi;

// The two builders report trouble through EXPECT and not ASSERT, because they return a value. A
// failed step therefore marks the test as failed but still hands back an id, possibly a null one.
class ArxUtilsBlocks : public DrawingTest {
 protected:
  // A block with a line and, when tags are given, attribute definitions.
  AcDbObjectId MakeBlock(LPCTSTR pszName, std::initializer_list<const char16_t*> tags = {}, bool bConstant = false) {
    AcDbObjectId blockId;
    EXPECT_EQ(defineBlock(pszName, blockId, nullptr), Acad::eOk);
    // The pointer to the new line is not kept, so the call has to take the line over and close it,
    // which is what the final true asks for. An entity left open here could not be opened later by
    // the helpers under test.
    EXPECT_FALSE(appendToBlock(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)), blockId, true).isNull());
    for (const char16_t* tag : tags) {
      auto* pDef = new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), u"value", tag, u"Prompt");
      // A constant attribute belongs to the definition alone. Blocks made this way still count as
      // having attributes in collectBlockIds, but their tags are left out by collectAttributeTags.
      if (bConstant) pDef->setConstant(true);
      EXPECT_FALSE(appendToBlock(pDef, blockId, true).isNull());
    }
    return blockId;
  }
  // Layer and attribute are optional, and a null pointer leaves each out. A reference without a
  // layer name ends up on layer 0, which the counting test relies on.
  AcDbObjectId Insert(AcDbObjectId blockId, AcDbObjectId ownerId, LPCTSTR pszLayer = nullptr,
                      const char16_t* pszTag = nullptr, const char16_t* pszText = nullptr) {
    auto* pReference = new AcDbBlockReference(AcGePoint3d(5, 5, 0), blockId);
    // The layer is given by name before the reference is in a database, so a layer of that name
    // must already exist in the working drawing.
    if (pszLayer) pReference->setLayer(pszLayer);
    if (pszTag) {
      // The attribute constructor takes the text before the tag, the reverse of this method's
      // parameters. The attribute is attached while the reference is still outside the drawing, so
      // both enter it together in the append below.
      EXPECT_EQ(pReference->appendAttribute(new AcDbAttribute(AcGePoint3d(5, 5, 0), pszText, pszTag)), Acad::eOk);
    }
    return appendToBlock(pReference, ownerId, true);
  }
};

TEST_F(ArxUtilsBlocks, MeasuresOfCurves) {
  // A quarter circle of radius 2, so its length is 2 * pi/2 = pi.
  auto* pArc = new AcDbArc(AcGePoint3d(0, 0, 0), 2.0, 0.0, kPi / 2);
  const AcDbObjectId arcId = appendToBlock(pArc, Db()->modelSpaceId(), true);
  const AcDbObjectId circleId = appendToBlock(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0),
                                              Db()->modelSpaceId(), true);
  const AcDbObjectId lineId = appendToBlock(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0)),
                                            Db()->modelSpaceId(), true);
  // A closed square of side 2 whose last segment is a half circle bulging outwards.
  auto* pSquare = new AcDbPolyline;
  pSquare->addVertexAt(0, AcGePoint2d(0, 0));
  pSquare->addVertexAt(1, AcGePoint2d(2, 0));
  pSquare->addVertexAt(2, AcGePoint2d(2, 2));
  // A bulge is the tangent of a quarter of the arc's angle, so 1.0 stands for 180 degrees. It
  // belongs to the segment that starts at its vertex, here the closing one from (0,2) back to
  // (0,0).
  pSquare->addVertexAt(3, AcGePoint2d(0, 2), 1.0);
  pSquare->setClosed(true);
  const AcDbObjectId squareId = appendToBlock(pSquare, Db()->modelSpaceId(), true);

  EXPECT_DOUBLE_EQ(getArcLength(arcId, AcDbObjectId::kNull), kPi);
  // The area is the one between the arc and its chord, r * r * (angle - sin(angle)) / 2, which is
  // 4 * (pi/2 - 1) / 2, about 1.14. The whole sector would be pi.
  EXPECT_NEAR(getArcArea(arcId, AcDbObjectId::kNull), 4.0 * (kPi / 2 - 1) / 2, 1e-12);
  EXPECT_DOUBLE_EQ(getCircleLength(circleId, AcDbObjectId::kNull), 2 * kPi);
  EXPECT_DOUBLE_EQ(getCircleArea(circleId, AcDbObjectId::kNull), kPi);
  EXPECT_DOUBLE_EQ(getLineLength(lineId, AcDbObjectId::kNull), 5.0);
  // The closing segment counts: three sides and a half circle of radius 1.
  EXPECT_NEAR(getPolylineLength(squareId, AcDbObjectId::kNull), 6.0 + kPi, 1e-12);
  // The half circle of the closing segment (from (0,2) to (0,0), bulging left) lies outside.
  EXPECT_NEAR(getPolylineArea(squareId, AcDbObjectId::kNull), 4.0 + kPi / 2, 1e-12);

  // Another layer than the one asked for, and an id of another kind, measure 0.
  ASSERT_EQ(addLayer(_T("Other"), AcDbObjectId::kNull, nullptr), Acad::eOk);
  // A null layer id in the calls above means no filter. With a layer id the curve is measured only
  // when it lies on that layer: the line is on layer 0, so it gives 0 for Other and 5 for
  // layerZero().
  AcDbObjectId otherId;
  ASSERT_EQ(getSymbolTableRecordId(AcDbLayerTableRecord::desc(), _T("Other"), otherId, Db()), Acad::eOk);
  EXPECT_EQ(getLineLength(lineId, otherId), 0.0);
  EXPECT_EQ(getLineLength(lineId, Db()->layerZero()), 5.0);
  // An id that opens as a different class gives 0 and no error, so a caller adding up a mixed
  // selection can pass every id to each function.
  EXPECT_EQ(getCircleLength(lineId, AcDbObjectId::kNull), 0.0);
  // The cast selects the overload that takes an arc pointer.
  EXPECT_EQ(getArcLength(static_cast<const AcDbArc*>(nullptr), AcDbObjectId::kNull), 0.0);

  // An arc runs counter-clockwise from its start: through 0 degrees when it ends at a
  // smaller angle (350 to 10 degrees measured 5.93 before, the long way round).
  struct ArcCase {
    double startDegrees, endDegrees, length;
  };
  // With radius 1 the length equals the swept angle. From 350 to 10 degrees the sweep is 20
  // degrees, pi/9; from 10 to 350 it is 340 degrees, 34 * pi/18; from 270 to 0 it is 90 degrees,
  // pi/2.
  const ArcCase arcs[] = {{350, 10, kPi / 9}, {10, 350, 34 * kPi / 18}, {0, 90, kPi / 2}, {270, 0, kPi / 2}};
  for (const ArcCase& c : arcs) {
    const AcDbArc arc(AcGePoint3d(0, 0, 0), 1.0, c.startDegrees * kPi / 180, c.endDegrees * kPi / 180);
    EXPECT_NEAR(getArcLength(&arc, AcDbObjectId::kNull), c.length, 1e-12) << c.startDegrees << " to " << c.endDegrees;
  }
}

// Uses plain TEST, because the polylines live on the stack and never enter a drawing.
TEST(ArxUtilsPolylines, SegmentsWidthsAndDegenerateSegments) {
  // A width of 0 means that no width is set at all, so the same field also gives the expected
  // answer of hasVertexWidth.
  struct Case {
    std::vector<AcGePoint2d> points;
    bool closed;
    double width;
    int segments;
    bool degenerate;
  };
  // An open polyline has one segment fewer than vertices and a closed one has as many as vertices,
  // with 0 as the lower limit for the empty and the single open vertex. A segment is degenerate
  // when its two ends coincide, as the first of the two in the fifth case does.
  const Case cases[] = {
      {{{0, 0}}, false, 0, 0, false},
      {{{0, 0}}, true, 0, 1, true},  // a closed one-vertex polyline is a point
      {{{0, 0}, {1, 0}, {1, 1}}, true, 0, 3, false},
      {{{0, 0}, {1, 0}, {1, 1}}, false, 0.5, 2, false},
      {{{0, 0}, {0, 0}, {1, 1}}, false, 0, 2, true},
      {{}, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    AcDbPolyline polyline;
    // The current vertex count as index puts each point at the end, so the order of the list is
    // kept.
    for (const AcGePoint2d& point : c.points) polyline.addVertexAt(polyline.numVerts(), point);
    polyline.setClosed(c.closed);
    // Only the end width of the first vertex is set while its start width stays 0, so a check that
    // looked at start widths alone would miss it.
    if (c.width > 0) polyline.setWidthsAt(0, 0.0, c.width);
    EXPECT_EQ(getSegmentCount(&polyline), c.segments) << c.points.size() << (c.closed ? " closed" : " open");
    EXPECT_EQ(hasDegenerateSegments(&polyline), c.degenerate) << c.points.size();
    EXPECT_EQ(hasVertexWidth(&polyline), c.width > 0);
  }
  EXPECT_EQ(getSegmentCount(nullptr), 0);
}

TEST_F(ArxUtilsBlocks, BlockListingsAndAttributeTags) {
  MakeBlock(_T("Plain"));
  MakeBlock(_T("Tagged"), {u"PART", u"SIZE"});
  MakeBlock(_T("Again"), {u"SIZE", u"MAKER"});
  // Its only attribute is constant, so this block separates the two rules: it has to appear among
  // the blocks with attributes, but its tag must not appear among the tags.
  MakeBlock(_T("Fixed"), {u"CONST"}, true);
  AcDbObjectId anonymousId;
  // Two helpers each create an anonymous block. Both are needed for the count of six names further
  // down.
  ASSERT_EQ(createAnonymousBlockRecord(anonymousId), Acad::eOk);
  AcDbObjectId unnamedId;
  ASSERT_EQ(createUnnamedBlock(unnamedId, nullptr), Acad::eOk);
  CString strUnnamed;
  ASSERT_EQ(getSymbolName(unnamedId, strUnnamed), Acad::eOk);
  EXPECT_EQ(strUnnamed.Left(2), CString(_T("*U")));
  SaveAndReopen("blocks.dxf");

  // The expected names are listed in sorted order, since the order in which the block table yields
  // its records is not part of what is checked.
  struct Case {
    bool skipLayouts, skipAnonymous, attributesOnly;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {true, true, false, {"Again", "Fixed", "Plain", "Tagged"}},
      {true, true, true, {"Again", "Fixed", "Tagged"}},
      {false, true, false, {"*Model_Space", "*Paper_Space", "Again", "Fixed", "Plain", "Tagged"}},
  };
  for (const Case& c : cases) {
    AcDbObjectIdArray ids;
    ASSERT_EQ(collectBlockIds(ids, c.skipLayouts, true, c.skipAnonymous, c.attributesOnly, nullptr), Acad::eOk);
    std::vector<std::string> names;
    for (int i = 0; i < ids.length(); ++i) {
      CString strName;
      getSymbolName(ids[i], strName);
      names.push_back(gm::ToUtf8(static_cast<LPCTSTR>(strName)));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.names);
  }
  CStringArray names;
  // With anonymous blocks not skipped, the result is Again, Fixed, Plain and Tagged plus the two
  // anonymous ones, and the layouts stay out.
  EXPECT_EQ(collectBlockNames(names, true, true, false, nullptr), Acad::eOk);
  EXPECT_EQ(names.GetSize(), 6) << "two anonymous blocks besides the four named ones";

  CStringArray tags;
  // Without a block name the tags of all blocks are gathered. PART, SIZE, SIZE and MAKER come in,
  // and SIZE is reported once.
  EXPECT_EQ(collectAttributeTags(tags), Acad::eOk);
  std::vector<std::string> all;
  for (int i = 0; i < tags.GetSize(); ++i) all.push_back(gm::ToUtf8(static_cast<LPCTSTR>(tags[i])));
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<std::string>{"MAKER", "PART", "SIZE"})) << "each once, constants left out";
  tags.RemoveAll();
  EXPECT_EQ(collectAttributeTags(tags, _T("Again")), Acad::eOk);
  ASSERT_EQ(tags.GetSize(), 2);
  // The tags of a single block come in the order of its definitions: SIZE was defined before
  // MAKER, and nothing is sorted here.
  EXPECT_EQ(gm::ToUtf8(static_cast<LPCTSTR>(tags[0])), "SIZE");
  // An unknown block name is an error that gets printed, unlike in getBlockRecord, which returns
  // the same code silently.
  EXPECT_EQ(collectAttributeTags(tags, _T("Missing")), Acad::eKeyNotFound);
  EXPECT_NE(CommandLine().find("\nARX ERROR: eKeyNotFound. ArxUtils: "), std::string::npos);
  AcDbObjectIdArray defIds;
  tags.RemoveAll();
  EXPECT_TRUE(collectAttributeDefinitions(defIds, tags, getBlockId(_T("Tagged"), nullptr)));
  EXPECT_EQ(defIds.length(), 2);
}

// Five references to Door are made and three of them count: a and b in model space and one in
// paper space. Two of those three lie on Doors and one on layer 0.
TEST_F(ArxUtilsBlocks, CountingAndCollectingReferences) {
  const AcDbObjectId blockId = MakeBlock(_T("Door"));
  const AcDbObjectId holderId = MakeBlock(_T("Holder"));
  ASSERT_EQ(addLayer(_T("Doors"), AcDbObjectId::kNull, nullptr), Acad::eOk);
  const AcDbObjectId a = Insert(blockId, Db()->modelSpaceId(), _T("Doors"), u"TAG", u"x");
  const AcDbObjectId b = Insert(blockId, Db()->modelSpaceId(), nullptr, u"OTHER", u"x");
  // It has no attribute, so it counts for the layer filters but drops out as soon as a tag and a
  // text are asked for.
  Insert(blockId, Db()->paperSpaceId(), _T("Doors"));
  Insert(blockId, holderId);  // inside another block: never counted
  const AcDbObjectId erased = Insert(blockId, Db()->modelSpaceId());
  ASSERT_TRUE(CUtiFunc::EraseObject(erased));

  struct Case {
    const char16_t* layer;
    const char16_t* tag;
    const char16_t* text;
    int count;
  };
  // The word for all layers and the layer names match in any letter case, while tag and text must
  // match exactly. Asking layer 0 for TAG with x gives 0, because the only reference there carries
  // OTHER.
  const Case cases[] = {
      {u"*all*", nullptr, nullptr, 3}, {u"", nullptr, nullptr, 3}, {u"doors", nullptr, nullptr, 2},
      {u"0", nullptr, nullptr, 1},     {u"*All*", u"TAG", u"", 3},  // a tag without a text: no filter
      // The attribute filter: tag and text exactly (the broken filter counted none).
      {u"*All*", u"TAG", u"x", 1},     {u"doors", u"TAG", u"x", 1},  {u"0", u"TAG", u"x", 0},
      {u"*All*", u"tag", u"x", 0},     {u"*All*", u"TAG", u"X", 0},  {u"*All*", u"OTHER", u"x", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(countBlockReferences(_T("Door"), c.layer, c.tag, c.text, false, nullptr), c.count)
        << gm::ToUtf8(c.layer);
  EXPECT_EQ(countBlockReferences(_T("Missing"), nullptr, nullptr, nullptr, false, nullptr), 0);
  // This overload takes lists. An empty layer list means every layer, so all three references
  // count until Doors is added.
  CStringArray blocks, layers;
  blocks.Add(_T("Door"));
  EXPECT_EQ(countBlockReferences(blocks, layers, nullptr, nullptr, false, nullptr), 3);
  layers.Add(_T("Doors"));
  EXPECT_EQ(countBlockReferences(blocks, layers, nullptr, nullptr, false, nullptr), 2);
  // The list overload compares layer names with their letter case, unlike the single-name overload
  // above, where doors finds Doors. Callers switching between the two must pass the stored
  // spelling.
  layers[0] = _T("DOORS");
  EXPECT_EQ(countBlockReferences(blocks, layers, nullptr, nullptr, false, nullptr), 0) << "listed names are exact";

  AcDbObjectIdArray ids;
  collectBlockReferences(blockId, ids, Db());
  // The second call runs on an array that is already filled. Ids found before must not be added
  // again, so the length stays 3.
  collectBlockReferences(blockId, ids, Db());
  // Selection reaches the layouts only: the reference inside another block is not there.
  EXPECT_EQ(ids.length(), 3) << "every live reference of a layout, once";
  EXPECT_GE(findId(ids, a), 0);
  EXPECT_GE(findId(ids, b), 0);
  EXPECT_EQ(findId(ids, erased), -1);
  // The third argument is the index where the search starts. The first id stands at index 0 only,
  // so a search from 1 finds nothing, which also shows that it was not stored twice.
  EXPECT_EQ(findId(ids, ids[0], 1), -1);
  // A null block id adds nothing and leaves the collected ids in place.
  collectBlockReferences(AcDbObjectId::kNull, ids, Db());
  EXPECT_EQ(ids.length(), 3);
}

TEST_F(ArxUtilsBlocks, ReferencesOfADynamicBlockAndMultileadersOfABlock) {
  const AcDbObjectId blockId = MakeBlock(_T("Door"));
  // A changed dynamic reference names an anonymous representation that points back at
  // the dynamic block; the collection missed it before.
  AcDbObjectId representationId;
  ASSERT_EQ(createUnnamedBlock(representationId, nullptr), Acad::eOk);
  // The application name has to be registered before setXData, which refuses data under an unknown
  // name.
  ASSERT_EQ(acdbRegApp(_T("AcDbBlockRepBTag")), RTNORM);
  AcDbBlockTableRecord* pRepresentation = nullptr;
  ASSERT_EQ(acdbOpenObject(pRepresentation, representationId, AcDb::kForWrite), Acad::eOk);
  // A handle has at most 16 hexadecimal digits, and one more place is needed for the terminator.
  ACHAR handle[17];
  ASSERT_TRUE(blockId.handle().getIntoAsciiBuffer(handle, 17));
  // Group 1001 carries the application name, 1070 a short integer and 1005 the handle of the
  // dynamic block. The final 0 ends the argument list.
  resbuf* pTag = acutBuildList(1001, _T("AcDbBlockRepBTag"), 1070, 1, 1005, handle, 0);
  ASSERT_EQ(pRepresentation->setXData(pTag), Acad::eOk);
  // setXData copies the list, so the caller still owns it and releases it.
  acutRelRb(pTag);
  pRepresentation->close();
  const AcDbObjectId direct = Insert(blockId, Db()->modelSpaceId());
  const AcDbObjectId dynamic = Insert(representationId, Db()->modelSpaceId());
  // A reference to an unrelated block, so that the expected length of 2 would also reveal a
  // collection that takes too much.
  Insert(MakeBlock(_T("Window")), Db()->modelSpaceId());
  AcDbObjectIdArray ids;
  collectBlockReferences(blockId, ids, Db());
  ASSERT_EQ(ids.length(), 2);
  EXPECT_GE(findId(ids, direct), 0);
  EXPECT_GE(findId(ids, dynamic), 0);
  EXPECT_TRUE(AcDbDynBlockReference(dynamic).isDynamicBlock());
  EXPECT_EQ(AcDbDynBlockReference(dynamic).anonymousBlockTableRecord(), representationId);

  auto* pLeader = new AcDbMLeader;
  ASSERT_EQ(pLeader->setBlockContentId(blockId), Acad::eOk);
  const AcDbObjectId leaderId = appendToBlock(pLeader, Db()->modelSpaceId(), true);
  appendToBlock(new AcDbMLeader, Db()->modelSpaceId(), true);  // a leader with a text content
  AcDbObjectIdArray leaders;
  // As with the references, a repeated call must not store the leader twice. The leader without
  // block content must not appear at all.
  collectMLeaders(blockId, leaders, Db());
  collectMLeaders(blockId, leaders, Db());
  ASSERT_EQ(leaders.length(), 1);
  EXPECT_EQ(leaders[0], leaderId);
}

// The block starts with a line and an attribute definition. Defining it again must keep the same
// record id, so existing references stay valid, yet remove both entities.
TEST_F(ArxUtilsBlocks, DefiningABlockAgainEmptiesIt) {
  const AcDbObjectId blockId = MakeBlock(_T("Frame"), {u"A"});
  AcDbBlockTableRecord* pRecord = nullptr;
  AcDbObjectId againId;
  // This overload hands the record back open for write. The caller must close it, which happens
  // before the drawing is saved.
  ASSERT_EQ(defineBlock(_T("Frame"), pRecord, againId, nullptr), Acad::eOk);
  EXPECT_EQ(againId, blockId);
  EXPECT_TRUE(pRecord->isWriteEnabled());
  EXPECT_FALSE(appendToBlockRecord(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1), pRecord, true).isNull());
  pRecord->close();
  SaveAndReopen("frame.dxf");
  ASSERT_EQ(getBlockRecord(_T("Frame"), pRecord, AcDb::kForRead, nullptr), Acad::eOk);
  // newIterator allocates the iterator and the caller deletes it, here before the record is
  // closed.
  AcDbBlockTableRecordIterator* pIterator = nullptr;
  pRecord->newIterator(pIterator);
  int nEntities = 0;
  for (; !pIterator->done(); pIterator->step()) {
    AcDbEntity* pEntity = nullptr;
    ASSERT_EQ(pIterator->getEntity(pEntity), Acad::eOk);
    EXPECT_TRUE(pEntity->isKindOf(AcDbCircle::desc()));
    pEntity->close();
    ++nEntities;
  }
  delete pIterator;
  pRecord->close();
  // Only the circle remains. Leftover entities would raise the count to 3 and also fail the class
  // check in the loop.
  EXPECT_EQ(nEntities, 1);
  EXPECT_EQ(getBlockRecord(_T("Nope"), pRecord, AcDb::kForRead, nullptr), Acad::eKeyNotFound);
  EXPECT_TRUE(CommandLine().empty()) << "a missing name is no error to print";
}

TEST_F(ArxUtilsBlocks, SymbolTablesAndLayers) {
  AcDbObjectIdArray ids;
  EXPECT_EQ(collectSymbolTableIds(AcDbLinetypeTableRecord::desc(), ids, Db()), Acad::eOk);
  // A new drawing holds the linetypes ByBlock, ByLayer and Continuous.
  EXPECT_EQ(ids.length(), 3);
  // The stored name is Standard, so the lookup ignores letter case.
  EXPECT_TRUE(hasSymbolTableRecord(AcDbTextStyleTableRecord::desc(), _T("standard"), Db()));
  EXPECT_FALSE(hasSymbolTableRecord(AcDbLine::desc(), _T("x"), Db()));
  AcDbObjectId recordId;
  EXPECT_EQ(getSymbolTableRecordId(AcDbLayerTableRecord::desc(), _T("0"), recordId, nullptr), Acad::eInvalidInput)
      << "these need a database";
  // A class that is not a symbol table record gives a null pointer and a printed error, whereas
  // hasSymbolTableRecord above simply answers false for it.
  EXPECT_EQ(openSymbolTable(AcDbLine::desc(), AcDb::kForRead, Db()), nullptr);
  EXPECT_NE(CommandLine().find("\nARX ERROR: eInvalidInput. ArxUtils: "), std::string::npos);

  CString strName;
  // On a null id the string is still filled, with a readable placeholder. Callers must go by the
  // returned status, as the text is not empty.
  EXPECT_EQ(getSymbolName(AcDbObjectId::kNull, strName), Acad::eNullObjectId);
  EXPECT_EQ(gm::ToUtf8(static_cast<LPCTSTR>(strName)), "AcDbObjectId::kNull");

  AcDbObjectId dashedId;
  // The linetype has to be loaded before its id can be looked up and handed to addLayer.
  ASSERT_EQ(Db()->loadLineTypeFile(_T("DASHED"), _T("acad.lin")), Acad::eOk);
  ASSERT_EQ(getSymbolTableRecordId(AcDbLinetypeTableRecord::desc(), _T("DASHED"), dashedId, Db()), Acad::eOk);
  EXPECT_EQ(addLayer(_T("Walls"), dashedId, nullptr), Acad::eOk);
  // The null linetype of this second call must not replace DASHED; the loop below checks that
  // after the file has been read again.
  EXPECT_EQ(addLayer(_T("Walls"), AcDbObjectId::kNull, nullptr), Acad::eOk) << "an existing layer stays as it is";
  EXPECT_EQ(addLayer(_T("Bad<Name"), AcDbObjectId::kNull, nullptr), Acad::eInvalidInput);
  EXPECT_EQ(addLayer(_T("Plain"), AcDbObjectId::kNull, nullptr), Acad::eOk);
  SaveAndReopen("layers.dxf");

  CStringArray layers;
  // The stale entry shows that the helper empties the array first. The three names left are 0,
  // Walls and Plain; the refused Bad<Name is not among them.
  layers.Add(_T("stale"));
  ASSERT_TRUE(collectLayerNames(layers, nullptr));
  ASSERT_EQ(layers.GetSize(), 3);
  for (const char16_t* layer : {u"Walls", u"Plain"}) {
    AcDbObjectId layerId;
    ASSERT_EQ(getSymbolTableRecordId(AcDbLayerTableRecord::desc(), layer, layerId, Db()), Acad::eOk);
    AcDbLayerTableRecord* pLayer = nullptr;
    ASSERT_EQ(acdbOpenObject(pLayer, layerId, AcDb::kForRead), Acad::eOk);
    CString strLinetype;
    getSymbolName(pLayer->linetypeObjectId(), strLinetype);
    pLayer->close();
    // Plain was added with a null linetype id and is expected to fall back to Continuous.
    EXPECT_EQ(gm::ToUtf8(static_cast<LPCTSTR>(strLinetype)), layer == std::u16string(u"Walls") ? "DASHED" : "Continuous");
  }
  CStringArray styles;
  styles.Add(_T("stale"));
  ASSERT_TRUE(collectTextStyleNames(styles, nullptr));
  ASSERT_EQ(styles.GetSize(), 1);
  EXPECT_EQ(gm::ToUtf8(static_cast<LPCTSTR>(getCurrentTextStyleName(nullptr))), "Standard");
  EXPECT_DOUBLE_EQ(getDefaultTextHeight(nullptr), 0.2);
  CString strFont;
  // The values start at -1, so the width of 1.0 checked below can only have been written by the
  // call.
  double dHeight = -1, dWidth = -1, dOblique = -1;
  EXPECT_EQ(getTextStyleInfo(_T("Standard"), strFont, dHeight, dWidth, dOblique), Acad::eOk);
  EXPECT_EQ(dWidth, 1.0);
  EXPECT_EQ(getTextStyleInfo(_T("None"), strFont, dHeight, dWidth, dOblique), Acad::eKeyNotFound);
}

TEST_F(ArxUtilsBlocks, AppendingToSpacesAndLockedLayers) {
  auto* pLine = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  ASSERT_EQ(addToCurrentSpace(pLine), Acad::eOk);
  EXPECT_TRUE(pLine->isWriteEnabled()) << "left open for the caller";
  pLine->close();
  EXPECT_EQ(addToCurrentSpaceAndClose(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))), Acad::eOk);
  const AcDbObjectId modelId = appendToSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0)), _T(""));
  EXPECT_FALSE(modelId.isNull());
  AcDbObject* pObject = nullptr;
  ASSERT_EQ(acdbOpenObject(pObject, modelId, AcDb::kForRead), Acad::eOk);
  // The owner id tells which space really received the line, which the returned id alone does not.
  EXPECT_EQ(pObject->ownerId(), Db()->modelSpaceId());
  pObject->close();

  // Turning tile mode off makes paper space the active space, so the same kind of append must now
  // land there. It is turned on again further down.
  ASSERT_EQ(Db()->setTilemode(false), Acad::eOk);
  EXPECT_TRUE(isPaperSpaceActive(nullptr));
  const AcDbObjectId paperId = appendToActiveSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0)));
  ASSERT_EQ(acdbOpenObject(pObject, paperId, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(pObject->ownerId(), Db()->paperSpaceId());
  pObject->close();
  EXPECT_FALSE(getLayoutName(Db()->paperSpaceId()).IsEmpty());
  EXPECT_TRUE(getLayoutName(getBlockId(_T("*Model_Space"), nullptr)) == CString(_T("Model")));
  EXPECT_TRUE(getLayoutName(AcDbObjectId::kNull).IsEmpty());
  ASSERT_EQ(Db()->setTilemode(true), Acad::eOk);
  EXPECT_FALSE(isPaperSpaceActive(nullptr));
  auto* pRefused = new AcDbLine();
  EXPECT_TRUE(appendToNamedBlock(pRefused, _T("NoSuchBlock"), true).isNull());
  delete pRefused;  // a refused entity stays the caller's

  AcDbLayerTableRecord* pLayer = nullptr;
  // The lines of this test lie on layer 0, so locking that layer is enough to make modelId count
  // as locked.
  ASSERT_EQ(acdbOpenObject(pLayer, Db()->layerZero(), AcDb::kForWrite), Acad::eOk);
  pLayer->setIsLocked(true);
  pLayer->close();
  EXPECT_TRUE(isOnLockedLayer(modelId, false));
  // The flag of isOnLockedLayer decides whether the message is printed. This check must come
  // before the call with true, and it also shows that the refused append above printed nothing.
  EXPECT_TRUE(CommandLine().empty());
  EXPECT_TRUE(isOnLockedLayer(modelId, true));
  EXPECT_EQ(CommandLine(), "\nSelected entity is on a locked layer.");
  EXPECT_TRUE(isOnLockedLayer(AcDbObjectId::kNull, false)) << "an entity that cannot be opened counts as locked";
}

TEST_F(ArxUtilsBlocks, ObjectReferences) {
  const AcDbObjectId lineId = appendToBlock(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)),
                                            Db()->modelSpaceId(), true);
  const AcDbObjectId otherId = appendToBlock(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)),
                                             Db()->modelSpaceId(), true);
  CString strHandle;
  idToHandleText(lineId, strHandle);
  AcDbObjectId foundId;
  EXPECT_EQ(handleToId(Db(), strHandle, foundId, false), Acad::eOk);
  EXPECT_EQ(foundId, lineId);
  // The handle belongs to no object of the drawing. The last argument asks for the printed message
  // that the next line looks for.
  EXPECT_EQ(handleToId(Db(), _T("FFFFFF"), foundId, true), Acad::eInvalidInput);
  EXPECT_NE(CommandLine().find("\nERROR: Could not translate handle to objectId ("), std::string::npos);

  ads_name entityName;
  ASSERT_EQ(idToAdsName(lineId, entityName), Acad::eOk);
  AcDbObject* pObject = nullptr;
  ASSERT_EQ(openByAdsName(entityName, pObject, AcDb::kForRead), Acad::eOk);
  // Derived classes pass: a line is a curve, but it is not a circle.
  EXPECT_EQ(checkClass(pObject, AcDbCurve::desc()), Acad::eOk);
  EXPECT_EQ(checkClass(pObject, AcDbCircle::desc()), Acad::eWrongObjectType);
  // The last two flags allow a null id and an erased target, in that order. A null class, as used
  // below, skips the class check.
  EXPECT_EQ(checkEntityReference(pObject, otherId, AcDbLine::desc(), false, false), Acad::eOk);
  EXPECT_EQ(checkEntityReference(pObject, otherId, AcDbCircle::desc(), false, false), Acad::eWrongObjectType);
  EXPECT_EQ(checkEntityReference(pObject, AcDbObjectId::kNull, nullptr, true, false), Acad::eOk);
  EXPECT_EQ(checkEntityReference(pObject, AcDbObjectId::kNull, nullptr, false, false), Acad::eNullObjectId);
  EXPECT_EQ(checkEntityReference(nullptr, otherId, nullptr, false, false), Acad::eInvalidInput);
  pObject->close();

  // This line is owned by a block while pObject is owned by model space. The check further down
  // shows that such a reference is refused even though the target is alive.
  const AcDbObjectId inBlockId = appendToBlock(new AcDbLine(), MakeBlock(_T("B")), true);
  ASSERT_TRUE(CUtiFunc::EraseObject(otherId));
  ASSERT_EQ(acdbOpenObject(pObject, lineId, AcDb::kForRead), Acad::eOk);
  // The same erased target passes or fails with eWasErased depending only on the last flag.
  EXPECT_EQ(checkEntityReference(pObject, otherId, nullptr, false, true), Acad::eOk);
  EXPECT_EQ(checkEntityReference(pObject, otherId, nullptr, false, false), Acad::eWasErased);
  EXPECT_EQ(static_cast<int>(checkEntityReference(pObject, inBlockId, nullptr, false, false)), 131);
  pObject->close();

  ads_name bad = {0, 0};
  AcDbObjectId none;
  EXPECT_NE(adsNameToId(bad, none), Acad::eOk);
  EXPECT_NE(CommandLine().find("\nARX ERROR: eNullObjectId. ArxUtils: "), std::string::npos);

  CPtrArray documents;
  collectDocuments(documents);
  EXPECT_EQ(documents.GetSize(), 0);
  AcApDocument* pDoc = gm::cad::OpenDocument(Db());
  collectDocuments(documents);
  ASSERT_EQ(documents.GetSize(), 1);
  EXPECT_EQ(documents[0], pDoc);
  gm::cad::CloseDocument(pDoc);
  // The fixture's drawing is made the working one again after the document has been closed, so
  // that whatever runs next finds it in place.
  acdbHostApplicationServices()->setWorkingDatabase(Db());
}

}  // namespace
