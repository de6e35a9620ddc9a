// Menu files, menu groups remembered in the profile, and the menu bar commands.
#include "EditorFixture.h"

#include <gm/Utf.h>
#include <gmtest/Fixture.h>
#include <windows.h>

namespace edtest {
namespace {

// File has one item and Edit has two. The P1.2 and p2.2 checks and the places on the bar depend on
// these numbers.
const char* const kBase = "menugroup TESTBASE\npopup file \"&File\"\nitem \"&New\" \"NEW\"\nend\n"
                          "popup edit \"&Edit\"\nitem \"&Undo\" \"U\"\nitem \"&Redo\" \"REDO\"\nend\n";

class Menus : public EditorTest {
 protected:
  // The base menu is set anew before each test, so the bar starts with File and Edit. If the text
  // does not parse, the fatal check keeps the test body from running.
  void SetUp() override {
    EditorTest::SetUp();
    std::string error;
    ASSERT_TRUE(gm::cad::SetBaseMenu(kBase, error)) << error;
  }
  // Either group may not be loaded, in which case unloading returns false, and that is ignored. A
  // group left loaded would make the next load of the same name fail.
  void TearDown() override {
    gm::cad::UnloadMenuGroup(u"MenuBarTest");
    gm::cad::UnloadMenuGroup(u"ProfileTest");
    EditorTest::TearDown();
  }
  // A menu file in the test's scratch folder.
  std::u16string WriteMenu(const std::string& name, const std::string& text) {
    const std::string path = gmtest::ScratchFolder() + "/" + name;
    gmtest::WriteFileBytes(path, text);
    return gm::FromUtf8(path);
  }
  // Joins the titles in order, each followed by a bar, so one comparison covers which pull-downs
  // show, how many and where.
  std::u16string Bar() {
    std::u16string bar;
    for (const std::u16string& title : gm::cad::MenuBarTitles()) bar += title + u"|";
    return bar;
  }
};

TEST_F(Menus, MenuFileErrorsNameTheLine) {
  const struct {
    const char* text;
    const char16_t* message;
  } cases[] = {
      {"popup p \"P\"\nend\n", u"line 1: the file must begin with menugroup"},
      {"# comment\n\nmenugroup A B\n", u"line 3: menugroup needs one name"},
      {"menugroup G\npopup p \"P\nend\n", u"line 2: a quoted text is not closed"},
      {"menugroup G\nitem \"x\" \"y\"\n", u"line 2: item outside a popup"},
      {"menugroup G\npopup p \"P\"\nitem \"x\"\nend\n", u"line 3: item needs a label and a macro"},
      {"menugroup G\npopup p \"P\"\npopup q \"Q\"\n", u"line 3: popup inside a popup"},
      {"menugroup G\npopup p \"P\"\n", u"the last popup has no end"},
      {"menugroup G\nbutton x\n", u"line 2: unknown directive button"},
      {"", u"no menugroup"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case gets its own file, bad1.cui, bad2.cui and so on, so the path in the message shows
    // which case it belongs to.
    const std::u16string path = WriteMenu("bad" + std::to_string(++n) + ".cui", c.text);
    EXPECT_FALSE(gm::cad::LoadMenuGroup(path));
    // Taking the output inside the loop keeps a message of an earlier case from satisfying this
    // one.
    const std::u16string output = TakeOutput();
    EXPECT_NE(std::u16string::npos, output.find(u"Cannot load the menu file " + path + u": ")) << Narrow(output);
    EXPECT_NE(std::u16string::npos, output.find(c.message)) << Narrow(output);
  }
  EXPECT_FALSE(gm::cad::LoadMenuGroup(u"/no/such/menu.cui"));
  EXPECT_NE(std::u16string::npos, TakeOutput().find(u"the file cannot be opened"));
}

TEST_F(Menus, MenuBarCommands) {
  EXPECT_EQ(u"&File|&Edit|", Bar());
  // The form P1.1=? asks whether the first pull-down has a first item. The answer is the return
  // code alone.
  EXPECT_EQ(RTNORM, acedMenuCmd(u"P1.1=?"));
  EXPECT_EQ(RTERROR, acedMenuCmd(u"P1.2=?")) << "File has one item";
  // The letter may be lower case, and Edit does have a second item.
  EXPECT_EQ(RTNORM, acedMenuCmd(u"p2.2=?"));
  EXPECT_EQ(RTERROR, acedMenuCmd(u"P3.1=?")) << "beyond the last pull-down";
  EXPECT_FALSE(acedIsMenuGroupLoaded(u"MenuBarTest"));
  EXPECT_EQ(RTERROR, acedMenuCmd(u"P1=+MenuBarTest.pop1")) << "the group is not loaded";

  // The file starts with a UTF-8 byte order mark and has CR LF line ends, and neither may end up
  // in a name or label.
  const std::u16string path = WriteMenu("bar.cui",
                                        "\xEF\xBB\xBFmenugroup MenuBarTest\r\npopup pop1 \"&Tables\"\r\n"
                                        "item \"&Say\" \"^C^CSAY;hello\"\r\nseparator\r\nend\r\n");
  ASSERT_TRUE(gm::cad::LoadMenuGroup(path));
  EXPECT_TRUE(acedIsMenuGroupLoaded(u"menubartest"));
  // A group is known by its name, so loading the same file again is refused with a message and the
  // loaded group stays.
  EXPECT_FALSE(gm::cad::LoadMenuGroup(path));
  EXPECT_NE(std::u16string::npos, TakeOutput().find(u"The menu group MenuBarTest is loaded already."));

  // The pull-down is inserted at place 2, and Edit moves from there to place 3.
  EXPECT_EQ(RTNORM, acedMenuCmd(u"P2=+MenuBarTest.pop1"));
  EXPECT_EQ(u"&File|&Tables|&Edit|", Bar());
  EXPECT_EQ(RTERROR, acedMenuCmd(u"P1=+MenuBarTest.pop1")) << "a pull-down shows once";
  EXPECT_EQ(RTERROR, acedMenuCmd(u"P1=+MenuBarTest.pop9"));
  EXPECT_EQ(RTNORM, acedMenuCmd(u"P2.1=?"));

  // Picking an item types its macro.
  std::u16string said;
  // The handler writes to a local variable, so it is unregistered further down, before said goes
  // out of scope.
  gm::cad::RegisterHostCommand(u"SAY", [&said] {
    ACHAR text[32];
    if (acedGetString(1, u"\nSay: ", text) == RTNORM) said = text;
  });
  // The separator counts as an item, so it has a number, but there is no macro to type.
  EXPECT_FALSE(gm::cad::PickMenuItem(2, 2)) << "a separator";
  EXPECT_FALSE(gm::cad::PickMenuItem(9, 1));
  // Picking only puts the macro into the input; the loop below runs it. The two ^C cancel whatever
  // is pending, the semicolon acts as Enter and starts SAY, and hello answers its prompt.
  ASSERT_TRUE(gm::cad::PickMenuItem(2, 1));
  while (gm::cad::RunCommandPrompt()) {
  }
  EXPECT_EQ(u"hello", said);
  gm::cad::RegisterHostCommand(u"SAY", nullptr);

  // The form names a place, not a pull-down: whatever stands second is taken off. There is no
  // seventh, so the next call fails.
  EXPECT_EQ(RTNORM, acedMenuCmd(u"P2=-"));
  EXPECT_EQ(RTERROR, acedMenuCmd(u"P7=-"));
  EXPECT_EQ(u"&File|&Edit|", Bar());
  EXPECT_EQ(RTERROR, acedMenuCmd(u"G1=+x")) << "a form this host does not implement";

  // Unloading takes the group's pull-downs off the bar.
  ASSERT_EQ(RTNORM, acedMenuCmd(u"P1=+MenuBarTest.pop1"));
  // The name matches in any case. The group is then gone altogether, so unloading it a second time
  // returns false.
  EXPECT_TRUE(gm::cad::UnloadMenuGroup(u"MENUBARTEST"));
  EXPECT_FALSE(acedIsMenuGroupLoaded(u"MenuBarTest"));
  EXPECT_EQ(u"&File|&Edit|", Bar());
  EXPECT_FALSE(gm::cad::UnloadMenuGroup(u"MenuBarTest"));
}

TEST_F(Menus, GroupsAreRememberedInTheProfile) {
  const std::u16string path = WriteMenu("kept.cui", "menugroup ProfileTest\npopup pop1 \"P\"\nitem \"I\" \"X\"\nend\n");
  ASSERT_TRUE(gm::cad::LoadMenuGroup(path));
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\cadshell\\MenuGroups", 0, KEY_READ, &key));
  WCHAR data[512];
  // The size is counted in bytes, not characters: 512 characters of two bytes give 1024. The call
  // replaces it with the length it wrote.
  DWORD size = sizeof data;
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, u"ProfileTest", nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size));
  EXPECT_EQ(path, std::u16string(data));
  RegCloseKey(key);

  // A remembered group whose file is gone is reported and forgotten.
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\cadshell\\MenuGroups", 0, nullptr, 0,
                                           KEY_SET_VALUE, nullptr, &key, nullptr));
  const std::u16string gone = u"/no/such/gone.cui";
  // The entry is written by hand, as if the group had been loaded earlier. The size is in bytes
  // and includes the closing zero: 17 characters and the zero make 36.
  RegSetValueExW(key, u"GoneGroup", 0, REG_SZ, reinterpret_cast<const BYTE*>(gone.c_str()),
                 static_cast<DWORD>((gone.size() + 1) * 2));
  RegCloseKey(key);
  // Drops what was printed so far, so that the message below comes from the restore.
  TakeOutput();
  gm::cad::RestoreMenuGroups();
  EXPECT_NE(std::u16string::npos, TakeOutput().find(u"The menu group GoneGroup is no longer loaded"));
  EXPECT_FALSE(acedIsMenuGroupLoaded(u"GoneGroup"));
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\cadshell\\MenuGroups", 0, KEY_READ, &key));
  // With no buffers given, the call only tells whether the value exists. It must be gone, or the
  // same message would return at each restore.
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExW(key, u"GoneGroup", nullptr, nullptr, nullptr, nullptr));
  RegCloseKey(key);
}

}  // namespace
}  // namespace edtest
