/*
 * Checks how numbers are written as distance and angle texts and how such texts are read back, in
 * each unit mode the tables list. Tables of cases run through two small helpers that call the
 * writing functions, while the reading tests call theirs directly with a sentinel in the output
 * value. Unit and precision given as -1 fall back on session settings, so the fixture resets those
 * settings around each test. The last tests cover refused settings and the colours of palette
 * indexes.
 */
#include <acedads.h>
#include <acutads.h>
#include <gm/Utf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "CadTestSupport.h"

namespace {

const double kPi = std::numbers::pi;

// The fatal assertion leaves only this helper: a test whose setting is refused is marked failed
// but still runs on with the old value.
void SetShort(const ACHAR* name, short value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = value;
  ASSERT_EQ(acedSetVar(name, &rb), RTNORM) << gm::ToUtf8(name);
}

// The unit settings are the session's: every test starts from the host's defaults.
class UnitText : public ::testing::Test {
 protected:
  void SetUp() override { Defaults(); }
  // Resetting afterwards too keeps a changed DIMZIN from reaching tests of other suites in the
  // same run.
  void TearDown() override { Defaults(); }
  static void Defaults() {
    SetShort(u"DIMZIN", 0);
    SetShort(u"LUNITS", 2);
    SetShort(u"LUPREC", 4);
    SetShort(u"AUNITS", 0);
    SetShort(u"AUPREC", 0);
  }
};

std::string RToS(double value, int unit, int prec) {
  // Zeroed, so the conversion below finds a terminated text even if the call writes nothing.
  ACHAR buffer[100] = {0};
  EXPECT_EQ(acdbRToS(value, unit, prec, buffer), RTNORM) << value << " " << unit << " " << prec;
  return gm::ToUtf8(buffer);
}

std::string AngToS(double value, int unit, int prec) {
  ACHAR buffer[100] = {0};
  EXPECT_EQ(acdbAngToS(value, unit, prec, buffer), RTNORM);
  return gm::ToUtf8(buffer);
}

TEST_F(UnitText, RealsInEveryLinearMode) {
  struct Case {
    double value;
    int unit, prec;
    const char* text;
  };
  // Values are inches: 15.5 is 1 foot 3.5. In the fraction modes the precision is a power of two
  // for the denominator: 11.99 at precision 2 is 47.96 quarters, rounds to 48 and carries into
  // 1'-0". The fraction is reduced, so 4/8 is written 1/2. The pair -1, -1 takes LUNITS 2 and
  // LUPREC 4 from the fixture.
  const Case cases[] = {
      {15.5, 1, 4, "1.5500E+01"},   {15.5, 2, 4, "15.5000"},         {-0.25, 2, 2, "-0.25"},
      {15.5, 3, 2, "1'-3.50\""},    {15.5, 4, 2, "1'-3 1/2\""},      {11.99, 4, 2, "1'-0\""},
      {0.5, 4, 4, "0'-0 1/2\""},    {-15.5, 4, 1, "-1'-3 1/2\""},    {15.5, 5, 3, "15 1/2"},
      {0.75, 5, 2, "3/4"},          {2.0, 5, 4, "2"},                {15.5, -1, -1, "15.5000"},
      // Beyond the integer types (the digits came out as garbage, or the feet overflowed).
      {1e20, 5, 3, "100000000000000000000"},       {-(1e20 + 32768), 5, 1, "-100000000000000032768"},
      {12e20, 4, 2, "100000000000000000000'-0\""}, {12e20, 3, 0, "100000000000000000000'-0\""},
  };
  for (const Case& c : cases) EXPECT_EQ(RToS(c.value, c.unit, c.prec), c.text) << c.value << " mode " << c.unit;
}

TEST_F(UnitText, DimzinDropsZerosOfDecimalTexts) {
  SetShort(u"DIMZIN", 8);
  EXPECT_EQ(RToS(15.5, 2, 4), "15.5");
  EXPECT_EQ(RToS(3.0, 2, 6), "3");
  EXPECT_EQ(RToS(0.0, 2, 6), "0");
  // 12 is 8 plus 4: the 8 drops trailing zeros as above, and the 4 also drops the zero before the
  // point.
  SetShort(u"DIMZIN", 12);
  EXPECT_EQ(RToS(0.25, 2, 4), ".25");
  EXPECT_EQ(RToS(-0.25, 2, 4), "-.25");
}

TEST_F(UnitText, AnglesInEveryMode) {
  struct Case {
    double value;
    int unit, prec;
    const char* text;
  };
  // Angles are in radians, and -90 degrees is written as 270. The added kPi / 720 is a quarter
  // degree, hence 15 minutes. Bearings count from north or south: 225 degrees lies 45 past south
  // towards west, and an angle straight along an axis is one letter.
  const Case cases[] = {
      {kPi / 4, 0, 4, "45.0000"},          {-kPi / 2, 0, 0, "270"},
      {kPi / 4 + kPi / 720, 1, 4, "45d15'0\""}, {kPi / 4, 1, 0, "45d"},
      {kPi / 2, 2, 1, "100.0g"},           {1.0, 3, 3, "1.000r"},
      {kPi / 4, 4, 0, "N 45d E"},          {kPi, 4, 2, "W"},
      {1.25 * kPi, 4, 0, "S 45d W"},       {kPi / 4, -1, -1, "45"},
  };
  for (const Case& c : cases) EXPECT_EQ(AngToS(c.value, c.unit, c.prec), c.text) << c.value << " mode " << c.unit;
}

TEST_F(UnitText, TextsReadBackInTheirModes) {
  struct Case {
    const char16_t* text;
    int unit;
    double value;
  };
  // Feet count as 12 inches, so 1'-3 1/2" reads as 12 + 3.5 = 15.5. The sign applies to a lone
  // fraction as well, and blanks around a number are ignored.
  const Case distances[] = {
      {u"15.5", 2, 15.5},      {u"1.55E+01", 1, 15.5}, {u"1'-3 1/2\"", 4, 15.5}, {u"1'3.5\"", 3, 15.5},
      {u"15 1/2", 5, 15.5},    {u"-3/4", 5, -0.75},    {u"2'", 4, 24.0},         {u" 7 ", 2, 7.0},
  };
  for (const Case& c : distances) {
    double value = 0;
    EXPECT_EQ(acdbDisToF(c.text, c.unit, &value), RTNORM) << gm::ToUtf8(c.text);
    EXPECT_DOUBLE_EQ(value, c.value) << gm::ToUtf8(c.text);
  }
  // A negative angle reads as its equal within one turn: -90 degrees gives 1.5 pi.
  const Case angles[] = {
      {u"45", 0, kPi / 4},       {u"45d30'", 1, 45.5 * kPi / 180}, {u"100g", 2, kPi / 2},
      {u"1r", 3, 1.0},           {u"N 45d E", 4, kPi / 4},         {u"S45dW", 4, 1.25 * kPi},
      {u"-90", 0, 1.5 * kPi},
  };
  for (const Case& c : angles) {
    double value = 0;
    EXPECT_EQ(acdbAngToF(c.text, c.unit, &value), RTNORM) << gm::ToUtf8(c.text);
    EXPECT_NEAR(value, c.value, 1e-12) << gm::ToUtf8(c.text);
  }
}

TEST_F(UnitText, RefusesWhatItCannotWriteOrRead) {
  // Room for three characters and the terminator, while 12345.5000 needs ten.
  ACHAR small[4];
  ACHAR buffer[100];
  EXPECT_EQ(acdbRToS(12345.5, 2, 4, small), RTERROR);
  EXPECT_EQ(acdbRToS(1.0, 6, 4, buffer), RTERROR);
  EXPECT_EQ(acdbRToS(1.0, 2, 9, buffer), RTERROR);
  EXPECT_EQ(acdbRToS(std::nan(""), 2, 4, buffer), RTERROR);
  EXPECT_EQ(acdbAngToS(1.0, 5, 0, buffer), RTERROR);
  // A sentinel: the check at the end shows that none of the refused reads wrote to it.
  double value = 42;
  for (const char16_t* text : {u"", u"abc", u"1.5x", u"1/0"}) EXPECT_EQ(acdbDisToF(text, 5, &value), RTERROR);
  // Too large for a double: these read as infinity, which no distance or angle is.
  EXPECT_EQ(acdbDisToF(u"1e999", 2, &value), RTERROR);
  // The number itself fits a double; it is the conversion to inches, 1.2e309, that overflows.
  EXPECT_EQ(acdbDisToF((u"1" + std::u16string(308, u'0') + u"'").c_str(), 4, &value), RTERROR);  // 1e308 feet
  EXPECT_EQ(acdbAngToF(u"1e999", 2, &value), RTERROR);
  EXPECT_EQ(acdbDisToF(u"1'-3\"", 2, &value), RTERROR);
  EXPECT_EQ(acdbAngToF(u"N 95d E", 4, &value), RTERROR);
  EXPECT_EQ(acdbAngToF(u"45d70x", 1, &value), RTERROR);
  EXPECT_EQ(acdbAngToF(nullptr, 0, &value), RTERROR);
  EXPECT_EQ(value, 42);
}

TEST_F(UnitText, SettingsRefuseValuesOutOfRange) {
  resbuf rb{};
  rb.restype = RTSHORT;
  // One past the last linear mode, 5, which is also the first unit acdbRToS refuses above.
  rb.resval.rint = 6;
  EXPECT_EQ(acedSetVar(u"LUNITS", &rb), RTERROR);
  rb.resval.rint = 9;
  EXPECT_EQ(acedSetVar(u"AUPREC", &rb), RTERROR);
  EXPECT_EQ(acedSetVar(u"CVPORT", &rb), RTERROR);
}

// Indexes just outside 0 to 255 give 0, which is also the value of black, so the result alone does
// not tell the two apart.
TEST(PaletteRgb, IndexColours) {
  EXPECT_EQ(acedGetRGB(1), 0xFF0000u);
  EXPECT_EQ(acedGetRGB(7), 0xFFFFFFu);
  EXPECT_EQ(acedGetRGB(-1), 0u);
  EXPECT_EQ(acedGetRGB(256), 0u);
}

}  // namespace
