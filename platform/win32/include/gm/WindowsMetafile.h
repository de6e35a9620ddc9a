// Windows metafiles read into plain geometry and written from it. The reader takes
// bytes and gives geometry, so that it can be tried on anything; the host's metafile
// import and GDI's playing of a metafile into a bitmap share it.
//
// Coordinates are inches with the origin at the top-left corner of the metafile's
// bounding box, x to the right and y upwards. The reader plays the records the
// drawings of a spreadsheet use: polylines, polygons and poly-polygons, lines
// (move/line to), rectangles, round rectangles, ellipses, arcs, pies, chords, text
// (TextOut, ExtTextOut), pens, brushes, fonts and the object table, mapping modes
// with window and viewport, and saving and restoring of the device context. Other
// records (bitmaps, clipping, palettes, escapes) are stepped over.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace gm::wmf {

struct Point {
  double x = 0;
  double y = 0;
};

// A piece of an outline: a straight segment, or an elliptical arc whose axes lie
// along x and y, running counter-clockwise from start to end (ellipse parameters in
// radians; end - start is at most 2 pi).
struct Segment {
  bool arc = false;
  Point from, to;
  Point centre;
  double rx = 0, ry = 0, start = 0, end = 0;
};

struct Path {
  std::vector<Segment> segments;
  bool closed = false;
  // The pen: no outline when not stroked; width 0 is the thinnest line.
  bool stroked = true;
  uint32_t penColor = 0;  // 0x00BBGGRR
  double penWidth = 0;
  // The brush of a closed figure: a solid fill, or a hatch of a Windows hatch
  // style (0 horizontal, 1 vertical, 2 forward diagonal, 3 backward diagonal,
  // 4 cross, 5 diagonal cross).
  bool filled = false;
  uint32_t fillColor = 0;
  int hatchStyle = -1;
};

struct Text {
  Point position;
  double height = 0;
  // Radians, counter-clockwise.
  double angle = 0;
  // 0 left, 1 centre, 2 right; 0 top, 1 baseline, 2 bottom.
  int horizontal = 0;
  int vertical = 0;
  uint32_t color = 0;
  std::u16string text;
  std::u16string face;
};

struct Picture {
  double width = 0;
  double height = 0;
  std::vector<Path> paths;
  std::vector<Text> texts;
};

// False, with the reason in error, for anything that is not a whole, sound placeable
// metafile (a bad key or checksum, an empty bounding box, a record that runs past
// the end or is too short for what it holds, a missing end record).
bool ReadMetafile(const unsigned char* data, size_t size, Picture& picture, std::string& error);

// The box a metafile is played into: its corners in device units, how many of them
// make an inch, and the mapping mode the device context starts with.
struct Frame {
  int left = 0, top = 0, right = 0, bottom = 0;
  int unitsPerInch = 96;
  int mapMode = 1;  // MM_TEXT
};

// False, with the reason in error, for anything that is not a whole, sound metafile (a
// bad key or checksum, an empty bounding box, a record that runs past the end or is too
// short for what it holds, a missing end record). A placeable metafile gives its own
// box; a standard one (as CopyMetaFile writes it) is the box of its window.
bool ReadMetafile(const unsigned char* data, size_t size, Picture& picture, std::string& error);
// A standard metafile (no placeable header) played into a frame, as PlayMetaFile does.
bool PlayMetafile(const unsigned char* data, size_t size, const Frame& frame, Picture& picture, std::string& error);

// Writes a standard metafile (as a metafile device context records one): the
// records of a drawing in logical units (16-bit, clamped), with the object table
// kept as GDI keeps it. Texts are written in the font's code page.
class CMetafileWriter {
 public:
  CMetafileWriter();

  void SetMapMode(int mode);
  void SetWindowOrg(int x, int y);
  void SetWindowExt(int x, int y);
  void SetBkMode(int mode);
  void SetTextColor(uint32_t rgb);
  void SetTextAlign(int align);
  // Objects: each returns its slot in the table; Select makes it current, Delete frees it.
  int NewPen(int style, int width, uint32_t rgb);  // style 5 (PS_NULL): no outline
  int NewBrush(int style, uint32_t rgb, int hatch = 0);  // style 1 (BS_NULL): no fill
  // Height in logical units (negative: the em), escapement in tenths of a degree.
  int NewFont(int height, int escapement, int weight, bool italic, bool underline, const std::u16string& face);
  void Select(int object);
  void Delete(int object);

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Polyline(const std::vector<std::pair<int, int>>& points);
  void Polygon(const std::vector<std::pair<int, int>>& points);
  void Rectangle(int left, int top, int right, int bottom);
  void RoundRect(int left, int top, int right, int bottom, int width, int height);
  void Ellipse(int left, int top, int right, int bottom);
  // The ellipse in the rectangle from the radial through (xStart, yStart) to the one
  // through (xEnd, yEnd), counter-clockwise as drawn.
  void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
  void Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
  void Text(int x, int y, const std::u16string& text);

  // The metafile: header, records, end record.
  std::string Bytes() const;

 private:
  // Words as 16 bits (numbers of 0 to 65535 or -32768 to -1); coordinates clamped first.
  void Record(uint16_t function, const std::vector<int>& words, const std::string& bytes = {});
  void Coordinates(uint16_t function, std::initializer_list<int> values);
  int AddObject();

  std::string m_records;
  uint32_t m_maxRecordWords = 3;
  std::vector<bool> m_slots;
  std::vector<int> m_charsets;  // per slot: a font's character set, -1 for pens and brushes
  int m_charset = 0;            // of the selected font
};

}  // namespace gm::wmf
