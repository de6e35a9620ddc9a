// Selection: filters (types, layers, logical groups, extended-data applications),
// the selection prompt, single picks and the selection-set functions.
#include "EditorFixture.h"

#include <array>
#include <set>

namespace edtest {
namespace {

// Builds a drawing of six entities that the filters can tell apart: two lines, one of them on
// layer Walls, and four texts with no, one or two applications in their extended data.
class Selection : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    AcDbLayerTable* pLayers = nullptr;
    ASSERT_EQ(Acad::eOk, db()->getLayerTable(pLayers, AcDb::kForWrite));
    auto* pWalls = new AcDbLayerTableRecord;
    pWalls->setName(u"Walls");
    ASSERT_EQ(Acad::eOk, pLayers->add(pWalls));
    // Record and table are open for write and must be closed before the layer is looked up by name
    // below.
    pWalls->close();
    pLayers->close();
    // Extended data is accepted under registered application names, so this comes before the texts
    // are made.
    for (const ACHAR* app : {u"APP_A", u"APP_B", u"71CA3A9A-8EB3-42f2-8D52-EF0595EE8FBE"}) acdbRegApp(app);

    m_line = AddEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    auto* pWallLine = new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0));
    // Goes before setLayer, because the database defaults include the current layer and would
    // overwrite Walls.
    pWallLine->setDatabaseDefaults(db());
    pWallLine->setLayer(u"Walls");
    m_wallLine = AddEntity(pWallLine);
    m_text = AddEntity(new AcDbText(AcGePoint3d(0, 2, 0), u"plain"));
    m_textA = AddText(u"a", {u"APP_A"});
    m_textAB = AddText(u"ab", {u"APP_A", u"APP_B"});
    // Added last, which makes it the entity that the answer "L" picks.
    m_linked = AddText(u"linked", {u"71CA3A9A-8EB3-42f2-8D52-EF0595EE8FBE"});
  }

  // Adds a text at a fixed place with one pair of extended data, 1001 and 1000, for each
  // application named. The order of apps is the order in the list.
  AcDbObjectId AddText(const ACHAR* text, std::initializer_list<const ACHAR*> apps) {
    auto* pText = new AcDbText(AcGePoint3d(5, 5, 0), text);
    resbuf* head = nullptr;
    // Points to the link where the next pair is to be hung: first head itself, later the rbnext of
    // the last node.
    resbuf** tail = &head;
    for (const ACHAR* app : apps) {
      *tail = acutBuildList(1001, app, 1000, u"value", RTNONE);
      // Each piece has two nodes, so the open end is two links on. For APP_A and APP_B the chain
      // becomes 1001, 1000, 1001, 1000.
      tail = &(*tail)->rbnext->rbnext;
    }
    EXPECT_EQ(Acad::eOk, pText->setXData(head));
    acutRelRb(head);
    return AddEntity(pText);
  }

  // The ids of a selection set, freed.
  std::set<AcDbObjectId> Take(ads_name ss) {
    // A std::set makes the comparison independent of the order in which the host lists the
    // members.
    std::set<AcDbObjectId> ids;
    Adesk::Int32 length = 0;
    EXPECT_EQ(RTNORM, acedSSLength(ss, &length));
    for (Adesk::Int32 i = 0; i < length; ++i) {
      ads_name ename;
      AcDbObjectId id;
      EXPECT_EQ(RTNORM, acedSSName(ss, i, ename));
      EXPECT_EQ(Acad::eOk, acdbGetObjectId(id, ename));
      ids.insert(id);
    }
    // The host has a limited number of sets, so each one is given back once it has been read.
    EXPECT_EQ(RTNORM, acedSSFree(ss));
    return ids;
  }

  AcDbObjectId m_line, m_wallLine, m_text, m_textA, m_textAB, m_linked;
};

TEST_F(Selection, FiltersOverTheWholeDrawing) {
  struct Case {
    const char* name;
    resbuf* filter;
    std::set<AcDbObjectId> expected;
  };
  const std::set<AcDbObjectId> texts = {m_text, m_textA, m_textAB, m_linked};
  // Conditions side by side must all hold, names ignore case, and a comma separates alternatives.
  // Under XOR exactly one of two must hold: m_line is a LINE but not on Walls, m_wallLine meets
  // both and drops out. After -3, two 1001 entries require both applications, while one entry
  // "APP_B,71CA*" accepts either. The last row keeps m_text because it is the one text without
  // extended data.
  const Case cases[] = {
      {"no filter", nullptr, {m_line, m_wallLine, m_text, m_textA, m_textAB, m_linked}},
      {"type", acutBuildList(RTDXF0, u"LINE", RTNONE), {m_line, m_wallLine}},
      {"type list, any case", acutBuildList(RTDXF0, u"insert,text", RTNONE), texts},
      {"layer", acutBuildList(8, u"walls", RTNONE), {m_wallLine}},
      {"layer and type", acutBuildList(RTDXF0, u"LINE", 8, u"0", RTNONE), {m_line}},
      {"or", acutBuildList(-4, u"<or", RTDXF0, u"INSERT", RTDXF0, u"ACAD_TABLE", RTDXF0, u"TEXT", -4, u"or>", RTNONE),
       texts},
      {"not", acutBuildList(-4, u"<NOT", RTDXF0, u"TEXT", -4, u"NOT>", RTNONE), {m_line, m_wallLine}},
      {"xor", acutBuildList(-4, u"<XOR", RTDXF0, u"LINE", 8, u"Walls", -4, u"XOR>", RTNONE), {m_line}},
      {"nested",
       acutBuildList(-4, u"<AND", -4, u"<OR", RTDXF0, u"LINE", RTDXF0, u"TEXT", -4, u"OR>", -4, u"<NOT", 8, u"Walls",
                     -4, u"NOT>", -4, u"AND>", RTNONE),
       {m_line, m_text, m_textA, m_textAB, m_linked}},
      {"application", acutBuildList(-3, 1001, u"APP_B", RTNONE), {m_textAB}},
      {"application wildcard", acutBuildList(-3, 1001, u"app_*", RTNONE), {m_textA, m_textAB}},
      {"every application listed", acutBuildList(-3, 1001, u"APP_A", 1001, u"APP_B", RTNONE), {m_textAB}},
      {"either application", acutBuildList(-3, 1001, u"APP_B,71CA*", RTNONE), {m_textAB, m_linked}},
      {"type and application",
       acutBuildList(RTDXF0, u"TEXT", -3, 1001, u"71CA3A9A-8EB3-42f2-8D52-EF0595EE8FBE", RTNONE), {m_linked}},
      {"application under not", acutBuildList(RTDXF0, u"TEXT", -4, u"<NOT", -3, 1001, u"*", -4, u"NOT>", RTNONE),
       {m_text}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ads_name ss;
    // "X" searches the whole drawing without a prompt, so no answers are queued.
    ASSERT_EQ(RTNORM, acedSSGet(u"X", nullptr, nullptr, c.filter, ss));
    EXPECT_EQ(c.expected, Take(ss));
    if (c.filter) acutRelRb(c.filter);
  }
}

// A filter that cannot be applied must give RTERROR; ignoring the bad part would return too many
// entities, and callers may change what they select.
TEST_F(Selection, FiltersThisHostCannotApplyFailLoudly) {
  const struct {
    const char* name;
    resbuf* filter;
  } cases[] = {
      {"unclosed group", acutBuildList(-4, u"<OR", RTDXF0, u"LINE", RTNONE)},
      {"closer without opener", acutBuildList(RTDXF0, u"LINE", -4, u"OR>", RTNONE)},
      {"mismatched closer", acutBuildList(-4, u"<AND", RTDXF0, u"LINE", -4, u"OR>", RTNONE)},
      {"not with two operands", acutBuildList(-4, u"<NOT", RTDXF0, u"LINE", 8, u"0", -4, u"NOT>", RTNONE)},
      {"xor with one operand", acutBuildList(-4, u"<XOR", RTDXF0, u"LINE", -4, u"XOR>", RTNONE)},
      {"relational operator", acutBuildList(-4, u">=", 40, 1.0, RTNONE)},
      {"application marker alone", acutBuildList(-3, RTNONE)},
      {"group code not filtered on", acutBuildList(40, 2.5, RTNONE)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Makes sure the list was built. A null filter means no filter and would select everything.
    ASSERT_NE(nullptr, c.filter);
    ads_name ss;
    EXPECT_EQ(RTERROR, acedSSGet(u"X", nullptr, nullptr, c.filter, ss));
    acutRelRb(c.filter);
  }
  resbuf* none = acutBuildList(RTDXF0, u"CIRCLE", RTNONE);
  ads_name ss;
  // A correct filter without a match also returns RTERROR, so the code alone does not tell an
  // empty result from a bad filter.
  EXPECT_EQ(RTERROR, acedSSGet(u"_X", nullptr, nullptr, none, ss)) << "an empty selection";
  acutRelRb(none);
}

TEST_F(Selection, SelectionPrompt) {
  resbuf* texts = acutBuildList(RTDXF0, u"TEXT", RTNONE);
  // The line is found but filtered out, leaving 0. The text is added, ALL finds 6 and filters out
  // the 2 lines, leaving 4. R switches to removing, which takes m_textA out; "?" is refused, and
  // the empty line ends the prompt with 3 members.
  Answer({HandleOf(m_line).c_str(), HandleOf(m_text).c_str(), u"ALL", u"R", HandleOf(m_textA).c_str(), u"?", u""});
  ads_name ss;
  ASSERT_EQ(RTNORM, acedSSGet(nullptr, nullptr, nullptr, texts, ss));
  EXPECT_EQ((std::set<AcDbObjectId>{m_text, m_textAB, m_linked}), Take(ss));
  const std::u16string output = TakeOutput();
  EXPECT_NE(std::u16string::npos, output.find(u"1 found, 1 filtered out, 0 total"));
  EXPECT_NE(std::u16string::npos, output.find(u"6 found, 2 filtered out, 4 total"));
  EXPECT_NE(std::u16string::npos, output.find(u"*Invalid selection*"));

  Answer({HandleOf(m_line).c_str(), u"^C"});
  // Cancelling gives RTCAN and discards the line already picked.
  EXPECT_EQ(RTCAN, acedSSGet(nullptr, nullptr, nullptr, nullptr, ss));
  Answer({u""});
  EXPECT_EQ(RTERROR, acedSSGet(nullptr, nullptr, nullptr, nullptr, ss)) << "nothing selected";
  // P takes up the last set made.
  Answer({u"P", u""});
  // The cancelled and the empty selection did not replace the previous one. Its members are still
  // known although Take freed the set itself.
  ASSERT_EQ(RTNORM, acedSSGet(nullptr, nullptr, nullptr, nullptr, ss));
  EXPECT_EQ((std::set<AcDbObjectId>{m_text, m_textAB, m_linked}), Take(ss));
  acutRelRb(texts);
}

TEST_F(Selection, SingleEntityPick) {
  ads_name ename;
  ads_point point;
  AcDbObjectId id;
  Answer({HandleOf(m_wallLine).c_str()});
  ASSERT_EQ(RTNORM, acedEntSel(u"\nSelect Gridmere objects:", ename, point));
  ASSERT_EQ(Acad::eOk, acdbGetObjectId(id, ename));
  EXPECT_EQ(m_wallLine, id);
  Answer({u"L"});
  ASSERT_EQ(RTNORM, acedEntSel(nullptr, ename, point));
  ASSERT_EQ(Acad::eOk, acdbGetObjectId(id, ename));
  EXPECT_EQ(m_linked, id);

  struct Case {
    const char16_t* answer;
    int rc;
    short errnoValue;
  };
  // ERRNO tells apart failures that share RTERROR: 52 after an empty answer, 7 when the handle
  // finds no entity. A cancel leaves it at the 0 set beforehand.
  const Case cases[] = {{u"", RTERROR, 52}, {u"FFFFF", RTERROR, 7}, {u"^C", RTCAN, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.answer));
    resbuf rb{};
    rb.restype = RTSHORT;
    // Resets ERRNO to 0, so a value left by the row before cannot pass for this one's.
    acedSetVar(u"ERRNO", &rb);
    m_input.lines = {c.answer};
    EXPECT_EQ(c.rc, acedEntSel(nullptr, ename, point));
    ASSERT_EQ(RTNORM, acedGetVar(u"ERRNO", &rb));
    EXPECT_EQ(c.errnoValue, rb.resval.rint);
  }
  // The block table is no entity of a layout; a word that is no pick is asked again.
  Answer({HandleOf(db()->blockTableId()).c_str()});
  EXPECT_EQ(RTERROR, acedEntSel(nullptr, ename, point));
  Answer({u"what?", u"^C"});
  EXPECT_EQ(RTCAN, acedEntSel(nullptr, ename, point));
  EXPECT_NE(std::u16string::npos, TakeOutput().find(u"Expects a point or Last"));
  acedInitGet(0, u"Undo");
  Answer({u"u"});
  // Keywords set with acedInitGet work for an entity pick as well and are reported by RTKWORD,
  // with no entity chosen.
  EXPECT_EQ(RTKWORD, acedEntSel(nullptr, ename, point));
}

TEST_F(Selection, SetFunctions) {
  ads_name empty = {0, 0};
  ads_name line, text, ss, result;
  ASSERT_EQ(Acad::eOk, acdbGetAdsName(line, m_line));
  ASSERT_EQ(Acad::eOk, acdbGetAdsName(text, m_text));
  // Two null names ask for a new, empty set.
  ASSERT_EQ(RTNORM, acedSSAdd(nullptr, nullptr, ss));
  Adesk::Int32 length = -1;
  ASSERT_EQ(RTNORM, acedSSLength(ss, &length));
  EXPECT_EQ(0, length);
  EXPECT_EQ(RTNORM, acedSSAdd(line, ss, result));
  EXPECT_EQ(RTNORM, acedSSAdd(text, ss, result));
  EXPECT_EQ(RTNORM, acedSSAdd(line, ss, result)) << "a member is not added twice";
  // Read through result, which stands for the same set as ss after an add: the line and the text
  // make 2.
  ASSERT_EQ(RTNORM, acedSSLength(result, &length));
  EXPECT_EQ(2, length);
  ads_name member;
  // With two members the valid indexes are 0 and 1, so 2 is the first one past the end.
  EXPECT_EQ(RTERROR, acedSSName(ss, 2, member));
  EXPECT_EQ(RTERROR, acedSSName(ss, -1, member));
  EXPECT_EQ(RTNORM, acedSSDel(line, ss));
  // Removing an entity that is no longer a member is an error, unlike adding one twice.
  EXPECT_EQ(RTERROR, acedSSDel(line, ss));
  EXPECT_EQ(RTERROR, acedSSAdd(empty, ss, result)) << "no entity to add to a set";
  // Sets and entities share the type ads_name, so the compiler cannot catch a mix-up and the host
  // has to check.
  EXPECT_EQ(RTERROR, acedSSLength(line, &length)) << "an entity name is no set";
  EXPECT_EQ(RTNORM, acedSSFree(ss));
  // A freed name stays invalid: neither a second free nor a length query accepts it.
  EXPECT_EQ(RTERROR, acedSSFree(ss));
  EXPECT_EQ(RTERROR, acedSSLength(ss, &length));
}

TEST_F(Selection, TheHostHoldsAtMost128Sets) {
  // ads_name is a plain array and cannot be a vector element; a std::array of the same two
  // integers can, and data() passes it on.
  std::vector<std::array<Adesk::IntPtr, 2>> sets(128);
  for (auto& set : sets) ASSERT_EQ(RTNORM, acedSSGet(u"X", nullptr, nullptr, nullptr, set.data()));
  ads_name more;
  // Both ways of making a set run into the same limit.
  EXPECT_EQ(RTERROR, acedSSGet(u"X", nullptr, nullptr, nullptr, more));
  EXPECT_EQ(RTERROR, acedSSAdd(nullptr, nullptr, more));
  // Freeing one set makes room for exactly the one made next, whose name takes its place in the
  // vector.
  EXPECT_EQ(RTNORM, acedSSFree(sets.back().data()));
  EXPECT_EQ(RTNORM, acedSSGet(u"L", nullptr, nullptr, nullptr, sets.back().data()));
  // Leaves the host without open sets, so that later tests have the full number again.
  for (auto& set : sets) EXPECT_EQ(RTNORM, acedSSFree(set.data()));
}

}  // namespace
}  // namespace edtest
