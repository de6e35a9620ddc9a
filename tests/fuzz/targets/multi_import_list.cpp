// List files of the multiple import (".gmxls"). The items a file gives are written
// again, and what was written must read back to the same items and the same bytes.
#include "FuzzTarget.h"

#include "MultiImportList.h"

namespace {

std::vector<std::u16string> Keys(const CMultiImportListFile& list) {
  std::vector<std::u16string> keys;
  for (const CMultiImportItem& item : list.items) keys.push_back(FormatMultiImportItem(item).GetString());
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMultiImportListFile list;
  if (DecodeMultiImportList(gmfuzz::Text(data, size), list) != ListFileStatus::kRead) return 0;
  const std::string written = EncodeMultiImportList(list.items);
  CMultiImportListFile again;
  if (DecodeMultiImportList(written, again) != ListFileStatus::kRead || again.nDamaged != 0 ||
      Keys(again) != Keys(list) || EncodeMultiImportList(again.items) != written)
    __builtin_trap();  // a saved list reads as it was
  return 0;
}

void gmfuzz::MakeSeeds(Seeds& seeds) {
  seeds.Add("empty.gmxls", "");
  seeds.Add("old.gmxls", "C:\\Tables\\book.xlsx*Sheet1*A1:D10\r\r\nbook.xlsx**Sheet1\r\n\r\n");
  seeds.Add("cp1252.gmxls", "C:\\Tabellen\\B\xFC" "cher.xlsx*\xDC" "bersicht*B2\r\r\n");
  std::vector<CMultiImportItem> items(2);
  items[0] = {_T("C:\\\u8868\\\u4e00\u89a7.xlsx"), _T("Sheet1"), _T("A1:C3")};
  items[1] = {_T("book.xlsx"), _T("Plan \U0001F4C5"), _T("")};
  seeds.Add("utf8.gmxls", EncodeMultiImportList(items));
  seeds.Add("damaged.gmxls", "no star here\r\n*only*\r\nbook.xlsx*\x01*A1\nok.xlsx*S*A1\n");
}
