// Placeable Windows metafiles written by the tests, record by record.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

namespace cadtest {

class MetafileWriter {
 public:
  // The bounding box in metafile units and the units per inch.
  MetafileWriter(int left, int top, int right, int bottom, int unitsPerInch, int objects = 8);

  // A record of 16-bit parameters.
  MetafileWriter& Record(uint16_t function, std::initializer_list<int> words);
  // A record of raw parameter bytes (padded to whole words).
  MetafileWriter& Raw(uint16_t function, const std::string& params);
  MetafileWriter& TextOut(int x, int y, const std::string& bytes);
  MetafileWriter& Font(int height, int escapement, int charset, const std::string& face);

  // The file, with the end record unless left out.
  std::string Bytes(bool withEnd = true) const;

 private:
  std::string m_header;
  std::string m_records;
  int m_objects;
};

// A metafile of every record kind the import plays: pens, brushes, a font, mapping,
// saved states, deleted objects, lines, polylines, polygons, a poly-polygon, rectangles, a round
// rectangle, an ellipse, an arc, a pie, a chord and two texts.
std::string SampleMetafile();

}  // namespace cadtest
