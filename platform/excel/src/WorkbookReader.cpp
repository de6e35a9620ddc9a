/*
 * Fills an empty workbook model from its package, starting at the package's root relationships,
 * which name the workbook part. Theme, styles and shared strings come first because later steps
 * use them, then all sheets are created as shells, then the defined names are checked against the
 * sheet count, and last the cells of each worksheet are read. Structural faults end the reading
 * with an exception, so a model is complete when Read returns normally.
 */
#include "WorkbookReader.h"

#include "SheetReader.h"
#include "StyleReader.h"
#include "XmlPart.h"

#include <gm/TextMeasure.h>
#include <gm/xl/XlError.h>

#include <cmath>
#include <cstring>

namespace gm::xl {
namespace {

// Compares just the end of the type, because the transitional and strict variants of the format
// put different addresses before the same last word.
bool HasType(const CRelationship& relationship, const char* suffix) {
  size_t n = std::strlen(suffix);
  return relationship.type.size() >= n && relationship.type.compare(relationship.type.size() - n, n, suffix) == 0;
}

void ReadTheme(const CPackage& package, const std::string& name, CColorResolver& colors) {
  CXmlPart part(package, name);
  pugi::xml_node scheme = ChildNamed(ChildNamed(part.Root(), "themeElements"), "clrScheme");
  if (!scheme) return;
  static const char* const kNames[12] = {"dk1",     "lt1",     "dk2",     "lt2",     "accent1", "accent2",
                                         "accent3", "accent4", "accent5", "accent6", "hlink",   "folHlink"};
  // Starts from the colours already in the resolver, so a theme entry that is absent or has no
  // value keeps its present colour.
  std::array<uint32_t, 12> colorsRead = colors.ThemeColors();
  for (int i = 0; i < 12; ++i) {
    pugi::xml_node entry = ChildNamed(scheme, kNames[i]);
    pugi::xml_node srgb = ChildNamed(entry, "srgbClr"), sys = ChildNamed(entry, "sysClr");
    // A system colour is taken from lastClr, the value its writer recorded, rather than from the
    // running system.
    const char* value = srgb ? srgb.attribute("val").value() : sys ? sys.attribute("lastClr").value() : "";
    uint32_t rgb = 0;
    if (*value && !CColorResolver::ParseArgb(value, rgb)) part.Fail(srgb ? srgb : sys, std::string("colour '") + value + "' is not RGB");
    if (*value) colorsRead[static_cast<size_t>(i)] = rgb;
  }
  colors.SetThemeColors(colorsRead);
}

}  // namespace

void CWorkbookReader::Read(CWorkbook& workbook) {
  const CPackage& package = workbook.m_package;
  if (!package.Has("[Content_Types].xml")) throw CXlError("[Content_Types].xml: the part is missing");
  for (const CRelationship& relationship : package.Relationships(""))
    if (HasType(relationship, "/officeDocument") && !relationship.external) workbook.m_workbookPart = relationship.target;
  if (workbook.m_workbookPart.empty()) throw CXlError("_rels/.rels: no relationship names the workbook part");

  CXmlPart part(package, workbook.m_workbookPart);
  pugi::xml_node root = part.Root();
  if (!IsNamed(root, "workbook")) part.Fail(root, std::string("the root element is <") + root.name() + ">, not <workbook>");
  workbook.m_date1904 = ChildNamed(root, "workbookPr").attribute("date1904").as_bool(false);
  std::vector<CRelationship> relationships = package.Relationships(workbook.m_workbookPart);

  // The three passes fix the order whatever the order of the relationships: the theme sets the
  // colours in the style table, and the shared strings are read with the finished styles.
  CStyleTable& styles = workbook.m_styles;
  for (const CRelationship& relationship : relationships)
    if (HasType(relationship, "/theme") && package.Has(relationship.target)) ReadTheme(package, relationship.target, styles.Colors());
  for (const CRelationship& relationship : relationships)
    if (HasType(relationship, "/styles")) CStyleReader::Read(CXmlPart(package, relationship.target), styles);
  for (const CRelationship& relationship : relationships) {
    if (!HasType(relationship, "/sharedStrings")) continue;
    CXmlPart strings(package, relationship.target);
    for (pugi::xml_node si : strings.Root().children())
      if (IsNamed(si, "si")) workbook.m_strings.push_back(CSheetReader::ReadRichString(strings, si, workbook.m_runFonts, styles, workbook.m_repairs));
  }

  const CFont& normal = styles.NormalFont();
  // At least 1, because column widths are divided by this value when they are written.
  workbook.m_maxDigitWidth = std::max(1, MaxDigitWidthPixels(normal.name, normal.size));
  // Excel's standard row: the font's height in whole pixels and a pixel above and below.
  double linePixels = FontLineHeightPoints(normal.name, normal.size) * 96.0 / 72.0;
  // A line of 17.2 pixels rounds up to 18, plus 2 makes 20 pixels, or 15 points. The tiny
  // subtraction keeps a height of 18 with rounding noise from becoming 19.
  workbook.m_fontRowHeight = (std::ceil(linePixels - 1e-9) + 2) * 0.75;

  // Cells are not read here: every sheet must exist first, so that the active tab and the sheet
  // numbers of defined names can be checked against the full list.
  for (pugi::xml_node sheet : ChildNamed(root, "sheets").children()) {
    if (!IsNamed(sheet, "sheet")) continue;
    std::string id = RelationshipId(sheet);
    const CRelationship* target = nullptr;
    for (const CRelationship& relationship : relationships)
      if (relationship.id == id && !relationship.external) target = &relationship;
    if (!target) part.Fail(sheet, "sheet '" + std::string(sheet.attribute("name").value()) + "' names no part");
    auto worksheet = std::make_unique<CWorksheet>(workbook, XmlText(sheet.attribute("name").value()));
    std::string state = sheet.attribute("state").value();
    worksheet->m_visibility = state == "hidden" ? xlSheetHidden : state == "veryHidden" ? xlSheetVeryHidden : xlSheetVisible;
    worksheet->m_partName = target->target;
    // Sheets of other kinds stay in the list to keep positions right, but their content is not
    // read below.
    worksheet->m_isWorksheet = HasType(*target, "/worksheet");
    workbook.m_sheets.push_back(std::move(worksheet));
  }
  if (workbook.m_sheets.empty()) part.Fail(root, "the workbook has no sheet");
  size_t activeTab = ChildNamed(ChildNamed(root, "bookViews"), "workbookView").attribute("activeTab").as_uint(0);
  // A tab number beyond the last sheet falls back to the first sheet.
  workbook.m_activeSheet = activeTab < workbook.m_sheets.size() ? activeTab : 0;

  for (pugi::xml_node name : ChildNamed(root, "definedNames").children()) {
    if (!IsNamed(name, "definedName")) continue;
    CDefinedName defined;
    defined.name = XmlText(name.attribute("name").value());
    defined.formula = XmlText(name.child_value());
    defined.hidden = name.attribute("hidden").as_bool(false);
    // localSheetId is the zero-based position in the sheet list. Without it the name keeps the
    // default sheet value of CDefinedName.
    if (pugi::xml_attribute local = name.attribute("localSheetId")) {
      defined.sheet = local.as_int(-1);
      if (defined.sheet < 0 || static_cast<size_t>(defined.sheet) >= workbook.m_sheets.size())
        part.Fail(name, std::string("name '") + name.attribute("name").value() + "' belongs to sheet " + local.value() + ", which does not exist");
    }
    workbook.m_names.push_back(std::move(defined));
  }

  for (auto& sheet : workbook.m_sheets)
    if (sheet->IsWorksheet()) CSheetReader::Read(CXmlPart(package, sheet->m_partName), workbook, *sheet);
}

}  // namespace gm::xl
