/*
 * Drains CStringTokenizer through Tokens() and compares the collected list with the expected one.
 * The cases cover runs of delimiters, code units above 0xFF, a delimiter set that grows, and the
 * unread remainder. The tokenizer keeps its position and its delimiter set between calls, so the
 * order of calls inside a test matters.
 */
#include "CStringTokenizer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<CString> Tokens(CStringTokenizer& tokenizer) {
  std::vector<CString> tokens;
  CString token;
  while (tokenizer.NextToken(token)) tokens.push_back(token);
  EXPECT_TRUE(token.IsEmpty()) << "the token is emptied at the end";
  return tokens;
}

TEST(StringTokenizer, SplitsAtAnyDelimiterWithoutEmptyTokens) {
  struct Case {
    const WCHAR* text;
    const WCHAR* delimiters;
    std::vector<CString> tokens;
  };
  const Case cases[] = {
      {_T(";a;;b;"), _T(";"), {_T("a"), _T("b")}},
      {_T("Book1.xlsx*Sheet1*$A$1:$C$9"), _T("*"), {_T("Book1.xlsx"), _T("Sheet1"), _T("$A$1:$C$9")}},
      {_T("Arial|b1|i0|s0|4:Calibri|b0|i1|s2|9"), _T(":|"),
       {_T("Arial"), _T("b1"), _T("i0"), _T("s0"), _T("4"), _T("Calibri"), _T("b0"), _T("i1"), _T("s2"), _T("9")}},
      {_T("no delimiter"), _T(","), {_T("no delimiter")}},
      {_T(""), _T(","), {}},
      {_T(",,,"), _T(","), {}},
      {_T("a b"), nullptr, {_T("a b")}},
  };
  for (const Case& c : cases) {
    CStringTokenizer tokenizer(c.text, c.delimiters);
    // The text length labels a failing case, for example 6 for the first one.
    EXPECT_EQ(Tokens(tokenizer), c.tokens) << static_cast<int>(wcslen(c.text));
  }
}

// Regression: a 256-bit set indexed by the low byte took U+672A, U+753A and U+300A
// for "*", ":" and "|" and split Japanese sheet names and fonts apart.
TEST(StringTokenizer, CharactersAboveLatin1AreNotTakenForTheirLowByte) {
  const WCHAR japanese[] = {0x672A, 0x6765, 0x753A, 0x300A, 0x56F3, 0x300B, 0};  // 未来町《図》
  CStringTokenizer tokenizer(japanese, _T("*:|"));
  EXPECT_EQ(Tokens(tokenizer), std::vector<CString>{CString(japanese)});

  // 0x672A ends in 0x2A, the code of '*', and 0x753A in 0x3A, the code of ':', so a match by low
  // byte would swallow these characters instead of returning them as tokens.
  const WCHAR mixed[] = {0x672A, '*', 0x753A, ':', 0x300A, '|', 'x', 0};
  CStringTokenizer split(mixed, _T("*:|"));
  const WCHAR first[] = {0x672A, 0}, second[] = {0x753A, 0}, third[] = {0x300A, 0};
  EXPECT_EQ(Tokens(split), (std::vector<CString>{first, second, third, _T("x")}));
}

TEST(StringTokenizer, WideDelimitersMatchOnlyThemselves) {
  const WCHAR text[] = {'a', 0x3001, 'b', 0x01, 'c', 0};  // 、 and U+0001 share the low byte
  const WCHAR delimiters[] = {0x3001, 0};
  CStringTokenizer tokenizer(text, delimiters);
  const WCHAR second[] = {'b', 0x01, 'c', 0};
  EXPECT_EQ(Tokens(tokenizer), (std::vector<CString>{_T("a"), second}));
}

TEST(StringTokenizer, ResetAndAddDelimitersExtendTheSet) {
  CStringTokenizer tokenizer(_T("a,b"), _T(","));
  // Reset adds to the set: ',' from the constructor still splits here beside ';'. The null further
  // down adds nothing and removes nothing, so "d e;f" splits at the kept ';' and at the added
  // space.
  tokenizer.Reset(_T("a;b,c"), _T(";"));
  EXPECT_EQ(Tokens(tokenizer), (std::vector<CString>{_T("a"), _T("b"), _T("c")}));
  tokenizer.Reset(_T("d e;f"), nullptr);
  tokenizer.AddDelimiters(_T(" "));
  EXPECT_EQ(Tokens(tokenizer), (std::vector<CString>{_T("d"), _T("e"), _T("f")}));
}

TEST(StringTokenizer, RemainderDoesNotMove) {
  CStringTokenizer tokenizer(_T("  one  two three"), _T(" "));
  CString token;
  ASSERT_TRUE(tokenizer.NextToken(token));
  EXPECT_EQ(token, _T("one"));
  // The two spaces after "one" are already gone from the remainder, and asking for it does not
  // consume "two".
  EXPECT_EQ(tokenizer.Remainder(), _T("two three"));
  ASSERT_TRUE(tokenizer.NextToken(token));
  EXPECT_EQ(token, _T("two"));
  ASSERT_TRUE(tokenizer.NextToken(token));
  EXPECT_EQ(tokenizer.Remainder(), _T(""));
  CStringTokenizer trailing(_T("x   "), _T(" "));
  trailing.NextToken(token);
  EXPECT_TRUE(trailing.Remainder().IsEmpty());
}

}  // namespace
