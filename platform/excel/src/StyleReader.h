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
  // One side of a border element; a side without a style is none.
  static CBorderLine ReadBorderLine(const CXmlPart& part, pugi::xml_node line, const CColorResolver& colors);
  // The Excel pattern of a patternType name; throws CXlError for an unknown name.
  static int32_t ReadPattern(const CXmlPart& part, pugi::xml_node pattern);

  // The file's names of Excel's constants, for writing (null for a value without one).
  static const char* PatternName(int32_t pattern);
  static const char* BorderStyleName(int32_t lineStyle, int32_t weight);
  static const char* HorizontalName(int32_t alignment);
  static const char* VerticalName(int32_t alignment);
  static const char* UnderlineName(int32_t underline);
};

}  // namespace gm::xl
