// A drawing with every kind of object the system writes survives saving and reading:
// the file is clean for ezdxf and for our own invariant checks, and reading it back gives
// the same drawing object for object, handle for handle, byte for byte.
#include <gm/Utf.h>
#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <numbers>
#include <random>

#include "CadTestSupport.h"
#include "ImageFiles.h"

namespace {

using cadtest::U16;

// The two application names have to be registered before XData can use them, which BuildDrawing
// does first. kChunkRecord is not an application but a key in the block's extension dictionary.
constexpr const ACHAR* kLinkApp = u"71CA3A9A-8EB3-42f2-8D52-EF0595EE8FBE";
constexpr const ACHAR* kSettingsApp = u"6F74A88F-3F1E-415a-862D-8C35F2E45F81";
constexpr const ACHAR* kChunkRecord = u"383D74FB-CE88-4f94-9F55-7D77EB9266F2";

// The seed is fixed, so each run gets the same bytes and a failure can be repeated. Any byte value
// can occur, zero included.
std::string RandomBytes(size_t n) {
  std::mt19937 rng(12345);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(rng() & 0xFF);
  return bytes;
}

// The record as the system writes it: 127-byte 310 chunks, the last one shorter.
resbuf* ChunkChain(const std::string& bytes) {
  resbuf* head = nullptr;
  // tail points at the link to be filled next, at first head itself, so the first chunk needs no
  // case of its own.
  resbuf** tail = &head;
  size_t pos = 0;
  do {
    // The 307200 bytes used below give 2418 full chunks and a last one of 114. A length that
    // divides evenly, such as 254, gives 127, 127 and an empty chunk, and empty input gives one
    // empty chunk, so the chain always ends with a short one.
    const size_t n = std::min<size_t>(127, bytes.size() - pos);
    resbuf* rb = acutNewRb(310);
    rb->resval.rbinary.clen = static_cast<short>(n);
    // malloc(0) may return null, so an empty chunk still gets one byte.
    rb->resval.rbinary.buf = static_cast<char*>(malloc(n ? n : 1));
    memcpy(rb->resval.rbinary.buf, bytes.data() + pos, n);
    pos += n;
    *tail = rb;
    tail = &rb->rbnext;
    if (n < 127) break;
  } while (true);
  return head;
}

// Undoes ChunkChain: the chunks are joined in order, an empty one adds nothing, and groups other
// than 310 are passed over.
std::string ChainBytes(const resbuf* rb) {
  std::string bytes;
  for (; rb; rb = rb->rbnext)
    if (rb->restype == 310) bytes.append(rb->resval.rbinary.buf, static_cast<size_t>(rb->resval.rbinary.clen));
  return bytes;
}

// Closes the entity but leaves the block open, so BuildDrawing can add one entity after another
// without opening the block each time.
AcDbObjectId Append(AcDbBlockTableRecord* pBlock, AcDbEntity* pEntity) {
  AcDbObjectId id;
  EXPECT_EQ(pBlock->appendAcDbEntity(id, pEntity), Acad::eOk);
  pEntity->close();
  return id;
}

// The ids belong to the database that was built. In the drawing read back, the same objects are
// found through the handles of these ids.
struct Built {
  AcDbObjectId block;
  AcDbObjectId reference;
  AcDbObjectId mtext;
  AcDbObjectId image;
  AcDbObjectId widthPolyline;
  std::string chunkBytes;
};

// What others refer to is made first: the applications for the XData, the linetype for the layer,
// the layer for the line and the style for the text. The block stays open for write from its
// creation until its XData is set, and the reference to it is made after that.
Built BuildDrawing(AcDbDatabase* pDb, const std::string& folder) {
  Built b;
  cadtest::RegisterApp(pDb, kLinkApp);
  cadtest::RegisterApp(pDb, kSettingsApp);
  EXPECT_EQ(pDb->loadLineTypeFile(u"DASHED", u"default.lin"), Acad::eOk);

  AcDbLayerTable* pLayers = nullptr;
  EXPECT_EQ(pDb->getLayerTable(pLayers, AcDb::kForWrite), Acad::eOk);
  auto* pLayer = new AcDbLayerTableRecord;
  pLayer->setName(u"Borders");
  AcCmColor red;
  red.setColorIndex(1);
  pLayer->setColor(red);
  AcDbObjectId dashed;
  AcDbLinetypeTable* pLinetypes = nullptr;
  pDb->getLinetypeTable(pLinetypes);
  pLinetypes->getAt(u"DASHED", dashed);
  pLinetypes->close();
  pLayer->setLinetypeObjectId(dashed);
  pLayer->setLineWeight(AcDb::kLnWt030);
  EXPECT_EQ(pLayers->add(pLayer), Acad::eOk);
  pLayer->close();
  pLayers->close();

  AcDbTextStyleTable* pStyles = nullptr;
  EXPECT_EQ(pDb->getTextStyleTable(pStyles, AcDb::kForWrite), Acad::eOk);
  auto* pStyle = new AcDbTextStyleTableRecord;
  pStyle->setName(u"Mincho");
  pStyle->setFont(u"MS Mincho", false, true, 128, 49);
  EXPECT_EQ(pStyles->add(pStyle), Acad::eOk);
  // The id is taken while the record is still open, because the text entity further down needs it.
  const AcDbObjectId minchoId = pStyle->objectId();
  pStyle->close();
  pStyles->close();

  // The table's block: anonymous, holding every kind of entity.
  AcDbBlockTable* pBlocks = nullptr;
  EXPECT_EQ(pDb->getBlockTable(pBlocks, AcDb::kForWrite), Acad::eOk);
  auto* pBlock = new AcDbBlockTableRecord;
  // "*A" asks for an anonymous block, and the database completes the name with a number. This is
  // the first one, so the test expects "*A1".
  pBlock->setName(u"*A");
  EXPECT_EQ(pBlocks->add(b.block, pBlock), Acad::eOk);
  pBlocks->close();

  auto* pLine = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, -50, 0));
  pLine->setLayer(u"Borders");
  pLine->setLinetypeScale(20);
  pLine->setLineWeight(AcDb::kLnWt050);
  Append(pBlock, pLine);

  auto* pPolyline = new AcDbPolyline;
  pPolyline->addVertexAt(0, AcGePoint2d(0, 0));
  // A bulge is the tangent of a quarter of the arc's angle, so tan(pi/8) is a quarter circle, and
  // the minus sign makes it clockwise. The arc runs from (50, 0) to (60, -10) with radius 10.
  pPolyline->addVertexAt(1, AcGePoint2d(50, 0), -std::tan(std::numbers::pi / 8));
  pPolyline->addVertexAt(2, AcGePoint2d(60, -10));
  pPolyline->setConstantWidth(2.25);
  AcCmColor trueColor;
  trueColor.setRGB(12, 34, 56);
  pPolyline->setColor(trueColor);
  b.widthPolyline = Append(pBlock, pPolyline);

  auto* pVaried = new AcDbPolyline;
  // Here the width differs by segment, unlike the constant width above: it grows from 1 to 2, then
  // falls from 2 to 0 along an arc.
  pVaried->addVertexAt(0, AcGePoint2d(0, -20), 0, 1, 2);
  pVaried->addVertexAt(1, AcGePoint2d(10, -20), 0.5, 2, 0);
  pVaried->addVertexAt(2, AcGePoint2d(20, -30), 0, 0, 0);
  pVaried->setClosed(true);
  Append(pBlock, pVaried);

  // DXF writes control characters with a caret, so a tab and a caret that stands for itself must
  // both come back unchanged.
  auto* pText = new AcDbText(AcGePoint3d(1, 2, 0), u"Caret ^ and tab\there", minchoId, 2.5, 0.3);
  pText->setHorizontalMode(AcDb::kTextCenter);
  pText->setVerticalMode(AcDb::kTextTop);
  // With a centred, top-aligned text this point fixes its place, not the position given to the
  // constructor.
  pText->setAlignmentPoint(AcGePoint3d(5, 2, 0));
  pText->setWidthFactor(0.8);
  Append(pBlock, pText);

  auto* pMText = new AcDbMText;
  // Mixes formatting codes, escaped braces and Japanese, then grows to at least 700 characters.
  // One DXF group takes only 250 characters of an MText, so the contents must be split over
  // several groups and joined again.
  std::u16string contents = u"{\\fArial|b1|i0|c0|p34;\\LBold} \\{literal\\} \u65e5\u672c\u8a9e \\P";
  while (contents.size() < 700) contents += u"long text {\\H1.5x;grows} ";
  pMText->setContents(contents.c_str());
  pMText->setLocation(AcGePoint3d(3, -4, 0));
  pMText->setTextHeight(9);
  pMText->setWidth(120);
  pMText->setAttachment(AcDbMText::kMiddleCenter);
  pMText->setRotation(std::numbers::pi / 2);
  pMText->setFlowDirection(AcDbMText::kTtoB);
  pMText->setLineSpacingFactor(1.25);
  pMText->setLineSpacingStyle(AcDb::kExactly);
  b.mtext = Append(pBlock, pMText);

  // The corners of a solid go in zigzag, not around the edge: the third lies below the first and
  // the fourth below the second, which gives a rectangle.
  auto* pSolid = new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(0, -5, 0), AcGePoint3d(10, -5, 0));
  pSolid->setColorIndex(250);
  Append(pBlock, pSolid);

  auto* pSolidHatch = new AcDbHatch;
  pSolidHatch->setPattern(AcDbHatch::kPreDefined, u"SOLID");
  AcGePoint2dArray corners;
  corners.append(AcGePoint2d(0, 0));
  corners.append(AcGePoint2d(10, 0));
  corners.append(AcGePoint2d(10, -5));
  corners.append(AcGePoint2d(0, -5));
  // The first corner is repeated to close the loop, which makes five points and needs five bulges.
  // The bulge at index 1 curves the side from (10, 0) to (10, -5).
  corners.append(AcGePoint2d(0, 0));
  AcGeDoubleArray bulges;
  for (int i = 0; i < 5; ++i) bulges.append(i == 1 ? 0.4 : 0.0);
  EXPECT_EQ(pSolidHatch->appendLoop(AcDbHatch::kExternal, corners, bulges), Acad::eOk);
  EXPECT_EQ(pSolidHatch->evaluateHatch(), Acad::eOk);
  Append(pBlock, pSolidHatch);

  auto* pPattern = new AcDbHatch;
  pPattern->setPattern(AcDbHatch::kPreDefined, u"DOTS");
  pPattern->setPatternScale(15.0 / 25.4);
  pPattern->setPatternAngle(std::numbers::pi / 4);
  // The edges run head to tail: (0, 0), (10, 0), (10, -10), along the arc through (5, -12) to (0,
  // -10), and back to (0, 0). A gap between two of them would leave the loop open.
  AcGeLineSeg2d l1(AcGePoint2d(0, 0), AcGePoint2d(10, 0)), l2(AcGePoint2d(10, 0), AcGePoint2d(10, -10));
  AcGeCircArc2d arc(AcGePoint2d(10, -10), AcGePoint2d(5, -12), AcGePoint2d(0, -10));
  AcGeLineSeg2d l3(AcGePoint2d(0, -10), AcGePoint2d(0, 0));
  AcGeVoidPointerArray edges;
  AcGeIntArray types;
  // The edges are passed as untyped pointers, so the hatch knows what each one is only from the
  // type at the same index. The two arrays must therefore be filled in step.
  for (auto [p, t] : {std::pair<void*, int>{&l1, AcDbHatch::kLine}, {&l2, AcDbHatch::kLine},
                      {&arc, AcDbHatch::kCirArc}, {&l3, AcDbHatch::kLine}}) {
    edges.append(p);
    types.append(t);
  }
  EXPECT_EQ(pPattern->appendLoop(AcDbHatch::kExternal, edges, types), Acad::eOk);
  EXPECT_EQ(pPattern->evaluateHatch(), Acad::eOk);
  Append(pBlock, pPattern);

  auto* pOval = new AcDbHatch;
  pOval->setPattern(AcDbHatch::kPreDefined, u"SOLID");
  // The ellipse spans x from 10 to 50 and the circle from 55 to 65, so this hatch has two outer
  // loops that do not touch.
  AcGeEllipArc2d ellipse(AcGePoint2d(30, -30), AcGeVector2d(1, 0), AcGeVector2d(0, 1), 20, 8);
  AcGeCircArc2d circle(AcGePoint2d(60, -30), 5);
  AcGeVoidPointerArray one;
  AcGeIntArray oneType;
  one.append(&ellipse);
  oneType.append(AcDbHatch::kEllArc);
  EXPECT_EQ(pOval->appendLoop(AcDbHatch::kExternal, one, oneType), Acad::eOk);
  // Empties both arrays for reuse; otherwise the second loop would hold the ellipse as well as the
  // circle.
  one.setLogicalLength(0);
  oneType.setLogicalLength(0);
  one.append(&circle);
  oneType.append(AcDbHatch::kCirArc);
  EXPECT_EQ(pOval->appendLoop(AcDbHatch::kExternal, one, oneType), Acad::eOk);
  EXPECT_EQ(pOval->evaluateHatch(), Acad::eOk);
  Append(pBlock, pOval);

  // The ratio 0.4 of the major radius 20 gives a minor radius of 8, the outline of the hatch
  // above. The next ellipse has its major axis along y and covers only the parameters 0.5 to 2.0.
  Append(pBlock, new AcDbEllipse(AcGePoint3d(30, -30, 0), AcGeVector3d::kZAxis, AcGeVector3d(20, 0, 0), 0.4));
  Append(pBlock, new AcDbEllipse(AcGePoint3d(30, -30, 0), AcGeVector3d::kZAxis, AcGeVector3d(0, 20, 0), 0.4, 0.5, 2.0));
  Append(pBlock, new AcDbCircle(AcGePoint3d(60, -30, 0), AcGeVector3d::kZAxis, 5));
  Append(pBlock, new AcDbArc(AcGePoint3d(60, -30, 0), 7, 0.25, 2.5));

  // A picture: its definition in the image dictionary, the image, and the reactor between them.
  const std::string pngPath = folder + "/picture.png";
  gmtest::WriteFileBytes(pngPath, cadtest::TinyPng(4, 3));
  AcDbObjectId dictId;
  EXPECT_EQ(AcDbRasterImageDef::createImageDictionary(pDb, dictId), Acad::eOk);
  AcDbDictionary* pImageDict = nullptr;
  EXPECT_EQ(acdbOpenObject(pImageDict, dictId, AcDb::kForWrite), Acad::eOk);
  auto* pDef = new AcDbRasterImageDef;
  AcDbObjectId defId;
  // The definition enters the dictionary first, which gives it the id the image needs. It stays
  // open so that the file name can be set, and load comes after that because it reads that file.
  EXPECT_EQ(pImageDict->setAt(u"picture", pDef, defId), Acad::eOk);
  pImageDict->close();
  pDef->setSourceFileName(U16(pngPath).c_str());
  EXPECT_EQ(pDef->load(), Acad::eOk);
  pDef->close();
  auto* pImage = new AcDbRasterImage;
  pImage->setImageDefId(defId);
  // The picture is 4 by 3 pixels, so sides of 40 and 30 make each pixel 10 units wide and high.
  EXPECT_TRUE(pImage->setOrientation(AcGePoint3d(70, -60, 0), AcGeVector3d(40, 0, 0), AcGeVector3d(0, 30, 0)));
  pImage->setDisplayOpt(AcDbRasterImage::kTransparent, true);
  b.image = Append(pBlock, pImage);
  // Append has closed the image, so it is opened again. Its id had to exist first, because the
  // reactor is owned by the image; then the image is given the reactor's id, and the definition
  // lists the reactor too.
  EXPECT_EQ(acdbOpenObject(pImage, b.image, AcDb::kForWrite), Acad::eOk);
  auto* pReactor = new AcDbRasterImageDefReactor;
  pReactor->setOwnerId(b.image);
  AcDbObjectId reactorId;
  EXPECT_EQ(pDb->addAcDbObject(reactorId, pReactor), Acad::eOk);
  pReactor->close();
  pImage->setReactorId(reactorId);
  pImage->close();
  EXPECT_EQ(acdbOpenObject(pDef, defId, AcDb::kForWrite), Acad::eOk);
  pDef->addPersistentReactor(reactorId);
  pDef->close();

  // Draw order: the width polyline on top.
  AcDbSortentsTable* pSort = nullptr;
  // The true creates the table where there is none.
  EXPECT_EQ(pBlock->getSortentsTable(pSort, AcDb::kForWrite, true), Acad::eOk);
  AcDbObjectIdArray top;
  // The polyline was the second entity appended, so only the sort table can make it the last in
  // draw order, which is what the test looks for.
  top.append(b.widthPolyline);
  EXPECT_EQ(pSort->moveToTop(top), Acad::eOk);
  pSort->close();

  // Link data on the block: a 300 KB chunk record and several applications' XData.
  b.chunkBytes = RandomBytes(300 * 1024);
  AcDbDictionary* pXDict = nullptr;
  // Nothing here creates the extension dictionary by name: it exists because the sort table
  // created above is kept in it. This step therefore has to come after the draw order.
  EXPECT_EQ(acdbOpenObject(pXDict, pBlock->extensionDictionary(), AcDb::kForWrite), Acad::eOk);
  auto* pChunks = new AcDbXrecord;
  AcDbObjectId chunkId;
  EXPECT_EQ(pXDict->setAt(kChunkRecord, pChunks, chunkId), Acad::eOk);
  resbuf* pChain = ChunkChain(b.chunkBytes);
  EXPECT_EQ(pChunks->setFromRbChain(*pChain), Acad::eOk);
  acutRelRb(pChain);
  pChunks->close();
  auto* pMixed = new AcDbXrecord;
  AcDbObjectId mixedId;
  EXPECT_EQ(pXDict->setAt(u"Mixed", pMixed, mixedId), Acad::eOk);
  ads_point pt = {1.5, -2.5, 3.0};
  // The closing 0 ends the argument list. The string has a line break in it, which must not break
  // the file's pairs of lines.
  resbuf* pMixedChain = acutBuildList(70, 1, 40, 1.25, 1, u"text\nwith line", 10, pt, 290, 1, 0);
  resbuf* pRef = acutNewRb(340);
  // Group 340 refers to another object, here layer 0, and takes it as an ads name. The group is
  // linked to the end of the chain by hand, so the release below frees it with the rest.
  acdbGetAdsName(pRef->resval.rlname, pDb->layerZero());
  resbuf* pLast = pMixedChain;
  while (pLast->rbnext) pLast = pLast->rbnext;
  pLast->rbnext = pRef;
  EXPECT_EQ(pMixed->setFromRbChain(*pMixedChain), Acad::eOk);
  acutRelRb(pMixedChain);
  pMixed->close();
  pXDict->close();

  // Each 1001 starts the data of another application, so this one chain serves two. The 1002
  // braces must balance within an application's data, and here they are nested two deep.
  resbuf* pXData = acutBuildList(1001, kLinkApp, 1000, u"Gridmere", 1001, kSettingsApp, 1070, 4, 1040, 0.5,
                                 1002, u"{", 1000, u"inner", 1002, u"{", 1071, 123456, 1002, u"}", 1002, u"}",
                                 1010, pt, 1005, u"1F", 0);
  EXPECT_EQ(pBlock->setXData(pXData), Acad::eOk);
  acutRelRb(pXData);
  resbuf* pBinary = acutNewRb(1004);
  // The length is given outright because the data begins with a zero byte, at which a string
  // function would stop.
  pBinary->resval.rbinary.clen = 3;
  pBinary->resval.rbinary.buf = static_cast<char*>(malloc(3));
  memcpy(pBinary->resval.rbinary.buf, "\x00\xFF\x10", 3);
  resbuf* pBinaryApp = acutBuildList(1001, u"ACAD", 0);
  pBinaryApp->rbnext = pBinary;
  // Setting XData replaces only the data of the applications named in the chain, so what was set
  // above for the other two stays.
  EXPECT_EQ(pBlock->setXData(pBinaryApp), Acad::eOk);
  acutRelRb(pBinaryApp);
  pBlock->close();

  // The reference in model space, and a line in paper space.
  auto* pRefEntity = new AcDbBlockReference(AcGePoint3d(100, 200, 0), b.block);
  pRefEntity->setScaleFactors(AcGeScale3d(2, 2, 1));
  pRefEntity->setRotation(0.5);
  pRefEntity->setLayer(u"Borders");
  b.reference = cadtest::AddToModelSpace(pDb, pRefEntity);
  AcDbBlockTableRecord* pPaper = nullptr;
  EXPECT_EQ(acdbOpenObject(pPaper, pDb->paperSpaceId(), AcDb::kForWrite), Acad::eOk);
  Append(pPaper, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  pPaper->close();

  // The drawing-wide record: "Veltrop" / "Gridmere" in the named-object dictionary.
  AcDbDictionary* pNod = nullptr;
  EXPECT_EQ(pDb->getNamedObjectsDictionary(pNod, AcDb::kForWrite), Acad::eOk);
  auto* pMaker = new AcDbDictionary;
  AcDbObjectId makerId;
  // Each container goes into its owner before anything is put into it, so it already belongs to
  // the database when its own entry is given an id.
  EXPECT_EQ(pNod->setAt(u"Veltrop", pMaker, makerId), Acad::eOk);
  pNod->close();
  auto* pRecord = new AcDbXrecord;
  AcDbObjectId recordId;
  EXPECT_EQ(pMaker->setAt(u"Gridmere", pRecord, recordId), Acad::eOk);
  pMaker->close();
  resbuf* pVars = acutBuildList(70, 1, 40, 1.25, 0);
  EXPECT_EQ(pRecord->setFromRbChain(*pVars), Acad::eOk);
  acutRelRb(pVars);
  pRecord->close();
  return b;
}

// Comparing the DXF texts of both databases covers every object that is written, but whatever the
// writer leaves out is missing from both texts alike. The checks through the API that follow
// therefore compare with the values put in by BuildDrawing.
TEST(DrawingRoundTrip, EveryKindOfObjectSurvivesSaveAndRead) {
  cadtest::WorkingDrawing drawing;
  const std::string folder = gmtest::ScratchFolder();
  const Built built = BuildDrawing(drawing.db(), folder);
  const std::string path = folder + "/table.dxf";
  ASSERT_EQ(drawing.db()->saveAs(U16(path).c_str()), Acad::eOk) << gm::ToUtf8(drawing.db()->dxfErrorText());
  // The check returns what it finds as text, so an empty string means no complaints, and a failure
  // prints them.
  EXPECT_EQ(gmtest::CheckDxf(path), "");

  // The false leaves out the default drawing, so the contents come from the file and not from a
  // fresh database.
  AcDbDatabase read(false);
  ASSERT_EQ(read.readDwgFile(U16(path).c_str()), Acad::eOk) << gm::ToUtf8(read.dxfErrorText());
  EXPECT_EQ(cadtest::CanonicalGroups(cadtest::DxfText(&read)), cadtest::CanonicalGroups(cadtest::DxfText(drawing.db())));

  // Spot checks through the API of the read drawing, found by the original handles.
  AcDbObjectId blockId, mtextId, imageId, polylineId;
  ASSERT_EQ(read.getAcDbObjectId(blockId, false, built.block.handle()), Acad::eOk);
  ASSERT_EQ(read.getAcDbObjectId(mtextId, false, built.mtext.handle()), Acad::eOk);
  ASSERT_EQ(read.getAcDbObjectId(imageId, false, built.image.handle()), Acad::eOk);
  ASSERT_EQ(read.getAcDbObjectId(polylineId, false, built.widthPolyline.handle()), Acad::eOk);

  AcDbBlockTableRecord* pBlock = nullptr;
  ASSERT_EQ(acdbOpenObject(pBlock, blockId, AcDb::kForRead), Acad::eOk);
  const ACHAR* name = nullptr;
  pBlock->getName(name);
  EXPECT_EQ(std::u16string(name), u"*A1");
  EXPECT_TRUE(pBlock->isAnonymous());
  resbuf* pSettings = pBlock->xData(kSettingsApp);
  ASSERT_NE(pSettings, nullptr);
  int count = 0;
  for (resbuf* rb = pSettings; rb; rb = rb->rbnext) ++count;
  // The eleven are 1001 itself, 1070, 1040, the four braces, the string and the 1071 between them,
  // 1010 and 1005. More would mean that data of another application was mixed in.
  EXPECT_EQ(count, 11);
  acutRelRb(pSettings);
  AcDbDictionary* pXDict = nullptr;
  ASSERT_EQ(acdbOpenObject(pXDict, pBlock->extensionDictionary(), AcDb::kForRead), Acad::eOk);
  AcDbObject* pEntry = nullptr;
  ASSERT_EQ(pXDict->getAt(kChunkRecord, pEntry, AcDb::kForRead), Acad::eOk);
  auto* pChunks = AcDbXrecord::cast(pEntry);
  ASSERT_NE(pChunks, nullptr);
  resbuf* pData = nullptr;
  pChunks->rbChain(&pData);
  // The chunks are joined before comparing, so this checks the bytes themselves and not where they
  // were split.
  EXPECT_EQ(ChainBytes(pData), built.chunkBytes);
  acutRelRb(pData);
  pChunks->close();
  pXDict->close();
  AcDbSortentsTable* pSort = nullptr;
  ASSERT_EQ(pBlock->getSortentsTable(pSort, AcDb::kForRead), Acad::eOk);
  AcDbObjectIdArray order;
  pSort->getFullDrawOrder(order);
  // The order runs from bottom to top, so the last one is drawn over the others.
  EXPECT_EQ(order.last(), polylineId);
  pSort->close();
  AcDbObjectIdArray refs;
  pBlock->getBlockReferenceIds(refs);
  // The one reference is the one in model space.
  EXPECT_EQ(refs.length(), 1);
  pBlock->close();

  AcDbMText* pMText = nullptr;
  ASSERT_EQ(acdbOpenObject(pMText, mtextId, AcDb::kForRead), Acad::eOk);
  AcDbMText* pOriginal = nullptr;
  ASSERT_EQ(acdbOpenObject(pOriginal, built.mtext, AcDb::kForRead), Acad::eOk);
  // Both are made into strings because comparing the pointers would only compare addresses.
  EXPECT_EQ(std::u16string(pMText->contentsConst()), std::u16string(pOriginal->contentsConst()));
  pOriginal->close();
  pMText->close();

  AcDbRasterImage* pImage = nullptr;
  ASSERT_EQ(acdbOpenObject(pImage, imageId, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(pImage->imageSize().x, 4);
  EXPECT_EQ(pImage->imageSize().y, 3);
  AcGePoint3d origin;
  AcGeVector3d u, v;
  pImage->getOrientation(origin, u, v);
  // The file stores the vectors per pixel, 40 / 4 and 30 / 3, and reading multiplies them again,
  // so they are compared within a tolerance and not bit for bit.
  EXPECT_TRUE(u.isEqualTo(AcGeVector3d(40, 0, 0)));
  EXPECT_TRUE(v.isEqualTo(AcGeVector3d(0, 30, 0)));
  pImage->close();
}

}  // namespace
