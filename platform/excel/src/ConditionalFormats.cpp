/*
 * Loads a sheet's conditional formats from its stored XML and tells which rules touch given areas.
 * Read collects the stylesheet's dxf styles before the rules, because a rule's dxfId is checked
 * against that list and kept as an index into it. The rules are then sorted by priority, and
 * RulesFor relies on that order. A rule that fails a check is reported on stderr and skipped while
 * the reading goes on.
 */
#include "ConditionalFormats.h"

#include "NameTable.h"
#include "StyleReader.h"
#include "XmlPart.h"

#include <gm/Utf.h>
#include <gm/xl/Workbook.h>
#include <gm/xl/Worksheet.h>
#include <gm/xl/XlError.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace gm::xl {
namespace {

// Several names share one value: uniqueValues and duplicateValues, and the four text rules. The
// type of a rule that was read therefore does not tell these apart.
constexpr NameValue kTypes[] = {
    {"cellIs", xlCellValue},          {"expression", xlExpression},
    {"colorScale", xlColorScale},     {"dataBar", xlDatabar},
    {"top10", xlTop10},               {"iconSet", xlIconSets},
    {"uniqueValues", xlUniqueValues}, {"duplicateValues", xlUniqueValues},
    {"containsText", xlTextString},   {"notContainsText", xlTextString},
    {"beginsWith", xlTextString},     {"endsWith", xlTextString},
    {"containsBlanks", xlBlanksCondition}, {"notContainsBlanks", xlNoBlanksCondition},
    {"timePeriod", xlTimePeriod},     {"aboveAverage", xlAboveAverageCondition},
    {"containsErrors", xlErrorsCondition}, {"notContainsErrors", xlNoErrorsCondition}};

// The two operators that take a pair of formulas come first; Read tests op <= 2 to know how many
// formulas a rule needs.
constexpr NameValue kOperators[] = {{"between", 1},     {"notBetween", 2},  {"equal", 3},
                                    {"notEqual", 4},    {"greaterThan", 5}, {"lessThan", 6},
                                    {"greaterThanOrEqual", 7}, {"lessThanOrEqual", 8}};

// The length is tested first because text.size() - n would wrap around for a text shorter than the
// suffix. Comparing just the end accepts relationship types whatever namespace they start with, as
// the transitional and strict forms of Office Open XML differ there.
bool EndsWith(const std::string& text, const char* suffix) {
  size_t n = std::strlen(suffix);
  return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// The workbook's stylesheet part, found as the workbook reader finds it.
std::string StylesPart(const CPackage& package) {
  // Two steps: the package's own relationships lead to the workbook part, and that part's
  // relationships lead to the stylesheet.
  for (const CRelationship& document : package.Relationships(""))
    if (EndsWith(document.type, "/officeDocument") && !document.external)
      for (const CRelationship& relationship : package.Relationships(document.target))
        if (EndsWith(relationship.type, "/styles") && package.Has(relationship.target)) return relationship.target;
  // Empty means that no stylesheet was found, and Read then skips the styles.
  return {};
}

CDxf ReadDxf(const CXmlPart& part, pugi::xml_node dxf, const CColorResolver& colors) {
  CDxf result;
  if (pugi::xml_node font = ChildNamed(dxf, "font")) {
    // The font is read over a default one, so its values alone do not show what the XML named. The
    // field flags do, and just the flagged properties are copied; the others stay unset.
    CRunFont read = CStyleReader::ReadFont(part, font, colors, CFont{});
    if (read.fields & CRunFont::kBold) result.bold = read.font.bold;
    if (read.fields & CRunFont::kItalic) result.italic = read.font.italic;
    if (read.fields & CRunFont::kStrike) result.strikethrough = read.font.strikethrough;
    if (read.fields & CRunFont::kUnderline) result.underline = read.font.underline;
    if (read.fields & CRunFont::kColor) result.fontColor = read.font.color;
    if (read.fields & CRunFont::kName) result.fontName = read.font.name;
    if (read.fields & CRunFont::kSize) result.fontSize = read.font.size;
  }
  if (pugi::xml_node pattern = ChildNamed(ChildNamed(dxf, "fill"), "patternFill")) {
    pugi::xml_node fgColor = ChildNamed(pattern, "fgColor"), bgColor = ChildNamed(pattern, "bgColor");
    CFill fill;
    // A style's fill without a pattern type is solid; its colour is the background
    // colour, which producers also give as the foreground.
    fill.pattern = pattern.attribute("patternType") ? CStyleReader::ReadPattern(part, pattern) : xlPatternSolid;
    // A solid fill takes bgColor and falls back to fgColor: with a red bgColor and a white fgColor
    // it becomes red. In other patterns bgColor is the ground and fgColor colours the pattern
    // itself.
    if (fill.pattern == xlPatternSolid) {
      fill.color = CStyleReader::ReadColor(bgColor ? bgColor : fgColor, colors, true);
    } else if (fill.pattern != xlPatternNone) {
      fill.color = CStyleReader::ReadColor(bgColor, colors, true);
      fill.patternColor = CStyleReader::ReadColor(fgColor, colors, false);
    }
    // An empty patternFill would otherwise count as a solid fill, since a missing pattern type is
    // read as solid above. An explicit "none" is still stored, as a fill without a pattern.
    if (fgColor || bgColor || pattern.attribute("patternType")) result.fill = fill;
  }
  if (pugi::xml_node border = ChildNamed(dxf, "border")) {
    // Left and right may also be named start and end. Top and bottom have no second name, so
    // theirs is passed twice.
    auto side = [&](const char* name, const char* alternative, std::optional<CBorderLine>& line) {
      pugi::xml_node node = ChildNamed(border, name);
      if (!node) node = ChildNamed(border, alternative);
      // A side named without a style is not set; "none" sets no line.
      if (node && node.attribute("style")) line = CStyleReader::ReadBorderLine(part, node, colors);
    };
    side("left", "start", result.left);
    side("right", "end", result.right);
    side("top", "top", result.top);
    side("bottom", "bottom", result.bottom);
  }
  return result;
}

void Report(const CWorksheet& sheet, const std::string& what) {
  std::fprintf(stderr, "gridmere excel: '%s': %s; the conditional format is left out\n", ToUtf8(sheet.Workbook().FullName()).c_str(), what.c_str());
}

}  // namespace

// Row and column are minimised separately, so the result need not lie in one of the areas: B5 and
// D2 give B2. Without areas the result would stay at the kMaxRows and kMaxColumns start values;
// Read keeps no rule with an empty list.
CellRef CFormatRule::TopLeft() const {
  CellRef top{kMaxRows, kMaxColumns};
  for (const RangeRef& area : areas) {
    top.row = std::min(top.row, area.first.row);
    top.col = std::min(top.col, area.first.col);
  }
  return top;
}

// The result is never null: a sheet that is not a worksheet, or has no part in the package, gets
// an empty set.
std::shared_ptr<const CConditionalFormats> CConditionalFormats::Read(const CWorksheet& sheet) {
  auto formats = std::make_shared<CConditionalFormats>();
  const CPackage& package = sheet.Workbook().Package();
  if (!sheet.IsWorksheet() || sheet.PartName().empty() || !package.Has(sheet.PartName())) return formats;
  // Most sheets have none: their part is not parsed again.
  if (package.Part(sheet.PartName()).find("conditionalFormatting") == std::string::npos) return formats;
  const CColorResolver& colors = sheet.Workbook().Styles().Colors();

  try {
    if (std::string styles = StylesPart(package); !styles.empty()) {
      CXmlPart part(package, styles);
      // Each dxf element is added, even one that sets nothing, because dxfId refers to a style by
      // its position in this list.
      for (pugi::xml_node dxf : ChildNamed(part.Root(), "dxfs").children())
        if (IsNamed(dxf, "dxf")) formats->m_dxfs.push_back(ReadDxf(part, dxf, colors));
    }
  } catch (const CXlError& error) {
    // Without their styles the rules still count; they set nothing.
    Report(sheet, error.what());
    formats->m_dxfs.clear();
  }

  CXmlPart part(package, sheet.PartName());
  for (pugi::xml_node block : part.Root().children()) {
    if (!IsNamed(block, "conditionalFormatting")) continue;
    std::u16string sqref = XmlText(block.attribute("sqref").value());
    std::optional<std::vector<RangeRef>> areas = CAddress::ParseList(sqref, u' ');
    if (!areas || areas->empty()) {
      Report(sheet, part.Where(block) + ": the range '" + ToUtf8(sqref) + "' is not a reference");
      continue;
    }
    for (pugi::xml_node rule : block.children()) {
      if (!IsNamed(rule, "cfRule")) continue;
      try {
        // A rule joins the list after its last check, so one that fails halfway leaves nothing
        // behind and the next is still read.
        CFormatRule read;
        read.areas = *areas;
        std::string type = rule.attribute("type").value();
        if (!Lookup(kTypes, type, read.type)) part.Fail(rule, "unknown rule type '" + type + "'");
        if (read.type == xlCellValue) {
          std::string op = rule.attribute("operator").value();
          if (!Lookup(kOperators, op, read.op)) part.Fail(rule, "unknown operator '" + op + "'");
        }
        // A rule without a priority gets 0 and so sorts ahead of one with priority 1.
        read.priority = rule.attribute("priority").as_int(0);
        read.stopIfTrue = rule.attribute("stopIfTrue").as_bool(false);
        if (pugi::xml_attribute dxf = rule.attribute("dxfId")) {
          // dxfId counts from 0: with three styles, 0 to 2 are accepted and 3 drops the rule.
          long long index = dxf.as_llong(-1);
          if (index < 0 || static_cast<size_t>(index) >= formats->m_dxfs.size())
            part.Fail(rule, std::string("style ") + dxf.value() + " is not defined");
          read.dxf = static_cast<size_t>(index);
        }
        for (pugi::xml_node formula : rule.children())
          if (IsNamed(formula, "formula")) read.formulas.push_back(XmlText(formula.child_value()));
        // "between" and "notBetween" (1 and 2) need a lower and an upper formula, the other
        // operators one. Formulas beyond that are kept, not refused.
        if (read.type == xlCellValue && read.formulas.size() < (read.op <= 2 ? 2u : 1u))
          part.Fail(rule, "the rule lacks a formula");
        formats->m_rules.push_back(std::move(read));
      } catch (const CXlError& error) {
        Report(sheet, error.what());
      }
    }
  }
  // The sort is stable so that rules of equal priority keep their order in the file.
  std::stable_sort(formats->m_rules.begin(), formats->m_rules.end(),
                   [](const CFormatRule& a, const CFormatRule& b) { return a.priority < b.priority; });
  return formats;
}

// Returns indexes into Rules(), ascending and thus by priority, each once however many areas it
// meets.
std::vector<size_t> CConditionalFormats::RulesFor(const std::vector<RangeRef>& areas) const {
  std::vector<size_t> found;
  for (size_t i = 0; i < m_rules.size(); ++i) {
    bool meets = false;
    // Two ranges meet when they overlap in both rows and columns, with the last row and column
    // included: A1:B2 and B2:C3 share B2 and meet, while A1:B2 and C1:D2 fail on the columns.
    for (const RangeRef& ruleArea : m_rules[i].areas)
      for (const RangeRef& area : areas)
        meets = meets || (ruleArea.first.row <= area.last.row && area.first.row <= ruleArea.last.row &&
                          ruleArea.first.col <= area.last.col && area.first.col <= ruleArea.last.col);
    if (meets) found.push_back(i);
  }
  return found;
}

}  // namespace gm::xl
