#include "WorkbookSaver.h"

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

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration |
                                   pugi::parse_pi | pugi::parse_comments;

pugi::xml_document Load(const CPackage& package, const std::string& name) {
  pugi::xml_document document;
  const std::string& bytes = package.Part(name);
  if (!document.load_buffer(bytes.data(), bytes.size(), kParseOptions)) throw CXlError(name + ": the part cannot be parsed again");
  return document;
}

std::string Serialize(const pugi::xml_document& document) {
  std::ostringstream out;
  document.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

// Text for the file: control characters and text that looks like an escape are escaped
// as _xHHHH_, which XML itself cannot carry.
std::string FileText(std::u16string_view text) {
  std::u16string escaped;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    bool lookalike = c == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_';
    if ((c < 0x20 && c != u'\t' && c != u'\n') || c == 0xFFFE || c == 0xFFFF || lookalike) {
      static const char16_t* hex = u"0123456789ABCDEF";
      escaped += u"_x";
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
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

std::string Ref(CellRef cell) { return ToUtf8(CAddress::Format(cell, false)); }

// The prefix the part gives the spreadsheet namespace ("x:" or none), for new elements.
std::string PrefixOf(pugi::xml_node node) {
  const char* colon = std::strchr(node.name(), ':');
  return colon ? std::string(node.name(), colon + 1) : std::string();
}

pugi::xml_node InsertInOrder(pugi::xml_node parent, const std::string& name, int32_t key, std::map<int32_t, pugi::xml_node>& index) {
  auto next = index.upper_bound(key);
  pugi::xml_node node = next == index.end() ? parent.append_child(name.c_str()) : parent.insert_child_before(name.c_str(), next->second);
  index[key] = node;
  return node;
}

void WriteCell(pugi::xml_node c, const CCell& cell, const CWorkbook& workbook) {
  for (const char* child : {"f", "v", "is"})
    while (pugi::xml_node old = ChildNamed(c, child)) c.remove_child(old);
  c.remove_attribute("t");
  c.remove_attribute("vm");
  if (cell.style) {
    if (!c.attribute("s")) c.append_attribute("s");
    c.attribute("s").set_value(cell.style);
  } else {
    c.remove_attribute("s");
  }
  pugi::xml_node extensions = ChildNamed(c, "extLst");
  std::string prefix = PrefixOf(c);
  auto add = [&](const char* local) {
    std::string name = prefix + local;
    return extensions ? c.insert_child_before(name.c_str(), extensions) : c.append_child(name.c_str());
  };
  if (!cell.formula.empty()) add("f").text().set(FileText(cell.formula).c_str());
  switch (cell.type) {
    case CellType::Empty: break;
    case CellType::Number: add("v").text().set(NumberText(cell.number).c_str()); break;
    case CellType::Boolean:
      c.append_attribute("t").set_value("b");
      add("v").text().set(cell.number != 0 ? "1" : "0");
      break;
    case CellType::Error:
      c.append_attribute("t").set_value("e");
      add("v").text().set(ToUtf8(ErrorTextOf(static_cast<int32_t>(cell.number))).c_str());
      break;
    case CellType::String: {
      std::string text = FileText(workbook.String(cell.string).text);
      if (!cell.formula.empty()) {
        c.append_attribute("t").set_value("str");
        add("v").text().set(text.c_str());
      } else {
        c.append_attribute("t").set_value("inlineStr");
        pugi::xml_node t = add("is").append_child((prefix + "t").c_str());
        t.append_attribute("xml:space").set_value("preserve");
        t.text().set(text.c_str());
      }
      break;
    }
  }
}

std::string RewriteSheet(const CPackage& package, const CWorksheet& sheet, bool& formulaSet) {
  pugi::xml_document document = Load(package, sheet.PartName());
  pugi::xml_node root = document.document_element();
  pugi::xml_node sheetData = ChildNamed(root, "sheetData");
  if (!sheetData) throw CXlError(sheet.PartName() + ": the sheet has no cell data");

  // Index rows and cells by number, making implied references explicit.
  std::map<int32_t, pugi::xml_node> rows;
  std::map<int32_t, std::map<int32_t, pugi::xml_node>> cells;
  int32_t rowNumber = 0;
  for (pugi::xml_node row : sheetData.children()) {
    if (!IsNamed(row, "row")) continue;
    rowNumber = row.attribute("r") ? row.attribute("r").as_int() : rowNumber + 1;
    if (!row.attribute("r")) row.append_attribute("r").set_value(rowNumber);
    rows[rowNumber] = row;
    int32_t colNumber = 0;
    for (pugi::xml_node c : row.children()) {
      if (!IsNamed(c, "c")) continue;
      auto at = CAddress::ParseCell(std::string_view(c.attribute("r").value()));
      colNumber = at ? at->col : colNumber + 1;
      if (!c.attribute("r")) c.append_attribute("r").set_value(Ref({rowNumber, colNumber}).c_str());
      cells[rowNumber][colNumber] = c;
    }
  }

  // A changed cell that led a shared formula no longer leads it: its followers get their
  // own formulas.
  std::set<std::string> brokenGroups;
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
      if (brokenGroups.empty() || std::string(f.attribute("t").value()) != "shared" || !brokenGroups.count(f.attribute("si").value()))
        continue;
      const CCell* model = sheet.Find({r, col});
      f.remove_attribute("t");
      f.remove_attribute("si");
      f.remove_attribute("ref");
      f.text().set(model ? FileText(model->formula).c_str() : "");
    }

  for (uint64_t key : sheet.ChangedCells()) {
    CellRef at = CellRef::FromKey(key);
    const CCell* model = sheet.Find(at);
    bool empty = !model || (model->type == CellType::Empty && model->formula.empty() && model->style == 0);
    auto existingRow = rows.find(at.row);
    if (empty) {
      if (existingRow != rows.end() && cells[at.row].count(at.col)) {
        existingRow->second.remove_child(cells[at.row][at.col]);
        cells[at.row].erase(at.col);
      }
      continue;
    }
    std::string prefix = PrefixOf(sheetData);
    pugi::xml_node row = existingRow != rows.end() ? existingRow->second : InsertInOrder(sheetData, prefix + "row", at.row, rows);
    if (!row.attribute("r")) row.append_attribute("r").set_value(at.row);
    auto& rowCells = cells[at.row];
    pugi::xml_node c = rowCells.count(at.col) ? rowCells[at.col] : InsertInOrder(row, prefix + "c", at.col, rowCells);
    if (!c.attribute("r")) c.append_attribute("r").set_value(Ref(at).c_str());
    row.remove_attribute("spans");
    WriteCell(c, *model, sheet.Workbook());
    if (!model->formula.empty()) formulaSet = true;
  }

  if (pugi::xml_node dimension = ChildNamed(root, "dimension")) {
    auto used = sheet.UsedRange();
    dimension.attribute("ref").set_value(used ? ToUtf8(CAddress::Format(*used, false)).c_str() : "A1");
  }
  return Serialize(document);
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
    if (type.size() < 10 || type.compare(type.size() - 10, 10, "/calcChain") != 0) continue;
    CPackage::ResolveTarget(workbookPart, relationship.attribute("Target").value(), chain);
    rels.document_element().remove_child(relationship);
    break;
  }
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
    pugi::xml_node after = ChildNamed(root, "definedNames") ? ChildNamed(root, "definedNames") : ChildNamed(root, "sheets");
    calc = root.insert_child_after((PrefixOf(root) + "calcPr").c_str(), after);
  }
  if (!calc.attribute("fullCalcOnLoad")) calc.append_attribute("fullCalcOnLoad");
  calc.attribute("fullCalcOnLoad").set_value("1");
  package.SetPart(workbookPart, Serialize(document));
}

}  // namespace

CPackage CWorkbookSaver::Build(const CWorkbook& workbook) {
  CPackage package = workbook.m_package;
  bool changed = false, formulaSet = false;
  for (const auto& sheet : workbook.m_sheets) {
    if (sheet->ChangedCells().empty()) continue;
    package.SetPart(sheet->PartName(), RewriteSheet(workbook.m_package, *sheet, formulaSet));
    changed = true;
  }
  if (changed) DropCalculationChain(package, workbook.m_workbookPart);
  if (formulaSet) RequestFullCalculation(package, workbook.m_workbookPart);
  return package;
}

}  // namespace gm::xl
