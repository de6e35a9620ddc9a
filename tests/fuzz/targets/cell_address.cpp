// Cell and range addresses as drawings' link data, range names and the user bring them:
// the stand-in Excel's A1 reader and the plug-in's address helpers. A range that reads,
// written again, reads as the same range.
#include "FuzzTarget.h"

#include "ExcelUtils.h"
#include "UtiFunc.h"

#include <gm/Utf.h>
#include <gm/xl/CellRef.h>

#include <string_view>

namespace {

void Sheet(std::u16string_view text) {
  using gm::xl::CAddress;
  if (const auto range = CAddress::ParseRange(text)) {
    const auto again = CAddress::ParseRange(CAddress::Format(*range));
    if (!again || !(*again == *range)) __builtin_trap();
  }
  CAddress::ParseCell(text);
  CAddress::ParseList(text, u' ');
  CAddress::ParseList(text, u',');
}

void Plugin(const CString& text) {
  int row = 0, col = 0, last = 0;
  CUtiFunc::ParseAbsoluteAddress(text, row, col);
  CUtiFunc::ParseRangeStart(text, row, col);
  CUtiFunc::ParseRangeEnd(text, row, col);
  CUtiFunc::ReadAbsoluteCell(text, row, col);
  ExcelUtils::ParseAbsoluteAddress(text, row, col);
  ExcelUtils::ParseRangeStart(text, row, col);
  ExcelUtils::ParseRangeEnd(text, row, col);
  ExcelUtils::ParseRow(text);
  ExcelUtils::ParseRows(text, row, last);
  ExcelUtils::ColumnNumber(text);
  ExcelUtils::IsCellAddress(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = gm::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  Sheet(text);
  Plugin(CString(text.c_str()));
  return 0;
}

void gmfuzz::MakeSeeds(Seeds& seeds) {
  seeds.Add("cell", "$B$7");
  seeds.Add("range", "$B$2:$D$9");
  seeds.Add("columns", "B:XFD");
  seeds.Add("rows", "$3:$7");
  seeds.Add("list", "Sheet 1!A1:B2,$C$3 D4:E5");
  seeds.Add("rows-relative", "5:9");
}
