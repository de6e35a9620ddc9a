// The multiple import's list of worksheet ranges. An item is a workbook, a worksheet
// and a range (or range name, may be empty), written as one text "workbook*sheet*range"
// both as a value name of the registry list and as a line of a list file (".gmxls").
#pragma once
#include <afx.h>

#include <string>
#include <vector>

// The registry list below the option key: one empty string value per item, named by
// the item's text.
inline constexpr const WCHAR* kMultiImportListKey = _T("Gridmere\\MultiImportList");

struct CMultiImportItem {
  CString Workbook;
  CString Worksheet;
  CString Range;
};

// "workbook*worksheet*range".
CString FormatMultiImportItem(const CMultiImportItem& item);
// An item from a text: trimmed, split at runs of "*", each token trimmed; the first
// three tokens are workbook, worksheet and range, further ones are ignored. False
// when the workbook or the worksheet is missing.
bool ParseMultiImportItem(const CString& strLine, CMultiImportItem& item);
// The same for every item of a text, without regard to case.
std::u16string MultiImportItemKey(const CMultiImportItem& item);

// A list file larger than this is no list: 100,000 items of the longest paths fit.
inline constexpr unsigned long long kMaxListFileBytes = 32ull << 20;
// An item is kept as a registry value name, which holds at most this many characters.
inline constexpr int kMaxListLineLength = 16383;

// What a list file holds.
struct CMultiImportListFile {
  std::vector<CMultiImportItem> items;  // in file order, repeats included
  int nDamaged = 0;                     // non-blank lines that hold no item
  int nFirstDamagedLine = 0;            // 1-based; 0 when there is none
  int nLongLine = 0;                    // kLongLine: the first line that is too long
};

// kRead: the items (none for a file without a non-blank line). The rest are no list,
// and nothing is read: kBinary (bytes holding NUL), kNoItem (lines, but none names a
// workbook and a worksheet), kLongLine (a line longer than kMaxListLineLength),
// kTooLarge (a file beyond kMaxListFileBytes).
enum class ListFileStatus { kRead, kBinary, kNoItem, kLongLine, kTooLarge };

// Decodes a list file's bytes. UTF-8 after a byte-order mark, or when the bytes are
// valid UTF-8; otherwise the 8-bit ANSI code page of the older files. Lines end at LF
// (CR LF and the older CR CR LF are trimmed away). Lines with control characters are
// damaged; blank lines are ignored.
ListFileStatus DecodeMultiImportList(const std::string& bytes, CMultiImportListFile& list);
// The bytes of a list file. Each line is the item's text followed by CR CR LF, as the
// older files were written. With only ASCII characters the bytes are exactly those of
// the older files; otherwise the file is UTF-8 with a byte-order mark, so that no name
// is lost to the 8-bit code page.
std::string EncodeMultiImportList(const std::vector<CMultiImportItem>& items);

// Reads a list file; a file that cannot be opened or read throws CFileException. A file
// beyond kMaxListFileBytes is not read (kTooLarge).
ListFileStatus ReadMultiImportListFile(LPCTSTR pszPath, CMultiImportListFile& list);
// Writes the list into a temporary file beside the path and then moves it over the
// path, so a failed save leaves the file that was there; failures throw CFileException.
void WriteMultiImportListFile(LPCTSTR pszPath, const std::vector<CMultiImportItem>& items);
