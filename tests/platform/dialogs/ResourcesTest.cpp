// String tables, dialog templates and menus found by the thread's language.
#include <afxwin.h>
#include <gmtest/ParamNames.h>
#include <gtest/gtest.h>

#include "resource.h"

namespace {

// Loads the test program's own strings, dialogs and menu through the Windows calls and their MFC
// wrappers, and checks which language version is found. A test that depends on a language creates
// a UiLanguage, which sets the thread's language and puts the former one back when it goes out of
// scope. It must therefore be a named local that outlives the lookups. The other tests take the
// language the thread already has.
class UiLanguage {
 public:
  // The initializer runs before the body, so m_previous gets the language from before the change.
  explicit UiLanguage(LANGID language) : m_previous(GetThreadUILanguage()) { SetThreadUILanguage(language); }
  ~UiLanguage() { SetThreadUILanguage(m_previous); }

 private:
  LANGID m_previous;
};

struct StringCase {
  LANGID language;
  UINT id;
  const char16_t* expected;  // null: missing
};

class StringResources : public ::testing::TestWithParam<StringCase> {};

TEST_P(StringResources, LoadInTheThreadsLanguageWithEnglishAsFallback) {
  const StringCase& c = GetParam();
  UiLanguage language(c.language);
  CString text;
  const BOOL loaded = text.LoadString(c.id);
  // Checked both ways: a string that is missing must also make LoadString report failure.
  EXPECT_EQ(c.expected != nullptr, loaded != FALSE);
  if (c.expected) {
    EXPECT_EQ(CString(c.expected), text);
  }
}

// Japanese (0x0411) has one string of its own and lacks another, while German (0x0407) falls back
// for the same greeting. Strings are stored in blocks of sixteen ids; 302 belongs to the block
// from 288 to 303.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringResources,
    ::testing::Values(StringCase{0x0409, IDS_HELLO, u"Hello"}, StringCase{0x0411, IDS_HELLO, u"こんにちは"},
                      StringCase{0x0411, IDS_ONLY_ENGLISH, u"Only in English"}, StringCase{0x0407, IDS_HELLO, u"Hello"},
                      StringCase{0x0409, IDS_BLOCK_EDGE, u"Last of its block, with \"quotes\" and a tab\tand é"},
                      StringCase{0x0409, 302, nullptr}, StringCase{0x0409, 9999, nullptr}),
    [](const ::testing::TestParamInfo<StringCase>& info) {
      // The language appears in decimal, so 0x0409 with id 302 is named Language1033_String302.
      // Each pair of language and id may occur only once.
      return "Language" + std::to_string(info.param.language) + "_String" + std::to_string(info.param.id);
    });

TEST(Resources, LoadStringCutsToTheBufferAndCanHandOutThePointer) {
  // Room for three characters and the terminating null, so "Hello" is cut to "Hel" and the count
  // returned is 3.
  WCHAR buffer[4];
  EXPECT_EQ(3, LoadStringW(AfxGetResourceHandle(), IDS_HELLO, buffer, 4));
  EXPECT_EQ(std::u16string(u"Hel"), std::u16string(buffer));
  const WCHAR* text = nullptr;
  // With a size of 0 the buffer argument is taken as the address of a pointer, which is set to the
  // text inside the resource. That text need not end in a null, so the next line passes the length
  // 5.
  EXPECT_EQ(5, LoadStringW(AfxGetResourceHandle(), IDS_HELLO, reinterpret_cast<LPWSTR>(&text), 0));
  EXPECT_EQ(std::u16string(u"Hello"), std::u16string(text, 5));
}

TEST(Resources, DialogsAreFoundByLanguageAndExactLanguageIsOptional) {
  HINSTANCE self = AfxGetResourceHandle();
  HRSRC english = FindResourceExW(self, RT_DIALOG, MAKEINTRESOURCEW(IDD_NUMBERS), 0x0409);
  HRSRC japanese = FindResourceExW(self, RT_DIALOG, MAKEINTRESOURCEW(IDD_NUMBERS), 0x0411);
  ASSERT_TRUE(english && japanese);
  EXPECT_NE(english, japanese);
  // The Ex call wants exactly the language given and does not fall back to English. The error code
  // is read straight afterwards, before another call can replace it.
  EXPECT_EQ(nullptr, FindResourceExW(self, RT_DIALOG, MAKEINTRESOURCEW(IDD_EVERYTHING), 0x0411));
  EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_LANG_NOT_FOUND), GetLastError());
  {
    UiLanguage language(0x0411);
    // FindResourceW takes the name before the type, the reverse of FindResourceExW.
    EXPECT_EQ(japanese, FindResourceW(self, MAKEINTRESOURCEW(IDD_NUMBERS), RT_DIALOG));
    EXPECT_NE(nullptr, FindResourceW(self, MAKEINTRESOURCEW(IDD_EVERYTHING), RT_DIALOG));
  }
  EXPECT_EQ(nullptr, FindResourceW(self, MAKEINTRESOURCEW(999), RT_DIALOG));
  EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND), GetLastError());
  // A type the module has no resources of gives a different error from an unknown id of a known
  // type, as with 999 above.
  EXPECT_EQ(nullptr, FindResourceW(self, MAKEINTRESOURCEW(1), RT_BITMAP));
  EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND), GetLastError());
}

TEST(Resources, TheJapaneseDialogComesUpInJapanese) {
  UiLanguage language(0x0411);
  HINSTANCE self = AfxGetResourceHandle();
  // No parent and no dialog procedure: the caption and button text can come only from the
  // template.
  HWND hDlg = CreateDialogParamW(self, MAKEINTRESOURCEW(IDD_NUMBERS), nullptr, nullptr, 0);
  ASSERT_NE(nullptr, hDlg);
  WCHAR caption[32] = {};
  GetWindowTextW(hDlg, caption, 32);
  EXPECT_EQ(std::u16string(u"数値"), std::u16string(caption));
  WCHAR cancel[32] = {};
  GetDlgItemTextW(hDlg, IDCANCEL, cancel, 32);
  EXPECT_EQ(std::u16string(u"キャンセル"), std::u16string(cancel));
  DestroyWindow(hDlg);
}

TEST(Resources, MenusKeepTheirItemsStatesAndSeparators) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_POPUP));
  ASSERT_EQ(1u, menu.GetMenuItemCount());
  CMenu* popup = menu.GetSubMenu(0);
  ASSERT_NE(nullptr, popup);
  ASSERT_EQ(3u, popup->GetMenuItemCount());
  EXPECT_EQ(static_cast<UINT>(ID_COMMAND_LOAD), popup->GetMenuItemID(0));
  // A separator has no command id to look it up by, so it is addressed by position.
  EXPECT_TRUE(popup->GetMenuState(1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_TRUE(popup->GetMenuState(ID_COMMAND_SAVE, MF_BYCOMMAND) & MF_GRAYED);
  CString text;
  popup->GetMenuString(ID_COMMAND_SAVE, text, MF_BYCOMMAND);
  EXPECT_EQ(CString(_T("Save to file")), text);
}

TEST(Resources, ControlsGetTheStatementsStyles) {
  HWND hDlg = CreateDialogParamW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDD_EVERYTHING), nullptr, nullptr, 0);
  ASSERT_NE(nullptr, hDlg);
  auto style = [hDlg](int id) { return static_cast<DWORD>(GetWindowLongPtrW(GetDlgItem(hDlg, id), GWL_STYLE)); };
  EXPECT_EQ(static_cast<DWORD>(WS_CHILD | WS_VISIBLE | ES_LEFT | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL),
            style(IDC_NAME));
  EXPECT_EQ(static_cast<DWORD>(CBS_DROPDOWNLIST), style(IDC_LIST) & 3);
  // The low two bits hold the kind: simple is 1, dropdown 2, dropdown list 3. Were the default
  // simple style merely combined with dropdown, 1 | 2 would give 3, a dropdown list.
  EXPECT_EQ(static_cast<DWORD>(CBS_DROPDOWN), style(IDC_COMBO) & 3) << "a given combo box style replaces CBS_SIMPLE";
  // Tests the control's own style bit, which does not depend on whether the dialog is shown.
  EXPECT_FALSE(style(IDC_HIDDEN) & WS_VISIBLE);
  EXPECT_TRUE(style(IDC_DISABLED) & WS_DISABLED);
  EXPECT_EQ(static_cast<DWORD>(BS_DEFPUSHBUTTON), style(IDOK) & BS_TYPEMASK);
  DestroyWindow(hDlg);
}

}  // namespace
