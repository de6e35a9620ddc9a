// Drawings another program wrote open, and saving them loses nothing: the corpus is made
// at test time by ezdxf, one drawing per DXF version, with every entity and object type
// the host keeps without modelling it.
#include <gm/CadHost.h>
#include <gm/Utf.h>
#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <sstream>

#include "CadTestSupport.h"

namespace {

std::vector<std::string> MakeCorpus(const std::string& folder, const std::string& version) {
  int exitCode = -1;
  const std::string output = gmtest::RunTestScript("dxfcorpus.py", {"make", folder, version}, exitCode);
  EXPECT_EQ(exitCode, 0) << output;
  std::vector<std::string> files;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) files.push_back(line);
  return files;
}

class OtherProgramsDrawings : public ::testing::TestWithParam<const char*> {};

TEST_P(OtherProgramsDrawings, OpenSaveAndReopenKeepingEveryObject) {
  const std::string folder = gmtest::ScratchFolder();
  const std::vector<std::string> files = MakeCorpus(folder, GetParam());
  ASSERT_EQ(files.size(), 1u);
  for (const std::string& input : files) {
    SCOPED_TRACE(input);
    AcDbDatabase db(false, false);
    ASSERT_EQ(db.readDwgFile(cadtest::U16(input).c_str()), Acad::eOk) << gm::ToUtf8(db.dxfErrorText());
    const std::string notice = gm::ToUtf8(gm::cad::DrawingReadNotice(&db));
    // The version change is one line; a layer named only by entities is added and said so.
    if (input.find("R2010") == std::string::npos) {
      EXPECT_NE(notice.find("will be saved in the AutoCAD 2010 format (AC1024)."), std::string::npos) << notice;
    }
    EXPECT_NE(notice.find("Layer \"NOT_IN_TABLE_YET\" was not defined"), std::string::npos) << notice;
    const std::string output = input + ".saved.dxf";
    ASSERT_EQ(db.saveAs(cadtest::U16(output).c_str()), Acad::eOk) << gm::ToUtf8(db.dxfErrorText());
    AcDbDatabase reopened(false, false);
    ASSERT_EQ(reopened.readDwgFile(cadtest::U16(output).c_str()), Acad::eOk) << gm::ToUtf8(reopened.dxfErrorText());
    EXPECT_EQ(gm::ToUtf8(gm::cad::DrawingReadNotice(&reopened)), "");
    int exitCode = -1;
    const std::string differences = gmtest::RunTestScript("dxfcorpus.py", {"compare", input, output}, exitCode);
    EXPECT_EQ(exitCode, 0) << differences;
    EXPECT_EQ(gmtest::CheckDxf(output), "");
    // A second save of the reopened drawing writes the same file.
    const std::string again = input + ".again.dxf";
    ASSERT_EQ(reopened.saveAs(cadtest::U16(again).c_str()), Acad::eOk);
    EXPECT_EQ(gmtest::ReadFileBytes(again), gmtest::ReadFileBytes(output));
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, OtherProgramsDrawings,
                         ::testing::Values("R2000", "R2004", "R2007", "R2010", "R2013", "R2018"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
