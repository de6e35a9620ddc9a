// Windows metafiles as the host imports them (WMFIN): a placeable metafile is read
// into plain geometry, which becomes a block of polylines, ellipses, hatches and
// texts, inserted like any block.
//
// The reader takes bytes and gives geometry, so that it can be tried on anything.
// Coordinates are inches with the origin at the top-left corner of the metafile's
// bounding box, x to the right and y upwards. The reader plays the records the
// drawings of a spreadsheet use: polylines, polygons and poly-polygons, lines
// (move/line to), rectangles, round rectangles, ellipses, arcs, pies, chords, text
// (TextOut, ExtTextOut), pens, brushes, fonts and the object table, mapping modes
// with window and viewport, and saving and restoring of the device context. Other
// records (bitmaps, clipping, palettes, escapes) are stepped over.
#pragma once
#include <acadstrc.h>
#include <dbid.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class AcDbDatabase;

namespace gm::cad::wmf {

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

// A new block "WMF<n>" (the first free n) of the picture's geometry in the database;
// eInvalidInput for a picture without geometry. Nothing stays on failure.
Acad::ErrorStatus MakeMetafileBlock(AcDbDatabase* pDb, const Picture& picture, AcDbObjectId& blockId);

// The host command WMFIN: asks for the metafile, reads it, makes its block and
// inserts it at the point, scales and rotation asked for. A file that cannot be
// imported is refused with one line, and the answers given with the command are
// dropped; cancelling a later prompt removes the block again.
void MetafileImportCommand();

}  // namespace gm::cad::wmf
