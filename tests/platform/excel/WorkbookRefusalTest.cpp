#include "XlsxFixtures.h"

#include <gm/xl/Workbook.h>
#include <gmtest/Fixture.h>

#include <gtest/gtest.h>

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
