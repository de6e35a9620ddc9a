// Prompts: result codes, value checks, keywords, and what happens to input the
// prompt cannot take.
#include "EditorFixture.h"

#include <cmath>
#include <numbers>

namespace edtest {
namespace {

using Prompts = EditorTest;

TEST_F(Prompts, StringsWithAndWithoutBlanks) {
  ACHAR text[64];
  // Four queued lines serve all the prompts below. The second one is split at its blanks into
  // "hello", "big" and "world", so it answers three prompts.
  Answer({u"hello big world", u"hello big world", u"", u"^C"});
  EXPECT_EQ(RTNORM, acedGetString(1, u"\nText: ", text));
  EXPECT_EQ(u"hello big world", std::u16string(text));
  // Without blanks a blank ends the answer; the rest answers the next prompts.
  EXPECT_EQ(RTNORM, acedGetString(0, u"\nWord: ", text));
  EXPECT_EQ(u"hello", std::u16string(text));
  EXPECT_EQ(RTNORM, acedGetString(0, u"\nWord: ", text));
  EXPECT_EQ(u"big", std::u16string(text));
  EXPECT_EQ(RTNORM, acedGetString(1, u"\nText: ", text));
  EXPECT_EQ(u"world", std::u16string(text));
  EXPECT_EQ(RTNORM, acedGetString(1, u"\nText: ", text));
  EXPECT_EQ(u"", std::u16string(text));
  EXPECT_EQ(RTCAN, acedGetString(1, u"\nText: ", text));
  EXPECT_EQ(RTCAN, acedGetString(1, u"\nText: ", text)) << "no more input cancels";
  // The transcript shows what each prompt took, not the whole typed line: "Word: " is followed by
  // "hello" and then by "big". A cancel is shown as *Cancel*, also when it comes from running out
  // of input.
  EXPECT_EQ(u"\nText: hello big world\nWord: hello\nWord: big\nText: world\nText: \nText: *Cancel*\nText: *Cancel*",
            TakeOutput());
}

TEST_F(Prompts, LongAnswerIsCutAndSaysSo) {
  ACHAR text[6];
  Answer({u"abcdefgh"});
  // Six elements hold five characters and the terminator, so "abcdefgh" is stored as "abcde". The
  // return code tells the caller about the loss, and the cut text is still usable.
  EXPECT_EQ(RTINPUTTRUNCATED, acedGetString(1, u"", text));
  EXPECT_EQ(u"abcde", std::u16string(text));
}

// One row of a number prompt test: the acedInitGet flags, the lines typed, the return code and
// value expected, and a message the output must contain. Where an answer is refused, the next one
// in the row is the one that ends the call.
struct NumberCase {
  const char* name;
  int flags;
  std::vector<const char16_t*> answers;
  int expectedRc;
  double expected;
  const char16_t* message;
};

// Integers are limited to 16 bits although the result is an int: 40000 is refused and the prompt
// takes the 1 that follows.
TEST_F(Prompts, Integers) {
  const NumberCase cases[] = {
      {"plain", 0, {u"42"}, RTNORM, 42, u""},
      {"negative", 0, {u"-17"}, RTNORM, -17, u""},
      {"not a number", 0, {u"abc", u"7"}, RTNORM, 7, u"Requires an integer value."},
      {"real", 0, {u"2.5", u"3"}, RTNORM, 3, u"Requires an integer value."},
      {"out of range", 0, {u"40000", u"1"}, RTNORM, 1, u"Requires an integer between -32768 and 32767."},
      {"empty", 0, {u""}, RTNONE, 0, u""},
      {"empty refused", RSG_NONULL, {u"", u"5"}, RTNORM, 5, u""},
      {"zero refused", RSG_NOZERO, {u"0", u"3"}, RTNORM, 3, u"Value must be nonzero."},
      {"negative refused", RSG_NONEG, {u"-1", u"2"}, RTNORM, 2, u"Value must be positive."},
      {"cancel", 0, {u"^C"}, RTCAN, 0, u"*Cancel*"},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char16_t* answer : c.answers) m_input.lines.emplace_back(answer);
    // Drops what the previous row printed, so its message cannot satisfy this row.
    TakeOutput();
    // Set again for each row because the flags last for one prompt.
    acedInitGet(c.flags, nullptr);
    int value = 0;
    EXPECT_EQ(c.expectedRc, acedGetInt(u"\nNumber: ", &value));
    // The value is compared after RTNORM alone; an empty answer or a cancel promises nothing about
    // it.
    if (c.expectedRc == RTNORM) {
      EXPECT_EQ(static_cast<int>(c.expected), value);
    }
    EXPECT_NE(std::u16string::npos, TakeOutput().find(c.message));
    // A single call must use up the refused answers as well as the accepted one. A leftover line
    // would answer the next row's prompt.
    EXPECT_TRUE(m_input.lines.empty());
  }
}

// "1,5" and "nan" are both refused in one call before -4 is taken, so neither a decimal comma nor
// the names that strtod accepts count as numbers.
TEST_F(Prompts, Reals) {
  const NumberCase cases[] = {
      {"plain", 0, {u"2.5"}, RTNORM, 2.5, u""},
      {"exponent", 0, {u"1e3"}, RTNORM, 1000, u""},
      {"sign", 0, {u"+.5"}, RTNORM, 0.5, u""},
      {"not a number", 0, {u"1,5", u"nan", u"-4"}, RTNORM, -4, u"Requires numeric value."},
      {"negative refused", RSG_NONEG, {u"-4", u"4"}, RTNORM, 4, u"Value must be positive."},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char16_t* answer : c.answers) m_input.lines.emplace_back(answer);
    TakeOutput();
    acedInitGet(c.flags, nullptr);
    ads_real value = 0;
    EXPECT_EQ(c.expectedRc, acedGetReal(u"\nReal: ", &value));
    // Exact enough without a tolerance of its own: EXPECT_DOUBLE_EQ allows four units in the last
    // place.
    EXPECT_DOUBLE_EQ(c.expected, value);
    EXPECT_NE(std::u16string::npos, TakeOutput().find(c.message));
  }
}

TEST_F(Prompts, PointsAbsoluteAndRelative) {
  // Each accepted point becomes the base for the next "@" answer, so the order of these lines
  // matters: (1,2), then (4,6), (4,8), (4,8) again, and the absolute (7,8,9).
  Answer({u"1,2", u"@3,4", u"@2<90", u"@", u"7,8,9", u"x", u"", u"^C"});
  ads_point p;
  ASSERT_EQ(RTNORM, acedGetPoint(nullptr, u"\nPoint: ", p));
  EXPECT_EQ((std::vector<double>{1, 2, 0}), std::vector<double>(p, p + 3));
  ASSERT_EQ(RTNORM, acedGetPoint(nullptr, u"\nPoint: ", p));
  // "@3,4" adds to the last point: 1+3 and 2+4. The z left out of "1,2" is 0 and stays 0.
  EXPECT_EQ((std::vector<double>{4, 6, 0}), std::vector<double>(p, p + 3));
  ASSERT_EQ(RTNORM, acedGetPoint(nullptr, u"\nPoint: ", p));
  // "@2<90" goes 2 units at 90 degrees from (4,6) to (4,8). The tolerance is needed because the
  // cosine of pi/2 is not exactly zero in floating point.
  EXPECT_NEAR(4, p[0], 1e-12);
  EXPECT_NEAR(8, p[1], 1e-12);
  ASSERT_EQ(RTNORM, acedGetPoint(nullptr, u"\nPoint: ", p));
  EXPECT_NEAR(8, p[1], 1e-12) << "@ alone is the last point";
  ASSERT_EQ(RTNORM, acedGetPoint(nullptr, u"\nPoint: ", p));
  EXPECT_EQ((std::vector<double>{7, 8, 9}), std::vector<double>(p, p + 3));
  resbuf last{};
  ASSERT_EQ(RTNORM, acedGetVar(u"LASTPOINT", &last));
  // The prompt stores its result in LASTPOINT, z included, which is where a script can read it.
  EXPECT_EQ(9, last.resval.rpoint[2]);
  // Earlier prompts are dropped so that the message looked for below comes from the refused "x".
  TakeOutput();
  EXPECT_EQ(RTNONE, acedGetPoint(nullptr, u"\nPoint: ", p)) << "x is refused, then Enter";
  EXPECT_NE(std::u16string::npos, TakeOutput().find(u"Invalid point."));
  EXPECT_EQ(RTCAN, acedGetPoint(nullptr, u"\nPoint: ", p));
}

TEST_F(Prompts, DistancesAndAngles) {
  const ads_point origin = {0, 0, 0};
  ads_real value = 0;
  Answer({u"3", u"3,4"});
  // With a base point, one answer is enough: a plain number is the distance itself, while a point
  // is measured from the base, so "3,4" from the origin gives 5.
  ASSERT_EQ(RTNORM, acedGetDist(origin, u"\nDistance: ", &value));
  EXPECT_EQ(3, value);
  ASSERT_EQ(RTNORM, acedGetDist(origin, u"\nDistance: ", &value));
  EXPECT_EQ(5, value);
  Answer({u"1,1", u"7,9"});
  // Without a base point, "1,1" is taken as the first point and a second prompt asks for the other
  // end. The offsets 6 and 8 give 10.
  ASSERT_EQ(RTNORM, acedGetDist(nullptr, u"\nDistance: ", &value));
  EXPECT_EQ(10, value);
  EXPECT_NE(std::u16string::npos, TakeOutput().find(u"\nSpecify second point: 7,9"));

  // Five answers serve four calls, as the last call has no base point and needs two points.
  Answer({u"90", u"-90", u"0,1", u"2,2", u"1,2"});
  ASSERT_EQ(RTNORM, acedGetAngle(nullptr, u"\nAngle: ", &value));
  EXPECT_NEAR(std::numbers::pi / 2, value, 1e-12);
  ASSERT_EQ(RTNORM, acedGetAngle(nullptr, u"\nAngle: ", &value));
  // Angles come back in radians from 0 upwards, so -90 degrees is returned as 270 degrees, 3*pi/2.
  EXPECT_NEAR(3 * std::numbers::pi / 2, value, 1e-12);
  ASSERT_EQ(RTNORM, acedGetAngle(origin, u"\nAngle: ", &value));
  EXPECT_NEAR(std::numbers::pi / 2, value, 1e-12);
  ASSERT_EQ(RTNORM, acedGetAngle(nullptr, u"\nAngle: ", &value));
  // From (2,2) to (1,2) the direction is (-1,0), which is pi.
  EXPECT_NEAR(std::numbers::pi, value, 1e-12);
}

TEST_F(Prompts, KeywordsAnswerValuePrompts) {
  acedInitGet(0, u"Exit Undo");
  Answer({u"u"});
  int value = 0;
  // The keyword ends the number prompt with RTKWORD and the word itself is fetched separately. "u"
  // matches the capital of Undo, and the full spelling from the list is returned.
  ASSERT_EQ(RTKWORD, acedGetInt(u"\nNumber or [Exit/Undo]: ", &value));
  ACHAR keyword[32];
  ASSERT_EQ(RTNORM, acedGetInput(keyword));
  EXPECT_EQ(u"Undo", std::u16string(keyword));
  // The settings hold for one call; acedGetInput only answers after RTKWORD.
  Answer({u"u", u"4"});
  // "u" is now just a wrong integer, so the same call asks again and takes 4.
  ASSERT_EQ(RTNORM, acedGetInt(u"\nNumber: ", &value));
  EXPECT_EQ(4, value);
  EXPECT_EQ(RTERROR, acedGetInput(keyword));
  // Any input with RSG_OTHER.
  acedInitGet(RSG_OTHER, nullptr);
  Answer({u"whatever"});
  ads_point p;
  // With RSG_OTHER, text that is no point is handed back through acedGetInput as typed instead of
  // being refused.
  ASSERT_EQ(RTKWORD, acedGetPoint(nullptr, u"", p));
  ASSERT_EQ(RTNORM, acedGetInput(keyword));
  EXPECT_EQ(u"whatever", std::u16string(keyword));
}

// One keyword list, one typed word, and the keyword that must come back in the list's own
// spelling.
struct KeywordCase {
  const char16_t* keywords;
  const char16_t* input;
  const char16_t* expected;  // null: not a keyword
};

// Capitals mark the shortest form and case is ignored in the input. For LType, "lt" and "ltyp"
// match but "l" is too short; for eXit, "x" or the whole word matches but "ex" does not. A word
// all in capitals or all in small letters must be typed in full, unless a short form follows a
// comma, as in "LTYPE,LT". After "_" come the global forms, paired by position: "o" picks Oui and
// returns Yes, and "_n" names the global No directly.
TEST_F(Prompts, KeywordMatching) {
  const KeywordCase cases[] = {
      {u"Yes No", u"y", u"Yes"},
      {u"Yes No", u"NO", u"No"},
      {u"Yes No", u"yess", nullptr},
      {u"LType Color", u"lt", u"LType"},
      {u"LType Color", u"ltyp", u"LType"},
      {u"LType Color", u"l", nullptr},
      {u"eXit", u"x", u"eXit"},
      {u"eXit", u"EXIT", u"eXit"},
      {u"eXit", u"ex", nullptr},
      {u"ON OFF", u"on", u"ON"},
      {u"ON OFF", u"o", nullptr},
      {u"ON OFF", u"of", nullptr},
      {u"ON OFF", u"Off", u"OFF"},
      {u"LTYPE,LT Color", u"lt", u"LTYPE"},
      {u"LTYPE,LT Color", u"lty", u"LTYPE"},
      {u"lower", u"low", nullptr},
      {u"lower", u"LOWER", u"lower"},
      {u"Oui Non _Yes No", u"o", u"Yes"},
      {u"Oui Non _Yes No", u"_n", u"No"},
  };
  for (const KeywordCase& c : cases) {
    SCOPED_TRACE(Narrow(std::u16string(c.keywords) + u" / " + c.input));
    ASSERT_EQ(RTNORM, acedInitGet(0, c.keywords));
    // The ^C ends the prompt after a refused word, which would otherwise be asked again. After an
    // accepted word it stays unread, and this assignment replaces it in the next round.
    m_input.lines = {c.input, u"^C"};
    ACHAR result[32] = {};
    const int rc = acedGetKword(u"\nChoose: ", result);
    if (c.expected) {
      EXPECT_EQ(RTNORM, rc);
      EXPECT_EQ(std::u16string(c.expected), std::u16string(result));
    } else {
      EXPECT_EQ(RTCAN, rc) << "a word that is no keyword is asked again";
      EXPECT_NE(std::u16string::npos, TakeOutput().find(u"Invalid option keyword."));
    }
  }
}

TEST_F(Prompts, KeywordPromptEmptyAnswersAndErrors) {
  ACHAR result[8];
  acedInitGet(0, u"Yes No");
  Answer({u""});
  EXPECT_EQ(RTNONE, acedGetKword(u"", result));
  acedInitGet(RSG_NONULL, u"ON OFF");
  Answer({u"", u"off"});
  // RSG_NONULL makes the prompt pass over the empty line and take "off", returned as OFF.
  EXPECT_EQ(RTNORM, acedGetKword(u"", result));
  EXPECT_EQ(u"OFF", std::u16string(result));
  // The list given for the previous call is gone, and a keyword prompt without a list is an error,
  // not an endless question.
  EXPECT_EQ(RTERROR, acedGetKword(u"", result)) << "no keywords given";
  // Two local words face one global form, so the position of a word no longer tells its partner.
  EXPECT_EQ(RTERROR, acedInitGet(0, u"One Two _Uno")) << "global forms that do not pair up";
}

}  // namespace
}  // namespace edtest

namespace edtest {
namespace {

TEST_F(EditorTest, HostInputForADriverReadsWholeLines) {
  Answer({u"SET 1001 a text with blanks", u"^C"});
  std::u16string text;
  // The driver's line is returned whole, blanks included, whereas a prompt without blanks would
  // split it.
  ASSERT_EQ(RTNORM, gm::cad::ReadHostInput(u"\nAction: ", text));
  EXPECT_EQ(u"SET 1001 a text with blanks", text);
  EXPECT_EQ(RTCAN, gm::cad::ReadHostInput(u"\nAction: ", text));
  EXPECT_EQ(RTCAN, gm::cad::ReadHostInput(u"\nAction: ", text));
  // A typed cancel and exhausted input both give RTCAN; InputEnded is what tells a driver loop to
  // stop after the second kind.
  EXPECT_TRUE(gm::cad::InputEnded());
}

}  // namespace
}  // namespace edtest
