// System variables, the status bar's progress meter and the resource-handle stack.
#include "EditorFixture.h"

#include <gm/HostFace.h>

namespace edtest {
namespace {

using HostState = EditorTest;

// The braces zero the other fields, so no stray link or value goes along with the number.
resbuf Short(short value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = value;
  return rb;
}

TEST_F(HostState, SystemVariables) {
  // One assignment and the code it must return. Rows that expect RTNORM are also read back.
  struct Case {
    const char16_t* name;
    resbuf value;
    int rc;
  };
  resbuf real{};
  real.restype = RTREAL;
  real.resval.rreal = 2.5;
  resbuf text{};
  text.restype = RTSTR;
  // The resbuf field points to non-const text, hence the cast. These are literals, so they must
  // never go to acutDelString, unlike the strings that acedGetVar returns.
  text.resval.rstring = const_cast<ACHAR*>(u"0");
  resbuf standard{};
  standard.restype = RTSTR;
  standard.resval.rstring = const_cast<ACHAR*>(u"Standard");
  resbuf missingStyle{};
  missingStyle.restype = RTSTR;
  missingStyle.resval.rstring = const_cast<ACHAR*>(u"NoSuchStyle");
  // Refusals come from a value out of range (CMDECHO 2), a wrong type (a real for CMDECHO), a name
  // missing from the drawing (NoSuchStyle), a variable that cannot be set (DWGNAME) and an unknown
  // variable. The rows run in order and their settings stay, so CMDECHO ends at 1.
  const Case cases[] = {
      {u"CMDECHO", Short(0), RTNORM},      {u"cmdecho", Short(1), RTNORM},   {u"CMDECHO", Short(2), RTERROR},
      {u"CMDECHO", real, RTERROR},         {u"TSTACKSIZE", Short(90), RTNORM}, {u"TSTACKSIZE", Short(10), RTERROR},
      {u"MEASUREMENT", Short(1), RTNORM},  {u"INSUNITS", Short(4), RTNORM},  {u"TEXTSIZE", real, RTNORM},
      {u"CLAYER", text, RTNORM},           {u"DWGNAME", text, RTERROR},      {u"NOSUCHVAR", Short(1), RTERROR},
      {u"TEXTSTYLE", standard, RTNORM},    {u"TEXTSTYLE", missingStyle, RTERROR}, {u"TEXTSTYLE", real, RTERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.name));
    EXPECT_EQ(c.rc, acedSetVar(c.name, &c.value));
    // A refused assignment has no value to compare, and NOSUCHVAR could not be read at all.
    if (c.rc != RTNORM) continue;
    resbuf back{};
    ASSERT_EQ(RTNORM, acedGetVar(c.name, &back));
    EXPECT_EQ(c.value.restype, back.restype);
    if (back.restype == RTSHORT) {
      EXPECT_EQ(c.value.resval.rint, back.resval.rint);
    } else if (back.restype == RTREAL) {
      EXPECT_EQ(c.value.resval.rreal, back.resval.rreal);
    }
    if (back.restype == RTSTR) {
      EXPECT_EQ(std::u16string(c.value.resval.rstring), std::u16string(back.resval.rstring));
      // The string was allocated for the caller, who has to free it.
      acutDelString(back.resval.rstring);
    }
  }
  // The table set MEASUREMENT to 1, and the test's own database now reports metric units.
  EXPECT_EQ(AcDb::kMetric, db()->measurement()) << "drawing variables belong to the drawing";
  resbuf name{};
  ASSERT_EQ(RTNORM, acedGetVar(u"DWGNAME", &name));
  // The refused assignment of "0" has not changed the drawing's name.
  EXPECT_EQ(u"Drawing1.dxf", std::u16string(name.resval.rstring));
  acutDelString(name.resval.rstring);
  // The table left TSTACKSIZE at 90. It is set to 70 so that the value does not carry over to
  // other tests.
  resbuf defaults = Short(70);
  acedSetVar(u"TSTACKSIZE", &defaults);
  EXPECT_EQ(RTERROR, acedGetVar(u"NOSUCHVAR", &name));
}

TEST_F(HostState, ProgressMeter) {
  EXPECT_EQ(-1, acedSetStatusBarProgressMeterPos(1)) << "no meter shown";
  // A range whose ends are equal has no room for progress and is refused.
  EXPECT_EQ(-1, acedSetStatusBarProgressMeter(u"Empty", 5, 5));
  ASSERT_EQ(0, acedSetStatusBarProgressMeter(u"Reading the cells from Excel ...", 0, 7));
  EXPECT_EQ(0, acedSetStatusBarProgressMeterPos(6));
  // 8 lies past the upper end of 7. The refused call leaves the meter at 6, which is checked
  // below.
  EXPECT_EQ(-1, acedSetStatusBarProgressMeterPos(8));
  gm::cad::ProgressMeter meter = gm::cad::CurrentProgressMeter();
  EXPECT_TRUE(meter.shown);
  EXPECT_EQ(u"Reading the cells from Excel ...", meter.label);
  EXPECT_EQ(6, meter.pos);
  acedRestoreStatusBar();
  EXPECT_FALSE(gm::cad::CurrentProgressMeter().shown);
}

TEST_F(HostState, ResourceHandlesNest) {
  // Made-up handle values: the test compares them and loads nothing through them.
  auto* a = reinterpret_cast<HINSTANCE>(0x1000);
  auto* b = reinterpret_cast<HINSTANCE>(0x2000);
  EXPECT_EQ(nullptr, gm::cad::CurrentResourceHandle());
  acDocManager->pushResourceHandle(a);
  acDocManager->pushResourceHandle(b);
  EXPECT_EQ(b, gm::cad::CurrentResourceHandle());
  // Popping uncovers the handle pushed before, so a module that calls another gets its own
  // resources back.
  acDocManager->popResourceHandle();
  EXPECT_EQ(a, gm::cad::CurrentResourceHandle());
  acDocManager->popResourceHandle();
  EXPECT_EQ(nullptr, gm::cad::CurrentResourceHandle());
  acDocManager->popResourceHandle();  // one pop too many is reported, not fatal
  // The host has no frame window to offer, so code that asks for one must cope with null.
  EXPECT_EQ(nullptr, acedGetAcadFrame());
}

}  // namespace
}  // namespace edtest
