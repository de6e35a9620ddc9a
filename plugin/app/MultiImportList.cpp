/*
 * Turns list items into text and back, and moves whole lists between memory and a file. Formatting
 * joins the three fields with stars and parsing splits them again; the compare key and both
 * directions of the file code build on that one text form. Reading checks the size first, then
 * settles on one encoding for all the bytes and sorts the non-blank lines into items and damaged
 * ones. Saving encodes the complete list in memory before the file on disk is touched.
 */
#include "MultiImportList.h"

#include <winbase.h>
#include <winnls.h>

#include "CStringTokenizer.h"
#include "SafeFileSave.h"

#include <algorithm>
#include <climits>

namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";
// The older files were written in text mode: the CR LF after each item became CR CR LF.
const char kLineEnd[] = "\r\r\n";

bool HasControlCharacter(const CString& strLine) {
  for (int i = 0; i < strLine.GetLength(); ++i)
    if (strLine[i] < 0x20 && strLine[i] != _T('\t')) return true;
  return false;
}

std::u16string Decode(UINT codePage, DWORD flags, const std::string& bytes, bool& ok) {
  // The conversion reports a zero length as an error, so empty input is answered here as a success
  // with no text.
  ok = true;
  if (bytes.empty()) return {};
  const int size = static_cast<int>(std::min<size_t>(bytes.size(), INT_MAX));
  // This call only measures. The explicit size means that no terminator is counted here or written
  // by the second call.
  const int n = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
  if (n <= 0) {
    ok = false;
    return {};
  }
  std::u16string text(static_cast<size_t>(n), u'\0');
  ok = MultiByteToWideChar(codePage, flags, bytes.data(), size, text.data(), n) == n;
  return text;
}

std::string Encode(UINT codePage, const std::u16string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(std::max(n, 0)), '\0');
  if (n > 0) WideCharToMultiByte(codePage, 0, text.data(), size, bytes.data(), n, nullptr, nullptr);
  return bytes;
}

}  // namespace

CString FormatMultiImportItem(const CMultiImportItem& item) {
  // Workbook, "*", worksheet, "*", range, joined directly: a long list formats every
  // item several times.
  CString strText = item.Workbook;
  strText += _T('*');
  strText += item.Worksheet;
  strText += _T('*');
  strText += item.Range;
  return strText;
}

bool ParseMultiImportItem(const CString& strLine, CMultiImportItem& item) {
  CString strText = strLine;
  strText.Trim();
  // Cleared first, so a field the text does not reach stays empty: " C:\a.xls * S1 " gives the
  // workbook C:\a.xls, the worksheet S1 and no range.
  item = CMultiImportItem();
  if (strText.IsEmpty()) return false;
  CStringTokenizer tokenizer(strText, _T("*"));
  CString* fields[] = {&item.Workbook, &item.Worksheet, &item.Range};
  for (CString* pField : fields) {
    if (!tokenizer.NextToken(*pField)) break;
    pField->Trim();
  }
  return !item.Workbook.IsEmpty() && !item.Worksheet.IsEmpty();
}

// Registry value names ignore case too, so two items with the same key would fall on one value in
// the stored list.
std::u16string MultiImportItemKey(const CMultiImportItem& item) {
  CString strKey = FormatMultiImportItem(item);
  strKey.MakeUpper();
  return std::u16string(strKey.GetString());
}

ListFileStatus DecodeMultiImportList(const std::string& bytes, CMultiImportListFile& list) {
  list = CMultiImportListFile();
  // UTF-16 text ends here as well once it holds an ASCII character, since one of that character's
  // two bytes is zero.
  if (bytes.find('\0') != std::string::npos) return ListFileStatus::kBinary;
  bool ok = false;
  std::u16string text;
  if (bytes.rfind(kByteOrderMark, 0) == 0) {
    text = Decode(CP_UTF8, 0, bytes.substr(3), ok);
  } else {
    // The strict flag makes a malformed sequence fail instead of being substituted. A lone byte E9
    // before a plain letter therefore sends the whole file to the ANSI code page.
    text = Decode(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, ok);
    if (!ok) text = Decode(CP_ACP, 0, bytes, ok);
  }
  int nLine = 0;
  size_t from = 0;
  while (from < text.size()) {
    size_t to = text.find(u'\n', from);
    if (to == std::u16string::npos) to = text.size();
    ++nLine;
    CString strLine(text.data() + from, static_cast<int>(to - from));
    // Steps over the LF; after a last line without one this passes the end and stops the loop.
    from = to + 1;
    strLine.Trim();
    if (strLine.IsEmpty()) continue;
    if (strLine.GetLength() > kMaxListLineLength) {
      const int nLongLine = nLine;
      list = CMultiImportListFile();
      list.nLongLine = nLongLine;
      return ListFileStatus::kLongLine;
    }
    CMultiImportItem item;
    if (!HasControlCharacter(strLine) && ParseMultiImportItem(strLine, item)) {
      list.items.push_back(item);
    } else if (list.nDamaged++ == 0) {
      list.nFirstDamagedLine = nLine;
    }
  }
  // Lines of which none is an item: some other file, not an empty list.
  if (list.items.empty() && list.nDamaged > 0) {
    list = CMultiImportListFile();
    return ListFileStatus::kNoItem;
  }
  return ListFileStatus::kRead;
}

std::string EncodeMultiImportList(const std::vector<CMultiImportItem>& items) {
  std::u16string text;
  for (const CMultiImportItem& item : items) text += FormatMultiImportItem(item).GetString();
  // One character from 0x80 up in any item switches the whole file to UTF-8. An empty list counts
  // as ASCII and gives no bytes, which decode as kRead without items.
  const bool bAscii = std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
  std::string bytes = bAscii ? std::string() : std::string(kByteOrderMark);
  for (const CMultiImportItem& item : items) {
    const CString strLine = FormatMultiImportItem(item);
    bytes += Encode(bAscii ? CP_ACP : CP_UTF8, strLine.GetString());
    bytes += kLineEnd;
  }
  return bytes;
}

ListFileStatus ReadMultiImportListFile(LPCTSTR pszPath, CMultiImportListFile& list) {
  // Writers are shut out while the file is open, so the length taken next still holds for the
  // read.
  CFile file(pszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary);
  const ULONGLONG nLength = file.GetLength();
  if (nLength > kMaxListFileBytes) {
    list = CMultiImportListFile();
    return ListFileStatus::kTooLarge;
  }
  std::string bytes(static_cast<size_t>(nLength), '\0');
  if (!bytes.empty() && file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size())
    AfxThrowFileException(CFileException::endOfFile, ERROR_HANDLE_EOF, pszPath);
  return DecodeMultiImportList(bytes, list);
}

void WriteMultiImportListFile(LPCTSTR pszPath, const std::vector<CMultiImportItem>& items) {
  const std::string bytes = EncodeMultiImportList(items);
  SaveFileReplacing(pszPath, [&bytes](CFile& file) { file.Write(bytes.data(), static_cast<UINT>(bytes.size())); });
}
