/*
 * Turns the XML of one worksheet part into a CWorksheet: defaults, columns and view first, then
 * rows and cells, merged areas and the drawing, with BuildIndexes at the end. Read drives all of
 * it and hands each cell to ReadCell, which appends texts to the workbook's string list and leaves
 * an index in the cell. Damage goes to part.Fail, which must not return, since the lines after it
 * use the value just refused; milder faults become repair notes and reading goes on. The style
 * table must be filled beforehand, because style indexes are checked against it. A shared formula
 * must be defined before a later cell uses it.
 */
#include "SheetReader.h"

#include "FormulaShifter.h"
#include "StyleReader.h"

#include <gm/Utf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace gm::xl {
namespace {

// The whole text must be consumed, so "12abc" and " 12" are refused. A missing attribute arrives
// here as an empty text and is refused as well. The isfinite test is needed because from_chars
// accepts "inf" and "nan".
double Number(const CXmlPart& part, pugi::xml_node node, const char* text, const char* what) {
  const std::string_view value = text;
  double number = 0;
  auto res = std::from_chars(value.data(), value.data() + value.size(), number);
  if (value.empty() || res.ec != std::errc() || res.ptr != value.data() + value.size() || !std::isfinite(number))
    part.Fail(node, std::string(what) + " '" + std::string(value) + "' is not a number");
  return number;
}

// Both bounds are allowed values. A missing attribute fails in Number, so callers test for an
// optional one before they ask for it.
double Attribute(const CXmlPart& part, pugi::xml_node node, const char* name, double low, double high) {
  double value = Number(part, node, node.attribute(name).value(), name);
  if (value < low || value > high)
    part.Fail(node, std::string(name) + " " + node.attribute(name).value() + " is outside " + std::to_string(low) + " to " +
                        std::to_string(high));
  return value;
}

// Works on the value, not the spelling: "5.0" and "1e3" pass, "5.5" fails. The bounds must fit in
// int32_t, as they are what keeps the cast defined.
int32_t Whole(const CXmlPart& part, pugi::xml_node node, const char* name, double low, double high) {
  double value = Attribute(part, node, name, low, high);
  if (value != std::floor(value)) part.Fail(node, std::string(name) + " " + node.attribute(name).value() + " is not a whole number");
  return static_cast<int32_t>(value);
}

// The result is below FormatCount on either path. "12" returns from the quick path; "12.0" stops
// the integer parse at the point, goes through Attribute and still gives 12. The limit of 1e9
// keeps the last cast within uint32_t.
uint32_t StyleIndex(const CXmlPart& part, pugi::xml_node node, const CStyleTable& styles) {
  // Nearly always a plain index; anything else takes the road with its messages.
  const std::string_view text = node.attribute("s").value();
  uint32_t index = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), index);
  if (!text.empty() && res.ec == std::errc() && res.ptr == text.data() + text.size() && index < styles.FormatCount())
    return index;
  double s = Attribute(part, node, "s", 0, 1e9);
  if (s != std::floor(s) || s >= static_cast<double>(styles.FormatCount()))
    part.Fail(node, std::string("cell format ") + node.attribute("s").value() + " is not defined");
  return static_cast<uint32_t>(s);
}

// Digits of a fixed count from `at`, as a number; false when another character stands there.
bool FixedDigits(std::string_view text, size_t& at, size_t count, int& value) {
  // Needs `at` to be no further than the end of the text: the subtraction is unsigned and would
  // wrap. After a false result `at` may have moved part of the way.
  if (text.size() - at < count) return false;
  value = 0;
  for (size_t end = at + count; at < end; ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    value = value * 10 + (text[at] - '0');
  }
  return true;
}

// An ISO 8601 date and time (t="d") as a serial date of the workbook's date system:
// "yyyy-mm-dd", optionally "Thh:mm[:ss[.fff]]", or a time "hh:mm[:ss[.fff]]" alone, with
// an optional "Z". Fields out of their range (an hour of 99999999, seconds of "nan") and
// dates Excel cannot hold (before its epoch, after 9999) are refused.
bool IsoToSerial(std::string_view text, bool date1904, double& serial) {
  int y = 0, m = 0, d = 0, hh = 0, mm = 0;
  double ss = 0;
  size_t at = 0;
  // The mark is dropped without any shift of the time.
  if (!text.empty() && text.back() == 'Z') text.remove_suffix(1);
  // The fifth character tells the two forms apart: '-' in "2024-05-01", a digit in "12:30:45.6".
  // The length test comes first so that text[4] exists, and it also covers the unguarded reads of
  // the separators below.
  bool hasDate = text.size() >= 10 && text[4] == '-';
  if (hasDate) {
    if (!FixedDigits(text, at, 4, y) || text[at++] != '-' || !FixedDigits(text, at, 2, m) || text[at++] != '-' ||
        !FixedDigits(text, at, 2, d))
      return false;
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    if (at < text.size() && text[at++] != 'T') return false;
  }
  bool hasTime = at < text.size();
  if (!hasDate && !hasTime) return false;
  if (hasTime) {
    // The order of these tests matters: each FixedDigits moves `at`, and the bounds test must come
    // before text[at++].
    if (!FixedDigits(text, at, 2, hh) || at >= text.size() || text[at++] != ':' || !FixedDigits(text, at, 2, mm)) return false;
    if (at < text.size()) {
      int whole = 0;
      if (text[at++] != ':' || !FixedDigits(text, at, 2, whole)) return false;
      ss = whole;
      if (at < text.size()) {
        if (text[at++] != '.' || at == text.size()) return false;
        // Each digit weighs a tenth of the one before, so ".25" adds 2 * 0.1 and then 5 * 0.01.
        double scale = 0.1;
        for (; at < text.size(); ++at, scale /= 10) {
          if (text[at] < '0' || text[at] > '9') return false;
          ss += (text[at] - '0') * scale;
        }
      }
    }
    // 24:00:00 is let through as the end of the day and adds a whole day to the serial; 24:00:01
    // is refused.
    if (hh > 24 || mm > 59 || ss >= 60 || (hh == 24 && (mm != 0 || ss != 0))) return false;
  }
  // Counts days with the year starting on 1 March, so that a leap day falls at the year's end and
  // month lengths follow one formula. 146097 is the number of days in 400 years. The zero point is
  // arbitrary, so only differences mean something: 29 February 2000 gives 730484 and 1 March 2000
  // gives 730485.
  auto daysFromCivil = [](long long year, long long month, long long day) {
    year -= month <= 2;
    long long era = (year >= 0 ? year : year - 399) / 400;
    long long yoe = year - era * 400;
    long long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy;
  };
  // A time alone is a fraction of day 0 in either date system.
  double days = 0;
  if (hasDate) {
    // Counting from 30 December 1899 gives 61 for 1 March 1900, which is Excel's number. Earlier
    // days come out one too high: 1 January 1900 gives 2 and is lowered to 1. In the 1904 system,
    // 1 January 1904 gives 1462 - 1462 = 0.
    days = static_cast<double>(daysFromCivil(y, m, d) - daysFromCivil(1899, 12, 30));
    if (date1904) days -= 1462;
    else if (days > 0 && days < 61) days -= 1;  // Excel's count includes 29 February 1900
  }
  serial = days + (hh * 3600 + mm * 60 + ss) / 86400.0;
  // A negative serial lies before the epoch: with date1904 set, 31 December 1903 gives -1 and is
  // refused.
  return serial >= 0 && y <= 9999;
}

std::string TextCutRepair(const CXmlPart& part, pugi::xml_node node) {
  return part.Where(node) + ": a text of more than " + std::to_string(kMaxCellCharacters) +
         " characters, more than a cell holds; it was cut there";
}

// The formula of the cell that defines a shared group, with that cell's place. Other cells of the
// group get this text shifted by their distance from origin.
struct SharedFormula {
  std::u16string text;
  CellRef origin;
};

// Fills a fresh cell from its element: style, then value, then formula. Value and formula are
// independent, so a calculated cell keeps both. sharedCount is the length of the string list
// before this sheet added to it, while strings itself grows with each inline or "str" text.
void ReadCell(const CXmlPart& part, pugi::xml_node c, CellRef at, CWorkbook& workbook, std::vector<CRichString>& strings,
              std::vector<CRunFont>& runFonts, std::map<std::string, SharedFormula>& shared, CCell& cell, size_t sharedCount,
              std::vector<std::string>& repairs) {
  const CStyleTable& styles = workbook.Styles();
  if (c.attribute("s")) cell.style = StyleIndex(part, c, styles);
  const std::string_view type = c.attribute("t").value();
  // The value, formula and inline string, found in one pass over the cell's children.
  pugi::xml_node v, f, is;
  for (pugi::xml_node child : c.children()) {
    // The first child of each name counts; a second one of the same name matches no branch and is
    // passed over.
    if (!v && IsNamed(child, "v")) v = child;
    else if (!f && IsNamed(child, "f")) f = child;
    else if (!is && IsNamed(child, "is")) is = child;
  }
  const char* value = v.child_value();
  bool hasValue = v && *value;
  if (type == "inlineStr") {
    // An inline string without its <is> child leaves the value empty; a <v> beside it is not
    // looked at.
    if (is) {
      strings.push_back(CSheetReader::ReadRichString(part, is, runFonts, styles, repairs));
      cell.type = CellType::String;
      cell.string = static_cast<int32_t>(strings.size() - 1);
    }
  } else if (!hasValue) {
    // No value, or an empty cached value of a formula not yet calculated.
  } else if (type == "s") {
    // The test is against sharedCount, not strings.size(). If the list held 10 strings before the
    // sheet and its cells have added 3, index 11 is refused although the list has 13 entries.
    double index = Number(part, v, value, "shared string index");
    if (index < 0 || index != std::floor(index) || index >= static_cast<double>(sharedCount))
      part.Fail(v, std::string("shared string ") + value + " is not defined");
    cell.type = CellType::String;
    cell.string = static_cast<int32_t>(index);
  } else if (type == "str") {
    bool cut = false;
    // Each such cell gets an entry of its own, even for a text already in the list, and the entry
    // has no runs.
    strings.push_back({XmlTextUpTo(value, kMaxCellCharacters, cut), {}});
    if (cut) repairs.push_back(TextCutRepair(part, v));
    cell.type = CellType::String;
    cell.string = static_cast<int32_t>(strings.size() - 1);
  } else if (type == "b") {
    std::string b = value;
    if (b != "0" && b != "1" && b != "true" && b != "false") part.Fail(v, "Boolean '" + b + "' is neither 0 nor 1");
    cell.type = CellType::Boolean;
    cell.number = (b == "1" || b == "true") ? 1 : 0;
  } else if (type == "e") {
    // Zero stands for a name that ErrorCodeOf does not know, so it can't be a valid code. The code
    // itself is kept in the cell's number.
    int32_t code = ErrorCodeOf(XmlText(value));
    if (!code) part.Fail(v, std::string("unknown error value '") + value + "'");
    cell.type = CellType::Error;
    cell.number = code;
  } else if (type == "d") {
    // As Excel repairs a damaged cell: the value is removed, the workbook still opens.
    if (IsoToSerial(value, workbook.Date1904(), cell.number))
      cell.type = CellType::Number;
    else
      repairs.push_back(part.Where(v) + ": the date '" + value + "' is not a date Excel can hold; the value was removed");
  } else if (type.empty() || type == "n") {
    cell.type = CellType::Number;
    cell.number = Number(part, v, value, "value");
  } else {
    part.Fail(c, "unknown cell type '" + std::string(type) + "'");
  }

  if (f) {
    std::string kind = f.attribute("t").value();
    bool cut = false;
    // The limit is applied before the kind of formula is looked at, so plain and shared formulas
    // are cut off alike.
    std::u16string text = XmlTextUpTo(f.child_value(), kMaxFormulaLength, cut);
    if (cut) {
      // As Excel repairs it: the formula goes, its cached value stays.
      repairs.push_back(part.Where(f) + ": a formula of more than " + std::to_string(kMaxFormulaLength) +
                        " characters, more than Excel holds; the formula was removed");
      // A shared definition that carries a ref is still entered below, with an empty text. Its
      // users then find it and stay without a formula instead of being refused.
      text.clear();
    }
    if (kind == "shared") {
      std::string index = f.attribute("si").value();
      // A text or a ref marks the defining cell; an element with neither is a user of the group. A
      // later definition with the same index replaces the earlier one for the cells that follow.
      if (!text.empty() || f.attribute("ref")) {
        shared[index] = {text, at};
        cell.formula = text;
      } else {
        auto it = shared.find(index);
        if (it == shared.end()) part.Fail(f, "shared formula " + index + " is used before it is defined");
        // A formula defined in C2 and used in B5 is shifted by 5 - 2 = 3 rows and 2 - 3 = -1
        // columns, so either distance may be negative.
        if (!it->second.text.empty())
          cell.formula = CFormulaShifter::Shift(it->second.text, at.row - it->second.origin.row, at.col - it->second.origin.col);
      }
    } else {
      cell.formula = text;
    }
  }
}

void ReadColumns(const CXmlPart& part, pugi::xml_node cols, std::vector<CColumnInfo>& columns, const CStyleTable& styles) {
  for (pugi::xml_node col : cols.children()) {
    if (!IsNamed(col, "col")) continue;
    CColumnInfo info;
    info.first = Whole(part, col, "min", 1, kMaxColumns);
    // The lower bound is the range's own first column, so a reversed range such as min 5, max 3 is
    // refused.
    info.last = Whole(part, col, "max", info.first, kMaxColumns);
    if (col.attribute("width")) info.width = Attribute(part, col, "width", 0, 255);
    info.hidden = col.attribute("hidden").as_bool(false);
    if (col.attribute("style")) {
      info.style = static_cast<uint32_t>(Whole(part, col, "style", 0, static_cast<double>(styles.FormatCount()) - 1));
    }
    columns.push_back(info);
  }
  // The ranges may come in any order. Once they are sorted by first column, comparing neighbours
  // is enough to find an overlap: 1-3 and 4-5 pass, 1-3 and 3-5 fail because 3 <= 3.
  std::sort(columns.begin(), columns.end(), [](const CColumnInfo& a, const CColumnInfo& b) { return a.first < b.first; });
  for (size_t i = 1; i < columns.size(); ++i)
    if (columns[i].first <= columns[i - 1].last) part.Fail(cols, "column ranges overlap at column " + std::to_string(columns[i].first));
}

void ReadView(const CXmlPart& part, pugi::xml_node views, CSheetView& view) {
  pugi::xml_node sheetView = ChildNamed(views, "sheetView");
  // Without a <sheetView> the view keeps the values it came with.
  if (!sheetView) return;
  if (sheetView.attribute("zoomScale")) view.zoom = Whole(part, sheetView, "zoomScale", 10, 400);
  view.showGridlines = sheetView.attribute("showGridLines").as_bool(true);
  view.tabSelected = sheetView.attribute("tabSelected").as_bool(false);
  // With split panes each pane keeps a selection; the active pane's is the one shown.
  std::string activePane = "topLeft";
  if (pugi::xml_node pane = ChildNamed(sheetView, "pane")) activePane = pane.attribute("activePane").as_string("topLeft");
  pugi::xml_node chosen;
  for (pugi::xml_node selection : sheetView.children()) {
    if (!IsNamed(selection, "selection")) continue;
    // The first selection is the fallback when no selection names the active pane. A selection
    // without a pane attribute belongs to "topLeft", and of several that match the last one wins.
    if (!chosen) chosen = selection;
    if (activePane == selection.attribute("pane").as_string("topLeft")) chosen = selection;
  }
  if (!chosen) return;
  if (pugi::xml_attribute active = chosen.attribute("activeCell")) {
    auto cell = CAddress::ParseCell(std::string_view(active.value()));
    if (!cell) part.Fail(chosen, std::string("active cell '") + active.value() + "' is not a cell");
    view.activeCell = *cell;
  }
  // Several areas are separated by spaces, as in "A1:B2 D4".
  std::u16string sqref = FromUtf8(chosen.attribute("sqref").value());
  if (!sqref.empty()) {
    auto areas = CAddress::ParseList(sqref, u' ');
    if (!areas || areas->empty()) part.Fail(chosen, "selection '" + ToUtf8(sqref) + "' is not a list of ranges");
    view.selection = *areas;
  } else {
    // With no areas given, the active cell alone is selected, so the selection is not left empty
    // here.
    view.selection = {RangeRef{view.activeCell, view.activeCell}};
  }
}

// Whether any two of the first `count` areas overlap: a sweep down the rows that keeps the
// column spans of the areas crossing the current row, which do not overlap one another
// until the first overlap is found.
bool AnyOverlap(const std::vector<RangeRef>& areas, size_t count) {
  // Each area gives two events, one where it begins and one on the row after it ends.
  struct Event {
    int32_t row;
    bool opens;  // at the same row, areas that end close before areas that begin open
    size_t index;
  };
  std::vector<Event> events;
  events.reserve(2 * count);
  for (size_t i = 0; i < count; ++i) {
    events.push_back({areas[i].first.row, true, i});
    // The last row still belongs to the area, so it closes one row later. A1:B2 closes at row 3,
    // where A3:B4 opens; closing sorts first, so the two do not count as overlapping.
    events.push_back({areas[i].last.row + 1, false, i});
  }
  std::sort(events.begin(), events.end(),
            [](const Event& a, const Event& b) { return a.row != b.row ? a.row < b.row : a.opens < b.opens; });
  std::map<int32_t, int32_t> spans;  // first column -> last column of the areas crossing the row
  for (const Event& event : events) {
    const RangeRef& area = areas[event.index];
    if (!event.opens) {
      // Spans in the map do not overlap, so no two share a first column and this removes just the
      // area that ends.
      spans.erase(area.first.col);
      continue;
    }
    // Because the spans are disjoint and sorted, only the two neighbours can touch the new one.
    // With 1-3 and 7-9 in the map, a new 3-5 clears the right neighbour (7 > 5) but hits the left
    // one (3 >= 3).
    auto next = spans.lower_bound(area.first.col);
    if (next != spans.end() && next->first <= area.last.col) return true;
    if (next != spans.begin() && std::prev(next)->second >= area.first.col) return true;
    spans.emplace_hint(next, area.first.col, area.last.col);
  }
  return false;
}

// The first area that overlaps one before it; none when no two overlap. A workbook of
// many merged areas is checked in n log n time, not by setting each against every other.
std::optional<size_t> FirstOverlapping(const std::vector<RangeRef>& areas) {
  if (!AnyOverlap(areas, areas.size())) return std::nullopt;
  // The shortest run of the first areas that holds an overlap ends with the area sought.
  size_t low = 2, high = areas.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (AnyOverlap(areas, middle))
      high = middle;
    else
      low = middle + 1;
  }
  return low - 1;
}

}  // namespace

// Text in a direct <t> gets no run; only <r> elements make one. A run's font is an index into
// runFonts, so entries there must keep their places once they are added.
CRichString CSheetReader::ReadRichString(const CXmlPart& part, pugi::xml_node node, std::vector<CRunFont>& runFonts,
                                         const CStyleTable& styles, std::vector<std::string>& repairs) {
  CRichString result;
  bool cut = false;
  for (pugi::xml_node child : node.children()) {
    if (cut) break;
    // Each piece is held to the room that is left, which keeps the total within the limit and this
    // subtraction from wrapping. After a cut the loop ends, so one repair is noted however much
    // text follows.
    const size_t room = kMaxCellCharacters - result.text.size();
    if (IsNamed(child, "t")) {
      result.text += XmlTextUpTo(child.child_value(), room, cut);
    } else if (IsNamed(child, "r")) {
      CTextRun run;
      run.start = static_cast<uint32_t>(result.text.size());
      result.text += XmlTextUpTo(ChildNamed(child, "t").child_value(), room, cut);
      run.length = static_cast<uint32_t>(result.text.size()) - run.start;
      if (pugi::xml_node properties = ChildNamed(child, "rPr")) {
        // The font starts from plain defaults; its fields mask tells which properties the run set
        // itself.
        runFonts.push_back(CStyleReader::ReadFont(part, properties, styles.Colors(), CFont{}));
        run.font = static_cast<int32_t>(runFonts.size() - 1);
      }
      // Empty runs are left out, so a stored run covers at least one character. Runs "ab" and
      // "cde" are stored as start 0, length 2 and start 2, length 3.
      if (run.length) result.runs.push_back(run);
    }
    // Phonetic runs (rPh) are not part of the shown text.
  }
  if (cut) repairs.push_back(TextCutRepair(part, node));
  return result;
}

void CSheetReader::Read(const CXmlPart& part, CWorkbook& workbook, CWorksheet& sheet) {
  pugi::xml_node root = part.Root();
  if (!IsNamed(root, "worksheet")) part.Fail(root, std::string("the root element is <") + root.name() + ">, not <worksheet>");
  const CStyleTable& styles = workbook.Styles();

  // The three sizes are set only when their attributes are present; otherwise the sheet keeps its
  // own defaults.
  if (pugi::xml_node format = ChildNamed(root, "sheetFormatPr")) {
    if (format.attribute("defaultColWidth")) sheet.m_defaultColumnWidth = Attribute(part, format, "defaultColWidth", 0, 255);
    if (format.attribute("baseColWidth")) sheet.m_baseColumnWidth = Whole(part, format, "baseColWidth", 0, 255);
    if (format.attribute("defaultRowHeight")) sheet.m_defaultRowHeight = Attribute(part, format, "defaultRowHeight", 0, 409.5);
    sheet.m_rowsHiddenByDefault = format.attribute("zeroHeight").as_bool(false);
  }
  // A missing element needs no test here: a null node has no children and its attributes give
  // their fallback values.
  ReadColumns(part, ChildNamed(root, "cols"), sheet.m_columns, styles);
  ReadView(part, ChildNamed(root, "sheetViews"), sheet.m_view);
  sheet.m_printGridlines = ChildNamed(root, "printOptions").attribute("gridLines").as_bool(false);

  // Lives for one sheet only, so equal shared indexes on two sheets do not meet.
  std::map<std::string, SharedFormula> shared;
  std::vector<CRichString>& strings = workbook.m_strings;
  // Taken before any cell is read, because cells with texts of their own lengthen this same list.
  size_t sharedCount = strings.size();
  int32_t rowNumber = 0;
  for (pugi::xml_node row : ChildNamed(root, "sheetData").children()) {
    if (!IsNamed(row, "row")) continue;
    // A row without a number follows the one before: after row 5 comes 6, and the first one is 1.
    // Counting on can pass the last row, which the next test catches.
    rowNumber = row.attribute("r") ? Whole(part, row, "r", 1, kMaxRows) : rowNumber + 1;
    if (rowNumber > kMaxRows) part.Fail(row, "row " + std::to_string(rowNumber) + " is beyond the sheet's last row");
    CRowInfo info;
    // Only rows with a height, a hidden attribute or a style of their own get an entry in m_rows.
    bool own = false;
    if (row.attribute("ht")) {
      info.height = Attribute(part, row, "ht", 0, 409.5);
      own = true;
    }
    if (row.attribute("hidden")) {
      info.hidden = row.attribute("hidden").as_bool(false);
      own = true;
    }
    // The row's style counts only when customFormat is on; otherwise the attribute is ignored.
    if (row.attribute("customFormat").as_bool(false) && row.attribute("s")) {
      info.style = StyleIndex(part, row, styles);
      own = true;
    }
    if (own && !sheet.m_rows.emplace(rowNumber, info).second) part.Fail(row, "row " + std::to_string(rowNumber) + " appears twice");

    int32_t colNumber = 0;
    for (pugi::xml_node c : row.children()) {
      if (!IsNamed(c, "c")) continue;
      // A cell without a reference takes the column after the previous cell; a reference below
      // overrides this.
      CellRef at{rowNumber, colNumber + 1};
      if (pugi::xml_attribute r = c.attribute("r")) {
        auto parsed = CAddress::ParseCell(std::string_view(r.value()));
        if (!parsed) part.Fail(c, std::string("cell reference '") + r.value() + "' is not a cell of the sheet");
        if (parsed->row != rowNumber) part.Fail(c, std::string("cell ") + r.value() + " lies outside row " + std::to_string(rowNumber));
        at = *parsed;
      }
      if (at.col > kMaxColumns) part.Fail(c, "column " + std::to_string(at.col) + " is beyond the sheet's last column");
      // Taken from the final place, so that counting goes on from an explicit reference: after F3,
      // a cell without one is G3.
      colNumber = at.col;
      CCell cell;
      ReadCell(part, c, at, workbook, strings, workbook.m_runFonts, shared, cell, sharedCount, workbook.m_repairs);
      // A cell with no value, formula or style is not stored. This comes after ReadCell, so its
      // content has been checked all the same.
      if (cell.type == CellType::Empty && cell.formula.empty() && cell.style == 0) continue;
      // The place is claimed first and filled after, so a repeated cell is refused before it can
      // overwrite the stored one.
      auto [stored, added] = sheet.m_cells.Emplace(at);
      if (!added) part.Fail(c, ToUtf8(CAddress::Format(at, false)) + " appears twice");
      *stored = std::move(cell);
    }
  }

  // Runs parallel to m_merges, so that the index of an overlapping area also finds the element to
  // name in the message.
  std::vector<pugi::xml_node> mergeNodes;
  // The first merged area that overlaps one before it is refused, before any later fault.
  auto refuseOverlap = [&] {
    if (auto overlapping = FirstOverlapping(sheet.m_merges))
      part.Fail(mergeNodes[*overlapping],
                std::string("merged range ") + mergeNodes[*overlapping].attribute("ref").value() + " overlaps another");
  };
  for (pugi::xml_node merge : ChildNamed(root, "mergeCells").children()) {
    if (!IsNamed(merge, "mergeCell")) continue;
    auto range = CAddress::ParseRange(std::string_view(merge.attribute("ref").value()));
    if (!range) {
      // An overlap among the areas read so far comes earlier in the file than this bad reference,
      // so it is reported first.
      refuseOverlap();
      part.Fail(merge, std::string("merged range '") + merge.attribute("ref").value() + "' is not a range of the sheet");
    }
    sheet.m_merges.push_back(*range);
    mergeNodes.push_back(merge);
  }
  refuseOverlap();

  if (pugi::xml_node drawing = ChildNamed(root, "drawing")) {
    // The drawing element holds only a relationship id; the part's name comes from this sheet's
    // relationships. External targets are skipped because they are not parts of the package.
    std::string id = RelationshipId(drawing);
    for (const CRelationship& relationship : workbook.Package().Relationships(part.Name()))
      if (relationship.id == id && !relationship.external) sheet.m_drawingPart = relationship.target;
  }
  // Comes last, when the cells, columns, rows and merged areas are all in place.
  sheet.BuildIndexes();
}

}  // namespace gm::xl
