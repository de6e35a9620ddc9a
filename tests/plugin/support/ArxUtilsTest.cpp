/*
 * Checks the tolerance comparison, the functions that delete, read, replace and add texts in an
 * entity's extended data, and the ones that report to the command line or a message box. The
 * fixture puts one line into a fresh drawing; SetData and Data write and read its data through the
 * object itself, so the functions under test are not judged by each other. Printed text and boxes
 * land in the static stores of the base fixture, where the text piles up over a test, so the order
 * of calls and checks matters.
 */
#include "ArxUtils.h"

#include <acutads.h>
#include <dbents.h>
#include <tchar.h>
#include <winuser.h>

#include <limits>

#include "DrawingFixture.h"
#include "UtiFunc.h"

namespace {

using supporttest::DrawingTest;

const LPCTSTR kApp = _T("GM_TEST_APP");

class ArxUtils : public DrawingTest {
 protected:
  // The base must run first: it makes the working database that the line and the application name
  // go into. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    DrawingTest::SetUp();
    m_lineId = CUtiFunc::AppendEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    ASSERT_FALSE(m_lineId.isNull());
    // An object takes extended data only under a registered application name; without this
    // setXData in SetData would fail.
    acdbRegApp(kApp);
  }

  AcDbObjectId LineId() const { return m_lineId; }

  // Sets the application's data to the items after the name: texts, and "{" / "}" as
  // control strings.
  void SetData(std::initializer_list<const char16_t*> items) {
    // The chain opens with the application name (1001), then holds texts (1000) and braces (1002).
    // Writing it replaces whatever the application had on the line.
    resbuf* pChain = acutNewRb(1001);
    // acutRelRb frees the strings along with the chain, so each must come from acutNewString; a
    // pointer to a literal would not do.
    pChain->resval.rstring = acutNewString(kApp);
    resbuf* pLast = pChain;
    for (const char16_t* item : items) {
      const bool bBrace = std::u16string(item) == u"{" || std::u16string(item) == u"}";
      pLast->rbnext = acutNewRb(bBrace ? 1002 : 1000);
      pLast = pLast->rbnext;
      pLast->resval.rstring = acutNewString(item);
    }
    AcDbObject* pObject = nullptr;
    ASSERT_EQ(acdbOpenObject(pObject, m_lineId, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(pObject->setXData(pChain), Acad::eOk);
    pObject->close();
    acutRelRb(pChain);
  }

  // The application's items after its name, braces included; empty without data.
  std::vector<std::u16string> Data() {
    std::vector<std::u16string> items;
    AcDbObject* pObject = nullptr;
    EXPECT_EQ(acdbOpenObject(pObject, m_lineId, AcDb::kForRead), Acad::eOk);
    // The returned chain is the caller's own, so the object can be closed before the chain is
    // walked.
    resbuf* pChain = pObject->xData(kApp);
    pObject->close();
    for (const resbuf* p = pChain ? pChain->rbnext : nullptr; p; p = p->rbnext) items.push_back(p->resval.rstring);
    acutRelRb(pChain);
    return items;
  }

 private:
  AcDbObjectId m_lineId;
};

using Items = std::vector<std::u16string>;

// A plain TEST, since no drawing is needed; the suite has its own name because gtest does not let
// TEST and TEST_F share one.
TEST(ArxUtilsTolerance, EqualityIncludesTheBound) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double a, b;
    bool equal;
  };
  const Case cases[] = {
      {0.0, 1e-6, true},  // the strict CUtiFunc::IsEqual says false here
      {0.0, 0.9e-6, true}, {1.0, 1.0, true},  {0.0, 2e-6, false}, {0.0, -2e-6, false},
      {nan, 0.0, false},   {0.0, nan, false}, {nan, nan, false},  {inf, inf, false}, {inf, 0.0, false},
  };
  // Two equal infinities count as different: inf - inf is NaN, and a comparison with NaN is false.
  for (const Case& c : cases) EXPECT_EQ(isEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
  EXPECT_FALSE(CUtiFunc::IsEqual(0.0, 1e-6));
}

TEST_F(ArxUtils, DeleteAllDataOfTheApplication) {
  EXPECT_EQ(deleteXdata(LineId(), kApp), 0);  // nothing to delete, nothing printed
  EXPECT_EQ(deleteXdata(LineId(), _T("")), 0);
  EXPECT_EQ(deleteXdata(LineId(), nullptr), 0);
  EXPECT_TRUE(CommandLine().empty());
  SetData({u"a", u"b"});
  EXPECT_EQ(deleteXdata(LineId(), kApp), 1);
  EXPECT_EQ(Data(), Items{});
  EXPECT_EQ(deleteXdata(LineId(), kApp), 0);

  SetData({u"a"});
  // The same deletion through the overload that takes an ads_name.
  ads_name name;
  ASSERT_EQ(acdbGetAdsName(name, LineId()), Acad::eOk);
  EXPECT_EQ(deleteXdata(name, kApp), 1);

  ASSERT_TRUE(CUtiFunc::EraseObject(LineId()));
  EXPECT_EQ(deleteXdata(LineId(), kApp), 0);
  // Comparing the whole text also shows that the earlier calls, successful or not, printed
  // nothing.
  EXPECT_EQ(CommandLine(), "acdbOpenEntity failed in deleteXdata function");
}

TEST_F(ArxUtils, DeleteOneString) {
  SetData({u"first", u"{", u"Second", u"}", u"second"});
  // Case is ignored, so "SECOND" meets "Second" inside the braces first. Only that item goes: the
  // braces stay as an empty list and the later "second" is kept.
  EXPECT_EQ(deleteXdata(LineId(), kApp, _T("SECOND")), 1);  // the first match, inside a list or not
  EXPECT_EQ(Data(), (Items{u"first", u"{", u"}", u"second"}));
  EXPECT_EQ(deleteXdata(LineId(), kApp, _T("missing")), 0);
  EXPECT_EQ(Data(), (Items{u"first", u"{", u"}", u"second"}));
}

TEST_F(ArxUtils, ReadStringsOutsideLists) {
  struct Case {
    const char* what;
    Items data;
    const char16_t* first;  // null: none
    Items all;
  };
  // In the nested case the depth runs 1, 2, 1, 0: "in2" is still at depth 1, and only "out" is at
  // 0.
  const Case cases[] = {
      {"list then text", {u"{", u"first", u"}", u"second"}, u"second", {u"second"}},
      {"plain", {u"a", u"b"}, u"a", {u"a", u"b"}},
      {"only a list", {u"{", u"in", u"}"}, nullptr, {}},
      // Before, the inner "{" flipped the flag back and "in2" counted as outside.
      {"nested lists", {u"{", u"{", u"in1", u"}", u"in2", u"}", u"out"}, u"out", {u"out"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<const char16_t*> raw;
    for (const auto& s : c.data) raw.push_back(s.c_str());
    // Built by hand because SetData takes an initializer_list, which cannot be made from the
    // vector of a case.
    resbuf* pChain = acutNewRb(1001);
    pChain->resval.rstring = acutNewString(kApp);
    resbuf* pLast = pChain;
    for (const char16_t* item : raw) {
      const bool bBrace = std::u16string(item) == u"{" || std::u16string(item) == u"}";
      pLast = pLast->rbnext = acutNewRb(bBrace ? 1002 : 1000);
      pLast->resval.rstring = acutNewString(item);
    }
    AcDbObject* pObject = nullptr;
    ASSERT_EQ(acdbOpenObject(pObject, LineId(), AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(pObject->setXData(pChain), Acad::eOk);
    pObject->close();
    acutRelRb(pChain);

    // The marker tells an untouched text from an emptied one: when data exists but all of it is
    // inside lists, the answer is 0 and the text stays as it was.
    CString strText(_T("unchanged"));
    EXPECT_EQ(getXdata(LineId(), kApp, strText), c.first ? 1 : 0);
    EXPECT_EQ(std::u16string(strText.GetString()), c.first ? c.first : u"unchanged");
    CString strUtiFunc(_T("unchanged"));
    // The CUtiFunc reader is held to the same answers and the same untouched text.
    EXPECT_EQ(CUtiFunc::GetXDataStringById(LineId(), kApp, strUtiFunc), c.first != nullptr);
    EXPECT_EQ(strUtiFunc, strText);
    CStringArray all;
    // The answer is a flag and not a count: the plain case fills two texts and still gives 1.
    EXPECT_EQ(getXdata(LineId(), kApp, all), c.all.empty() ? 0 : 1);
    ASSERT_EQ(static_cast<size_t>(all.GetSize()), c.all.size());
    for (size_t i = 0; i < c.all.size(); ++i) EXPECT_EQ(std::u16string(all[static_cast<int>(i)].GetString()), c.all[i]);
  }
  // Without data of the application the single text is emptied.
  CString strText(_T("old"));
  EXPECT_EQ(getXdata(LineId(), _T("ACAD"), strText), 0);
  EXPECT_TRUE(strText.IsEmpty());
  // A zero name stands for no entity, so the conversion to an object id fails before any data is
  // read. The message is searched for and not compared whole, since a line number follows it.
  ads_name bad = {0, 0};
  EXPECT_EQ(getXdata(bad, kApp, strText), 0);
  EXPECT_NE(CommandLine().find("\nacdbGetObjectId failed in FILE: ArxUtils;LINE: "), std::string::npos);
}

TEST_F(ArxUtils, ReplaceStrings) {
  SetData({u"old", u"keep", u"OLD"});
  // Case is ignored and both matches are replaced, "old" and "OLD"; the answer is 1 all the same,
  // not 2.
  EXPECT_EQ(setXdata(LineId(), kApp, _T("old"), _T("new")), 1);
  EXPECT_EQ(Data(), (Items{u"new", u"keep", u"new"}));  // the last item too
  EXPECT_EQ(setXdata(LineId(), kApp, _T("absent"), _T("x")), 0);
  EXPECT_EQ(setXdata(LineId(), _T("ACAD"), _T("new"), _T("x")), 0);
  // A refused write (a text over 255 bytes) is no success.
  EXPECT_EQ(setXdata(LineId(), kApp, _T("keep"), CString(_T('x'), 300)), 0);
  EXPECT_EQ(Data(), (Items{u"new", u"keep", u"new"}));
}

TEST_F(ArxUtils, AddStrings) {
  // The last argument chooses between adding to the texts there (true) and replacing them all
  // (false). Adding also works on a line without data.
  EXPECT_EQ(setXdata(LineId(), kApp, _T("one"), true), 1);
  EXPECT_EQ(setXdata(LineId(), kApp, _T("two"), true), 1);
  EXPECT_EQ(setXdata(LineId(), kApp, _T("TWO"), true), 1);  // there already: nothing written
  EXPECT_EQ(Data(), (Items{u"one", u"two"}));
  EXPECT_EQ(setXdata(LineId(), kApp, _T("only"), false), 1);
  EXPECT_EQ(Data(), (Items{u"only"}));
  EXPECT_EQ(setXdata(LineId(), _T(""), _T("x"), false), 0);
  // The cast picks the overload that takes an object; a null object gives 0.
  EXPECT_EQ(setXdata(static_cast<AcDbObject*>(nullptr), kApp, _T("x"), false), 0);

  // Before, the write's refusal still answered 1.
  EXPECT_EQ(setXdata(LineId(), kApp, CString(_T('x'), 256), false), 0);
  EXPECT_EQ(setXdata(LineId(), kApp, CString(_T('y'), 300), true), 0);
  // Both refused writes, one replacing and one adding, leave the earlier text in place.
  EXPECT_EQ(Data(), (Items{u"only"}));
  // A new application is registered on the way.
  EXPECT_EQ(setXdata(LineId(), _T("GM_NEW_APP"), _T("v"), false), 1);
  CString strText;
  // Read with getXdata because Data looks only at the items of kApp.
  EXPECT_EQ(getXdata(LineId(), _T("GM_NEW_APP"), strText), 1);
  EXPECT_EQ(strText, CString(_T("v")));

  ASSERT_TRUE(CUtiFunc::EraseObject(LineId()));
  EXPECT_EQ(setXdata(LineId(), kApp, _T("x"), false), 0);
  // The full comparison also shows that the refusals above put nothing on the command line.
  EXPECT_EQ(CommandLine(), "acdbOpenEntity failed in setXdata function");
}

TEST_F(ArxUtils, Reporting) {
  printArxError(Acad::eOk, _T("Caller"), 1);
  EXPECT_TRUE(CommandLine().empty());
  printArxError(Acad::eKeyNotFound, _T("Caller"), 42);
  EXPECT_EQ(CommandLine(), "\nARX ERROR: eKeyNotFound. Caller: 42");
  printNotImplemented(_T("Thing"));
  // The captured text is never cleared in between, so the second message follows the first.
  EXPECT_EQ(CommandLine(), "\nARX ERROR: eKeyNotFound. Caller: 42\nNot Implemented Yet: Thing");

  showArxError(Acad::eOk, _T("Caller"), 1);
  EXPECT_TRUE(Boxes().empty());
  struct Case {
    void (*show)();
    const char* text;
    UINT type;
  };
  // The lambdas capture nothing, which lets them convert to the plain function pointer in Case.
  // For the questions, the default answer passed in decides the default button by its place: in
  // yes/no/cancel, IDCANCEL gives button 3.
  const Case cases[] = {
      {[] { showArxError(Acad::eWasErased, _T("Caller"), 7); }, "ARX ERROR: eWasErased. Caller: 7",
       MB_OK | MB_ICONWARNING},
      {[] { showWarning(_T("w")); }, "w", MB_OK | MB_ICONWARNING},
      {[] { showInformation(_T("i")); }, "i", MB_OK | MB_ICONINFORMATION},
      {[] { showError(_T("e")); }, "e", MB_OK | MB_ICONERROR},
      {[] { showNotImplemented(_T("Thing")); }, "Not Implemented Yet: Thing", MB_OK | MB_ICONINFORMATION},
      {[] { askYesNo(_T("q"), IDYES); }, "q", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1},
      {[] { askYesNo(_T("q"), IDNO); }, "q", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2},
      {[] { askYesNoCancel(_T("q"), IDYES); }, "q", MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON1},
      {[] { askYesNoCancel(_T("q"), IDNO); }, "q", MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2},
      {[] { askYesNoCancel(_T("q"), IDCANCEL); }, "q", MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that index 0 is the box of this call.
    Boxes().clear();
    c.show();
    ASSERT_EQ(Boxes().size(), 1u) << c.text;
    EXPECT_EQ(Boxes()[0].text, c.text);
    EXPECT_EQ(Boxes()[0].caption, "Gridmere");
    EXPECT_EQ(Boxes()[0].type, c.type) << c.text;
  }
  BoxAnswer() = IDNO;
  // The user's answer comes back, not the default passed in.
  EXPECT_EQ(askYesNoCancel(_T("q"), IDYES), IDNO);
  // The answer is static and SetUp does not reset it, so it is put back for the tests that run
  // later.
  BoxAnswer() = IDOK;
  EXPECT_EQ(std::u16string(errorStatusText(Acad::eOk)), u"eOk");
}

}  // namespace
