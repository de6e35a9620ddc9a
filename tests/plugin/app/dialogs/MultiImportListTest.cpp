// The multiple import's list: its file form, and the dialog that edits the list kept in
// the registry, driven as a person would.
#include <CRegistry.h>
#include <GridmereKeys.h>
#include <gm/Utf.h>
#include <gmtest/Fixture.h>
#include <gmtest/ScriptedUi.h>
#include <gtest/gtest.h>

#include "CImportMultiTablesDialog.h"
#include "MultiImportList.h"

#include <filesystem>
#include <optional>

namespace {

using gmtest::ScriptedUi;

// Every scripted step and look below finds the dialog by this caption.
const char16_t* const kCaption = u"Import Multiple Ranges";
// Full path below HKEY_CURRENT_USER, for enumeration that names its own root key. Store() reaches
// the same list through kMultiImportListKey, which is relative to the root set in SetUp().
const char16_t* const kListKey = u"Software\\Veltrop\\Gridmere\\MultiImportList";

std::string U8(const CString& text) { return gm::ToUtf8(text.GetString()); }
CString W(const std::string& text) { return CString(gm::FromUtf8(text).c_str()); }

// Items are compared in their written form, so a mismatch prints as readable lines. An empty range
// shows as a trailing star: "b.xlsx*S 2*".
std::vector<std::string> Texts(const std::vector<CMultiImportItem>& items) {
  std::vector<std::string> texts;
  for (const CMultiImportItem& item : items) texts.push_back(U8(FormatMultiImportItem(item)));
  return texts;
}

// ---- The file form ----

TEST(MultiImportListFile, LinesOfTheOlderFilesAndTheirDamage) {
  // Several inputs split a literal after a hex escape, as in "\xFC" "cher": an escape takes every
  // hex digit that follows, so the "c" would otherwise become part of it.
  struct Case {
    const char* name;
    std::string bytes;
    // The items expected after splitting and trimming. A run of stars separates only once, so
    // "book.xlsx**Sheet1" gives the worksheet "Sheet1" and an empty range, and a fourth field such
    // as "extra" is dropped.
    std::vector<std::string> items;
    int damaged;
    int firstDamaged;
  } cases[] = {
      {"CrCrLf", "C:\\T\\a.xlsx*Sheet1*A1:D10\r\r\nb.xlsx*S 2*\r\r\n", {"C:\\T\\a.xlsx*Sheet1*A1:D10", "b.xlsx*S 2*"}, 0, 0},
      {"RunsOfStars", "book.xlsx**Sheet1\n", {"book.xlsx*Sheet1*"}, 0, 0},
      {"BlanksTrimmed", "  a.xlsx * Sheet1 * B2 * extra\r\n\r\n   \n", {"a.xlsx*Sheet1*B2"}, 0, 0},
      {"RepeatsKept", "a.xlsx*S*A1\na.xlsx*S*A1\n", {"a.xlsx*S*A1", "a.xlsx*S*A1"}, 0, 0},
      {"NoStar", "just a line\na.xlsx*S*A1\n*only\n", {"a.xlsx*S*A1"}, 2, 1},
      {"ControlCharacters", "a.xlsx*S*A1\nb.xlsx*\x01S*A1\n", {"a.xlsx*S*A1"}, 1, 2},
      {"Cp1252", "C:\\B\xFC" "cher.xlsx*\x80*A1\r\r\n", {"C:\\B\xC3\xBC" "cher.xlsx*\xE2\x82\xAC*A1"}, 0, 0},
      {"Utf8WithoutMark", "\xE8\xA1\xA8.xlsx*Sheet1*A1\n", {"\xE8\xA1\xA8.xlsx*Sheet1*A1"}, 0, 0},
      {"Utf8WithMark", "\xEF\xBB\xBF\xE8\xA1\xA8.xlsx*\xF0\x9F\x93\x85*A1\r\r\n",
       {"\xE8\xA1\xA8.xlsx*\xF0\x9F\x93\x85*A1"}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMultiImportListFile list;
    // Decoding reports kRead even when lines are damaged. The damage shows only in the two
    // counters, and the good lines still arrive.
    ASSERT_EQ(ListFileStatus::kRead, DecodeMultiImportList(c.bytes, list));
    EXPECT_EQ(c.items, Texts(list.items));
    EXPECT_EQ(c.damaged, list.nDamaged);
    EXPECT_EQ(c.firstDamaged, list.nFirstDamagedLine);
  }
  CMultiImportListFile list;
  // The length is given because the text holds a zero byte, at which a plain literal would end.
  // The item line takes 12 bytes and the three binary ones make 15. The valid first line must not
  // survive.
  EXPECT_EQ(ListFileStatus::kBinary, DecodeMultiImportList(std::string("a.xlsx*S*A1\n\0\x01\x02", 15), list));
  EXPECT_TRUE(list.items.empty()) << "a file with binary bytes gives nothing";
}

TEST(MultiImportListFile, AsciiListsAreWrittenAsTheOlderFilesOthersAsUtf8) {
  std::vector<CMultiImportItem> items{{_T("C:\\T\\a.xlsx"), _T("Sheet1"), _T("A1:D10")}, {_T("b.xlsx"), _T("S"), _T("")}};
  // The second item has no range, yet its line keeps the star after the worksheet, so the fields
  // can still be told apart on reading.
  EXPECT_EQ("C:\\T\\a.xlsx*Sheet1*A1:D10\r\r\nb.xlsx*S*\r\r\n", EncodeMultiImportList(items));
  EXPECT_EQ("", EncodeMultiImportList({}));
  // One item outside ASCII changes the form of the whole file: the mark goes in front, while the
  // ASCII lines before it keep their bytes and their line ends.
  items.push_back({_T("\u8868.xlsx"), _T("\u00DCbersicht \U0001F4C5"), _T("A1")});
  const std::string bytes = EncodeMultiImportList(items);
  // With a start position of 0, rfind can match only at the very beginning, so this tests a
  // prefix.
  EXPECT_EQ(0u, bytes.rfind("\xEF\xBB\xBF" "C:\\T\\a.xlsx*Sheet1*A1:D10\r\r\n", 0));
  CMultiImportListFile list;
  ASSERT_EQ(ListFileStatus::kRead, DecodeMultiImportList(bytes, list));
  EXPECT_EQ(Texts(items), Texts(list.items)) << "names outside the 8-bit code page come back whole";
}

TEST(MultiImportListFile, AFailedSaveLeavesTheFileThatWasThere) {
  const std::string folder = gmtest::ScratchFolder();
  const std::string path = folder + "/list.gmxls";
  gmtest::WriteFileBytes(path, "old*list*A1\r\r\n");
  WriteMultiImportListFile(W(path), {{_T("new.xlsx"), _T("S"), _T("B2")}});
  EXPECT_EQ("new.xlsx*S*B2\r\r\n", gmtest::ReadFileBytes(path));
  // Counts the folder's entries. The list itself is one, so a temporary file left by the save
  // would make it two.
  EXPECT_EQ(1u, std::distance(std::filesystem::directory_iterator(folder), {})) << "no temporary file stays";
  bool bRefused = false;
  try {
    // The parent folder does not exist, so nothing can be created there and the save has to report
    // it by throwing.
    WriteMultiImportListFile(W(folder + "/no such folder/list.gmxls"), {{_T("x.xlsx"), _T("S"), _T("")}});
  } catch (CFileException* e) {
    // MFC throws file exceptions as pointers, and whoever catches one must release it with
    // Delete().
    e->Delete();
    bRefused = true;
  }
  EXPECT_TRUE(bRefused);
  EXPECT_EQ("new.xlsx*S*B2\r\r\n", gmtest::ReadFileBytes(path));
}

// ---- The dialog ----

class MultiImportDialogTest : public ::testing::Test {
 protected:
  // The root must be set before a test stores an item or opens the dialog, since both use keys
  // relative to it. The workbook has to exist because Add looks for the file, though any bytes
  // will do.
  void SetUp() override {
    CRegistry::SetRoot(HKEY_CURRENT_USER, kGridmereCompany);
    m_folder = gmtest::ScratchFolder();
    m_workbook = m_folder + "/book.xlsx";
    gmtest::WriteFileBytes(m_workbook, "not read by the dialog");
  }

  // The item is the value's name and the data stays empty, which is why Stored() collects names
  // and ignores the data.
  static void Store(const char16_t* pszItem) { CRegistry::SetString(kMultiImportListKey, pszItem, _T("")); }

  // The value names of the registry list, in registry order.
  static std::vector<std::string> Stored() {
    CStringArray names, data;
    CRegistry::Enumerate(HKEY_CURRENT_USER, kListKey, FALSE, names, data);
    std::vector<std::string> texts;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) texts.push_back(U8(names[i]));
    return texts;
  }

  // Puts worksheet names into the worksheet list, as reading a workbook would.
  static void OfferSheets(ScriptedUi& ui, std::vector<const char16_t*> sheets) {
    // The names are captured by value, because the look runs later, inside DoModal(), when this
    // function's parameter is gone. It has to be queued before the step that picks from box 104.
    ui.Inspect(kCaption, [sheets](HWND hDlg) {
      for (const char16_t* pszSheet : sheets)
        ::SendMessageW(::GetDlgItem(hDlg, 104), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszSheet));
    });
  }

  // The rows as the dialog shows them at the moment of the look.
  static void LookAtRows(ScriptedUi& ui, std::vector<std::string>& rows) {
    // Captured by reference, so the caller's vector must outlive DoModal(). Queue the look before
    // the step that closes the dialog, as the list control goes with it.
    ui.Inspect(kCaption, [&rows](HWND hDlg) {
      // FromHandle() may hand out a temporary wrapper, so the pointer is used within this look and
      // not kept.
      auto* pList = static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(hDlg, 211)));
      // The look replaces what the vector held, so a vector used for two looks would show the
      // later one alone.
      rows.clear();
      for (int i = 0; i < pList->GetItemCount(); ++i)
        rows.push_back(U8(pList->GetItemText(i, 0) + _T("*") + pList->GetItemText(i, 1) + _T("*") +
                          pList->GetItemText(i, 2)));
    });
  }

  std::u16string Workbook() const { return gm::FromUtf8(m_workbook); }

  std::string m_folder;
  std::string m_workbook;
};

TEST_F(MultiImportDialogTest, TheRegistryListIsShownAndImportGivesEveryRow) {
  // Four values are stored but two rows result: the second differs from the first only in case,
  // and the third holds no item.
  Store(u"a.xlsx*Sheet1*A1:B2");
  Store(u"A.XLSX*sheet1*a1:b2");
  Store(u"no star");
  Store(u"b.xlsx**Plan");
  ScriptedUi ui;
  ui.On(kCaption, {u"CLICK Import"});
  CImportMultiTablesDialog dlg;
  ASSERT_EQ(IDOK, dlg.DoModal()) << ui.Transcript();
  ASSERT_EQ(2, dlg.m_links.GetSize()) << "one row per item, without regard to case";
  EXPECT_EQ("a.xlsx", U8(dlg.m_links[0].WorkbookPath));
  EXPECT_EQ("A1:B2", U8(dlg.m_links[0].Range));
  EXPECT_EQ("Plan", U8(dlg.m_links[1].Worksheet));
  EXPECT_EQ("", U8(dlg.m_links[1].Range));
  EXPECT_EQ(0.0, static_cast<DATE>(dlg.m_links[1].LinkDate));
}

TEST_F(MultiImportDialogTest, AddChecksWhatThePersonGaveInOrder) {
  struct Case {
    const char* name;
    std::u16string workbook;
    const char16_t* sheet;
    std::u16string range;
    // A fragment to be found in the one message box, not its whole text, as the message can go on
    // with a path that differs from run to run.
    const char* box;  // "" for none
  };
  const std::u16string book = Workbook();
  const Case cases[] = {
      {"MissingFile", book + u"x", u"Sheet1", u"", "Veltrop Gridmere: Cannot find "},
      {"StarInWorkbook", book + u"*", u"Sheet1", u"", "Veltrop Gridmere: Cannot find "},
      {"LeadingBlank", book, u" Sheet1", u"", ": Invalid worksheet. There is a leading whitespace"},
      {"TrailingBlank", book, u"Sheet1 ", u"", ": Invalid worksheet. There is a trailing whitespace"},
      {"StarInSheet", book, u"She*et", u"", "Veltrop Gridmere: Invalid worksheet."},
      {"StarInRange", book, u"Sheet1", u"A1*B2", "Veltrop Gridmere: Invalid Range."},
      {"Added", book, u"Sheet1", u"A1:B2", ""},
  };
  // Each case opens a new dialog on the same registry list. The one that succeeds comes last, and
  // the single stored item checked after the loop shows that no refused input was kept.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedUi ui;
    // The workbook's bytes are no real workbook, so the worksheet to pick has to be put into the
    // list by hand. It is then entry #0 for the PICK step.
    OfferSheets(ui, {c.sheet});
    ui.On(kCaption, {u"SET 201 " + c.workbook, std::u16string(u"PICK 104 ") + u"#0", u"SET 100 " + c.range,
                     u"CLICK 257", u"CLICK IDCANCEL"});
    CImportMultiTablesDialog dlg;
    dlg.DoModal();
    const std::vector<std::u16string> boxes = ui.Boxes();
    if (*c.box) {
      // Exactly one box: the checks end at the first fault. A star in the workbook is reported as
      // a file that cannot be found.
      ASSERT_EQ(1u, boxes.size()) << ui.Transcript();
      EXPECT_NE(std::u16string::npos, boxes[0].find(gm::FromUtf8(c.box))) << gm::ToUtf8(boxes[0]);
    } else {
      EXPECT_TRUE(boxes.empty()) << ui.Transcript();
    }
  }
  EXPECT_EQ(std::vector<std::string>{m_workbook + "*Sheet1*A1:B2"}, Stored()) << "only the added item is kept";
}

TEST_F(MultiImportDialogTest, ASheetNameWithABlankInsideIsTrimmedAndADuplicateRefused) {
  ScriptedUi ui;
  // The two blanks inside the name are expected back unchanged, both in the row and in the
  // registry.
  OfferSheets(ui, {u"My Sheet  x"});
  std::vector<std::string> rows;
  ui.On(kCaption, {u"SET 201 " + Workbook(), u"PICK 104 #0", u"SET 100 a1:b2", u"CLICK 257"});
  // Differs from the first Add only in the case of the range. That is enough to be a duplicate,
  // and the first spelling, "a1:b2", stays.
  ui.On(kCaption, {u"SET 201 " + Workbook(), u"PICK 104 #0", u"SET 100 A1:B2", u"CLICK 257"});
  LookAtRows(ui, rows);
  ui.On(kCaption, {u"CLICK IDCANCEL"});
  CImportMultiTablesDialog dlg;
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  EXPECT_EQ(std::vector<std::string>{m_workbook + "*My Sheet  x*a1:b2"}, rows);
  ASSERT_EQ(1u, ui.Boxes().size()) << ui.Transcript();
  EXPECT_EQ(u"Veltrop Gridmere: There is already an item with the same workbook, worksheet and range in the list.",
            ui.Boxes()[0]);
  EXPECT_EQ(std::vector<std::string>{m_workbook + "*My Sheet  x*a1:b2"}, Stored()) << "Cancel keeps what was added";
}

// Row 0 is edited in each case, one after the other in one dialog.
TEST_F(MultiImportDialogTest, EditsInPlaceAreCheckedAndKeptInTheRegistry) {
  Store(u"a.xlsx*Sheet1*A1");
  Store(u"b.xlsx*Sheet2*B2");
  // The cases build on each other, so their order matters. "Trimmed" turns row 0 into
  // "a.xlsx*Sheet2*B2"; only then does typing "B.XLSX" in the last case make it equal to row 1,
  // without regard to case, and get it refused.
  struct Case {
    const char* name;
    int column;
    const char16_t* typed;
    // Row 0 after the case. For a refused edit this is the row as the case before left it.
    const char* row0;
    const char* box;
  };
  const Case cases[] = {
      {"Range", 2, u"B2", "a.xlsx*Sheet1*B2", ""},
      {"EmptyWorkbook", 0, u"", "a.xlsx*Sheet1*B2", "Invalid workbook."},
      {"StarInWorksheet", 1, u"She*et9", "a.xlsx*Sheet1*B2", "Invalid worksheet."},
      {"StarInRange", 2, u"A1*Z9", "a.xlsx*Sheet1*B2", "Invalid Range."},
      {"Trimmed", 1, u"  Sheet2 ", "a.xlsx*Sheet2*B2", ""},
      {"IntoACopy", 0, u"B.XLSX", "a.xlsx*Sheet2*B2", "There is already an item"},
  };
  // What one case left behind, recorded while the dialog is still open, since later cases change
  // the same rows.
  struct Seen {
    std::vector<std::string> rows;
    std::vector<std::string> stored;
    // The number of boxes since the dialog opened, not those of this case alone.
    size_t boxes = 0;
  };
  // Sized before the loop because the queued looks hold references to its elements. Growing it
  // step by step could move them.
  std::vector<Seen> seen(std::size(cases));
  ScriptedUi ui;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // The double-click opens the cell for editing, and DELETE clears the old text so that typing
    // does not add to it.
    ui.On(kCaption, {u"DBLCLICK 211 0 " + gm::FromUtf8(std::to_string(c.column)), u"KEY DELETE"});
    // For an empty text there is nothing to type. The cleared cell is entered as it is, which is
    // the "EmptyWorkbook" case.
    if (*c.typed) ui.On(kCaption, {u"TYPE " + std::u16string(c.typed)});
    ui.On(kCaption, {u"KEY ENTER"});
    LookAtRows(ui, seen[i].rows);
    ui.Inspect(kCaption, [&seen, &ui, i](HWND) {
      seen[i].stored = Stored();
      // Sorted because registry order need not be row order. The expected list has "a.xlsx" before
      // "b.xlsx", so it serves both comparisons.
      std::sort(seen[i].stored.begin(), seen[i].stored.end());
      seen[i].boxes = ui.Boxes().size();
    });
  }
  ui.On(kCaption, {u"CLICK IDCANCEL"});
  CImportMultiTablesDialog dlg;
  dlg.DoModal();
  size_t boxes = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::vector<std::string> expected{c.row0, "b.xlsx*Sheet2*B2"};
    EXPECT_EQ(expected, seen[i].rows) << ui.Transcript();
    EXPECT_EQ(expected, seen[i].stored) << "the registry list follows the rows";
    if (*c.box) {
      // The count taken after the case before is also the index of the new box: with one box so
      // far, the next is Boxes()[1].
      ASSERT_EQ(boxes + 1, seen[i].boxes) << ui.Transcript();
      EXPECT_NE(std::u16string::npos, ui.Boxes()[boxes].find(gm::FromUtf8(c.box)));
    } else {
      EXPECT_EQ(boxes, seen[i].boxes) << ui.Transcript();
    }
    boxes = seen[i].boxes;
  }
}

TEST_F(MultiImportDialogTest, RemoveDeletesTheSelectedRowsAfterAsking) {
  Store(u"a.xlsx*S*A1");
  Store(u"b.xlsx*S*A1");
  Store(u"c.xlsx*S*A1");
  ScriptedUi ui;
  std::vector<std::string> rows;
  // Rows 0 and 2 are not neighbours, so removing the first shifts the second to index 1. The row
  // between them must be the one that remains.
  ui.On(kCaption, {u"SELECT 211 0 2", u"CLICK Remove"});
  ui.On(u"Veltrop Gridmere", {u"CLICK No"});
  // No new SELECT step: answering No has to leave both the rows and their selection in place.
  ui.On(kCaption, {u"CLICK Remove"});
  ui.On(u"Veltrop Gridmere", {u"CLICK Yes"});
  LookAtRows(ui, rows);
  ui.On(kCaption, {u"CLICK IDCANCEL"});
  CImportMultiTablesDialog dlg;
  dlg.DoModal();
  EXPECT_EQ(std::vector<std::string>{"b.xlsx*S*A1"}, rows) << ui.Transcript();
  EXPECT_EQ(std::vector<std::string>{"b.xlsx*S*A1"}, Stored());
}

TEST_F(MultiImportDialogTest, SaveAndLoadAList) {
  Store(u"a.xlsx*Sheet1*A1");
  Store(u"\u8868.xlsx*\u30B7\u30FC\u30C8*B2");
  const std::string path = m_folder + "/list.gmxls";
  {
    ScriptedUi ui;
    ui.On(kCaption, {u"CLICK \"Save List\"", u"CLICK IDCANCEL"});
    ui.On(u"Save As", {u"FILE " + gm::FromUtf8(path)});
    CImportMultiTablesDialog dlg;
    dlg.DoModal();
    ASSERT_TRUE(std::filesystem::exists(path)) << ui.Transcript();
  }
  // The registry now holds a different item, so the rows seen after loading can come only from the
  // file, and "other.xlsx" must be gone.
  CRegistry::DeleteKey(kMultiImportListKey);
  Store(u"other.xlsx*S*A1");
  ScriptedUi ui;
  std::vector<std::string> rows;
  ui.On(kCaption, {u"CLICK \"Load List\""});
  ui.On(u"Open", {u"FILE " + gm::FromUtf8(path)});
  LookAtRows(ui, rows);
  ui.On(kCaption, {u"CLICK IDCANCEL"});
  CImportMultiTablesDialog dlg;
  dlg.DoModal();
  // The escapes are the UTF-8 bytes of the Japanese names stored above.
  const std::vector<std::string> expected{"a.xlsx*Sheet1*A1", "\xE8\xA1\xA8.xlsx*\xE3\x82\xB7\xE3\x83\xBC\xE3\x83\x88*B2"};
  EXPECT_EQ(expected, rows) << ui.Transcript();
  EXPECT_EQ(expected, Stored()) << "the loaded list replaces the registry list";
  EXPECT_TRUE(ui.Boxes().empty()) << ui.Transcript();
}

// A damaged list file: what cannot be read is refused whole and the saved list stays;
// lines that hold no item are skipped with one line that says so. A file of lines none
// of which is an item, a line too long to be stored, or a file beyond the bound emptied
// the saved list before.
TEST_F(MultiImportDialogTest, DamagedListFiles) {
  std::string lines;
  // Every thousandth line is an item, from book0 to book99. That makes 100 distinct rows and
  // leaves 99900 lines to be skipped.
  for (int i = 0; i < 100000; ++i)
    lines += i % 1000 == 0 ? "book" + std::to_string(i / 1000) + ".xlsx*Sheet1*A1\r\r\n" : "garbage line without a star\r\n";
  std::string tooLarge = "a.xlsx*S*A1\r\n";
  // One byte over the bound. The file starts with a valid item and the rest is blanks, so its size
  // is the only reason to refuse it.
  tooLarge.resize(kMaxListFileBytes + 1, ' ');
  const char* const kUnchanged = "is not a list of workbooks. The list is unchanged.";
  struct Case {
    const char* name;
    std::optional<std::string> bytes;  // none: the file does not exist
    // A file of no bytes counts as an empty list and gives 0 rows without a box, unlike a file
    // whose lines hold no item. "LongLine" expects 1 although its first line is valid, because one
    // line over the limit refuses the whole file.
    size_t rows;                       // 1: the saved list stays
    const char* box;                   // "": none
  } cases[] = {
      {"Missing", std::nullopt, 1, "list.gmxls"},
      {"Binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 1, kUnchanged},
      {"LinesWithoutAnItem", "Buy bolts\r\n\r\nCall the office\r\n", 1, kUnchanged},
      {"ControlCharacters", "\x01\x02*\x03\n\x7f\x05\x06*x*y\n", 1, kUnchanged},
      {"LongLine", "a.xlsx*S*A1\n" + std::string(kMaxListLineLength + 1, 'x') + "*S*A1\n", 1,
       "Line 2 of "},
      {"TooLarge", tooLarge, 1, "is larger than the 32 MB a list of workbooks may have. The list is unchanged."},
      {"Empty", "", 0, ""},
      {"HundredThousandLines", lines, 100, "Skipped 99900 lines of"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same single saved item, whatever the case before loaded.
    CRegistry::DeleteKey(kMultiImportListKey);
    Store(u"saved.xlsx*S*A1");
    const std::string path = m_folder + "/" + c.name + "-list.gmxls";
    // For "Missing" nothing is written. The path carries the case's name, so no other case's file
    // can stand in for it.
    if (c.bytes) gmtest::WriteFileBytes(path, *c.bytes);
    ScriptedUi ui;
    std::vector<std::string> rows;
    ui.On(kCaption, {u"CLICK \"Load List\""});
    ui.On(u"Open", {u"FILE " + gm::FromUtf8(path)});
    LookAtRows(ui, rows);
    ui.On(kCaption, {u"CLICK IDCANCEL"});
    CImportMultiTablesDialog dlg;
    dlg.DoModal();
    EXPECT_EQ(c.rows, rows.size()) << ui.Transcript();
    if (*c.box) {
      ASSERT_EQ(1u, ui.Boxes().size()) << ui.Transcript();
      EXPECT_NE(std::u16string::npos, ui.Boxes()[0].find(gm::FromUtf8(c.box))) << gm::ToUtf8(ui.Boxes()[0]);
    } else {
      EXPECT_TRUE(ui.Boxes().empty()) << ui.Transcript();
    }
    // Every refused file shows a box and leaves one row. The other cases replace the list, so
    // there the registry must hold as many items as the dialog shows.
    if (c.rows == 1 && *c.box) {
      EXPECT_EQ(std::vector<std::string>{"saved.xlsx*S*A1"}, Stored()) << "the saved list is intact";
    } else {
      EXPECT_EQ(c.rows, Stored().size());
    }
  }
}

// The stored list is replaced whole: a load that ended before the new list was complete
// leaves the old list, one that ended after it leaves the new one, whatever point the
// registry's store had reached. It lost the old list half way before.
TEST_F(MultiImportDialogTest, AnInterruptedLoadLeavesTheOldListOrTheNewOneWhole) {
  // Relative to the root, as CRegistry takes it. The check at the end opens the same key by its
  // full path.
  const char16_t* const kLoading = u"Gridmere\\MultiImportListLoading";
  enum class ListKey { kOld, kPartOfTheNew, kNone, kRenamed };
  struct Case {
    const char* name;
    // This mark decides which list wins. Without it the loading key is discarded and the old items
    // stay; with it the new items win, even over a complete old list.
    bool marked;  // the new list was written whole before the end
    ListKey list;  // what the list key held at the end
    std::vector<std::string> shown;
  } cases[] = {
      {"BeforeTheNewListWasWhole", false, ListKey::kOld, {"old.xlsx*S*A1", "old.xlsx*S*A2"}},
      {"AfterTheNewListWasWhole", true, ListKey::kOld, {"new.xlsx*S*B1", "new.xlsx*S*B2"}},
      // As an older build replaced the list, item by item.
      {"WhileTheListWasReplaced", true, ListKey::kPartOfTheNew, {"new.xlsx*S*B1", "new.xlsx*S*B2"}},
      {"AfterTheOldListWasDeleted", true, ListKey::kNone, {"new.xlsx*S*B1", "new.xlsx*S*B2"}},
      // The loading key took the list's name with its mark.
      {"AfterTheRename", true, ListKey::kRenamed, {"new.xlsx*S*B1", "new.xlsx*S*B2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRegistry::DeleteKey(kMultiImportListKey);
    CRegistry::DeleteKey(kLoading);
    if (c.list == ListKey::kOld) {
      Store(u"old.xlsx*S*A1");
      Store(u"old.xlsx*S*A2");
    } else if (c.list == ListKey::kPartOfTheNew) {
      // Only the first new item is there, so the second can come only from the loading key.
      Store(u"new.xlsx*S*B1");
    }
    // After a rename the new items and their mark stand under the list's own name, and there is no
    // loading key.
    const char16_t* const pszNewKey = c.list == ListKey::kRenamed ? kMultiImportListKey : kLoading;
    CRegistry::SetString(pszNewKey, u"new.xlsx*S*B1", u"");
    CRegistry::SetString(pszNewKey, u"new.xlsx*S*B2", u"");
    if (c.marked) CRegistry::SetDword(pszNewKey, u"Complete", 1);
    ScriptedUi ui;
    std::vector<std::string> rows;
    LookAtRows(ui, rows);
    ui.On(kCaption, {u"CLICK IDCANCEL"});
    // Nothing is clicked but Cancel: opening the dialog is what finishes or drops the interrupted
    // load.
    CImportMultiTablesDialog dlg;
    dlg.DoModal();
    EXPECT_EQ(c.shown, rows) << ui.Transcript();
    // Stored() returns every value name, so this also shows that "Complete" is no longer in the
    // list key.
    EXPECT_EQ(c.shown, Stored());
    HKEY hKey = nullptr;
    // The open is expected to fail, which leaves no handle to close.
    EXPECT_NE(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Veltrop\\Gridmere\\MultiImportListLoading", 0,
                                           KEY_READ, &hKey))
        << "the loading key is gone";
  }
}

}  // namespace
