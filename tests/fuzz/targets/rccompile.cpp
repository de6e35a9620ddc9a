// Resource scripts, read by the resource compiler. Scripts are read from memory; an
// #include names no file here, so the scripts' headers are written into the seeds.
#include "FuzzTarget.h"

#include "Lexer.h"
#include "Parser.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    rc::ScriptResources resources;
    rc::Lexer lexer("/nonexistent/fuzz.rc", gmfuzz::Text(data, size), {});
    rc::Parser(lexer, resources).ParseScript();
    rc::Encode(resources);
  } catch (const rc::RcError&) {
  }
  return 0;
}

void gmfuzz::MakeSeeds(Seeds& seeds) {
  struct Script {
    const char* name;
    const char* path;
    const char* header;
  } scripts[] = {{"Gridmere.rc", "plugin/res/Gridmere.rc", "plugin/res/resource.h"},
                 {"GridmereJapanese.rc", "plugin/res/GridmereJapanese.rc", "plugin/res/resource.h"},
                 {"TestDialogs.rc", "tests/platform/dialogs/TestDialogs.rc", "tests/platform/dialogs/resource.h"},
                 {"TestDialogsJapanese.rc", "tests/platform/dialogs/TestDialogsJapanese.rc", "tests/platform/dialogs/resource.h"}};
  const std::string include = "#include \"resource.h\"";
  for (const Script& s : scripts) {
    std::string text = Seeds::SourceText(s.path);
    size_t at = text.find(include);
    if (at != std::string::npos) text.replace(at, include.size(), Seeds::SourceText(s.header));
    seeds.Add(s.name, text);
  }
}
