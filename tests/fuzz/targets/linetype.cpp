// Linetype files (.lin).
#include "FuzzTarget.h"

#include "LinetypeFiles.h"

#include <gm/CompilerWarnings.h>
#include <gm/Utf.h>

#include <cstdlib>

// Parses the input as linetype definitions and ignores the outcome, as refusing a file is no
// failure. The seed is made by turning definitions that were read back into text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<gm::cad::LinetypeDefinition> definitions;
  std::string error;
  gm::cad::ParseLinetypes(gmfuzz::Text(data, size), 25.4, definitions, error);
  return 0;
}

void gmfuzz::MakeSeeds(Seeds& seeds) {
  // The host's own linetypes, written back as a file.
  std::vector<gm::cad::LinetypeDefinition> definitions;
  if (gm::cad::ReadLinetypeFile(u"acad.lin", definitions) != Acad::eOk) std::exit(1);
  std::string text = ";; the host's linetypes\n";
  for (const auto& definition : definitions) {
    GM_BEGIN_GCC12_STRING_CONCAT
    text += "*" + gm::ToUtf8(definition.name) + "," + gm::ToUtf8(definition.description) + "\nA";
    // Dashes follow the A with six decimals: 0.5 and -0.25 would give "A,0.500000,-0.250000".
    for (double dash : definition.dashes) text += "," + std::to_string(dash);
    GM_END_GCC12_STRING_CONCAT
    text += "\n";
  }
  seeds.Add("acad.lin", text);
}
