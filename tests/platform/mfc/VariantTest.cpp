/*
 * Checks which type COleVariant chooses for a value, who owns its string, and how it converts and
 * hands over its contents. The tests read the fields of the underlying VARIANT directly, so they
 * pin down the stored form and not just the behaviour of the class.
 */
#include <afxdisp.h>
#include <gtest/gtest.h>

namespace {

TEST(VariantTest, ConstructorsGiveTheLibraryTypes) {
  struct Case {
    const char* what;
    COleVariant v;
    VARTYPE vt;
  };
  const Case cases[] = {
      {"text", COleVariant(_T("abc")), VT_BSTR},
      {"CString", COleVariant(CString(_T("abc"))), VT_BSTR},
      {"long", COleVariant(LONG(5)), VT_I4},
      {"long as bool", COleVariant(LONG(5), VT_BOOL), VT_BOOL},
      {"long as error", COleVariant(LONG(DISP_E_PARAMNOTFOUND), VT_ERROR), VT_ERROR},
      {"short", COleVariant(short(3)), VT_I2},
      {"byte", COleVariant(BYTE(3)), VT_UI1},
      {"double", COleVariant(2.5), VT_R8},
      {"float", COleVariant(2.5f), VT_R4},
      {"bool", COleVariant(true), VT_BOOL},
      {"date", COleVariant(COleDateTime(2024, 3, 7, 0, 0, 0)), VT_DATE},
      {"empty", COleVariant(), VT_EMPTY},
  };
  for (const auto& c : cases) EXPECT_EQ(c.v.vt, c.vt) << c.what;
  // VARIANT_TRUE is -1, so the 5 must be normalized and not merely stored.
  EXPECT_EQ(COleVariant(LONG(5), VT_BOOL).boolVal, VARIANT_TRUE);
  EXPECT_EQ(COleVariant(true).boolVal, VARIANT_TRUE);
  // The temporary lives to the end of the full expression, so its string is still valid while it
  // is measured.
  EXPECT_EQ(SysStringLen(COleVariant(_T("abc")).bstrVal), 3u);
  try {
    COleVariant bad(LONG(1), VT_R8);
    ADD_FAILURE() << "a long was stored as a real";
  } catch (CInvalidArgException* e) {
    e->Delete();
  }
}

TEST(VariantTest, CopiesOwnTheirStrings) {
  COleVariant a(_T("shared"));
  COleVariant b(a);
  // Different pointers mean that each variant can free its own string.
  EXPECT_NE(a.bstrVal, b.bstrVal);
  EXPECT_TRUE(a == b);
  b = _T("changed");
  EXPECT_FALSE(a == b);
  a = b;
  EXPECT_TRUE(a == b);
  const COleVariant& self = a;
  // Assigning to itself must not free the string before it has been copied.
  a = self;
  EXPECT_TRUE(a == b);
  const VARIANT& raw = a;
  COleVariant c(&raw);
  EXPECT_TRUE(c == a);
}

TEST(VariantTest, ChangeTypeConvertsOrThrows) {
  COleVariant v(_T("42"));
  v.ChangeType(VT_I4);
  EXPECT_EQ(v.vt, VT_I4);
  EXPECT_EQ(v.lVal, 42);
  COleVariant text;
  // This form converts from v into text and leaves the source alone: the number 42 becomes "42".
  text.ChangeType(VT_BSTR, v);
  EXPECT_EQ(std::u16string(text.bstrVal), u"42");
  COleVariant bad(_T("forty-two"));
  try {
    bad.ChangeType(VT_I4);
    ADD_FAILURE() << "a word converted to a number";
  } catch (COleException* e) {
    EXPECT_EQ(e->m_sc, DISP_E_TYPEMISMATCH);
    // Must run before Delete, as it reads the exception.
    EXPECT_EQ(COleException::Process(e), DISP_E_TYPEMISMATCH);
    e->Delete();
  }
  EXPECT_EQ(bad.vt, VT_BSTR);  // left as it was
}

TEST(VariantTest, AttachDetachAndClear) {
  VARIANT raw;
  VariantInit(&raw);
  raw.vt = VT_BSTR;
  raw.bstrVal = SysAllocString(u"moved");
  COleVariant v;
  v.Attach(raw);
  // Attach moves the string. Were raw not emptied, two variants would claim the same BSTR.
  EXPECT_EQ(raw.vt, VT_EMPTY);
  EXPECT_EQ(std::u16string(v.bstrVal), u"moved");
  VARIANT out = v.Detach();
  EXPECT_EQ(v.vt, VT_EMPTY);
  EXPECT_EQ(out.vt, VT_BSTR);
  // After Detach the string belongs to out, and v no longer frees it.
  VariantClear(&out);
  COleVariant d(COleDateTime(2024, 3, 7, 12, 0, 0));
  EXPECT_EQ(COleDateTime(static_cast<LPCVARIANT>(d)->date), COleDateTime(2024, 3, 7, 12, 0, 0));
  d.Clear();
  EXPECT_EQ(d.vt, VT_EMPTY);
  LPVARIANT p = d;
  EXPECT_EQ(p, static_cast<VARIANT*>(&d));
}

TEST(VariantTest, StringConversionsOfCString) {
  CString s(_T("text \u00e9"));
  BSTR b = s.AllocSysString();
  EXPECT_EQ(SysStringLen(b), 6u);
  EXPECT_EQ(std::u16string(b), u"text \u00e9");
  CString other(_T("longer text"));
  // Takes the address because the string may be reallocated; b then names the new one, which is
  // freed once below.
  other.SetSysString(&b);
  EXPECT_EQ(std::u16string(b), u"longer text");
  SysFreeString(b);
}

}  // namespace
