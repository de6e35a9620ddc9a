// Reads a stylesheet part into the style table, mapping the file's names to Excel's
// constants; rich-text runs use its font reader.
#pragma once
#include <gm/xl/StyleTable.h>

#include "XmlPart.h"

namespace gm::xl {

class CStyleReader {
 public:
  virtual ~CStyleReader() = default;
  // The table's colours (theme) must be set; the stylesheet's palette is read first.
  static void Read(const CXmlPart& part, CStyleTable& table);
  // A font of the stylesheet or of a run: the fields the element names, over the defaults.
  static CRunFont ReadFont(const CXmlPart& part, pugi::xml_node font, const CColorResolver& colors, const CFont& defaults);
  static CColor ReadColor(pugi::xml_node color, const CColorResolver& colors, bool background);
};

}  // namespace gm::xl
