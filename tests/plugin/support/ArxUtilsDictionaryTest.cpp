/*
 * Exercises helpers that keep data in a drawing's dictionaries, in named records, in binary
 * records on an entity's extension dictionary, and in system variables. The two record tests
 * write, save the drawing to DXF, reopen it and read back, so what they compare has passed through
 * the file. The fixture supplies the database, the captured command line text and the list of
 * message boxes, and the tests check these together with the return values. Objects opened along
 * the way must be closed before a helper needs them again, and result buffer chains are released
 * by the test that holds them.
 */
#include "ArxUtilsDictionary.h"

#include <acedads.h>
#include <acutads.h>
#include <afx/CMemFile.h>
#include <dbents.h>
#include <dbxrecrd.h>
#include <malloc.h>
#include <tchar.h>

#include <map>

#include "ArxUtils.h"
#include "DrawingFixture.h"
#include "UtiFunc.h"

namespace {

using supporttest::DrawingTest;

// A collection with an insert operation of a key and an id.
struct Entries {
  // Keys are held as UTF-8, so they compare directly with narrow literals such as "Made".
  std::map<std::string, AcDbObjectId> entries;
  // Assignment through the index operator means a repeated key overwrites the earlier id and
  // leaves the size unchanged.
  void insert(const CString& key, AcDbObjectId id) { entries[gm::ToUtf8(static_cast<LPCTSTR>(key))] = id; }
};

class ArxUtilsDictionary : public DrawingTest {
 protected:
  // Gives back an id and not an open pointer, so a test opens the line itself in the mode it
  // needs.
  AcDbObjectId AddLine() {
    return CUtiFunc::AppendEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  }
  // The items of a drawing record as "code:value" texts.
  static std::vector<std::string> Items(LPCTSTR pszDict, LPCTSTR pszRecord) {
    // An empty list means the record could not be read. Code 1 is taken as a string and other
    // codes as a short integer, so this suits only records built from text and 16-bit integer
    // codes such as 70.
    std::vector<std::string> items;
    resbuf* pChain = nullptr;
    if (!getDrawingRecord(pszDict, pszRecord, pChain)) return items;
    for (const resbuf* p = pChain; p; p = p->rbnext)
      items.push_back(std::to_string(p->restype) + ":" +
                      (p->restype == 1 ? gm::ToUtf8(p->resval.rstring) : std::to_string(p->resval.rint)));
    // The chain belongs to the caller once getDrawingRecord succeeds, and the texts were copied
    // out above, so it can go now.
    acutRelRb(pChain);
    return items;
  }
};

TEST_F(ArxUtilsDictionary, DrawingRecordsAreReplacedAndSurviveReopening) {
  // The second chain has one item more than the first, so appending, merging or keeping the old
  // record would each show up as a different list after reopening.
  resbuf* pFirst = acutBuildList(1, _T("first"), 70, 1, 0);
  resbuf* pSecond = acutBuildList(1, _T("second"), 70, 2, 70, 3, 0);
  EXPECT_EQ(saveDrawingRecord(_T("GM_DICT"), _T("REC"), pFirst), 1);
  EXPECT_EQ(saveDrawingRecord(_T("GM_DICT"), _T("REC"), pSecond), 1);
  // Saving does not take over the chains; they stay with the caller, which releases them whether
  // or not the save worked.
  acutRelRb(pFirst);
  acutRelRb(pSecond);
  SaveAndReopen("records.dxf");

  EXPECT_EQ(Items(_T("GM_DICT"), _T("REC")), (std::vector<std::string>{"1:second", "70:2", "70:3"}));
  // The lower-case spelling finds the dictionary made as GM_DICT, because dictionary keys are
  // compared without regard to case.
  AcDbDictionary* pDict = openNamedDictionary(_T("gm_dict"), nullptr);
  ASSERT_NE(pDict, nullptr);
  // Two saves under REC leave a single entry.
  EXPECT_EQ(pDict->numEntries(), 1u);
  pDict->close();

  resbuf item{};
  // A marker value: it must be overwritten by a successful read, and when set again below it must
  // survive the failed ones.
  item.restype = 42;
  ASSERT_EQ(getDrawingRecordItem(_T("GM_DICT"), _T("REC"), 0, item), 1);
  EXPECT_EQ(item.restype, 1);
  EXPECT_EQ(gm::ToUtf8(item.resval.rstring), "second");
  // The item carries its own copy of the string, which the caller has to free. The integer item
  // read next needs no such step.
  acutDelString(item.resval.rstring);
  ASSERT_EQ(getDrawingRecordItem(_T("GM_DICT"), _T("REC"), 2, item), 1);
  EXPECT_EQ(item.resval.rint, 3);
  item.restype = 42;
  // Indexes start at 0, so the three items answer to 0, 1 and 2; 3 and -1 are both refused.
  EXPECT_EQ(getDrawingRecordItem(_T("GM_DICT"), _T("REC"), 3, item), 0) << "index equal to the count";
  EXPECT_EQ(getDrawingRecordItem(_T("GM_DICT"), _T("REC"), -1, item), 0);
  EXPECT_EQ(getDrawingRecordItem(_T("GM_DICT"), _T("NONE"), 0, item), 0);
  EXPECT_EQ(item.restype, 42) << "left untouched";
  resbuf* pChain = nullptr;
  EXPECT_EQ(getDrawingRecord(_T("NONE"), _T("REC"), pChain), 0);
  EXPECT_EQ(pChain, nullptr);
}

TEST_F(ArxUtilsDictionary, RefusedRecordsAreNotReportedAsSaved) {
  resbuf* pChain = acutBuildList(70, 1, 0);
  EXPECT_EQ(saveDrawingRecord(_T("GM_DICT"), _T("REC"), nullptr), 0);
  // An empty dictionary name is refused like a null chain, with 0 as the result.
  EXPECT_EQ(saveDrawingRecord(_T(""), _T("REC"), pChain), 0);
  // A record the host refuses (a code an xrecord cannot hold) was not saved.
  resbuf* pBad = acutBuildList(1000, _T("x"), 0);
  EXPECT_EQ(saveDrawingRecord(_T("GM_DICT"), _T("BAD"), pBad), 0);
  EXPECT_NE(CommandLine().find("\nFailed to save the drawing variables."), std::string::npos);
  // An entry of another kind under the record's name is not ours to replace.
  AcDbDictionary* pDict = getOrCreateNamedDictionary(_T("GM_DICT"), true, nullptr);
  ASSERT_NE(pDict, nullptr);
  AcDbObjectId id;
  auto* pInner = new AcDbDictionary;
  // After setAt the database owns the inner dictionary, but it is still open for write and has to
  // be closed here, not deleted.
  ASSERT_EQ(pDict->setAt(_T("TAKEN"), pInner, id), Acad::eOk);
  pInner->close();
  // The parent is closed before the save below, which has to open the same dictionary itself.
  pDict->close();
  EXPECT_EQ(saveDrawingRecord(_T("GM_DICT"), _T("TAKEN"), pChain), 0);
  acutRelRb(pChain);
  acutRelRb(pBad);
  // With no working database the named dictionary cannot be reached, which forces the failure to
  // open it. The setting is global to the host, so it is put back at the end of the test.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  // The earlier refusal left its message in the captured text, and the comparison below is for the
  // exact whole.
  CommandLine().clear();
  pChain = acutBuildList(70, 1, 0);
  EXPECT_EQ(saveDrawingRecord(_T("GM_DICT"), _T("REC"), pChain), 0);
  EXPECT_EQ(CommandLine(), "\nFailed to open the named dictionary.");
  acutRelRb(pChain);
  acdbHostApplicationServices()->setWorkingDatabase(Db());
}

TEST_F(ArxUtilsDictionary, BinaryRecordsChunkAFileAndGiveItBack) {
  struct Case {
    size_t size;
    std::vector<int> chunks;
  };
  // A chunk holds up to 127 bytes, and one shorter than that closes the record. So 130 bytes give
  // 127 + 3, while 254 is exactly two full chunks and needs an empty third, and an empty file is a
  // single empty chunk.
  const Case cases[] = {{254, {127, 127, 0}}, {0, {0}}, {130, {127, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::string bytes(c.size, '\0');
    // The pattern does not line up with the chunk size: byte 0 is 0 but byte 127 is 889 mod 256 =
    // 121. Chunks that were swapped or repeated would therefore read back differently.
    for (size_t i = 0; i < c.size; ++i) bytes[i] = static_cast<char>(i * 7);
    CMemFile source;
    source.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    // Writing leaves the position at the end of the memory file. Without the rewind here, and
    // again before the second write, the helper would find nothing to read.
    source.SeekToBegin();
    AcDbObject* pLine = nullptr;
    ASSERT_EQ(acdbOpenObject(pLine, AddLine(), AcDb::kForWrite), Acad::eOk);
    EXPECT_TRUE(writeBinaryRecord(pLine, &source, _T("DATA")));
    source.SeekToBegin();
    EXPECT_TRUE(writeBinaryRecord(pLine, &source, _T("DATA"))) << "a second write replaces the first";
    pLine->close();
    SaveAndReopen("binary.dxf");

    AcDbBlockTableRecord* pSpace = nullptr;
    ASSERT_EQ(acdbOpenObject(pSpace, Db()->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* pIterator = nullptr;
    pSpace->newIterator(pIterator);
    // Lines from earlier rounds stay in the drawing, so the loop overwrites this id at each step
    // and ends with the line appended last, the one for the current case.
    AcDbObjectId readId;
    for (; !pIterator->done(); pIterator->step()) pIterator->getEntityId(readId);  // the last line
    delete pIterator;
    pSpace->close();
    ASSERT_EQ(acdbOpenObject(pLine, readId, AcDb::kForRead), Acad::eOk);
    AcDbDictionary* pExt = openExtensionDictionary(pLine);
    ASSERT_NE(pExt, nullptr);
    EXPECT_EQ(pExt->numEntries(), 1u);
    AcDbObject* pEntry = nullptr;
    ASSERT_EQ(pExt->getAt(_T("DATA"), pEntry, AcDb::kForRead), Acad::eOk);
    pExt->close();
    resbuf* pChain = nullptr;
    AcDbXrecord::cast(pEntry)->rbChain(&pChain);
    pEntry->close();
    std::vector<int> chunks;
    // An item with any other group code becomes -1, which matches no expected size and so fails
    // the comparison.
    for (const resbuf* p = pChain; p; p = p->rbnext) chunks.push_back(p->restype == 310 ? p->resval.rbinary.clen : -1);
    acutRelRb(pChain);
    EXPECT_EQ(chunks, c.chunks);

    CMemFile copy;
    EXPECT_EQ(readBinaryRecord(pLine, _T("DATA"), &copy), 1);
    // This read goes to the same target, so the comparison below also shows that a missing record
    // adds no bytes to it.
    EXPECT_EQ(readBinaryRecord(pLine, _T("NONE"), &copy), 0);
    pLine->close();
    const ULONGLONG nLength = copy.GetLength();
    std::string read(static_cast<size_t>(nLength), '\0');
    copy.SeekToBegin();
    if (nLength) copy.Read(read.data(), static_cast<UINT>(nLength));
    EXPECT_EQ(read, bytes);
  }
  EXPECT_FALSE(writeBinaryRecord(nullptr, nullptr, _T("DATA")));
}

TEST_F(ArxUtilsDictionary, ExtensionDictionariesAndEntryNames) {
  const AcDbObjectId lineId = AddLine();
  AcDbObject* pLine = nullptr;
  ASSERT_EQ(acdbOpenObject(pLine, lineId, AcDb::kForWrite), Acad::eOk);
  // Without the create flag, whether left out or false, a line that has no extension dictionary
  // yields null and gains none.
  EXPECT_EQ(openExtensionDictionary(pLine), nullptr);
  EXPECT_EQ(openExtensionDictionary(pLine, false), nullptr);
  AcDbDictionary* pExt = openExtensionDictionary(pLine, true);
  ASSERT_NE(pExt, nullptr);
  // It must come back open for write, since the sub-dictionary is added to it next.
  EXPECT_TRUE(pExt->isWriteEnabled());
  AcDbDictionary* pSub = getOrCreateSubDictionary(_T("Inner"), true, pExt);
  ASSERT_NE(pSub, nullptr);
  const AcDbObjectId subId = pSub->objectId();
  pSub->close();
  EXPECT_EQ(getOrCreateSubDictionary(_T("Missing"), false, pExt), nullptr);
  pExt->close();
  pLine->close();

  CString strName;
  EXPECT_TRUE(getEntryName(subId, strName));
  EXPECT_EQ(gm::ToUtf8(static_cast<LPCTSTR>(strName)), "Inner");
  EXPECT_FALSE(getEntryName(lineId, strName)) << "a line's owner is a block";

  const AcDbObjectId namedId = getNamedDictionaryId(_T("GM_NAMED"), true, nullptr);
  ASSERT_FALSE(namedId.isNull());
  EXPECT_EQ(getNamedDictionaryId(_T("gm_named"), false, nullptr), namedId);
  EXPECT_TRUE(getNamedDictionaryId(_T("GM_OTHER"), false, nullptr).isNull());
  AcDbDictionary* pWrite = openSubDictionaryForWrite(_T("Leaf"), true, namedId);
  ASSERT_NE(pWrite, nullptr);
  pWrite->close();
  // The leaf was created as "Leaf" and is found as "LEAF".
  AcDbDictionary* pLeaf = openSubDictionary(_T("LEAF"), namedId);
  ASSERT_NE(pLeaf, nullptr);
  pLeaf->close();
  EXPECT_EQ(openSubDictionary(_T("Leaf"), AcDbObjectId::kNull), nullptr);

  // A parent opened for read is upgraded to create the entry.
  AcDbDictionary* pNamed = nullptr;
  ASSERT_EQ(acdbOpenObject(pNamed, namedId, AcDb::kForRead), Acad::eOk);
  const AcDbObjectId madeId = getSubDictionaryId(_T("Made"), true, pNamed);
  EXPECT_FALSE(madeId.isNull());
  EXPECT_EQ(getSubDictionaryId(_T("Made"), false, pNamed), madeId);
  pNamed->close();
  EXPECT_TRUE(Boxes().empty());

  Entries entries;
  EXPECT_EQ(collectDictionaryEntries(namedId, entries), Acad::eOk);
  // The two entries are Leaf and Made, both added above under the same parent.
  EXPECT_EQ(entries.entries.size(), 2u);
  EXPECT_EQ(entries.entries["Made"], madeId);
  Entries xrecords;
  // With a class given, entries of other classes are skipped. Both entries here are dictionaries,
  // so the result is empty and still a success.
  EXPECT_EQ(collectDictionaryEntries(namedId, xrecords, AcDbXrecord::desc()), Acad::eOk);
  EXPECT_TRUE(xrecords.entries.empty());
  EXPECT_NE(collectDictionaryEntries(lineId, entries), Acad::eOk);
}

TEST_F(ArxUtilsDictionary, SystemVariables) {
  int nEcho = -1;
  EXPECT_EQ(setSysVar(_T("CMDECHO"), static_cast<short>(0)), Acad::eOk);
  EXPECT_EQ(getSysVar(_T("CMDECHO"), nEcho), Acad::eOk);
  EXPECT_EQ(nEcho, 0);
  EXPECT_EQ(setSysVar(_T("TEXTSIZE"), 2.5), Acad::eOk);
  double dSize = 0;
  EXPECT_EQ(getSysVar(_T("TEXTSIZE"), dSize), Acad::eOk);
  EXPECT_EQ(dSize, 2.5);
  EXPECT_EQ(setSysVar(_T("LASTPOINT"), AcGePoint3d(1, 2, 3)), Acad::eOk);
  // The variable holds a 3D point; reading it into a 2D one drops the z value.
  AcGePoint2d flat;
  EXPECT_EQ(getSysVar(_T("LASTPOINT"), flat), Acad::eOk);
  EXPECT_EQ(flat, AcGePoint2d(1, 2));
  EXPECT_EQ(setSysVar(_T("CLAYER"), _T("0")), Acad::eOk);
  CString strLayer;
  EXPECT_EQ(getSysVar(_T("CLAYER"), strLayer), Acad::eOk);
  EXPECT_EQ(gm::ToUtf8(static_cast<LPCTSTR>(strLayer)), "0");
  EXPECT_TRUE(Boxes().empty());

  // A number asked of a string variable: the host's string used to be left allocated.
  int nNumber = 77;
  AcGePoint3d point(7, 7, 7);
  // Heap bytes in use before the loop. Its 2000 failing reads may add less than 1000 bytes in
  // total, so even one leaked byte per pass would break the limit.
  const size_t nHeld = mallinfo2().uordblks;
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(getSysVar(_T("CLAYER"), nNumber), Acad::eInvalidInput);
    EXPECT_EQ(getSysVar(_T("CLAYER"), point), Acad::eInvalidInput);
  }
  EXPECT_LT(mallinfo2().uordblks, nHeld + 1000) << "the strings were freed";
  // A refused read leaves the caller's number and point as they were.
  EXPECT_EQ(nNumber, 77);
  EXPECT_EQ(point, AcGePoint3d(7, 7, 7));

  int nUnknown = 77;
  EXPECT_EQ(getSysVar(_T("NOSUCHVAR"), nUnknown), Acad::eInvalidInput);
  EXPECT_EQ(nUnknown, 77);
  EXPECT_EQ(setSysVar(_T("DWGNAME"), _T("x.dxf")), Acad::eInvalidInput);
  // Exactly one box: the refused write shows one, while the many failed reads before it showed
  // none.
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Could not set system variable \"DWGNAME\".");
  EXPECT_EQ(Boxes()[0].caption, "Gridmere");
  EXPECT_EQ(Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
  setSysVar(_T("CMDECHO"), static_cast<short>(1));
}

}  // namespace
