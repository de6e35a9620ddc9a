// The link of a table on its block: written, saved with the drawing and read back;
// the path forms, the settings record's versions and damage, the font map record, the
// upgrade of older tables, and the decision whether an update takes a table.
#include "GridFixture.h"

#include <ArxUtils.h>
#include <DrawingFolder.h>
#include <GMUtiAcadLink.h>
#include <acedads.h>
#include <acutads.h>
#include <dbdict.h>
#include <dbxrecrd.h>
#include <gm/Utf.h>
#include <gmtest/ScriptedUi.h>
#include <shlwapi.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

using gridtest::GridTest;
using tabletest::U8;

// Turns the UTF-8 paths the tests build with std::string into host strings, the way back from U8.
CString W(const std::string& text) { return CString(gm::FromUtf8(text).c_str()); }

// Shared by the tests below. Each helper works on the block in m_blockId, which NewCarrier
// replaces, so StoredText, LoadSettings and SetSettingsChain speak of the newest carrier and not
// of earlier ones.
class TableLinkTest : public GridTest {
 protected:
  // A new block record open for write as the link's carrier.
  AcDbBlockTableRecord* NewCarrier() {
    m_blockId = NewBlock();
    AcDbBlockTableRecord* pBlock = nullptr;
    // A fatal assertion cannot stand in a function that returns a value, so a failed open is
    // recorded here and the test goes on.
    EXPECT_EQ(acdbOpenObject(pBlock, m_blockId, AcDb::kForWrite), Acad::eOk);
    return pBlock;
  }

  // Sheet, range and date are fixed and the path alone varies, so a test can call this again with
  // the same path to get the values it should read back. The date is a whole second.
  static xlslinkinfo Link(LPCTSTR pszPath) {
    xlslinkinfo link;
    link.WorkbookPath = pszPath;
    link.Worksheet = _T("Sheet1");
    link.Range = _T("$A$1:$C$4");
    link.LinkDate.SetDateTime(2026, 3, 14, 15, 9, 26);
    return link;
  }

  // Writes the link on a new carrier; the result of the write.
  bool WriteOnNewCarrier(const xlslinkinfo& link) {
    AcDbBlockTableRecord* pBlock = NewCarrier();
    const bool bWritten = WriteTableLink(pBlock, link);
    // Closed whether or not the write succeeded: the tests open the block again by its id, and the
    // host refuses that while it is open for write.
    pBlock->close();
    return bWritten;
  }

  CString StoredText(LPCTSTR pszApp) const {
    CString strText;
    // The result of the look-up is dropped, so a caller cannot tell a missing text from an empty
    // one.
    CUtiFunc::GetXDataStringById(m_blockId, pszApp, strText);
    return strText;
  }

  // Replaces the carrier's settings data by the chain.
  void SetSettingsChain(resbuf* pChain) {
    // Takes over the chain and releases it at the end; a caller must not use or release it again.
    AcDbObject* pObject = nullptr;
    ASSERT_EQ(acdbOpenObject(pObject, m_blockId, AcDb::kForWrite), Acad::eOk);
    // The host accepts extended data only for an application name registered in the drawing, and a
    // carrier fresh from NewCarrier may have had no link written on it.
    acdbRegApp(kLinkSettingsApp);
    EXPECT_EQ(pObject->setXData(pChain), Acad::eOk);
    pObject->close();
    // setXData copies the data into the object, so the chain is still ours to free.
    acutRelRb(pChain);
  }

  bool LoadSettings(GridmereSetup& setup) {
    AcDbObject* pObject = nullptr;
    EXPECT_EQ(acdbOpenObject(pObject, m_blockId, AcDb::kForRead), Acad::eOk);
    // The caller's setup is passed through as it is, so a test can fill it first and see
    // afterwards which fields a refused load left alone.
    const bool bLoaded = LoadTableSettings(pObject, &setup);
    pObject->close();
    return bLoaded;
  }

  // One scratch folder per test.
  const std::string& Dir() {
    // Made at the first call, so tests without files create no folder. Later calls in the same
    // test return the same folder, which keeps drawing and workbook paths comparable.
    if (m_dir.empty()) m_dir = gmtest::ScratchFolder();
    return m_dir;
  }
  // Writes a small file, making its folders.
  static void Put(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The content is a mere filler: the tests that use these files look at where they lie and when
    // they were modified.
    gmtest::WriteFileBytes(path, "PK");
  }
  // Saves the drawing there, making the folder.
  void SaveDrawingAs(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // From here on the drawing has a folder, which relative links are built on and resolved
    // against. A failure ends this helper but not the calling test.
    ASSERT_EQ(Db()->saveAs(W(path)), Acad::eOk);
  }

  AcDbObjectId m_blockId;
  std::string m_dir;
};

// WriteTableLink gets just the block and the link, so the settings filled in on the table reach
// the record through shared state. They have to be set before the write. The values are then read
// from a second database, so nothing left in memory can stand in for what was saved.
TEST_F(TableLinkTest, LinkSettingsAndFontMapSurviveSavingAndReopening) {
  CGridmere table;
  GridmereSetup& setup = table.GetSetup();
  setup.UseFontOpt = 0;
  setup.ImportObj = 0x1F;
  setup.BorderLayer = _T("Grid");
  setup.TextLayer = _T("Texts");
  setup.CellExcelPoints = 36;
  setup.LineSpacing = 1.5;
  setup.FillColorByLayer = 1;
  setup.FontMap.AddFontMap(_T("Arial"), _T("Bold"), _T("Standard"), _T("Notes"));
  setup.FontMap.AddFontMap(_T("MS Gothic"), _T("Regular"), _T("*Active Text Style*"), _T(""));
  ASSERT_TRUE(WriteOnNewCarrier(Link(_T("/data/books/t.xlsx"))));

  // No default drawing and no document: the form a database must have before a file is read into
  // it.
  AcDbDatabase read(false, true);
  const AcDbObjectId readId = SaveAndReadBack(m_blockId, read);
  // The reopened drawing is the working database just while its block is read. The fixture's own
  // has to be put back before `read` goes out of scope, or the host would keep a pointer to a
  // destroyed database.
  acdbHostApplicationServices()->setWorkingDatabase(&read);
  AcDbObject* pObject = nullptr;
  ASSERT_EQ(acdbOpenObject(pObject, readId, AcDb::kForRead), Acad::eOk);
  xlslinkinfo link;
  EXPECT_TRUE(HasLinkMarker(pObject));
  EXPECT_TRUE(ReadTableLink(pObject, link));
  GridmereSetup loaded;
  // The opposite of the 0 that was written, so the 0 expected below can come from the record
  // alone.
  loaded.UseFontOpt = 1;
  EXPECT_TRUE(LoadTableSettings(pObject, &loaded));
  EXPECT_TRUE(LoadTableFontMap(pObject, &loaded));
  pObject->close();
  acdbHostApplicationServices()->setWorkingDatabase(Db());

  const xlslinkinfo written = Link(_T("/data/books/t.xlsx"));
  EXPECT_EQ(U8(written.WorkbookPath), U8(link.WorkbookPath));
  EXPECT_EQ("Sheet1", U8(link.Worksheet));
  EXPECT_EQ("$A$1:$C$4", U8(link.Range));
  EXPECT_TRUE(link.LinkDate == written.LinkDate) << U8(link.LinkDate.Format());
  EXPECT_EQ(0, loaded.UseFontOpt);
  EXPECT_EQ(0x1F, loaded.ImportObj);
  EXPECT_EQ("Grid", U8(loaded.BorderLayer));
  EXPECT_EQ("Texts", U8(loaded.TextLayer));
  EXPECT_DOUBLE_EQ(36, loaded.CellExcelPoints);
  EXPECT_DOUBLE_EQ(1.5, loaded.LineSpacing);
  EXPECT_EQ(1, loaded.FillColorByLayer);
  // The version the writer stores. The settings cases below rely on it: 4 is loaded, and 5 is
  // refused as newer.
  EXPECT_EQ(4, loaded.OptionsFormatVersion);
  // Fatal, because the next lines index both entries. Their order is checked too: the entry with a
  // layer first, the one with the active style second.
  ASSERT_EQ(2, loaded.FontMap.GetSize());
  EXPECT_EQ("Notes", U8(loaded.FontMap[0].GetLayer()));
  EXPECT_EQ("*Active Text Style*", U8(loaded.FontMap[1].GetTextStyle()));
}

// Such a path names a folder and no file. Both kinds of separator are refused, and the refusal
// comes before the marker is stored.
TEST_F(TableLinkTest, APathEndingWithASeparatorWritesNothing) {
  for (LPCTSTR pszPath : {_T("C:\\Jobs\\Data\\"), _T("/data/books/")}) {
    EXPECT_FALSE(WriteOnNewCarrier(Link(pszPath))) << U8(pszPath);
    AcDbObject* pObject = nullptr;
    ASSERT_EQ(acdbOpenObject(pObject, m_blockId, AcDb::kForRead), Acad::eOk);
    EXPECT_FALSE(HasLinkMarker(pObject)) << "a marked block without a path reads as embedded";
    pObject->close();
  }
}

// A 103-character path with Japanese folder names: over 255 bytes in UTF-8, more than
// the host keeps in one string.
CString LongJapanesePath() {
  const std::u16string folder = u"/\u5de5\u4e8b\u8a08\u753b\u66f8\u985e\u8a2d\u5099\u6a5f\u5668";  // "/工事計画書類設備機器"
  // Filled up to 92 characters. The piece repeated has 11, a slash and ten Japanese characters,
  // and the index is the length modulo 11, so a slash falls on each position divisible by 11 and
  // the path stays a chain of folders. The first character added is at index 5, directly after
  // "/data".
  std::u16string path = u"/data";
  while (path.size() < 92) path += folder[path.size() % folder.size()];
  // 92 + 11 = 103 characters. In UTF-8 that is 5 bytes for "/data", 8 for the slashes, 79 x 3 =
  // 237 for the Japanese characters and 11 for the file name: 261 in all.
  path += u"/table.xlsx";
  return CString(path.c_str());
}

// The marker used to be written first: the refused path left a marked block without a
// path, which every later command read as a table with an embedded workbook.
TEST_F(TableLinkTest, APathTheHostCannotKeepLeavesTheBlockUnmarked) {
  const CString strLong = LongJapanesePath();
  // These two lines guard the test itself: the path must be short in characters yet too long in
  // bytes, or a check that counts characters would pass unnoticed.
  ASSERT_EQ(103, strLong.GetLength());
  ASSERT_GT(gm::ToUtf8(static_cast<LPCTSTR>(strLong)).size(), 255u);
  // On a block linked before, the marker is already there, so not writing a new one is not enough:
  // the refused write has to take the old one away as well.
  for (const bool bLinkedBefore : {false, true}) {
    SCOPED_TRACE(bLinkedBefore ? "a block linked before" : "a new block");
    AcDbBlockTableRecord* pBlock = NewCarrier();
    if (bLinkedBefore) {
      ASSERT_TRUE(WriteTableLink(pBlock, Link(_T("/data/books/t.xlsx"))));
    }
    EXPECT_FALSE(WriteTableLink(pBlock, Link(strLong)));
    EXPECT_FALSE(HasLinkMarker(pBlock)) << "a marked block without a usable path reads as embedded";
    pBlock->close();
  }
}

// One row of the path form table: the option, the drawing and the command state before the write,
// and the text the link should then hold.
struct PathCase {
  const char* name;
  int nLinkPathType;
  bool bSavedDrawing;
  // Copied into CGridmereState::FuncState. With 2, the option is not applied and the path is
  // stored as given.
  int nFuncState;
  const char* stored;  // "<dir>" stands for the scratch folder
};

class LinkPathForms : public TableLinkTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(LinkPathForms, AreChosenByLinkPathType) {
  const PathCase& c = GetParam();
  const std::string dir = Dir();
  // Option, command state and drawing file are all set before the write, because that is when the
  // form is chosen; changing them later would not alter the stored text.
  CRegistry::SetDword(kGridmereKey, _T("LinkPathType"), c.nLinkPathType);
  CGridmereState::FuncState = c.nFuncState;
  if (c.bSavedDrawing) SaveDrawingAs(dir + "/Jobs/A/plan.dxf");
  const CString strWorkbook = W(dir + "/Jobs/Data/t.xlsx");
  ASSERT_TRUE(WriteOnNewCarrier(Link(strWorkbook)));
  std::string expected = c.stored;
  // rfind with position 0 asks whether the text begins with the mark, and 5 is the mark's length.
  // "../Data/t.xlsx" and "t.xlsx" have no mark and are compared as they stand.
  if (expected.rfind("<dir>", 0) == 0) expected = dir + expected.substr(5);
  EXPECT_EQ(expected, U8(StoredText(kLinkPathApp)));
}

// With the drawing in Jobs/A and the workbook in Jobs/Data, the relative form goes up one folder:
// ../Data/t.xlsx. An unsaved drawing has no folder to start from, so type 1 falls back to the full
// path, while type 2 needs no folder and gives the bare name either way.
INSTANTIATE_TEST_SUITE_P(Cases, LinkPathForms,
                         ::testing::Values(PathCase{"Full", 0, true, 0, "<dir>/Jobs/Data/t.xlsx"},
                                           PathCase{"Relative", 1, true, 0, "../Data/t.xlsx"},
                                           PathCase{"RelativeUnsaved", 1, false, 0, "<dir>/Jobs/Data/t.xlsx"},
                                           PathCase{"NameOnly", 2, true, 0, "t.xlsx"},
                                           PathCase{"NameOnlyUnsaved", 2, false, 0, "t.xlsx"},
                                           PathCase{"UpdateKeepsTheForm", 2, true, 2, "<dir>/Jobs/Data/t.xlsx"}),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// The text after the bar is accepted by the write and dropped by the read:
// "C:\Books\t.xlsx|pw:1|x" comes back as "C:\Books\t.xlsx".
TEST_F(TableLinkTest, AStoredPathIsReadUpToItsFirstBar) {
  ASSERT_TRUE(WriteOnNewCarrier(Link(_T("C:\\Books\\t.xlsx|pw:1|x"))));
  xlslinkinfo link;
  ASSERT_TRUE(ReadTableLinkById(m_blockId, link));
  EXPECT_EQ("C:\\Books\\t.xlsx", U8(link.WorkbookPath));
}

TEST_F(TableLinkTest, DatesReadInTheFixedFormAndInIsoFormOthersAreNull) {
  struct DateCase {
    const char16_t* text;
    COleDateTime::DateTimeStatus status;
    double value;
  };
  const COleDateTime expected(2026, 3, 14, 15, 9, 26);
  for (const DateCase& c : {DateCase{u"3/14/2026 3:09:26 PM", COleDateTime::valid, expected},
                            DateCase{u"2026-03-14 15:09:26", COleDateTime::valid, expected},
                            DateCase{u"not a date", COleDateTime::null, 0}, DateCase{u"", COleDateTime::null, 0}}) {
    ASSERT_TRUE(WriteOnNewCarrier(Link(_T("/b/t.xlsx"))));
    // Replaces the date alone and leaves the rest of the link whole. The read below must still
    // succeed: an unreadable date gives a null date, not a failed link.
    ASSERT_TRUE(CUtiFunc::setxdata(m_blockId, kLinkDateApp, c.text));
    xlslinkinfo link;
    ASSERT_TRUE(ReadTableLinkById(m_blockId, link));
    EXPECT_EQ(c.status, link.LinkDate.GetStatus()) << gm::ToUtf8(c.text);
    // A null date converts to 0, which is why the rows for unreadable texts expect that value.
    EXPECT_DOUBLE_EQ(c.value, static_cast<DATE>(link.LinkDate)) << gm::ToUtf8(c.text);
  }
}

TEST_F(TableLinkTest, ATableWithInlineFontsGetsNoFontMapRecord) {
  CGridmere table;
  table.GetSetup().UseFontOpt = 1;
  // The map has an entry on purpose: it is UseFontOpt = 1, not an empty map, that keeps the record
  // from being written.
  table.GetSetup().FontMap.AddFontMap(_T("Arial"), _T("Regular"), _T("Standard"), _T(""));
  ASSERT_TRUE(WriteOnNewCarrier(Link(_T("/b/t.xlsx"))));
  AcDbObject* pObject = nullptr;
  ASSERT_EQ(acdbOpenObject(pObject, m_blockId, AcDb::kForRead), Acad::eOk);
  CMemFile file;
  EXPECT_FALSE(CUtiFunc::ReadXrecordChunks(pObject, CUtiFunc::kFontMapRecord, &file));
  GridmereSetup setup;
  EXPECT_FALSE(LoadTableFontMap(pObject, &setup)) << "inline fonts have no map to read";
  pObject->close();
}

// A settings chain: the application name, then the items given.
using ChainItems = std::vector<std::pair<int, double>>;

// Builds the chain as a linked list that the caller owns; SetSettingsChain releases it. The code
// of an item decides which member of the value union is filled. Any code but the integer and the
// real one becomes the text "Layer", and its number is ignored.
resbuf* SettingsChain(const ChainItems& items) {
  resbuf* pChain = acutNewRb(AcDb::kDxfRegAppName);
  // A copy from the host's allocator, because acutRelRb frees the strings together with the chain.
  pChain->resval.rstring = acutNewString(kLinkSettingsApp);
  resbuf* pLast = pChain;
  for (const auto& [code, value] : items) {
    // Hangs the new item on the tail and makes it the tail in one step, so the items keep the
    // order of the list.
    pLast = pLast->rbnext = acutNewRb(code);
    if (code == AcDb::kDxfXdInteger16)
      pLast->resval.rint = static_cast<short>(value);
    else if (code == AcDb::kDxfXdReal)
      pLast->resval.rreal = value;
    else
      pLast->resval.rstring = acutNewString(_T("Layer"));
  }
  return pChain;
}

// The items to store, then the state of the setup after the load and the whole command line
// output.
struct ChainCase {
  const char* name;
  ChainItems items;
  bool bResult;
  // The test puts 3 into the setup beforehand, so 3 here means untouched, 4 means loaded, and 5
  // means that a newer version was noted although the load was refused.
  int nVersion;
  double dReservedFactor;
  int nFontScaleIndex;
  double dFontDrawingUnits;
  const char* message;
};

class SettingsChains : public TableLinkTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(SettingsChains, AreReadOnlyWhenWhole) {
  const ChainCase& c = GetParam();
  NewCarrier()->close();
  SetSettingsChain(SettingsChain(c.items));
  GridmereSetup setup;
  // Differs from the versions stored in the rows, so a load that left the field alone can be told
  // from one that wrote it.
  setup.OptionsFormatVersion = 3;
  CommandLine().clear();
  EXPECT_EQ(c.bResult, LoadSettings(setup));
  EXPECT_EQ(c.nVersion, setup.OptionsFormatVersion);
  EXPECT_DOUBLE_EQ(c.dReservedFactor, setup.ReservedFactor);
  EXPECT_EQ(c.nFontScaleIndex, setup.FontScaleIndex);
  EXPECT_DOUBLE_EQ(c.dFontDrawingUnits, setup.FontDrawingUnits);
  EXPECT_EQ(c.message, CommandLine());
}

// Short names for the rows below; SettingsChain picks the value's type by these codes.
constexpr int kShort = AcDb::kDxfXdInteger16;
constexpr int kReal = AcDb::kDxfXdReal;
constexpr int kText = AcDb::kDxfXdAsciiString;

// The messages count the application name as item 1. So the version is item 2, ReservedFactor item
// 3, FontScaleIndex item 4 and FontDrawingUnits item 5. A record that ends early is whole: fields
// it does not reach keep their values, as FontDrawingUnits keeps 1 in the first row. In the last
// row 1e308 and 72 each pass as positive finite numbers, and it is the scale they form together
// that is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsChains,
    ::testing::Values(
        ChainCase{"OlderWriterFillsWhatItHas", {{kShort, 4}, {kReal, 2.5}, {kShort, 3}}, true, 4, 2.5, 3, 1, ""},
        ChainCase{"NewerVersionIsNotRead",
                  {{kShort, 5}, {kReal, 2.5}, {kShort, 3}},
                  false,
                  5,
                  1,
                  0,
                  1,
                  "\nCannot read the settings of this table. Please download the latest version of Gridmere to edit or "
                  "update it."},
        // Damage leaves the record as it was: it used to draw the table from what was read
        // up to the damage, or from the defaults.
        ChainCase{"AnItemOfAnotherKindIsDamage",
                  {{kShort, 4}, {kReal, 2.5}, {kText, 0}, {kReal, 9}},
                  false,
                  3,
                  1,
                  0,
                  1,
                  "\nCannot load the settings of this table: item 4 (FontScaleIndex) is not an integer."},
        ChainCase{"NoVersion", {{kReal, 2.5}}, false, 3, 1, 0, 1,
                  "\nCannot load the settings of this table: the settings have no version."},
        ChainCase{"AVersionOutOfRange", {{kShort, -32768}}, false, 3, 1, 0, 1,
                  "\nCannot load the settings of this table: the settings version is -32768."},
        ChainCase{"AnIntegerOutOfRange",
                  {{kShort, 4}, {kReal, 2.5}, {kShort, -32768}},
                  false,
                  3,
                  1,
                  0,
                  1,
                  "\nCannot load the settings of this table: item 4 (FontScaleIndex) is -32768, outside 0 to 31."},
        ChainCase{"AZeroScale",
                  {{kShort, 4}, {kReal, 2.5}, {kShort, 3}, {kReal, 0}},
                  false,
                  3,
                  1,
                  0,
                  1,
                  "\nCannot load the settings of this table: item 5 (FontDrawingUnits) is 0, not a positive number."},
        ChainCase{"AnInfiniteReal",
                  {{kShort, 4}, {kReal, std::numeric_limits<double>::infinity()}},
                  false,
                  3,
                  1,
                  0,
                  1,
                  "\nCannot load the settings of this table: item 3 (ReservedFactor) is inf, not a finite number."},
        ChainCase{"AScaleBeyondBounds",
                  {{kShort, 4}, {kReal, 2.5}, {kShort, 3}, {kReal, 1e308}, {kReal, 72}},
                  false,
                  3,
                  1,
                  0,
                  1,
                  "\nCannot load the settings of this table: the font scale 1e+308 : 72 is out of bounds."}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

// Replaces the application's data on the carrier by the items given (a code of 1000
// with the text, any other code with the integer 5); without items the data is removed.
void SetLinkApp(AcDbObjectId carrierId, LPCTSTR pszApp, const std::vector<std::pair<int, const char*>>* pItems) {
  AcDbObject* pObject = nullptr;
  ASSERT_EQ(acdbOpenObject(pObject, carrierId, AcDb::kForWrite), Acad::eOk);
  if (!pItems) {
    deleteXdata(pObject, pszApp);
    pObject->close();
    return;
  }
  // setXData replaces the data of the application named at the head and leaves that of the others,
  // so one part of a link can be damaged while the rest stays whole. No name is registered here:
  // the caller has written a link on the carrier first.
  resbuf* pChain = acutNewRb(AcDb::kDxfRegAppName);
  pChain->resval.rstring = acutNewString(pszApp);
  resbuf* pLast = pChain;
  for (const auto& [code, text] : *pItems) {
    pLast = pLast->rbnext = acutNewRb(code);
    // The text may be null for other codes alone, as it is turned into a string here.
    // acutNewString copies it before the temporary is gone.
    if (code == AcDb::kDxfXdAsciiString)
      pLast->resval.rstring = acutNewString(W(text));
    else
      pLast->resval.rint = 5;
  }
  EXPECT_EQ(pObject->setXData(pChain), Acad::eOk);
  acutRelRb(pChain);
  pObject->close();
}

// A damaged link (another program's doing) is told from a block that carries none: the
// update and the link manager name the one and pass the other over silently.
TEST_F(TableLinkTest, DamagedLinksAreToldFromBlocksWithoutALink) {
  using Items = std::vector<std::pair<int, const char*>>;
  // The changes below hold pointers to these lists, so they must outlive the table of cases.
  const Items text = {{AcDb::kDxfXdAsciiString, "x"}}, empty = {{AcDb::kDxfXdAsciiString, ""}},
              bar = {{AcDb::kDxfXdAsciiString, "|pw"}}, number = {{AcDb::kDxfXdInteger16, nullptr}};
  struct Change {
    LPCTSTR app;
    const Items* items;  // null: the application's data removed
  };
  // (Data of an application without items, which only a file can hold, is the update
  // test's.)
  struct Case {
    const char* name;
    std::vector<Change> changes;
    LinkRecordState state;
    const char* why;
  } cases[] = {
      {"whole", {}, LinkRecordState::kLinked, ""},
      {"unlinked", {{kLinkMarkerApp, nullptr}, {kLinkPathApp, nullptr}, {kLinkWorksheetApp, nullptr},
                    {kLinkRangeApp, nullptr}, {kLinkDateApp, nullptr}}, LinkRecordState::kNone, ""},
      {"marker missing", {{kLinkMarkerApp, nullptr}}, LinkRecordState::kDamaged, "its link marker is missing"},
      {"marker a number", {{kLinkMarkerApp, &number}}, LinkRecordState::kDamaged, "its link marker is damaged"},
      {"path missing", {{kLinkPathApp, nullptr}}, LinkRecordState::kDamaged, "its workbook path is missing"},
      {"path a number", {{kLinkPathApp, &number}}, LinkRecordState::kDamaged, "its workbook path is not a text"},
      {"path empty", {{kLinkPathApp, &empty}}, LinkRecordState::kDamaged, "its workbook path is empty"},
      {"path empty before a bar", {{kLinkPathApp, &bar}}, LinkRecordState::kDamaged, "its workbook path is empty"},
      {"path another text", {{kLinkPathApp, &text}}, LinkRecordState::kLinked, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteOnNewCarrier(Link(_T("/b/t.xlsx"))));
    // Each case starts from a whole link on a new block, so damage does not add up. The "unlinked"
    // case removes marker, path, worksheet, range and date but not the settings data: settings
    // alone do not make a block a damaged link.
    for (const Change& change : c.changes) SetLinkApp(m_blockId, change.app, change.items);
    CString strWhy;
    EXPECT_EQ(c.state, CheckLinkRecordById(m_blockId, strWhy));
    EXPECT_EQ(c.why, U8(strWhy));
  }
  // A block that never carried a link.
  NewCarrier()->close();
  CString strWhy;
  EXPECT_EQ(LinkRecordState::kNone, CheckLinkRecordById(m_blockId, strWhy));
}

TEST_F(TableLinkTest, WithoutSettingsDataTheLoadFails) {
  NewCarrier()->close();
  GridmereSetup setup;
  EXPECT_FALSE(LoadSettings(setup));
  // Compared as a whole, so the load must print this message and nothing else.
  EXPECT_EQ("\nCannot load the settings of this table: no settings are stored.", CommandLine());
}

// The upgrade takes its settings from the entities in the block: the layers of the polyline and
// the text, the font option from the inline font code, and a colour option of 0 for the line
// coloured by layer against 1 for the text with a colour of its own.
TEST_F(TableLinkTest, AnOlderTableIsUpgradedFromItsFirstTextAndPolyline) {
  AcDbBlockTableRecord* pBlock = NewCarrier();
  // The layers must exist before an entity can be put on them by name.
  CUtiFunc::CreateLayer(_T("Lines"));
  CUtiFunc::CreateLayer(_T("Words"));
  auto* pText = new AcDbMText();
  pText->setContents(_T("{\\fArial|b0|i0|c0|p34;Total}"));
  pText->setLayer(_T("Words"));
  pText->setColorIndex(3);
  auto* pLine = new AcDbPolyline();
  pLine->addVertexAt(0, AcGePoint2d(0, 0));
  pLine->addVertexAt(1, AcGePoint2d(5, 0));
  pLine->setLayer(_T("Lines"));
  AcCmColor byLayer;
  byLayer.setColorMethod(AcCmEntityColor::kByLayer);
  pLine->setColor(byLayer);
  ASSERT_FALSE(CUtiFunc::AppendEntity(pText, pBlock).isNull());
  ASSERT_FALSE(CUtiFunc::AppendEntity(pLine, pBlock).isNull());
  // The older format's marker record.
  CMemFile empty;
  // The record is written from an empty file: its presence marks the older format, not its
  // content.
  ASSERT_TRUE(CUtiFunc::WriteXrecordChunks(pBlock, &empty, kLegacyTableRecord));
  UpgradeLegacyTable(pBlock);
  pBlock->close();

  EXPECT_TRUE(HasLinkMarkerById(m_blockId));
  GridmereSetup setup;
  ASSERT_TRUE(LoadSettings(setup));
  EXPECT_EQ(1, setup.UseFontOpt);
  EXPECT_EQ(0, setup.LineClrOpt);
  EXPECT_EQ(1, setup.TextClrOpt);
  EXPECT_EQ("Lines", U8(setup.BorderLayer));
  EXPECT_EQ("Words", U8(setup.TextLayer));
  EXPECT_EQ(127, setup.ImportObj);
  EXPECT_EQ(U8(CString()), U8(StoredText(kLinkPathApp))) << "no path is invented";
}

// Each record answers only for itself, on the open object and by id alike.
TEST_F(TableLinkTest, MarkerAndEmbeddedWorkbookRecordsAreToldApart) {
  const struct {
    const char* name;
    bool legacy;
    bool embedded;
  } cases[] = {{"no record", false, false},
               {"the older tables' marker", true, false},
               {"an embedded workbook", false, true},
               {"both records", true, true}};
  for (const auto& c : cases) {
    AcDbBlockTableRecord* pBlock = NewCarrier();
    CMemFile legacy, workbook;
    workbook.Write("PK\x03\x04", 4);
    // Writing leaves the position at the end, where a reader that starts from the current position
    // would find no bytes.
    workbook.SeekToBegin();
    if (c.legacy) {
      EXPECT_TRUE(CUtiFunc::WriteXrecordChunks(pBlock, &legacy, kLegacyTableRecord)) << c.name;
    }
    if (c.embedded) {
      EXPECT_TRUE(CUtiFunc::WriteXrecordChunks(pBlock, &workbook, CUtiFunc::kEmbeddedWorkbookRecord)) << c.name;
    }
    EXPECT_EQ(HasLegacyMarker(pBlock), c.legacy) << c.name;
    EXPECT_EQ(HasEmbeddedWorkbook(pBlock), c.embedded) << c.name;
    pBlock->close();
    // Asked again after the close, because these forms open the block themselves by its id.
    EXPECT_EQ(HasLegacyMarkerById(m_blockId), c.legacy) << c.name;
    EXPECT_EQ(HasEmbeddedWorkbookById(m_blockId), c.embedded) << c.name;
  }
  // A null pointer and a null id are valid questions, answered with false and not with a failure.
  EXPECT_FALSE(HasLegacyMarker(nullptr));
  EXPECT_FALSE(HasEmbeddedWorkbook(nullptr));
  EXPECT_FALSE(HasLegacyMarkerById(AcDbObjectId::kNull));
  EXPECT_FALSE(HasEmbeddedWorkbookById(AcDbObjectId::kNull));
  // An erased table cannot be opened: it answers false.
  ASSERT_TRUE(CUtiFunc::EraseObject(m_blockId));
  EXPECT_FALSE(HasLegacyMarkerById(m_blockId));
  EXPECT_FALSE(HasEmbeddedWorkbookById(m_blockId));
}

// ---- Whether an update takes a table ----

class UpdateCheckTest : public TableLinkTest {
 protected:
  // A workbook file in the scratch folder with the given modification time.
  std::string MakeWorkbook(const std::string& name, time_t seconds, long nanoseconds) {
    const std::string path = Dir() + "/" + name;
    Put(path);
    // Access time, then modification time. The nanoseconds matter: the date check is tested on
    // differences of less than a second.
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    EXPECT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));
    return path;
  }

  // True means that the table is left out of the update, false that it is taken. bCancelled goes
  // both ways: Cancel in the question sets it, and a later call that gets it set no longer asks.
  bool Check(bool bCheckDate, bool bSkipMissing, bool& bCancelled) {
    return CheckLinkForUpdate(m_blockId, bCheckDate, bSkipMissing, bCancelled);
  }
};

TEST_F(UpdateCheckTest, AWorkbookWithinHalfASecondOfTheLinkDateIsUpToDate) {
  const time_t stamp = 1773500966;  // a whole second
  struct Case {
    long nanoseconds;
    bool bLeftOut;
  };
  // 0.4 s after the link date still counts as up to date, 0.6 s after it counts as changed.
  for (const Case& c : {Case{400000000, true}, Case{600000000, false}}) {
    const std::string path = MakeWorkbook("t.xlsx", stamp, c.nanoseconds);
    xlslinkinfo link = Link(W(path));
    // Replaces the fixed date of Link, so that link and file share the same whole second and
    // differ by the nanoseconds alone.
    link.LinkDate = COleDateTime(stamp);
    ASSERT_TRUE(WriteOnNewCarrier(link));
    bool bCancelled = false;
    CommandLine().clear();
    EXPECT_EQ(c.bLeftOut, Check(true, false, bCancelled)) << c.nanoseconds;
    // Holds in both directions: the message must appear when the table is left out and must not
    // when it is taken.
    EXPECT_EQ(c.bLeftOut, CommandLine().find("is up to date") != std::string::npos) << CommandLine();
    EXPECT_FALSE(Check(false, false, bCancelled)) << "without the date check every table is updated";
  }
}

TEST_F(UpdateCheckTest, EmbeddedWorkbooksAreLeftOut) {
  // The question mark at the end of the stored path marks the workbook as embedded.
  ASSERT_TRUE(WriteOnNewCarrier(Link(_T("/b/t.xlsx?"))));
  bool bCancelled = false;
  EXPECT_TRUE(Check(true, false, bCancelled));
  EXPECT_EQ("Embedded Gridmere. Skip.\n", CommandLine());
}

TEST_F(UpdateCheckTest, AMissingWorkbookIsAskedForUntilTheUserCancels) {
  ASSERT_TRUE(WriteOnNewCarrier(Link(_T("/nowhere/t.xlsx"))));
  gmtest::ScriptedUi ui;
  // The answers are used up in order: No for the first check, Cancel for the second. The third
  // check has none left and must not ask.
  ui.On(u"Gridmere", {u"CLICK IDNO", u"CLICK IDCANCEL"});
  bool bCancelled = false;
  EXPECT_TRUE(Check(true, false, bCancelled));
  // No applies to this table alone, so the next check asks again.
  EXPECT_FALSE(bCancelled);
  EXPECT_TRUE(Check(true, false, bCancelled));
  EXPECT_TRUE(bCancelled);
  EXPECT_TRUE(Check(true, false, bCancelled)) << "after Cancel the run only reports";
  ASSERT_EQ(2u, ui.Boxes().size()) << ui.Transcript();
  EXPECT_EQ(u"Gridmere: Can't find /nowhere/t.xlsx. \nDo you want to relocate the Excel File?", ui.Boxes()[0]);
  EXPECT_EQ("Cannot find /nowhere/t.xlsx.\nCannot find /nowhere/t.xlsx.\nCannot find /nowhere/t.xlsx.\n",
            CommandLine());
  // A flag of its own, still false, so that the silence is due to bSkipMissing and not to the
  // Cancel above.
  bool bSkip = false;
  EXPECT_TRUE(Check(true, true, bSkip)) << "IgoreBrokenLinks only reports";
  EXPECT_EQ(2u, ui.Boxes().size());
}

TEST_F(UpdateCheckTest, ARelocatedWorkbookIsStoredRelativeWhenTheLinkWas) {
  const std::string dir = Dir();
  SaveDrawingAs(dir + "/A/plan.dxf");
  const std::string moved = MakeWorkbook("moved.xlsx", 1773500966, 0);
  // From the drawing in A this leads to the folder Old, which does not exist, so the check has to
  // ask.
  ASSERT_TRUE(WriteOnNewCarrier(Link(_T("../Old/t.xlsx"))));
  gmtest::ScriptedUi ui;
  ui.On(u"Gridmere", {u"CLICK IDYES"});
  ui.On(u"Open", {u"FILE " + gm::FromUtf8(moved)});
  bool bCancelled = false;
  EXPECT_FALSE(Check(true, false, bCancelled)) << ui.Transcript();
  // The chosen file lies one folder above the drawing. The test sets no LinkPathType, so the
  // relative form follows from the link that was stored before.
  EXPECT_EQ("../moved.xlsx", U8(StoredText(kLinkPathApp)));
}

TEST_F(UpdateCheckTest, ABareNameIsFoundNextToTheDrawingThenInTheSupportFolders) {
  const std::string dir = Dir();
  SaveDrawingAs(dir + "/A/plan.dxf");
  Put(dir + "/S1/t.xlsx");
  Put(dir + "/S2/t.xlsx");
  Put(dir + "/S2/u.xlsx");
  // The support folders are searched in the order listed. S0 is never made and is passed over;
  // t.xlsx is in S1 and S2 and the earlier one wins, while u.xlsx is found in S2 alone.
  ASSERT_EQ(RTNORM, acedSetEnv(_T("ACAD"), W(dir + "/S0;" + dir + "/S1;" + dir + "/S2")));
  EXPECT_EQ(dir + "/S1/t.xlsx", U8(ResolveWorkbookPath(_T("t.xlsx"))));
  EXPECT_EQ(dir + "/S2/u.xlsx", U8(ResolveWorkbookPath(_T("u.xlsx"))));
  // The same name now resolves to the drawing's own folder, which goes before the support folders.
  // It is looked up anew at each call.
  Put(dir + "/A/t.xlsx");
  EXPECT_EQ(dir + "/A/t.xlsx", U8(ResolveWorkbookPath(_T("t.xlsx"))));
  EXPECT_EQ(dir + "/A/v.xlsx", U8(ResolveWorkbookPath(_T("v.xlsx")))) << "not found: beside the drawing";
  // A path with a folder part is joined to the drawing's folder and its ".." resolved, whether or
  // not the file exists; a full path is returned unchanged.
  EXPECT_EQ(dir + "/Data/w.xlsx", U8(ResolveWorkbookPath(_T("../Data/w.xlsx"))));
  EXPECT_EQ("/abs/x.xlsx", U8(ResolveWorkbookPath(_T("/abs/x.xlsx"))));
  EXPECT_EQ(dir + "/A/", U8(GetDrawingFolder()));
}

// The drawing was never saved, so there is no folder to resolve against and GetDrawingFolder gives
// an empty text.
TEST_F(UpdateCheckTest, WithoutADrawingFileRelativePathsStayAsStored) {
  EXPECT_EQ("../Data/w.xlsx", U8(ResolveWorkbookPath(_T("../Data/w.xlsx"))));
  EXPECT_EQ("", U8(GetDrawingFolder()));
}

}  // namespace
