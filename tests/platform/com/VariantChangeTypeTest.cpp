/*
 * Checks the conversion of VARIANT values between automation types, mainly through
 * VariantChangeType. A table lists source, target type, flags and expected outcome; one loop
 * builds each source with Make, converts it and compares the result with Holds. Separate tests
 * cover what a table row can't show: conversion in place, release of the old destination,
 * by-reference sources, objects and the unsupported decimal type. The last test runs the
 * single-value Var... functions against the same number, currency and text rules. Variants that
 * own a string or a reference have to be cleared by the test that made them.
 */
#include <oleauto.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "CountingObject.h"

namespace {

// A value described in a table: its type and one of the three payloads.
struct Value {
  // The helpers below fill these members by position, so their order matters. The integer payload
  // also carries booleans, error codes and scaled currency; real carries floating-point values and
  // dates.
  VARTYPE vt = VT_EMPTY;
  long long integer = 0;
  double real = 0.0;
  const char16_t* text = nullptr;
};

Value Empty() { return {VT_EMPTY}; }
Value Null() { return {VT_NULL}; }
Value I1(long long v) { return {VT_I1, v}; }
Value UI1(long long v) { return {VT_UI1, v}; }
Value I2(long long v) { return {VT_I2, v}; }
Value I4(long long v) { return {VT_I4, v}; }
Value UI4(long long v) { return {VT_UI4, v}; }
Value I8(long long v) { return {VT_I8, v}; }
Value Error(long long v) { return {VT_ERROR, v}; }
// Uses -1 for true, the number that VARIANT_TRUE stands for.
Value Bool(bool b) { return {VT_BOOL, b ? -1 : 0}; }
// Takes the amount already multiplied by 10000, so Cy(15000) is 1.5 and Cy(-5) is -0.0005.
Value Cy(long long scaled) { return {VT_CY, scaled}; }
Value R4(double v) { return {VT_R4, 0, v}; }
Value R8(double v) { return {VT_R8, 0, v}; }
// Counts days, with the time of day as the fraction: 45000.5 is noon on the day numbered 45000.
Value Date(double v) { return {VT_DATE, 0, v}; }
Value Str(const char16_t* s) { return {VT_BSTR, 0, 0.0, s}; }

// Turns a table value into a real VARIANT. A VT_BSTR result owns a newly allocated string, so the
// caller has to clear it. Empty and Null have no payload and take the default branch.
VARIANT Make(const Value& v) {
  VARIANT var;
  VariantInit(&var);
  var.vt = v.vt;
  switch (v.vt) {
    case VT_I1: var.cVal = static_cast<CHAR>(v.integer); break;
    case VT_UI1: var.bVal = static_cast<BYTE>(v.integer); break;
    case VT_I2: var.iVal = static_cast<SHORT>(v.integer); break;
    case VT_I4: var.lVal = static_cast<LONG>(v.integer); break;
    case VT_UI4: var.ulVal = static_cast<ULONG>(v.integer); break;
    case VT_I8: var.llVal = v.integer; break;
    case VT_ERROR: var.scode = static_cast<SCODE>(v.integer); break;
    case VT_BOOL: var.boolVal = v.integer ? VARIANT_TRUE : VARIANT_FALSE; break;
    case VT_CY: var.cyVal.int64 = v.integer; break;
    case VT_R4: var.fltVal = static_cast<float>(v.real); break;
    case VT_R8: var.dblVal = v.real; break;
    case VT_DATE: var.date = v.real; break;
    case VT_BSTR: var.bstrVal = SysAllocString(v.text); break;
    default: break;
  }
  return var;
}

::testing::AssertionResult Holds(const VARIANT& var, const Value& v) {
  if (var.vt != v.vt) return ::testing::AssertionFailure() << "type " << var.vt << " instead of " << v.vt;
  bool same = true;
  switch (v.vt) {
    case VT_I1: same = var.cVal == v.integer; break;
    case VT_UI1: same = var.bVal == v.integer; break;
    case VT_I2: same = var.iVal == v.integer; break;
    case VT_I4: same = var.lVal == v.integer; break;
    case VT_UI4: same = var.ulVal == v.integer; break;
    case VT_I8: same = var.llVal == v.integer; break;
    case VT_BOOL: same = var.boolVal == (v.integer ? VARIANT_TRUE : VARIANT_FALSE); break;
    case VT_CY: same = var.cyVal.int64 == v.integer; break;
    // The expected double is narrowed first. 0.1 as a float differs from 0.1 as a double, so a
    // direct comparison would fail.
    case VT_R4: same = var.fltVal == static_cast<float>(v.real); break;
    // NaN is not equal to itself, so two NaNs are matched explicitly. The table row with a NaN
    // source needs this when the source is checked after the conversion.
    case VT_R8: same = var.dblVal == v.real || (std::isnan(var.dblVal) && std::isnan(v.real)); break;
    case VT_DATE: same = var.date == v.real; break;
    case VT_BSTR:
      // The length comes from the BSTR's own prefix, so characters after an embedded NUL would
      // count as a difference.
      same = std::u16string(var.bstrVal, SysStringLen(var.bstrVal)) == v.text;
      if (!same) {
        std::string narrow;
        // Narrowed to char just for the failure message; characters outside ASCII may print
        // wrongly, but the comparison above is already done.
        for (UINT i = 0; i < SysStringLen(var.bstrVal); ++i) narrow.push_back(static_cast<char>(var.bstrVal[i]));
        return ::testing::AssertionFailure() << "text \"" << narrow << "\"";
      }
      break;
    default: break;
  }
  if (!same) return ::testing::AssertionFailure() << "other value (" << var.llVal << ", " << var.dblVal << ")";
  return ::testing::AssertionSuccess();
}

// One conversion and its outcome. For a failing hr the expected value is left as {} and is not
// compared. The flags come last with a default of 0, so that rows without flags can omit them.
struct Case {
  // Filled from __LINE__, so that a failure points to the row and not just to the shared loop.
  int line;
  Value source;
  VARTYPE target;
  HRESULT hr;
  Value expected;
  USHORT flags = 0;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Worked rows: 2147483647.5 rounds to the even 2147483648, which no longer fits VT_I4, while
// 2147483647.4 rounds down and fits. The text 2.50000000000000000001 gives 3, so text is rounded
// from its digits; as a double it would be exactly 2.5 and give 2. The text 1.23455 scales to
// 12345.5 and rounds to 12346, while 1.23445 scales to 12344.5 and rounds to 12344. Cy(25000) is
// 2.5 and gives 2; Cy(35000) is 3.5 and gives 4.
const Case kCases[] = {
    // Reals to integers round half to even; the range is checked after rounding.
    {__LINE__, R8(2.5), VT_I4, S_OK, I4(2)},
    {__LINE__, R8(3.5), VT_I4, S_OK, I4(4)},
    {__LINE__, R8(-2.5), VT_I4, S_OK, I4(-2)},
    {__LINE__, R8(2.5000001), VT_I4, S_OK, I4(3)},
    {__LINE__, R8(-0.4), VT_I2, S_OK, I2(0)},
    {__LINE__, R8(2147483647.4), VT_I4, S_OK, I4(2147483647)},
    {__LINE__, R8(2147483647.5), VT_I4, DISP_E_OVERFLOW, {}},
    {__LINE__, R8(32767.5), VT_I2, DISP_E_OVERFLOW, {}},
    {__LINE__, R8(kNaN), VT_I4, DISP_E_OVERFLOW, {}},
    {__LINE__, R8(1e300), VT_I8, DISP_E_OVERFLOW, {}},
    {__LINE__, R8(1e300), VT_R4, DISP_E_OVERFLOW, {}},
    {__LINE__, R4(0.5f), VT_UI1, S_OK, UI1(0)},
    {__LINE__, Date(1.5), VT_I4, S_OK, I4(2)},
    // Integers between themselves.
    {__LINE__, I4(40000), VT_I2, DISP_E_OVERFLOW, {}},
    {__LINE__, I4(-1), VT_UI1, DISP_E_OVERFLOW, {}},
    {__LINE__, I4(255), VT_UI1, S_OK, UI1(255)},
    {__LINE__, I4(-129), VT_I1, DISP_E_OVERFLOW, {}},
    {__LINE__, I4(-128), VT_I1, S_OK, I1(-128)},
    {__LINE__, I8(4294967295), VT_UI4, S_OK, UI4(4294967295)},
    {__LINE__, I8(4294967296), VT_UI4, DISP_E_OVERFLOW, {}},
    {__LINE__, UI1(200), VT_R8, S_OK, R8(200)},
    // Numbers to text, in the en-US form.
    {__LINE__, R8(1.5), VT_BSTR, S_OK, Str(u"1.5")},
    {__LINE__, R8(0.1), VT_BSTR, S_OK, Str(u"0.1")},
    {__LINE__, R8(1.0 / 3.0), VT_BSTR, S_OK, Str(u"0.333333333333333")},
    {__LINE__, R8(-1234567.25), VT_BSTR, S_OK, Str(u"-1234567.25")},
    {__LINE__, R8(123456789012345.0), VT_BSTR, S_OK, Str(u"123456789012345")},
    {__LINE__, R8(1e20), VT_BSTR, S_OK, Str(u"1E+20")},
    {__LINE__, R8(-0.0), VT_BSTR, S_OK, Str(u"0")},
    {__LINE__, R4(0.1), VT_BSTR, S_OK, Str(u"0.1")},
    {__LINE__, I4(-42), VT_BSTR, S_OK, Str(u"-42")},
    {__LINE__, I8(-9223372036854775807LL - 1), VT_BSTR, S_OK, Str(u"-9223372036854775808")},
    {__LINE__, Cy(15000), VT_BSTR, S_OK, Str(u"1.5")},
    {__LINE__, Cy(-5), VT_BSTR, S_OK, Str(u"-0.0005")},
    {__LINE__, Cy(70000), VT_BSTR, S_OK, Str(u"7")},
    // Booleans: -1 and 0 as numbers; "True"/"False" only when asked for.
    {__LINE__, Bool(true), VT_BSTR, S_OK, Str(u"-1")},
    {__LINE__, Bool(true), VT_BSTR, S_OK, Str(u"True"), VARIANT_ALPHABOOL},
    {__LINE__, Bool(false), VT_BSTR, S_OK, Str(u"False"), VARIANT_ALPHABOOL},
    {__LINE__, Bool(true), VT_I4, S_OK, I4(-1)},
    {__LINE__, Bool(true), VT_R8, S_OK, R8(-1)},
    {__LINE__, Bool(true), VT_UI1, DISP_E_OVERFLOW, {}},
    {__LINE__, Bool(true), VT_CY, S_OK, Cy(-10000)},
    {__LINE__, R8(0.0), VT_BOOL, S_OK, Bool(false)},
    {__LINE__, R8(0.25), VT_BOOL, S_OK, Bool(true)},
    // Text to booleans and numbers.
    {__LINE__, Str(u"True"), VT_BOOL, S_OK, Bool(true)},
    {__LINE__, Str(u" false "), VT_BOOL, S_OK, Bool(false)},
    {__LINE__, Str(u"0"), VT_BOOL, S_OK, Bool(false)},
    {__LINE__, Str(u"2.5"), VT_BOOL, S_OK, Bool(true)},
    {__LINE__, Str(u"yes"), VT_BOOL, DISP_E_TYPEMISMATCH, {}},
    {__LINE__, Str(u"1,234.5"), VT_R8, S_OK, R8(1234.5)},
    {__LINE__, Str(u" 42 "), VT_I4, S_OK, I4(42)},
    {__LINE__, Str(u"-7"), VT_I4, S_OK, I4(-7)},
    {__LINE__, Str(u"+.5"), VT_R8, S_OK, R8(0.5)},
    {__LINE__, Str(u"2.5"), VT_I4, S_OK, I4(2)},
    {__LINE__, Str(u"3.5"), VT_I4, S_OK, I4(4)},
    {__LINE__, Str(u"2.50000000000000000001"), VT_I4, S_OK, I4(3)},
    {__LINE__, Str(u"1e3"), VT_I4, S_OK, I4(1000)},
    {__LINE__, Str(u"1.5E-3"), VT_R8, S_OK, R8(0.0015)},
    {__LINE__, Str(u"9223372036854775807"), VT_I8, S_OK, I8(9223372036854775807LL)},
    {__LINE__, Str(u"9223372036854775808"), VT_I8, DISP_E_OVERFLOW, {}},
    {__LINE__, Str(u"99999999999"), VT_I4, DISP_E_OVERFLOW, {}},
    {__LINE__, Str(u"1e400"), VT_R8, DISP_E_OVERFLOW, {}},
    {__LINE__, Str(u"1e-400"), VT_R8, S_OK, R8(0.0)},
    {__LINE__, Str(u"abc"), VT_R8, DISP_E_TYPEMISMATCH, {}},
    {__LINE__, Str(u""), VT_I4, DISP_E_TYPEMISMATCH, {}},
    {__LINE__, Str(u"12abc"), VT_I4, DISP_E_TYPEMISMATCH, {}},
    {__LINE__, Str(u"-"), VT_I4, DISP_E_TYPEMISMATCH, {}},
    {__LINE__, Str(u"."), VT_R8, DISP_E_TYPEMISMATCH, {}},
    {__LINE__, Str(u"1e"), VT_R8, DISP_E_TYPEMISMATCH, {}},
    {__LINE__, Str(u",5"), VT_R8, DISP_E_TYPEMISMATCH, {}},
    {__LINE__, Str(u"1.2.3"), VT_R8, DISP_E_TYPEMISMATCH, {}},
    // Currency: scaled by 10000, rounded half to even.
    {__LINE__, Str(u"1.23455"), VT_CY, S_OK, Cy(12346)},
    {__LINE__, Str(u"1.23445"), VT_CY, S_OK, Cy(12344)},
    {__LINE__, R8(1.23456), VT_CY, S_OK, Cy(12346)},
    {__LINE__, R8(1e15), VT_CY, DISP_E_OVERFLOW, {}},
    {__LINE__, Cy(25000), VT_I4, S_OK, I4(2)},
    {__LINE__, Cy(35000), VT_I4, S_OK, I4(4)},
    {__LINE__, Cy(-25000), VT_I4, S_OK, I4(-2)},
    {__LINE__, Cy(12345), VT_R8, S_OK, R8(1.2345)},
    // Dates.
    {__LINE__, Date(45000.5), VT_BSTR, S_OK, Str(u"3/15/2023 12:00:00 PM")},
    {__LINE__, Date(45000), VT_BSTR, S_OK, Str(u"3/15/2023")},
    {__LINE__, Date(0), VT_BSTR, S_OK, Str(u"12:00:00 AM")},
    {__LINE__, Str(u"3/15/2023 12:00:00 PM"), VT_DATE, S_OK, Date(45000.5)},
    {__LINE__, Str(u"1.5"), VT_DATE, DISP_E_TYPEMISMATCH, {}},
    {__LINE__, Date(45000.5), VT_R8, S_OK, R8(45000.5)},
    {__LINE__, R8(45000.25), VT_DATE, S_OK, Date(45000.25)},
    {__LINE__, R8(3e6), VT_DATE, DISP_E_OVERFLOW, {}},
    {__LINE__, R8(-700000), VT_DATE, DISP_E_OVERFLOW, {}},
    // Empty gives zero values; Null and error values have none.
    {__LINE__, Empty(), VT_I4, S_OK, I4(0)},
    {__LINE__, Empty(), VT_R8, S_OK, R8(0)},
    {__LINE__, Empty(), VT_BSTR, S_OK, Str(u"")},
    {__LINE__, Empty(), VT_BOOL, S_OK, Bool(false)},
    {__LINE__, Empty(), VT_DATE, S_OK, Date(0)},
    {__LINE__, Null(), VT_I4, DISP_E_TYPEMISMATCH, {}},
    {__LINE__, Null(), VT_BSTR, DISP_E_TYPEMISMATCH, {}},
    {__LINE__, Null(), VT_NULL, S_OK, Null()},
    {__LINE__, Error(DISP_E_PARAMNOTFOUND), VT_I4, DISP_E_TYPEMISMATCH, {}},
    {__LINE__, Error(DISP_E_PARAMNOTFOUND), VT_ERROR, S_OK, Error(DISP_E_PARAMNOTFOUND)},
    {__LINE__, I4(5), VT_EMPTY, S_OK, Empty()},
    {__LINE__, I4(5), VT_NULL, DISP_E_TYPEMISMATCH, {}},
    {__LINE__, I4(5), VT_DISPATCH, DISP_E_TYPEMISMATCH, {}},
    {__LINE__, Str(u"x"), VT_I4 | VT_ARRAY, DISP_E_TYPEMISMATCH, {}},
    // Types that are no types.
    {__LINE__, I4(5), VT_I4 | VT_BYREF, DISP_E_BADVARTYPE, {}},
    {__LINE__, I4(5), 0x7FF, DISP_E_BADVARTYPE, {}},
    {__LINE__, I4(5), VT_VARIANT, DISP_E_BADVARTYPE, {}},
};

TEST(VariantChangeType, ConvertsAsAutomationDoes) {
  for (const Case& c : kCases) {
    // The trace lasts for one pass of the loop, so failures inside Holds are reported with their
    // row as well.
    SCOPED_TRACE(::testing::Message() << "case at line " << c.line);
    VARIANT source = Make(c.source);
    VARIANT dest;
    // VariantChangeType clears the destination on success, so it must hold a valid variant
    // beforehand. Starting at VT_EMPTY also gives the failure branch a known state to check.
    VariantInit(&dest);
    // A plain EXPECT keeps the loop going, so one wrong row doesn't hide those after it.
    EXPECT_EQ(VariantChangeType(&dest, &source, c.flags, c.target), c.hr);
    if (c.hr == S_OK) {
      EXPECT_TRUE(Holds(dest, c.expected));
    } else {
      EXPECT_EQ(dest.vt, VT_EMPTY) << "a failed conversion leaves the destination alone";
    }
    // Checked after failures too, since a conversion that stops halfway could have altered its
    // input.
    EXPECT_TRUE(Holds(source, c.source)) << "the source is not changed";
    // Frees the string that Make allocated for text sources; for numbers it just resets the type.
    VariantClear(&source);
    VariantClear(&dest);
  }
}

TEST(VariantChangeType, InPlaceReplacesTheValueAndFreesTheOldOne) {
  VARIANT v = Make(Str(u"12"));
  // Source and destination are the same variant, so the old string has to be read before it is
  // freed, and the new value stored after that.
  ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
  EXPECT_TRUE(Holds(v, I4(12)));
  ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_BSTR), S_OK);
  EXPECT_TRUE(Holds(v, Str(u"12")));
  // The text "12" is a number but not a date, so the conversion fails. The old string must
  // survive, which means it can't be freed before the outcome is known.
  EXPECT_EQ(VariantChangeType(&v, &v, 0, VT_DATE), DISP_E_TYPEMISMATCH);
  EXPECT_TRUE(Holds(v, Str(u"12"))) << "kept on failure";
  VariantClear(&v);
}

TEST(VariantChangeType, DestinationIsClearedOnSuccess) {
  CountingObject object;
  VARIANT dest;
  VariantInit(&dest);
  dest.vt = VT_DISPATCH;
  dest.pdispVal = &object;
  // Gives dest a reference of its own, raising the count from 1 to 2.
  object.AddRef();
  VARIANT source = Make(R8(2.0));
  ASSERT_EQ(VariantChangeType(&dest, &source, 0, VT_I4), S_OK);
  // Back to 1: storing the integer released the reference that dest held. Simply overwriting the
  // pointer would have left the count at 2.
  EXPECT_EQ(object.refs, 1u);
}

TEST(VariantChangeType, ReferencesAreFollowed) {
  LONG number = 41;
  VARIANT ref;
  VariantInit(&ref);
  // VT_BYREF makes the variant hold the address of number and not a value. It owns nothing, so it
  // is not cleared at the end.
  ref.vt = VT_I4 | VT_BYREF;
  ref.plVal = &number;
  VARIANT dest;
  VariantInit(&dest);
  ASSERT_EQ(VariantChangeType(&dest, &ref, 0, VT_BSTR), S_OK);
  EXPECT_TRUE(Holds(dest, Str(u"41")));
  VariantClear(&dest);

  VARIANT inner = Make(Str(u"2.5"));
  VARIANT outer;
  VariantInit(&outer);
  // Two steps are needed here: follow the pointer to inner, then parse its text "2.5". Clearing
  // inner at the end frees the string; outer merely points to it.
  outer.vt = VT_VARIANT | VT_BYREF;
  outer.pvarVal = &inner;
  ASSERT_EQ(VariantChangeType(&dest, &outer, 0, VT_R8), S_OK);
  EXPECT_TRUE(Holds(dest, R8(2.5)));
  VariantClear(&inner);
}

TEST(VariantChangeType, ObjectsGiveTheirValueProperty) {
  CountingObject object;
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_DISPATCH;
  // The pointer is stored without AddRef, so source borrows the object and must not be cleared.
  source.pdispVal = &object;
  VARIANT dest;
  VariantInit(&dest);
  // The object has no text form of its own. Its default property is read, gives 7, and that value
  // is converted to "7".
  ASSERT_EQ(VariantChangeType(&dest, &source, 0, VT_BSTR), S_OK);
  EXPECT_TRUE(Holds(dest, Str(u"7")));
  VariantClear(&dest);
  // The flag forbids reading the default property, which leaves nothing to convert.
  EXPECT_EQ(VariantChangeType(&dest, &source, VARIANT_NOVALUEPROP, VT_BSTR), DISP_E_TYPEMISMATCH);

  // Going from one interface type to another keeps the object itself instead of reading its value.
  // The destination gets its own reference, so the count goes to 2 and falls to 1 when dest is
  // cleared.
  ASSERT_EQ(VariantChangeType(&dest, &source, 0, VT_UNKNOWN), S_OK);
  EXPECT_EQ(dest.vt, VT_UNKNOWN);
  EXPECT_EQ(object.refs, 2u);
  VariantClear(&dest);
  EXPECT_EQ(object.refs, 1u);
}

TEST(VariantChangeType, DecimalFailsLoudly) {
  VARIANT source = Make(I4(1));
  VARIANT dest;
  VariantInit(&dest);
  // E_NOTIMPL sets decimal, a real type without a conversion here, apart from the invalid types in
  // the table, which give DISP_E_BADVARTYPE.
  EXPECT_EQ(VariantChangeType(&dest, &source, 0, VT_DECIMAL), E_NOTIMPL);
}

TEST(VarConversions, SingleValueFunctionsFollowTheSameRules) {
  double real = 0;
  EXPECT_EQ(VarR8FromStr(u"1,000.25", LOCALE_USER_DEFAULT, 0, &real), S_OK);
  EXPECT_EQ(real, 1000.25);
  EXPECT_EQ(VarR8FromStr(u"one", LOCALE_USER_DEFAULT, 0, &real), DISP_E_TYPEMISMATCH);
  LONG number = 0;
  // Half to even again: -4.5 becomes -4, and 5.5 below becomes 6.
  EXPECT_EQ(VarI4FromStr(u"-4.5", LOCALE_USER_DEFAULT, 0, &number), S_OK);
  EXPECT_EQ(number, -4);
  EXPECT_EQ(VarI4FromR8(5.5, &number), S_OK);
  EXPECT_EQ(number, 6);
  CY cy{};
  EXPECT_EQ(VarCyFromStr(u"12.34", LOCALE_USER_DEFAULT, 0, &cy), S_OK);
  EXPECT_EQ(cy.int64, 123400);
  // 0.5 is stored as 5000. The next call converts the same cy back, so the two calls check a round
  // trip.
  EXPECT_EQ(VarCyFromR8(0.5, &cy), S_OK);
  EXPECT_EQ(cy.int64, 5000);
  EXPECT_EQ(VarR8FromCy(cy, &real), S_OK);
  EXPECT_EQ(real, 0.5);
  VARIANT_BOOL flag = VARIANT_FALSE;
  EXPECT_EQ(VarBoolFromStr(u"TRUE", LOCALE_USER_DEFAULT, 0, &flag), S_OK);
  EXPECT_EQ(flag, VARIANT_TRUE);
  BSTR text = nullptr;
  // Gives "True" with flags of 0, whereas VariantChangeType gives "-1" for the same value unless
  // VARIANT_ALPHABOOL is passed.
  EXPECT_EQ(VarBstrFromBool(VARIANT_TRUE, LOCALE_USER_DEFAULT, 0, &text), S_OK);
  EXPECT_EQ(std::u16string(text), u"True");
  // The variable is reused for the next result, so each string is freed before the following call
  // overwrites the pointer.
  SysFreeString(text);
  EXPECT_EQ(VarBstrFromR8(2.75, LOCALE_USER_DEFAULT, 0, &text), S_OK);
  EXPECT_EQ(std::u16string(text), u"2.75");
  SysFreeString(text);
  EXPECT_EQ(VarBstrFromI4(-3, LOCALE_USER_DEFAULT, 0, &text), S_OK);
  EXPECT_EQ(std::u16string(text), u"-3");
  SysFreeString(text);
  // 123456789 divided by 10000 is 12345.6789, so all four decimals have to appear in the text.
  cy.int64 = 123456789;
  EXPECT_EQ(VarBstrFromCy(cy, LOCALE_USER_DEFAULT, 0, &text), S_OK);
  EXPECT_EQ(std::u16string(text), u"12345.6789");
  SysFreeString(text);
}

}  // namespace
