// Annotation links end to end: cadshell creates texts from the cells the person
// selects in Excel while the dialog is open, the workbook changes, and the update
// brings the texts and their dates along, or keeps the date when it cannot.
#include "CadShellRun.h"

#include <gmtest/Fixture.h>
#include <gmtest/DxfCheck.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace e2e {
namespace {

namespace fs = std::filesystem;

class AnnotationLink : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = gmtest::ScratchFolder();
    ASSERT_EQ("", Script({"make", folder}));
    workbook = folder + "/notes.xlsx";
  }

  static std::string Script(const std::vector<std::string>& args) {
    int exitCode = -1;
    const std::string output = gmtest::RunTestScript("e2e/link_workbooks.py", args, exitCode);
    return exitCode == 0 ? std::string() : output;
  }

  // The drawing's texts as "string|link date", sorted.
  static std::vector<std::string> Texts(const std::string& drawing) {
    int exitCode = -1;
    const std::string output = gmtest::RunTestScript("e2e/link_workbooks.py", {"texts", drawing}, exitCode);
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < output.size()) {
      size_t to = output.find('\n', from);
      if (to == std::string::npos) to = output.size();
      lines.push_back(output.substr(from, to - from));
      from = to + 1;
    }
    return lines;
  }

  // Runs GRIDMERE_UPDATE_ANNOTATION over every text of the drawing and saves it again.
  ShellRun Update(const std::string& drawing, const std::string& saved) const {
    return RunCadShell({"--load", ModulePath(), drawing},
                       {"GRIDMERE_UPDATE_ANNOTATION", "ALL", "", "SAVEAS", "\"" + saved + "\"", "QUIT"});
  }

  std::string folder;
  std::string workbook;
};

// The cell's text as the drawing stores it: every UTF-16 code unit from 128 on as
// \U+ and four hexadecimal digits, both halves of a surrogate pair so.
const char* const kJapanese = "\\U+65E5\\U+672C\\U+8A9E \\U+00D8 12";
const char* const kBeyondBasicPlane = "Plan \\U+D83D\\U+DCC5";

TEST_F(AnnotationLink, CreatedTextsFollowTheirCellsAndKeepTheirDateWhenARefreshFails) {
  const std::string ranges = folder + "/ranges.xlsx";
  const std::string created = folder + "/created.dxf";
  // Each dialog: switch to Excel, select the cell, come back, OK; the text is dragged.
  const ShellRun create = RunCadShell(
      {"--load", ModulePath()},
      {"'XL OPEN " + workbook, "GRIDMERE_CREATE_ANNOTATION", "'XL SELECT Notes!B2", "CLICK IDOK", "10,10",
       "GRIDMERE_CREATE_ANNOTATION", "'XL SELECT Notes!B3", "SET 202 2.5", "PICK 201 \"Middle center\"", "CLICK IDOK",
       "20,20", "GRIDMERE_CREATE_ANNOTATION", "'XL SELECT Notes!A1", "CLICK IDOK", "^C", "'XL OPEN " + ranges,
       "GRIDMERE_CREATE_ANNOTATION", "'XL SELECT Prices!A2", "CLICK IDOK", "30,30", "SAVEAS", "\"" + created + "\"",
       "QUIT"});
  ASSERT_TRUE(fs::exists(created)) << create.output << create.errors;
  EXPECT_EQ("", gmtest::CheckDxf(created));
  std::vector<std::string> texts = Texts(created);
  ASSERT_EQ(3u, texts.size()) << create.output << "\nthe cancelled drag leaves no text";
  EXPECT_EQ(0u, texts[0].rfind("Bolt|", 0)) << texts[0];
  EXPECT_EQ(0u, texts[1].rfind(std::string(kBeyondBasicPlane) + "|", 0)) << texts[1];
  EXPECT_EQ(0u, texts[2].rfind(std::string(kJapanese) + "|", 0)) << texts[2];
  const std::string createdDate = texts[2].substr(texts[2].find('|') + 1);
  EXPECT_FALSE(createdDate.empty());

  // The cell changes: the update brings the new text and the workbook's new date.
  ASSERT_EQ("", Script({"set", workbook, "Notes", "B2", "\xE6\x96\xB0\xE3\x81\x97\xE3\x81\x84 text"}));
  const std::string updated = folder + "/updated.dxf";
  const ShellRun update = Update(created, updated);
  ASSERT_TRUE(fs::exists(updated)) << update.output << update.errors;
  EXPECT_TRUE(Has(update.output, "Preparing for annotation update")) << update.output;
  texts = Texts(updated);
  ASSERT_EQ(3u, texts.size());
  EXPECT_EQ(0u, texts[2].rfind("\\U+65B0\\U+3057\\U+3044 text|", 0)) << texts[2];
  EXPECT_NE(createdDate, texts[2].substr(texts[2].find('|') + 1));

  // Every text up to date: Excel is not started.
  const std::string again = folder + "/again.dxf";
  const ShellRun upToDate = Update(updated, again);
  EXPECT_EQ(3u, Count(upToDate.output, "This annotation link is up to date.")) << upToDate.output;
  EXPECT_FALSE(Has(upToDate.output, "Preparing for annotation update")) << upToDate.output;

  // One workbook Excel cannot open: its text keeps its string and its date, so that
  // the next update tries it again; the other texts are updated all the same.
  gmtest::WriteFileBytes(ranges, "this is no workbook any more");
  ASSERT_EQ("", Script({"set", workbook, "Notes", "B2", "third"}));
  const std::string failed = folder + "/failed.dxf";
  const ShellRun failing = Update(again, failed);
  ASSERT_TRUE(fs::exists(failed)) << failing.output << failing.errors;
  EXPECT_TRUE(Has(failing.output, "Unable to update " + ranges + "[Prices]$A$2")) << failing.output;
  const std::vector<std::string> before = Texts(again);
  texts = Texts(failed);
  ASSERT_EQ(3u, texts.size());
  EXPECT_EQ(before[0], texts[0]) << "string and date as they were";
  EXPECT_EQ(0u, texts[2].rfind("third|", 0)) << texts[2];
  const ShellRun retry = Update(failed, folder + "/retry.dxf");
  EXPECT_TRUE(Has(retry.output, "Unable to update " + ranges)) << retry.output;
  EXPECT_EQ(2u, Count(retry.output, "This annotation link is up to date.")) << retry.output;

  // A worksheet that is gone is reported the same way.
  ASSERT_EQ("", Script({"rename", workbook, "Notes", "Renamed"}));
  const ShellRun renamed = Update(failed, folder + "/renamed.dxf");
  EXPECT_TRUE(Has(renamed.output, "Unable to update. Cannot find " + workbook + "[Notes].")) << renamed.output;
}

TEST_F(AnnotationLink, NoRunningExcelOrNoWorkbookCreatesNothing) {
  const ShellRun none = RunCadShell({"--load", ModulePath()}, {"GRIDMERE_CREATE_ANNOTATION", "QUIT"});
  EXPECT_TRUE(Has(none.output, "Failed to find an active Excel. Please launch Excel and open a workbook first."))
      << none.output;
  // An Excel whose only workbook was closed: the dialog never opens.
  const ShellRun closed = RunCadShell(
      {"--load", ModulePath()}, {"'XL OPEN " + workbook, "'XL CLOSE", "GRIDMERE_CREATE_ANNOTATION", "QUIT"});
  EXPECT_TRUE(Has(closed.output, "Failed to find an active workbook. Please open a workbook first.")) << closed.output;
  EXPECT_FALSE(Has(closed.output, "Create Annotation Link")) << closed.output;
}

// A rotation of very many turns is no finite angle once drawn (1e308 degrees in
// radians overflow), and every save of the drawing failed after it: whole turns go.
TEST_F(AnnotationLink, ARotationOfManyTurnsIsKeptBelowOneTurn) {
  const struct {
    const char* typed;
    double degrees;
  } cases[] = {{"1e308", std::fmod(1e308, 360.0)}, {"-1e308", std::fmod(-1e308, 360.0)}, {"30", 30}, {"inf", 0}};
  std::vector<std::string> script = {"'XL OPEN " + workbook};
  for (const auto& c : cases)
    script.insert(script.end(), {"GRIDMERE_CREATE_ANNOTATION", "'XL SELECT Notes!A1", std::string("SET 204 ") + c.typed,
                                 "CLICK IDOK", "10,10"});
  const std::string drawing = folder + "/turned.dxf";
  script.insert(script.end(), {"SAVEAS", "\"" + drawing + "\"", "QUIT"});
  const ShellRun run = RunCadShell({"--load", ModulePath()}, script);
  ASSERT_TRUE(fs::exists(drawing)) << run.output << run.errors;
  EXPECT_EQ("", gmtest::CheckDxf(drawing));
  // Each text's angle; one of 0 is not written.
  std::vector<double> angles;
  bool inText = false;
  for (const auto& [code, value] : DxfGroups(gmtest::ReadFileBytes(drawing))) {
    if (code == 0) {
      inText = value == "TEXT";
      if (inText) angles.push_back(0);
    }
    if (inText && code == 50) angles.back() = std::atof(value.c_str());
  }
  ASSERT_EQ(std::size(cases), angles.size()) << run.output;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const double expected = cases[i].degrees < 0 ? cases[i].degrees + 360 : cases[i].degrees;
    const double angle = angles[i] < 0 ? angles[i] + 360 : angles[i];
    EXPECT_NEAR(expected, angle, 1e-6) << cases[i].typed;
  }
}

}  // namespace
}  // namespace e2e
