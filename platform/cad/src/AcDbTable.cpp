/*
 * Holds a table as row heights, column widths and a flat, row by row list of cells, where a cell
 * is the ordered list of its DXF groups. Edits change those groups in place, so groups this code
 * does not interpret survive a read and a write. A cell's first group is its type (171), set both
 * by setSize and by the reader, and cellType depends on that. The drawn form of the table is a
 * block, which a newly appended table gets as an anonymous one.
 */
#include <acutads.h>
#include <dbfiler.h>
#include <dbtable.h>

#include <cstdlib>
#include <string>

#include "DatabaseAccess.h"
#include "MTextCodes.h"
#include "RxDefine.h"
#include "Setters.h"

GM_RX_DEFINE(AcDbTable, AcDbBlockReference, u"ACAD_TABLE")

namespace {

// A cell's text is cut into pieces of at most this many characters: the last piece is
// its group 1, the ones before it are groups 2.
constexpr size_t kTextPiece = 250;

// The code decides which member of a Group holds its value: id for references, text for text, raw
// for the rest. Reading and writing must use the same tests, or a group would be written from a
// member that was never filled.
bool IsReference(int code) { return code >= 330 && code <= 369; }
// The text of a cell: group 1 with the pieces (2, or 3 as some programs write them)
// before it; the shown text of the cell's value section: group 302 with its pieces (303).
bool IsText(int code) { return code == 1 || code == 2 || code == 3 || code == 302 || code == 303; }
bool IsPieceOf(int piece, int last) { return last == 1 ? piece == 2 || piece == 3 : piece == 303; }

// The groups that every cell begins with, in the order files write them.
bool IsCellHeading(int code) {
  // Code 177 is left out, so a run of heading groups ends there. setTextString uses this run to
  // find where a missing text belongs.
  return (code >= 171 && code <= 176) || code == 178 || code == 91 || code == 145;
}

// The index range [first, last] of the text whose last group (1 or 302) comes first in the
// cell, pieces included; false when the cell has none.
bool FindText(const std::vector<AcDbTable::Group>& cell, int last, size_t& first, size_t& end) {
  // Finds the last group, then walks back over its pieces. For the codes 171, 2, 2, 1 the match is
  // at index 3 and the walk stops at 1, giving first = 1 and end = 3.
  for (size_t i = 0; i < cell.size(); ++i) {
    if (cell[i].code != last) continue;
    first = i;
    while (first > 0 && IsPieceOf(cell[first - 1].code, last)) --first;
    // The end is inclusive, so callers that erase the range add one.
    end = i;
    return true;
  }
  return false;
}

std::vector<AcDbTable::Group> TextGroups(std::u16string_view text, int last) {
  std::vector<AcDbTable::Group> groups;
  const std::vector<std::u16string_view> pieces = gm::cad::mtext::SplitForFile(text, kTextPiece);
  for (size_t i = 0; i < pieces.size(); ++i) {
    AcDbTable::Group g;
    // Only the final piece gets the closing code: three pieces become 2, 2, 1 for a text, or 303,
    // 303, 302 for a shown value.
    g.code = i + 1 < pieces.size() ? (last == 1 ? 2 : 303) : last;
    g.text = pieces[i];
    groups.push_back(std::move(g));
  }
  // An empty text still needs its closing group, or a later FindText would not find the text at
  // all.
  if (groups.empty()) groups.push_back({last, {}, {}, {}});
  return groups;
}

AcDbTable::Group Value(int code, long long value) { return {code, std::to_string(value), {}, {}}; }

// An empty text cell as this host writes it: type, flags, not merged, no autofit, a
// span of one cell each way, no overrides, no virtual edge, no rotation, its text.
std::vector<AcDbTable::Group> NewTextCell() {
  // The type has to stay first, because cellType reads the front group without looking at its
  // code.
  std::vector<AcDbTable::Group> cell = {Value(171, AcDbTable::kTextCell),
                                        Value(172, 0),
                                        Value(173, 0),
                                        Value(174, 0),
                                        Value(175, 1),
                                        Value(176, 1),
                                        Value(91, 0),
                                        Value(178, 0),
                                        {145, "0", {}, {}}};
  cell.push_back({1, {}, {}, {}});
  return cell;
}

}  // namespace

AcDbTable::AcDbTable() = default;

// Starts the table afresh: former sizes and cell contents are dropped, also when the new size
// equals the old one.
Acad::ErrorStatus AcDbTable::setSize(int nRows, int nCols) {
  GM_REQUIRE_WRITE();
  if (nRows < 1 || nCols < 1) return Acad::eInvalidInput;
  m_rowHeights.assign(static_cast<size_t>(nRows), kDefaultRowHeight);
  m_columnWidths.assign(static_cast<size_t>(nCols), kDefaultColumnWidth);
  // Both factors are widened before the multiplication, so a large grid does not overflow int.
  // Three rows of two columns give six cells.
  m_cells.assign(static_cast<size_t>(nRows) * static_cast<size_t>(nCols), NewTextCell());
  return Acad::eOk;
}

double AcDbTable::rowHeight(int row) const {
  return row >= 0 && row < static_cast<int>(m_rowHeights.size()) ? m_rowHeights[static_cast<size_t>(row)] : 0.0;
}

double AcDbTable::columnWidth(int col) const {
  return col >= 0 && col < static_cast<int>(m_columnWidths.size()) ? m_columnWidths[static_cast<size_t>(col)] : 0.0;
}

Acad::ErrorStatus AcDbTable::setRowHeight(int row, double height) {
  GM_REQUIRE_WRITE();
  // Written as a negation so that NaN is refused along with zero and negative heights. The column
  // width below is tested the same way.
  if (row < 0 || row >= static_cast<int>(m_rowHeights.size()) || !(height > 0)) return Acad::eInvalidInput;
  m_rowHeights[static_cast<size_t>(row)] = height;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTable::setColumnWidth(int col, double width) {
  GM_REQUIRE_WRITE();
  if (col < 0 || col >= static_cast<int>(m_columnWidths.size()) || !(width > 0)) return Acad::eInvalidInput;
  m_columnWidths[static_cast<size_t>(col)] = width;
  return Acad::eOk;
}

const AcDbTable::Cell* AcDbTable::cellAt(int row, int col) const {
  if (row < 0 || col < 0 || row >= static_cast<int>(numRows()) || col >= static_cast<int>(numColumns())) return nullptr;
  // Cells lie row after row: with four columns, row 1 and column 2 is index 1 * 4 + 2 = 6. The
  // pointer holds until m_cells is resized or replaced.
  return &m_cells[static_cast<size_t>(row) * numColumns() + static_cast<size_t>(col)];
}

AcDbTable::CellType AcDbTable::cellType(int row, int col) const {
  const Cell* pCell = cellAt(row, col);
  if (!pCell) return kUnknownCell;
  // Relies on a cell never being empty and on its first group being 171.
  const int type = std::atoi(pCell->front().raw.c_str());
  return type == kTextCell || type == kBlockCell ? static_cast<CellType>(type) : kUnknownCell;
}

// Returns null for a position outside the table and an empty string for a block cell. Otherwise
// the pieces are joined in file order, and the caller frees the result. Group 302 is consulted
// only when the cell has no group 1.
ACHAR* AcDbTable::textString(int row, int col) const {
  const Cell* pCell = cellAt(row, col);
  if (!pCell) return nullptr;
  std::u16string text;
  size_t first = 0, end = 0;
  if (cellType(row, col) == kTextCell && (FindText(*pCell, 1, first, end) || FindText(*pCell, 302, first, end)))
    for (size_t i = first; i <= end; ++i) text += (*pCell)[i].text;
  return acutNewString(text.c_str());
}

Acad::ErrorStatus AcDbTable::setTextString(int row, int col, const ACHAR* pszText) {
  GM_REQUIRE_WRITE();
  if (!cellAt(row, col)) return Acad::eInvalidInput;
  if (cellType(row, col) != kTextCell) return Acad::eNotApplicable;
  // Looked up again because cellAt gives only const access; the index was checked above.
  Cell& cell = m_cells[static_cast<size_t>(row) * numColumns() + static_cast<size_t>(col)];
  const std::u16string_view text = pszText ? pszText : u"";
  // The text itself, and the shown text of the cell's value where the cell has one, so
  // that a reader of either finds the new text.
  size_t first = 0, end = 0;
  if (FindText(cell, 1, first, end)) {
    cell.erase(cell.begin() + static_cast<std::ptrdiff_t>(first), cell.begin() + static_cast<std::ptrdiff_t>(end) + 1);
  } else {
    // A cell without group 1 gets its text right after the leading run of heading groups, ahead of
    // whatever follows them.
    first = 0;
    while (first < cell.size() && IsCellHeading(cell[first].code)) ++first;
  }
  const std::vector<Group> groups = TextGroups(text, 1);
  cell.insert(cell.begin() + static_cast<std::ptrdiff_t>(first), groups.begin(), groups.end());
  // Searched only now, since the edit above may have shifted the indexes. A cell without a 302
  // does not gain one.
  if (FindText(cell, 302, first, end)) {
    cell.erase(cell.begin() + static_cast<std::ptrdiff_t>(first), cell.begin() + static_cast<std::ptrdiff_t>(end) + 1);
    const std::vector<Group> shown = TextGroups(text, 302);
    cell.insert(cell.begin() + static_cast<std::ptrdiff_t>(first), shown.begin(), shown.end());
  }
  return Acad::eOk;
}

void AcDbTable::getHardReferenceIds(AcDbObjectIdArray& ids) const {
  AcDbBlockReference::getHardReferenceIds(ids);
  if (!m_styleId.isNull()) ids.append(m_styleId);
  // Of the reference codes a cell may hold, only 340 to 349 are hard pointers. Soft pointers and
  // ownership handles are stored and written but not reported here.
  for (const Cell& cell : m_cells)
    for (const Group& g : cell)
      if (g.code >= 340 && g.code <= 349 && !g.id.isNull()) ids.append(g.id);
}

Acad::ErrorStatus AcDbTable::subAddedToDatabase(AcDbDatabase* pDb) {
  const Acad::ErrorStatus es = AcDbBlockReference::subAddedToDatabase(pDb);
  // A clone is added closed and gets its original's block afterwards; a table that a
  // caller appends comes open for write.
  if (!blockTableRecord().isNull() || !isWriteEnabled()) return es;
  // Made only once the base class has added the table, and only for one without a block. If no
  // block can be made, the caller gets an error although the base class has already run.
  const AcDbObjectId blockId = gm::cad::DatabaseAccess::AddAnonymousBlock(pDb, u"*T");
  if (blockId.isNull()) return Acad::eInvalidInput;
  return setBlockTableRecord(blockId);
}

// The order matters to dxfInFields: counts and flags first, then heights and widths, then the
// cells. The first 141, 142 or 171 ends the table's own groups there.
Acad::ErrorStatus AcDbTable::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbBlockReference::dxfOutFields(f);
  f->writeSubclass("AcDbTable");
  f->writeInt(280, m_version);
  if (!m_styleId.isNull()) f->writeObjectId(342, m_styleId);
  f->writeObjectId(343, blockTableRecord());
  f->writeVector(11, m_direction);
  f->writeInt(90, m_valueFlags);
  f->writeInt(91, numRows());
  f->writeInt(92, numColumns());
  for (int i = 0; i < 4; ++i) f->writeInt(93 + i, m_overrideFlags[i]);
  for (double height : m_rowHeights) f->writeDouble(141, height);
  for (double width : m_columnWidths) f->writeDouble(142, width);
  for (const Cell& cell : m_cells) {
    for (const Group& g : cell) {
      if (IsReference(g.code))
        f->writeObjectId(g.code, g.id);
      else if (IsText(g.code))
        f->writeString(g.code, g.text);
      else
        f->writeAscii(g.code, g.raw);
    }
  }
  return f->status();
}

Acad::ErrorStatus AcDbTable::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbBlockReference::dxfInFields(f) != Acad::eOk || !f->expectSubclass("AcDbTable")) return f->status();
  // The items of the two counts are saved because item is reused; a mismatch found at the end can
  // then be reported against the group that declared the count.
  AcDbDxfItem item, rowsItem, colsItem;
  // Minus one means the group was absent, since zero passes the range check.
  long long rows = -1, cols = -1;
  AcDbObjectId ignored;
  // The table's own groups come first; its row heights, column widths and cells follow.
  while (f->nextField(item)) {
    // Pushed back so that the second loop sees it. The split is needed because codes mean
    // different things in the two parts: 91 is the number of rows here but a cell's override flags
    // further on.
    if (item.code == 141 || item.code == 142 || item.code == 171) {
      f->pushBack();
      break;
    }
    switch (item.code) {
      case 280: f->readInt16(item, m_version); break;
      case 342: f->readObjectId(item, m_styleId); break;
      // The block (343) is the one group 2 names.
      case 343: f->readObjectId(item, ignored); break;
      case 11: f->readVector(item, m_direction); break;
      // The range spans signed and unsigned 32 bits, so flags written either way are accepted.
      case 90: f->readInt(item, m_valueFlags, -2147483648LL, 4294967295LL); break;
      case 91:
        rowsItem = item;
        f->readInt(item, rows, 0, 2147483647LL);
        break;
      case 92:
        colsItem = item;
        f->readInt(item, cols, 0, 2147483647LL);
        break;
      case 93:
      case 94:
      case 95:
      case 96: f->readInt32(item, m_overrideFlags[item.code - 93]); break;
      default: f->keep(item); break;
    }
  }
  // Comes before the tests for missing counts, so that a failed read is not reported as a missing
  // group.
  if (f->status() != Acad::eOk) return f->status();
  if (rows < 0) return f->fail(f->currentLine(), "an ACAD_TABLE without its number of rows (91)"), f->status();
  if (cols < 0) return f->fail(f->currentLine(), "an ACAD_TABLE without its number of columns (92)"), f->status();
  // Must be empty before the loop, which appends to them and takes an empty m_cells to mean that
  // no cell has begun.
  m_rowHeights.clear();
  m_columnWidths.clear();
  m_cells.clear();
  while (f->nextField(item)) {
    // Once a cell has begun, these codes belong to that cell and are stored with its groups.
    if (m_cells.empty() && (item.code == 141 || item.code == 142)) {
      double size = 0;
      if (!f->readDouble(item, size)) break;
      if (size < 0) {
        f->fail(item, std::string("a negative ") + (item.code == 141 ? "row height" : "column width"));
        break;
      }
      (item.code == 141 ? m_rowHeights : m_columnWidths).push_back(size);
      continue;
    }
    Group g{item.code, {}, {}, {}};
    if (item.code == 171) {
      int type = 0;
      if (!f->readInt16(item, type)) break;
      if (type != kTextCell && type != kBlockCell) {
        f->fail(item, "cell type " + std::to_string(type) + " is neither 1 (text) nor 2 (block)");
        break;
      }
      // Opens a new cell. The 171 itself is then stored below as its first group, which keeps the
      // rule cellType relies on.
      m_cells.emplace_back();
    } else if (m_cells.empty()) {
      f->fail(item, "group " + std::to_string(item.code) + " of an ACAD_TABLE before its first cell (171)");
      break;
    }
    if (IsReference(item.code)) {
      if (!f->readObjectId(item, g.id)) break;
    } else if (IsText(item.code)) {
      if (!f->readString(item, g.text)) break;
    } else {
      // Kept as the characters read, so a number does not change by being parsed and formatted
      // again.
      g.raw = std::string(item.text);
    }
    m_cells.back().push_back(std::move(g));
  }
  if (f->status() != Acad::eOk) return f->status();
  // Neither count exceeds 2147483647, so the product stays below 2 to the power 62 and fits.
  const long long declaredCells = rows * cols;
  if (static_cast<long long>(m_rowHeights.size()) != rows)
    return f->fail(rowsItem, "the table declares " + std::to_string(rows) + " rows and has " +
                                 std::to_string(m_rowHeights.size()) + " row heights (141)"),
           f->status();
  if (static_cast<long long>(m_columnWidths.size()) != cols)
    return f->fail(colsItem, "the table declares " + std::to_string(cols) + " columns and has " +
                                 std::to_string(m_columnWidths.size()) + " column widths (142)"),
           f->status();
  // cellAt checks only rows and columns before indexing m_cells, so a grid with too few cells must
  // not be accepted.
  if (static_cast<long long>(m_cells.size()) != declaredCells)
    return f->fail(rowsItem, "the table declares " + std::to_string(rows) + " x " + std::to_string(cols) +
                                 " cells and has " + std::to_string(m_cells.size()) + " (171)"),
           f->status();
  return f->status();
}
