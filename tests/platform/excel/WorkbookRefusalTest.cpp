#include "XlsxFixtures.h"

#include <gm/xl/Workbook.h>
#include <gmtest/Fixture.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using xltest::CopyOfFixture;
using xltest::OpenError;

// Broken and foreign files are refused with a message that says what and where, and the
// file on disk stays as it was.
TEST(WorkbookRefusal, BrokenFilesAreRefusedAndLeftAlone) {
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {
      {"not_a_zip.xlsx", "'not_a_zip.xlsx' is not a valid workbook: it is not a zip package"},
      {"missing_workbook_part.xlsx", "'missing_workbook_part.xlsx' is not a valid workbook: xl/workbook.xml: the part is missing"},
      {"bad_xml.xlsx", "'bad_xml.xlsx' is not a valid workbook: xl/worksheets/sheet1.xml: line 5: "},
      {"out_of_range_reference.xlsx",
       "xl/worksheets/sheet1.xml: line 3: cell reference 'XFE1' is not a cell of the sheet"},
      {"undefined_shared_string.xlsx", "xl/worksheets/sheet1.xml: line 3: shared string 7 is not defined"},
      {"path_traversal_entry.xlsx", "is not a valid workbook: the part name '../outside.txt' leaves the package"},
      {"path_traversal_target.xlsx",
       "xl/_rels/workbook.xml.rels: line 2: the target '../../../etc/passwd' leaves the package"},
      {"too_many_formats.xlsx", "xl/styles.xml: line 3: more than 65490 cell formats, more than Excel holds"},
      {"zip_bomb.xlsx", "'zip_bomb.xlsx' is not a valid workbook: its parts unpack to more than 512 MB"},
      // A part read only later (or only kept for saving) is checked when the file opens.
      {"damaged_part.xlsx", "'damaged_part.xlsx' is not a valid workbook: docProps/custom.xml: the part is damaged"},
  };
  for (const auto& c : cases) {
    std::string path = CopyOfFixture(c.file);
    std::string before = gmtest::ReadFileBytes(path);
    std::string message = OpenError(path);
    EXPECT_NE(message.find(c.message), std::string::npos) << c.file << ": " << message;
    EXPECT_EQ(gmtest::ReadFileBytes(path), before) << c.file;
  }
}

TEST(WorkbookRefusal, MissingFileIsNotCalledBroken) {
  EXPECT_EQ(OpenError(gmtest::ScratchFolder() + "/nowhere.xlsx"), "'nowhere.xlsx' cannot be opened: it does not exist");
  EXPECT_NE(OpenError(gmtest::ScratchFolder()).find("cannot be opened: it is not a file"), std::string::npos);
}

// Merged areas must not overlap: the first area that overlaps one listed before it is
// named, however many areas the sheet has; areas that only touch are kept.
TEST(WorkbookRefusal, TheFirstMergedAreaToOverlapAnEarlierOneIsNamed) {
  struct Case {
    const char* merges;  // in the order of the file
    const char* refused;
  } cases[] = {
      {"A1:B2 C1:D2 A3:D3 E1:E9", nullptr},
      {"A1:B2 B2:C3", "B2:C3"},
      {"B2:C3 A1:D4", "A1:D4"},
      {"A1:A3 C1:C3 B2:B9 A2:C2", "A2:C2"},
      {"A5:B5 A1:B2 A4:B6 A2:A3", "A4:B6"},
      {"A1:A1000 B1:B1000 C500:D500 B500:C500", "B500:C500"},
      {"C3:D4 A1:B2 D4:E5", "D4:E5"},
  };
  for (const auto& c : cases) {
    const std::string path = gmtest::ScratchFolder() + "/merges.xlsx";
    xltest::RunPython(
        "import sys, openpyxl\n"
        "wb = openpyxl.Workbook()\n"
        "for ref in '''" + std::string(c.merges) + "'''.split(): wb.active.merge_cells(ref)\n"
        "wb.save(sys.argv[1])\n",
        path);
    const std::string message = OpenError(path);
    if (!c.refused) {
      EXPECT_EQ(message, "") << c.merges;
      auto book = gm::xl::CWorkbook::Open(xltest::Wide(path));
      std::istringstream refs(c.merges);
      for (std::string ref; refs >> ref;) {
        const auto area = gm::xl::CAddress::ParseRange(std::string_view(ref));
        ASSERT_TRUE(area.has_value()) << ref;
        EXPECT_EQ(book->Sheet(0).MergeArea(area->last), *area) << ref;
      }
      continue;
    }
    EXPECT_NE(message.find(std::string("merged range ") + c.refused + " overlaps another"), std::string::npos)
        << c.merges << ": " << message;
  }
}
