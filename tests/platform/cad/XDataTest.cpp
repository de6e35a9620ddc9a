// Extended data per application, with the host's limits.
#include <gm/Utf.h>
#include <gtest/gtest.h>

#include "CadTestSupport.h"

namespace {

// "app:code=value,..." for every item of a chain (texts and integers), to compare chains.
std::string Describe(const resbuf* rb) {
  // Writes each item as code=value; so 1001 APP1 and 1070 2 give "1001=APP1;1070=2;". The code
  // decides which member of the value is read; an item of another type shows its code with nothing
  // after the equals sign. A null chain gives an empty text.
  std::string out;
  for (; rb; rb = rb->rbnext) {
    out += std::to_string(rb->restype) + "=";
    if (rb->restype >= 1000 && rb->restype <= 1003) out += gm::ToUtf8(rb->resval.rstring);
    else if (rb->restype == 1070) out += std::to_string(rb->resval.rint);
    else if (rb->restype == 1071) out += std::to_string(rb->resval.rlong);
    out += ";";
  }
  return out;
}

// Holds one line open for write from SetUp to TearDown, which closes it while the drawing that
// owns it still exists. The applications are registered first, because data under an unregistered
// name is refused.
class XData : public ::testing::Test {
 protected:
  void SetUp() override {
    cadtest::RegisterApp(m_drawing.db(), u"APP1");
    cadtest::RegisterApp(m_drawing.db(), u"APP2");
    m_id = cadtest::AddToModelSpace(m_drawing.db(), new AcDbLine);
    ASSERT_EQ(acdbOpenObject(m_pLine, m_id, AcDb::kForWrite), Acad::eOk);
  }
  void TearDown() override { m_pLine->close(); }

  // Takes over the chain and releases it whether or not it was accepted, so tests can pass a
  // freshly built one and must not use it afterwards.
  Acad::ErrorStatus set(resbuf* chain) {
    const Acad::ErrorStatus es = m_pLine->setXData(chain);
    acutRelRb(chain);
    return es;
  }
  // The chain returned by xData belongs to the caller, hence the release; it is null when the line
  // has no data.
  std::string all() {
    resbuf* rb = m_pLine->xData();
    const std::string s = Describe(rb);
    if (rb) acutRelRb(rb);
    return s;
  }

  cadtest::WorkingDrawing m_drawing;
  AcDbObjectId m_id;
  AcDbLine* m_pLine = nullptr;
};

TEST_F(XData, ReplacesOnlyTheApplicationsInTheChain) {
  ASSERT_EQ(set(acutBuildList(1001, u"APP1", 1000, u"one", 1001, u"APP2", 1070, 2, 0)), Acad::eOk);
  // Application names match without regard to case: "app1" replaces the data of APP1, the stored
  // name keeps its capitals, and APP2 is untouched.
  ASSERT_EQ(set(acutBuildList(1001, u"app1", 1000, u"new", 1000, u"more", 0)), Acad::eOk);
  EXPECT_EQ(all(), "1001=APP1;1000=new;1000=more;1001=APP2;1070=2;");
  resbuf* pOne = m_pLine->xData(u"APP2");
  EXPECT_EQ(Describe(pOne), "1001=APP2;1070=2;");
  acutRelRb(pOne);
  // An application without data after its name is removed.
  ASSERT_EQ(set(acutBuildList(1001, u"APP1", 0)), Acad::eOk);
  EXPECT_EQ(all(), "1001=APP2;1070=2;");
  EXPECT_EQ(m_pLine->xData(u"APP1"), nullptr);
}

// Holds a function and not a finished chain, so each chain is built when its test runs and set can
// release it.
struct RefusedCase {
  const char* name;
  Acad::ErrorStatus expected;
  resbuf* (*build)();
};

class XDataRefused : public XData, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(XDataRefused, ChangesNothing) {
  // Gives the line some data first; without it, a refusal that wiped the old data would go
  // unnoticed.
  ASSERT_EQ(set(acutBuildList(1001, u"APP1", 1000, u"kept", 0)), Acad::eOk);
  const std::string before = all();
  EXPECT_EQ(set(GetParam().build()), GetParam().expected);
  EXPECT_EQ(all(), before);
}

std::u16string Repeat(const char16_t* unit, int n) {
  std::u16string s;
  for (int i = 0; i < n; ++i) s += unit;
  return s;
}

// Each chain breaks one rule and should keep the others, so that the expected status can only come
// from that rule. The last case has as many opening as closing braces, which shows that their
// order matters and not just their number.
INSTANTIATE_TEST_SUITE_P(
    Cases, XDataRefused,
    ::testing::Values(
        RefusedCase{"UnregisteredApplication", Acad::eRegappIdNotFound,
                    [] { return acutBuildList(1001, u"NOT_REGISTERED", 1000, u"x", 0); }},
        RefusedCase{"String256Bytes", Acad::eStringTooLong,
                    [] { return acutBuildList(1001, u"APP1", 1000, Repeat(u"a", 256).c_str(), 0); }},
        // 128 two-byte characters are 256 bytes in UTF-8, which the limit counts.
        RefusedCase{"String256BytesOfAccents", Acad::eStringTooLong,
                    [] { return acutBuildList(1001, u"APP1", 1000, Repeat(u"\u00e9", 128).c_str(), 0); }},
        RefusedCase{"Over16KB", Acad::eXdataSizeExceeded,
                    [] {
                      // 70 texts of 250 characters make 17500 bytes, above 16384, while each stays
                      // within the 255 allowed for one string. The chain is linked by hand, with
                      // tail marking its end, because the list is built in a loop.
                      resbuf* head = acutBuildList(1001, u"APP2", 0);
                      resbuf* tail = head;
                      for (int i = 0; i < 70; ++i) {
                        tail->rbnext = acutBuildList(1000, Repeat(u"x", 250).c_str(), 0);
                        tail = tail->rbnext;
                      }
                      return head;
                    }},
        RefusedCase{"NoApplicationFirst", Acad::eInvalidInput, [] { return acutBuildList(1000, u"x", 0); }},
        RefusedCase{"NotAnXDataCode", Acad::eInvalidDxfCode, [] { return acutBuildList(1001, u"APP1", 40, 1.0, 0); }},
        RefusedCase{"UnbalancedBraces", Acad::eInvalidInput,
                    [] { return acutBuildList(1001, u"APP1", 1002, u"{", 1000, u"x", 0); }},
        RefusedCase{"ClosingBraceFirst", Acad::eInvalidInput,
                    [] { return acutBuildList(1001, u"APP1", 1002, u"}", 1002, u"{", 0); }}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// The accepted side of the limits refused above: 255 bytes pass where 256 do not.
TEST_F(XData, LimitsAreInclusive) {
  EXPECT_EQ(set(acutBuildList(1001, u"APP1", 1000, Repeat(u"a", 255).c_str(), 0)), Acad::eOk);
  // 85 Japanese characters: 255 bytes in UTF-8.
  EXPECT_EQ(set(acutBuildList(1001, u"APP1", 1000, Repeat(u"\u65e5", 85).c_str(), 0)), Acad::eOk);
  // Nested lists are fine when balanced.
  EXPECT_EQ(set(acutBuildList(1001, u"APP2", 1002, u"{", 1002, u"{", 1070, 1, 1002, u"}", 1002, u"}", 0)), Acad::eOk);
}

TEST_F(XData, NeedsTheObjectOpenForWrite) {
  // Leaves the line open for read only, so the refusal comes from the open mode and not from the
  // chain, which is valid.
  m_pLine->downgradeOpen();
  EXPECT_EQ(set(acutBuildList(1001, u"APP1", 1000, u"x", 0)), Acad::eNotOpenForWrite);
  // Restores the mode in which SetUp opened the line.
  m_pLine->upgradeOpen();
}

}  // namespace
