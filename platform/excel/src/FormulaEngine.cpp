#include "FormulaEngine.h"

#include "ExcelObjects.h"
#include "FormulaTranslator.h"

#include <gm/Utf.h>
#include <gm/xl/Constants.h>
#include <gm/xl/Workbook.h>
#include <gm/xl/Worksheet.h>

#include <ixion/address.hpp>
#include <ixion/cell.hpp>
#include <ixion/config.hpp>
#include <ixion/dirty_cell_tracker.hpp>
#include <ixion/exceptions.hpp>
#include <ixion/formula.hpp>
#include <ixion/formula_name_resolver.hpp>
#include <ixion/formula_result.hpp>
#include <ixion/formula_tokens.hpp>
#include <ixion/interface/formula_model_access.hpp>
#include <ixion/matrix.hpp>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gm::xl {
namespace {

// The largest matrix the engine gets; a larger range goes as the values it holds.
constexpr int64_t kMaxRangeCells = 4'000'000;

std::u16string Utf16(std::string_view text) { return FromUtf8(text); }
std::string Utf8(std::u16string_view text) { return ToUtf8(text); }

// The engine's errors as Excel's codes. The engine reports operands of the wrong type
// and expressions it cannot read alike ("invalid expression"): both are #VALUE! in Excel.
int32_t ExcelError(ixion::formula_error_t error) {
  switch (error) {
    case ixion::formula_error_t::ref_result_not_available: return xlErrRef;
    case ixion::formula_error_t::division_by_zero: return xlErrDiv0;
    case ixion::formula_error_t::name_not_found: return xlErrName;
    case ixion::formula_error_t::no_range_intersection: return xlErrNull;
    default: return xlErrValue;
  }
}

// Excel's error codes the engine has a value for; the others travel as #VALUE!.
ixion::formula_error_t EngineError(int32_t code) {
  switch (code) {
    case xlErrRef: return ixion::formula_error_t::ref_result_not_available;
    case xlErrDiv0: return ixion::formula_error_t::division_by_zero;
    case xlErrName: return ixion::formula_error_t::name_not_found;
    case xlErrNull: return ixion::formula_error_t::no_range_intersection;
    default: return ixion::formula_error_t::invalid_expression;
  }
}

// A formula the engine cannot take is reported once, not at every cell that uses it.
void ReportOnce(std::u16string_view formula, const std::string& what) {
  static std::mutex guard;
  static std::set<std::u16string> reported;
  std::lock_guard<std::mutex> lock(guard);
  if (reported.size() >= 1000 || !reported.insert(std::u16string(formula)).second) return;
  std::fprintf(stderr, "gridmere excel: the formula engine %s '%s'; it gives #NAME?\n", what.c_str(), Utf8(formula).c_str());
}

// A cell's value into the engine's matrix; an empty cell stays empty.
void Put(ixion::matrix& values, size_t row, size_t col, const CCellValue& value) {
  switch (value.type) {
    case CCellValue::Type::Empty: break;
    case CCellValue::Type::String: values.set(row, col, Utf8(value.text)); break;
    case CCellValue::Type::Boolean: values.set(row, col, value.number != 0); break;
    case CCellValue::Type::Error: values.set(row, col, EngineError(static_cast<int32_t>(value.number))); break;
    default: values.set(row, col, value.number); break;
  }
}

CCellValue ErrorValue(int32_t code) {
  CCellValue value;
  value.type = CCellValue::Type::Error;
  value.number = code;
  return value;
}

// The workbook as the engine sees it: sheets by index, cells read from the model as
// they are asked for, formulas without a cached result calculated on demand.
class CWorkbookModel final : public ixion::iface::formula_model_access {
 public:
  explicit CWorkbookModel(const CWorkbook& workbook) : m_workbook(workbook) {}

  CFormulaEngine::Outcome Evaluate(const CWorksheet& sheet, std::u16string_view formula, CellRef base);
  CCellValue CellValue(const CWorksheet& sheet, CellRef cell);
  // The engine's value of a text it reads; formula names the formula for the trace.
  CCellValue Interpret(ixion::sheet_t index, const std::string& text, CFormulaTranslator::Result result,
                       std::u16string_view formula);
  // The filled cells of a reference ("A1:B3", "'Q 1'!C:C") row by row.
  std::vector<CCellValue> ReferencedValues(ixion::sheet_t index, std::string_view reference) const;

  // formula_model_access
  void notify(ixion::formula_event_t) override {}
  const ixion::config& get_config() const override { return m_config; }
  ixion::dirty_cell_tracker& get_cell_tracker() override { return m_tracker; }
  const ixion::dirty_cell_tracker& get_cell_tracker() const override { return m_tracker; }
  bool is_empty(const ixion::abs_address_t& addr) const override { return get_celltype(addr) == ixion::celltype_t::empty; }
  ixion::celltype_t get_celltype(const ixion::abs_address_t& addr) const override;
  double get_numeric_value(const ixion::abs_address_t& addr) const override;
  bool get_boolean_value(const ixion::abs_address_t& addr) const override { return get_numeric_value(addr) != 0; }
  ixion::string_id_t get_string_identifier(const ixion::abs_address_t& addr) const override;
  std::string_view get_string_value(const ixion::abs_address_t& addr) const override;
  const ixion::formula_cell* get_formula_cell(const ixion::abs_address_t&) const override { return nullptr; }
  ixion::formula_cell* get_formula_cell(const ixion::abs_address_t&) override { return nullptr; }
  ixion::formula_result get_formula_result(const ixion::abs_address_t& addr) const override;
  const ixion::named_expression_t* get_named_expression(ixion::sheet_t, std::string_view) const override { return nullptr; }
  double count_range(const ixion::abs_range_t& range, const ixion::values_t& values_type) const override;
  ixion::matrix get_range_value(const ixion::abs_range_t& range) const override;
  ixion::string_id_t add_string(std::string_view s) override { return Intern(s); }
  const std::string* get_string(ixion::string_id_t identifier) const override {
    return identifier < m_strings.size() ? &m_strings[identifier] : nullptr;
  }
  ixion::sheet_t get_sheet_index(std::string_view name) const override;
  std::string get_sheet_name(ixion::sheet_t sheet) const override;
  ixion::rc_size_t get_sheet_size() const override { return {kMaxRows, kMaxColumns}; }
  size_t get_sheet_count() const override { return m_workbook.SheetCount(); }

 private:
  // The value of a cell of the engine's address, calculated when it needs to be.
  CCellValue ValueAt(const ixion::abs_address_t& addr) const;
  const CWorksheet* SheetAt(ixion::sheet_t sheet) const {
    return sheet >= 0 && static_cast<size_t>(sheet) < m_workbook.SheetCount() ? &m_workbook.Sheet(static_cast<size_t>(sheet)) : nullptr;
  }
  ixion::sheet_t IndexOf(const CWorksheet& sheet) const;
  ixion::string_id_t Intern(std::string_view s) const;
  // The cells a range covers (a whole column or row reaches the sheet's end) and the part
  // of them that can hold a value: up to the used range's last row and column.
  struct RangeCells {
    RangeRef whole;
    std::optional<RangeRef> held;
    int64_t Count() const { return int64_t{whole.Rows()} * whole.Columns(); }
  };
  std::optional<RangeCells> Cells(const ixion::abs_range_t& range) const;
  // Calls visit(cell, value) for each cell the sheet stores in the range, row by row: a
  // range costs what the cells it holds cost.
  template <class Visit>
  void ForEachStored(ixion::sheet_t index, const RangeRef& range, Visit visit) const;

  const CWorkbook& m_workbook;
  ixion::config m_config;
  ixion::dirty_cell_tracker m_tracker;
  mutable std::deque<std::string> m_strings;
  mutable std::unordered_map<std::string, ixion::string_id_t> m_ids;
  mutable std::map<std::pair<ixion::sheet_t, uint64_t>, CCellValue> m_calculated;
  mutable std::set<std::pair<ixion::sheet_t, uint64_t>> m_calculating;
  mutable std::map<ixion::sheet_t, std::optional<RangeRef>> m_used;  // by sheet, as first asked
  bool m_wholeRanges = false;  // the formula being interpreted needs its ranges' shapes
};

ixion::sheet_t CWorkbookModel::IndexOf(const CWorksheet& sheet) const {
  for (size_t i = 0; i < m_workbook.SheetCount(); ++i)
    if (&m_workbook.Sheet(i) == &sheet) return static_cast<ixion::sheet_t>(i);
  return 0;
}

ixion::string_id_t CWorkbookModel::Intern(std::string_view s) const {
  auto it = m_ids.find(std::string(s));
  if (it != m_ids.end()) return it->second;
  auto id = static_cast<ixion::string_id_t>(m_strings.size());
  m_strings.emplace_back(s);
  m_ids.emplace(m_strings.back(), id);
  return id;
}

ixion::sheet_t CWorkbookModel::get_sheet_index(std::string_view name) const {
  std::u16string wide = Utf16(name);
  for (size_t i = 0; i < m_workbook.SheetCount(); ++i)
    if (SameName(m_workbook.Sheet(i).Name(), wide)) return static_cast<ixion::sheet_t>(i);
  return ixion::invalid_sheet;
}

std::string CWorkbookModel::get_sheet_name(ixion::sheet_t sheet) const {
  const CWorksheet* found = SheetAt(sheet);
  return found ? Utf8(found->Name()) : std::string();
}

CCellValue CWorkbookModel::ValueAt(const ixion::abs_address_t& addr) const {
  const CWorksheet* sheet = SheetAt(addr.sheet);
  if (!sheet || addr.row < 0 || addr.column < 0) return {};
  CellRef cell{addr.row + 1, addr.column + 1};
  if (!CFormulaEngine::NeedsCalculation(*sheet, cell)) return sheet->Value2(cell);
  auto key = std::make_pair(addr.sheet, cell.Key());
  if (auto it = m_calculated.find(key); it != m_calculated.end()) return it->second;
  // A formula that depends on itself is 0, as Excel shows it.
  if (!m_calculating.insert(key).second) return CCellValue{CCellValue::Type::Double, 0, {}};
  CFormulaEngine::Outcome outcome = const_cast<CWorkbookModel*>(this)->Evaluate(*sheet, sheet->Formula(cell), cell);
  m_calculating.erase(key);
  return m_calculated[key] = outcome.value;
}

ixion::celltype_t CWorkbookModel::get_celltype(const ixion::abs_address_t& addr) const {
  switch (ValueAt(addr).type) {
    case CCellValue::Type::Empty: return ixion::celltype_t::empty;
    case CCellValue::Type::String: return ixion::celltype_t::string;
    case CCellValue::Type::Boolean: return ixion::celltype_t::boolean;
    case CCellValue::Type::Error: return ixion::celltype_t::formula;  // the engine keeps errors only as formula results
    default: return ixion::celltype_t::numeric;
  }
}

double CWorkbookModel::get_numeric_value(const ixion::abs_address_t& addr) const {
  CCellValue value = ValueAt(addr);
  return value.type == CCellValue::Type::String || value.type == CCellValue::Type::Error ? 0 : value.number;
}

ixion::string_id_t CWorkbookModel::get_string_identifier(const ixion::abs_address_t& addr) const {
  CCellValue value = ValueAt(addr);
  return value.type == CCellValue::Type::String ? Intern(Utf8(value.text)) : ixion::empty_string_id;
}

std::string_view CWorkbookModel::get_string_value(const ixion::abs_address_t& addr) const {
  CCellValue value = ValueAt(addr);
  if (value.type != CCellValue::Type::String) return {};
  return m_strings[Intern(Utf8(value.text))];
}

ixion::formula_result CWorkbookModel::get_formula_result(const ixion::abs_address_t& addr) const {
  CCellValue value = ValueAt(addr);
  switch (value.type) {
    case CCellValue::Type::String: return ixion::formula_result(Utf8(value.text));
    case CCellValue::Type::Error: return ixion::formula_result(EngineError(static_cast<int32_t>(value.number)));
    case CCellValue::Type::Empty: return ixion::formula_result(0.0);
    default: return ixion::formula_result(value.number);
  }
}

std::optional<CWorkbookModel::RangeCells> CWorkbookModel::Cells(const ixion::abs_range_t& range) const {
  const CWorksheet* sheet = SheetAt(range.first.sheet);
  if (!sheet) return std::nullopt;
  auto bound = [](int32_t value, int32_t unset, int32_t limit) { return value == unset || value < 0 ? limit : value; };
  RangeCells cells;
  cells.whole.first = {range.first.row == ixion::row_unset ? 1 : range.first.row + 1,
                       range.first.column == ixion::column_unset ? 1 : range.first.column + 1};
  cells.whole.last = {bound(range.last.row, ixion::row_unset, kMaxRows - 1) + 1, bound(range.last.column, ixion::column_unset, kMaxColumns - 1) + 1};
  auto used = m_used.find(range.first.sheet);
  if (used == m_used.end()) used = m_used.emplace(range.first.sheet, sheet->UsedRange()).first;
  if (used->second) {
    RangeRef held{cells.whole.first, {std::min(cells.whole.last.row, used->second->last.row), std::min(cells.whole.last.col, used->second->last.col)}};
    if (held.first.row <= held.last.row && held.first.col <= held.last.col) cells.held = held;
  }
  return cells;
}

template <class Visit>
void CWorkbookModel::ForEachStored(ixion::sheet_t index, const RangeRef& range, Visit visit) const {
  const std::vector<CCellRows::Row>& rows = SheetAt(index)->Cells().Rows();
  auto row = std::lower_bound(rows.begin(), rows.end(), range.first.row, [](const CCellRows::Row& r, int32_t at) { return r.row < at; });
  for (; row != rows.end() && row->row <= range.last.row; ++row) {
    auto cell = std::lower_bound(row->cells.begin(), row->cells.end(), range.first.col,
                                 [](const CCellRows::Entry& entry, int32_t at) { return entry.col < at; });
    for (; cell != row->cells.end() && cell->col <= range.last.col; ++cell)
      visit(CellRef{row->row, cell->col}, ValueAt(ixion::abs_address_t(index, row->row - 1, cell->col - 1)));
  }
}

double CWorkbookModel::count_range(const ixion::abs_range_t& range, const ixion::values_t& values_type) const {
  std::optional<RangeCells> cells = Cells(range);
  if (!cells) return 0;
  double count = 0;
  int64_t empty = cells->Count();
  ForEachStored(range.first.sheet, cells->whole, [&](CellRef, const CCellValue& value) {
    bool counted = false;
    switch (value.type) {
      case CCellValue::Type::Empty: return;
      case CCellValue::Type::String: counted = values_type.is_string(); break;
      case CCellValue::Type::Boolean: counted = values_type.is_boolean(); break;
      case CCellValue::Type::Error: counted = values_type.is_string() && values_type.is_numeric(); break;
      default: counted = values_type.is_numeric(); break;
    }
    --empty;
    if (counted) ++count;
  });
  return values_type.is_empty() ? count + static_cast<double>(empty) : count;
}

ixion::matrix CWorkbookModel::get_range_value(const ixion::abs_range_t& range) const {
  std::optional<RangeCells> cells = Cells(range);
  if (!cells) return ixion::matrix(1, 1);
  // The engine walks every element of the matrix: it gets the part that can hold values,
  // which gives the functions that skip empty cells (SUM, AVERAGE...) their result. A
  // formula whose result depends on the range's shape gets it whole, up to a size.
  const bool whole = m_wholeRanges && cells->Count() <= kMaxRangeCells;
  const RangeRef shape = whole ? cells->whole : cells->held.value_or(RangeRef{cells->whole.first, cells->whole.first});
  if (int64_t{shape.Rows()} * shape.Columns() > kMaxRangeCells) {
    // Still too large to walk (a used range over most of the sheet): the values the part
    // holds in row order after its top-left cell, all that the functions that skip empty
    // cells and an array result's first element read.
    std::vector<CCellValue> held{ValueAt(ixion::abs_address_t(range.first.sheet, shape.first.row - 1, shape.first.col - 1))};
    ForEachStored(range.first.sheet, shape, [&](CellRef cell, const CCellValue& value) {
      if (cell.row != shape.first.row || cell.col != shape.first.col) held.push_back(value);
    });
    ixion::matrix values(held.size(), 1);
    for (size_t row = 0; row < held.size(); ++row) Put(values, row, 0, held[row]);
    return values;
  }
  ixion::matrix values(static_cast<size_t>(shape.Rows()), static_cast<size_t>(shape.Columns()));
  if (!cells->held) return values;
  ForEachStored(range.first.sheet, *cells->held, [&](CellRef cell, const CCellValue& value) {
    Put(values, static_cast<size_t>(cell.row - shape.first.row), static_cast<size_t>(cell.col - shape.first.col), value);
  });
  return values;
}

CFormulaEngine::Outcome CWorkbookModel::Evaluate(const CWorksheet& sheet, std::u16string_view formula, CellRef base) {
  CFormulaEngine::Outcome outcome;
  ixion::sheet_t index = IndexOf(sheet);
  CFormulaTranslator::NameLookup names = [&](std::u16string_view name, std::u16string& text) {
    const CDefinedName* found = nullptr;
    for (size_t i : m_workbook.NamesCalled(name, false)) {
      const CDefinedName& defined = m_workbook.Names()[i];
      if (defined.sheet == index || (defined.sheet < 0 && !found)) found = &defined;
    }
    if (found) text = found->formula;
    return found != nullptr;
  };
  CFormulaTranslator::ValuesOf values = [&](const std::string& text, bool reference, CFormulaTranslator::Result result) {
    if (reference) return ReferencedValues(index, text);
    return std::vector<CCellValue>{Interpret(index, text, result, formula)};
  };
  CFormulaTranslator::Translation translation = CFormulaTranslator::Translate(formula, base, names, values);
  if (translation.text.empty()) {
    if (!translation.why.empty()) ReportOnce(formula, "cannot read " + translation.why + " in");
    outcome.value = ErrorValue(translation.error ? translation.error : xlErrName);
    return outcome;
  }
  const bool outerWholeRanges = std::exchange(m_wholeRanges, translation.wholeRanges);
  outcome.value = Interpret(index, translation.text, translation.result, formula);
  m_wholeRanges = outerWholeRanges;
  if (translation.result == CFormulaTranslator::Result::Reference) {
    outcome.reference = translation.reference;
    // A single cell keeps its value's own type (the engine gives booleans as numbers).
    std::u16string_view text = translation.reference;
    const CWorksheet* target = &sheet;
    if (size_t bang = text.rfind(u'!'); bang != std::u16string_view::npos) {
      std::u16string name(text.substr(0, bang));
      if (name.size() >= 2 && name.front() == u'\'') name = name.substr(1, name.size() - 2);
      target = m_workbook.FindSheet(name);
      text.remove_prefix(bang + 1);
    }
    if (std::optional<CellRef> single = CAddress::ParseCell(text); single && target) outcome.value = CellValue(*target, *single);
  }
  return outcome;
}

CCellValue CWorkbookModel::Interpret(ixion::sheet_t index, const std::string& text, CFormulaTranslator::Result kind,
                                     std::u16string_view formula) {
  CCellValue value;
  // The engine takes a formula that names the cell it stands in for a circular one. The
  // evaluation is not stored in any cell (ROW() and COLUMN() already stand for the base
  // cell), so it runs in the sheet's last cell, which formulas hardly name.
  ixion::abs_address_t pos(index, kMaxRows - 1, kMaxColumns - 1);
  try {
    auto resolver = ixion::formula_name_resolver::get(ixion::formula_name_resolver_t::excel_a1, this);
    ixion::formula_tokens_t tokens = ixion::parse_formula_string(*this, pos, *resolver, text);
    auto store = ixion::formula_tokens_store::create();
    store->get() = std::move(tokens);
    ixion::formula_cell cell(store);
    cell.interpret(*this, pos);
    ixion::formula_result result = cell.get_result_cache(ixion::formula_result_wait_policy_t::throw_exception);
    switch (result.get_type()) {
      case ixion::formula_result::result_type::value:
        value.type = kind == CFormulaTranslator::Result::Boolean ? CCellValue::Type::Boolean : CCellValue::Type::Double;
        value.number = value.type == CCellValue::Type::Boolean ? (result.get_value() != 0 ? 1 : 0) : result.get_value();
        break;
      case ixion::formula_result::result_type::string:
        value.type = CCellValue::Type::String;
        value.text = Utf16(result.get_string());
        break;
      case ixion::formula_result::result_type::error: value = ErrorValue(ExcelError(result.get_error())); break;
      case ixion::formula_result::result_type::matrix: {
        // An array result is read as Excel reads it in one cell: its first element.
        const ixion::matrix& values = result.get_matrix();
        if (values.row_size() && values.col_size() && values.is_numeric(0, 0)) {
          value.type = CCellValue::Type::Double;
          value.number = values.get_numeric(0, 0);
        } else {
          value = ErrorValue(xlErrValue);
        }
        break;
      }
    }
  } catch (const ixion::not_implemented_error& error) {
    ReportOnce(formula, std::string("cannot evaluate (") + error.what() + ")");
    value = ErrorValue(xlErrName);
  } catch (const std::exception&) {
    value = ErrorValue(xlErrValue);
  }
  return value;
}

std::vector<CCellValue> CWorkbookModel::ReferencedValues(ixion::sheet_t index, std::string_view reference) const {
  std::vector<CCellValue> values;
  std::string_view cells = reference;
  if (size_t bang = reference.rfind('!'); bang != std::string_view::npos) {
    std::string name(reference.substr(0, bang));
    if (name.size() >= 2 && name.front() == '\'') {
      std::string unquoted;
      for (size_t i = 1; i + 1 < name.size(); ++i) {
        unquoted += name[i];
        if (name[i] == '\'' && name[i + 1] == '\'') ++i;
      }
      name = unquoted;
    }
    index = get_sheet_index(name);
    cells = reference.substr(bang + 1);
  }
  std::optional<RangeRef> range = CAddress::ParseRange(cells);
  if (!SheetAt(index) || !range) return {ErrorValue(xlErrRef)};
  ForEachStored(index, *range, [&](CellRef, const CCellValue& value) {
    if (value.type != CCellValue::Type::Empty) values.push_back(value);
  });
  return values;
}

CCellValue CWorkbookModel::CellValue(const CWorksheet& sheet, CellRef cell) {
  return ValueAt(ixion::abs_address_t(IndexOf(sheet), cell.row - 1, cell.col - 1));
}

}  // namespace

CFormulaEngine::Outcome CFormulaEngine::Evaluate(const CWorksheet& sheet, std::u16string_view formula, CellRef base) {
  CWorkbookModel model(sheet.Workbook());
  return model.Evaluate(sheet, formula, base);
}

CCellValue CFormulaEngine::CellValue(const CWorksheet& sheet, CellRef cell) {
  if (!NeedsCalculation(sheet, cell)) return sheet.Value2(cell);
  CWorkbookModel model(sheet.Workbook());
  return model.CellValue(sheet, cell);
}

bool CFormulaEngine::NeedsCalculation(const CWorksheet& sheet, CellRef cell) {
  const CCell* stored = sheet.Find(cell);
  return stored && stored->type == CellType::Empty && !stored->formula.empty();
}

}  // namespace gm::xl

// libixion 0.17 loses the text of the branch that IF does not take (32 bytes per such
// evaluation); the leak checker of the sanitizer builds is told it is the library's.
extern "C" const char* __lsan_default_suppressions() { return "leak:ixion::formula_value_stack::push_string\n"; }
