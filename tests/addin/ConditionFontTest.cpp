// A conditional format's font sets only what its rule names: the reader leaves every
// other field of the cell record as the cell's own font wrote it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CXGMAddin.h"

namespace {

// A font whose properties are Null (not set by the rule) unless given.
class RuleFont : public Excel::Font {
 public:
  // Keys are the names the getters pass to Give, such as "Color"; a misspelt key goes unnoticed
  // and the property reads as Null.
  std::map<std::string, _variant_t> set;

  // Every interface request gets this same object, which works only while the caller asks for
  // Excel::Font or one of its bases.
  STDMETHOD(QueryInterface)(REFIID, void** ppv) override {
    *ppv = this;
    return S_OK;
  }
  // The counts are fixed because the object lives on the test's stack: Release never deletes it,
  // and no reference may outlive the loop pass.
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
  STDMETHOD(get_Application)(Excel::_Application**) override { return E_NOTIMPL; }
  STDMETHOD(get_Parent)(IDispatch**) override { return E_NOTIMPL; }
  STDMETHOD(get_Bold)(VARIANT* v) override { return Give("Bold", v); }
  STDMETHOD(get_Color)(VARIANT* v) override { return Give("Color", v); }
  STDMETHOD(get_ColorIndex)(VARIANT* v) override { return Give("ColorIndex", v); }
  STDMETHOD(get_FontStyle)(VARIANT* v) override { return Give("FontStyle", v); }
  STDMETHOD(get_Italic)(VARIANT* v) override { return Give("Italic", v); }
  STDMETHOD(get_Name)(VARIANT* v) override { return Give("Name", v); }
  STDMETHOD(get_Size)(VARIANT* v) override { return Give("Size", v); }
  STDMETHOD(get_Strikethrough)(VARIANT* v) override { return Give("Strikethrough", v); }
  STDMETHOD(get_Subscript)(VARIANT* v) override { return Give("Subscript", v); }
  STDMETHOD(get_Superscript)(VARIANT* v) override { return Give("Superscript", v); }
  STDMETHOD(get_Underline)(VARIANT* v) override { return Give("Underline", v); }
  STDMETHOD(put_Bold)(VARIANT) override { return E_NOTIMPL; }
  STDMETHOD(put_Italic)(VARIANT) override { return E_NOTIMPL; }

 private:
  // An unset property is a successful read holding Null, not an error, so the reader has to look
  // at the variant's type as well as the result.
  HRESULT Give(const std::string& name, VARIANT* v) {
    // The out variant may be uninitialised, and VariantCopy clears its target first, so it must be
    // made valid before the copy.
    VariantInit(v);
    v->vt = VT_NULL;
    auto it = set.find(name);
    return it == set.end() ? S_OK : VariantCopy(v, &it->second);
  }
};

}  // namespace

// Calls ReadFont directly on a prepared record, so no Excel is started. Each case sets at most one
// property and checks four fields, so a field overwritten by mistake shows up beside the one that
// should change.
TEST(ConditionFont, FieldsTheRuleDoesNotSetStayAsTheCellHasThem) {
  CComObject<CXGMAddin>* addin = nullptr;
  ASSERT_EQ(CComObject<CXGMAddin>::CreateInstance(&addin), S_OK);
  // CreateInstance hands the object over with a count of zero; the Release at the end balances
  // this and destroys it.
  addin->AddRef();
  struct Case {
    const char* what;
    std::map<std::string, _variant_t> rule;
    int32_t color;
    int32_t underline;
    uint8_t bold;
    uint8_t strike;
  } cases[] = {
      // A fill-only rule turned the text black and took its underline away.
      {"a fill-only rule", {}, 0x00C0FF, Excel::xlUnderlineStyleSingle, 0, 1},
      {"a rule that colours the text", {{"Color", _variant_t(255.0)}}, 255, Excel::xlUnderlineStyleSingle, 0, 1},
      {"a rule that makes it bold", {{"Bold", _variant_t(true)}}, 0x00C0FF, Excel::xlUnderlineStyleSingle, 1, 1},
      {"a rule that strikes nothing out", {{"Strikethrough", _variant_t(false)}}, 0x00C0FF,
       Excel::xlUnderlineStyleSingle, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Bold starts at 0 and Strikethrough at 1, so the bold rule must raise one and the
    // strikethrough rule clear the other. That last rule also separates a property set to false
    // from one that is Null.
    xlscellinfo record{};
    record.FontColor = 0x00C0FF;
    record.Underline = Excel::xlUnderlineStyleSingle;
    record.Strikethrough = 1;
    // A new font for each case keeps one rule's properties out of the next.
    RuleFont font;
    font.set = c.rule;
    addin->ReadFont(record, &font, nullptr, FALSE);
    // With the colour rule, the double 255.0 must arrive as the integer 255; in the other cases
    // 0x00C0FF stays.
    EXPECT_EQ(record.FontColor, c.color);
    EXPECT_EQ(record.Underline, c.underline);
    EXPECT_EQ(record.Bold, c.bold);
    EXPECT_EQ(record.Strikethrough, c.strike);
  }
  addin->Release();
}
