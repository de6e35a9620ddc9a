// Symbol tables, dictionaries, xrecords, linetypes and purge.
#include <gm/Utf.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CadTestSupport.h"

namespace {

// Exercises the named collections of a drawing: block, layer and linetype tables, dictionaries,
// the result buffers that xrecords are made from, purge and erasure. The tests share no state;
// each makes its own database or drawing and checks status codes together with what a later lookup
// finds. Names are looked up without regard to case, and several tests save to DXF and read back
// to see that numbering and order survive. Objects follow one cycle: made with new, handed to a
// table or dictionary, then closed; containers are closed before other code opens them again.
std::u16string AddBlock(AcDbDatabase* pDb, const ACHAR* name, Acad::ErrorStatus expected = Acad::eOk) {
  AcDbBlockTable* pTable = nullptr;
  EXPECT_EQ(pDb->getBlockTable(pTable, AcDb::kForWrite), Acad::eOk);
  auto* pBlock = new AcDbBlockTableRecord;
  pBlock->setName(name);
  // On success the table owns the record, which is then closed and not deleted. A refused record
  // still belongs to the caller and has to be deleted.
  const Acad::ErrorStatus es = pTable->add(pBlock);
  EXPECT_EQ(es, expected);
  std::u16string result;
  if (es == Acad::eOk) {
    // The name is read after the add, since a name such as "*A" gets its number as the record
    // joins the table: "*A" goes in and "*A1" comes back.
    const ACHAR* given = nullptr;
    pBlock->getName(given);
    result = given;
    pBlock->close();
  } else {
    delete pBlock;
  }
  pTable->close();
  return result;
}

// Each letter has its own count, so the first "*U" gets 1 after two "*A" blocks. The case of the
// letter is ignored and the name comes out in capitals: "*a" gives "*A3".
TEST(BlockTable, AnonymousBlocksGetTheNextFreeNumber) {
  cadtest::WorkingDrawing drawing;
  EXPECT_EQ(AddBlock(drawing.db(), u"*A"), u"*A1");
  EXPECT_EQ(AddBlock(drawing.db(), u"*A"), u"*A2");
  EXPECT_EQ(AddBlock(drawing.db(), u"*U"), u"*U1");
  EXPECT_EQ(AddBlock(drawing.db(), u"*a"), u"*A3");
  // After a round trip through a file the numbering goes on from the highest (written
  // whole: saving would leave out these blocks, which nothing refers to).
  const std::string path = gmtest::ScratchFolder() + "/anon.dxf";
  ASSERT_EQ(drawing.db()->dxfOut(cadtest::U16(path).c_str()), Acad::eOk);
  AcDbDatabase read(false);
  ASSERT_EQ(read.readDwgFile(cadtest::U16(path).c_str()), Acad::eOk) << gm::ToUtf8(read.dxfErrorText());
  // The file holds *A1 to *A3, so the next number is 4; a count begun anew on reading would give a
  // name already taken.
  EXPECT_EQ(AddBlock(&read, u"*A"), u"*A4");
}

// Records are found by name through an index kept as they join the table and are
// renamed: a renamed record answers to its new name only, an erased one only when
// erased records are asked for; numbering goes on from a number a block was renamed to.
TEST(BlockTable, RecordsAreFoundByTheirNameOfNow) {
  cadtest::WorkingDrawing drawing;
  AddBlock(drawing.db(), u"Old");
  AddBlock(drawing.db(), u"Gone");
  EXPECT_EQ(AddBlock(drawing.db(), u"*U"), u"*U1");
  AcDbBlockTable* pTable = nullptr;
  ASSERT_EQ(drawing.db()->getBlockTable(pTable, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecord* pRecord = nullptr;
  ASSERT_EQ(pTable->getAt(u"old", pRecord, AcDb::kForWrite), Acad::eOk);
  // This rename also moves the numbering: with *U1 and now *U7 in the table, the last line of the
  // test gets *U8, not *U2.
  ASSERT_EQ(pRecord->setName(u"*U7"), Acad::eOk);
  pRecord->close();
  ASSERT_EQ(pTable->getAt(u"GONE", pRecord, AcDb::kForWrite), Acad::eOk);
  const AcDbObjectId gone = pRecord->objectId();
  ASSERT_EQ(pRecord->erase(), Acad::eOk);
  pRecord->close();
  AcDbObjectId id;
  // The old name must leave the index as the new one enters it, or a lookup would still find the
  // renamed record under "Old".
  EXPECT_EQ(pTable->getAt(u"Old", id), Acad::eKeyNotFound);
  EXPECT_EQ(pTable->getAt(u"*u7", id), Acad::eOk);
  EXPECT_EQ(pTable->getAt(u"Gone", id), Acad::eKeyNotFound);
  // The third argument asks for erased records too; the record found must be the one erased above.
  ASSERT_EQ(pTable->getAt(u"Gone", id, true), Acad::eOk);
  EXPECT_EQ(id, gone);
  // Closed here because AddBlock opens the table for writing, which an open for reading would
  // prevent.
  pTable->close();
  // Both names are free again, one through erasure and one through the rename, though the erased
  // record can still be reached.
  EXPECT_EQ(AddBlock(drawing.db(), u"Gone"), u"Gone");
  EXPECT_EQ(AddBlock(drawing.db(), u"Old"), u"Old");
  EXPECT_EQ(AddBlock(drawing.db(), u"*U"), u"*U8");
}

TEST(BlockTable, NamesAreCheckedAndUnique) {
  cadtest::WorkingDrawing drawing;
  EXPECT_EQ(AddBlock(drawing.db(), u"Table"), u"Table");
  // Differs from the block just added in case alone and is still a duplicate.
  AddBlock(drawing.db(), u"TABLE", Acad::eDuplicateRecordName);
  AddBlock(drawing.db(), u"a<b", Acad::eInvalidSymbolTableName);
  AddBlock(drawing.db(), u"", Acad::eInvalidSymbolTableName);
  AcDbBlockTable* pTable = nullptr;
  ASSERT_EQ(drawing.db()->getBlockTable(pTable), Acad::eOk);
  EXPECT_TRUE(pTable->has(u"table"));
  AcDbBlockTableRecord* pRecord = nullptr;
  ASSERT_EQ(pTable->getAt(u"Table", pRecord, AcDb::kForWrite), Acad::eOk);
  // Renaming is held to the same rule as adding: the name belongs to the model space block, and
  // case does not matter. The record keeps its old name, so it must not count as anonymous
  // although the refused name begins with "*".
  EXPECT_EQ(pRecord->setName(u"*MODEL_SPACE"), Acad::eDuplicateRecordName);
  EXPECT_FALSE(pRecord->isAnonymous());
  pRecord->close();
  pTable->close();
}

// The default constructor builds the standard content, unlike AcDbDatabase(false) in the tests
// that read a file.
TEST(NewDrawing, HoldsTheStandardRecords) {
  AcDbDatabase db;
  AcDbLayerTable* pLayers = nullptr;
  ASSERT_EQ(db.getLayerTable(pLayers), Acad::eOk);
  EXPECT_TRUE(pLayers->has(u"0"));
  pLayers->close();
  AcDbLinetypeTable* pLinetypes = nullptr;
  ASSERT_EQ(db.getLinetypeTable(pLinetypes), Acad::eOk);
  for (const ACHAR* name : {u"BYLAYER", u"ByBlock", u"continuous"}) EXPECT_TRUE(pLinetypes->has(name));
  pLinetypes->close();
  AcDbTextStyleTableRecord* pStyle = nullptr;
  ASSERT_EQ(acdbOpenObject(pStyle, db.textstyle(), AcDb::kForRead), Acad::eOk);
  ACHAR* face = nullptr;
  // The starting values are ones the style should not give, so a result that font() fails to fill
  // in shows up in the checks.
  bool bold = true, italic = true;
  int charset = -1, pitch = -1;
  pStyle->font(face, bold, italic, charset, pitch);
  EXPECT_EQ(std::u16string(face), u"Arial");
  EXPECT_FALSE(bold);
  EXPECT_EQ(pitch, 34);
  // The typeface name is a copy that the caller frees.
  acutDelString(face);
  pStyle->close();
  EXPECT_EQ(db.currentSpaceId(), db.modelSpaceId());
  EXPECT_EQ(db.insunits(), AcDb::kUnitsInches);
  AcDbDictionary* pNod = nullptr;
  ASSERT_EQ(db.getNamedObjectsDictionary(pNod), Acad::eOk);
  EXPECT_TRUE(pNod->has(u"acad_group"));
  EXPECT_TRUE(pNod->has(u"ACAD_LAYOUT"));
  pNod->close();
}

// One load attempt and the status it should give. The name becomes part of the test's name, so it
// has to be unique and made of letters, digits or underscores.
struct LinetypeCase {
  const char* name;
  const ACHAR* linetype;
  const ACHAR* file;
  Acad::ErrorStatus expected;
};

class LoadLinetype : public ::testing::TestWithParam<LinetypeCase> {};

TEST_P(LoadLinetype, FromTheHostsFiles) {
  AcDbDatabase db;
  // Every case starts from a new database with this one linetype loaded. That makes the second
  // load of DASHDOT a duplicate and leaves the other cases undisturbed.
  ASSERT_EQ(db.loadLineTypeFile(u"DASHDOT", u"default.lin"), Acad::eOk);
  EXPECT_EQ(db.loadLineTypeFile(GetParam().linetype, GetParam().file), GetParam().expected);
}

// The file name, like the linetype name, is matched without regard to case. A "*" loads the whole
// file and succeeds even with DASHDOT loaded beforehand, where asking for a loaded linetype by
// name gives a duplicate error.
INSTANTIATE_TEST_SUITE_P(Cases, LoadLinetype,
                         ::testing::Values(LinetypeCase{"Dashed", u"DASHED", u"default.lin", Acad::eOk},
                                           LinetypeCase{"LoadedAlready", u"DASHDOT", u"default.lin",
                                                        Acad::eDuplicateRecordName},
                                           LinetypeCase{"AnyCase", u"divide", u"DEFAULT.LIN", Acad::eOk},
                                           LinetypeCase{"NotInTheFile", u"NOSUCH", u"default.lin", Acad::eKeyNotFound},
                                           LinetypeCase{"MissingFile", u"DASHED", u"/no/such.lin", Acad::eFileNotFound},
                                           LinetypeCase{"All", u"*", u"acad.lin", Acad::eOk}),
                         [](const ::testing::TestParamInfo<LinetypeCase>& info) { return std::string(info.param.name); });

TEST(Linetypes, PatternsAndTheMetricFile) {
  AcDbDatabase db;
  ASSERT_EQ(db.loadLineTypeFile(u"DIVIDE", u"default.lin"), Acad::eOk);
  ASSERT_EQ(db.loadLineTypeFile(u"DASHED", u"acadiso.lin"), Acad::eOk);
  AcDbLinetypeTable* pTable = nullptr;
  ASSERT_EQ(db.getLinetypeTable(pTable), Acad::eOk);
  AcDbLinetypeTableRecord* pDivide = nullptr;
  ASSERT_EQ(pTable->getAt(u"DIVIDE", pDivide, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(pDivide->numDashes(), 6);
  EXPECT_DOUBLE_EQ(pDivide->dashLengthAt(0), 0.5);
  // A dot is a dash of length 0. It counts as one of the six elements and adds nothing to the
  // pattern length.
  EXPECT_DOUBLE_EQ(pDivide->dashLengthAt(2), 0.0);
  // The length is the sum of dashes and gaps with signs dropped: the 0.5 dash and the 0 dot leave
  // 0.75 for the other four elements.
  EXPECT_DOUBLE_EQ(pDivide->patternLength(), 1.25);
  pDivide->close();
  AcDbLinetypeTableRecord* pDashed = nullptr;
  ASSERT_EQ(pTable->getAt(u"DASHED", pDashed, AcDb::kForRead), Acad::eOk);
  // The metric file gives the dash in millimetres: 0.5 inch x 25.4 = 12.7.
  EXPECT_DOUBLE_EQ(pDashed->dashLengthAt(0), 12.7);
  pDashed->close();
  pTable->close();
}

TEST(Linetypes, FilesOnDiskAreReadAndCheckedWithLineNumbers) {
  AcDbDatabase db;
  const std::string folder = gmtest::ScratchFolder();
  // The smallest useful file: a comment line after ";", a heading with "*", the name and a
  // description, then the pattern after "A,". Positive numbers are dashes, negative ones gaps and
  // 0 a dot.
  gmtest::WriteFileBytes(folder + "/good.lin", ";; mine\n*MINE,My line __ .\nA,1.0,-0.5,0,-0.5\n");
  // The heading is sound and the second line holds a word where a length belongs, so the linetype
  // is found and then refused as invalid, not reported as missing.
  gmtest::WriteFileBytes(folder + "/bad.lin", "*BROKEN,x\nA,1.0,oops\n");
  EXPECT_EQ(db.loadLineTypeFile(u"MINE", cadtest::U16(folder + "/good.lin").c_str()), Acad::eOk);
  EXPECT_EQ(db.loadLineTypeFile(u"BROKEN", cadtest::U16(folder + "/bad.lin").c_str()), Acad::eInvalidInput);
}

TEST(Purge, KeepsWhatIsReferenced) {
  cadtest::WorkingDrawing drawing;
  AcDbDatabase* pDb = drawing.db();
  AcDbLayerTable* pLayers = nullptr;
  ASSERT_EQ(pDb->getLayerTable(pLayers, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId used, unused;
  // The pairs hold pointers to the ids, so that add() fills in the variables used after the loop.
  for (auto [name, id] : {std::pair<const ACHAR*, AcDbObjectId*>{u"Used", &used}, {u"Unused", &unused}}) {
    auto* pLayer = new AcDbLayerTableRecord;
    pLayer->setName(name);
    ASSERT_EQ(pLayers->add(*id, pLayer), Acad::eOk);
    pLayer->close();
  }
  pLayers->close();
  // This line is what keeps the layer "Used" from being purged; "Unused" differs from it in
  // nothing else.
  auto* pLine = new AcDbLine;
  pLine->setLayer(u"Used");
  cadtest::AddToModelSpace(pDb, pLine);
  AcDbBlockTable* pBlocks = nullptr;
  ASSERT_EQ(pDb->getBlockTable(pBlocks, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId oldBlock, insertedBlock;
  // Two blocks are made alike under "*A" and numbered by the table; the second alone gets a
  // reference, so being referenced is all that tells them apart.
  for (AcDbObjectId* id : {&oldBlock, &insertedBlock}) {
    auto* pBlock = new AcDbBlockTableRecord;
    pBlock->setName(u"*A");
    ASSERT_EQ(pBlocks->add(*id, pBlock), Acad::eOk);
    pBlock->close();
  }
  pBlocks->close();
  cadtest::AddToModelSpace(pDb, new AcDbBlockReference(AcGePoint3d(), insertedBlock));

  AcDbObjectIdArray ids;
  for (AcDbObjectId id : {used, unused, oldBlock, insertedBlock, pDb->layerZero(), pDb->continuousLinetype()})
    ids.append(id);
  // purge() erases nothing. It takes out of the list the ids that have to stay and leaves those
  // that may be erased: of six, the used layer, the inserted block, layer 0 and the continuous
  // linetype go, and two remain.
  ASSERT_EQ(pDb->purge(ids), Acad::eOk);
  ASSERT_EQ(ids.length(), 2);
  EXPECT_TRUE(ids.contains(unused));
  EXPECT_TRUE(ids.contains(oldBlock));
}

TEST(Dictionary, KeysIgnoreCaseAndReplacedEntriesAreErased) {
  cadtest::WorkingDrawing drawing;
  AcDbDictionary* pNod = nullptr;
  ASSERT_EQ(drawing.db()->getNamedObjectsDictionary(pNod, AcDb::kForWrite), Acad::eOk);
  auto* pFirst = new AcDbXrecord;
  AcDbObjectId firstId, secondId, found;
  ASSERT_EQ(pNod->setAt(u"Veltrop", pFirst, firstId), Acad::eOk);
  pFirst->close();
  EXPECT_EQ(pNod->getAt(u"VELTROP", found), Acad::eOk);
  EXPECT_EQ(found, firstId);
  auto* pSecond = new AcDbXrecord;
  // The key differs from the first in case alone, so this replaces the entry instead of adding a
  // second one. The object it held is erased with it and not left in the drawing without an owner.
  ASSERT_EQ(pNod->setAt(u"veltrop", pSecond, secondId), Acad::eOk);
  pSecond->close();
  EXPECT_TRUE(firstId.isErased());
  EXPECT_EQ(pNod->getAt(u"Veltrop", found), Acad::eOk);
  EXPECT_EQ(found, secondId);
  EXPECT_EQ(pNod->getAt(u"nothing", found), Acad::eKeyNotFound);
  const Adesk::UInt32 before = pNod->numEntries();
  ASSERT_EQ(pNod->remove(u"VELTROP"), Acad::eOk);
  EXPECT_EQ(pNod->numEntries(), before - 1);
  pNod->close();
}

// The keys of a dictionary in the order its iterator gives them.
std::vector<std::u16string> IteratedKeys(const AcDbDictionary* pDict) {
  std::vector<std::u16string> keys;
  // The caller owns the iterator, so a unique_ptr deletes it. The keys are copied and stay valid
  // after the dictionary is closed.
  std::unique_ptr<AcDbDictionaryIterator> it(pDict->newIterator());
  for (; !it->done(); it->next()) keys.emplace_back(it->name());
  return keys;
}

// The dictionary keys beginning "Entry" or "entry" (group 3) in the order of a DXF text.
std::vector<std::u16string> WrittenKeys(const std::string& dxf) {
  std::istringstream in(dxf);
  std::string code, value;
  std::vector<std::u16string> keys;
  // DXF text is pairs of lines, a code and its value, so reading two at a time keeps them in step
  // even where a value is itself a number.
  while (std::getline(in, code) && std::getline(in, value)) {
    // The value loses the CR that getline leaves. The code needs no such step, since stoi skips
    // leading blanks and stops at the first character that is no digit.
    if (!value.empty() && value.back() == '\r') value.pop_back();
    if (std::stoi(code) == 3 && (value.rfind("Entry", 0) == 0 || value.rfind("entry", 0) == 0))
      keys.push_back(cadtest::U16(value));
  }
  return keys;
}

TEST(Dictionary, EntriesRunInKeyOrderThroughRenamesRemovalsAndErasures) {
  cadtest::WorkingDrawing drawing;
  AcDbDictionary* pNod = nullptr;
  ASSERT_EQ(drawing.db()->getNamedObjectsDictionary(pNod, AcDb::kForWrite), Acad::eOk);
  auto* pDict = new AcDbDictionary;
  AcDbObjectId dictId;
  ASSERT_EQ(pNod->setAt(u"ORDER", pDict, dictId), Acad::eOk);
  pNod->close();
  // Filed under the name the dictionary gave, not the one asked for: the two "*" entries stand
  // here as "*A1" and "*A2".
  std::map<std::u16string, AcDbObjectId> ids;
  // Filed in no order; "*" files the next anonymous "*A" key.
  for (const char16_t* key : {u"Entry b", u"*", u"Entry A2", u"Entry a10", u"*", u"Entry C", u"Entry a1"}) {
    auto* pRecord = new AcDbXrecord;
    AcDbObjectId id;
    ASSERT_EQ(pDict->setAt(key, pRecord, id), Acad::eOk) << gm::ToUtf8(key);
    ACHAR* name = nullptr;
    ASSERT_EQ(pDict->nameAt(id, name), Acad::eOk);
    ids[name] = id;
    acutDelString(name);
    pRecord->close();
  }
  using Keys = std::vector<std::u16string>;
  // The order ignores case and compares character by character, not by number: "a10" comes before
  // "A2" because 1 is less than 2. The "*" keys come before the letters.
  EXPECT_EQ(IteratedKeys(pDict), (Keys{u"*A1", u"*A2", u"Entry a1", u"Entry a10", u"Entry A2", u"Entry b", u"Entry C"}));

  // An erased object's entry is skipped, and its key is free for a renamed entry.
  AcDbObject* pErased = nullptr;
  // Erased through the object itself, not through the dictionary, which still has to stop counting
  // and finding the entry: seven keys become six.
  ASSERT_EQ(acdbOpenObject(pErased, ids[u"Entry a10"], AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(pErased->erase(), Acad::eOk);
  pErased->close();
  EXPECT_FALSE(pDict->has(u"ENTRY A10"));
  EXPECT_EQ(pDict->numEntries(), 6u);
  EXPECT_EQ(pDict->setName(u"Entry b", u"entry Z"), Acad::eOk);
  // "Entry a1" is still there, so its name in capitals is taken. This and the next two refusals
  // must leave "Entry C" as it was, for the rename after them starts from it.
  EXPECT_EQ(pDict->setName(u"Entry C", u"ENTRY A1"), Acad::eDuplicateKey);
  EXPECT_EQ(pDict->setName(u"Entry C", u""), Acad::eInvalidKey);
  EXPECT_EQ(pDict->setName(u"Entry gone", u"Entry D"), Acad::eKeyNotFound);
  // Free since the object filed as "Entry a10" was erased; the lookup below must give the renamed
  // object, not the erased one.
  EXPECT_EQ(pDict->setName(u"Entry C", u"Entry A10"), Acad::eOk);
  AcDbObjectId found;
  ASSERT_EQ(pDict->getAt(u"entry a10", found), Acad::eOk);
  EXPECT_EQ(found, ids[u"Entry C"]);

  // Removing by key or by object; the next anonymous key is one past the highest left.
  AcDbObjectId removed;
  // Removal hands back the id of the entry it took out, here found by a key in other case.
  EXPECT_EQ(pDict->remove(u"*a1", removed), Acad::eOk);
  EXPECT_EQ(removed, ids[u"*A1"]);
  EXPECT_EQ(pDict->remove(ids[u"Entry a1"]), Acad::eOk);
  EXPECT_EQ(pDict->remove(u"Entry a1"), Acad::eKeyNotFound);
  auto* pAnonymous = new AcDbXrecord;
  AcDbObjectId anonymousId;
  // With *A1 removed, *A2 is the highest left, so the new key is *A3 and the gap at 1 is not
  // filled.
  ASSERT_EQ(pDict->setAt(u"*", pAnonymous, anonymousId), Acad::eOk);
  pAnonymous->close();
  ACHAR* anonymousName = nullptr;
  ASSERT_EQ(pDict->nameAt(anonymousId, anonymousName), Acad::eOk);
  EXPECT_EQ(std::u16string(anonymousName), u"*A3");
  acutDelString(anonymousName);

  // "Entry b" now stands last as "entry Z", and "Entry C" has moved ahead of "Entry A2" as "Entry
  // A10", so a rename has to move the entry and not just change its text.
  const Keys expected{u"*A2", u"*A3", u"Entry A10", u"Entry A2", u"entry Z"};
  EXPECT_EQ(IteratedKeys(pDict), expected);
  pDict->close();
  // A saved drawing lists the entries in the same order, and reads back with it.
  const std::string dxf = cadtest::DxfText(drawing.db());
  // WrittenKeys gathers keys that begin with "Entry" in either case, so the two "*A" keys are
  // missing here; the read back below covers them.
  const Keys named{u"Entry A10", u"Entry A2", u"entry Z"};
  EXPECT_EQ(WrittenKeys(dxf), named);
  const std::string path = gmtest::ScratchFolder() + "/order.dxf";
  ASSERT_EQ(drawing.db()->saveAs(cadtest::U16(path).c_str()), Acad::eOk);
  AcDbDatabase read(false);
  ASSERT_EQ(read.readDwgFile(cadtest::U16(path).c_str()), Acad::eOk) << gm::ToUtf8(read.dxfErrorText());
  AcDbDictionary* pReadNod = nullptr;
  ASSERT_EQ(read.getNamedObjectsDictionary(pReadNod, AcDb::kForRead), Acad::eOk);
  AcDbObject* pRead = nullptr;
  ASSERT_EQ(pReadNod->getAt(u"ORDER", pRead, AcDb::kForRead), Acad::eOk);
  // The dictionary found is open in its own right, so its parent can be closed first.
  pReadNod->close();
  ASSERT_NE(AcDbDictionary::cast(pRead), nullptr);
  EXPECT_EQ(IteratedKeys(AcDbDictionary::cast(pRead)), expected);
  pRead->close();
}

TEST(Xrecord, RefusesWhatAFileCouldNotHold) {
  AcDbXrecord record;
  resbuf* pBig = acutNewRb(310);
  pBig->resval.rbinary.clen = 128;
  pBig->resval.rbinary.buf = static_cast<char*>(calloc(128, 1));
  // A binary group in DXF holds at most 127 bytes, written as 254 hexadecimal digits, so 128 bytes
  // is the smallest length to refuse. The same buffer passes below with its length set to 127.
  EXPECT_EQ(record.setFromRbChain(*pBig), Acad::eInvalidResBuf);
  pBig->resval.rbinary.clen = 127;
  EXPECT_EQ(record.setFromRbChain(*pBig), Acad::eOk);
  acutRelRb(pBig);
  // In a DXF file these codes mean something other than record data: 1000 begins extended data, 5
  // is a handle and 100 a subclass marker. Written as data, they would be misread when the file is
  // opened.
  for (int code : {1000, 5, 100}) {
    resbuf* pRb = acutBuildList(code, u"x", 0);
    ASSERT_NE(pRb, nullptr);
    EXPECT_EQ(record.setFromRbChain(*pRb), Acad::eInvalidDxfCode) << code;
    acutRelRb(pRb);
  }
  // 102 after the subclass marker is data (the host's own drawings carry such records).
  AcDbXrecord withGroup;
  // Set on a second record, so that the first still holds its binary chunk for the check at the
  // end.
  resbuf* pGroup = acutBuildList(102, u"RTVSPropertyOp0", 70, 1, 0);
  EXPECT_EQ(withGroup.setFromRbChain(*pGroup), Acad::eOk);
  acutRelRb(pGroup);
  resbuf* pKept = nullptr;
  // The chain is a copy that the caller releases. It still holds the 127 bytes, so the refused
  // chains in the loop did not replace or clear the earlier content.
  record.rbChain(&pKept);
  ASSERT_NE(pKept, nullptr);
  EXPECT_EQ(pKept->resval.rbinary.clen, 127);
  acutRelRb(pKept);
}

TEST(ResultBuffers, BuildListCopiesAndRefusesUnknownCodes) {
  ads_point p = {1, 2, 3};
  // The arguments are variadic and not converted, so each must have the type its code calls for: a
  // 2 in place of 2.5 would be read as the wrong type. The final 0 ends the list.
  resbuf* pRb = acutBuildList(RTSTR, u"text", RTSHORT, 7, RTREAL, 2.5, RT3DPOINT, p, 1071, 99, 0);
  ASSERT_NE(pRb, nullptr);
  EXPECT_EQ(std::u16string(pRb->resval.rstring), u"text");
  EXPECT_EQ(pRb->rbnext->resval.rint, 7);
  EXPECT_EQ(pRb->rbnext->rbnext->resval.rreal, 2.5);
  EXPECT_EQ(pRb->rbnext->rbnext->rbnext->resval.rpoint[2], 3);
  EXPECT_EQ(pRb->rbnext->rbnext->rbnext->rbnext->resval.rlong, 99);
  acutRelRb(pRb);
  // A refused code gives null and no partial chain, so there is nothing to release.
  EXPECT_EQ(acutBuildList(310, nullptr, 0), nullptr);
  ACHAR* text = acutNewString(u"old");
  // Replaces the string through the pointer and frees the old one, so there is one string to
  // delete afterwards.
  acutUpdString(u"new", text);
  EXPECT_EQ(std::u16string(text), u"new");
  acutDelString(text);
  // acutDelString takes the pointer by reference and clears it, so a second delete would do no
  // harm.
  EXPECT_EQ(text, nullptr);
}

}  // namespace

namespace {

// Follows one block through three steps: refused while a reference uses it, the reference erased,
// then the block erased.
TEST(Erase, RecordsInUseStay) {
  cadtest::WorkingDrawing drawing;
  AcDbDatabase* pDb = drawing.db();
  AcDbBlockTable* pBlocks = nullptr;
  ASSERT_EQ(pDb->getBlockTable(pBlocks, AcDb::kForWrite), Acad::eOk);
  auto* pBlock = new AcDbBlockTableRecord;
  pBlock->setName(u"*A");
  AcDbObjectId blockId;
  ASSERT_EQ(pBlocks->add(blockId, pBlock), Acad::eOk);
  pBlock->close();
  pBlocks->close();
  const AcDbObjectId refId = cadtest::AddToModelSpace(pDb, new AcDbBlockReference(AcGePoint3d(), blockId));
  AcDbObject* pObj = nullptr;
  ASSERT_EQ(acdbOpenObject(pObj, blockId, AcDb::kForWrite), Acad::eOk);
  // A refused erase leaves the object open, so it needs its close() just like a successful one;
  // otherwise opening the block again below would fail.
  EXPECT_EQ(pObj->erase(), Acad::eCannotBeErasedByCaller);
  pObj->close();
  ASSERT_EQ(acdbOpenObject(pObj, refId, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(pObj->erase(), Acad::eOk);
  pObj->close();
  ASSERT_EQ(acdbOpenObject(pObj, blockId, AcDb::kForWrite), Acad::eOk);
  // The erased reference no longer counts as a use, although the erased object can still be in the
  // database.
  EXPECT_EQ(pObj->erase(), Acad::eOk);
  pObj->close();
  ASSERT_EQ(acdbOpenObject(pObj, pDb->layerZero(), AcDb::kForWrite), Acad::eOk);
  // Nothing in this drawing was put on layer 0 for the purpose; the layer is refused because a
  // drawing cannot be without it.
  EXPECT_EQ(pObj->erase(), Acad::eCannotBeErasedByCaller);
  pObj->close();
}

}  // namespace
