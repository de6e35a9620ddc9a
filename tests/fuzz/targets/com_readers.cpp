// The COM stand-in's readers of module resources: registrar scripts (.rgs), type
// libraries and the bitmap files of OLE pictures. The first byte picks the reader.
#include "FuzzTarget.h"

#include <atlbase.h>
#include <gm/BitmapFile.h>
#include <gm/TypeLibrary.h>
#include <gm/Utf.h>

#include <cstdlib>

namespace {

// Hands the input after its first byte to one of three readers. A reader may refuse the bytes
// freely; the run aborts when one reports success with a result that breaks its promise. The
// helpers lay out integers low byte first and text as a 32-bit count of UTF-16 units followed by
// the units, and MakeSeeds builds its type library from them.
std::string Le32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string Le16(uint16_t v) { return std::string{char(v), char(v >> 8)}; }
std::string Counted(const std::u16string& text) {
  std::string out = Le32(static_cast<uint32_t>(text.size()));
  for (char16_t c : text) out += Le16(c);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An empty input has no byte to choose a reader with.
  if (size < 1) return 0;
  const uint8_t* body = data + 1;
  const size_t rest = size - 1;
  switch (data[0] % 3) {
    case 0: {
      std::u16string script = gm::FromUtf8(gmfuzz::Text(body, rest));
      // The path holds an apostrophe, which meets the quotes around '%MODULE%' in the seed script.
      // The null pair ends the map.
      const _ATL_REGMAP_ENTRY map[] = {{u"MODULE", u"/x/it's.dll"}, {nullptr, nullptr}};
      std::string error;
      gm::atl::CheckRegistrarScript(script.c_str(), map, error);
      break;
    }
    case 1: {
      gm::com::TypeLibDescription library;
      std::string error;
      if (gm::com::ReadTypeLibrary(body, rest, library, error))
        for (const auto& type : library.types)
          for (const auto& [index, isDefault] : type.implemented)
            if (index >= library.types.size()) std::abort();  // the reader promised valid indexes
      break;
    }
    default: {
      gm::com::BitmapFileInfo info;
      std::string error;
      // A height stored as negative must come out positive or be refused.
      if (gm::com::ReadBitmapFile(body, rest, info, error) && (info.width <= 0 || info.height <= 0)) std::abort();
      break;
    }
  }
  return 0;
}

void gmfuzz::MakeSeeds(Seeds& seeds) {
  seeds.Add("registrar", std::string(1, '\0') + Seeds::SourceText("addin/res/GridmereV19.rgs"));
  // 3 % 3 is 0, so this script goes to the registrar reader too.
  seeds.Add("registrar-values",
            std::string("\x03", 1) + "HKCU { NoRemove Software { 'A B' = s '%MODULE%' { val D = d 0x10 val B = b 00FF } } }");
  // A library with one dual interface of one method and a coclass.
  std::string guid(16, '\x11');
  std::string library = std::string("GMTL") + Le32(1) + guid + Le16(1) + Le16(0) + Le32(1033) + Counted(u"Lib") + Counted(u"help") + Le32(2);
  library += std::string(1, '\x01') + guid + Counted(u"IThing") + Counted(u"") + std::string(1, '\x01') + Le32(1);
  library += Le32(7) + Counted(u"Do") + Counted(u"method Do") + Le32(1) + Counted(u"value") + Le16(1) + Le16(3) + std::string(1, '\0');
  // The one implemented entry is index 0, the interface written first, which is within the 2
  // types.
  library += std::string(1, '\x02') + guid + Counted(u"Thing") + Counted(u"") + Le32(1) + Le32(0) + std::string(1, '\x01');
  seeds.Add("typelib", std::string(1, '\x01') + library);
  seeds.Add("bitmap", std::string(1, '\x02') + Seeds::SourceText("addin/res/Finish.bmp"));
}
