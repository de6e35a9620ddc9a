/*
 * Draws a picture's paths and then its texts with cairo, straight into the caller's pixel buffer.
 * PaintPicture wraps the buffer in a surface, flips the axes for a bottom-up bitmap and lets the
 * helpers work in top-down pixels in both cases. The helpers turn inches with y up into pixels at
 * 96 per inch with y down. Text comes last and so lies over the shapes, and its font face is
 * shared with the font catalogue, whose lock is held while it is in use.
 */
#include "MetafilePainter.h"

#include <gm/Utf.h>

#include <cairo-ft.h>
#include <cairo.h>

#include "FontCatalog.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>

namespace gm::win {
namespace {

constexpr double kPixelsPerInch = 96;

// The lowest byte is red, unlike the bitmap's own pixels, where it is blue: 0x0000FF sets pure
// red.
void SetColour(cairo_t* cr, uint32_t rgb) {
  cairo_set_source_rgb(cr, (rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, ((rgb >> 16) & 0xFF) / 255.0);
}

// The path in pixels (y down) from geometry in inches (y up).
void AddPath(cairo_t* cr, const gm::wmf::Path& path) {
  cairo_new_path(cr);
  bool first = true;
  for (const gm::wmf::Segment& segment : path.segments) {
    // Later segments start where the path already stands, so only the first needs a move; another
    // move would split the outline and spoil its closing.
    if (first) cairo_move_to(cr, segment.from.x * kPixelsPerInch, -segment.from.y * kPixelsPerInch);
    first = false;
    // An arc without a positive radius would make the scale below singular, so it becomes a
    // straight line to its end point.
    if (segment.arc && segment.rx > 0 && segment.ry > 0) {
      cairo_save(cr);
      cairo_translate(cr, segment.centre.x * kPixelsPerInch, -segment.centre.y * kPixelsPerInch);
      // A unit circle is stretched into the ellipse, with y negated so that growing angles run
      // counter-clockwise on screen. The restore comes before any stroke, so the pen is not
      // stretched along with it.
      cairo_scale(cr, segment.rx * kPixelsPerInch, -segment.ry * kPixelsPerInch);
      cairo_arc(cr, 0, 0, 1, segment.start, segment.end);
      cairo_restore(cr);
    } else {
      cairo_line_to(cr, segment.to.x * kPixelsPerInch, -segment.to.y * kPixelsPerInch);
    }
  }
  if (path.closed) cairo_close_path(cr);
}

// An 8 x 8 tile of a Windows hatch style in the colour, on nothing.
cairo_pattern_t* HatchPattern(int style, uint32_t rgb) {
  cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  cairo_t* cr = cairo_create(tile);
  SetColour(cr, rgb);
  cairo_set_line_width(cr, 1);
  auto line = [&](double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
  };
  // A line centred on 3.5 with width 1 covers exactly pixel row 3, without blurring into its
  // neighbours.
  if (style == 0 || style == 4) line(0, 3.5, 8, 3.5);
  if (style == 1 || style == 4) line(3.5, 0, 3.5, 8);
  // The two short strokes fill the corners that the neighbouring tiles' diagonals cut, so the line
  // has no notches when the tile repeats.
  if (style == 2 || style == 5) line(0, 0, 8, 8), line(-1, 7, 1, 9), line(7, -1, 9, 1);
  if (style == 3 || style == 5) line(0, 8, 8, 0), line(-1, 1, 1, -1), line(7, 9, 9, 7);
  cairo_stroke(cr);
  cairo_destroy(cr);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
  // The pattern holds its own reference to the tile.
  cairo_surface_destroy(tile);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  return pattern;
}

void PaintText(cairo_t* cr, const gm::wmf::Text& text) {
  // A height of 0.14 inch gives an em of 0.2 inch, or 19.2 pixels. The test below also turns away
  // NaN.
  const double em = text.height / 0.7 * kPixelsPerInch;  // the reader's height is 0.7 of the em
  if (!(em > 0) || !std::isfinite(em)) return;
  // The face GDI measures with: the family's font file as the font catalogue finds it.
  CFontCatalog& catalog = CFontCatalog::Instance();
  // Held until the function returns, because cairo uses the catalogue's face for both measuring
  // and drawing.
  std::lock_guard guard(catalog.Lock());
  CFontFace* face = catalog.Resolve(text.face.empty() ? std::u16string_view(u"Arial") : std::u16string_view(text.face), false, false);
  if (!face) return;
  cairo_font_face_t* fontFace = cairo_ft_font_face_create_for_ft_face(face->Face(), 0);
  cairo_save(cr);
  cairo_set_font_face(cr, fontFace);
  cairo_set_font_size(cr, em);
  const std::string utf8 = gm::ToUtf8(text.text);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, utf8.c_str(), &extents);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  cairo_translate(cr, text.position.x * kPixelsPerInch, -text.position.y * kPixelsPerInch);
  // Cairo turns clockwise on screen for positive angles, and the picture's angles are
  // counter-clockwise. The offsets below follow the rotation, so they run along and across the
  // baseline.
  cairo_rotate(cr, -text.angle);
  const double dx = text.horizontal == 1 ? -extents.x_advance / 2 : text.horizontal == 2 ? -extents.x_advance : 0;
  // Cairo draws from the baseline: 0 puts the top of the text at the position, 2 the bottom, and 1
  // the baseline itself.
  const double dy = text.vertical == 0 ? font.ascent : text.vertical == 2 ? -font.descent : 0;
  cairo_move_to(cr, dx, dy);
  SetColour(cr, text.color);
  cairo_show_text(cr, utf8.c_str());
  cairo_restore(cr);
  cairo_font_face_destroy(fontFace);
}

}  // namespace

bool PaintPicture(const gm::wmf::Picture& picture, uint32_t* pixels, int width, int height, bool topDown) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
  // The buffer is taken as rows of exactly width * 4 bytes; cairo must agree, or rows would drift.
  if (!pixels || width <= 0 || height <= 0 || stride != width * 4) return false;
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_RGB24, width, height, stride);
  cairo_t* cr = cairo_create(surface);
  const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  if (ok) {
    // A bottom-up bitmap holds its last row first.
    if (!topDown) {
      // Maps y to height - y, so the picture's top row lands in the last row in memory.
      cairo_translate(cr, 0, height);
      cairo_scale(cr, 1, -1);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const gm::wmf::Path& path : picture.paths) {
      AddPath(cr, path);
      if (path.filled) {
        if (path.hatchStyle >= 0) {
          cairo_pattern_t* hatch = HatchPattern(path.hatchStyle, path.fillColor);
          cairo_set_source(cr, hatch);
          // The path is kept for the outline, which is drawn over the fill's edge.
          cairo_fill_preserve(cr);
          cairo_pattern_destroy(hatch);
        } else {
          SetColour(cr, path.fillColor);
          cairo_fill_preserve(cr);
        }
      }
      if (path.stroked) {
        const double widthPx = path.penWidth * kPixelsPerInch;
        // A thin, zero or non-finite pen still draws one pixel wide.
        cairo_set_line_width(cr, widthPx >= 1 && std::isfinite(widthPx) ? widthPx : 1);
        SetColour(cr, path.penColor);
        cairo_stroke_preserve(cr);
      }
      cairo_new_path(cr);
    }
    for (const gm::wmf::Text& text : picture.texts) PaintText(cr, text);
  }
  cairo_destroy(cr);
  // Drawing may be pending inside cairo; the flush completes it in the caller's pixels.
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  if (!ok) std::fprintf(stderr, "PlayMetaFile: cairo cannot draw on the bitmap\n");
  return ok;
}

}  // namespace gm::win
