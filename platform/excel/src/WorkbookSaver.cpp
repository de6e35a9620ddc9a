/*
 * Produces the package to be written by copying the one that was read and rewriting just the parts
 * that edits touched, so unrelated parts keep their bytes. Build is the driver: it extends the
 * stylesheet, rewrites or creates worksheet parts, then updates the workbook part, the calculation
 * chain and the recalculation flag. The helpers share no XML trees: each loads a part by name,
 * edits it and stores it back in the package, so a change must be stored before another helper
 * loads the same part. Content types and relationships have to follow each part that is added or
 * removed.
 */
#include "WorkbookSaver.h"

#include "StyleReader.h"
#include "XmlPart.h"

#include <gm/Utf.h>
#include <gm/xl/XlError.h>

#include <charconv>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

namespace gm::xl {
namespace {

// pugixml's default options drop whitespace-only text, the declaration, processing instructions
// and comments. They are kept here so that a part which is loaded and stored again loses none of
// them.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration |
                                   pugi::parse_pi | pugi::parse_comments;

// The returned document owns the tree, so node handles taken from it are valid only as long as the
// document lives.
pugi::xml_document Load(const CPackage& package, const std::string& name) {
  pugi::xml_document document;
  const std::string& bytes = package.Part(name);
  if (!document.load_buffer(bytes.data(), bytes.size(), kParseOptions)) throw CXlError(name + ": the part cannot be parsed again");
  return document;
}

std::string Serialize(const pugi::xml_document& document) {
  std::ostringstream out;
  // Raw format adds no indentation, which could otherwise turn into text. pugixml writes a
  // declaration of its own when the document has none, as with a newly made note drawing.
  document.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

// Text for the file: control characters and text that looks like an escape are escaped
// as _xHHHH_, which XML itself cannot carry.
std::string FileText(std::u16string_view text) {
  std::u16string escaped;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    // Escaping the underscore is enough: "_x0041_" is written as "_x005F_x0041_" and reads back as
    // typed instead of as "A". The four characters between are not checked for being hex digits,
    // so "_xylem_" is escaped as well, which is harmless because it decodes to the same text.
    bool lookalike = c == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_';
    // Tab and newline pass through unchanged. A carriage return is escaped as _x000D_, since an
    // XML parser would turn a plain one into a newline.
    if ((c < 0x20 && c != u'\t' && c != u'\n') || c == 0xFFFE || c == 0xFFFF || lookalike) {
      static const char16_t* hex = u"0123456789ABCDEF";
      escaped += u"_x";
      // Takes four bits at a time from the top, so the code always has four digits: 0x0B becomes
      // 000B.
      for (int shift = 12; shift >= 0; shift -= 4) escaped += hex[(c >> shift) & 0xF];
      escaped += u'_';
    } else {
      escaped += c;
    }
  }
  return ToUtf8(escaped);
}

std::string NumberText(double value) {
  char buf[40];
  // Without a precision to_chars gives the shortest text that reads back as the same double, so
  // 0.1 stays "0.1", and it ignores the locale's decimal sign. That text is at most 24 characters,
  // well within the buffer.
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

std::string Ref(CellRef cell) { return ToUtf8(CAddress::Format(cell, false)); }

// The prefix the part gives the spreadsheet namespace ("x:" or none), for new elements.
std::string PrefixOf(pugi::xml_node node) {
  const char* colon = std::strchr(node.name(), ':');
  return colon ? std::string(node.name(), colon + 1) : std::string();
}

// The index maps row or column numbers to their elements. With rows 1 and 5 present, 3 goes before
// 5 and 7 goes to the end. The caller must have found that the key is absent, or the parent would
// get two elements for one number; the new node is added to the index for later insertions.
pugi::xml_node InsertInOrder(pugi::xml_node parent, const std::string& name, int32_t key, std::map<int32_t, pugi::xml_node>& index) {
  auto next = index.upper_bound(key);
  pugi::xml_node node = next == index.end() ? parent.append_child(name.c_str()) : parent.insert_child_before(name.c_str(), next->second);
  index[key] = node;
  return node;
}

// Replaces the value, formula, type and style of a cell element and leaves its other attributes
// and its extension list. The caller is responsible for the "r" reference.
void WriteCell(pugi::xml_node c, const CCell& cell, const CWorkbook& workbook, size_t sharedStrings) {
  for (const char* child : {"f", "v", "is"})
    while (pugi::xml_node old = ChildNamed(c, child)) c.remove_child(old);
  // No type attribute means a number, so the number case below needs none and the other cases
  // append their own.
  c.remove_attribute("t");
  // This attribute ties the old value to metadata, which would not fit the new value.
  c.remove_attribute("vm");
  // Style 0 is the default format and is expressed by leaving the attribute out.
  if (cell.style) {
    if (!c.attribute("s")) c.append_attribute("s");
    c.attribute("s").set_value(cell.style);
  } else {
    c.remove_attribute("s");
  }
  // The extension list must stay the last child of a cell, so new children go before it when there
  // is one.
  pugi::xml_node extensions = ChildNamed(c, "extLst");
  std::string prefix = PrefixOf(c);
  auto add = [&](const char* local) {
    std::string name = prefix + local;
    return extensions ? c.insert_child_before(name.c_str(), extensions) : c.append_child(name.c_str());
  };
  // The formula has to precede the value in the element. A formula whose type is Empty gets no
  // value at all; its result is left to the recalculation on opening.
  if (!cell.formula.empty()) add("f").text().set(FileText(cell.formula).c_str());
  switch (cell.type) {
    case CellType::Empty: break;
    case CellType::Number: add("v").text().set(NumberText(cell.number).c_str()); break;
    case CellType::Boolean:
      c.append_attribute("t").set_value("b");
      // Truth values are held in the cell's number field, where anything but 0 is true.
      add("v").text().set(cell.number != 0 ? "1" : "0");
      break;
    case CellType::Error:
      c.append_attribute("t").set_value("e");
      add("v").text().set(ToUtf8(ErrorTextOf(static_cast<int32_t>(cell.number))).c_str());
      break;
    case CellType::String: {
      std::string text = FileText(workbook.String(cell.string).text);
      // The model's string list begins with the shared table's entries in file order, so a lower
      // index can be written as it is. With 10 shared entries, string 4 is written as a reference
      // to 4, while string 12 was added later and goes inline. A formula's text result takes
      // neither form and is stored as "str".
      if (cell.formula.empty() && static_cast<size_t>(cell.string) < sharedStrings) {
        // A string of the shared table keeps its entry, and with it its runs.
        c.append_attribute("t").set_value("s");
        add("v").text().set(cell.string);
      } else if (!cell.formula.empty()) {
        c.append_attribute("t").set_value("str");
        add("v").text().set(text.c_str());
      } else {
        c.append_attribute("t").set_value("inlineStr");
        pugi::xml_node t = add("is").append_child((prefix + "t").c_str());
        // Without this, leading and trailing spaces of the text could be lost on reading.
        t.append_attribute("xml:space").set_value("preserve");
        t.text().set(text.c_str());
      }
      break;
    }
  }
}

// Works in three passes: index the existing elements, dissolve shared formulas that a change
// touches, then write the changed cells. Elements of unchanged cells stay as they are apart from
// explicit references and dissolved formulas.
void RewriteCells(const CWorksheet& sheet, pugi::xml_node sheetData, size_t sharedStrings, bool& formulaSet) {

  // Index rows and cells by number, making implied references explicit.
  std::map<int32_t, pugi::xml_node> rows;
  std::map<int32_t, std::map<int32_t, pugi::xml_node>> cells;
  int32_t rowNumber = 0;
  for (pugi::xml_node row : sheetData.children()) {
    if (!IsNamed(row, "row")) continue;
    // A row without a number is the one after its predecessor: after row 3 it is row 4. The number
    // is written down because a row inserted before it later would shift what it implies.
    rowNumber = row.attribute("r") ? row.attribute("r").as_int() : rowNumber + 1;
    if (!row.attribute("r")) row.append_attribute("r").set_value(rowNumber);
    rows[rowNumber] = row;
    int32_t colNumber = 0;
    for (pugi::xml_node c : row.children()) {
      if (!IsNamed(c, "c")) continue;
      auto at = CAddress::ParseCell(std::string_view(c.attribute("r").value()));
      // Same rule within a row: an unlabelled cell after B2 is column 3, and the first in a row is
      // column 1.
      colNumber = at ? at->col : colNumber + 1;
      if (!c.attribute("r")) c.append_attribute("r").set_value(Ref({rowNumber, colNumber}).c_str());
      cells[rowNumber][colNumber] = c;
    }
  }

  // A changed cell that led a shared formula no longer leads it: its followers get their
  // own formulas.
  std::set<std::string> brokenGroups;
  // Must run before any cell is written, since WriteCell removes the old formula element along
  // with its group number. A changed follower breaks up the group just as a changed leader does.
  for (uint64_t key : sheet.ChangedCells()) {
    CellRef at = CellRef::FromKey(key);
    auto row = cells.find(at.row);
    if (row == cells.end() || !row->second.count(at.col)) continue;
    pugi::xml_node f = ChildNamed(row->second[at.col], "f");
    if (std::string(f.attribute("t").value()) == "shared") brokenGroups.insert(f.attribute("si").value());
  }
  for (auto& [r, columns] : cells)
    for (auto& [col, c] : columns) {
      pugi::xml_node f = ChildNamed(c, "f");
      // Cells without a formula give a null node here; pugixml reads its attributes as empty text,
      // so they are skipped.
      if (brokenGroups.empty() || std::string(f.attribute("t").value()) != "shared" || !brokenGroups.count(f.attribute("si").value()))
        continue;
      // The model holds a formula for each follower, so the group can be replaced with plain
      // formulas. The stored results of those cells are not touched.
      const CCell* model = sheet.Find({r, col});
      f.remove_attribute("t");
      f.remove_attribute("si");
      f.remove_attribute("ref");
      f.text().set(model ? FileText(model->formula).c_str() : "");
    }

  for (uint64_t key : sheet.ChangedCells()) {
    CellRef at = CellRef::FromKey(key);
    const CCell* model = sheet.Find(at);
    // A blank cell that still has a format does not count as empty, since dropping its element
    // would lose the format.
    bool empty = !model || (model->type == CellType::Empty && model->formula.empty() && model->style == 0);
    auto existingRow = rows.find(at.row);
    if (empty) {
      if (existingRow != rows.end() && cells[at.row].count(at.col)) {
        // The row element stays even if this was its last cell, because it may carry a height, a
        // format or the hidden flag.
        existingRow->second.remove_child(cells[at.row][at.col]);
        // The index must forget the removed node, or InsertInOrder might use it as the place to
        // insert before.
        cells[at.row].erase(at.col);
      }
      continue;
    }
    std::string prefix = PrefixOf(sheetData);
    // Row and cell are looked up before they are made, and new ones enter the index at once, so
    // several changed cells in a new row share one row element.
    pugi::xml_node row = existingRow != rows.end() ? existingRow->second : InsertInOrder(sheetData, prefix + "row", at.row, rows);
    if (!row.attribute("r")) row.append_attribute("r").set_value(at.row);
    auto& rowCells = cells[at.row];
    pugi::xml_node c = rowCells.count(at.col) ? rowCells[at.col] : InsertInOrder(row, prefix + "c", at.col, rowCells);
    if (!c.attribute("r")) c.append_attribute("r").set_value(Ref(at).c_str());
    // The attribute is an optional hint such as "1:3" and a new cell may lie outside it, so it is
    // dropped rather than worked out again.
    row.remove_attribute("spans");
    WriteCell(c, *model, sheet.Workbook(), sharedStrings);
    // Set to true but not back to false, so the flag gathers over all sheets of one Build.
    if (!model->formula.empty()) formulaSet = true;
  }
}

// Drops the calculation chain (its part, relationship and content type): it lists the
// formula cells as they were, and Excel rebuilds it.
void DropCalculationChain(CPackage& package, const std::string& workbookPart) {
  std::string relsName = CPackage::RelationshipsPartOf(workbookPart);
  if (!package.Has(relsName)) return;
  pugi::xml_document rels = Load(package, relsName);
  std::string chain;
  for (pugi::xml_node relationship : rels.document_element().children()) {
    std::string type = relationship.attribute("Type").value();
    // "/calcChain" is 10 characters long; comparing just the ending accepts whatever address
    // stands before it.
    if (type.size() < 10 || type.compare(type.size() - 10, 10, "/calcChain") != 0) continue;
    // The relationship gives a target relative to the workbook part, while the package needs the
    // full part name to remove it.
    CPackage::ResolveTarget(workbookPart, relationship.attribute("Target").value(), chain);
    rels.document_element().remove_child(relationship);
    // Stops straight after the removal, as the loop's current node no longer exists.
    break;
  }
  // Nothing has been stored up to here, so a workbook without a chain keeps its relationships part
  // byte for byte.
  if (chain.empty()) return;
  package.SetPart(relsName, Serialize(rels));
  package.RemovePart(chain);
  pugi::xml_document types = Load(package, "[Content_Types].xml");
  for (pugi::xml_node entry : types.document_element().children())
    if (IsNamed(entry, "Override") && strcasecmp(entry.attribute("PartName").value(), ("/" + chain).c_str()) == 0) {
      types.document_element().remove_child(entry);
      break;
    }
  package.SetPart("[Content_Types].xml", Serialize(types));
}

// Formulas set without results: Excel calculates them when it opens the file.
void RequestFullCalculation(CPackage& package, const std::string& workbookPart) {
  pugi::xml_document document = Load(package, workbookPart);
  pugi::xml_node root = document.document_element();
  pugi::xml_node calc = ChildNamed(root, "calcPr");
  if (!calc) {
    // The element has a fixed place in the workbook part: behind the defined names, or behind the
    // sheets when there are none.
    pugi::xml_node after = ChildNamed(root, "definedNames") ? ChildNamed(root, "definedNames") : ChildNamed(root, "sheets");
    calc = root.insert_child_after((PrefixOf(root) + "calcPr").c_str(), after);
  }
  // An existing attribute is reused, because a second one of the same name would make the XML
  // invalid.
  if (!calc.attribute("fullCalcOnLoad")) calc.append_attribute("fullCalcOnLoad");
  calc.attribute("fullCalcOnLoad").set_value("1");
  package.SetPart(workbookPart, Serialize(document));
}


constexpr const char* kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// The order of a worksheet's elements, which new elements must keep.
constexpr const char* kSheetOrder[] = {
    "sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr", "sheetProtection",
    "protectedRanges", "scenarios", "autoFilter", "sortState", "dataConsolidate", "customSheetViews", "mergeCells",
    "phoneticPr", "conditionalFormatting", "dataValidations", "hyperlinks", "printOptions", "pageMargins", "pageSetup",
    "headerFooter", "rowBreaks", "colBreaks", "customProperties", "cellWatches", "ignoredErrors", "smartTags", "drawing",
    "legacyDrawing", "legacyDrawingHF", "picture", "oleObjects", "controls", "webPublishItems", "tableParts", "extLst"};

int SheetOrderOf(const char* localName) {
  for (size_t i = 0; i < std::size(kSheetOrder); ++i)
    if (std::strcmp(kSheetOrder[i], localName) == 0) return static_cast<int>(i);
  // Unknown names, such as extension wrappers, get -1. That is lower than every known place, so
  // SheetElement passes over them when it looks for an insertion point.
  return -1;
}

// The element of that name, made where the order puts it when the sheet has none.
pugi::xml_node SheetElement(pugi::xml_node root, const char* localName) {
  if (pugi::xml_node existing = ChildNamed(root, localName)) return existing;
  int order = SheetOrderOf(localName);
  std::string name = PrefixOf(root) + localName;
  for (pugi::xml_node child : root.children()) {
    if (child.type() != pugi::node_element) continue;
    const char* colon = std::strchr(child.name(), ':');
    // The first child that belongs later marks the spot. For "cols" (4) in a sheet with
    // sheetFormatPr (3) and sheetData (5), that is sheetData, and the new element goes before it.
    if (SheetOrderOf(colon ? colon + 1 : child.name()) > order) return root.insert_child_before(name.c_str(), child);
  }
  return root.append_child(name.c_str());
}

// Keeps the closing slash, which RelativeTarget relies on to cut off whole folder names:
// "xl/worksheets/sheet1.xml" gives "xl/worksheets/". A part at the root gives an empty text.
std::string FolderOf(const std::string& part) {
  size_t slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A target as a relationship of the source part writes it: relative to the source's folder.
std::string RelativeTarget(const std::string& source, const std::string& target) {
  std::string from = FolderOf(source), to = target;
  // Strips the folders both paths share, then climbs once for each folder left. From
  // "xl/worksheets/sheet1.xml" to "xl/comments1.xml", "xl/" is shared and "worksheets/" is left,
  // which gives "../comments1.xml".
  while (!from.empty()) {
    size_t slash = from.find('/');
    std::string first = from.substr(0, slash + 1);
    if (to.compare(0, first.size(), first) != 0) break;
    from.erase(0, first.size());
    to.erase(0, first.size());
  }
  std::string up;
  for (char c : from) up += c == '/' ? "../" : "";
  return up + to;
}

pugi::xml_document RelationshipsOf(const CPackage& package, const std::string& source) {
  std::string name = CPackage::RelationshipsPartOf(source);
  // A part that had no relationships has no such file, so an empty list is made in memory. It
  // enters the package when the caller stores it.
  if (package.Has(name)) return Load(package, name);
  pugi::xml_document rels;
  rels.append_child(pugi::node_declaration).append_attribute("version").set_value("1.0");
  rels.append_child("Relationships").append_attribute("xmlns").set_value("http://schemas.openxmlformats.org/package/2006/relationships");
  return rels;
}

std::string AddRelationship(CPackage& package, const std::string& source, const std::string& type, const std::string& target) {
  pugi::xml_document rels = RelationshipsOf(package, source);
  std::set<std::string> used;
  for (pugi::xml_node r : rels.document_element().children()) used.insert(r.attribute("Id").value());
  std::string id;
  // Takes the lowest free number: with rId1 and rId3 in use the new one is rId2. Ids need to be
  // unique just within one source part.
  for (int n = 1; id.empty() || used.count(id); ++n) id = "rId" + std::to_string(n);
  pugi::xml_node r = rels.document_element().append_child("Relationship");
  r.append_attribute("Id").set_value(id.c_str());
  r.append_attribute("Type").set_value((std::string(kRelationships) + "/" + type).c_str());
  r.append_attribute("Target").set_value(RelativeTarget(source, target).c_str());
  package.SetPart(CPackage::RelationshipsPartOf(source), Serialize(rels));
  // The caller writes this id into the element that refers to the target, as its r:id.
  return id;
}

void RemoveRelationship(CPackage& package, const std::string& source, const std::string& id) {
  std::string name = CPackage::RelationshipsPartOf(source);
  // An element without an r:id, such as a link to a place in the same workbook, has no
  // relationship to remove.
  if (id.empty() || !package.Has(name)) return;
  pugi::xml_document rels = Load(package, name);
  for (pugi::xml_node r : rels.document_element().children())
    if (id == r.attribute("Id").value()) {
      rels.document_element().remove_child(r);
      break;
    }
  package.SetPart(name, Serialize(rels));
}

// The part a relationship of the element (r:id) points at; empty when none.
std::string TargetOf(const CPackage& package, const std::string& source, pugi::xml_node element) {
  std::string id = RelationshipId(element);
  // External targets are addresses rather than parts, so they count as none and the caller does
  // not look them up in the package.
  for (const CRelationship& relationship : package.Relationships(source))
    if (relationship.id == id && !relationship.external) return relationship.target;
  return {};
}

void SetContentType(CPackage& package, const std::string& part, const char* type) {
  pugi::xml_document types = Load(package, "[Content_Types].xml");
  pugi::xml_node root = types.document_element();
  std::string name = "/" + part;
  for (pugi::xml_node entry : root.children())
    if (IsNamed(entry, "Override") && strcasecmp(entry.attribute("PartName").value(), name.c_str()) == 0) root.remove_child(entry);
  // A null type means removal alone. Otherwise the new entry follows the removal of the old, so
  // the part is not declared twice.
  if (type) {
    pugi::xml_node entry = root.append_child("Override");
    entry.append_attribute("PartName").set_value(name.c_str());
    entry.append_attribute("ContentType").set_value(type);
  }
  package.SetPart("[Content_Types].xml", Serialize(types));
}

void EnsureDefaultType(CPackage& package, const char* extension, const char* type) {
  pugi::xml_document types = Load(package, "[Content_Types].xml");
  pugi::xml_node root = types.document_element();
  for (pugi::xml_node entry : root.children())
    if (IsNamed(entry, "Default") && strcasecmp(entry.attribute("Extension").value(), extension) == 0) return;
  // Put at the front, which keeps the defaults ahead of the entries for single parts.
  pugi::xml_node entry = root.prepend_child("Default");
  entry.append_attribute("Extension").set_value(extension);
  entry.append_attribute("ContentType").set_value(type);
  package.SetPart("[Content_Types].xml", Serialize(types));
}

// "xl/comments3.xml": the first number no part of the package (or the model) uses.
std::string UnusedPart(const CPackage& package, const std::string& stem, const std::string& extension,
                       const std::set<std::string>& taken = {}) {
  // Ends at the first gap: with comments1 and comments2 present the result is comments3, and with
  // comments2 alone it is comments1.
  for (int n = 1;; ++n) {
    std::string name = stem + std::to_string(n) + extension;
    if (!package.Has(name) && !taken.count(name)) return name;
  }
}

void RemoveHyperlinks(CPackage& package, pugi::xml_node root, const CWorksheet& sheet) {
  pugi::xml_node links = ChildNamed(root, "hyperlinks");
  if (!links) return;
  // Links are gathered first and removed afterwards, so the walk over the children is not
  // disturbed.
  std::vector<pugi::xml_node> gone;
  for (pugi::xml_node link : links.children()) {
    auto range = CAddress::ParseRange(std::string_view(link.attribute("ref").value()));
    // A link whose range cannot be read is kept, because it cannot be told whether it was removed.
    if (!range) continue;
    // Two ranges overlap when they meet in both rows and columns. A link on A1:B2 goes when B2:C3
    // was cleared, since they share B2; the whole link goes, not just the shared cell.
    for (const RangeRef& removed : sheet.Edits().removedHyperlinks)
      if (range->first.row <= removed.last.row && removed.first.row <= range->last.row && range->first.col <= removed.last.col &&
          removed.first.col <= range->last.col) {
        gone.push_back(link);
        break;
      }
  }
  for (pugi::xml_node link : gone) {
    // The relationship goes first, because its id is read from the link element that the next line
    // deletes.
    RemoveRelationship(package, sheet.PartName(), RelationshipId(link));
    links.remove_child(link);
  }
  // The format does not allow an empty list of links.
  if (!links.first_child()) root.remove_child(links);
}

// The note shape of one comment, hidden beside its cell, as Excel draws it.
void AppendNoteShape(pugi::xml_node xml, CellRef cell, int id) {
  pugi::xml_node shape = xml.append_child("v:shape");
  shape.append_attribute("id").set_value(("_x0000_s" + std::to_string(id)).c_str());
  // Refers by id to the shape type that WriteComments makes sure is in the same drawing.
  shape.append_attribute("type").set_value("#_x0000_t202");
  shape.append_attribute("style").set_value(
      "position:absolute;margin-left:59.25pt;margin-top:1.5pt;width:108pt;height:59.25pt;z-index:1;visibility:hidden");
  shape.append_attribute("fillcolor").set_value("#ffffe1");
  shape.append_attribute("o:insetmode").set_value("auto");
  shape.append_child("v:fill").append_attribute("color2").set_value("#ffffe1");
  pugi::xml_node shadow = shape.append_child("v:shadow");
  shadow.append_attribute("on").set_value("t");
  shadow.append_attribute("color").set_value("black");
  shadow.append_attribute("obscured").set_value("t");
  shape.append_child("v:path").append_attribute("o:connecttype").set_value("none");
  pugi::xml_node box = shape.append_child("v:textbox");
  box.append_attribute("style").set_value("mso-direction-alt:auto");
  box.append_child("div").append_attribute("style").set_value("text-align:left");
  pugi::xml_node data = shape.append_child("x:ClientData");
  data.append_attribute("ObjectType").set_value("Note");
  data.append_child("x:MoveWithCells");
  data.append_child("x:SizeWithCells");
  // The anchor lists column, offset, row and offset for the top left corner, then for the bottom
  // right, with positions counted from 0. The cell's column counts from 1, so used unchanged it
  // means the column to its right. For B3 the anchor is "2, 15, 1, 2, 4, 15, 5, 16", starting in
  // column C; for row 1 the top is held at 0.
  std::string anchor = std::to_string(cell.col) + ", 15, " + std::to_string(std::max(0, cell.row - 2)) + ", 2, " +
                       std::to_string(cell.col + 2) + ", 15, " + std::to_string(cell.row + 2) + ", 16";
  data.append_child("x:Anchor").text().set(anchor.c_str());
  data.append_child("x:AutoFill").text().set("False");
  // Counted from 0, so B3 is row 2 and column 1. Excel uses the pair to match the shape with its
  // comment.
  data.append_child("x:Row").text().set(cell.row - 1);
  data.append_child("x:Column").text().set(cell.col - 1);
}

// The object type inside ClientData is what sets notes apart from form controls, which are shapes
// in the same drawing.
bool IsNote(pugi::xml_node shape) {
  for (pugi::xml_node child : shape.children())
    if (IsNamed(child, "ClientData") && std::string(child.attribute("ObjectType").value()) == "Note") return true;
  return false;
}

// Comments live in a comments part and, for Excel to show them, as note shapes in the
// sheet's legacy (VML) drawing, which may also hold form controls that are kept.
void WriteComments(CPackage& package, pugi::xml_node root, const CWorksheet& sheet) {
  // The comments part and the note shapes are both rebuilt from the model's full list rather than
  // patched, so the two agree on which cells have comments.
  const std::map<uint64_t, std::u16string>& comments = sheet.Comments();
  const std::string& part = sheet.PartName();
  std::string commentsPart, author = "Author";
  std::string commentsId;
  for (const CRelationship& relationship : package.Relationships(part))
    if (!relationship.external && relationship.type == std::string(kRelationships) + "/comments") {
      commentsPart = relationship.target;
      commentsId = relationship.id;
    }
  if (!commentsPart.empty() && package.Has(commentsPart)) {
    pugi::xml_document old = Load(package, commentsPart);
    // The first author of the old part is kept as the author of the new one; a part made from
    // nothing uses "Author".
    if (pugi::xml_node first = ChildNamed(ChildNamed(old.document_element(), "authors"), "author")) author = first.child_value();
  }

  pugi::xml_node legacy = ChildNamed(root, "legacyDrawing");
  std::string vmlPart = legacy ? TargetOf(package, part, legacy) : std::string();
  pugi::xml_document vml;
  if (!vmlPart.empty() && package.Has(vmlPart)) {
    const std::string& bytes = package.Part(vmlPart);
    if (!vml.load_buffer(bytes.data(), bytes.size(), kParseOptions)) throw CXlError(vmlPart + ": the part cannot be parsed again");
  }
  pugi::xml_node xml = vml.document_element();
  // New ids start at 1025 or one above the highest number found: if a control is _x0000_s1030, the
  // next note is 1031. Two shapes in a drawing must not share an id.
  int nextId = 1025;
  if (xml) {
    std::vector<pugi::xml_node> notes;
    for (pugi::xml_node shape : xml.children()) {
      if (!IsNamed(shape, "shape")) continue;
      if (IsNote(shape)) notes.push_back(shape);
      std::string id = shape.attribute("id").value();
      // The prefix "_x0000_s" is 8 characters long, so the number begins at offset 8.
      if (id.rfind("_x0000_s", 0) == 0) nextId = std::max(nextId, std::atoi(id.c_str() + 8) + 1);
    }
    // Old notes are removed after the walk, and all are made again below, so an unchanged comment
    // does not get a second shape.
    for (pugi::xml_node note : notes) xml.remove_child(note);
  }

  // When the last comment is gone, its part has to vanish from three places: the package, the
  // content types and the sheet's relationships. A left-over entry would point at nothing.
  if (comments.empty()) {
    if (!commentsPart.empty()) {
      package.RemovePart(commentsPart);
      SetContentType(package, commentsPart, nullptr);
      RemoveRelationship(package, part, commentsId);
    }
    bool shapesLeft = false;
    if (xml)
      for (pugi::xml_node shape : xml.children()) shapesLeft = shapesLeft || IsNamed(shape, "shape");
    // The drawing goes only when no shape is left in it; form controls keep it and its link in the
    // sheet alive.
    if (!vmlPart.empty() && !shapesLeft) {
      package.RemovePart(vmlPart);
      // Reads the id from the element before the element is removed.
      RemoveRelationship(package, part, RelationshipId(legacy));
      root.remove_child(legacy);
    } else if (xml) {
      package.SetPart(vmlPart, Serialize(vml));
    }
    return;
  }

  pugi::xml_document document;
  document.append_child(pugi::node_declaration).append_attribute("version").set_value("1.0");
  pugi::xml_node list = document.append_child("comments");
  list.append_attribute("xmlns").set_value(kMain);
  list.append_child("authors").append_child("author").text().set(author.c_str());
  pugi::xml_node entries = list.append_child("commentList");
  for (const auto& [key, text] : comments) {
    pugi::xml_node comment = entries.append_child("comment");
    comment.append_attribute("ref").set_value(Ref(CellRef::FromKey(key)).c_str());
    // The new part has a single author, so every comment refers to entry 0.
    comment.append_attribute("authorId").set_value(0);
    pugi::xml_node t = comment.append_child("text").append_child("r").append_child("t");
    t.append_attribute("xml:space").set_value("preserve");
    t.text().set(FileText(text).c_str());
  }
  // An existing part is overwritten under its old name and keeps its relationship and content
  // type; only a new one needs them made.
  if (commentsPart.empty()) {
    commentsPart = UnusedPart(package, "xl/comments", ".xml");
    AddRelationship(package, part, "comments", commentsPart);
    SetContentType(package, commentsPart, "application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml");
  }
  package.SetPart(commentsPart, Serialize(document));

  // True when the sheet had no note drawing. The prefixes v, o and x are declared on the root
  // because the shapes below use all three.
  if (!xml) {
    xml = vml.append_child("xml");
    xml.append_attribute("xmlns:v").set_value("urn:schemas-microsoft-com:vml");
    xml.append_attribute("xmlns:o").set_value("urn:schemas-microsoft-com:office:office");
    xml.append_attribute("xmlns:x").set_value("urn:schemas-microsoft-com:office:excel");
    pugi::xml_node layout = xml.append_child("o:shapelayout");
    layout.append_attribute("v:ext").set_value("edit");
    pugi::xml_node idmap = layout.append_child("o:idmap");
    idmap.append_attribute("v:ext").set_value("edit");
    idmap.append_attribute("data").set_value("1");
  }
  bool hasType = false;
  // One shape type serves all notes, so it is added just when the drawing lacks it, for instance
  // when it held nothing but controls.
  for (pugi::xml_node type : xml.children())
    hasType = hasType || (IsNamed(type, "shapetype") && std::string(type.attribute("id").value()) == "_x0000_t202");
  if (!hasType) {
    pugi::xml_node type = xml.append_child("v:shapetype");
    type.append_attribute("id").set_value("_x0000_t202");
    type.append_attribute("coordsize").set_value("21600,21600");
    type.append_attribute("o:spt").set_value("202");
    type.append_attribute("path").set_value("m,l,21600r21600,l21600,xe");
    type.append_child("v:stroke").append_attribute("joinstyle").set_value("miter");
    pugi::xml_node path = type.append_child("v:path");
    path.append_attribute("gradientshapeok").set_value("t");
    path.append_attribute("o:connecttype").set_value("rect");
  }
  for (const auto& [key, text] : comments) AppendNoteShape(xml, CellRef::FromKey(key), nextId++);
  if (vmlPart.empty()) {
    vmlPart = UnusedPart(package, "xl/drawings/vmlDrawing", ".vml");
    // VML drawings are typed by their extension rather than by an entry for each part.
    EnsureDefaultType(package, "vml", "application/vnd.openxmlformats-officedocument.vmlDrawing");
    std::string id = AddRelationship(package, part, "vmlDrawing", vmlPart);
    legacy = SheetElement(root, "legacyDrawing");
    // A sheet part may lack this prefix, and it has to be declared before r:id can be used.
    if (!root.attribute("xmlns:r")) root.append_attribute("xmlns:r").set_value(kRelationships);
    legacy.append_attribute("r:id").set_value(id.c_str());
  }
  package.SetPart(vmlPart, Serialize(vml));
}

// ---- Styles added through automation ----

void AppendColor(pugi::xml_node parent, const char* name, const CColor& color) {
  // An automatic colour is expressed by leaving the element out.
  if (color.automatic) return;
  pugi::xml_node node = parent.append_child(name);
  if (color.indexed >= 0) {
    node.append_attribute("indexed").set_value(color.indexed);
  } else {
    char argb[9];
    // The model keeps red in the lowest byte, while the file wants alpha, red, green and blue. A
    // value of 0x0000FF is therefore written as "FFFF0000", opaque red. The buffer holds these 8
    // digits and the end mark.
    std::snprintf(argb, sizeof argb, "FF%02X%02X%02X", color.rgb & 0xFF, (color.rgb >> 8) & 0xFF, (color.rgb >> 16) & 0xFF);
    node.append_attribute("rgb").set_value(argb);
  }
}

void AppendFont(pugi::xml_node fonts, const CFont& font) {
  pugi::xml_node node = fonts.append_child((PrefixOf(fonts) + "font").c_str());
  std::string p = PrefixOf(fonts);
  // Switches are written when set and left out otherwise, as an absent element means off.
  if (font.bold) node.append_child((p + "b").c_str());
  if (font.italic) node.append_child((p + "i").c_str());
  if (font.strikethrough) node.append_child((p + "strike").c_str());
  if (const char* underline = CStyleReader::UnderlineName(font.underline); underline && font.underline != xlUnderlineStyleNone)
    node.append_child((p + "u").c_str()).append_attribute("val").set_value(underline);
  // The two share one element, so superscript wins if both are set.
  if (font.superscript || font.subscript)
    node.append_child((p + "vertAlign").c_str()).append_attribute("val").set_value(font.superscript ? "superscript" : "subscript");
  node.append_child((p + "sz").c_str()).append_attribute("val").set_value(NumberText(font.size).c_str());
  AppendColor(node, (p + "color").c_str(), font.color);
  node.append_child((p + "name").c_str()).append_attribute("val").set_value(ToUtf8(font.name).c_str());
}

void AppendFill(pugi::xml_node fills, const CFill& fill) {
  std::string p = PrefixOf(fills);
  pugi::xml_node pattern = fills.append_child((p + "fill").c_str()).append_child((p + "patternFill").c_str());
  // Gradients cannot be made here; a changed one is written as its first colour.
  int32_t kind = fill.pattern == xlPatternLinearGradient || fill.pattern == xlPatternRectangularGradient ? xlPatternSolid : fill.pattern;
  const char* name = CStyleReader::PatternName(kind);
  // A pattern without a name in the format is written as "none".
  pattern.append_attribute("patternType").set_value(name ? name : "none");
  // The file's roles are the reverse of what one expects: a solid fill keeps the cell's colour in
  // fgColor. In other patterns fgColor is the colour of the pattern and the cell's colour moves to
  // bgColor.
  if (kind == xlPatternSolid) {
    AppendColor(pattern, (p + "fgColor").c_str(), fill.color);
  } else if (kind != xlPatternNone) {
    AppendColor(pattern, (p + "fgColor").c_str(), fill.patternColor);
    AppendColor(pattern, (p + "bgColor").c_str(), fill.color);
  }
}

void AppendBorder(pugi::xml_node borders, const CBorder& border) {
  std::string p = PrefixOf(borders);
  pugi::xml_node node = borders.append_child((p + "border").c_str());
  bool down = border.diagonalDown.lineStyle != xlLineStyleNone, up = border.diagonalUp.lineStyle != xlLineStyleNone;
  if (up) node.append_attribute("diagonalUp").set_value("1");
  if (down) node.append_attribute("diagonalDown").set_value("1");
  // The format has one diagonal line with two direction flags. If both directions are drawn, the
  // line going down supplies the style and colour for both.
  const CBorderLine& diagonal = down ? border.diagonalDown : border.diagonalUp;
  // The sides are written in the order the format requires. A side without a line still gets its
  // element, just with no style.
  for (auto [name, line] : {std::pair<const char*, const CBorderLine*>{"left", &border.left}, {"right", &border.right},
                            {"top", &border.top}, {"bottom", &border.bottom}, {"diagonal", &diagonal}}) {
    pugi::xml_node side = node.append_child((p + name).c_str());
    if (const char* style = CStyleReader::BorderStyleName(line->lineStyle, line->weight)) {
      side.append_attribute("style").set_value(style);
      AppendColor(side, (p + "color").c_str(), line->color);
    }
  }
}

void AppendFormat(pugi::xml_node xfs, const CCellFormat& format) {
  std::string p = PrefixOf(xfs);
  pugi::xml_node xf = xfs.append_child((p + "xf").c_str());
  xf.append_attribute("numFmtId").set_value(format.numberFormat);
  xf.append_attribute("fontId").set_value(format.font);
  xf.append_attribute("fillId").set_value(format.fill);
  xf.append_attribute("borderId").set_value(format.border);
  // Bases the format on the first entry of the cell style list.
  xf.append_attribute("xfId").set_value(0);
  for (const char* apply : {"applyFont", "applyFill", "applyBorder", "applyAlignment"}) xf.append_attribute(apply).set_value("1");
  const CAlignment& a = format.alignment;
  pugi::xml_node alignment = xf.append_child((p + "alignment").c_str());
  if (a.horizontal != xlHAlignGeneral) alignment.append_attribute("horizontal").set_value(CStyleReader::HorizontalName(a.horizontal));
  if (a.vertical != xlVAlignBottom) alignment.append_attribute("vertical").set_value(CStyleReader::VerticalName(a.vertical));
  // In the file 0 to 90 turns text upward, 91 to 180 turns it downward as 90 plus the angle, and
  // 255 stacks the letters. An orientation of 30 stays 30, and -45 becomes 90 + 45 = 135.
  int rotation = a.orientation == xlHorizontal ? 0 : a.orientation == xlUpward ? 90 : a.orientation == xlDownward ? 180
               : a.orientation == xlVertical ? 255 : a.orientation >= 0 ? a.orientation : 90 - a.orientation;
  if (rotation) alignment.append_attribute("textRotation").set_value(rotation);
  if (a.wrap) alignment.append_attribute("wrapText").set_value("1");
  if (a.indent) alignment.append_attribute("indent").set_value(a.indent);
  if (a.shrink) alignment.append_attribute("shrinkToFit").set_value("1");
  // The element was made before it was known whether anything differs from the defaults, so it is
  // taken out again when it has no attributes.
  if (!alignment.first_attribute()) xf.remove_child(alignment);
  // Cells are locked and show their formulas by default, so just the departures from that are
  // written.
  if (!format.locked || format.formulaHidden) {
    pugi::xml_node protection = xf.append_child((p + "protection").c_str());
    if (!format.locked) protection.append_attribute("locked").set_value("0");
    if (format.formulaHidden) protection.append_attribute("hidden").set_value("1");
  }
}

// Counts the elements themselves and does not rely on the list's count attribute, which is
// optional.
size_t CountOf(pugi::xml_node list, const char* localName) {
  size_t count = 0;
  for (pugi::xml_node child : list.children()) count += IsNamed(child, localName) ? 1 : 0;
  return count;
}

// The fonts, fills, borders and cell formats that automation added to the table, after
// those of the stylesheet.
void AppendStyles(CPackage& package, const CWorkbook& workbook, const std::string& workbookPart) {
  std::string stylesPart;
  for (const CRelationship& relationship : package.Relationships(workbookPart))
    if (!relationship.external && relationship.type == std::string(kRelationships) + "/styles") stylesPart = relationship.target;
  const CStyleTable& styles = workbook.Styles();
  if (stylesPart.empty() || !package.Has(stylesPart)) {
    // Without a stylesheet the table holds one default of each, which needs none.
    if (styles.FontCount() <= 1 && styles.FillCount() <= 1 && styles.BorderCount() <= 1 && styles.FormatCount() <= 1) return;
    // New formats have nowhere to go without a stylesheet, and cells would refer to entries that
    // do not exist, so the save stops here.
    throw CXlError("the workbook has no stylesheet for its new cell formats");
  }
  pugi::xml_document document = Load(package, stylesPart);
  pugi::xml_node root = document.document_element();
  bool changed = false;
  // Finds a list or makes it behind the named neighbour, or at the front when that neighbour is
  // missing too. The calls below run from fonts to cell formats, so a list made by one call can
  // serve as the neighbour for the next.
  auto list = [&](const char* name, const char* after) {
    if (pugi::xml_node node = ChildNamed(root, name)) return node;
    pugi::xml_node previous = after ? ChildNamed(root, after) : pugi::xml_node();
    std::string full = PrefixOf(root) + name;
    return previous ? root.insert_child_after(full.c_str(), previous) : root.prepend_child(full.c_str());
  };
  // Table entry i corresponds to the i-th element in the file, so just the surplus is appended:
  // with 3 fonts in the file and 5 in the table, entries 3 and 4 are added. Existing elements must
  // not be reordered or dropped, since formats and cells refer to them by position.
  auto sync = [&](pugi::xml_node node, const char* item, size_t total, auto append) {
    for (size_t i = CountOf(node, item); i < total; ++i, changed = true) append(node, i);
    if (!node.attribute("count")) node.append_attribute("count");
    node.attribute("count").set_value(CountOf(node, item));
  };
  sync(list("fonts", "numFmts"), "font", styles.FontCount(), [&](pugi::xml_node n, size_t i) { AppendFont(n, styles.Font(static_cast<uint32_t>(i))); });
  sync(list("fills", "fonts"), "fill", styles.FillCount(), [&](pugi::xml_node n, size_t i) { AppendFill(n, styles.Fill(static_cast<uint32_t>(i))); });
  sync(list("borders", "fills"), "border", styles.BorderCount(), [&](pugi::xml_node n, size_t i) { AppendBorder(n, styles.Border(static_cast<uint32_t>(i))); });
  sync(list("cellXfs", "cellStyleXfs"), "xf", styles.FormatCount(), [&](pugi::xml_node n, size_t i) { AppendFormat(n, styles.Format(static_cast<uint32_t>(i))); });
  // With nothing added the edited tree is thrown away and the stylesheet keeps its original bytes.
  if (changed) package.SetPart(stylesPart, Serialize(document));
}

// The count of the shared string table's entries: the workbook's first strings.
size_t SharedStringCount(const CPackage& package, const std::string& workbookPart) {
  for (const CRelationship& relationship : package.Relationships(workbookPart))
    if (!relationship.external && relationship.type == std::string(kRelationships) + "/sharedStrings" && package.Has(relationship.target))
      return CountOf(Load(package, relationship.target).document_element(), "si");
  return 0;
}

// The skeleton of a new worksheet's part; its cells are written like any changed sheet's.
std::string NewSheetPart() {
  // Declares the relationships prefix from the start. The dimension of A1 is a starting value that
  // RewriteSheet replaces with the used range.
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\"") + kMain +
         "\" xmlns:r=\"" + kRelationships +
         "\"><dimension ref=\"A1\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
         "<sheetFormatPr defaultRowHeight=\"15\"/><sheetData/><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" "
         "bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>";
}

}  // namespace

// Returns the sheet's new XML and leaves storing it to the caller. The package is passed for
// changing, because comments and hyperlinks bring other parts and relationships with them.
std::string CWorkbookSaver::RewriteSheet(CPackage& package, const CWorksheet& sheet, size_t sharedStrings, bool& formulaSet) {
  pugi::xml_document document = Load(package, sheet.PartName());
  pugi::xml_node root = document.document_element();
  pugi::xml_node sheetData = ChildNamed(root, "sheetData");
  if (!sheetData) throw CXlError(sheet.PartName() + ": the sheet has no cell data");
  const CSheetEdits& edits = sheet.Edits();
  if (edits.moved) {
    // Cells moved: the cell data is written anew from the model.
    while (pugi::xml_node child = sheetData.first_child()) sheetData.remove_child(child);
    std::map<int32_t, const std::vector<CCellRows::Entry>*> rowCells;
    // The bare index expression creates an entry with a null cell list. Rows that have a layout
    // but no cells thus get an element too, and the map puts both kinds in row order.
    for (const auto& [row, info] : sheet.m_rows) rowCells[row];
    for (const CCellRows::Row& row : sheet.Cells().Rows()) rowCells[row.row] = &row.cells;
    std::string prefix = PrefixOf(sheetData);
    for (const auto& [r, cells] : rowCells) {
      pugi::xml_node row = sheetData.append_child((prefix + "row").c_str());
      row.append_attribute("r").set_value(r);
      static const std::vector<CCellRows::Entry> kNoCells;
      for (const CCellRows::Entry& entry : cells ? *cells : kNoCells) {
        pugi::xml_node c = row.append_child((prefix + "c").c_str());
        c.append_attribute("r").set_value(Ref({r, entry.col}).c_str());
        WriteCell(c, entry.cell, sheet.Workbook(), sharedStrings);
        if (!entry.cell.formula.empty()) formulaSet = true;
      }
      // The row elements are new here, so every row's layout is written, not just the rows listed
      // as edited.
      WriteRowLayout(row, sheet, r);
    }
  } else {
    RewriteCells(sheet, sheetData, sharedStrings, formulaSet);
    if (!edits.rows.empty()) {
      // Indexed after RewriteCells, which may have added rows and has given each row its number.
      std::map<int32_t, pugi::xml_node> rows;
      for (pugi::xml_node row : sheetData.children())
        if (IsNamed(row, "row")) rows[row.attribute("r").as_int()] = row;
      for (int32_t r : edits.rows) {
        auto it = rows.find(r);
        pugi::xml_node row = it != rows.end() ? it->second : InsertInOrder(sheetData, PrefixOf(sheetData) + "row", r, rows);
        if (!row.attribute("r")) row.append_attribute("r").set_value(r);
        WriteRowLayout(row, sheet, r);
      }
    }
  }
  if (edits.columns) WriteColumns(root, sheet);
  // A move shifts merged ranges as well, so they are rewritten even when no merge was edited.
  if (edits.merges || edits.moved) WriteMerges(root, sheet);
  if (!edits.removedHyperlinks.empty()) RemoveHyperlinks(package, root, sheet);
  if (edits.comments) WriteComments(package, root, sheet);
  if (pugi::xml_node dimension = ChildNamed(root, "dimension")) {
    auto used = sheet.UsedRange();
    // A sheet without used cells is written as A1, since the attribute needs some reference.
    dimension.attribute("ref").set_value(used ? ToUtf8(CAddress::Format(*used, false)).c_str() : "A1");
  }
  return Serialize(document);
}

void CWorkbookSaver::WriteRowLayout(pugi::xml_node row, const CWorksheet& sheet, int32_t r) {
  // All layout attributes are cleared first, so a row that went back to the defaults, or is no
  // longer in the model's rows, ends up with none.
  for (const char* name : {"ht", "customHeight", "hidden", "s", "customFormat"}) row.remove_attribute(name);
  auto it = sheet.m_rows.find(r);
  if (it == sheet.m_rows.end()) return;
  const CRowInfo& info = it->second;
  if (info.style) {
    row.append_attribute("s").set_value(*info.style);
    // The format index on a row takes effect just together with this flag.
    row.append_attribute("customFormat").set_value("1");
  }
  // A negative height means the row has none of its own; 0 is a real height and is written.
  if (info.height >= 0) {
    row.append_attribute("ht").set_value(NumberText(info.height).c_str());
    row.append_attribute("customHeight").set_value("1");
  }
  if (info.hidden) row.append_attribute("hidden").set_value("1");
}

void CWorkbookSaver::WriteColumns(pugi::xml_node root, const CWorksheet& sheet) {
  pugi::xml_node cols = SheetElement(root, "cols");
  while (pugi::xml_node child = cols.first_child()) cols.remove_child(child);
  std::string prefix = PrefixOf(cols);
  for (const CColumnInfo& info : sheet.m_columns) {
    // Columns that say nothing beyond the defaults are skipped. A hidden or formatted column is
    // written even without a width of its own.
    if (info.width < 0 && !info.hidden && !info.style) continue;
    pugi::xml_node col = cols.append_child((prefix + "col").c_str());
    col.append_attribute("min").set_value(info.first);
    col.append_attribute("max").set_value(info.last);
    // A column without a width of its own has the sheet's standard width.
    double width = info.width >= 0 ? info.width : sheet.StandardWidth() * 96.0 / 72.0 / sheet.Workbook().MaxDigitWidth();
    // The file counts widths in digits of the normal font. A standard width of 48 points is 64
    // pixels, which with 7-pixel digits comes to about 9.14.
    col.append_attribute("width").set_value(NumberText(width).c_str());
    if (info.style) col.append_attribute("style").set_value(*info.style);
    if (info.hidden) col.append_attribute("hidden").set_value("1");
    // Marks a width that was set, so a standard width written above is not mistaken for one.
    if (info.width >= 0) col.append_attribute("customWidth").set_value("1");
  }
  // An empty column list is not valid, so the element is removed, including one that SheetElement
  // has just made.
  if (!cols.first_child()) root.remove_child(cols);
}

void CWorkbookSaver::WriteMerges(pugi::xml_node root, const CWorksheet& sheet) {
  pugi::xml_node merges = SheetElement(root, "mergeCells");
  while (pugi::xml_node child = merges.first_child()) merges.remove_child(child);
  for (const RangeRef& merge : sheet.MergedRanges())
    merges.append_child((PrefixOf(merges) + "mergeCell").c_str())
        .append_attribute("ref")
        .set_value(ToUtf8(CAddress::Format(merge, false)).c_str());
  // The count is removed and appended again, which works whether or not the element had one
  // before.
  merges.remove_attribute("count");
  if (sheet.MergedRanges().empty()) root.remove_child(merges);
  else merges.append_attribute("count").set_value(sheet.MergedRanges().size());
}

// Matches sheet elements to the model by part name, because a sheet's position and its name may
// both have changed, and the part name ties the two together.
void CWorkbookSaver::RewriteWorkbookPart(CPackage& package, const CWorkbook& workbook) {
  const std::string& part = workbook.m_workbookPart;
  pugi::xml_document document = Load(package, part);
  pugi::xml_node root = document.document_element();
  pugi::xml_node sheets = ChildNamed(root, "sheets");
  std::string prefix = PrefixOf(root);
  // The sheet elements by their parts, then in the model's order with its names.
  std::map<std::string, pugi::xml_node> byPart;
  uint32_t lastId = 0;
  size_t activeTab = ChildNamed(ChildNamed(root, "bookViews"), "workbookView").attribute("activeTab").as_uint(0);
  // The active tab is stored as a position, so the part behind it is remembered and its new
  // position looked up below. If the second of two sheets was active and one is inserted in front,
  // the tab goes from 1 to 2.
  std::string activePart;
  size_t position = 0;
  for (pugi::xml_node sheet : sheets.children()) {
    if (!IsNamed(sheet, "sheet")) continue;
    std::string target = TargetOf(workbook.m_package, part, sheet);
    if (position++ == activeTab) activePart = target;
    byPart[target] = sheet;
    // New sheets get ids above the highest in use: with 2 and 5 present the next is 6.
    lastId = std::max(lastId, sheet.attribute("sheetId").as_uint());
  }
  std::vector<pugi::xml_node> ordered;
  size_t newActive = 0;
  for (size_t i = 0; i < workbook.m_sheets.size(); ++i) {
    const CWorksheet& model = *workbook.m_sheets[i];
    pugi::xml_node sheet;
    if (auto it = byPart.find(model.PartName()); it != byPart.end()) {
      sheet = it->second;
    } else {
      std::string id = AddRelationship(package, part, "worksheet", model.PartName());
      sheet = sheets.append_child((prefix + "sheet").c_str());
      // Added empty, because the line after the branch fills in the name for old and new sheets
      // alike.
      sheet.append_attribute("name");
      sheet.append_attribute("sheetId").set_value(++lastId);
      if (!root.attribute("xmlns:r")) root.append_attribute("xmlns:r").set_value(kRelationships);
      sheet.append_attribute("r:id").set_value(id.c_str());
    }
    sheet.attribute("name").set_value(FileText(model.Name()).c_str());
    if (model.PartName() == activePart) newActive = i;
    ordered.push_back(sheet);
  }
  // Each move puts an element at the end, so moving them one after another leaves them in the
  // model's order.
  for (pugi::xml_node sheet : ordered) sheets.append_move(sheet);
  if (pugi::xml_node view = ChildNamed(ChildNamed(root, "bookViews"), "workbookView"); view && view.attribute("activeTab"))
    view.attribute("activeTab").set_value(newActive);
  size_t index = 0;
  for (pugi::xml_node name : ChildNamed(root, "definedNames").children()) {
    if (!IsNamed(name, "definedName") || index >= workbook.m_names.size()) continue;
    // Names are paired by order: the reader added them to the model in file order, so the n-th
    // element belongs to the n-th entry. Elements of other kinds do not advance the index.
    const CDefinedName& model = workbook.m_names[index++];
    name.text().set(FileText(model.formula).c_str());
    if (model.sheet >= 0) {
      if (!name.attribute("localSheetId")) name.append_attribute("localSheetId");
      // This is a sheet position, which shifts when a sheet is inserted before it, so it is
      // written from the model each time.
      name.attribute("localSheetId").set_value(model.sheet);
    }
  }
  package.SetPart(part, Serialize(document));
}

CPackage CWorkbookSaver::Build(const CWorkbook& workbook) {
  // All work is done on a copy, so an exception halfway leaves the workbook's own package as it
  // was.
  CPackage package = workbook.m_package;
  bool changed = false, formulaSet = false, sheetsChanged = false;
  AppendStyles(package, workbook, workbook.m_workbookPart);
  // Needed by every sheet written below, so it is counted once, ahead of the loop.
  size_t sharedStrings = SharedStringCount(package, workbook.m_workbookPart);
  for (const auto& sheet : workbook.m_sheets) {
    // Sheets of other kinds are not rewritten; their parts pass through as they were read.
    if (!sheet->IsWorksheet()) continue;
    // A part name the package lacks marks a new sheet. Its skeleton has to be stored first,
    // because RewriteSheet loads the part from the package.
    if (!package.Has(sheet->PartName())) {
      // A sheet added through automation: a part of its own, filled like a changed sheet.
      package.SetPart(sheet->PartName(), NewSheetPart());
      SetContentType(package, sheet->PartName(), "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
      sheetsChanged = true;
    } else if (sheet->ChangedCells().empty() && !sheet->Edits().Any()) {
      // An untouched sheet keeps its original bytes and does not set the changed flag, so it alone
      // causes no loss of the calculation chain.
      continue;
    }
    package.SetPart(sheet->PartName(), RewriteSheet(package, *sheet, sharedStrings, formulaSet));
    changed = true;
  }
  // Sheets added or renamed, and names that moves changed, are written in the workbook part.
  for (const auto& sheet : workbook.m_sheets) sheetsChanged = sheetsChanged || sheet->Edits().moved || sheet->Edits().renamed;
  // Sheet names, order and defined names live in the workbook part, which is left alone when none
  // of them can have changed.
  if (sheetsChanged) RewriteWorkbookPart(package, workbook);
  // Any rewritten sheet may have gained or lost formulas, so the chain goes even when no formula
  // was set.
  if (changed) DropCalculationChain(package, workbook.m_workbookPart);
  // Loads the workbook part again from the package, and so builds on what RewriteWorkbookPart has
  // stored.
  if (formulaSet) RequestFullCalculation(package, workbook.m_workbookPart);
  return package;
}

}  // namespace gm::xl
