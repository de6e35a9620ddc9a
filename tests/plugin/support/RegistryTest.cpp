// The option store over the registry.
#include <CRegistry.h>
#include <CRegistryCompanySwitch.h>

#include <gm/Utf.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Goes to the registry directly, past CRegistry, so that tests see what is really stored. It opens
// and never creates; a missing key gives null, and the caller closes the handle.
HKEY OpenRaw(const WCHAR* path) {
  HKEY key = nullptr;
  return RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS ? key : nullptr;
}

// Must not create the key it asks about, or the checks that a key is absent would mean nothing.
bool KeyExists(const WCHAR* path) {
  HKEY key = OpenRaw(path);
  if (key) RegCloseKey(key);
  return key != nullptr;
}

// Stores bytes exactly as given, whatever the type says, which is how the tests get odd sizes and
// missing terminators. RegCreateKeyExW makes all missing levels of the path at once. A failed
// ASSERT leaves only this helper; the calling test goes on.
void SetRaw(const WCHAR* path, const WCHAR* name, DWORD type, const std::vector<BYTE>& data) {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                           nullptr));
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size())));
  RegCloseKey(key);
}

// Two bytes per unit, low byte first, plus two zero bytes for the terminator: "A" becomes 41 00 00
// 00, four bytes.
std::vector<BYTE> Utf16(const std::u16string& text, bool terminated = true) {
  std::vector<BYTE> bytes(reinterpret_cast<const BYTE*>(text.data()),
                          reinterpret_cast<const BYTE*>(text.data() + text.size()));
  if (terminated) bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

// Texts compared as UTF-8, so that failures print readably.
std::string U8(const CString& s) { return gm::ToUtf8(static_cast<LPCWSTR>(s)); }

// A standard vector lets gtest compare a whole list at once and print it on failure.
std::vector<std::string> Items(const CStringArray& a) {
  std::vector<std::string> items;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) items.push_back(U8(a[i]));
  return items;
}

// The full path of what CRegistry calls "Gridmere" once the root's company is "Veltrop": it puts
// "Software" and the company in front of the subkey.
const WCHAR* kMain = _T("Software\\Veltrop\\Gridmere");

// The root is static state of CRegistry, shared by all tests in the process. Setting it before and
// clearing it after each test lets a test switch to another company without touching the next one.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override { CRegistry::SetRoot(HKEY_CURRENT_USER, _T("Veltrop")); }
  void TearDown() override { CRegistry::SetRoot(nullptr, nullptr); }
};

TEST(RegistryBeforeSetRoot, DoesNothingButEnumerate) {
  // This test does not use the fixture, so it clears the root itself and does not lean on what ran
  // before.
  CRegistry::SetRoot(nullptr, nullptr);
  struct Case {
    const char* what;
    std::function<bool()> holds;
  };
  // Marks only, never read through: GetBinary must turn the pointer to null and the size to 0 even
  // when it fails, and starting from null and 0 would not show that.
  BYTE* bytes = reinterpret_cast<BYTE*>(1);
  UINT size = 7;
  const Case cases[] = {
      {"GetDword gives the default", [] { return CRegistry::GetDword(_T("Gridmere"), _T("DragMode"), 5) == 5; }},
      {"GetString gives the default",
       [] { return CRegistry::GetString(_T("Gridmere"), _T("Name"), _T("dflt")) == _T("dflt"); }},
      {"SetDword fails", [] { return !CRegistry::SetDword(_T("Gridmere"), _T("DragMode"), 1); }},
      {"SetString fails", [] { return !CRegistry::SetString(_T("Gridmere"), _T("Name"), _T("x")); }},
      {"SetString deleting a key fails", [] { return !CRegistry::SetString(_T("Gridmere"), nullptr, nullptr); }},
      {"DeleteKey fails", [] { return !CRegistry::DeleteKey(_T("Gridmere")); }},
      {"DeleteValue fails", [] { return !CRegistry::DeleteValue(_T("Gridmere"), _T("Name")); }},
      {"SetBinary fails", [] { return !CRegistry::SetBinary(_T("Gridmere"), _T("B"), nullptr, 0); }},
      {"GetBinary fails", [&] {
         return !CRegistry::GetBinary(_T("Gridmere"), _T("B"), &bytes, &size) && !bytes && size == 0;
       }},
      {"no company key", [] { return CRegistry::OpenCompanyKey() == nullptr; }},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.holds()) << c.what;
  // A root without a company is still no key to work in.
  CRegistry::SetRoot(HKEY_CURRENT_USER, _T(""));
  EXPECT_FALSE(CRegistry::SetDword(_T("Gridmere"), _T("DragMode"), 1));
  // Shows that none of the calls above wrote anything under the user's root. It has to come before
  // SetRaw, which writes there.
  EXPECT_FALSE(std::filesystem::exists(gmtest::CurrentPlatformFolder() + "/registry/HKEY_CURRENT_USER.txt"));
  // Enumerate takes its own root and path.
  SetRaw(kMain, _T("Item"), REG_SZ, Utf16(_T("value")));
  CStringArray names, data;
  // FALSE asks for values, TRUE for subkeys.
  CRegistry::Enumerate(HKEY_CURRENT_USER, kMain, FALSE, names, data);
  EXPECT_EQ(std::vector<std::string>{"Item"}, Items(names));
}

TEST_F(Registry, ReadingAMissingValueLeavesTheKeysBehind) {
  // GetDword opens its key by creating what is missing, so even a read that ends in the default
  // leaves each level of the path in the registry.
  EXPECT_EQ(-3, CRegistry::GetDword(_T("Gridmere\\CurrentOptions"), _T("Nothing"), -3));
  EXPECT_TRUE(KeyExists(_T("Software\\Veltrop")));
  EXPECT_TRUE(KeyExists(_T("Software\\Veltrop\\Gridmere")));
  EXPECT_TRUE(KeyExists(_T("Software\\Veltrop\\Gridmere\\CurrentOptions")));
}

TEST_F(Registry, WritesCreateTheSubkeyPathLevelByLevel) {
  ASSERT_TRUE(CRegistry::SetDword(_T("Gridmere\\CurrentOptions"), _T("FuncState"), 2));
  EXPECT_TRUE(KeyExists(_T("Software\\Veltrop\\Gridmere\\CurrentOptions")));
  EXPECT_EQ(2, CRegistry::GetDword(_T("Gridmere\\CurrentOptions"), _T("FuncState"), -1));
  // A DWORD has no sign: -7 is stored as 0xFFFFFFF9 and must come back as the same int.
  ASSERT_TRUE(CRegistry::SetDword(_T("Gridmere"), _T("Negative"), -7));
  EXPECT_EQ(-7, CRegistry::GetDword(_T("Gridmere"), _T("Negative"), 0));
  // A company path of several names, as the Office add-ins key is.
  CRegistry::SetRoot(HKEY_CURRENT_USER, _T("Microsoft\\Office\\Excel\\Addins"));
  ASSERT_TRUE(CRegistry::SetDword(_T("Gridmere.GMBRXV19"), _T("LoadBehavior"), 3));
  // The backslashes in the company path split it into levels, while the dot in the subkey is just
  // part of its name.
  EXPECT_TRUE(KeyExists(_T("Software\\Microsoft\\Office\\Excel\\Addins\\Gridmere.GMBRXV19")));
}

TEST_F(Registry, TextsEmptyAbsentAndDeleted) {
  ASSERT_TRUE(CRegistry::SetString(_T("Gridmere"), _T("Empty"), _T("")));
  DWORD type = 0, size = 0;
  // One raw handle stays open over the CRegistry calls up to RegCloseKey and sees each of their
  // changes.
  HKEY key = OpenRaw(kMain);
  ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, _T("Empty"), nullptr, &type, nullptr, &size));
  EXPECT_EQ(DWORD{REG_SZ}, type);
  EXPECT_EQ(DWORD{2}, size);  // the terminator only
  // An empty text is a value like another; the default is for a missing one only.
  EXPECT_EQ("", U8(CRegistry::GetString(_T("Gridmere"), _T("Empty"), _T("dflt"))));

  ASSERT_TRUE(CRegistry::SetString(_T("Gridmere"), _T("Text"), _T("Arial")));
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, _T("Text"), nullptr, &type, nullptr, &size));
  // "Arial" has 5 characters, so 2 x 6 = 12 bytes.
  EXPECT_EQ(DWORD{12}, size);  // 2 x (length + 1)
  ASSERT_TRUE(CRegistry::SetString(_T("Gridmere"), _T("Text"), nullptr));  // absent text: delete the value
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExW(key, _T("Text"), nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(CRegistry::SetString(_T("Gridmere"), _T("Text"), nullptr));  // nothing left to delete
  RegCloseKey(key);

  // Absent value name: delete the subkey; not one that has subkeys of its own.
  ASSERT_TRUE(CRegistry::SetDword(_T("Gridmere\\FontMap\\Deep"), _T("x"), 1));
  // The order matters: FontMap is refused while Deep exists, Deep goes as a leaf, and only then
  // can FontMap go.
  EXPECT_FALSE(CRegistry::SetString(_T("Gridmere\\FontMap"), nullptr, nullptr));
  EXPECT_TRUE(CRegistry::SetString(_T("Gridmere\\FontMap\\Deep"), nullptr, nullptr));
  EXPECT_FALSE(KeyExists(_T("Software\\Veltrop\\Gridmere\\FontMap\\Deep")));
  // Without a value name the text plays no part; the call still deletes the key.
  EXPECT_TRUE(CRegistry::SetString(_T("Gridmere\\FontMap"), nullptr, _T("ignored")));
  EXPECT_FALSE(KeyExists(_T("Software\\Veltrop\\Gridmere\\FontMap")));
}

// An empty subkey names the company key itself: deleting "it" must not take
// every setting of the company along.
TEST_F(Registry, NeverDeletesTheCompanyKey) {
  // Deleting the company key would also need it to have no subkeys; give it none.
  CRegistry::SetRoot(HKEY_CURRENT_USER, _T("Solo"));
  // A null subkey puts the value right into the company key. The key now holds a value but no
  // subkeys, so only a check of the subkey's name can stop the deletion.
  ASSERT_TRUE(CRegistry::SetDword(nullptr, _T("Kept"), 1));
  struct Case {
    const char* what;
    std::function<BOOL()> call;
  };
  const Case cases[] = {
      {"SetString with no value name and an empty subkey", [] { return CRegistry::SetString(_T(""), nullptr, nullptr); }},
      {"SetString with no value name and no subkey", [] { return CRegistry::SetString(nullptr, nullptr, nullptr); }},
      {"DeleteKey of an empty subkey", [] { return CRegistry::DeleteKey(_T("")); }},
      {"DeleteKey of no subkey", [] { return CRegistry::DeleteKey(nullptr); }},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.call()) << c.what;
    // Read after each call, so that a failure points to the call that removed the key. The default
    // 0 would show that the value is gone.
    EXPECT_EQ(1, CRegistry::GetDword(nullptr, _T("Kept"), 0)) << c.what;
  }
}

TEST_F(Registry, GetDwordTakesOnlyFourByteValues) {
  struct Case {
    const char* what;
    DWORD type;
    std::vector<BYTE> data;
    int expected;
  };
  // The size decides and the type is not looked at: the REG_SZ "A" is exactly four bytes and reads
  // as 0x41, while the empty text (2 bytes), three bytes and the QWORD (8) give the default -9.
  const Case cases[] = {
      {"a DWORD", REG_DWORD, {0x2A, 0, 0, 0}, 42},
      {"a negative DWORD", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, -1},
      {"a REG_SZ of more than 4 bytes", REG_SZ, Utf16(_T("12345")), -9},
      {"a REG_SZ of exactly 4 bytes", REG_SZ, Utf16(_T("A")), 0x41},
      {"an empty REG_SZ (2 bytes)", REG_SZ, Utf16(_T("")), -9},
      {"3 binary bytes", REG_BINARY, {1, 2, 3}, -9},
      {"no bytes", REG_BINARY, {}, -9},
      {"a QWORD", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}, -9},
  };
  for (const Case& c : cases) {
    // The same value is overwritten in each round, type included, so no case sees the data of the
    // one before.
    SetRaw(kMain, _T("V"), c.type, c.data);
    EXPECT_EQ(c.expected, CRegistry::GetDword(_T("Gridmere"), _T("V"), -9)) << c.what;
  }
}

TEST_F(Registry, GetStringBoundsOddAndUnterminatedData) {
  struct Case {
    const char* what;
    DWORD type;
    std::vector<BYTE> data;
    const WCHAR* expected;
  };
  // The bytes are taken as 16-bit units up to the first NUL or the end. Three bytes hold one whole
  // unit, so "A" remains and the half unit is dropped; a single byte holds none and gives an empty
  // text, not the default. The type is not looked at here either.
  const Case cases[] = {
      {"a text", REG_SZ, Utf16(_T("Veltrop")), _T("Veltrop")},
      {"no terminator", REG_SZ, Utf16(_T("abc"), false), _T("abc")},
      {"odd size", REG_SZ, {'A', 0, 'B'}, _T("A")},
      {"one byte", REG_SZ, {'A'}, _T("")},
      {"NUL inside", REG_SZ, Utf16(std::u16string(_T("ab")) + u'\0' + _T("cd")), _T("ab")},
      {"a DWORD read as text", REG_DWORD, {'x', 0, 0, 0}, _T("x")},
      {"a long text", REG_SZ, Utf16(std::u16string(5000, u'w')), nullptr},
  };
  for (const Case& c : cases) {
    SetRaw(kMain, _T("S"), c.type, c.data);
    // A null expected text marks the long case, whose 5000 characters are built here; it shows
    // that a long value is not cut off.
    std::string expected = c.expected ? gm::ToUtf8(c.expected) : std::string(5000, 'w');
    EXPECT_EQ(expected, U8(CRegistry::GetString(_T("Gridmere"), _T("S"), _T("dflt")))) << c.what;
  }
  EXPECT_EQ("dflt", U8(CRegistry::GetString(_T("Gridmere"), _T("Missing"), _T("dflt"))));
}

TEST_F(Registry, EnumerateTextValuesInRegistryOrder) {
  // The values are written in an order that is not alphabetical, with two of other types between
  // the texts. Only REG_SZ values may come back, in the order written, so "number" and "expand"
  // are missing from the expected lists.
  const WCHAR* list = _T("Software\\Veltrop\\Gridmere\\MultiImportList");
  // Both are longer than 255 characters, so a short fixed buffer for names or data would lose
  // them.
  std::u16string longName(300, u'n'), longData(1000, u'd');
  SetRaw(list, _T("b-first"), REG_SZ, Utf16(_T("one")));
  SetRaw(list, _T("number"), REG_DWORD, {1, 0, 0, 0});
  SetRaw(list, _T("a-second"), REG_SZ, Utf16(_T("two")));
  SetRaw(list, _T("expand"), REG_EXPAND_SZ, Utf16(_T("%x%")));
  SetRaw(list, longName.c_str(), REG_SZ, Utf16(longData));
  SetRaw(list, _T("unterminated"), REG_SZ, Utf16(_T("xyz"), false));
  // A value one level down; it must not show up, since only the key itself is listed.
  SetRaw(_T("Software\\Veltrop\\Gridmere\\MultiImportList\\Child"), _T("c"), REG_SZ, Utf16(_T("c")));

  CStringArray names, data;
  names.Add(_T("kept"));  // appended to, never cleared
  data.Add(_T("kept"));
  CRegistry::Enumerate(HKEY_CURRENT_USER, list, FALSE, names, data);
  const std::vector<std::string> expectedNames = {"kept", "b-first", "a-second", std::string(300, 'n'),
                                                  "unterminated"};
  const std::vector<std::string> expectedData = {"kept", "one", "two", std::string(1000, 'd'), "xyz"};
  EXPECT_EQ(expectedNames, Items(names));
  EXPECT_EQ(expectedData, Items(data));

  CStringArray keys, unused;
  CRegistry::Enumerate(HKEY_CURRENT_USER, list, TRUE, keys, unused);
  EXPECT_EQ(std::vector<std::string>{"Child"}, Items(keys));
  // Subkeys have no data, so the second array is left alone. The two arrays match index by index
  // only when values are listed.
  EXPECT_EQ(0, unused.GetSize());

  CStringArray none, noneData;
  CRegistry::Enumerate(HKEY_CURRENT_USER, _T("Software\\Nowhere"), FALSE, none, noneData);
  EXPECT_EQ(0, none.GetSize());
  // Unlike the Get functions, Enumerate does not create the key it looks for.
  EXPECT_FALSE(KeyExists(_T("Software\\Nowhere")));
}

TEST_F(Registry, BinaryValues) {
  // Starts with a zero and ends with 0xFF, so that data treated as text or as signed characters
  // would come back different.
  const BYTE bytes[] = {0, 1, 2, 0xFF};
  ASSERT_TRUE(CRegistry::SetBinary(_T("Gridmere"), _T("Blob"), bytes, sizeof bytes));
  BYTE* read = nullptr;
  UINT size = 0;
  ASSERT_TRUE(CRegistry::GetBinary(_T("Gridmere"), _T("Blob"), &read, &size));
  EXPECT_EQ(std::vector<BYTE>(bytes, bytes + 4), std::vector<BYTE>(read, read + size));
  // GetBinary allocates the buffer with new[] and the caller frees it.
  delete[] read;
  EXPECT_FALSE(CRegistry::GetBinary(_T("Gridmere"), _T("Missing"), &read, &size));
  // The pointer still held the freed address before the failed call, so the reset to null is what
  // keeps a caller from using or deleting it again.
  EXPECT_EQ(nullptr, read);
}

TEST_F(Registry, MachineKeyWritability) {
  // The answer is false while the company's key does not exist under the machine root; the key
  // made below turns it to true.
  EXPECT_FALSE(CRegistry::CanWriteMachineKey(_T("Veltrop")));
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, _T("SOFTWARE\\Veltrop"), 0, nullptr, 0, KEY_ALL_ACCESS,
                                           nullptr, &key, nullptr));
  RegCloseKey(key);
  // Key names are compared without regard to case, so the lower-case name finds the same key.
  EXPECT_TRUE(CRegistry::CanWriteMachineKey(_T("veltrop")));
}

TEST_F(Registry, CompanySwitchIsUndoneOnEveryPath) {
  // Serves as a probe for the root: it is found only under Veltrop, and with another company in
  // force the read below would give the empty default.
  ASSERT_TRUE(CRegistry::SetString(_T("Gridmere"), _T("Where"), _T("Veltrop")));
  {
    // The constructor switches the company and the destructor switches it back, so the braces set
    // how long the switch lasts. The write inside lands under the Office path.
    CRegistryCompanySwitch office(_T("Microsoft\\Office\\Excel\\Addins"));
    ASSERT_TRUE(CRegistry::SetString(_T("Gridmere.GMBRXV19"), _T("FriendlyName"), _T("Gridmere")));
  }
  EXPECT_TRUE(KeyExists(_T("Software\\Microsoft\\Office\\Excel\\Addins\\Gridmere.GMBRXV19")));
  EXPECT_EQ("Veltrop", U8(CRegistry::GetString(_T("Gridmere"), _T("Where"), _T(""))));
  try {
    CRegistryCompanySwitch office(_T("Microsoft\\Office\\Excel\\Addins"));
    // Unwinding destroys the switch before the handler runs, so the root is back even though the
    // block was left early.
    throw std::runtime_error("registration failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ("Veltrop", U8(CRegistry::GetString(_T("Gridmere"), _T("Where"), _T(""))));
}

}  // namespace
