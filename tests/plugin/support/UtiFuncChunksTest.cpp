/*
 * Stores files as chains of binary chunks in an Xrecord under a block's extension dictionary and
 * checks that the same bytes come back out. The fixture makes one anonymous block; Embed() writes
 * a file into its record, ChunkLengths() looks at the raw chain, and Extract() writes the bytes to
 * a file in the temporary folder and gives its path. The tests then cover failures on either side:
 * a source that cannot be opened or read must leave the earlier record whole, and a failed
 * extraction must leave no file. Database objects are closed before the next helper opens them,
 * because an open object can refuse a second open.
 */
#include <acutads.h>
#include <dbdict.h>
#include <dbsymtb.h>
#include <dbxrecrd.h>
#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <tchar.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

#include "DrawingFixture.h"
#include "UtiFunc.h"

namespace {

namespace fs = std::filesystem;
using supporttest::DrawingTest;

const LPCTSTR kRecord = CUtiFunc::kEmbeddedWorkbookRecord;

// Bytes 0..255 over and over, with zeros inside, so nothing is lost to text handling.
std::string Bytes(size_t n, int seed = 0) {
  std::string bytes(n, '\0');
  // 7 and 256 share no factor, so 256 bytes in a row hold each value once; the seed only shifts
  // the start. Bytes(3) gives 0, 7, 14.
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 7 + static_cast<size_t>(seed)) & 0xFF);
  return bytes;
}

std::string TempFolder() { return gmtest::CurrentPlatformFolder() + "/temp"; }

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code a missing folder gives an empty list instead of an exception. Directory
  // order is unspecified, hence the sort below.
  for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class UtiFuncChunks : public DrawingTest {
 protected:
  // The base class must run first, since Db() is used here. The block and the table are closed at
  // the end so that the tests can open the block for write.
  void SetUp() override {
    DrawingTest::SetUp();
    AcDbBlockTable* pTable = nullptr;
    ASSERT_EQ(Db()->getBlockTable(pTable, AcDb::kForWrite), Acad::eOk);
    auto* pBlock = new AcDbBlockTableRecord;
    pBlock->setName(_T("*A"));
    ASSERT_EQ(pTable->add(m_blockId, pBlock), Acad::eOk);
    pBlock->close();
    pTable->close();
  }

  AcDbObjectId BlockId() const { return m_blockId; }

  AcDbBlockTableRecord* OpenBlock(AcDb::OpenMode mode) {
    AcDbBlockTableRecord* pBlock = nullptr;
    EXPECT_EQ(acdbOpenObject(pBlock, m_blockId, mode), Acad::eOk);
    return pBlock;
  }

  std::string WriteSource(const std::string& bytes, const std::string& name = "book.xlsx") {
    const std::string path = gmtest::ScratchFolder() + "/" + name;
    gmtest::WriteFileBytes(path, bytes);
    return path;
  }

  // Gives the result of EmbedFile and closes the block on success and failure alike; a block left
  // open would make the next OpenBlock() fail.
  bool Embed(const std::string& path) {
    AcDbBlockTableRecord* pBlock = OpenBlock(AcDb::kForWrite);
    const bool bDone = CUtiFunc::EmbedFile(pBlock, CString(gm::FromUtf8(path).c_str()), kRecord);
    pBlock->close();
    return bDone;
  }

  // The lengths of the record's group-310 items; empty when there is no record.
  std::vector<int> ChunkLengths() {
    std::vector<int> lengths;
    AcDbBlockTableRecord* pBlock = OpenBlock(AcDb::kForRead);
    const AcDbObjectId dictId = pBlock->extensionDictionary();
    pBlock->close();
    AcDbDictionary* pDict = nullptr;
    // A block that has had nothing filed under it has a null dictionary id; this and a missing
    // record both count as no chunks.
    if (dictId.isNull() || acdbOpenObject(pDict, dictId, AcDb::kForRead) != Acad::eOk) return lengths;
    AcDbObject* pObject = nullptr;
    const Acad::ErrorStatus es = pDict->getAt(kRecord, pObject, AcDb::kForRead);
    pDict->close();
    if (es != Acad::eOk) return lengths;
    resbuf* pChain = nullptr;
    // rbChain hands out a chain that belongs to the caller, so it outlives the closed record and
    // is released after the loop.
    AcDbXrecord::cast(pObject)->rbChain(&pChain);
    pObject->close();
    for (const resbuf* p = pChain; p; p = p->rbnext) {
      EXPECT_EQ(p->restype, 310);
      lengths.push_back(p->resval.rbinary.clen);
    }
    acutRelRb(pChain);
    return lengths;
  }

  std::string Extract(LPCTSTR pszStoredPath) {
    return gm::ToUtf8(CUtiFunc::ExtractEmbeddedFile(m_blockId, kRecord, pszStoredPath).GetString());
  }

 private:
  AcDbObjectId m_blockId;
};

TEST_F(UtiFuncChunks, ChunkCounts) {
  struct Case {
    size_t size;
    std::vector<int> lengths;
  };
  // Chunks hold 127 bytes and the chain ends with a shorter one, so a size that is a multiple of
  // 127 gets an empty chunk at the end. 300 is 127 + 127 + 46, while 254 is 127 + 127 + 0. The
  // number of items is size / 127 + 1.
  const Case cases[] = {
      {0, {0}},
      {1, {1}},
      {127, {127, 0}},
      {128, {127, 1}},
      {254, {127, 127, 0}},
      {300, {127, 127, 46}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // The size is also the seed, so bytes left over from the previous case would not match.
    const std::string bytes = Bytes(c.size, static_cast<int>(c.size));
    // This embeds over the record of the previous case; the lengths below would be too many if
    // chunks were appended to it.
    ASSERT_TRUE(Embed(WriteSource(bytes)));
    EXPECT_EQ(ChunkLengths(), c.lengths);
    const std::string extracted = Extract(_T("C:\\books\\book.xlsx?"));
    ASSERT_FALSE(extracted.empty());
    EXPECT_EQ(gmtest::ReadFileBytes(extracted), bytes);
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(UtiFuncChunks, MissingFileKeepsTheWorkbookEmbeddedBefore) {
  const std::string bytes = Bytes(500);
  ASSERT_TRUE(Embed(WriteSource(bytes)));
  // Before, the new empty record was filed first: the drawing lost the workbook while
  // its link still said "?".
  const std::string missing = gmtest::ScratchFolder() + "/gone.xlsx";
  EXPECT_FALSE(Embed(missing));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Unable to open " + missing + ": 2");
  EXPECT_EQ(Boxes()[0].caption, "Veltrop Gridmere");
  EXPECT_EQ(Boxes()[0].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
  EXPECT_EQ(gmtest::ReadFileBytes(Extract(_T("book.xlsx?"))), bytes);
}

TEST_F(UtiFuncChunks, ReadErrorInsideTheFileKeepsTheWorkbookEmbeddedBefore) {
  const std::string bytes = Bytes(200);
  ASSERT_TRUE(Embed(WriteSource(bytes)));
  // The process's own memory opens but fails to read at offset 0 (EIO): a read error
  // after a successful open.
  EXPECT_FALSE(Embed("/proc/self/mem"));
  ASSERT_EQ(Boxes().size(), 1u);
  // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
  // error number open.
  EXPECT_EQ(Boxes()[0].text.rfind("Unable to read /proc/self/mem: ", 0), 0u) << Boxes()[0].text;
  EXPECT_EQ(gmtest::ReadFileBytes(Extract(_T("book.xlsx?"))), bytes);
}

TEST_F(UtiFuncChunks, MemoryFileRoundTripAndOtherGroupsAreSkipped) {
  const std::string bytes = Bytes(400, 3);
  CMemFile source;
  source.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  // Writing left the position at the end, where there would be nothing to read.
  source.SeekToBegin();
  AcDbBlockTableRecord* pBlock = OpenBlock(AcDb::kForWrite);
  EXPECT_TRUE(CUtiFunc::WriteXrecordChunks(pBlock, &source, CUtiFunc::kFontMapRecord));
  // A null source is refused and must not disturb the record just written, which is read back
  // below.
  EXPECT_FALSE(CUtiFunc::WriteXrecordChunks(pBlock, nullptr, CUtiFunc::kFontMapRecord));
  pBlock->close();

  pBlock = OpenBlock(AcDb::kForRead);
  CMemFile copy;
  EXPECT_TRUE(CUtiFunc::ReadXrecordChunks(pBlock, CUtiFunc::kFontMapRecord, &copy));
  EXPECT_EQ(copy.GetLength(), bytes.size());
  EXPECT_EQ(copy.GetPosition(), bytes.size());  // left at its end for the caller to rewind
  copy.SeekToBegin();
  std::string back(bytes.size(), '\0');
  copy.Read(back.data(), static_cast<UINT>(back.size()));
  EXPECT_EQ(back, bytes);
  CMemFile none;
  EXPECT_FALSE(CUtiFunc::ReadXrecordChunks(pBlock, _T("no such record"), &none));
  EXPECT_EQ(none.GetLength(), 0u);
  pBlock->close();

  // A record whose chain holds other groups too gives only the group-310 bytes.
  resbuf* pChain = acutBuildList(70, 5, 1, _T("text"), 0);
  // The finished chain is 70, 1, 310, 40: the chunk is hooked in after the text item, with a real
  // number behind it, so the reader has to skip items on both sides.
  resbuf* pChunk = acutNewRb(310);
  pChunk->resval.rbinary.clen = 3;
  // The buffer comes from the heap and not from the literal, because acutRelRb releases it
  // together with the chain.
  pChunk->resval.rbinary.buf = static_cast<char*>(std::malloc(3));
  std::memcpy(pChunk->resval.rbinary.buf, "abc", 3);
  pChain->rbnext->rbnext = pChunk;
  pChunk->rbnext = acutBuildList(40, 2.5, 0);
  pBlock = OpenBlock(AcDb::kForWrite);
  AcDbDictionary* pDict = nullptr;
  // The extension dictionary exists by now, since the font map record was filed in it above.
  ASSERT_EQ(acdbOpenObject(pDict, pBlock->extensionDictionary(), AcDb::kForWrite), Acad::eOk);
  auto* pRecord = new AcDbXrecord;
  ASSERT_EQ(pRecord->setFromRbChain(*pChain), Acad::eOk);
  AcDbObjectId recordId;
  ASSERT_EQ(pDict->setAt(kRecord, pRecord, recordId), Acad::eOk);
  pRecord->close();
  pDict->close();
  pBlock->close();
  acutRelRb(pChain);
  EXPECT_EQ(gmtest::ReadFileBytes(Extract(_T("mixed.xlsx?"))), "abc");
}

TEST_F(UtiFuncChunks, OwnerWithoutRecordGivesNothing) {
  AcDbBlockTableRecord* pBlock = OpenBlock(AcDb::kForRead);
  CMemFile file;
  EXPECT_FALSE(CUtiFunc::ReadXrecordChunks(pBlock, kRecord, &file));  // no extension dictionary
  EXPECT_EQ(file.GetLength(), 0u);
  pBlock->close();
  EXPECT_TRUE(Extract(_T("book.xlsx?")).empty());
  EXPECT_TRUE(CUtiFunc::ExtractEmbeddedFile(AcDbObjectId::kNull, kRecord, _T("book.xlsx?")).IsEmpty());
  EXPECT_TRUE(FilesIn(TempFolder()).empty());
}

TEST_F(UtiFuncChunks, ExtractedNamesStayInTheTemporaryFolder) {
  struct Case {
    const char16_t* stored;
    const char* suffix;  // after "GRMxxxx.TMP"
  };
  // A case keeps its extension only when the last path component has one made of letters and
  // digits and not too long: 8 characters pass, the 11 of "verylongext" do not. Question marks at
  // the end are dropped first. In "a.exe/../../b" the last component is "b", so ".exe" is not
  // taken.
  const Case cases[] = {
      {u"C:\\Books\\Cost.xlsx?", ".xlsx"},
      {u"C:\\Books\\Cost.xlsx???", ".xlsx"},
      {u"/home/u/old.XLS?", ".XLS"},
      {u"Cost.xlsm", ".xlsm"},
      {u"", ""},
      {u"?", ""},
      {u"noext", ""},
      {u"noext?", ""},
      {u"x.verylongext", ""},
      {u"x.12345678", ".12345678"},
      {u"..\\..\\x.e/x?", ""},
      {u"a.exe/../../b", ""},
      {u"a/b.x\\..", ""},
      {u"C:\\dir.d\\file", ""},
      {u"book.xl sx?", ""},
      {u"book.xl:x?", ""},
      {u"book.", ""},
      {u"book.x%2f?", ""},
      {u"C:\\Books\\.xlsx?", ".xlsx"},
  };
  ASSERT_TRUE(Embed(WriteSource("PK\x03\x04 workbook")));
  for (const Case& c : cases) {
    SCOPED_TRACE(gm::ToUtf8(c.stored));
    const std::string path = Extract(c.stored);
    ASSERT_FALSE(path.empty());
    const fs::path file(path);
    // Both sides are made canonical so that links or ".." in a path cannot hide a different
    // folder.
    EXPECT_EQ(fs::canonical(file.parent_path()), fs::canonical(TempFolder()));
    const std::string name = file.filename().string();
    // "GRM", four characters and ".TMP" make 11; the substr calls below rely on that length.
    ASSERT_GE(name.size(), 11u);
    EXPECT_EQ(name.substr(0, 3), "GRM");
    EXPECT_EQ(name.substr(7, 4), ".TMP");
    EXPECT_EQ(name.substr(11), c.suffix);
    EXPECT_EQ(gmtest::ReadFileBytes(path), "PK\x03\x04 workbook");
    // EmbeddedFileExtension gives the extension without its dot, hence the step past the first
    // character of the suffix.
    EXPECT_EQ(gm::ToUtf8(CUtiFunc::EmbeddedFileExtension(c.stored).GetString()),
              *c.suffix ? std::string(c.suffix + 1) : std::string());
  }
}

// Writes over the given size fail (EFBIG) while the object lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
    // code under test can handle.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit limit = m_old;
    // Only the soft limit is lowered; the hard limit stays, so the destructor can raise the soft
    // one again without privileges.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
  }

 private:
  rlimit m_old{};
  void (*m_oldHandler)(int) = nullptr;
};

TEST_F(UtiFuncChunks, FailedWriteGivesNoPathAndLeavesNoFile) {
  ASSERT_TRUE(Embed(WriteSource(Bytes(1000))));
  for (const char16_t* stored : {u"book.xlsx?", u"book?"}) {
    SCOPED_TRACE(gm::ToUtf8(stored));
    std::string path;
    {
      // The limit holds for the whole process, so it lives only around the extraction. Of the 1000
      // embedded bytes no more than 300 fit, so the write fails part of the way through.
      FileSizeLimit limit(300);
      path = Extract(stored);
    }
    EXPECT_TRUE(path.empty()) << path;
    EXPECT_TRUE(FilesIn(TempFolder()).empty());
  }
}

TEST(UtiFuncEmbedded, IsEmbeddedPath) {
  struct Case {
    const char16_t* path;
    bool embedded;
  };
  // Only a '?' in last place marks a path as embedded; one at the start or before the extension
  // does not. Empty and null paths count as embedded too.
  const Case cases[] = {
      {u"", true},           {u"?", true},         {u"C:\\b\\book.xlsx?", true}, {u"book.xlsx??", true},
      {u"C:\\b\\book.xlsx", false}, {u"?book.xlsx", false}, {u"book?.xlsx", false},
  };
  for (const Case& c : cases) EXPECT_EQ(CUtiFunc::IsEmbeddedPath(c.path), c.embedded) << gm::ToUtf8(c.path);
  EXPECT_TRUE(CUtiFunc::IsEmbeddedPath(nullptr));
}

TEST_F(UtiFuncChunks, EmbeddedWorkbookSurvivesSavingAndReadingTheDrawing) {
  // 5127 bytes make 40 full chunks and one of 47. The 127 zeros at the end fill that last chunk
  // entirely, so a save that trimmed zeros would be noticed.
  const std::string bytes = Bytes(5000, 11) + std::string(127, '\0');
  ASSERT_TRUE(Embed(WriteSource(bytes)));
  AcDbBlockTableRecord* pBlock = OpenBlock(AcDb::kForRead);
  const ACHAR* pszName = nullptr;
  pBlock->getName(pszName);
  // The name is copied while the record is open, because getName only lends a pointer into it.
  const CString strBlock(pszName);
  pBlock->close();

  const std::string dxf = gmtest::ScratchFolder() + "/embedded.dxf";
  ASSERT_EQ(Db()->dxfOut(CString(gm::FromUtf8(dxf).c_str())), Acad::eOk) << gm::ToUtf8(Db()->dxfErrorText());
  EXPECT_EQ(gmtest::CheckDxf(dxf), "");

  AcDbDatabase read(false, true);
  ASSERT_EQ(read.readDwgFile(CString(gm::FromUtf8(dxf).c_str())), Acad::eOk) << gm::ToUtf8(read.dxfErrorText());
  acdbHostApplicationServices()->setWorkingDatabase(&read);
  const AcDbObjectId readId = CUtiFunc::GetBlockId(strBlock, &read);
  ASSERT_FALSE(readId.isNull());
  const CString strCopy = CUtiFunc::ExtractEmbeddedFile(readId, kRecord, _T("C:\\x\\Book1.xlsx?"));
  // The working database is global, so it is set back before the local one is destroyed at the end
  // of the test.
  acdbHostApplicationServices()->setWorkingDatabase(Db());
  ASSERT_FALSE(strCopy.IsEmpty());
  EXPECT_EQ(gmtest::ReadFileBytes(gm::ToUtf8(strCopy.GetString())), bytes);
}

}  // namespace
