/*
 * Checks the conversion between cell addresses such as "$AB$12" and row and column numbers, in two
 * sets of functions, CUtiFunc and ExcelUtils, that differ in what they accept. Most parsers run
 * through one table-driven helper, which hands them text in an exactly sized heap block; the
 * formatters are checked by value and by a round trip over the columns. The limits throughout are
 * row 1048576 and column 16384, "XFD".
 */
#include "ExcelUtils.h"
#include "UtiFunc.h"

#include <gm/MessageBoxHook.h>
#include <gm/Utf.h>
#include <gtest/gtest.h>
#include <winuser.h>

#include <memory>
#include <string>

namespace {

// The text in a heap block of exactly its size, so that reading past its end is caught.
std::unique_ptr<WCHAR[]> Exact(const WCHAR* text) {
  size_t n = wcslen(text);
  std::unique_ptr<WCHAR[]> copy(new WCHAR[n + 1]);
  // The loop runs to n inclusive, so the terminator is copied too. The next character lies outside
  // the block, where a memory checker reports a read.
  for (size_t i = 0; i <= n; ++i) copy[i] = text[i];
  return copy;
}

std::string Narrow(const WCHAR* text) { return gm::ToUtf8(text); }

using Parser = bool (*)(LPCTSTR, int&, int&);

struct ParseCase {
  const WCHAR* text;
  bool ok;
  // Left at 0 in failing cases, where they are not compared.
  int row = 0, col = 0;
};

void Check(const char* name, Parser parse, std::initializer_list<ParseCase> cases) {
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(std::string(name) + " on \"" + Narrow(c.text) + "\"");
    auto text = Exact(c.text);
    // Starting from -1, a parser that reports success without setting a value is caught. After a
    // failure the values are not checked, since some parsers have already written the row by then.
    int row = -1, col = -1;
    EXPECT_EQ(parse(text.get(), row, col), c.ok);
    if (c.ok) {
      EXPECT_EQ(row, c.row);
      EXPECT_EQ(col, c.col);
    }
  }
}

// Letters count in base 26 with A as 1 and no zero: "AB" is 1*26 + 2 = 28, "ZZ" is 26*26 + 26 =
// 702, "AAA" is 676 + 26 + 1 = 703 and "XFD" is 24*676 + 6*26 + 4 = 16384. "XFE" is therefore the
// first column outside the sheet.
TEST(Address, UtiFuncParseAbsoluteAddress) {
  Check("ParseAbsoluteAddress", CUtiFunc::ParseAbsoluteAddress,
        {
            {_T("$A$1"), true, 1, 1},
            {_T("$AB$12"), true, 12, 28},
            {_T("$ZZ$5"), true, 5, 702},
            {_T("$AAA$1"), true, 1, 703},
            {_T("$XFD$1048576"), true, 1048576, 16384},
            {_T("$A$12abc"), true, 12, 1},  // the row ends at the first non-digit
            {_T("$A$1:$B$2"), true, 1, 1},
            // Short texts: each stops at the terminator.
            {_T(""), false},
            {_T("$"), false},
            {_T("$A"), false},
            {_T("$A$"), false},
            {_T("$AB"), false},
            {_T("$AB$"), false},
            {_T("$AAA"), false},
            {_T("$AAA$"), false},  // was a success with row 0
            // Malformed or outside the sheet.
            {_T("A1"), false},
            {_T("$A1"), false},
            {_T("$$1"), false},
            {_T("$1$1"), false},
            {_T("$A$0"), false},
            {_T("$A$x"), false},
            {_T("$A$-5"), false},
            {_T("$A$1048577"), false},
            {_T("$A$99999999999999"), false},
            {_T("$XFE$1"), false},
            {_T("$AAAA$1"), false},
            {_T("$a$1"), false},  // lower case is not read as a column here
        });
}

// Both need a colon and absolute addresses; a single cell is no range. The start is read from the
// first "$", which is why a sheet name in front does no harm.
TEST(Address, UtiFuncRangeParts) {
  Check("ParseRangeStart", CUtiFunc::ParseRangeStart,
        {
            {_T("$B$2:$D$9"), true, 2, 2},
            {_T("Sheet1!$B$2:$D$9"), true, 2, 2},
            {_T("$AAA$3:$B$4"), true, 3, 703},
            {_T("$B$2"), false},
            {_T("B2:D9"), false},
            {_T("A1:$B$2"), false},  // the first "$" lies after the colon
            {_T(""), false},
            {_T("$:"), false},
            {_T("$A:"), false},
            {_T("$A$:"), false},
            {_T("$AB:$C$1"), false},
            {_T("$3:$7"), false},
        });
  Check("ParseRangeEnd", CUtiFunc::ParseRangeEnd,
        {
            {_T("$B$2:$D$9"), true, 9, 4},
            {_T("$B$2:$XFD$1048576"), true, 1048576, 16384},
            {_T("B2:D9"), false},
            {_T("$B$2"), false},
            {_T("$B$2:"), false},
            {_T("$B$2:$"), false},
            {_T("$B$2:$D"), false},
            {_T("$B$2:$D$"), false},
            {_T("$B$2:$XFE$1"), false},
            {_T(""), false},
        });
}

// Unlike the CUtiFunc parser, this one takes lower case letters and a sheet name in front; the
// limits are the same.
TEST(Address, ExcelUtilsParsers) {
  Check("ExcelUtils::ParseAbsoluteAddress", ExcelUtils::ParseAbsoluteAddress,
        {
            {_T("$ab$3"), true, 3, 28},
            {_T("$A$1"), true, 1, 1},
            {_T("Sheet1!$c$4"), true, 4, 3},
            {_T("$xfd$2"), true, 2, 16384},
            {_T("$B$2:$D$9"), true, 2, 2},
            {_T("A1"), false},
            {_T(""), false},
            {_T("$"), false},
            {_T("$a"), false},
            {_T("$a$"), false},
            {_T("$aaa$"), false},
            {_T("$xfe$1"), false},
            {_T("$A$0"), false},
        });
  Check("ExcelUtils::ParseRangeStart", ExcelUtils::ParseRangeStart,
        {{_T("$B$2:$D$9"), true, 2, 2}, {_T("B2:D9"), false}, {_T("$"), false}, {_T("$B$2"), false}});
  Check("ExcelUtils::ParseRangeEnd", ExcelUtils::ParseRangeEnd,
        {{_T("$B$2:$D$9"), true, 9, 4}, {_T("$B$2:"), false}, {_T("$B$2:$"), false}});
}

TEST(Address, ExcelUtilsWholeRowReferencesSetTheRowAndFail) {
  // The row starts at 0 and the column at -1, so the checks show that "$3" stores its row, leaves
  // the column alone and still fails. A caller must not take the row as unchanged after a failure.
  int row = 0, col = -1;
  EXPECT_FALSE(ExcelUtils::ParseRangeStart(_T("$3:$7"), row, col));
  EXPECT_EQ(row, 3);
  EXPECT_EQ(col, -1);
  EXPECT_FALSE(ExcelUtils::ParseRangeEnd(_T("$3:$7"), row, col));
  EXPECT_EQ(row, 7);
}

TEST(Address, ExcelUtilsRows) {
  struct RowCase {
    const WCHAR* text;
    int row;
  };
  // 0 means that no row was found, which is unambiguous because rows begin at 1. A "$" before the
  // number is required: "$5" gives 5, "A5" gives 0.
  for (const RowCase& c : {RowCase{_T("$A$5"), 5}, {_T("$5"), 5}, {_T("$5:$9"), 5}, {_T("x$AB$12"), 12}, {_T("A5"), 0},
                           {_T("$A"), 0}, {_T("$"), 0}, {_T("$A$"), 0}, {_T("$0"), 0}, {_T(""), 0}}) {
    auto text = Exact(c.text);
    EXPECT_EQ(ExcelUtils::ParseRow(text.get()), c.row) << Narrow(c.text);
  }
  EXPECT_EQ(ExcelUtils::ParseRow(nullptr), 0);

  struct RowsCase {
    const WCHAR* text;
    bool ok;
    int first = 0, last = 0;
  };
  // A single row counts as a range of one, so "$6" gives 6 and 6. With a colon both sides must
  // have a row.
  for (const RowsCase& c : {RowsCase{_T("$2:$4"), true, 2, 4}, {_T("$A$3:$C$8"), true, 3, 8}, {_T("$6"), true, 6, 6},
                            {_T(":$4"), false, 0, 0}, {_T("$2:"), false, 0, 0}, {_T("B2"), false, 0, 0}}) {
    int first = -1, last = -1;
    EXPECT_EQ(ExcelUtils::ParseRows(c.text, first, last), c.ok) << Narrow(c.text);
    if (c.ok) {
      EXPECT_EQ(first, c.first);
      EXPECT_EQ(last, c.last);
    }
  }

  // The 99 shows that the list is replaced, not extended. Commas and blanks both separate: "$1:$3"
  // becomes 1, 2, 3, "$7:$8" becomes 7, 8, "$A$10" adds its row 10 and "junk" adds nothing.
  std::vector<int> rows = {99};
  ExcelUtils::ParseRowList(_T("$1:$3,$5 $7:$8, junk,$A$10"), rows);
  EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 5, 7, 8, 10}));
  ExcelUtils::ParseRowList(_T(""), rows);
  EXPECT_TRUE(rows.empty());
}

TEST(Address, ExcelUtilsRangeTexts) {
  EXPECT_EQ(ExcelUtils::RangeStart(_T("$A$1:$B$2")), _T("$A$1"));
  EXPECT_EQ(ExcelUtils::RangeEnd(_T("$A$1:$B$2")), _T("$B$2"));
  EXPECT_EQ(ExcelUtils::RangeStart(_T("$A$1")), _T(""));
  EXPECT_EQ(ExcelUtils::RangeEnd(_T("$A$1")), _T(""));
  // With nothing before the colon the end is empty too, although "$B$2" stands there.
  EXPECT_EQ(ExcelUtils::RangeStart(_T(":$B$2")), _T(""));
  EXPECT_EQ(ExcelUtils::RangeEnd(_T(":$B$2")), _T(""));
}

TEST(Address, ColumnLettersAndNumbers) {
  struct Case {
    int col;
    const WCHAR* letters;
  };
  // The two ends behave differently: a number below 1 is taken as column 1 and gives "A", while
  // 16385 gives an empty text.
  for (const Case& c : {Case{1, _T("A")}, {26, _T("Z")}, {27, _T("AA")}, {52, _T("AZ")}, {702, _T("ZZ")},
                        {703, _T("AAA")}, {16384, _T("XFD")}, {16385, _T("")}, {0, _T("A")}, {-5, _T("A")}})
    EXPECT_EQ(ExcelUtils::ColumnLetters(c.col), c.letters) << c.col;

  struct NumberCase {
    const WCHAR* text;
    int number;
  };
  // Text in digits is taken as the number itself, even a negative one. Letters are counted in
  // either case, and digits after them are ignored, so "AB12" is 28. 0 stands for text that names
  // no column.
  for (const NumberCase& c : {NumberCase{_T("12"), 12}, {_T("AB"), 28}, {_T("ab"), 28}, {_T("AB12"), 28},
                              {_T("XFD"), 16384}, {_T("XFE"), 0}, {_T("ABCD"), 0}, {_T("-3"), -3}, {_T("0"), 0},
                              {_T("#"), 0}, {_T(""), 0}})
    EXPECT_EQ(ExcelUtils::ColumnNumber(c.text), c.number) << Narrow(c.text);
  EXPECT_EQ(ExcelUtils::ColumnNumber(nullptr), 0);
}

TEST(Address, IsCellAddress) {
  struct Case {
    const WCHAR* text;
    bool ok;
  };
  // A range passes if it starts with a full absolute cell; whole rows and relative addresses do
  // not.
  for (const Case& c : {Case{_T("$A$1"), true}, {_T("$a$1"), true}, {_T("$A$1:$B$2"), true}, {_T("A1"), false},
                        {_T("$3:$7"), false}, {_T("$A$0"), false}, {_T("$AAA$"), false}, {_T(""), false}}) {
    EXPECT_EQ(ExcelUtils::IsCellAddress(c.text), c.ok) << Narrow(c.text);
  }
}

// Regression: columns above ZZ were written with characters past "Z".
TEST(Address, FormattersCoverEveryColumnUpToXfd) {
  struct Case {
    int row, col;
    const WCHAR* text;
  };
  for (const Case& c : {Case{7, 26, _T("$Z$7")}, {7, 27, _T("$AA$7")}, {7, 702, _T("$ZZ$7")}, {7, 703, _T("$AAA$7")},
                        {7, 16384, _T("$XFD$7")}, {7, 16385, _T("")}, {7, 0, _T("")}, {0, 1, _T("")},
                        {1048577, 1, _T("")}}) {
    TCHAR buffer[20];
    EXPECT_EQ(CString(CUtiFunc::FormatAbsoluteAddress(c.row, c.col, buffer)), c.text) << c.row << "," << c.col;
  }
  // "$AA$7" has five characters and needs a sixth place for the terminator. The result is then
  // empty, not cut short, so a wrong address cannot be taken for a right one.
  TCHAR small[5];
  EXPECT_EQ(CString(CUtiFunc::FormatAbsoluteAddress(7, 27, small)), _T("")) << "\"$AA$7\" does not fit";
  EXPECT_EQ(CUtiFunc::FormatCellAddress(7, 28, false), _T("AB7"));
  EXPECT_EQ(CUtiFunc::FormatCellAddress(7, 28, true), _T("$AB$7"));
  EXPECT_EQ(CUtiFunc::FormatCellAddress(7, 0, false), _T(""));

  // Writes each column and reads it back through both sets of functions. The fatal checks end the
  // loop at the first wrong column instead of reporting thousands.
  for (int col = 1; col <= CUtiFunc::kMaxColumn; ++col) {
    TCHAR buffer[20];
    int row = 0, parsed = 0;
    ASSERT_TRUE(CUtiFunc::ParseAbsoluteAddress(CUtiFunc::FormatAbsoluteAddress(3, col, buffer), row, parsed)) << col;
    ASSERT_EQ(parsed, col);
    ASSERT_EQ(ExcelUtils::ColumnNumber(ExcelUtils::ColumnLetters(col)), col);
  }
}

// The members are static because the handler is a plain function. The count is never reset, so the
// checks below rely on this being the only test that uses it.
struct BoxRecord {
  static inline int count = 0;
  static inline CString text, caption;
  static int Handler(HWND, LPCWSTR text, LPCWSTR caption, UINT) {
    ++count;
    // The parameters hide the members of the same name, hence the qualification.
    BoxRecord::text = text;
    BoxRecord::caption = caption;
    return IDOK;
  }
};

TEST(Address, ExcelUtilsFormatAbsoluteAddress) {
  gm::MessageBoxHandler previous = gm::SetMessageBoxHandler(BoxRecord::Handler);
  EXPECT_EQ(ExcelUtils::FormatAbsoluteAddress(9, 703), _T("$AAA$9"));
  EXPECT_EQ(ExcelUtils::FormatAbsoluteAddress(9, 16385), _T(""));
  // A column beyond the sheet is answered quietly with an empty text; only an index below 1, as in
  // the next call, raises the box.
  EXPECT_EQ(BoxRecord::count, 0);
  EXPECT_EQ(ExcelUtils::FormatAbsoluteAddress(0, 3), _T(""));
  EXPECT_EQ(BoxRecord::count, 1);
  EXPECT_EQ(BoxRecord::text, _T("The row index and column index should be a positive number."));
  EXPECT_EQ(BoxRecord::caption, _T("Veltrop Gridmere"));
  // The checks above are not fatal, so this line is reached after a failed one too and the
  // previous handler returns for later tests.
  gm::SetMessageBoxHandler(previous);
}

}  // namespace
