#include <gm/TextPainter.h>

#include <cairo-ft.h>
#include <gm/Utf.h>

#include "FontCatalog.h"

#include <cmath>
#include <mutex>
#include <vector>

namespace gm {
namespace {

// A slant of about 12 degrees, as hosts slant a face that has no italic.
constexpr double kSlant = 0.2126;

// Shows the glyphs of one face; their x positions are in ems from the line's start.
void ShowRun(cairo_t* cr, CFontFace* face, bool slant, double em, const std::vector<cairo_glyph_t>& glyphs) {
  if (glyphs.empty()) return;
  cairo_font_face_t* fontFace = cairo_ft_font_face_create_for_ft_face(face->Face(), FT_LOAD_NO_HINTING);
  if (face->IsSyntheticBold()) cairo_ft_font_face_set_synthesize(fontFace, CAIRO_FT_SYNTHESIZE_BOLD);
  cairo_set_font_face(cr, fontFace);
  cairo_matrix_t size;
  cairo_matrix_init(&size, em, 0, slant ? -kSlant * em : 0, em, 0, 0);
  cairo_set_font_matrix(cr, &size);
  cairo_font_options_t* options = cairo_font_options_create();
  // Outlines as designed: the measures are unhinted.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  std::vector<cairo_glyph_t> placed = glyphs;
  for (cairo_glyph_t& glyph : placed) glyph.x *= em;
  cairo_show_glyphs(cr, placed.data(), static_cast<int>(placed.size()));
  cairo_set_font_face(cr, nullptr);
  cairo_font_face_destroy(fontFace);
}

}  // namespace

void PaintTextLine(cairo_t* cr, std::u16string_view family, bool bold, bool italic, double em, double widthFactor,
                   std::u16string_view text) {
  if (!(em > 0) || !std::isfinite(em) || !(widthFactor > 0) || text.empty()) return;
  CFontCatalog& catalog = CFontCatalog::Instance();
  std::lock_guard guard(catalog.Lock());
  CFontFace* face = catalog.Resolve(family, bold, italic);
  cairo_save(cr);
  cairo_scale(cr, widthFactor, 1);
  if (!face) {
    // Not even the fallback family: the text still shows, in cairo's own sans face.
    cairo_select_font_face(cr, "sans-serif", italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, em);
    cairo_move_to(cr, 0, 0);
    const std::string utf8 = ToUtf8(text);
    cairo_show_text(cr, utf8.c_str());
    cairo_restore(cr);
    return;
  }
  CFontFace* runFace = nullptr;
  std::vector<cairo_glyph_t> run;
  double x = 0;
  ForEachCodePoint(text, [&](char32_t c) {
    CFontFace* drawing = catalog.DrawingFace(face, c);
    if (drawing != runFace) {
      if (runFace) ShowRun(cr, runFace, italic && !runFace->IsItalic(), em, run);
      run.clear();
      runFace = drawing;
    }
    if (c >= 0x20) run.push_back({FT_Get_Char_Index(drawing->Face(), c), x, 0});
    x += drawing->AdvanceUnits(c) / drawing->Units().unitsPerEm;
  });
  if (runFace) ShowRun(cr, runFace, italic && !runFace->IsItalic(), em, run);
  cairo_restore(cr);
}

}  // namespace gm
