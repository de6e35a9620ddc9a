/*
 * Checks CString on short literal texts, with indexes and counts below zero and past the end
 * beside ordinary ones. Results are compared directly or as UTF-8 through U8. Some members clamp a
 * bad position, as Mid and Insert do, some report -1, as Find does, and others throw
 * CInvalidArgException, as GetAt, SetAt and Tokenize do. The exceptions arrive as pointers, so the
 * handlers call Delete on them.
 */
#include <afx.h>
#include <gtest/gtest.h>

namespace {

std::string U8(const CString& s) { return gm::ToUtf8(s.GetString()); }

TEST(CStringTest, ConstructsFromWideNarrowAndCounts) {
  EXPECT_EQ(U8(CString(_T("abc"))), "abc");
  EXPECT_EQ(U8(CString("h\xC3\xA9llo")), "h\xC3\xA9llo");  // narrow text is UTF-8
  // Length counts UTF-16 units: the three bytes decode to two.
  EXPECT_EQ(CString("h\xC3\xA9").GetLength(), 2);
  EXPECT_EQ(U8(CString(_T("abcdef"), 3)), "abc");
  EXPECT_EQ(U8(CString(u'x', 3)), "xxx");
  EXPECT_EQ(U8(CString(std::u16string_view(u"view"))), "view");
  EXPECT_TRUE(CString(static_cast<LPCWSTR>(nullptr)).IsEmpty());
  EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
  // The explicit count keeps the embedded null. Without it the text would end after the first
  // letter.
  CString embedded(_T("a\0b"), 3);
  EXPECT_EQ(embedded.GetLength(), 3);
}

TEST(CStringTest, ResourceIdPointerLoadsAndFailsHonestly) {
  // A pointer this small is taken as a string resource number, not as an address. No string 101
  // can be loaded here, so the result is empty and nothing is read through the pointer.
  CString s(reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(101)));
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_FALSE(s.LoadString(101));
}

TEST(CStringTest, IndexingChecksBounds) {
  CString s(_T("abc"));
  EXPECT_EQ(s[0], u'a');
  EXPECT_EQ(s.GetAt(3), u'\0');  // the terminator may be read
  s.SetAt(1, u'X');
  EXPECT_EQ(s, _T("aXc"));
  // With three characters, 0 to 3 may be read, so -1 and 4 are the nearest positions outside.
  for (int bad : {-1, 4}) {
    try {
      s.GetAt(bad);
      ADD_FAILURE() << "GetAt(" << bad << ") did not throw";
    } catch (CInvalidArgException* e) {
      e->Delete();
    }
  }
  try {
    // Position 3 is the terminator, which may be read but not overwritten.
    s.SetAt(3, u'!');
    ADD_FAILURE() << "SetAt past the end did not throw";
  } catch (CInvalidArgException* e) {
    e->Delete();
  }
}

TEST(CStringTest, ConcatenatesAndCompares) {
  CString a(_T("ab"));
  CString b = a + _T("cd") + u'e';
  EXPECT_EQ(b, _T("abcde"));
  EXPECT_EQ(_T("x") + a, _T("xab"));
  a += "\xC3\xA9";
  EXPECT_EQ(a, _T("ab\u00e9"));
  EXPECT_TRUE(CString(_T("abc")) < CString(_T("abd")));
  EXPECT_TRUE(CString(_T("B")) < _T("a"));  // ordinal: upper case first
  EXPECT_TRUE(_T("abc") == CString(_T("abc")));
  EXPECT_TRUE(CString(_T("abc")) != _T("ABC"));
  EXPECT_EQ(CString(_T("abc")).CompareNoCase(_T("ABC")), 0);
  EXPECT_LT(CString(_T("abc")).Compare(_T("abd")), 0);
  // A null argument ranks below the text instead of failing.
  EXPECT_GT(CString(_T("abc")).Compare(nullptr), 0);
}

struct SliceCase {
  const char* what;
  // A function pointer is enough because the lambdas in the table capture nothing.
  CString (*slice)(const CString&);
  const char* expected;
};

TEST(CStringTest, MidLeftRightClampLikeTheLibrary) {
  // A negative start moves to 0 without shortening the count, so Mid(-3,2) gives "ab" and not an
  // empty string. A negative count gives an empty string, and a count that is too large stops at
  // the end.
  const SliceCase cases[] = {
      {"Mid(2)", [](const CString& s) { return s.Mid(2); }, "cdef"},
      {"Mid(2,2)", [](const CString& s) { return s.Mid(2, 2); }, "cd"},
      {"Mid(-3,2)", [](const CString& s) { return s.Mid(-3, 2); }, "ab"},
      {"Mid(4,99)", [](const CString& s) { return s.Mid(4, 99); }, "ef"},
      {"Mid(6)", [](const CString& s) { return s.Mid(6); }, ""},
      {"Mid(9,1)", [](const CString& s) { return s.Mid(9, 1); }, ""},
      {"Mid(1,-1)", [](const CString& s) { return s.Mid(1, -1); }, ""},
      {"Left(2)", [](const CString& s) { return s.Left(2); }, "ab"},
      {"Left(-1)", [](const CString& s) { return s.Left(-1); }, ""},
      {"Left(10)", [](const CString& s) { return s.Left(10); }, "abcdef"},
      {"Right(2)", [](const CString& s) { return s.Right(2); }, "ef"},
      {"Right(10)", [](const CString& s) { return s.Right(10); }, "abcdef"},
      {"Right(-2)", [](const CString& s) { return s.Right(-2); }, ""},
      {"SpanIncluding", [](const CString& s) { return s.SpanIncluding(_T("bac")); }, "abc"},
      {"SpanExcluding", [](const CString& s) { return s.SpanExcluding(_T("dx")); }, "abc"},
      {"SpanExcluding none", [](const CString& s) { return s.SpanExcluding(_T("xyz")); }, "abcdef"},
  };
  const CString s(_T("abcdef"));
  for (const auto& c : cases) EXPECT_EQ(U8(c.slice(s)), c.expected) << c.what;
}

TEST(CStringTest, FindsCharactersAndTexts) {
  const CString s(_T("a,b;c,d"));
  EXPECT_EQ(s.Find(u','), 1);
  EXPECT_EQ(s.Find(u',', 2), 5);
  EXPECT_EQ(s.Find(u',', 6), -1);
  // A negative start finds nothing; it is not moved to 0 as Mid would do.
  EXPECT_EQ(s.Find(u',', -1), -1);
  EXPECT_EQ(s.Find(u',', 99), -1);
  EXPECT_EQ(s.Find(_T("c,")), 4);
  EXPECT_EQ(s.Find(_T("c,"), 5), -1);
  // The empty text is found at the start position itself, even at 7, the length of the string.
  // Position 8 lies beyond it.
  EXPECT_EQ(s.Find(_T(""), 7), 7);
  EXPECT_EQ(s.Find(_T("x"), 8), -1);
  EXPECT_EQ(s.ReverseFind(u','), 5);
  EXPECT_EQ(s.ReverseFind(u'x'), -1);
  EXPECT_EQ(s.FindOneOf(_T(";x")), 3);
  EXPECT_EQ(s.FindOneOf(_T("")), -1);
}

TEST(CStringTest, ReplacesRemovesInsertsDeletes) {
  CString s(_T("aXbXXc"));
  // Replace returns the number of matches, whereas Insert and Delete below return the new length.
  EXPECT_EQ(s.Replace(_T("X"), _T("--")), 3);
  EXPECT_EQ(s, _T("a--b----c"));
  EXPECT_EQ(s.Replace(_T("--"), _T("")), 3);
  EXPECT_EQ(s, _T("abc"));
  // An empty search text matches nothing, so the string stays as it is.
  EXPECT_EQ(s.Replace(_T(""), _T("z")), 0);
  // A null replacement acts as an empty one and removes the match.
  EXPECT_EQ(s.Replace(_T("abc"), nullptr), 1);
  EXPECT_TRUE(s.IsEmpty());
  s = _T("aaa");
  EXPECT_EQ(s.Replace(_T("aa"), _T("b")), 1);  // no overlapping matches
  EXPECT_EQ(s, _T("ba"));
  s = _T("a.b.c");
  EXPECT_EQ(s.Replace(u'.', u'/'), 2);
  EXPECT_EQ(s, _T("a/b/c"));
  EXPECT_EQ(s.Remove(u'/'), 2);
  EXPECT_EQ(s, _T("abc"));
  EXPECT_EQ(s.Insert(1, _T("XY")), 5);
  EXPECT_EQ(s, _T("aXYbc"));
  // Positions are clamped: 99 becomes the end, and -5 below becomes the start.
  EXPECT_EQ(s.Insert(99, u'!'), 6);
  EXPECT_EQ(s, _T("aXYbc!"));
  EXPECT_EQ(s.Insert(-5, u'^'), 7);
  EXPECT_EQ(s, _T("^aXYbc!"));
  EXPECT_EQ(s.Delete(1, 3), 4);
  EXPECT_EQ(s, _T("^bc!"));
  // Only two characters remain from position 2, so the count of 99 shrinks to 2 and "^b" is left.
  EXPECT_EQ(s.Delete(2, 99), 2);
  EXPECT_EQ(s, _T("^b"));
  // A start past the end deletes nothing and returns the unchanged length.
  EXPECT_EQ(s.Delete(5), 2);
}

TEST(CStringTest, ChangesCaseAndReverses) {
  CString s(_T("Hello \u00e9\u0436"));
  // MakeUpper changes the string it is called on, so a temporary copy is used and s stays as it
  // was for the next line.
  EXPECT_EQ(CString(s).MakeUpper(), _T("HELLO \u00c9\u0416"));
  EXPECT_EQ(CString(s).MakeLower(), _T("hello \u00e9\u0436"));
  EXPECT_EQ(CString(_T("abc")).MakeReverse(), _T("cba"));
}

// The argument of Trim is a set of characters, not a sequence: "*-a-*b*-" loses both characters at
// either end but keeps those between the letters. Without an argument, U+3000 and U+00A0 count as
// blanks too.
TEST(CStringTest, TrimsBlanksAndChosenCharacters) {
  struct Case {
    const char16_t* input;
    int how;  // 0 Trim, 1 TrimLeft, 2 TrimRight, 3 Trim("*-"), 4 Trim('x')
    const char16_t* expected;
  } const cases[] = {
      {u"  a b \t\r\n", 0, u"a b"}, {u"  a  ", 1, u"a  "}, {u"  a  ", 2, u"  a"},
      {u"   ", 0, u""},             {u"", 0, u""},         {u"*-a-*b*-", 3, u"a-*b"},
      {u"xxaxx", 4, u"a"},          {u"xxxx", 4, u""},     {u"\u3000a\u00a0", 0, u"a"},
  };
  for (const auto& c : cases) {
    CString s(c.input);
    switch (c.how) {
      case 0: s.Trim(); break;
      case 1: s.TrimLeft(); break;
      case 2: s.TrimRight(); break;
      case 3: s.Trim(_T("*-")); break;
      case 4: s.Trim(u'x'); break;
    }
    EXPECT_EQ(s, c.expected) << gm::ToUtf8(c.input) << " how " << c.how;
  }
}

std::vector<std::string> TokensOf(const CString& s, LPCWSTR delimiters) {
  std::vector<std::string> out;
  int pos = 0;
  // The bound turns a Tokenize that never ends into a wrong list instead of a hanging test.
  for (int guard = 0; guard < 100; ++guard) {
    CString token = s.Tokenize(delimiters, pos);
    // The last token still comes with a position other than -1; only the call after it sets -1.
    // The check therefore stands before the token is stored, and an empty token is not used as the
    // sign of the end.
    if (pos == -1) break;
    out.push_back(U8(token));
  }
  return out;
}

TEST(CStringTest, TokenizeSkipsEmptyFieldsAndEnds) {
  using V = std::vector<std::string>;
  EXPECT_EQ(TokensOf(_T("a,b,,c"), _T(",")), (V{"a", "b", "c"}));
  EXPECT_EQ(TokensOf(_T(",,a;b,"), _T(",;")), (V{"a", "b"}));
  EXPECT_EQ(TokensOf(_T(""), _T(",")), V{});
  EXPECT_EQ(TokensOf(_T(",,,"), _T(",")), V{});
  EXPECT_EQ(TokensOf(_T("abc"), _T(",")), V{"abc"});
  // No delimiters: the rest is one token, then the end (never the same token forever).
  EXPECT_EQ(TokensOf(_T("abc"), _T("")), V{"abc"});
  int negative = -1;
  try {
    CString(_T("a")).Tokenize(_T(","), negative);
    ADD_FAILURE() << "a negative start did not throw";
  } catch (CInvalidArgException* e) {
    e->Delete();
  }
}

TEST(CStringTest, BufferAccessForCStyleCallers) {
  CString s(_T("ab"));
  // Room for ten characters plus the terminator, hence the 11 passed to the copy.
  LPWSTR p = s.GetBuffer(10);
  wcscpy_s(p, 11, _T("0123456789"));
  // Without a length, ReleaseBuffer measures up to the first null. That is also why writing a null
  // at index 3 below cuts the text to "012".
  s.ReleaseBuffer();
  EXPECT_EQ(s, _T("0123456789"));
  p = s.GetBuffer(0);  // shorter request keeps the text
  p[3] = 0;
  s.ReleaseBuffer();
  EXPECT_EQ(s, _T("012"));
  p = s.GetBufferSetLength(2);
  p[0] = u'x';
  // The given length is used as it stands, with no search for a terminator.
  s.ReleaseBuffer(2);
  EXPECT_EQ(s, _T("x1"));
  s.GetBuffer(4);
  s.ReleaseBufferSetLength(1);
  EXPECT_EQ(s, _T("x"));
  try {
    s.ReleaseBuffer(50);
    ADD_FAILURE() << "a length past the buffer did not throw";
  } catch (CInvalidArgException* e) {
    e->Delete();
  }
}

}  // namespace
