// The border road draws exactly what it drew when every border polyline was created
// on its own and joined afterwards: a workbook with a border on every cell edge is
// imported, and the entities of the table block (type, layer, colour, linetype,
// lineweight, geometry) and their draw order are compared with digests of the drawing
// made that way.
#include "CadShellRun.h"

#include <gmtest/DxfCheck.h>
#include <gmtest/Fixture.h>
#include <gmtest/Registry.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

namespace e2e {
namespace {

namespace fs = std::filesystem;

class BorderedImport : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = gmtest::ScratchFolder();
    workbook = folder + "/bordered.xlsx";
    int exitCode = -1;
    const std::string made = gmtest::RunTestScript("e2e/bordered_workbook.py", {"make", workbook}, exitCode);
    ASSERT_EQ(0, exitCode) << made;
    RegisterAddin();
  }

  // The digest lines of the drawing of an import with the border mode given.
  std::string ImportDigest(long long borderObjOpt) {
    EXPECT_TRUE(
        gmtest::SetRegistryDword(HKEY_CURRENT_USER, kProductKey, u"BorderObjOpt", static_cast<DWORD>(borderObjOpt)));
    const std::string drawing = folder + "/bordered-" + std::to_string(borderObjOpt) + ".dxf";
    const ShellRun run =
        RunCadShell({"--load", ModulePath()}, {"VTP_GRIDMERE_CREATETABLE", "'XL OPEN " + workbook,
                                               "'XL SELECT Grid!A1:L24", "'XL CLICK Gridmere_RangeImport", "0,0",
                                               "SAVEAS", "\"" + drawing + "\"", "QUIT"});
    if (!fs::exists(drawing)) return "no drawing saved:\n" + run.output + run.errors;
    int exitCode = -1;
    return gmtest::RunTestScript("e2e/bordered_workbook.py", {"digest", drawing}, exitCode);
  }

  std::string folder;
  std::string workbook;
};

TEST_F(BorderedImport, EveryBorderIsDrawnOnceAsBeforeInBothModes) {
  const struct {
    long long borderObjOpt;
    const char* digest;
  } cases[] = {
      // Width polylines joined in steps and brought to the top of the draw order.
      {0,
       "LWPOLYLINE=423 MTEXT=167 SOLID=63\n"
       "set b8f4d04eff201aef840dc221029e64cdb67894fbcd6d109e4752e24bfb2abf06\n"
       "order 644ba009d2b93609698b0ab18f99061499d1bc41dae62d0c5fc367de85889576\n"},
      // Lines with lineweights; nothing is joined.
      {1,
       "LINE=533 MTEXT=167 SOLID=63\n"
       "set 6c6828cdebecd2b6398dab51664a1991377e57a78d3e1cd7f56dd726850d5b2e\n"
       "order cba933f717ac9c97cb405c89fe2ef0666f2c11381dd26f71b69441b05b5ddd40\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(ImportDigest(c.borderObjOpt), c.digest) << "BorderObjOpt " << c.borderObjOpt;
}

}  // namespace
}  // namespace e2e
