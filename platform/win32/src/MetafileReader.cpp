// Reading placeable Windows metafiles into plain geometry. The metafile is read in
// two steps: the headers and the record frames (sizes checked against what
// remains), then each record's parameters, played on a small device context.
#include <gm/WindowsMetafile.h>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <optional>
#include <variant>

namespace gm::wmf {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
// The key (4 bytes), a handle (2), the box (8), the units per inch (2), a reserved field (4) and
// the checksum (2).
constexpr size_t kPlaceableSize = 22;
// Nine 16-bit words, the same 9 that CheckHeader demands in the header's own size field.
constexpr size_t kHeaderSize = 18;

// Record functions.
enum : uint16_t {
  META_EOF = 0x0000,
  META_SAVEDC = 0x001E,
  META_SETMAPMODE = 0x0103,
  META_RESTOREDC = 0x0127,
  META_SETTEXTALIGN = 0x012E,
  META_SELECTOBJECT = 0x012D,
  META_DIBCREATEPATTERNBRUSH = 0x0142,
  META_DELETEOBJECT = 0x01F0,
  META_CREATEPATTERNBRUSH = 0x01F9,
  META_SETTEXTCOLOR = 0x0209,
  META_SETWINDOWORG = 0x020B,
  META_SETWINDOWEXT = 0x020C,
  META_SETVIEWPORTORG = 0x020D,
  META_SETVIEWPORTEXT = 0x020E,
  META_LINETO = 0x0213,
  META_MOVETO = 0x0214,
  META_CREATEPALETTE = 0x00F7,
  META_CREATEPENINDIRECT = 0x02FA,
  META_CREATEFONTINDIRECT = 0x02FB,
  META_CREATEBRUSHINDIRECT = 0x02FC,
  META_POLYGON = 0x0324,
  META_POLYLINE = 0x0325,
  META_ELLIPSE = 0x0418,
  META_RECTANGLE = 0x041B,
  META_TEXTOUT = 0x0521,
  META_POLYPOLYGON = 0x0538,
  META_ROUNDRECT = 0x061C,
  META_CREATEREGION = 0x06FF,
  META_ARC = 0x0817,
  META_PIE = 0x081A,
  META_CHORD = 0x0830,
  META_EXTTEXTOUT = 0x0A32,
};

// The numbers are those stored in the file, since META_SETMAPMODE puts its parameter into the
// device context unchanged.
enum { MM_TEXT = 1, MM_LOMETRIC, MM_HIMETRIC, MM_LOENGLISH, MM_HIENGLISH, MM_TWIPS, MM_ISOTROPIC, MM_ANISOTROPIC };

// The width is in logical units; AddPath turns it into inches with the mapping in force when the
// shape is drawn.
struct Pen {
  bool visible = true;
  uint32_t color = 0;
  int width = 0;
};
// A hatch of -1 means a solid fill.
struct Brush {
  bool visible = true;
  uint32_t color = 0xFFFFFF;
  int hatch = -1;
};
// The sign of the height tells em height from cell height, and the escapement is in tenths of a
// degree.
struct Font {
  int height = 0;
  int escapement = 0;
  int charset = 0;
  std::u16string face;
};
// Palettes, regions and pattern brushes only hold their place in the table.
struct OtherObject {};
using Object = std::variant<Pen, Brush, Font, OtherObject>;

// Everything that META_SAVEDC keeps, copied as a whole. The pen, brush and font are copies too, so
// deleting an object from the table does not disturb one that is selected.
struct DeviceContext {
  int mapMode = MM_TEXT;
  double windowOrgX = 0, windowOrgY = 0, windowExtX = 1, windowExtY = 1;
  bool windowExtSet = false;
  Pen pen;
  Brush brush;
  Font font;
  uint32_t textColor = 0;
  int textAlign = 0;
  // Kept in logical units and mapped only when a line is drawn, so a mapping change after a move
  // applies to the line's start as well.
  Point position;
};

// Thrown by Params::Fail and caught in ReadFrame and PlayRecords, which turn it into their error
// text.
struct Failure {
  std::string text;
};

// One record's parameters, read as 16-bit words with bounds checks.
class Params {
 public:
  Params(const unsigned char* p, size_t bytes, size_t recordIndex, uint16_t function)
      : m_p(p), m_bytes(bytes), m_record(recordIndex), m_function(function) {}
  size_t Bytes() const { return m_bytes; }
  // The index counts words, not bytes: word 3 needs 8 bytes of parameters. The bytes are joined
  // low one first, whatever the machine's byte order or the alignment of the data.
  int16_t I16(size_t word) const {
    Need((word + 1) * 2);
    return static_cast<int16_t>(m_p[word * 2] | (m_p[word * 2 + 1] << 8));
  }
  uint16_t U16(size_t word) const { return static_cast<uint16_t>(I16(word)); }
  // The low word comes first in the file.
  uint32_t U32(size_t word) const { return U16(word) | (static_cast<uint32_t>(U16(word + 1)) << 16); }
  const unsigned char* BytesAt(size_t offset, size_t count) const {
    Need(offset + count);
    return m_p + offset;
  }
  [[noreturn]] void Fail(const std::string& what) const {
    char where[64];
    std::snprintf(where, sizeof where, "record %zu (function 0x%04X): ", m_record, m_function);
    throw Failure{where + what};
  }

 private:
  void Need(size_t bytes) const {
    if (bytes > m_bytes) Fail("too short for its parameters");
  }
  const unsigned char* m_p;
  size_t m_bytes;
  size_t m_record;
  uint16_t m_function;
};

uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const unsigned char* p) { return Le16(p) | (static_cast<uint32_t>(Le16(p + 2)) << 16); }

// The code page of a font's character set; Windows-1252 for the rest.
const char* CodePage(int charset) {
  switch (charset) {
    case 128: return "CP932";
    case 129: return "CP949";
    case 134: return "CP936";
    case 136: return "CP950";
    case 161: return "CP1253";
    case 162: return "CP1254";
    case 177: return "CP1255";
    case 178: return "CP1256";
    case 186: return "CP1257";
    case 204: return "CP1251";
    case 222: return "CP874";
    case 238: return "CP1250";
    default: return "CP1252";
  }
}

// Text bytes of the font's code page as UTF-16; bytes that do not convert become U+FFFD.
std::u16string Decode(const unsigned char* bytes, size_t count, int charset) {
  std::u16string out;
  iconv_t cd = iconv_open("UTF-16LE", CodePage(charset));
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // Without a converter, ASCII still comes through and each other byte becomes one replacement
    // character.
    for (size_t i = 0; i < count; ++i) out += bytes[i] < 0x80 ? char16_t(bytes[i]) : u'\uFFFD';
    return out;
  }
  std::vector<char> in(bytes, bytes + count);
  char* pIn = in.data();
  size_t inLeft = in.size();
  while (inLeft > 0) {
    char buffer[256];
    char* pOut = buffer;
    size_t outLeft = sizeof buffer;
    // A full buffer ends the call with E2BIG; what was converted is appended and the loop goes on
    // with the rest.
    const size_t rc = iconv(cd, &pIn, &inLeft, &pOut, &outLeft);
    for (char* p = buffer; p + 1 < pOut; p += 2)
      out += static_cast<char16_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8));
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      // An invalid or cut sequence: one byte is skipped.
      out += u'\uFFFD';
      ++pIn;
      --inLeft;
      // Clears the converter's state, so the bad bytes do not affect the text after them.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  while (!out.empty() && out.back() == 0) out.pop_back();
  return out;
}

class Player {
 public:
  // The box's width and height keep their sign in the members, so a box given right to left
  // mirrors the mapping, while the picture's size is positive. The frame must have a nonzero
  // units-per-inch value, which PlayRecords checks beforehand.
  Player(Picture& picture, const Frame& frame, size_t objects)
      : m_picture(picture), m_left(frame.left), m_top(frame.top), m_unitsPerInch(frame.unitsPerInch), m_objects(objects) {
    m_dc.mapMode = frame.mapMode;
    m_width = frame.right - frame.left;
    m_height = frame.bottom - frame.top;
    const double unitsPerInch = frame.unitsPerInch;
    picture.width = std::fabs(m_width) / unitsPerInch;
    picture.height = std::fabs(m_height) / unitsPerInch;
  }

  void Play(uint16_t function, const Params& p);

 private:
  // Logical coordinates in inches from the bounding box's top-left corner, y up.
  Point Map(double x, double y) const;
  double ScaleX() const;
  double ScaleY() const;

  void AddObject(const Params& p, Object object);
  void Select(const Params& p);
  void AddPath(Path path, bool closed);
  Segment Line(Point a, Point b) const { return Segment{false, a, b, {}, 0, 0, 0, 0}; }
  Segment Arc(Point centre, double rx, double ry, double start, double end) const;
  // The arc of the ellipse in the logical rectangle from the radial through start
  // to the radial through end, counter-clockwise as drawn.
  Segment ArcOf(double left, double top, double right, double bottom, Point start, Point end) const;
  void Polyline(const Params& p, size_t firstWord, size_t count, bool closed);
  void Rectangle(const Params& p);
  void RoundRect(const Params& p);
  void Ellipse(const Params& p);
  void ArcFamily(uint16_t function, const Params& p);
  void AddText(double x, double y, const unsigned char* bytes, size_t count);

  Picture& m_picture;
  double m_left, m_top, m_width = 0, m_height = 0, m_unitsPerInch;
  DeviceContext m_dc;
  // The stack of META_SAVEDC. META_RESTOREDC can go back several levels at once.
  std::vector<DeviceContext> m_saved;
  // The size is fixed by the metafile header. An empty slot is free for the next object, and later
  // records name objects by slot number.
  std::vector<std::optional<Object>> m_objects;
};

// Inches per logical unit, or 0 for the modes whose scale does not come from the mode alone.
double FixedModeInches(int mapMode) {
  switch (mapMode) {
    case MM_LOMETRIC: return 0.1 / 25.4;
    case MM_HIMETRIC: return 0.01 / 25.4;
    case MM_LOENGLISH: return 0.01;
    case MM_HIENGLISH: return 0.001;
    case MM_TWIPS: return 1.0 / 1440;
    default: return 0;
  }
}

// The result is in inches with y up. For example, with the window at 0, 0 and 1000 x 500 in size,
// and a box of 2000 x 1000 at 1000 units per inch, the point (500, 250) becomes device (1000, 500)
// and then (1, -0.5).
Point Player::Map(double x, double y) const {
  const double lx = x - m_dc.windowOrgX, ly = y - m_dc.windowOrgY;
  double dx, dy;  // device units from the bounding box's top-left corner, y down
  if (const double inches = FixedModeInches(m_dc.mapMode); inches > 0) {
    // Fixed modes count y upwards.
    dx = lx * inches * m_unitsPerInch - m_left;
    // The two minus signs differ: -ly turns the upward axis into the device's downward one, and
    // m_top moves the origin to the box's corner. The window branch subtracts no corner, because
    // the window's origin already falls on it.
    dy = -ly * inches * m_unitsPerInch - m_top;
  } else if (m_dc.windowExtSet && m_dc.mapMode != MM_TEXT) {
    // The window is mapped onto the bounding box, as a player of placeable files does.
    dx = lx * m_width / m_dc.windowExtX;
    dy = ly * m_height / m_dc.windowExtY;
  } else {
    dx = lx - m_left;
    dy = ly - m_top;
  }
  return Point{dx / m_unitsPerInch, -dy / m_unitsPerInch};
}

// The difference of two mapped points cancels the origins, and hypot makes the scale positive even
// when the mapping is mirrored.
double Player::ScaleX() const {
  const Point a = Map(0, 0), b = Map(1, 0);
  return std::hypot(b.x - a.x, b.y - a.y);
}

double Player::ScaleY() const {
  const Point a = Map(0, 0), b = Map(0, 1);
  return std::hypot(b.x - a.x, b.y - a.y);
}

// An object goes into the lowest free slot, because the file does not store the number: with slots
// 0 to 2 in use and 1 deleted, the next object becomes 1. A create record that took no slot would
// shift the numbers of those after it.
void Player::AddObject(const Params& p, Object object) {
  for (auto& slot : m_objects) {
    if (!slot) {
      slot = std::move(object);
      return;
    }
  }
  p.Fail("the object table is full");
}

void Player::Select(const Params& p) {
  const size_t index = p.U16(0);
  // Selecting a slot that holds nothing fails in the device context and changes nothing.
  if (index >= m_objects.size() || !m_objects[index]) return;
  // The variant holds one kind, so at most one of these applies. A placeholder object matches none
  // and leaves the context as it is.
  if (const Pen* pen = std::get_if<Pen>(&*m_objects[index])) m_dc.pen = *pen;
  if (const Brush* brush = std::get_if<Brush>(&*m_objects[index])) m_dc.brush = *brush;
  if (const Font* font = std::get_if<Font>(&*m_objects[index])) m_dc.font = *font;
}

// Stamps the current pen and brush on the shape, so later selections do not change it.
void Player::AddPath(Path path, bool closed) {
  path.closed = closed;
  path.stroked = m_dc.pen.visible;
  path.penColor = m_dc.pen.color;
  path.penWidth = m_dc.pen.width * ScaleX();
  // An open path is not filled, whatever the brush.
  path.filled = closed && m_dc.brush.visible;
  path.fillColor = m_dc.brush.color;
  path.hatchStyle = m_dc.brush.hatch;
  // A path with neither outline nor fill would show nothing, so it is dropped.
  if (!path.stroked && !path.filled) return;
  m_picture.paths.push_back(std::move(path));
}

// The angles are ellipse parameters in radians with y up. Both end points are worked out here, so
// that callers can join straight lines to them.
Segment Player::Arc(Point centre, double rx, double ry, double start, double end) const {
  Segment arc;
  arc.arc = true;
  arc.centre = centre;
  arc.rx = rx;
  arc.ry = ry;
  arc.start = start;
  arc.end = end;
  arc.from = Point{centre.x + rx * std::cos(start), centre.y + ry * std::sin(start)};
  arc.to = Point{centre.x + rx * std::cos(end), centre.y + ry * std::sin(end)};
  return arc;
}

Segment Player::ArcOf(double left, double top, double right, double bottom, Point start, Point end) const {
  const Point a = Map(left, top), b = Map(right, bottom);
  const Point centre{(a.x + b.x) / 2, (a.y + b.y) / 2};
  const double rx = std::fabs(b.x - a.x) / 2, ry = std::fabs(b.y - a.y) / 2;
  auto parameter = [&](Point p) {
    // Dividing by the radii gives the parameter where the radial crosses the ellipse, not the
    // plain angle, so the point need not lie on the curve. With rx 2 and ry 1, a point 2 right and
    // 1 up of the centre gives 45 degrees. A flat ellipse gives 0 and avoids the division.
    return rx > 0 && ry > 0 ? std::atan2((p.y - centre.y) / ry, (p.x - centre.x) / rx) : 0.0;
  };
  // The end is raised by a full turn when it does not lie beyond the start: from 90 to 0 degrees
  // becomes 90 to 360, an arc of 270 degrees.
  const double t0 = parameter(start);
  double t1 = parameter(end);
  // The same radial twice draws the whole ellipse.
  if (t1 <= t0 + 1e-12) t1 += 2 * kPi;
  return Arc(centre, rx, ry, t0, t1);
}

// The points are x, y word pairs from firstWord on. Fewer than two points make no line, which also
// means that the first segment exists when the outline is closed.
void Player::Polyline(const Params& p, size_t firstWord, size_t count, bool closed) {
  if (count < 2) return;
  Path path;
  Point previous = Map(p.I16(firstWord), p.I16(firstWord + 1));
  for (size_t i = 1; i < count; ++i) {
    const Point next = Map(p.I16(firstWord + 2 * i), p.I16(firstWord + 2 * i + 1));
    path.segments.push_back(Line(previous, next));
    previous = next;
  }
  if (closed) path.segments.push_back(Line(previous, path.segments.front().from));
  AddPath(std::move(path), closed);
}

void Player::Rectangle(const Params& p) {
  // The parameters stand in reverse order of the drawing call's, so bottom comes first and left
  // last.
  const int bottom = p.I16(0), right = p.I16(1), top = p.I16(2), left = p.I16(3);
  // All four corners are mapped, then joined in a ring; the modulo leads the last side back to
  // corner 0.
  const Point corners[] = {Map(left, top), Map(right, top), Map(right, bottom), Map(left, bottom)};
  Path path;
  for (int i = 0; i < 4; ++i) path.segments.push_back(Line(corners[i], corners[(i + 1) % 4]));
  AddPath(std::move(path), true);
}

void Player::RoundRect(const Params& p) {
  // Words 0 and 1 are the corner ellipse's height and width, and the rectangle follows in words 2
  // to 5 as bottom, right, top and left.
  const int height = std::abs(p.I16(0)), width = std::abs(p.I16(1));
  const Point a = Map(p.I16(5), p.I16(4)), b = Map(p.I16(3), p.I16(2));
  // Sorted after mapping, since the mapping turns y round and may mirror x; y1 is the upper edge
  // in the picture.
  const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  // The corners are quarters of an ellipse of the given size, at most the rectangle's.
  const double rx = std::min(width * ScaleX(), x1 - x0) / 2, ry = std::min(height * ScaleY(), y1 - y0) / 2;
  if (!(rx > 0 && ry > 0)) return Rectangle(p);
  // Counter-clockwise from the upper right, to match the quarter turns below: corner 1 is the
  // upper left and runs from 90 to 180 degrees.
  const Point centres[] = {{x1 - rx, y1 - ry}, {x0 + rx, y1 - ry}, {x0 + rx, y0 + ry}, {x1 - rx, y0 + ry}};
  Path path;
  for (int i = 0; i < 4; ++i) {
    const Segment corner = Arc(centres[i], rx, ry, i * kPi / 2, (i + 1) * kPi / 2);
    // The straight side between two corners. Its length is 0 when the corners take up the whole
    // side.
    if (!path.segments.empty()) path.segments.push_back(Line(path.segments.back().to, corner.from));
    path.segments.push_back(corner);
  }
  path.segments.push_back(Line(path.segments.back().to, path.segments.front().from));
  AddPath(std::move(path), true);
}

void Player::Ellipse(const Params& p) {
  const Point a = Map(p.I16(3), p.I16(2)), b = Map(p.I16(1), p.I16(0));
  const double rx = std::fabs(b.x - a.x) / 2, ry = std::fabs(b.y - a.y) / 2;
  // An ellipse without width or height is left out.
  if (!(rx > 0 && ry > 0)) return;
  Path path;
  path.segments.push_back(Arc(Point{(a.x + b.x) / 2, (a.y + b.y) / 2}, rx, ry, 0, 2 * kPi));
  AddPath(std::move(path), true);
}

void Player::ArcFamily(uint16_t function, const Params& p) {
  // The words run backwards: the end radial, the start radial, then bottom, right, top and left.
  const Point end = Map(p.I16(1), p.I16(0)), start = Map(p.I16(3), p.I16(2));
  const int bottom = p.I16(4), right = p.I16(5), top = p.I16(6), left = p.I16(7);
  const Segment arc = ArcOf(left, top, right, bottom, start, end);
  if (arc.rx <= 0 || arc.ry <= 0) return;
  Path path;
  // A pie goes from the centre out to the arc and back; a chord joins the arc's two ends directly.
  if (function == META_PIE) {
    path.segments.push_back(Line(arc.centre, arc.from));
    path.segments.push_back(arc);
    path.segments.push_back(Line(arc.to, arc.centre));
  } else {
    path.segments.push_back(arc);
    if (function == META_CHORD) path.segments.push_back(Line(arc.to, arc.from));
  }
  // A plain arc stays open and so gets no fill from AddPath.
  AddPath(std::move(path), function != META_ARC);
}

void Player::AddText(double x, double y, const unsigned char* bytes, size_t count) {
  Text text;
  // The bytes mean characters only through the charset of the font selected now, so they are
  // decoded here and not later.
  text.text = Decode(bytes, count, m_dc.font.charset);
  if (text.text.empty()) return;
  text.position = Map(x, y);
  // A negative font height is the em height, a positive one the cell height, whose
  // em is about 0.85 of it; a drawing's text height is about 0.7 of the em. Without
  // a height the device's default font is about 16 units tall.
  const int h = m_dc.font.height;
  // At 0.001 inch per unit, a height of -100 gives an em of 100 units and a text height of 0.07
  // inch; +100 gives 85 units and 0.0595 inch.
  const double em = h < 0 ? -h : h > 0 ? 0.85 * h : 16;
  text.height = 0.7 * em * ScaleY();
  // Tenths of a degree to radians: 900 is a quarter turn.
  text.angle = m_dc.font.escapement / 10.0 * kPi / 180;
  // The alignments share bits: centre (6) contains right (2), and baseline (24) contains bottom
  // (8). The masked values must therefore be compared whole, not tested bit by bit.
  const int horizontal = m_dc.textAlign & 6, vertical = m_dc.textAlign & 24;
  text.horizontal = horizontal == 6 ? 1 : horizontal == 2 ? 2 : 0;
  text.vertical = vertical == 24 ? 1 : vertical == 8 ? 2 : 0;
  text.color = m_dc.textColor;
  text.face = m_dc.font.face;
  m_picture.texts.push_back(std::move(text));
}

void Player::Play(uint16_t function, const Params& p) {
  switch (function) {
    case META_SAVEDC: m_saved.push_back(m_dc); break;
    case META_RESTOREDC: {
      // Negative: counted back from the last save; positive: the n-th save.
      const int n = p.I16(0);
      // With three saves, -1 gives index 2 and 1 gives index 0. A 0 gives -1 and is ignored, as is
      // a level that does not exist.
      const long index = n < 0 ? static_cast<long>(m_saved.size()) + n : n - 1;
      if (index < 0 || index >= static_cast<long>(m_saved.size())) break;
      m_dc = m_saved[static_cast<size_t>(index)];
      // The restored level and those saved after it are gone, so a level can be restored once.
      m_saved.resize(static_cast<size_t>(index));
      break;
    }
    case META_SETMAPMODE: m_dc.mapMode = p.I16(0); break;
    case META_SETWINDOWORG: m_dc.windowOrgY = p.I16(0), m_dc.windowOrgX = p.I16(1); break;
    case META_SETWINDOWEXT: {
      const int y = p.I16(0), x = p.I16(1);
      // Map divides by the extents, so 0 must not reach the device context.
      if (x == 0 || y == 0) p.Fail("a window extent of 0");
      m_dc.windowExtY = y, m_dc.windowExtX = x, m_dc.windowExtSet = true;
      break;
    }
    case META_SETVIEWPORTORG:
    case META_SETVIEWPORTEXT:
      // The viewport is the player's: the window always fills the bounding box.
      break;
    case META_SETTEXTCOLOR: m_dc.textColor = p.U32(0) & 0xFFFFFF; break;
    case META_SETTEXTALIGN: m_dc.textAlign = p.U16(0); break;
    case META_CREATEPENINDIRECT: {
      Pen pen;
      // The line style is in the low four bits; the bits above it describe ends and joins and must
      // not hide a match.
      pen.visible = (p.U16(0) & 0x0F) != 5;  // PS_NULL
      pen.width = std::abs(p.I16(1));
      // The width is stored as a point in words 1 and 2, of which x counts, so the colour begins
      // at word 3.
      pen.color = p.U32(3) & 0xFFFFFF;
      AddObject(p, pen);
      break;
    }
    case META_CREATEBRUSHINDIRECT: {
      Brush brush;
      const int style = p.U16(0);
      brush.color = p.U32(1) & 0xFFFFFF;
      brush.visible = style == 0 || style == 2;  // BS_SOLID, BS_HATCHED
      // The hatch number is held to 0 to 5, so a damaged one cannot select an unknown style or
      // turn into the -1 of a solid brush.
      if (style == 2) brush.hatch = std::clamp<int>(p.U16(3), 0, 5);
      AddObject(p, brush);
      break;
    }
    case META_CREATEFONTINDIRECT: {
      Font font;
      font.height = p.I16(0);
      font.escapement = p.I16(2);
      // The charset is a single byte after five words and three one-byte flags, hence an odd byte
      // offset and not a word.
      font.charset = p.BytesAt(13, 1)[0];
      // The face name may be cut short by the record's end and need not end in a zero, so the
      // length search is bounded by the bytes present.
      const size_t faceBytes = std::min<size_t>(32, p.Bytes() > 18 ? p.Bytes() - 18 : 0);
      const unsigned char* face = faceBytes ? p.BytesAt(18, faceBytes) : nullptr;
      size_t length = 0;
      while (length < faceBytes && face[length]) ++length;
      font.face = Decode(face, length, font.charset);
      AddObject(p, font);
      break;
    }
    case META_CREATEPALETTE:
    case META_CREATEPATTERNBRUSH:
    case META_DIBCREATEPATTERNBRUSH:
    // These are not drawn, but they must take a slot so that the objects created after them get
    // the numbers the file expects.
    case META_CREATEREGION: AddObject(p, OtherObject{}); break;
    case META_SELECTOBJECT: Select(p); break;
    case META_DELETEOBJECT: {
      const size_t index = p.U16(0);
      // Emptying the slot leaves the other numbers alone; erasing it from the vector would move
      // them.
      if (index < m_objects.size()) m_objects[index].reset();
      break;
    }
    case META_MOVETO: m_dc.position = Point{static_cast<double>(p.I16(1)), static_cast<double>(p.I16(0))}; break;
    case META_LINETO: {
      const Point to{static_cast<double>(p.I16(1)), static_cast<double>(p.I16(0))};
      Path path;
      path.segments.push_back(Line(Map(m_dc.position.x, m_dc.position.y), Map(to.x, to.y)));
      AddPath(std::move(path), false);
      // The line's end is the next line's start, so a run of META_LINETO records continues from
      // point to point.
      m_dc.position = to;
      break;
    }
    case META_POLYLINE:
    case META_POLYGON: {
      const size_t count = p.U16(0);
      // Reading the last word tests the whole list: 3 points fill words 1 to 6. A count of 0 reads
      // the count itself, which is present.
      p.I16(2 * count);  // all points present
      Polyline(p, 1, count, function == META_POLYGON);
      break;
    }
    case META_POLYPOLYGON: {
      const size_t polygons = p.U16(0);
      // The point lists follow all the counts. Two polygons of 3 and 4 points have their counts in
      // words 1 and 2, and their points from words 3 and 9.
      size_t word = 1 + polygons;
      for (size_t i = 0; i < polygons; ++i) {
        const size_t count = p.U16(1 + i);
        // Checked even for a polygon of one point, which Polyline would pass over without reading.
        if (count) p.I16(word + 2 * count - 1);
        Polyline(p, word, count, true);
        word += 2 * count;
      }
      break;
    }
    case META_RECTANGLE: Rectangle(p); break;
    case META_ROUNDRECT: RoundRect(p); break;
    case META_ELLIPSE: Ellipse(p); break;
    case META_ARC:
    case META_PIE:
    case META_CHORD: ArcFamily(function, p); break;
    case META_TEXTOUT: {
      const size_t count = p.U16(0);
      // The text is padded to whole words, and the position comes after it: 5 bytes take 3 words,
      // so y is word 4 and x is word 5.
      const size_t words = (count + 1) / 2;
      const unsigned char* bytes = p.BytesAt(2, count);
      AddText(p.I16(2 + words), p.I16(1 + words), bytes, count);
      break;
    }
    case META_EXTTEXTOUT: {
      const int y = p.I16(0), x = p.I16(1);
      const size_t count = p.U16(2);
      const int options = p.U16(3);
      // Four words of 2 bytes come before the text; the optional rectangle adds another 8 bytes.
      const size_t offset = (options & 0x6) ? 16 : 8;  // ETO_OPAQUE, ETO_CLIPPED: a rectangle follows
      AddText(x, y, p.BytesAt(offset, count), count);
      break;
    }
    // Records of other functions are skipped, so a metafile that uses them still plays.
    default: break;
  }
}

// The 18-byte header of the records at `offset`; false with the reason when it is damaged.
bool CheckHeader(const unsigned char* data, size_t size, size_t offset, size_t& objects, std::string& error) {
  if (!data || size < offset + kHeaderSize) {
    error = "too short for a metafile";
    return false;
  }
  const unsigned char* header = data + offset;
  const uint16_t type = Le16(header), headerWords = Le16(header + 2), version = Le16(header + 4);
  if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300)) {
    error = "the metafile header is damaged";
    return false;
  }
  // The number of object slots the records may use at one time.
  objects = Le16(header + 10);
  return true;
}

// Calls visit(function, parameters) for each record from `offset` to the end record;
// false with the reason when a record runs past the end or the end record is missing.
template <class Visit>
bool ForEachRecord(const unsigned char* data, size_t size, size_t offset, std::string& error, Visit visit) {
  for (size_t index = 0;; ++index) {
    // The subtraction cannot wrap: the header check puts offset within the data, and each step
    // below is at most what remains.
    if (size - offset < 6) {
      error = "the metafile ends without its end record";
      return false;
    }
    const uint32_t words = Le32(data + offset);
    const uint16_t function = Le16(data + offset + 4);
    // The size counts words and includes the record's own 3, so less than 3 would not move forward
    // properly. Halving what remains, instead of doubling the size, avoids an overflow.
    if (words < 3 || words > (size - offset) / 2) {
      char text[96];
      std::snprintf(text, sizeof text, "record %zu (function 0x%04X) runs past the end of the file", index, function);
      error = text;
      return false;
    }
    if (function == META_EOF) return true;
    // A visitor that answers false has seen enough, which counts as success. The 6 bytes taken off
    // are the size and function fields: a record of 5 words has 4 bytes of parameters.
    if (!visit(function, Params(data + offset + 6, words * 2 - 6, index, function))) return true;
    offset += words * 2;
  }
}

bool PlayRecords(const unsigned char* data, size_t size, size_t offset, const Frame& frame, Picture& picture,
                 std::string& error) {
  size_t objects = 0;
  if (!CheckHeader(data, size, offset, objects, error)) return false;
  // Map divides by the units per inch, and a box without width or height would flatten all shapes.
  if (frame.right == frame.left || frame.bottom == frame.top || frame.unitsPerInch <= 0) {
    error = "the bounding box is empty";
    return false;
  }
  Player player(picture, frame, objects);
  // A failing record leaves the shapes before it in the picture; the callers empty it.
  try {
    return ForEachRecord(data, size, offset + kHeaderSize, error, [&](uint16_t function, const Params& p) {
      player.Play(function, p);
      return true;
    });
  } catch (const Failure& failure) {
    error = failure.text;
    return false;
  }
}

// A placeable metafile's box from its header; a standard one's from its window.
bool ReadFrame(const unsigned char* data, size_t size, Frame& frame, size_t& offset, std::string& error) {
  if (data && size >= 4 && Le32(data) == kPlaceableKey) {
    if (size < kPlaceableSize + kHeaderSize) {
      error = "too short for a metafile";
      return false;
    }
    uint16_t checksum = 0;
    // The ten words before the checksum, joined by exclusive or, must equal it.
    for (size_t i = 0; i < 10; ++i) checksum ^= Le16(data + 2 * i);
    if (checksum != Le16(data + 20)) {
      error = "the header's checksum is wrong";
      return false;
    }
    // The box's edges are signed, so it may lie to the left of or above the origin.
    frame.left = static_cast<int16_t>(Le16(data + 6)), frame.top = static_cast<int16_t>(Le16(data + 8));
    frame.right = static_cast<int16_t>(Le16(data + 10)), frame.bottom = static_cast<int16_t>(Le16(data + 12));
    frame.unitsPerInch = Le16(data + 14);
    offset = kPlaceableSize;
    return true;
  }
  size_t objects = 0;
  if (!CheckHeader(data, size, 0, objects, error)) {
    // Data that also lacks the placeable key gets a message that covers both formats; the other
    // reasons stay as they are.
    if (error == "the metafile header is damaged") error = "neither a placeable nor a standard metafile";
    return false;
  }
  bool origin = false, extent = false;
  try {
    // The scan ends at the first window extent, so the frame uses the first origin set before it.
    // An origin of 100, 50 with an extent of 800 x 600 gives a box from 100, 50 to 900, 650.
    if (!ForEachRecord(data, size, kHeaderSize, error, [&](uint16_t function, const Params& p) {
          if (function == META_SETWINDOWORG && !origin) frame.top = p.I16(0), frame.left = p.I16(1), origin = true;
          if (function == META_SETWINDOWEXT && !extent) {
            frame.bottom = frame.top + p.I16(0), frame.right = frame.left + p.I16(1), extent = true;
          }
          return !extent;
        }))
      return false;
  } catch (const Failure& failure) {
    error = failure.text;
    return false;
  }
  if (!extent) {
    error = "a metafile without a placeable header gives no window";
    return false;
  }
  // A standard metafile states no scale; one window unit is taken as a pixel at 96 per inch.
  frame.unitsPerInch = 96;
  offset = 0;
  return true;
}

}  // namespace

bool ReadMetafile(const unsigned char* data, size_t size, Picture& picture, std::string& error) {
  picture = Picture{};
  Frame frame;
  size_t offset = 0;
  if (ReadFrame(data, size, frame, offset, error) && PlayRecords(data, size, offset, frame, picture, error)) return true;
  // A failure part of the way through leaves the caller an empty picture, not half a drawing.
  picture = Picture{};
  return false;
}

bool PlayMetafile(const unsigned char* data, size_t size, const Frame& frame, Picture& picture, std::string& error) {
  picture = Picture{};
  // The caller supplies the frame, and the data must begin with the standard header: a placeable
  // header in front of it fails the check.
  if (PlayRecords(data, size, 0, frame, picture, error)) return true;
  picture = Picture{};
  return false;
}

}  // namespace gm::wmf
