// The link manager driven as a person would: the command selects the drawing's
// tables, the dialog shows one row per link, and its buttons change the links in the
// drawing at once.
#include <AcadFunc.h>
#include <CXlsLinkMan.h>
#include <GMUtiAcadLink.h>
#include <UtiFunc.h>
#include <dbdict.h>
#include <dbents.h>
#include <dbgroup.h>
#include <afxcmn.h>
#include <commctrl.h>
#include <gmtest/ScriptedUi.h>

#include "HandOverFixture.h"

#include <algorithm>

namespace {

using handovertest::U8;

// The scripted steps for the dialog are queued under this caption. Message boxes carry a different
// one, so a test scripts the two apart.
const std::u16string kCaption = u"Link Manager";

// A dialog test puts its links in the fixture's drawing, queues selection answers and dialog
// steps, and only then calls ManageLink, which has run the whole script by the time it returns.
// The tests of grouping and highlighting use CXlsLinkMan directly and open no dialog.
class LinkManager : public handovertest::HandOverTest {
 protected:
  void SetUp() override {
    HandOverTest::SetUp();
    gm::cad::SetInputSource(&m_answers);
    // ALL picks everything in the drawing and the empty answer ends the selection. This serves one
    // run of the command.
    m_answers.Answer({u"ALL", u""});
  }

  // A table block linked to the workbook, and references of it.
  AcDbObjectId LinkedBlock(LPCTSTR pszPath, int nReferences) {
    // The link is written on the block table record and not on its references. A block with three
    // references is therefore one link shown by three entities, and a block with none carries a
    // link that has nothing to select.
    AcDbObjectId blockId;
    EXPECT_EQ(Acad::eOk, CUtiFunc::CreateAnonymousBlock(blockId));
    CUtiFunc::AppendEntityById(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)), blockId);
    AcDbBlockTableRecord* pBlock = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(pBlock, blockId, AcDb::kForWrite));
    xlslinkinfo link;
    link.WorkbookPath = pszPath;
    link.Worksheet = _T("Sheet1");
    link.Range = _T("$A$1:$B$2");
    EXPECT_TRUE(WriteTableLink(pBlock, link));
    // Closed before anything else needs the block: while a record is open for write, no other code
    // can open it to read the link.
    pBlock->close();
    // The line in the block is 10 long and the references stand 20 apart, at x = 0, 20, 40, so
    // they do not overlap.
    for (int i = 0; i < nReferences; ++i)
      CUtiFunc::AppendEntityById(new AcDbBlockReference(AcGePoint3d(20.0 * i, 0, 0), blockId));
    return blockId;
  }

  // Reads the link back from the drawing and not from the dialog. Path, sheet and range are joined
  // by bars, so one comparison covers all three, as in new.xlsx|Costs|A1:C9.
  static std::string StoredPath(AcDbObjectId blockId) {
    xlslinkinfo link;
    ReadTableLinkById(blockId, link);
    return U8(link.WorkbookPath) + "|" + U8(link.Worksheet) + "|" + U8(link.Range);
  }

  static int Rows(HWND hDlg) {
    return static_cast<int>(::SendMessageW(::GetDlgItem(hDlg, 211), LVM_GETITEMCOUNT, 0, 0));
  }

  gmtest::ScriptedInput m_answers;
};

TEST_F(LinkManager, OneRowPerLinkAndTheRowsTablesHighlightedWhileShown) {
  const AcDbObjectId first = LinkedBlock(_T("C:\\Data\\sub\\book.xlsx"), 3);
  const AcDbObjectId second = LinkedBlock(_T("c:/data/SUB/book.xlsx"), 1);
  gmtest::ScriptedUi ui;
  int nRows = -1;
  // The start values are ones the checks below reject, so an inspection that never ran fails the
  // test instead of passing by default.
  size_t nHighlightedBefore = 99, nHighlighted = 0;
  ui.Inspect(kCaption, [&](HWND hDlg) {
    nRows = Rows(hDlg);
    nHighlightedBefore = gm::cad::HighlightedEntities(Db()).size();
  });
  // Steps run in the order they are queued: the inspection above sees the dialog before a row is
  // selected, the one below sees it after.
  ui.On(kCaption, {u"SELECT 211 0"});
  ui.Inspect(kCaption, [&](HWND) { nHighlighted = gm::cad::HighlightedEntities(Db()).size(); });
  ui.On(kCaption, {u"CLICK IDOK"});
  ManageLink();
  EXPECT_EQ(1, nRows) << ui.Transcript();
  EXPECT_EQ(0u, nHighlightedBefore);
  EXPECT_EQ(4u, nHighlighted) << "the references of both blocks";
  EXPECT_TRUE(gm::cad::HighlightedEntities(Db()).empty()) << "taken off when the dialog closed";
  EXPECT_TRUE(ui.Refusals().empty()) << ui.Transcript();
  (void)first;
  (void)second;
}

// Two of the three blocks share a link, so the dialog starts with two rows. Both the update and
// the unlinking act on row 0 and must reach both of its blocks, while the block of the other
// workbook keeps its link throughout.
TEST_F(LinkManager, UpdateAndUnlinkChangeEveryTableOfTheRow) {
  const AcDbObjectId first = LinkedBlock(_T("C:\\Data\\book.xlsx"), 2);
  const AcDbObjectId second = LinkedBlock(_T("C:/Data/book.xlsx"), 1);
  const AcDbObjectId other = LinkedBlock(_T("C:\\Other\\book.xlsx"), 1);
  gmtest::ScriptedUi ui;
  // A relative workbook path is taken as typed.
  ui.On(kCaption, {u"SELECT 211 0", u"SET 201 new.xlsx", u"SET 219 Costs", u"SET 220 A1:C9", u"CLICK 248"});
  int nRowsAfterUpdate = 0;
  ui.Inspect(kCaption, [&](HWND hDlg) { nRowsAfterUpdate = Rows(hDlg); });
  ui.On(kCaption, {u"CLICK IDOK"});
  ManageLink();
  EXPECT_EQ(2, nRowsAfterUpdate) << ui.Transcript();
  EXPECT_EQ("new.xlsx|Costs|A1:C9", StoredPath(first));
  EXPECT_EQ("new.xlsx|Costs|A1:C9", StoredPath(second));
  EXPECT_EQ("C:\\Other\\book.xlsx|Sheet1|$A$1:$B$2", StoredPath(other));

  // The first run has used the selection queued in SetUp, so the second run gets its own.
  m_answers.Answer({u"ALL", u""});
  // A fresh script keeps the second run apart from the first, so its list of boxes holds just the
  // question about unlinking.
  gmtest::ScriptedUi unlink;
  unlink.On(kCaption, {u"SELECT 211 0", u"CLICK 105", u"CLICK IDOK"});
  unlink.On(u"Veltrop Gridmere", {u"CLICK IDYES"});
  ManageLink();
  EXPECT_FALSE(HasLinkMarkerById(first));
  EXPECT_FALSE(HasLinkMarkerById(second));
  EXPECT_TRUE(HasLinkMarkerById(other));
  EXPECT_EQ((std::vector<std::u16string>{u"Veltrop Gridmere: Are you sure you want to unlink the selected table(s)?"}),
            unlink.Boxes());
}

TEST_F(LinkManager, ReplaceMovesTheFolderInEveryLinkOfTheDrawing) {
  const AcDbObjectId back = LinkedBlock(_T("c:\\data\\sub\\book.xlsx"), 1);
  const AcDbObjectId slash = LinkedBlock(_T("c:/data/sub/book.xlsx"), 1);
  // The box below names the old folder with its closing backslash, C:\Data\. This path does not
  // begin with that, only with the same letters, so it must stay.
  const AcDbObjectId other = LinkedBlock(_T("C:\\Database\\book.xlsx"), 1);
  // Without a reference the selection cannot reach this block. Its link must move all the same,
  // because the replacement covers the whole drawing and not just the rows shown.
  const AcDbObjectId unselected = LinkedBlock(_T("C:\\Data\\x.xlsx"), 0);
  // The refused folder comes first: it must leave the paths alone, or the second case would find
  // nothing to move.
  struct Case {
    const char16_t* oldFolder;
    const char16_t* newFolder;
    const char16_t* box;
  } cases[] = {
      {u"data", u"D:\\Archive", u"Veltrop Gridmere: You must enter a valid folder."},
      {u"C:\\Data", u"D:\\Archive", u"Veltrop Gridmere: Succeed to replace C:\\Data\\ with D:\\Archive\\."},
  };
  for (const Case& c : cases) {
    m_answers.Answer({u"ALL", u""});
    gmtest::ScriptedUi ui;
    ui.On(kCaption, {std::u16string(u"SET 233 ") + c.oldFolder, std::u16string(u"SET 234 ") + c.newFolder,
                     u"CLICK 237", u"CLICK IDOK"});
    ui.On(u"Veltrop Gridmere", {u"CLICK IDOK"});
    ManageLink();
    EXPECT_EQ((std::vector<std::u16string>{c.box}), ui.Boxes()) << ui.Transcript();
  }
  // Reading the drawing back from a file proves that the new paths were saved and not merely held
  // in the open database.
  SaveAndReopen("replaced.dxf");
  // The drawing read back: the ids are those of the new database, found by the links.
  std::vector<std::string> paths;
  AcDbBlockTable* pTable = nullptr;
  ASSERT_EQ(Acad::eOk, Db()->getBlockTable(pTable, AcDb::kForRead));
  AcDbBlockTableIterator* pIterator = nullptr;
  pTable->newIterator(pIterator);
  for (; !pIterator->done(); pIterator->step()) {
    AcDbObjectId id;
    pIterator->getRecordId(id);
    // The table also holds records without a link, such as model space, so the marker is checked
    // before the link is read.
    if (HasLinkMarkerById(id)) paths.push_back(StoredPath(id));
  }
  // The iterator belongs to the caller, and the table does not free it.
  delete pIterator;
  pTable->close();
  std::sort(paths.begin(), paths.end());
  // The replaced part is written with backslashes and the rest keeps its own:
  // c:/data/sub/book.xlsx becomes D:\Archive\sub/book.xlsx. A slash sorts before a backslash,
  // which gives the order of the two sub entries.
  EXPECT_EQ((std::vector<std::string>{"C:\\Database\\book.xlsx|Sheet1|$A$1:$B$2",
                                      "D:\\Archive\\sub/book.xlsx|Sheet1|$A$1:$B$2",
                                      "D:\\Archive\\sub\\book.xlsx|Sheet1|$A$1:$B$2",
                                      "D:\\Archive\\x.xlsx|Sheet1|$A$1:$B$2"}),
            paths);
  (void)back;
  (void)slash;
  (void)other;
  (void)unselected;
}

// A new folder that makes the paths longer than the drawing keeps: nothing changes, the
// box says so and the rows still show the old folder. It said "Succeed to replace" and
// showed the new folder before, while the drawing kept the old paths.
TEST_F(LinkManager, AReplaceTheDrawingRefusesIsReportedAndTheRowsShowWhatIsStored) {
  // Both links lie below the folder being replaced, but their paths differ in length, so one
  // replacement is refused for the first and carried out for the second.
  const AcDbObjectId kept = LinkedBlock(_T("C:\\Data\\sub\\book.xlsx"), 1);
  const AcDbObjectId moved = LinkedBlock(_T("C:\\Data\\b.xlsx"), 1);
  const std::u16string longFolder = u"D:\\" + std::u16string(240, u'L');
  gmtest::ScriptedUi ui;
  std::vector<std::string> folders;
  ui.On(kCaption, {u"SET 233 C:\\Data", u"SET 234 " + longFolder, u"CLICK 237"});
  ui.On(u"Veltrop Gridmere", {u"CLICK IDOK"});
  ui.Inspect(kCaption, [&](HWND hDlg) {
    auto* pList = static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(hDlg, 211)));
    for (int i = 0; i < pList->GetItemCount(); ++i) {
      // Column 3 holds the folder with its closing slash and column 0 the file name, so together
      // they give the full path as the row shows it. The slashes are then made alike, since the
      // list may use either kind.
      std::string path = U8(pList->GetItemText(i, 3) + pList->GetItemText(i, 0));
      std::replace(path.begin(), path.end(), '\\', '/');
      folders.push_back(path);
    }
    std::sort(folders.begin(), folders.end());
  });
  ui.On(kCaption, {u"CLICK IDOK"});
  ManageLink();
  // 240 characters and b.xlsx fit in 255 bytes; sub\book.xlsx does not.
  const std::string movedPath = "D:\\" + std::string(240, 'L') + "\\b.xlsx";
  EXPECT_EQ("C:\\Data\\sub\\book.xlsx|Sheet1|$A$1:$B$2", StoredPath(kept));
  EXPECT_EQ(movedPath + "|Sheet1|$A$1:$B$2", StoredPath(moved));
  // Stops the test when there is no box, because the next check reads the first one.
  ASSERT_EQ(1u, ui.Boxes().size()) << ui.Transcript();
  EXPECT_EQ(u"Veltrop Gridmere: Unable to replace C:\\Data\\ with " + longFolder +
                u"\\ in 1 link(s): the new path is too long to be kept in the drawing. Those links are unchanged.",
            ui.Boxes()[0]);
  std::vector<std::string> expected{"C:/Data/sub/book.xlsx", "D:/" + std::string(240, 'L') + "/b.xlsx"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, folders) << ui.Transcript();
}

// Tables join the group of their link as IsSameLink compares links: the key of a link is
// the same exactly when IsSameLink holds.
TEST_F(LinkManager, TablesJoinTheGroupOfTheirLinkAsIsSameLinkComparesThem) {
  // Moving the dollar sign from the range to the sheet name gives the same letters when the parts
  // are simply run together: Sheet1$A$1:$B$2 both times. A key must therefore keep the borders
  // between its parts, or these two links would share a group.
  struct Link {
    const char16_t* path;
    const char16_t* sheet;
    const char16_t* range;
  } links[] = {
      {u"C:\\Plans\\Book.xlsx", u"Sheet1", u"$A$1:$B$2"},  // the first group
      {u"c:/plans/BOOK.XLSX", u"SHEET1", u"$a$1:$b$2"},        // the same link
      {u"C:\\Plans\\Book.xlsx", u"Sheet1", u"$A$1:$B$3"},  // another range
      {u"C:\\Plans\\Book.xlsx", u"Sheet2", u"$A$1:$B$2"},  // another sheet
      {u"C:\\Plans\\Book2.xlsx", u"Sheet1", u"$A$1:$B$2"}, // another workbook
      {u"C:\\Plans\\Book.xlsx", u"Sheet1$", u"A$1:$B$2"},  // the parts cut elsewhere
      {u"C:\\Plans\\Book.xlsx?", u"Sheet1", u"$A$1:$B$2"}, // embedded: left out
      {u"", u"Sheet1", u"$A$1:$B$2"},                        // no path: left out
  };
  std::vector<std::pair<xlslinkinfo, AcDbObjectId>> objects;
  for (const Link& l : links) {
    xlslinkinfo link;
    link.WorkbookPath = l.path;
    link.Worksheet = l.sheet;
    link.Range = l.range;
    objects.emplace_back(link, CUtiFunc::AppendEntityById(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))));
  }
  CXlsLinkMan judge;
  // Every pair is compared in both orders and each link also with itself, 8 x 8 = 64 comparisons,
  // the links that are left out included.
  for (size_t i = 0; i < objects.size(); ++i)
    for (size_t j = 0; j < objects.size(); ++j) {
      xlslinkinfo& a = objects[i].first;
      xlslinkinfo& b = objects[j].first;
      EXPECT_EQ(judge.IsSameLink(a, b) != 0, CXlsLinkMan::LinkKey(a) == CXlsLinkMan::LinkKey(b))
          << U8(a.WorkbookPath) << "|" << U8(a.Worksheet) << "|" << U8(a.Range) << " and " << U8(b.WorkbookPath) << "|"
          << U8(b.Worksheet) << "|" << U8(b.Range);
    }

  // One by one and all at once alike: groups in the order first met, each id once, a null id left out.
  objects.emplace_back(objects[1].first, objects[1].second);
  // The list now has ten entries. The two links without a usable path, the repeated id and the
  // null id add nothing, which leaves six ids in five groups.
  objects.emplace_back(objects[0].first, AcDbObjectId::kNull);
  CXlsLinkMan oneByOne, allAtOnce;
  for (auto& [link, id] : objects) oneByOne.Add(link, id);
  allAtOnce.AddAll(objects);
  for (CXlsLinkMan* pGroups : {&oneByOne, &allAtOnce}) {
    ASSERT_EQ(pGroups->GetSize(), 5);
    EXPECT_EQ(U8((*pGroups)[0].WorkbookPath), "C:\\Plans\\Book.xlsx") << "the first link met names its group";
    EXPECT_EQ((*pGroups)[0].ObjectIds.length(), 2);
    EXPECT_EQ((*pGroups)[0].ObjectIds[1], objects[1].second);
    EXPECT_EQ(U8((*pGroups)[4].Worksheet), "Sheet1$");
    for (INT_PTR i = 1; i < pGroups->GetSize(); ++i) EXPECT_EQ((*pGroups)[i].ObjectIds.length(), 1);
  }
  // Groups already there are found, the first of equal ones.
  CXlsLinkMan existing;
  // The base class's Add appends the group as it stands, without looking for an equal one. That is
  // how two equal groups can be there at all.
  existing.CArray::Add(oneByOne[2]);
  existing.CArray::Add(oneByOne[2]);
  // The group at index 2 is that of objects[3], whose id it already holds. Adding it again changes
  // nothing, the id of objects[4] becomes the second in the first group, and objects[0] opens a
  // third group.
  existing.AddAll({objects[3], {objects[3].first, objects[4].second}, objects[0]});
  ASSERT_EQ(existing.GetSize(), 3);
  EXPECT_EQ(existing[0].ObjectIds.length(), 2) << "the first of equal groups, with each id once";
  EXPECT_EQ(existing[1].ObjectIds.length(), 1);
}

// A link carried by a group marks the group's entities.
TEST_F(LinkManager, HighlightReachesTheMembersOfAGroup) {
  const AcDbObjectId lineId = CUtiFunc::AppendEntityById(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  AcDbDictionary* pNod = nullptr;
  ASSERT_EQ(Acad::eOk, Db()->getNamedObjectsDictionary(pNod, AcDb::kForWrite));
  auto* pGroup = new AcDbGroup(_T("linked"));
  AcDbObjectId groupId;
  // The dictionary gives the group its id and the database owns it from here on, so the group is
  // closed below and not deleted.
  ASSERT_EQ(Acad::eOk, pNod->setAt(_T("G1"), pGroup, groupId));
  pNod->close();
  ASSERT_EQ(Acad::eOk, pGroup->append(lineId));
  pGroup->close();
  CXlsLinkMan links;
  xlslinkinfo link;
  link.WorkbookPath = _T("C:\\book.xlsx");
  link.Worksheet = _T("Sheet1");
  // The link is recorded under the group's id, yet the check below expects the line's id: the
  // group itself has nothing to mark on screen.
  links.Add(link, groupId);
  links.Highlight(link);
  EXPECT_EQ((std::vector<AcDbObjectId>{lineId}), gm::cad::HighlightedEntities(Db()));
  links.UnhighlightAll();
  EXPECT_TRUE(gm::cad::HighlightedEntities(Db()).empty());
}

}  // namespace
