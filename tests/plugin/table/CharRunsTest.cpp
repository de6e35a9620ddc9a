// Character runs: the exchange form and the MText codes built from them.
#include "TableFixture.h"

#include <UtiFunc.h>

#include <vector>

using namespace tabletest;

namespace {

// Holds one run as plain values, so a whole list can be written as a literal in a test and
// compared with ==. The defaulted comparison covers every field, so a field added here takes part
// at once and needs a value in the expected lists.
struct RunRecord {
  std::string name;
  bool bold;
  bool italic;
  int script;
  int position;
  bool operator==(const RunRecord&) const = default;
};

// Reads the runs by index through their getters and keeps their order, so comparing two results
// also checks the order of the runs.
std::vector<RunRecord> Runs(const CCharMultiFont& runs) {
  std::vector<RunRecord> out;
  for (INT_PTR i = 0; i < runs.GetCount(); ++i) {
    const CCharFont& r = runs.GetAt(i);
    out.push_back({U8(r.GetName()), r.GetBold(), r.GetItalic(), r.GetScript(), r.GetPosition()});
  }
  return out;
}

struct ParseCase {
  const char16_t* text;
  // Parse's return value, which is separate from the number of runs kept: ":::" gives true with no
  // run, while the empty string gives false.
  bool result;
  std::vector<RunRecord> runs;
};

// Runs are separated by ':' and fields by '|', in the order name, b, i, s, position. The first row
// thus gives bold Arial up to position 4 and Symbol with script 2 up to position 6. A run without
// a usable position is dropped without making Parse fail.
const ParseCase kParseCases[] = {
    {u"Arial|b1|i0|s0|4:Symbol|b0|i0|s2|6", true, {{"Arial", true, false, 0, 4}, {"Symbol", false, false, 2, 6}}},
    // No position: dropped.
    {u"Arial|B1|I1", true, {}},
    // Empty fields do not count.
    {u"Arial||b1|i0||s0|3", true, {{"Arial", true, false, 0, 3}}},
    {u"||Arial|b0|I1|s1|2||", true, {{"Arial", false, true, 1, 2}}},
    // A missing name shifts every field: "b1" becomes the name and no position is left.
    {u"|b1|i0|s0|3", true, {}},
    {u"", false, {}},
    {u":::", true, {}},
    // Negative positions are dropped; leading digits count; no digits read as 0.
    {u"Arial|b1|i0|s0|-2", true, {}},
    {u"Arial|b1|i0|s0|7x", true, {{"Arial", true, false, 0, 7}}},
    {u"Arial|b1|i0|s0|x", true, {{"Arial", true, false, 0, 0}}},
    // A script field that is not "s<number>" keeps normal script.
    {u"Arial|b1|i0|S2|5:Times|b0|i0|sx|6", true, {{"Arial", true, false, 0, 5}, {"Times", false, false, 0, 6}}},
    {u"Arial|bold|i1|s1|5", true, {{"Arial", false, true, 1, 5}}},
    // Positions past the text are kept; the builder cuts them.
    {u"Arial|b0|i0|s0|99999", true, {{"Arial", false, false, 0, 99999}}},
    // Further fields are ignored.
    {u"Arial|b0|i0|s0|1|junk|more", true, {{"Arial", false, false, 0, 1}}},
    {u"Arial|b0|i0|s0|1::Times|b1|i1|s2|3:", true, {{"Arial", false, false, 0, 1}, {"Times", true, true, 2, 3}}},
};

TEST(CharRunsParse, ReadsTheExchangeForm) {
  for (const ParseCase& c : kParseCases) {
    // Parse appends, so each case needs an object of its own.
    CCharMultiFont runs;
    EXPECT_EQ(runs.Parse(c.text), c.result) << U8(c.text);
    EXPECT_EQ(Runs(runs), c.runs) << U8(c.text);
  }
}

TEST(CharRunsParse, AppendsToTheRunsThere) {
  CCharMultiFont runs;
  runs.Parse(u"Arial|b1|i0|s0|1");
  // The empty parse in the middle must return false and still leave the Arial run in place.
  EXPECT_FALSE(runs.Parse(u""));
  runs.Parse(u"Times|b0|i0|s0|3");
  EXPECT_EQ(Runs(runs), (std::vector<RunRecord>{{"Arial", true, false, 0, 1}, {"Times", false, false, 0, 3}}));
}

TEST(CharRunsParse, FormatAndParseAgree) {
  // The constructor takes the position before the script, the text form has them the other way
  // round: 12, 2 becomes "s2|12". Two different numbers make a swap visible.
  const CCharFont run(_T("MS Gothic"), true, false, 12, 2);
  EXPECT_EQ(U8(run.Format()), "MS Gothic|b1|i0|s2|12");
  CCharFont back;
  EXPECT_TRUE(back.Parse(run.Format()));
  EXPECT_EQ(U8(back.Format()), U8(run.Format()));
}

TEST(CharRunsShift, MovesOnlyTheRunsAfterThePlace) {
  CCharMultiFont runs;
  runs.Parse(u"A|b0|i0|s0|3:B|b0|i0|s0|4:C|b0|i0|s0|9");
  // The comparison is strict: the run ending at 3 stays, while 4 becomes 6 and 9 becomes 11.
  runs.ShiftPositions(3, 2);
  std::vector<int> positions;
  for (const RunRecord& r : Runs(runs)) positions.push_back(r.position);
  EXPECT_EQ(positions, (std::vector<int>{3, 6, 11}));
}

// The font code the builder writes, with the character set and pitch the
// support library reports for the font.
std::string FontCode(const char16_t* name, int bold, int italic) {
  int charset = 0, pitch = 0;
  // Asking the library here keeps the expected codes free of fixed character set and pitch
  // numbers.
  CUtiFunc::GetFontCharsetAndPitch(name, charset, pitch);
  CString code;
  code.Format(_T("\\f%s|b%d|i%d|c%d|p%d;"), name, bold, italic, charset, pitch);
  return U8(code);
}

// Both start and end are inclusive and count from the beginning of the cell, as run positions do,
// while text begins at start. With "cdefg", 2 and 4, a run ending at 3 covers "cd" and the next
// one only "e".
struct BuildCase {
  const char* what;
  const char16_t* runs;
  const char16_t* text;  // the cell text from start on
  int start;
  int end;
  // Chooses how sub and superscript are written: 0 gives an \A code with half height, 1 gives a
  // stacked \S fraction.
  int stackOn;
  // Percent of the text height, 70 becoming 0.7. It counts only when stacking is on; the rows with
  // stackOn 0 expect 0.5 whatever stands here.
  int stackSize;
  const char16_t* underline;
  std::string expected;
};

// A function and not a constant table, because FontCode has to ask the support library; this way
// it is asked while the test runs and not during static initialization.
std::vector<BuildCase> BuildCases() {
  const std::string arialBold = FontCode(u"Arial", 1, 0);
  const std::string symbol = FontCode(u"Symbol", 0, 0);
  const std::string arial = FontCode(u"Arial", 0, 0);
  const std::string times = FontCode(u"Times New Roman", 0, 0);
  const char16_t* boldThenSup = u"Arial|b1|i0|s0|4:Symbol|b0|i0|s2|6";
  // Script 2 gives \A2 or text before the '^', script 1 gives \A0 or text after it: "xy" is
  // stacked as \Sxy^; and "ab" as \S^ab;. When something is stacked, \A1; stands once in front of
  // everything, even before the first font code.
  return {
      {"superscript halves", boldThenSup, u"abcdexy", 0, 6, 0, 70, u"", arialBold + "abcde" + symbol + "{\\A2;\\H0.5x;xy}"},
      {"superscript stacked", boldThenSup, u"abcdexy", 0, 6, 1, 70, u"",
       "\\A1;" + arialBold + "abcde" + symbol + "{\\H0.7x;\\Sxy^;}"},
      {"subscript halves", u"Arial|b0|i0|s0|1:Arial|b0|i0|s1|3", u"H2Ox", 0, 2, 0, 70, u"", arial + "H2{\\A0;\\H0.5x;O}"},
      {"subscript stacked", u"Arial|b0|i0|s1|1", u"ab", 0, 1, 1, 75, u"", "\\A1;" + arial + "{\\H0.75x;\\S^ab;}"},
      {"same font, other script: one font code", u"Arial|b0|i0|s0|2:Arial|b0|i0|s1|4", u"abcde", 0, 4, 0, 70, u"",
       arial + "abc{\\A0;\\H0.5x;de}"},
      {"stacked without sub or superscript: no alignment code", u"Arial|b0|i0|s0|2", u"abc", 0, 2, 1, 70, u"",
       arial + "abc"},
      {"underline wraps normal segments", u"Arial|b1|i0|s0|1:Arial|b0|i0|s2|2", u"abc", 0, 2, 0, 70, u"\\L",
       arialBold + "\\Lab\\l" + arial + "{\\A2;\\H0.5x;c}"},
      // Used to drop the characters after the last run.
      {"characters after the last run keep the cell font", u"Arial|b1|i0|s0|2", u"abcdef", 0, 5, 0, 70, u"",
       arialBold + "abc" + times + "def"},
      {"without runs the cell font covers all", u"", u"abc", 0, 2, 0, 70, u"", times + "abc"},
      {"a run past the end of the text is cut there", u"Arial|b0|i0|s0|99", u"abc", 0, 2, 0, 70, u"", arial + "abc"},
      // Used to write the run up to its own end, past the range asked for.
      {"a run past the range is cut at its end", u"Arial|b0|i0|s0|3:Symbol|b0|i0|s0|9", u"cdefg", 2, 4, 0, 70, u"",
       arial + "cd" + symbol + "e"},
      {"runs before the range are skipped", u"Arial|b0|i0|s0|1:Symbol|b0|i0|s0|5", u"cdef", 2, 5, 0, 70, u"",
       symbol + "cdef"},
  };
}

class CharRunsBuild : public TableTest {};

TEST_F(CharRunsBuild, WritesFontAndScriptCodes) {
  CGridmere table;
  GridmereSetup& setup = table.GetSetup();
  for (const BuildCase& c : BuildCases()) {
    // The font is never handed the table, yet its output follows these settings, so both must be
    // set before BuildRunText is called.
    setup.UseDefaultStackSize = c.stackOn;
    setup.StackSize = c.stackSize;
    CGridFont font;
    // The cell font, used for characters that no run covers.
    font.SetName(_T("Times New Roman"));
    font.GetRuns().Parse(c.runs);
    EXPECT_EQ(U8(font.BuildRunText(c.text, c.start, c.end, FALSE, c.underline)), c.expected) << c.what;
  }
}

TEST_F(CharRunsBuild, PlainOrEmptyTextComesBackUnchanged) {
  CGridmere table;
  CGridFont font;
  font.GetRuns().Parse(u"Arial|b1|i0|s2|1");
  // The run is bold superscript and an underline code is passed, so any code written despite the
  // TRUE would show in the result.
  EXPECT_EQ(U8(font.BuildRunText(_T("ab"), 0, 1, TRUE, _T("\\L"))), "ab");
  EXPECT_EQ(U8(font.BuildRunText(_T(""), 0, 1, FALSE, _T(""))), "");
}

TEST_F(CharRunsBuild, StackHeightsOfAnySize) {
  // The factor drops trailing zeros and, for 100, the decimal point as well, but keeps the zeros
  // that carry value: 70 gives 0.7, 5 gives 0.05.
  const std::pair<int, const char*> cases[] = {{70, "0.7"}, {75, "0.75"}, {50, "0.5"}, {10, "0.1"},
                                               {100, "1"},  {125, "1.25"}, {5, "0.05"}, {120, "1.2"}};
  CGridmere table;
  table.GetSetup().UseDefaultStackSize = 1;
  const std::string arial = FontCode(u"Arial", 0, 0);
  for (const auto& [size, factor] : cases) {
    table.GetSetup().StackSize = size;
    CGridFont font;
    font.GetRuns().Parse(u"Arial|b0|i0|s2|0");
    EXPECT_EQ(U8(font.BuildRunText(_T("x"), 0, 0, FALSE, _T(""))),
              "\\A1;" + arial + "{\\H" + factor + "x;\\Sx^;}")
        << size;
  }
}

TEST(CharRunsCopy, AssignmentCopiesEveryRun) {
  CCharMultiFont runs, copy;
  runs.Parse(u"Arial|b1|i1|s2|4");
  // The target starts with more runs than the source, so a run left over from before the
  // assignment would be noticed.
  copy.Parse(u"X|b0|i0|s0|1:Y|b0|i0|s0|2");
  copy = runs;
  EXPECT_EQ(Runs(copy), Runs(runs));
  CCharMultiFont& self = runs;
  // Assigning an object to itself must not clear the runs before they are copied.
  runs = self;
  EXPECT_EQ(Runs(runs), (std::vector<RunRecord>{{"Arial", true, true, 2, 4}}));
}

}  // namespace
