// The DXF checker that every saving test relies on finds the faults it is there for.
#include <gm/Utf.h>
#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include "CadTestSupport.h"

namespace {

// One row of the table: a single text edit to a file that passes, and the words CheckDxf must then
// report.
struct Fault {
  const char* name;
  const char* from;  // text of the good file to replace (first occurrence after "at")
  const char* to;
  const char* at;
  const char* finding;
};

class DxfChecker : public ::testing::TestWithParam<Fault> {};

// Holds what the rows damage: an MTEXT group, xdata with a brace pair and a string, and an xrecord
// chunk. A new row may need its text added here.
std::string GoodFile() {
  cadtest::WorkingDrawing drawing;
  cadtest::RegisterApp(drawing.db(), u"APP");
  auto* pText = new AcDbMText;
  // One real group, {\LA}, and an escaped brace, which must not count as opening another.
  pText->setContents(u"{\\LA} \\{B");
  const AcDbObjectId id = cadtest::AddToModelSpace(drawing.db(), pText);
  resbuf* pXData = acutBuildList(1001, u"APP", 1002, u"{", 1000, u"short", 1002, u"}", 0);
  cadtest::AddXDataAndChunkRecord(id, pXData, u"R", "\xAB\xCD");
  acutRelRb(pXData);
  return cadtest::DxfText(drawing.db());
}

TEST_P(DxfChecker, FindsTheFault) {
  std::string text = GoodFile();
  const std::string path = gmtest::ScratchFolder() + "/checked.dxf";
  gmtest::WriteFileBytes(path, text);
  // The unedited file has to pass first, so that a later finding comes from the edit.
  ASSERT_EQ(gmtest::CheckDxf(path), "");
  const Fault& f = GetParam();
  // The anchor skips earlier matches, so the edit lands in the wanted section or object.
  const size_t at = text.find(f.at);
  ASSERT_NE(at, std::string::npos) << f.at;
  const size_t pos = text.find(f.from, at);
  ASSERT_NE(pos, std::string::npos) << f.from;
  text.replace(pos, std::string(f.from).size(), f.to);
  gmtest::WriteFileBytes(path, text);
  const std::string findings = gmtest::CheckDxf(path);
  EXPECT_NE(findings.find(f.finding), std::string::npos) << findings;
}

// DanglingOwner replaces just the first digit of the owner handle: 1F would become FFFF1F, which
// still contains the expected FFFF1. UnbalancedXDataBraces turns the closing group into a 1000
// string, so codes and values stay paired.
INSTANTIATE_TEST_SUITE_P(
    Faults, DxfChecker,
    ::testing::Values(Fault{"UnbalancedMTextBraces", "{\\LA}", "{\\LA", "MTEXT", "MTEXT with unbalanced braces"},
                      Fault{"UnbalancedXDataBraces", "1002\r\n}", "1000\r\nx", "1001\r\nAPP", "unbalanced 1002"},
                      Fault{"UnregisteredApplication", "1001\r\nAPP", "1001\r\nOTHER", "ENTITIES", "not in the APPID"},
                      Fault{"LongString", "1000\r\nshort", "1000\r\n" "0123456789012345678901234567890123456789"
                            "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567"
                            "8901234567890123456789012345678901234567890123456789012345678901234567890123456789012345"
                            "67890123456789012345678901234567890123456789", "ENTITIES", "1000 string of"},
                      Fault{"OddChunk", "ABCD", "ABC", "XRECORD", "odd number"},
                      Fault{"DanglingOwner", "330\r\n1", "330\r\nFFFF1", "XRECORD", "FFFF1"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}  // namespace
