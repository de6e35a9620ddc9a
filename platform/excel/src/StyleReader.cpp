/*
 * Fills a CStyleTable from the workbook's styles part and translates between the file's style
 * names and Excel's constants. Read works in an order that later steps need: the palette before
 * any colour is resolved, then fonts, fills and borders before the cell formats, whose indexes are
 * checked against the counts of those lists. Each of the four lists ends up with at least one
 * entry, so index 0 is valid even when the file leaves a list out. The name tables serve reading
 * and naming alike, and ReadFont is also used for the runs of rich text.
 */
#include "StyleReader.h"

#include "NameTable.h"

#include <charconv>

namespace gm::xl {
namespace {

// Lookup goes from name to constant and NameOf from constant to name over this one table, so a new
// pair takes effect in both directions.
constexpr NameValue kPatterns[] = {
    {"none", xlPatternNone},           {"solid", xlPatternSolid},
    {"mediumGray", xlPatternGray50},   {"darkGray", xlPatternGray75},
    {"lightGray", xlPatternGray25},    {"darkHorizontal", xlPatternHorizontal},
    {"darkVertical", xlPatternVertical}, {"darkDown", xlPatternDown},
    {"darkUp", xlPatternUp},           {"darkGrid", xlPatternChecker},
    {"darkTrellis", xlPatternSemiGray75}, {"lightHorizontal", xlPatternLightHorizontal},
    {"lightVertical", xlPatternLightVertical}, {"lightDown", xlPatternLightDown},
    {"lightUp", xlPatternLightUp},     {"lightGrid", xlPatternGrid},
    {"lightTrellis", xlPatternCrissCross}, {"gray125", xlPatternGray16},
    {"gray0625", xlPatternGray8}};

// Border styles of the file as Excel's line style and weight.
struct BorderStyle {
  const char* name;
  int32_t lineStyle;
  int32_t weight;
};
// Order matters here: BorderStyleName falls back to the first entry with the wanted line style, so
// the plain name of each style must stand before its heavier or lighter forms. No pair of line
// style and weight occurs twice, so an exact match is unambiguous.
constexpr BorderStyle kBorderStyles[] = {
    {"thin", xlContinuous, xlThin},        {"medium", xlContinuous, xlMedium},
    {"dashed", xlDash, xlThin},            {"dotted", xlDot, xlThin},
    {"thick", xlContinuous, xlThick},      {"double", xlDouble, xlThick},
    {"hair", xlContinuous, xlHairline},    {"mediumDashed", xlDash, xlMedium},
    {"dashDot", xlDashDot, xlThin},        {"mediumDashDot", xlDashDot, xlMedium},
    {"dashDotDot", xlDashDotDot, xlThin},  {"mediumDashDotDot", xlDashDotDot, xlMedium},
    {"slantDashDot", xlSlantDashDot, xlMedium}};

constexpr NameValue kHorizontal[] = {{"general", xlHAlignGeneral}, {"left", xlHAlignLeft},
                                     {"center", xlHAlignCenter},   {"right", xlHAlignRight},
                                     {"fill", xlHAlignFill},       {"justify", xlHAlignJustify},
                                     {"centerContinuous", xlHAlignCenterAcrossSelection},
                                     {"distributed", xlHAlignDistributed}};
constexpr NameValue kVertical[] = {{"top", xlVAlignTop},         {"center", xlVAlignCenter}, {"bottom", xlVAlignBottom},
                                   {"justify", xlVAlignJustify}, {"distributed", xlVAlignDistributed}};
constexpr NameValue kUnderline[] = {{"single", xlUnderlineStyleSingle},
                                    {"double", xlUnderlineStyleDouble},
                                    {"singleAccounting", xlUnderlineStyleSingleAccounting},
                                    {"doubleAccounting", xlUnderlineStyleDoubleAccounting},
                                    {"none", xlUnderlineStyleNone}};

// An on/off element: present means on unless its val says otherwise.
bool Flag(pugi::xml_node node) {
  pugi::xml_attribute val = node.attribute("val");
  // <b/> is on, <b val="0"/> is off.
  if (!val) return true;
  std::string v = val.value();
  return v != "0" && v != "false";
}

// A missing attribute gives 0 without a test against limit, which is why the lists must not be
// empty. "-1" is refused since the parse is unsigned, and a number too large for 64 bits fails as
// not a number. The test against limit comes before the cast to 32 bits.
uint32_t Index(const CXmlPart& part, pugi::xml_node node, const char* attribute, size_t limit, const char* what) {
  pugi::xml_attribute a = node.attribute(attribute);
  if (!a) return 0;
  unsigned long long value = 0;
  std::string text = a.value();
  auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size())
    part.Fail(node, std::string(attribute) + " '" + text + "' is not a number");
  if (value >= limit) part.Fail(node, std::string(what) + " " + text + " is not defined");
  return static_cast<uint32_t>(value);
}

}  // namespace

// A missing line, an empty style and "none" all give the default border line, and a colour given
// with them is not read.
CBorderLine CStyleReader::ReadBorderLine(const CXmlPart& part, pugi::xml_node line, const CColorResolver& colors) {
  CBorderLine result;
  if (!line) return result;
  std::string style = line.attribute("style").value();
  if (style.empty() || style == "none") return result;
  bool known = false;
  for (const auto& entry : kBorderStyles)
    if (style == entry.name) {
      result.lineStyle = entry.lineStyle;
      result.weight = entry.weight;
      known = true;
    }
  if (!known) part.Fail(line, "unknown border style '" + style + "'");
  // Resolved as a foreground colour, which decides what an automatic or missing colour becomes.
  result.color = CStyleReader::ReadColor(ChildNamed(line, "color"), colors, false);
  return result;
}

int32_t CStyleReader::ReadPattern(const CXmlPart& part, pugi::xml_node pattern) {
  // A missing element or patternType means no pattern; only a name that is present and unknown is
  // refused.
  int32_t result = xlPatternNone;
  std::string type = pattern.attribute("patternType").value();
  if (!type.empty() && !Lookup(kPatterns, type.c_str(), result)) part.Fail(pattern, "unknown fill pattern '" + type + "'");
  return result;
}

namespace {

CFill ReadFill(const CXmlPart& part, pugi::xml_node fill, const CColorResolver& colors) {
  CFill result;
  // These automatic colours stay wherever the file gives none that applies. A null node passes
  // straight through both branches, which is how Read makes its default fill.
  result.color = colors.Resolve({}, true);
  result.patternColor = colors.Resolve({}, false);
  if (pugi::xml_node pattern = ChildNamed(fill, "patternFill")) {
    result.pattern = CStyleReader::ReadPattern(part, pattern);
    CColor foreground = CStyleReader::ReadColor(ChildNamed(pattern, "fgColor"), colors, false);
    CColor background = CStyleReader::ReadColor(ChildNamed(pattern, "bgColor"), colors, true);
    // A solid fill paints its foreground; a pattern draws the foreground over the background.
    if (result.pattern == xlPatternSolid) {
      // patternColor stays automatic, and the bgColor of a solid fill is dropped. With no pattern
      // at all, both colours of the file are dropped.
      result.color = foreground;
    } else if (result.pattern != xlPatternNone) {
      result.color = background;
      result.patternColor = foreground;
    }
  } else if (pugi::xml_node gradient = ChildNamed(fill, "gradientFill")) {
    // The model keeps two colours of a gradient, the first stop's and the last stop's. Red, white
    // and blue stops become red and blue; a single stop fills both; with no stops the automatic
    // colours stay.
    result.pattern = std::string(gradient.attribute("type").value()) == "path" ? xlPatternRectangularGradient : xlPatternLinearGradient;
    bool first = true;
    for (pugi::xml_node stop : gradient.children()) {
      if (!IsNamed(stop, "stop")) continue;
      CColor color = CStyleReader::ReadColor(ChildNamed(stop, "color"), colors, false);
      if (first) result.color = color;
      result.patternColor = color;
      first = false;
    }
  }
  return result;
}

CAlignment ReadAlignment(const CXmlPart& part, pugi::xml_node node) {
  CAlignment result;
  if (!node) return result;
  // Lookup writes into the result only through this test, so an absent attribute leaves the
  // default alignment.
  if (pugi::xml_attribute a = node.attribute("horizontal"); a && !Lookup(kHorizontal, a.value(), result.horizontal))
    part.Fail(node, std::string("unknown horizontal alignment '") + a.value() + "'");
  if (pugi::xml_attribute a = node.attribute("vertical"); a && !Lookup(kVertical, a.value(), result.vertical))
    part.Fail(node, std::string("unknown vertical alignment '") + a.value() + "'");
  // The file's single range of 0 to 180 becomes a signed angle: 45 stays 45, while 135 becomes 90
  // - 135 = -45. The values 0, 90, 180 and 255 become named constants instead, so they are tested
  // before the general case.
  int rotation = node.attribute("textRotation").as_int(0);
  if (rotation < 0 || (rotation > 180 && rotation != 255)) part.Fail(node, "text rotation " + std::to_string(rotation) + " is outside 0 to 180");
  // 1 to 90 turn the text up, 91 to 180 down by (rotation - 90) degrees, 255 stacks it.
  if (rotation == 0) result.orientation = xlHorizontal;
  else if (rotation == 90) result.orientation = xlUpward;
  else if (rotation == 180) result.orientation = xlDownward;
  else if (rotation == 255) result.orientation = xlVertical;
  else result.orientation = rotation < 90 ? rotation : 90 - rotation;
  result.indent = node.attribute("indent").as_int(0);
  if (result.indent < 0 || result.indent > 250) part.Fail(node, "indent " + std::to_string(result.indent) + " is outside 0 to 250");
  result.wrap = node.attribute("wrapText").as_bool(false);
  result.shrink = node.attribute("shrinkToFit").as_bool(false);
  return result;
}

// More entries than Excel holds are damage, refused before they are read.
void CheckCount(const CXmlPart& part, pugi::xml_node list, const char* entry, const char* what) {
  // The name is tested before the count goes up, so other children are not counted. Exactly
  // kMaxCellFormats entries pass and the next one fails; the same limit serves fonts and cell
  // formats.
  size_t count = 0;
  for (pugi::xml_node child : list.children())
    if (IsNamed(child, entry) && ++count > kMaxCellFormats)
      part.Fail(list, std::string("more than ") + std::to_string(kMaxCellFormats) + " " + what + ", more than Excel holds");
}

// Serves both the style formats and the cell formats. Entries keep the order of the file, because
// other elements refer to them by position. The table's fonts, fills and borders must be complete
// before the call.
std::vector<CCellFormat> ReadFormats(const CXmlPart& part, pugi::xml_node list, const CStyleTable& table) {
  CheckCount(part, list, "xf", "cell formats");
  std::vector<CCellFormat> formats;
  for (pugi::xml_node xf : list.children()) {
    if (!IsNamed(xf, "xf")) continue;
    CCellFormat format;
    format.font = Index(part, xf, "fontId", table.FontCount(), "font");
    format.fill = Index(part, xf, "fillId", table.FillCount(), "fill");
    format.border = Index(part, xf, "borderId", table.BorderCount(), "border");
    // Kept without a check against the numFmts list, since built-in number formats are used by id
    // without being listed there.
    format.numberFormat = xf.attribute("numFmtId").as_uint(0);
    format.alignment = ReadAlignment(part, ChildNamed(xf, "alignment"));
    if (pugi::xml_node protection = ChildNamed(xf, "protection")) {
      // A protection element that does not mention locked still means locked.
      format.locked = protection.attribute("locked").as_bool(true);
      format.formulaHidden = protection.attribute("hidden").as_bool(false);
    }
    formats.push_back(format);
  }
  return formats;
}

}  // namespace

// These four functions read the tables in the opposite direction from the parser.
const char* CStyleReader::PatternName(int32_t pattern) { return NameOf(kPatterns, pattern); }
const char* CStyleReader::HorizontalName(int32_t alignment) { return NameOf(kHorizontal, alignment); }
const char* CStyleReader::VerticalName(int32_t alignment) { return NameOf(kVertical, alignment); }
const char* CStyleReader::UnderlineName(int32_t underline) { return NameOf(kUnderline, underline); }

// No line gives a null pointer, which the caller must expect. A dotted line with a thick weight
// has no entry of its own and becomes "dotted"; a line style missing from the table becomes
// "thin".
const char* CStyleReader::BorderStyleName(int32_t lineStyle, int32_t weight) {
  if (lineStyle == xlLineStyleNone) return nullptr;
  for (const auto& entry : kBorderStyles)
    if (entry.lineStyle == lineStyle && entry.weight == weight) return entry.name;
  // A weight the style has no name for: the style's first name (double lines have one weight).
  for (const auto& entry : kBorderStyles)
    if (entry.lineStyle == lineStyle) return entry.name;
  return "thin";
}

CColor CStyleReader::ReadColor(pugi::xml_node color, const CColorResolver& colors, bool background) {
  CColorResolver::Spec spec;
  if (color) {
    spec.automatic = color.attribute("auto").as_bool(false);
    // -1 marks an absent index or theme, since 0 is a valid value for both.
    spec.indexed = color.attribute("indexed").as_int(-1);
    spec.theme = color.attribute("theme").as_int(-1);
    spec.tint = color.attribute("tint").as_double(0);
    spec.argb = color.attribute("rgb").value();
    // Automatic wins over whatever else the element says, so the other fields are set back to
    // absent.
    if (spec.automatic) spec = {true, -1, -1, 0, {}};
  }
  // A null element arrives here with an untouched spec, and background then chooses which default
  // colour is meant.
  return colors.Resolve(spec, background);
}

// The fields mask records which properties the element set itself, so that a caller can tell them
// from those taken over from defaults. The colour of defaults is not taken over; it starts as the
// automatic one. If an element is repeated, the last one counts.
CRunFont CStyleReader::ReadFont(const CXmlPart& part, pugi::xml_node font, const CColorResolver& colors, const CFont& defaults) {
  CRunFont result;
  result.font = defaults;
  result.font.color = colors.Resolve({}, false);
  for (pugi::xml_node field : font.children()) {
    if (field.type() != pugi::node_element) continue;
    // Cell fonts call the element <name>, rich text runs call it <rFont>.
    if (IsNamed(field, "name") || IsNamed(field, "rFont")) {
      result.font.name = XmlText(field.attribute("val").value());
      result.fields |= CRunFont::kName;
    } else if (IsNamed(field, "sz")) {
      result.font.size = field.attribute("val").as_double(0);
      // Written as a negated range so that a NaN fails too. A missing val reads as 0 and is
      // refused.
      if (!(result.font.size >= 1 && result.font.size <= 409)) part.Fail(field, std::string("font size '") + field.attribute("val").value() + "' is outside 1 to 409");
      result.fields |= CRunFont::kSize;
    } else if (IsNamed(field, "b")) {
      result.font.bold = Flag(field);
      result.fields |= CRunFont::kBold;
    } else if (IsNamed(field, "i")) {
      result.font.italic = Flag(field);
      result.fields |= CRunFont::kItalic;
    } else if (IsNamed(field, "strike")) {
      result.font.strikethrough = Flag(field);
      result.fields |= CRunFont::kStrike;
    } else if (IsNamed(field, "u")) {
      pugi::xml_attribute val = field.attribute("val");
      // <u/> without a val means a single underline.
      result.font.underline = xlUnderlineStyleSingle;
      if (val && !Lookup(kUnderline, val.value(), result.font.underline)) part.Fail(field, std::string("unknown underline '") + val.value() + "'");
      result.fields |= CRunFont::kUnderline;
    } else if (IsNamed(field, "vertAlign")) {
      std::string val = field.attribute("val").value();
      // Any other value, such as "baseline", clears both flags, and the mask still records that
      // the position was given.
      result.font.superscript = val == "superscript";
      result.font.subscript = val == "subscript";
      result.fields |= CRunFont::kScript;
    } else if (IsNamed(field, "color")) {
      result.font.color = CStyleReader::ReadColor(field, colors, false);
      result.fields |= CRunFont::kColor;
    }
  }
  return result;
}

void CStyleReader::Read(const CXmlPart& part, CStyleTable& table) {
  pugi::xml_node root = part.Root();
  if (!IsNamed(root, "styleSheet")) part.Fail(root, std::string("the root element is <") + root.name() + ">, not <styleSheet>");
  // Comes after the root test, so a part of the wrong kind leaves the table as it was.
  table.Clear();
  // The palette must be set before the fonts, fills and borders, because their colours are
  // resolved as they are read. An entry's position in the list is its colour index.
  if (pugi::xml_node indexed = ChildNamed(ChildNamed(root, "colors"), "indexedColors")) {
    std::vector<uint32_t> palette;
    for (pugi::xml_node entry : indexed.children()) {
      if (!IsNamed(entry, "rgbColor")) continue;
      uint32_t rgb = 0;
      if (!CColorResolver::ParseArgb(entry.attribute("rgb").value(), rgb)) part.Fail(entry, std::string("colour '") + entry.attribute("rgb").value() + "' is not ARGB");
      palette.push_back(rgb);
    }
    table.Colors().SetIndexedColors(palette);
  }
  for (pugi::xml_node format : ChildNamed(root, "numFmts").children())
    if (IsNamed(format, "numFmt"))
      table.SetNumberFormatCode(format.attribute("numFmtId").as_uint(), XmlText(format.attribute("formatCode").value()));

  // Fonts that leave out a name or size take the first font's.
  CFont defaults;
  CheckCount(part, ChildNamed(root, "fonts"), "font", "fonts");
  for (pugi::xml_node font : ChildNamed(root, "fonts").children()) {
    if (!IsNamed(font, "font")) continue;
    CFont read = ReadFont(part, font, table.Colors(), defaults).font;
    if (table.FontCount() == 0) defaults = read;
    table.AddFont(read);
  }
  // Gives index 0 something to point to, as formats without a fontId use font 0. Fills and borders
  // are treated the same way below.
  if (table.FontCount() == 0) table.AddFont(defaults);
  for (pugi::xml_node fill : ChildNamed(root, "fills").children())
    if (IsNamed(fill, "fill")) table.AddFill(ReadFill(part, fill, table.Colors()));
  if (table.FillCount() == 0) table.AddFill(ReadFill(part, {}, table.Colors()));
  for (pugi::xml_node border : ChildNamed(root, "borders").children()) {
    if (!IsNamed(border, "border")) continue;
    CBorder result;
    // Some files name the sides "start" and "end" instead of "left" and "right". If neither is
    // there, the null node gives no line.
    result.left = CStyleReader::ReadBorderLine(part, ChildNamed(border, "left") ? ChildNamed(border, "left") : ChildNamed(border, "start"), table.Colors());
    result.right = CStyleReader::ReadBorderLine(part, ChildNamed(border, "right") ? ChildNamed(border, "right") : ChildNamed(border, "end"), table.Colors());
    result.top = CStyleReader::ReadBorderLine(part, ChildNamed(border, "top"), table.Colors());
    result.bottom = CStyleReader::ReadBorderLine(part, ChildNamed(border, "bottom"), table.Colors());
    // One <diagonal> element describes both directions, and the two flags on <border> say which of
    // them are drawn. Without a flag the line is still checked but not kept.
    CBorderLine diagonal = CStyleReader::ReadBorderLine(part, ChildNamed(border, "diagonal"), table.Colors());
    if (border.attribute("diagonalDown").as_bool(false)) result.diagonalDown = diagonal;
    if (border.attribute("diagonalUp").as_bool(false)) result.diagonalUp = diagonal;
    table.AddBorder(result);
  }
  if (table.BorderCount() == 0) table.AddBorder(CBorder{});

  // The style formats do not go into the table. They are kept here for the fallback format and for
  // finding the Normal font.
  std::vector<CCellFormat> styleFormats = ReadFormats(part, ChildNamed(root, "cellStyleXfs"), table);
  for (const CCellFormat& format : ReadFormats(part, ChildNamed(root, "cellXfs"), table)) table.AddFormat(format);
  // Keeps format 0 defined when the file lists no cell formats: the first style format stands in,
  // or a default one.
  if (table.FormatCount() == 0) table.AddFormat(styleFormats.empty() ? CCellFormat{} : styleFormats.front());

  // The Normal style (built-in style 0) gives the standard font.
  uint32_t normal = styleFormats.empty() ? 0 : styleFormats.front().font;
  for (pugi::xml_node style : ChildNamed(root, "cellStyles").children()) {
    if (!IsNamed(style, "cellStyle") || style.attribute("builtinId").as_int(-1) != 0) continue;
    uint32_t xf = style.attribute("xfId").as_uint(0);
    if (xf < styleFormats.size()) normal = styleFormats[xf].font;
  }
  table.SetNormalFont(normal);
}

}  // namespace gm::xl
