// The conditional formats of a worksheet: its rules in priority order, each with its
// ranges, type, operator and formulas, and the differential styles (dxf) they apply,
// in which every property the style leaves out stays unset.
#pragma once
#include <gm/xl/CellRef.h>
#include <gm/xl/StyleTable.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gm::xl {

class CWorkbook;
class CWorksheet;

// Excel's XlFormatConditionType and XlFormatConditionOperator.
constexpr int32_t xlCellValue = 1;
constexpr int32_t xlExpression = 2;
constexpr int32_t xlColorScale = 3;
constexpr int32_t xlDatabar = 4;
constexpr int32_t xlTop10 = 5;
constexpr int32_t xlIconSets = 6;
constexpr int32_t xlUniqueValues = 8;
constexpr int32_t xlTextString = 9;
constexpr int32_t xlBlanksCondition = 10;
constexpr int32_t xlTimePeriod = 11;
constexpr int32_t xlAboveAverageCondition = 12;
constexpr int32_t xlNoBlanksCondition = 13;
constexpr int32_t xlErrorsCondition = 16;
constexpr int32_t xlNoErrorsCondition = 17;

// A differential style: only what it names.
struct CDxf {
  std::optional<bool> bold, italic, strikethrough;
  std::optional<int32_t> underline;
  std::optional<CColor> fontColor;
  std::optional<std::u16string> fontName;
  std::optional<double> fontSize;
  std::optional<CFill> fill;
  std::optional<CBorderLine> left, right, top, bottom;
};

struct CFormatRule {
  std::vector<RangeRef> areas;
  int32_t type = xlExpression;
  int32_t op = 0;  // for xlCellValue: xlBetween (1) to xlLessEqual (8)
  std::vector<std::u16string> formulas;  // without "=", relative to the top-left cell of the areas
  int32_t priority = 0;                  // as stored; the rules are kept in this order
  bool stopIfTrue = false;
  std::optional<size_t> dxf;
  // The top-left cell of the areas: the smallest row and the smallest column.
  CellRef TopLeft() const;
};

class CConditionalFormats {
 public:
  // Reads the sheet's rules and the workbook's dxf styles. A rule the reader cannot
  // use (a range or a style that is not there) is left out with a line on stderr, as
  // Excel repairs it; the rest stay.
  static std::shared_ptr<const CConditionalFormats> Read(const CWorksheet& sheet);

  const std::vector<CFormatRule>& Rules() const { return m_rules; }
  const CDxf* Dxf(const CFormatRule& rule) const { return rule.dxf && *rule.dxf < m_dxfs.size() ? &m_dxfs[*rule.dxf] : nullptr; }
  // The rules whose ranges meet any of the areas, highest priority first.
  std::vector<size_t> RulesFor(const std::vector<RangeRef>& areas) const;

 private:
  std::vector<CFormatRule> m_rules;
  std::vector<CDxf> m_dxfs;
};

}  // namespace gm::xl
