// The console host's menu files.
#include "FuzzTarget.h"

#include "MenuFile.h"

// Parses the input as one menu group and drops the result, since a refusal is fine.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gm::cad::MenuGroup group;
  std::string error;
  gm::cad::ParseMenuFile(gmfuzz::Text(data, size), group, error);
  return 0;
}

void gmfuzz::MakeSeeds(Seeds& seeds) {
  seeds.AddSourceFile("Gridmere.cui", "plugin/res/Gridmere.cui");
  // Covers escaped quotes and backslashes in a label and a popup without items.
  seeds.Add("quoted.cui",
            "# comment\n\nmenugroup Test\npopup p1 \"&Quote \\\" and \\\\\"\nitem \"&One\" \"^C^C_LINE;\"\nseparator\n"
            "item \"Two\" \"'XL SELECT A1\"\nend\npopup p2 \"Second\"\nend\n");
}
