// A block's references as getBlockReferenceIds finds them: every reference that names the
// block and is not erased, once each, in the database's order, whichever road made the
// reference or changed its block.
#include <dbidmap.h>
#include <gm/Utf.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CadTestSupport.h"

namespace {

// Once add succeeds the database owns the new record, so it is closed and not deleted. The table
// is open for write until the end, and both must be closed before other code can open them.
AcDbObjectId AddBlock(AcDbDatabase* pDb, const ACHAR* name) {
  AcDbBlockTable* pBlocks = nullptr;
  EXPECT_EQ(pDb->getBlockTable(pBlocks, AcDb::kForWrite), Acad::eOk);
  auto* pBlock = new AcDbBlockTableRecord;
  pBlock->setName(name);
  AcDbObjectId id;
  EXPECT_EQ(pBlocks->add(id, pBlock), Acad::eOk);
  pBlock->close();
  pBlocks->close();
  return id;
}

// A new reference to the block, appended to the owner block.
AcDbObjectId AddReference(AcDbObjectId ownerId, AcDbObjectId blockId) {
  AcDbBlockTableRecord* pOwner = nullptr;
  EXPECT_EQ(acdbOpenObject(pOwner, ownerId, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  auto* pRef = new AcDbBlockReference(AcGePoint3d(1, 2, 0), blockId);
  // Appending hands the reference to the owner block's database and fills in id, which is why the
  // pointer is closed afterwards and not deleted.
  EXPECT_EQ(pOwner->appendAcDbEntity(id, pRef), Acad::eOk);
  pRef->close();
  pOwner->close();
  return id;
}

// ASSERT_EQ works here because the function returns void. It leaves only this helper when the open
// fails, so pRef is not used while null, but the calling case goes on.
void SetBlock(AcDbObjectId refId, AcDbObjectId blockId) {
  AcDbBlockReference* pRef = nullptr;
  ASSERT_EQ(acdbOpenObject(pRef, refId, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(pRef->setBlockTableRecord(blockId), Acad::eOk);
  pRef->close();
}

// The last argument of the open allows erased objects too. Without it Erase(id, false) could not
// reach the object it is meant to bring back.
void Erase(AcDbObjectId id, bool erasing) {
  AcDbObject* pObj = nullptr;
  ASSERT_EQ(acdbOpenObject(pObj, id, AcDb::kForWrite, true), Acad::eOk);
  EXPECT_EQ(pObj->erase(erasing), Acad::eOk);
  pObj->close();
}

// The ids are copied into a vector so that a case can compare them with ==, where order and
// repeats count. A failed open is recorded as a failure and gives an empty list, since gtest's
// ASSERT macros cannot be used in a function that returns a value.
std::vector<AcDbObjectId> References(AcDbObjectId blockId) {
  AcDbBlockTableRecord* pBlock = nullptr;
  EXPECT_EQ(acdbOpenObject(pBlock, blockId, AcDb::kForRead), Acad::eOk);
  if (!pBlock) return {};
  AcDbObjectIdArray ids;
  EXPECT_EQ(pBlock->getBlockReferenceIds(ids), Acad::eOk);
  pBlock->close();
  return std::vector<AcDbObjectId>(ids.begin(), ids.end());
}

// Finds an object again after a file was read, when its handle still holds but its old id does not
// serve. The false means that an unknown handle is not given a new id.
AcDbObjectId ByHandle(AcDbDatabase* pDb, AcDbHandle handle) {
  AcDbObjectId id;
  EXPECT_EQ(pDb->getAcDbObjectId(id, false, handle), Acad::eOk);
  return id;
}

AcDbObjectId BlockNamed(AcDbDatabase* pDb, const ACHAR* name) {
  AcDbBlockTable* pBlocks = nullptr;
  EXPECT_EQ(pDb->getBlockTable(pBlocks, AcDb::kForRead), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(pBlocks->getAt(name, id), Acad::eOk);
  pBlocks->close();
  return id;
}

// A drawing with the blocks "A" and "B"; a case works on it and says what each block's
// references must be afterwards.
struct Scene {
  // Members are initialised in the order they are declared, and each one below uses an earlier
  // one, so drawing has to stay first and db second.
  cadtest::WorkingDrawing drawing;
  AcDbDatabase* db = drawing.db();
  AcDbObjectId model = db->modelSpaceId();
  AcDbObjectId a = AddBlock(db, u"A");
  AcDbObjectId b = AddBlock(db, u"B");
};

// The list is compared element by element, so it must name each reference once and in the
// database's order.
struct Expected {
  AcDbObjectId blockId;
  std::vector<AcDbObjectId> references;
};

// A case may check answers midway; what it returns is checked by the test after run has ended. The
// blocks it returns need not be those of the scene, as with a table's own block or blocks read
// from a file.
struct Case {
  const char* name;
  std::function<std::vector<Expected>(Scene&)> run;
};

const Case kCases[] = {
    {"appended, each under its own block",
     [](Scene& s) -> std::vector<Expected> {
       // The references to A and B are interleaved, so A must give r1 and r3 with r2 left out.
       // Model space is a block record as well, and nothing refers to it, so its list is empty.
       const AcDbObjectId r1 = AddReference(s.model, s.a), r2 = AddReference(s.model, s.b),
                          r3 = AddReference(s.model, s.a);
       return {{s.a, {r1, r3}}, {s.b, {r2}}, {s.model, {}}};
     }},
    {"block changed after a query, and changed back",
     [](Scene& s) -> std::vector<Expected> {
       const AcDbObjectId r1 = AddReference(s.model, s.a), r2 = AddReference(s.model, s.a),
                          r3 = AddReference(s.model, s.a);
       // Asking before the change matters: an answer kept from this query would still hold r1
       // under A after the next line.
       EXPECT_EQ(References(s.a).size(), 3u);
       SetBlock(r1, s.b);
       EXPECT_EQ(References(s.a), (std::vector<AcDbObjectId>{r2, r3}));
       EXPECT_EQ(References(s.b), (std::vector<AcDbObjectId>{r1}));
       // r1 must come back at the front of A's list, not at its end, because the order is that of
       // the database and not of the changes.
       SetBlock(r1, s.a);
       return {{s.a, {r1, r2, r3}}, {s.b, {}}};
     }},
    {"block changed to and fro between queries, found once",
     [](Scene& s) -> std::vector<Expected> {
       const AcDbObjectId r1 = AddReference(s.model, s.a), r2 = AddReference(s.model, s.a),
                          r3 = AddReference(s.model, s.b);
       // There is no query between these changes. r3 goes from B to A, B and A again, and r1 from
       // A to B and back, so both end under A and each must be listed there once.
       SetBlock(r3, s.a);
       SetBlock(r1, s.b);
       SetBlock(r1, s.a);
       // Sets the block that r1 already names, which must not list it a second time.
       SetBlock(r1, s.a);
       SetBlock(r3, s.b);
       SetBlock(r3, s.a);
       return {{s.a, {r1, r2, r3}}, {s.b, {}}};
     }},
    {"named again after another reference of the block left it",
     [](Scene& s) -> std::vector<Expected> {
       const AcDbObjectId r1 = AddReference(s.model, s.a), r2 = AddReference(s.model, s.a),
                          r3 = AddReference(s.model, s.a);
       // r3 leaves A for good, while r2 leaves after it and returns. A must then give r1 and r2,
       // and B only r3.
       SetBlock(r3, s.b);
       SetBlock(r2, s.b);
       SetBlock(r2, s.a);
       return {{s.a, {r1, r2}}, {s.b, {r3}}};
     }},
    {"erased, then unerased",
     [](Scene& s) -> std::vector<Expected> {
       const AcDbObjectId r1 = AddReference(s.model, s.a), r2 = AddReference(s.model, s.a);
       Erase(r1, true);
       EXPECT_EQ(References(s.a), (std::vector<AcDbObjectId>{r2}));
       Erase(r2, true);
       EXPECT_TRUE(References(s.a).empty());
       // Only r1 is brought back. r2 stays erased, so A's list goes from empty to r1 alone.
       Erase(r1, false);
       return {{s.a, {r1}}};
     }},
    {"erased, moved to another block and unerased",
     [](Scene& s) -> std::vector<Expected> {
       const AcDbObjectId r1 = AddReference(s.model, s.a);
       Erase(r1, true);
       EXPECT_TRUE(References(s.a).empty());
       AcDbBlockReference* pRef = nullptr;
       EXPECT_EQ(acdbOpenObject(pRef, r1, AcDb::kForWrite, true), Acad::eOk);
       // The block changes while the reference is erased, so neither list shows it at this moment.
       // Unerasing must then put it under B, the block it names now, and not under A, where it was
       // when erased.
       EXPECT_EQ(pRef->setBlockTableRecord(s.b), Acad::eOk);
       EXPECT_EQ(pRef->erase(false), Acad::eOk);
       pRef->close();
       return {{s.a, {}}, {s.b, {r1}}};
     }},
    {"nested in another block, in the order the database made them",
     [](Scene& s) -> std::vector<Expected> {
       // The nested reference stands inside B but names A, so it counts for A and not for B. It is
       // made between r1 and r2, and A's list runs across both owner blocks in that order.
       const AcDbObjectId r1 = AddReference(s.model, s.a), nested = AddReference(s.b, s.a),
                          r2 = AddReference(s.model, s.b);
       return {{s.a, {r1, nested}}, {s.b, {r2}}};
     }},
    {"a block erased with its nested reference",
     [](Scene& s) -> std::vector<Expected> {
       const AcDbObjectId r1 = AddReference(s.model, s.a);
       AddReference(s.b, s.a);
       // Only B is erased by name, yet the reference inside it must vanish from A's list too,
       // leaving r1.
       Erase(s.b, true);
       return {{s.a, {r1}}};
     }},
    {"deep-cloned into model space and into a block",
     [](Scene& s) -> std::vector<Expected> {
       const AcDbObjectId r1 = AddReference(s.model, s.a), r2 = AddReference(s.model, s.b);
       AcDbObjectIdArray ids;
       ids.append(r1);
       ids.append(r2);
       AcDbIdMapping map;
       // The clones name the same blocks as their sources, so A gains a clone of r1 and B a clone
       // of r2.
       EXPECT_EQ(s.db->deepCloneObjects(ids, s.model, map), Acad::eOk);
       // A pair is looked up by its key, the source's id; compute then fills in the clone's id as
       // the value.
       AcDbIdPair c1(r1, AcDbObjectId::kNull, false), c2(r2, AcDbObjectId::kNull, false);
       EXPECT_TRUE(map.compute(c1));
       EXPECT_TRUE(map.compute(c2));
       // Made after the first clones, so A's list must run r1, its clone, nested, and last the
       // clone of nested made below.
       const AcDbObjectId nested = AddReference(s.b, s.a);
       AcDbObjectIdArray inner;
       inner.append(nested);
       AcDbIdMapping innerMap;
       EXPECT_EQ(s.db->deepCloneObjects(inner, s.b, innerMap), Acad::eOk);
       AcDbIdPair c3(nested, AcDbObjectId::kNull, false);
       EXPECT_TRUE(innerMap.compute(c3));
       return {{s.a, {r1, c1.value(), nested, c3.value()}}, {s.b, {r2, c2.value()}}};
     }},
    {"a table, its own block made as it is appended",
     [](Scene& s) -> std::vector<Expected> {
       // A table is itself a kind of block reference, so it must be found first among the
       // references to its own block, ahead of r1, which is made later.
       auto* pTable = new AcDbTable;
       EXPECT_EQ(pTable->setSize(1, 1), Acad::eOk);
       const AcDbObjectId tableId = cadtest::AddToModelSpace(s.db, pTable);
       AcDbTable* pOpened = nullptr;
       EXPECT_EQ(acdbOpenObject(pOpened, tableId, AcDb::kForRead), Acad::eOk);
       // The block exists only once the table has been appended, so its id is read from the
       // reopened table.
       const AcDbObjectId tableBlock = pOpened->blockTableRecord();
       pOpened->close();
       const AcDbObjectId r1 = AddReference(s.model, tableBlock);
       return {{tableBlock, {tableId, r1}}};
     }},
    {"read from a file over a drawing with references of its own",
     [](Scene& s) -> std::vector<Expected> {
       const AcDbObjectId r1 = AddReference(s.model, s.a), r2 = AddReference(s.model, s.b),
                          r3 = AddReference(s.model, s.a), nested = AddReference(s.b, s.a);
       // The handles are taken now because reading the file replaces the drawing's contents;
       // afterwards the references are looked up by handle.
       const AcDbHandle h1 = r1.handle(), h2 = r2.handle(), h3 = r3.handle(), hn = nested.handle();
       const std::string path = gmtest::ScratchFolder() + "/references.dxf";
       EXPECT_EQ(s.db->dxfOut(cadtest::U16(path).c_str()), Acad::eOk);
       // This reference is added after the file was written, so it must be gone from A's list once
       // the file is read over the drawing.
       AddReference(s.model, s.a);
       EXPECT_EQ(s.db->readDwgFile(cadtest::U16(path).c_str()), Acad::eOk) << gm::ToUtf8(s.db->dxfErrorText());
       // The blocks are looked up again by name, since s.a and s.b belong to the contents from
       // before the read.
       const AcDbObjectId a = BlockNamed(s.db, u"A"), b = BlockNamed(s.db, u"B");
       // The blocks' entities come before model space's in the file.
       return {{a, {ByHandle(s.db, hn), ByHandle(s.db, h1), ByHandle(s.db, h3)}}, {b, {ByHandle(s.db, h2)}}};
     }},
    {"brought in with another drawing inserted as a block",
     [](Scene& s) -> std::vector<Expected> {
       const AcDbObjectId r1 = AddReference(s.model, s.a);
       // The first argument builds the default drawing, which gives other a model space to append
       // to.
       AcDbDatabase other(true, false);
       const AcDbObjectId otherA = AddBlock(&other, u"A");
       const AcDbObjectId otherC = AddBlock(&other, u"C");
       AddReference(other.modelSpaceId(), otherA);
       AddReference(other.modelSpaceId(), otherC);
       AcDbObjectId inserted;
       // The contents of other's model space become the block OTHER, with both references inside
       // it. Both drawings have an "A", and the reference that came along must count for the one
       // already here.
       EXPECT_EQ(s.db->insert(inserted, u"OTHER", &other), Acad::eOk);
       AcDbBlockTableRecord* pInserted = nullptr;
       EXPECT_EQ(acdbOpenObject(pInserted, inserted, AcDb::kForRead), Acad::eOk);
       AcDbBlockTableRecordIterator* pIter = nullptr;
       pInserted->newIterator(pIter);
       // The iterator goes in the order of appending, so inside[0] is the reference to "A" and
       // inside[1] the one to "C".
       std::vector<AcDbObjectId> inside;
       for (; !pIter->done(); pIter->step()) {
         AcDbObjectId id;
         pIter->getEntityId(id);
         inside.push_back(id);
       }
       delete pIter;
       pInserted->close();
       EXPECT_EQ(inside.size(), 2u);
       // Guards the two indexes below. The failure is already recorded, so the empty result just
       // ends the case.
       if (inside.size() != 2) return {};
       // "A" is this drawing's own; "C" came with the drawing.
       return {{s.a, {r1, inside[0]}}, {BlockNamed(s.db, u"C"), {inside[1]}}};
     }},
};

TEST(BlockReferences, FoundOnceInOrderWhicheverRoadMadeOrChangedThem) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new drawing, so the references of one cannot show up in the lists of the
    // next.
    Scene scene;
    for (const Expected& e : c.run(scene)) {
      EXPECT_EQ(References(e.blockId), e.references);
      // Asked again, the answer is the same.
      EXPECT_EQ(References(e.blockId), e.references);
    }
  }
}

}  // namespace
