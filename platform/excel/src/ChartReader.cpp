/*
 * Reads a chart part's XML into the plain data its picture is drawn from. ReadChart finds the
 * first chart group of a known kind and walks its series, taking names, values and categories
 * through CachePoints. That helper prefers the points stored in the part and turns to the
 * workbook's cells when a reference has no cache. Missing elements give empty nodes and so empty
 * results, which lets the walk go on without checks at each level.
 */
#include "ChartReader.h"

#include <gm/xl/Workbook.h>

#include "RangeAddress.h"
#include "XmlPart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace gm::xl {
namespace {

// The points of a reference without a cache (openpyxl writes none): the cells of the
// range its formula names, row by row, as Excel reads them when it opens the workbook.
template <class T, class FromCell>
std::vector<T> ReferencedPoints(const CWorkbook& book, pugi::xml_node holder, FromCell fromCell, size_t limit) {
  std::vector<T> points;
  std::u16string sheetName;
  std::u16string_view rest;
  std::vector<RangeRef> areas;
  const std::u16string formula = XmlText(ChildNamed(holder, "f").child_value());
  // A formula that does not parse, or a sheet that is not found, gives no points rather than an
  // error.
  if (!SplitSheet(formula, sheetName, rest) || !ParseA1List(rest, areas)) return points;
  const CWorksheet* sheet = book.FindSheet(sheetName);
  if (!sheet) return points;
  for (const RangeRef& area : areas)
    for (int32_t row = area.first.row; row <= area.last.row; ++row)
      for (int32_t col = area.first.col; col <= area.last.col; ++col) {
        // Checked before each cell, so a whole-column reference ends after `limit` cells. Blank
        // cells count too, which keeps values and categories lined up by position.
        if (points.size() >= limit) return points;
        points.push_back(fromCell(*sheet, CellRef{row, col}));
      }
  return points;
}

// Points of a string or number cache, in their idx order, at most `limit` of them; a
// reference without a cache reads its cells.
template <class T, class Convert, class FromCell>
std::vector<T> CachePoints(const CWorkbook& book, pugi::xml_node reference, Convert convert, FromCell fromCell,
                           size_t limit = 10000) {
  std::vector<T> points;
  for (const char* kind : {"strRef", "numRef", "strLit", "numLit"}) {
    pugi::xml_node holder = ChildNamed(reference, kind);
    if (!holder) continue;
    // Literals hold their points directly, whereas references keep them one level down in a cache.
    pugi::xml_node cache = IsNamed(holder, "strLit") || IsNamed(holder, "numLit") ? holder : ChildNamed(holder, "strCache");
    if (!cache) cache = ChildNamed(holder, "numCache");
    if (!cache) return ReferencedPoints<T>(book, holder, fromCell, limit);
    // The stored count is clamped before it sizes the vector, so a negative or huge number in the
    // part cannot cause a huge allocation.
    const long count = std::clamp<long>(ChildNamed(cache, "ptCount").attribute("val").as_int(), 0, static_cast<long>(limit));
    points.resize(static_cast<size_t>(count));
    for (pugi::xml_node point : cache.children()) {
      if (!IsNamed(point, "pt")) continue;
      const long index = point.attribute("idx").as_int(-1);
      if (index < 0 || index >= static_cast<long>(limit)) continue;
      // An index past the stated count still grows the list, up to `limit`. Indexes without a
      // point keep the default, 0 or empty text: a count of 3 with points 0 and 2 leaves a default
      // at 1.
      if (static_cast<size_t>(index) >= points.size()) points.resize(static_cast<size_t>(index) + 1);
      points[static_cast<size_t>(index)] = convert(ChildNamed(point, "v").child_value());
    }
    break;
  }
  return points;
}

std::u16string CellText(const CWorksheet& sheet, CellRef cell) { return sheet.Text(cell); }

// Text, blanks, errors and non-finite numbers become 0, so a point keeps its place in the series.
double CellNumber(const CWorksheet& sheet, CellRef cell) {
  const CCellValue value = sheet.Value2(cell);
  return value.type == CCellValue::Type::Double && std::isfinite(value.number) ? value.number : 0.0;
}

// Joins the text of all runs below the node in document order, with nothing between them;
// local-name() matches whatever namespace prefix the part uses.
std::u16string RichText(pugi::xml_node tx) {
  std::u16string text;
  for (pugi::xpath_node t : tx.select_nodes(".//*[local-name()='t']")) text += XmlText(t.node().child_value());
  return text;
}

}  // namespace

CChartData ReadChart(const CWorkbook& book, const std::string& partName) {
  CChartData data;
  CXmlPart part(book.Package(), partName);
  pugi::xml_node chart = ChildNamed(part.Root(), "chart");
  if (pugi::xml_node title = ChildNamed(chart, "title")) data.title = RichText(ChildNamed(title, "tx"));
  data.legend = static_cast<bool>(ChildNamed(chart, "legend"));
  pugi::xml_node plot = ChildNamed(chart, "plotArea");
  struct KindName {
    const char* element;
    CChartData::Kind kind;
  };
  // 3-D kinds share the flat kinds, and a doughnut is treated as a pie. Bar charts start as
  // columns, since their direction is only known from barDir.
  static const KindName kinds[] = {{"barChart", CChartData::kColumn},   {"bar3DChart", CChartData::kColumn},
                                   {"lineChart", CChartData::kLine},    {"line3DChart", CChartData::kLine},
                                   {"pieChart", CChartData::kPie},      {"pie3DChart", CChartData::kPie},
                                   {"doughnutChart", CChartData::kPie}, {"areaChart", CChartData::kArea},
                                   {"scatterChart", CChartData::kScatter}};
  // Children of the plot area that are not in the table, such as axes, are passed over.
  for (pugi::xml_node group : plot.children()) {
    const KindName* found = nullptr;
    for (const KindName& k : kinds)
      if (IsNamed(group, k.element)) found = &k;
    if (!found) continue;
    data.kind = found->kind;
    if (found->kind == CChartData::kColumn && std::strcmp(ChildNamed(group, "barDir").attribute("val").value(), "bar") == 0)
      data.kind = CChartData::kBar;
    for (pugi::xml_node series : group.children()) {
      if (!IsNamed(series, "ser")) continue;
      CChartSeries entry;
      pugi::xml_node tx = ChildNamed(series, "tx");
      // One point is enough for a name; if no reference yields any, the literal text in `v` is
      // used.
      std::vector<std::u16string> names = CachePoints<std::u16string>(book, tx, XmlText, CellText, 1);
      entry.name = names.empty() ? XmlText(ChildNamed(tx, "v").child_value()) : names.front();
      auto number = [](const char* text) {
        // atof gives 0 for text that is not a number, and an overflow such as "1e999" becomes
        // infinity, which is replaced by 0.
        const double value = std::atof(text);
        return std::isfinite(value) ? value : 0.0;
      };
      entry.values =
          CachePoints<double>(book, ChildNamed(series, IsNamed(group, "scatterChart") ? "yVal" : "val"), number, CellNumber);
      // Categories are shared by the whole chart: the first series that yields some supplies them,
      // and later series are not asked.
      if (data.categories.empty())
        data.categories = CachePoints<std::u16string>(
            book, ChildNamed(series, IsNamed(group, "scatterChart") ? "xVal" : "cat"), XmlText, CellText);
      // The shape's own fill wins over its outline colour, which serves series drawn as lines.
      // Only explicit RGB colours are read; otherwise hasColor stays false.
      pugi::xml_node fill = ChildNamed(ChildNamed(ChildNamed(series, "spPr"), "solidFill"), "srgbClr");
      if (!fill) fill = ChildNamed(ChildNamed(ChildNamed(ChildNamed(series, "spPr"), "ln"), "solidFill"), "srgbClr");
      entry.hasColor = fill && CColorResolver::ParseArgb(fill.attribute("val").value(), entry.color);
      if (data.series.size() < 255) data.series.push_back(std::move(entry));
    }
    break;  // the first chart group draws the picture
  }
  // A chart of one series without a title of its own shows the series' name.
  if (data.title.empty() && data.series.size() == 1 && !ChildNamed(chart, "autoTitleDeleted").attribute("val").as_bool())
    data.title = data.series.front().name;
  return data;
}

}  // namespace gm::xl
