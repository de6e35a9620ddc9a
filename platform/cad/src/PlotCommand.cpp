// The host's PLOT command: the picture is painted into memory with cairo and written
// to its file in one safe replacement.
#include <gm/Plot.h>

#include <acedads.h>
#include <adscodes.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <dbapserv.h>
#include <dbsymtb.h>
#include <gm/CadHost.h>
#include <gm/HostFace.h>
#include <gm/NativePath.h>
#include <gm/SafeFileWrite.h>
#include <gm/Utf.h>

#include "PlotPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <vector>

namespace gm::cad::plot {
namespace {

// The margin lies on every side, so a landscape drawing may take up to 410 x 287 mm.
constexpr double kSheetLong = 420, kSheetShort = 297, kMargin = 5;  // millimetres
// Image pixels at 96 per inch, PDF points at 72: 420 mm is about 1587 pixels or 1191 points.
constexpr double kPngPerMm = 96 / 25.4;
constexpr double kPdfPerMm = 72 / 25.4;

// Takes exactly x,y with nothing after it: 12,5 passes, while 1,2,3 and 1,2mm fail. The empty
// checks are needed because strtod reads an empty string as 0 with nothing left over; isfinite
// stops inf and overflow. On failure point may be partly written.
bool ParsePoint(const std::u16string& text, AcGePoint2d& point) {
  const std::string utf8 = ToUtf8(text);
  const size_t comma = utf8.find(',');
  if (comma == std::string::npos || utf8.find(',', comma + 1) != std::string::npos) return false;
  char* end = nullptr;
  const std::string x = utf8.substr(0, comma), y = utf8.substr(comma + 1);
  point.x = std::strtod(x.c_str(), &end);
  if (x.empty() || *end) return false;
  point.y = std::strtod(y.c_str(), &end);
  return !y.empty() && !*end && std::isfinite(point.x) && std::isfinite(point.y);
}

std::u16string Trimmed(std::u16string text) {
  while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.erase(0, 1);
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.pop_back();
  return text;
}

// A dot before the last slash belongs to a folder, so a.b/plot has no extension. Lower case lets
// PLAN.PDF match .pdf.
std::u16string Extension(const std::u16string& path) {
  const size_t dot = path.rfind(u'.'), slash = path.find_last_of(u"/\\");
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return u"";
  std::u16string extension = path.substr(dot);
  for (char16_t& c : extension) c = static_cast<char16_t>(std::towlower(c));
  return extension;
}

// The box of model space's entities; false when it has none with extents.
bool ModelExtents(AcDbDatabase* pDb, AcDbExtents& box) {
  AcDbBlockTableRecord* pSpace = nullptr;
  if (acdbOpenObject(pSpace, pDb->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecordIterator* pIt = nullptr;
  bool any = false;
  if (pSpace->newIterator(pIt) == Acad::eOk) {
    for (; !pIt->done(); pIt->step()) {
      AcDbEntity* pEntity = nullptr;
      if (pIt->getEntity(pEntity, AcDb::kForRead) != Acad::eOk) continue;
      AcDbExtents extents;
      if (pEntity->visibility() == AcDb::kVisible && pEntity->getGeomExtents(extents) == Acad::eOk &&
          !extents.isEmpty()) {
        box.addExt(extents);
        any = true;
      }
      pEntity->close();
    }
    delete pIt;
  }
  pSpace->close();
  return any;
}

// closure is the string that collects the output. A PDF surface may call this until it is
// finished, so the string must outlive the surface.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// A quoted name ends at its second quote and all after it is the window. Without quotes the window
// is looked for at the end, so my plan.pdf 0,0 100,50 splits into my plan.pdf and two corners.
bool ParsePlotRequest(const std::u16string& typed, PlotRequest& request, std::u16string& error) {
  request = PlotRequest();
  std::u16string text = Trimmed(typed);
  std::u16string rest;
  if (!text.empty() && text.front() == u'"') {
    const size_t close = text.find(u'"', 1);
    if (close == std::u16string::npos) {
      error = u"The file name's quotes are not closed.";
      return false;
    }
    request.path = text.substr(1, close - 1);
    rest = Trimmed(text.substr(close + 1));
  } else {
    // The last two words are the window when both are points; a name may hold blanks.
    std::vector<std::pair<size_t, std::u16string>> words;  // where each starts, and the word
    // Each word keeps its offset so that the name can be cut from the typed text with its inner
    // blanks as they were. The text is trimmed, so another word follows each run of blanks and the
    // loop ends.
    for (size_t at = 0; at < text.size();) {
      const size_t blank = text.find_first_of(u" \t", at);
      words.emplace_back(at, text.substr(at, blank == std::u16string::npos ? std::u16string::npos : blank - at));
      at = blank == std::u16string::npos ? text.size() : text.find_first_not_of(u" \t", blank);
    }
    AcGePoint2d p, q;
    const size_t n = words.size();
    // At least three words, so that one is left for the name. 0,0 10,10 alone falls to the next
    // branch, which takes 0,0 as the name and leads to the error about two corners.
    if (n >= 3 && ParsePoint(words[n - 2].second, p) && ParsePoint(words[n - 1].second, q)) {
      rest = words[n - 2].second + u" " + words[n - 1].second;
      text = Trimmed(text.substr(0, words[n - 2].first));
    } else if (n >= 2 && ParsePoint(words[n - 1].second, q)) {
      // One corner: no file name ends in a point, so the window lacks its other corner.
      rest = words[n - 1].second;
      text = Trimmed(text.substr(0, words[n - 1].first));
    }
    request.path = text;
  }
  if (request.path.empty()) {
    error = u"No file was given.";
    return false;
  }
  if (!rest.empty()) {
    // The second corner is all that follows the first, so a third word makes ParsePoint fail
    // rather than being dropped.
    const size_t blank = rest.find_first_of(u" \t");
    const std::u16string second = blank == std::u16string::npos ? u"" : Trimmed(rest.substr(blank));
    if (blank == std::u16string::npos || !ParsePoint(rest.substr(0, blank), request.corner1) ||
        !ParsePoint(second, request.corner2)) {
      error = u"A window needs two corners, as x,y x,y.";
      return false;
    }
    // The corners may come in any order, as PlotDrawing sorts them; only a shared x or y is
    // refused.
    if (request.corner1.x == request.corner2.x || request.corner1.y == request.corner2.y) {
      error = u"The window has no area.";
      return false;
    }
    request.window = true;
  }
  return true;
}

bool PlotDrawing(AcDbDatabase* pDb, const PlotRequest& request, std::u16string& message) {
  const std::u16string extension = Extension(request.path);
  const bool pdf = extension == u".pdf";
  if (!pdf && extension != u".png") {
    message = u"Cannot plot to " + request.path + u": the file name must end in .png or .pdf.";
    return false;
  }
  double x0, y0, x1, y1;
  if (request.window) {
    x0 = std::min(request.corner1.x, request.corner2.x), x1 = std::max(request.corner1.x, request.corner2.x);
    y0 = std::min(request.corner1.y, request.corner2.y), y1 = std::max(request.corner1.y, request.corner2.y);
  } else {
    AcDbExtents box;
    if (!pDb || !ModelExtents(pDb, box)) {
      message = u"Cannot plot to " + request.path + u": the drawing is empty.";
      return false;
    }
    x0 = box.minPoint().x, y0 = box.minPoint().y, x1 = box.maxPoint().x, y1 = box.maxPoint().y;
  }
  // A drawing of one point or one straight line still gets a sheet.
  const double width = std::max(x1 - x0, 1e-6 * std::max(1.0, y1 - y0)), height = std::max(y1 - y0, 1e-6 * std::max(1.0, x1 - x0));
  const bool landscape = width >= height;
  // The tighter direction sets the scale. A drawing of 1000 x 500 gives min(410 / 1000, 287 / 500)
  // = 0.41 mm per unit.
  const double fit = std::min(((landscape ? kSheetLong : kSheetShort) - 2 * kMargin) / width,
                              ((landscape ? kSheetShort : kSheetLong) - 2 * kMargin) / height);  // mm per unit
  const double perMm = pdf ? kPdfPerMm : kPngPerMm;
  // The sheet shrinks to the drawing plus its margins: 1000 x 500 units get 420 x 215 mm, not the
  // full 297.
  const double sheetWidth = (width * fit + 2 * kMargin) * perMm, sheetHeight = (height * fit + 2 * kMargin) * perMm;
  PaperScale paper;
  paper.unitsToDevice = fit * perMm;
  paper.mmToDevice = perMm;
  paper.thinnest = pdf ? 0.25 : 1.0;
  // The origin is the sheet's top left corner in drawing units, as cairo counts y downwards. At
  // 0.41 mm per unit the 5 mm margin is about 12.2 units, so x0 = 0 and y1 = 500 give (-12.2,
  // 512.2).
  paper.originX = x0 - kMargin / fit;
  paper.originY = y1 + kMargin / fit;

  std::string bytes;
  cairo_surface_t* surface =
      pdf ? cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, sheetWidth, sheetHeight)
          : cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::ceil(sheetWidth)),
                                       static_cast<int>(std::ceil(sheetHeight)));
  // If the surface could not be made, cairo returns objects in an error state that ignore drawing,
  // so the status can wait until after the painting.
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  Painter painter(cr, pDb, paper);
  std::u16string error;
  bool ok = painter.PaintModelSpace(error);
  if (ok && cairo_status(cr) != CAIRO_STATUS_SUCCESS) error = FromUtf8(cairo_status_to_string(cairo_status(cr))), ok = false;
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  // The PNG is encoded while the surface is still open, but a PDF is complete in bytes only after
  // the finish below; hence the second status check.
  if (ok && !pdf && cairo_surface_write_to_png_stream(surface, AppendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
    error = u"the picture cannot be encoded", ok = false;
  cairo_surface_finish(surface);
  if (ok && cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    error = FromUtf8(cairo_status_to_string(cairo_surface_status(surface))), ok = false;
  const int pixelsWide = pdf ? 0 : cairo_image_surface_get_width(surface);
  const int pixelsHigh = pdf ? 0 : cairo_image_surface_get_height(surface);
  cairo_surface_destroy(surface);
  std::string writeError;
  // Only a picture that passed the steps above reaches the file. Each step tests ok first, so
  // error keeps the first failure.
  if (ok && !WriteFileSafely(NativePath(request.path), bytes, writeError)) error = FromUtf8(writeError), ok = false;
  if (!ok) {
    message = u"Cannot plot to " + request.path + u": " + error + u".";
    return false;
  }
  const auto number = [](double value) { return FromUtf8(std::to_string(static_cast<long>(std::lround(value)))); };
  message = u"Plotted " + request.path + u" (" +
            (pdf ? number(sheetWidth / perMm) + u" x " + number(sheetHeight / perMm) + u" mm"
                 : number(pixelsWide) + u" x " + number(pixelsHigh) + u" pixels") +
            u").";
  for (const auto& [path, reason] : painter.MissingImages())
    message += u"\nThe image " + path + u" is not plotted: " + FromUtf8(reason) + u".";
  for (const std::u16string& block : painter.SelfContainedBlocks())
    message += u"\nThe block \"" + block + u"\" contains itself: it is plotted once, without the reference that repeats it.";
  return true;
}

void PlotCommand() {
  ACHAR answer[1024];
  const int rc = acedGetString(1, u"\nPlot to file (.png or .pdf), optionally with window corners x,y x,y: ", answer);
  if (rc != RTNORM || !*answer) return CancelCommandInput();
  PlotRequest request;
  std::u16string message;
  if (!ParsePlotRequest(answer, request, message)) {
    WriteCommandLine(u"\n" + message);
    return CancelCommandInput();
  }
  const bool ok = PlotDrawing(acdbHostApplicationServices()->workingDatabase(), request, message);
  // message holds the report of a success as well as the reason for a failure, so it is written
  // either way.
  WriteCommandLine(u"\n" + message);
  if (!ok) CancelCommandInput();
}

}  // namespace gm::cad::plot
