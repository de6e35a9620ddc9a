// Cell and range references (1-based rows and columns) and their A1 texts.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gm::xl {

struct CellRef {
  int32_t row = 1;
  int32_t col = 1;
  bool operator==(const CellRef&) const = default;
  // Row-major order key, so maps of cells iterate row by row.
  uint64_t Key() const { return (static_cast<uint64_t>(row) << 16) | static_cast<uint32_t>(col); }
  static CellRef FromKey(uint64_t key) { return {static_cast<int32_t>(key >> 16), static_cast<int32_t>(key & 0xFFFF)}; }
};

struct RangeRef {
  CellRef first;
  CellRef last;
  bool operator==(const RangeRef&) const = default;
  bool Contains(CellRef cell) const {
    return cell.row >= first.row && cell.row <= last.row && cell.col >= first.col && cell.col <= last.col;
  }
  int32_t Rows() const { return last.row - first.row + 1; }
  int32_t Columns() const { return last.col - first.col + 1; }
};

// A1-style texts. Only static members.
class CAddress {
 public:
  virtual ~CAddress() = default;
  // "B3", "$B$3", "b3"; nothing for a text that is not a cell inside the sheet's limits.
  static std::optional<CellRef> ParseCell(std::u16string_view text);
  static std::optional<CellRef> ParseCell(std::string_view text);
  // "B3", "B3:D9", whole columns "B:D" and whole rows "3:9", with or without "$".
  static std::optional<RangeRef> ParseRange(std::u16string_view text);
  static std::optional<RangeRef> ParseRange(std::string_view text);
  // Areas separated by the separator (blank in selections, comma in formulas); a sheet
  // name before "!" is dropped. Nothing when any area is not a reference.
  static std::optional<std::vector<RangeRef>> ParseList(std::u16string_view text, char16_t separator);
  static std::u16string ColumnName(int32_t col);
  static std::u16string Format(CellRef cell, bool absolute = true);
  // A single cell as "$B$3", else "$B$3:$D$9".
  static std::u16string Format(const RangeRef& range, bool absolute = true);
};

}  // namespace gm::xl
