// Changes that automation makes to a sheet beyond values: formats, column widths and
// row heights, merged areas, comments, hyperlinks, and moves of cells by Insert and
// Delete, which carry formulas, merged areas, comments and row heights along as Excel does.
#include <gm/Utf.h>
#include <gm/xl/Workbook.h>
#include <gm/xl/Worksheet.h>

#include "FormulaShifter.h"
#include "XmlPart.h"

#include <algorithm>

namespace gm::xl {
namespace {

using CMove = CCellMove;

// Tests the coordinate that the move leaves alone: the column when cells move by rows, the row
// when they move by columns. With a band of B2:C3 moving by rows, D9 is outside and keeps its
// place.
bool InBand(const CMove& move, CellRef cell) {
  int32_t other = move.rows ? cell.col : cell.row;
  return move.rows ? other >= move.band.first.col && other <= move.band.last.col
                   : other >= move.band.first.row && other <= move.band.last.row;
}

// Where a cell goes; nothing when it is deleted.
std::optional<CellRef> Moved(const CMove& move, CellRef cell) {
  if (!InBand(move, cell)) return cell;
  // A reference into the by-value parameter, so the shift below changes the copy that is returned.
  int32_t& at = move.rows ? cell.row : cell.col;
  if (at < move.from) return cell;
  // With from 5 and by -2, rows 5 and 6 are deleted because they lie below 5 + 2 = 7, and row 7
  // becomes row 5.
  if (move.by < 0 && at < move.from - move.by) return std::nullopt;
  at += move.by;
  return cell;
}

void MoveKeys(std::map<uint64_t, std::u16string>& map, const CMove& move) {
  // A fresh map is filled because a shifted key may equal one that has not moved yet. Two kept
  // cells never land on the same place, so emplace drops nothing.
  std::map<uint64_t, std::u16string> moved;
  for (auto& [key, value] : map)
    if (std::optional<CellRef> to = Moved(move, CellRef::FromKey(key))) moved.emplace(to->Key(), std::move(value));
  map = std::move(moved);
}

void MoveCells(CCellRows& cells, const CMove& move) {
  // The new positions are gathered in a map first, so that the fresh rows are filled in ascending
  // key order.
  std::map<uint64_t, CCell> moved;
  for (const auto& [key, cell] : cells)
    if (std::optional<CellRef> to = Moved(move, CellRef::FromKey(key))) moved.emplace(to->Key(), cell);
  CCellRows rows;
  for (auto& [key, cell] : moved) *rows.Emplace(CellRef::FromKey(key)).first = std::move(cell);
  cells = std::move(rows);
}

// The merged area after the move; nothing when it goes. False when the move would
// cut it (Excel refuses such a move).
bool MovedMerge(const CMove& move, RangeRef& merge, bool& gone) {
  // Works on the merge in place through the references below, so the caller passes a copy. The
  // "other" pair is the merge's extent across the band, first and last its extent along the move.
  gone = false;
  int32_t bandFirst = move.rows ? move.band.first.col : move.band.first.row;
  int32_t bandLast = move.rows ? move.band.last.col : move.band.last.row;
  int32_t otherFirst = move.rows ? merge.first.col : merge.first.row;
  int32_t otherLast = move.rows ? merge.last.col : merge.last.row;
  int32_t& first = move.rows ? merge.first.row : merge.first.col;
  int32_t& last = move.rows ? merge.last.row : merge.last.col;
  if (otherLast < bandFirst || otherFirst > bandLast || last < move.from) return true;  // stays
  bool inside = otherFirst >= bandFirst && otherLast <= bandLast;
  if (move.by >= 0) {
    if (!inside || first < move.from) return false;
    first += move.by;
    last += move.by;
    return true;
  }
  // With from 5 and by -2 the last deleted line is 5 + 2 - 1 = 6.
  int32_t lastDeleted = move.from - move.by - 1;
  if (!inside) return false;
  int32_t newFirst = first < move.from ? first : first > lastDeleted ? first + move.by : move.from;
  int32_t newLast = last > lastDeleted ? last + move.by : move.from - 1;
  first = newFirst;
  last = newLast;
  // A merge wholly inside the deleted lines comes out with last before first (5 to 6 gives 5 to
  // 4). One that shrinks to a single cell is dropped too, since it no longer joins anything.
  gone = last < first || merge.first == merge.last;
  return true;
}

std::u16string TextOfComment(pugi::xml_node text) {
  std::u16string result;
  // Formatted text is split into runs with a t element each, so the search takes t at any depth,
  // under any prefix, and joins the pieces.
  for (const pugi::xpath_node& t : text.select_nodes(".//*[local-name()='t']")) result += XmlText(t.node().child_value());
  return result;
}

}  // namespace

void CWorksheet::SetFormatIndex(CellRef cell, uint32_t style) { Touch(cell).style = style; }

void CWorksheet::MarkSaved() {
  m_changed.clear();
  // The comment texts are a cache as well as an edit: they are lifted out before the edits are
  // reset, so that Comments() need not read the part again.
  std::optional<std::map<uint64_t, std::u16string>> comments = std::move(m_edits.commentTexts);
  m_edits = CSheetEdits{};
  m_edits.commentTexts = std::move(comments);
}

// Takes the name unchecked; CWorksheetObject::put_Name tests its form and whether it is taken
// beforehand.
void CWorksheet::SetName(std::u16string name) {
  m_name = std::move(name);
  m_edits.renamed = true;
  m_workbook.MarkChanged();
}

void CWorksheet::SetColumnWidth(int32_t col, double width) {
  // Relies on entries that are sorted and do not overlap: the first one ending at or after the
  // column either covers it or is the place to insert before.
  auto it = std::find_if(m_columns.begin(), m_columns.end(), [&](const CColumnInfo& info) { return info.last >= col; });
  if (it != m_columns.end() && it->first <= col) {
    // Split the entry so that the column stands alone.
    CColumnInfo info = *it;
    // The pieces go in from right to left, since insert returns the new element and the next piece
    // belongs before it. Setting column 4 in an entry for 2 to 6 leaves 2 to 3, 4 and 5 to 6.
    it = m_columns.erase(it);
    if (info.last > col) it = m_columns.insert(it, CColumnInfo{col + 1, info.last, info.width, info.hidden, info.style});
    CColumnInfo own = info;
    own.first = own.last = col;
    own.width = width;
    it = m_columns.insert(it, own);
    if (info.first < col) m_columns.insert(it, CColumnInfo{info.first, col - 1, info.width, info.hidden, info.style});
  } else {
    CColumnInfo own;
    own.first = own.last = col;
    own.width = width;
    m_columns.insert(it, own);
  }
  m_edits.columns = true;
  m_workbook.MarkChanged();
}

void CWorksheet::SetRowHeight(int32_t row, double points) {
  CRowInfo& info = m_rows[row];
  // A negative height means that the row has none of its own, and is stored as -1.
  info.height = points < 0 ? -1 : points;
  // An entry that holds nothing more is removed. The info reference is dead after this; the row
  // number is still noted below, so the removal counts as an edit.
  if (info.height < 0 && !info.hidden && !info.style) m_rows.erase(row);
  m_edits.rows.insert(row);
  BuildIndexes();
  m_workbook.MarkChanged();
}

void CWorksheet::Merge(const RangeRef& area) {
  auto overlaps = [&](const RangeRef& other) {
    return area.first.row <= other.last.row && other.first.row <= area.last.row && area.first.col <= other.last.col &&
           other.first.col <= area.last.col;
  };
  // Merges that touch the area go as a whole, which keeps the list free of overlaps. An area of
  // one cell therefore only unmerges.
  std::erase_if(m_merges, overlaps);
  if (!(area.first == area.last)) m_merges.push_back(area);
  // Only the upper-left value is kept.
  std::vector<CellRef> cleared;
  // The cells are collected first, so that nothing is cleared during the walk over m_cells.
  for (const auto& [key, cell] : m_cells) {
    CellRef at = CellRef::FromKey(key);
    if (area.Contains(at) && !(at == area.first) && (cell.type != CellType::Empty || !cell.formula.empty())) cleared.push_back(at);
  }
  for (CellRef at : cleared) ClearContents(at);
  m_edits.merges = true;
  BuildIndexes();
  m_workbook.MarkChanged();
}

const std::map<uint64_t, std::u16string>& CWorksheet::Comments() const {
  // The part is read at the first call only; later calls, and edits through SetComment, use the
  // cached map.
  if (m_edits.commentTexts) return *m_edits.commentTexts;
  std::map<uint64_t, std::u16string> comments;
  if (!m_partName.empty() && m_workbook.Package().Has(m_partName)) {
    for (const CRelationship& relationship : m_workbook.Package().Relationships(m_partName)) {
      // Only the nine characters at the end of the type are compared, so the namespace before
      // "/comments" does not matter.
      if (relationship.external || relationship.type.size() < 9 ||
          relationship.type.compare(relationship.type.size() - 9, 9, "/comments") != 0 || !m_workbook.Package().Has(relationship.target))
        continue;
      CXmlPart part(m_workbook.Package(), relationship.target);
      for (pugi::xml_node comment : ChildNamed(part.Root(), "commentList").children()) {
        if (!IsNamed(comment, "comment")) continue;
        auto at = CAddress::ParseCell(std::string_view(comment.attribute("ref").value()));
        // Fail throws before the cache is set, so a later call reads the part again instead of
        // finding half a map.
        if (!at) part.Fail(comment, std::string("comment reference '") + comment.attribute("ref").value() + "' is not a cell");
        comments[at->Key()] = TextOfComment(ChildNamed(comment, "text"));
      }
    }
  }
  m_edits.commentTexts = std::move(comments);
  return *m_edits.commentTexts;
}

void CWorksheet::SetComment(CellRef cell, const std::optional<std::u16string>& text) {
  // Fills the cache first: the lines below dereference it, and the sheet's existing comments must
  // be in the map beside the new one.
  Comments();
  if (text) (*m_edits.commentTexts)[cell.Key()] = *text;
  else m_edits.commentTexts->erase(cell.Key());
  m_edits.comments = true;
  m_workbook.MarkChanged();
}

void CWorksheet::RemoveHyperlinks(const RangeRef& area) {
  // Only notes the area; the hyperlinks themselves are not touched here.
  m_edits.removedHyperlinks.push_back(area);
  m_workbook.MarkChanged();
}

// The move of the cells beyond an area by its size (or, deleting, into its place).
static CCellMove MoveOf(const std::u16string& sheet, const RangeRef& area, bool vertical, bool insert) {
  CCellMove move;
  move.sheet = sheet;
  move.rows = vertical;
  move.band = area;
  // For B3:D4, deleting upwards gives from 3 and by -2 within columns 2 to 4; inserting to the
  // right gives from 2 and by 3 within rows 3 to 4.
  move.from = vertical ? area.first.row : area.first.col;
  int32_t size = vertical ? area.Rows() : area.Columns();
  move.by = insert ? size : -size;
  return move;
}

bool CWorksheet::InsertCells(const RangeRef& area, bool down, std::u16string& why) {
  CMove move = MoveOf(m_name, area, down, true);
  int32_t limit = down ? kMaxRows : kMaxColumns;
  for (const auto& [key, cell] : m_cells) {
    CellRef at = CellRef::FromKey(key);
    // Inserting two rows is refused when one of the last two rows has content within the band.
    // Cells that carry only a format do not stop it.
    if (InBand(move, at) && (down ? at.row : at.col) > limit - move.by &&
        (cell.type != CellType::Empty || !cell.formula.empty())) {
      why = u"To prevent possible loss of data, Excel cannot shift nonblank cells off of the worksheet.";
      return false;
    }
  }
  return ApplyMove(move, why);
}

bool CWorksheet::DeleteCells(const RangeRef& area, bool up, std::u16string& why) {
  return ApplyMove(MoveOf(m_name, area, up, false), why);
}

bool CWorksheet::ApplyMove(const CCellMove& move, std::u16string& why) {
  Comments();  // read before anything changes: a damaged comments part stops the move here
  std::vector<RangeRef> merges;
  // Each merge is tried on a copy and the results are kept aside, so a refusal leaves the sheet as
  // it was. No data is changed until the whole list has passed.
  for (RangeRef merge : m_merges) {
    bool gone = false;
    if (!MovedMerge(move, merge, gone)) {
      why = u"We can't do that to a merged cell.";
      return false;
    }
    if (!gone) merges.push_back(merge);
  }
  m_merges = std::move(merges);
  MoveKeys(*m_edits.commentTexts, move);
  MoveCells(m_cells, move);
  // Whole rows carry their heights and formats along.
  bool wholeRows = move.rows && move.band.first.col == 1 && move.band.last.col == kMaxColumns;
  // A height belongs to the entire row, so when only some columns move, the row entries stay where
  // they are.
  if (wholeRows) {
    std::map<int32_t, CRowInfo> rows;
    for (auto& [row, info] : m_rows) {
      if (row < move.from) rows.emplace(row, info);
      else if (move.by > 0 || row >= move.from - move.by) rows.emplace(row + move.by, info);
    }
    m_rows = std::move(rows);
  }
  // References into the moved cells, on every sheet and in defined names.
  for (size_t i = 0; i < m_workbook.SheetCount(); ++i) {
    CWorksheet& sheet = m_workbook.Sheet(i);
    // Rewritten formulas are applied after the walk, and only those that differ, so untouched
    // cells are not marked as changed.
    std::vector<std::pair<CellRef, std::u16string>> changed;
    for (const auto& [key, cell] : sheet.m_cells) {
      if (cell.formula.empty()) continue;
      std::u16string formula = CFormulaShifter::Move(cell.formula, sheet.m_name, move);
      if (formula != cell.formula) changed.emplace_back(CellRef::FromKey(key), std::move(formula));
    }
    for (auto& [at, formula] : changed) {
      sheet.m_cells.Find(at)->formula = std::move(formula);
      sheet.m_changed.insert(at.Key());
    }
  }
  for (CDefinedName& name : m_workbook.m_names) name.formula = CFormulaShifter::Move(name.formula, u"", move);
  // Keys noted before the move name old positions, so they are dropped and the moved flag is set
  // instead. This must follow the loop above, which adds keys for this sheet as well.
  m_changed.clear();
  m_edits.moved = m_edits.merges = m_edits.comments = true;
  BuildIndexes();
  m_workbook.MarkChanged();
  return true;
}

CWorksheet& CWorkbook::AddSheet(size_t position, std::u16string name) {
  position = std::min(position, m_sheets.size());
  auto sheet = std::make_unique<CWorksheet>(*this, std::move(name));
  // Stays valid after the pointer is moved into m_sheets, because the sheet object itself does not
  // move.
  CWorksheet& added = *sheet;
  // The part it will be saved in: the first sheet part name nothing uses.
  for (int n = 1; added.m_partName.empty(); ++n) {
    std::string part = "xl/worksheets/sheet" + std::to_string(n) + ".xml";
    bool used = m_package.Has(part);
    // Sheets added but not yet saved hold part names that the package does not know, so both are
    // asked. If the package has sheet1 and a new sheet has claimed sheet2, this one gets sheet3.
    for (const auto& other : m_sheets) used = used || other->m_partName == part;
    if (!used) added.m_partName = part;
  }
  added.m_edits.renamed = true;
  m_sheets.insert(m_sheets.begin() + static_cast<ptrdiff_t>(position), std::move(sheet));
  // Names scoped to a sheet at or after the new one follow their sheet: inserting at 1 turns scope
  // 1 into 2 and leaves 0. Workbook names have a negative scope and stay.
  for (CDefinedName& defined : m_names)
    if (defined.sheet >= static_cast<int32_t>(position)) ++defined.sheet;
  // Keeps the same sheet active, now one place further on.
  if (m_activeSheet >= position) ++m_activeSheet;
  // An empty map marks the comments as read, so Comments() does not look for a part.
  added.m_edits.commentTexts.emplace();
  added.BuildIndexes();
  MarkChanged();
  return added;
}

}  // namespace gm::xl
