// The registry functions' results and edge cases, as Windows gives them.
#include "RegistryTestUtil.h"

#include <functional>

using namespace regtest;

namespace {

// Runs the registry functions against one small key and checks the result codes, sizes and orders
// they give. Before each test, SetUp fills the key and opens it again with narrower rights, so a
// test picks the handle whose rights should allow or deny a call. The names and positions SetUp
// creates are fixed points: later tests ask for values and subkeys by index. Tests close the
// further handles they open, and TearDown closes the three shared ones.
class RegistryApi : public ::testing::Test {
 protected:
  void SetUp() override {
    m_key = Create(HKEY_CURRENT_USER, _T("Software\\Test"));
    // Dword is written before Text, which makes them values 0 and 1; the enumeration tests count
    // on these places.
    ASSERT_EQ(ERROR_SUCCESS, SetDword(m_key, _T("Dword"), 42));
    ASSERT_EQ(ERROR_SUCCESS, SetText(m_key, _T("Text"), _T("hello")));
    // Creating the path makes Child as well. Child then has a subkey, so deleting it must be
    // refused, while Leaf has none and can be deleted.
    RegCloseKey(Create(m_key, _T("Child\\Grand")));
    RegCloseKey(Create(m_key, _T("Leaf")));
    ASSERT_EQ(ERROR_SUCCESS, Open(HKEY_CURRENT_USER, _T("Software\\Test"), KEY_READ, m_read));
    // This handle may write values but neither read nor enumerate them.
    ASSERT_EQ(ERROR_SUCCESS, Open(HKEY_CURRENT_USER, _T("Software\\Test"), KEY_SET_VALUE, m_setOnly));
  }
  void TearDown() override {
    RegCloseKey(m_key);
    RegCloseKey(m_read);
    RegCloseKey(m_setOnly);
  }

  // Null at first because GoogleTest runs TearDown even when SetUp stopped at a failed assertion,
  // and the handles are then passed to RegCloseKey as they are.
  HKEY m_key = nullptr;
  HKEY m_read = nullptr;
  HKEY m_setOnly = nullptr;
};

// Reduces an open to its result code, for cases where the key itself does not matter. The handle
// is closed only on success, as a failed open gives none to close.
LONG OpenAndClose(HKEY parent, const WCHAR* path) {
  HKEY key = nullptr;
  LONG rc = Open(parent, path, KEY_READ, key);
  if (rc == ERROR_SUCCESS) RegCloseKey(key);
  return rc;
}

// Asks for full access to the key whatever rights the parent handle has. Through m_read this still
// opens the existing Leaf, but is denied for New: the parent's rights count only when a key has to
// be made.
LONG CreateAndClose(HKEY parent, const WCHAR* path, DWORD options = REG_OPTION_NON_VOLATILE) {
  HKEY key = nullptr;
  LONG rc = RegCreateKeyExW(parent, path, 0, nullptr, options, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (rc == ERROR_SUCCESS) RegCloseKey(key);
  return rc;
}

// The rows share one key and run from top to bottom, so their order matters. Leaf becomes LEAF in
// one row and is deleted through the read handle in a later one, so rows that need it must stand
// before that. Rewriting Dword adds no value, which keeps index 2 past the end.
TEST_F(RegistryApi, ResultCodes) {
  struct Case {
    const char* what;
    // Holds the call unexecuted: building the table runs nothing, and each call happens in the
    // loop below, after the rows before it have had their effect.
    std::function<LONG()> call;
    LONG expected;
  };
  WCHAR name[64];
  DWORD size = 64;
  BYTE data[16];
  // Serves only to give the reserved-pointer row an address that is not null.
  DWORD dataSize = sizeof data;
  const Case cases[] = {
      {"open a missing key", [&] { return OpenAndClose(m_key, _T("Missing")); }, ERROR_FILE_NOT_FOUND},
      {"open with a leading backslash", [&] { return OpenAndClose(m_key, _T("\\Leaf")); }, ERROR_BAD_PATHNAME},
      {"open with an empty name inside", [&] { return OpenAndClose(m_key, _T("Child\\\\Grand")); },
       ERROR_BAD_PATHNAME},
      {"open with a trailing backslash", [&] { return OpenAndClose(m_key, _T("Child\\")); }, ERROR_SUCCESS},
      {"open in another case", [&] { return OpenAndClose(HKEY_CURRENT_USER, _T("SOFTWARE\\test\\CHILD")); },
       ERROR_SUCCESS},
      {"open with no result pointer",
       [&] { return RegOpenKeyExW(m_key, _T("Leaf"), 0, KEY_READ, nullptr); }, ERROR_INVALID_PARAMETER},
      {"open through an unknown handle",
       [&] { return OpenAndClose(reinterpret_cast<HKEY>(uintptr_t{0x7777}), _T("Leaf")); }, ERROR_INVALID_HANDLE},
      {"create with no subkey", [&] { return CreateAndClose(m_key, nullptr); }, ERROR_INVALID_PARAMETER},
      {"create a volatile key", [&] { return CreateAndClose(m_key, _T("V"), REG_OPTION_VOLATILE); },
       ERROR_CALL_NOT_IMPLEMENTED},
      {"create a new key through a read handle", [&] { return CreateAndClose(m_read, _T("New")); },
       ERROR_ACCESS_DENIED},
      {"create (open) an existing key through a read handle", [&] { return CreateAndClose(m_read, _T("Leaf")); },
       ERROR_SUCCESS},
      {"query a missing value", [&] { return RegQueryValueExW(m_key, _T("Nope"), nullptr, nullptr, nullptr, nullptr); },
       ERROR_FILE_NOT_FOUND},
      {"query with a buffer and no size",
       [&] { return RegQueryValueExW(m_key, _T("Dword"), nullptr, nullptr, data, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"query with a reserved pointer",
       [&] { return RegQueryValueExW(m_key, _T("Dword"), &dataSize, nullptr, nullptr, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"query through a set-only handle",
       [&] { return RegQueryValueExW(m_setOnly, _T("Dword"), nullptr, nullptr, nullptr, nullptr); },
       ERROR_ACCESS_DENIED},
      {"set through a read handle", [&] { return SetDword(m_read, _T("Dword"), 1); }, ERROR_ACCESS_DENIED},
      {"set through a set-only handle", [&] { return SetDword(m_setOnly, _T("Dword"), 7); }, ERROR_SUCCESS},
      {"rename a missing key", [&] { return RegRenameKey(m_key, _T("Missing"), _T("Other")); }, ERROR_FILE_NOT_FOUND},
      {"rename onto a sibling", [&] { return RegRenameKey(m_key, _T("Leaf"), _T("CHILD")); }, ERROR_ALREADY_EXISTS},
      {"rename to a path", [&] { return RegRenameKey(m_key, _T("Leaf"), _T("A\\B")); }, ERROR_INVALID_PARAMETER},
      {"rename to no name", [&] { return RegRenameKey(m_key, _T("Leaf"), _T("")); }, ERROR_INVALID_PARAMETER},
      {"rename a root", [&] { return RegRenameKey(HKEY_CURRENT_USER, nullptr, _T("Other")); }, ERROR_ACCESS_DENIED},
      {"rename through a read handle", [&] { return RegRenameKey(m_read, _T("Leaf"), _T("Other")); },
       ERROR_ACCESS_DENIED},
      {"rename a key to its own name in another case", [&] { return RegRenameKey(m_key, _T("Leaf"), _T("LEAF")); },
       ERROR_SUCCESS},
      {"delete a value through a read handle", [&] { return RegDeleteValueW(m_read, _T("Dword")); },
       ERROR_ACCESS_DENIED},
      {"delete a missing value", [&] { return RegDeleteValueW(m_key, _T("Nope")); }, ERROR_FILE_NOT_FOUND},
      {"delete a key with no name", [&] { return RegDeleteKeyW(m_key, nullptr); }, ERROR_INVALID_PARAMETER},
      {"delete a missing key", [&] { return RegDeleteKeyW(m_key, _T("Missing")); }, ERROR_FILE_NOT_FOUND},
      {"delete a key that has subkeys", [&] { return RegDeleteKeyW(m_key, _T("Child")); }, ERROR_ACCESS_DENIED},
      {"delete a root", [&] { return RegDeleteKeyW(HKEY_CURRENT_USER, _T("")); }, ERROR_ACCESS_DENIED},
      {"delete through a read handle (its rights do not matter)", [&] { return RegDeleteKeyW(m_read, _T("Leaf")); },
       ERROR_SUCCESS},
      {"enumerate subkeys past the end",
       [&] { return RegEnumKeyExW(m_key, 5, name, &size, nullptr, nullptr, nullptr, nullptr); },
       ERROR_NO_MORE_ITEMS},
      {"enumerate subkeys through a set-only handle",
       [&] { return RegEnumKeyExW(m_setOnly, 0, name, &size, nullptr, nullptr, nullptr, nullptr); },
       ERROR_ACCESS_DENIED},
      {"enumerate values past the end",
       [&] { return RegEnumValueW(m_key, 2, name, &size, nullptr, nullptr, nullptr, nullptr); },
       ERROR_NO_MORE_ITEMS},
      {"enumerate values with no name buffer",
       [&] { return RegEnumValueW(m_key, 0, nullptr, &size, nullptr, nullptr, nullptr, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"ask for the security descriptor size",
       [&] {
         // Asking for this size is what makes the call fail; QueryInfoKeyGivesCountsAndMaxima
         // passes null in its place and succeeds.
         DWORD sd = 0;
         return RegQueryInfoKeyW(m_key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, &sd, nullptr);
       },
       ERROR_CALL_NOT_IMPLEMENTED},
      {"flush a key", [&] { return RegFlushKey(m_key); }, ERROR_SUCCESS},
      {"close a predefined root", [&] { return RegCloseKey(HKEY_LOCAL_MACHINE); }, ERROR_SUCCESS},
      {"close an unknown handle", [&] { return RegCloseKey(reinterpret_cast<HKEY>(uintptr_t{0x7777})); },
       ERROR_INVALID_HANDLE},
  };
  for (const Case& c : cases) {
    // The enumeration calls take size as input and may write to it, so each row starts again with
    // the full 64 characters of name.
    size = 64;
    EXPECT_EQ(c.expected, c.call()) << c.what;
  }
}

TEST_F(RegistryApi, QueryValueSizesAndTypes) {
  DWORD type = 0, size = 0;
  // A size query without a buffer.
  ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(m_key, _T("Text"), nullptr, &type, nullptr, &size));
  EXPECT_EQ(DWORD{REG_SZ}, type);
  // Sizes are in bytes and count the terminator: "hello" is 5 characters plus 1, at 2 bytes each,
  // so 12.
  EXPECT_EQ(DWORD{12}, size);
  // A short buffer: ERROR_MORE_DATA and the size needed.
  BYTE buffer[12] = {};
  // Room for two of the six characters. The failed call replaces the 4 with 12, so the retry below
  // can pass size on without setting it again.
  size = 4;
  EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueExW(m_key, _T("Text"), nullptr, &type, buffer, &size));
  EXPECT_EQ(DWORD{12}, size);
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(m_key, _T("Text"), nullptr, &type, buffer, &size));
  EXPECT_EQ(Bytes(_T("hello")), std::vector<BYTE>(buffer, buffer + size));
  // A larger buffer: the size is set to what was written.
  BYTE big[64];
  size = sizeof big;
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(m_key, _T("Dword"), nullptr, &type, big, &size));
  EXPECT_EQ(DWORD{4}, size);
  EXPECT_EQ(DWORD{REG_DWORD}, type);
}

// A null name and "" mean the same value: it is set through one and read through the other, then
// deleted through "" and looked for through null.
TEST_F(RegistryApi, DefaultValueHasEmptyOrNoName) {
  ASSERT_EQ(ERROR_SUCCESS, SetText(m_key, nullptr, _T("default")));
  EXPECT_EQ(Bytes(_T("default")), Get(m_key, _T("")));
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteValueW(m_key, _T("")));
  LONG rc = 0;
  Get(m_key, nullptr, nullptr, &rc);
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, rc);
}

TEST_F(RegistryApi, CreatesPathLevelByLevel) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  // One call makes A, B and C. KEY_READ limits only the handle returned, not the making of the
  // keys.
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(m_key, _T("A\\B\\C"), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ,
                                           nullptr, &key, &disposition));
  EXPECT_EQ(DWORD{REG_CREATED_NEW_KEY}, disposition);
  RegCloseKey(key);
  EXPECT_EQ(ERROR_SUCCESS, OpenAndClose(m_key, _T("A")));
  EXPECT_EQ(ERROR_SUCCESS, OpenAndClose(m_key, _T("A\\B")));
  // The path in another case has to match at all three levels; a miss at any of them would make a
  // new key and report it as created.
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(m_key, _T("a\\b\\c"), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ,
                                           nullptr, &key, &disposition));
  EXPECT_EQ(DWORD{REG_OPENED_EXISTING_KEY}, disposition);
  RegCloseKey(key);
}

TEST_F(RegistryApi, NamesIgnoreCaseAndKeepTheirCase) {
  RegCloseKey(Create(m_key, _T("MixedCase")));
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, Open(m_key, _T("mIXEDcASE"), KEY_ALL_ACCESS, key));
  ASSERT_EQ(ERROR_SUCCESS, SetDword(key, _T("Value"), 1));
  // Finds the value by its name in another case and replaces its data, so there is still one
  // value, spelled as first written, and it now holds 2.
  ASSERT_EQ(ERROR_SUCCESS, SetDword(key, _T("VALUE"), 2));
  EXPECT_EQ((std::vector<std::u16string>{_T("Value")}), ValueNames(key));
  EXPECT_EQ(DWORD{2}, GetDword(key, _T("value")));
  RegCloseKey(key);
  EXPECT_EQ((std::vector<std::u16string>{_T("Child"), _T("Leaf"), _T("MixedCase")}), SubkeyNames(m_key));
}

TEST_F(RegistryApi, ValuesStayInRegistryOrder) {
  HKEY key = Create(m_key, _T("Order"));
  for (const WCHAR* name : {_T("b"), _T("A"), _T("c")}) ASSERT_EQ(ERROR_SUCCESS, SetDword(key, name, 1));
  ASSERT_EQ(ERROR_SUCCESS, SetDword(key, _T("a"), 9));  // rewriting keeps the place
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteValueW(key, _T("b")));
  ASSERT_EQ(ERROR_SUCCESS, SetDword(key, _T("d"), 1));
  // The list goes from b, A, c to A, c when b is deleted, and d joins at the end. Had writing "a"
  // moved the value, c would come first; had it taken the new spelling, the first name would be
  // "a".
  EXPECT_EQ((std::vector<std::u16string>{_T("A"), _T("c"), _T("d")}), ValueNames(key));
  RegCloseKey(key);
}

TEST_F(RegistryApi, QueryInfoKeyGivesCountsAndMaxima) {
  HKEY key = Create(m_key, _T("Info"));
  RegCloseKey(Create(key, _T("abcde")));
  RegCloseKey(Create(key, _T("xy")));
  ASSERT_EQ(ERROR_SUCCESS, SetText(key, _T("Longest"), _T("0123456789")));  // 22 bytes
  ASSERT_EQ(ERROR_SUCCESS, SetDword(key, _T("n"), 1));
  // maxClass starts at 9 so that the 0 expected below must have been written by the call.
  DWORD subkeys = 0, maxSubkey = 0, values = 0, maxName = 0, maxData = 0, maxClass = 9;
  FILETIME written{};
  ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, &maxSubkey, &maxClass, &values,
                                            &maxName, &maxData, nullptr, &written));
  EXPECT_EQ(DWORD{2}, subkeys);
  EXPECT_EQ(DWORD{5}, maxSubkey);  // characters, no terminator
  EXPECT_EQ(DWORD{2}, values);
  EXPECT_EQ(DWORD{7}, maxName);  // characters, no terminator
  EXPECT_EQ(DWORD{22}, maxData);  // bytes
  EXPECT_EQ(DWORD{0}, maxClass);
  // A FILETIME counts 100-nanosecond steps from 1601, so its high half is nonzero for any
  // present-day time, whereas the low half can pass through zero.
  EXPECT_NE(DWORD{0}, written.dwHighDateTime);
  RegCloseKey(key);
}

TEST_F(RegistryApi, EnumerationBuffersTooSmall) {
  WCHAR name[16];
  DWORD size = 5;  // "Child" needs 6 with its terminator
  EXPECT_EQ(ERROR_MORE_DATA, RegEnumKeyExW(m_key, 0, name, &size, nullptr, nullptr, nullptr, nullptr));
  // The size counts the terminator on the way in but not on the way out: 6 is needed for "Child",
  // and 5 comes back.
  size = 6;
  ASSERT_EQ(ERROR_SUCCESS, RegEnumKeyExW(m_key, 0, name, &size, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(DWORD{5}, size);
  EXPECT_EQ(std::u16string(_T("Child")), name);

  // Value 1 is "Text" = "hello" (12 bytes).
  BYTE data[12];
  // One byte short of the 12 that the data needs.
  DWORD type = 0, dataSize = 11;
  // "Text" needs 5 characters with its terminator, so name and data are both too small in the
  // first call.
  size = 4;
  EXPECT_EQ(ERROR_MORE_DATA, RegEnumValueW(m_key, 1, name, &size, nullptr, &type, data, &dataSize));
  // Now the name fits and only the data does not. dataSize is deliberately not set again: this
  // call can fail only if the one before left it too small, so a name that does not fit must not
  // store the needed data size.
  size = 5;
  EXPECT_EQ(ERROR_MORE_DATA, RegEnumValueW(m_key, 1, name, &size, nullptr, &type, data, &dataSize));
  EXPECT_EQ(DWORD{12}, dataSize);
  // The name is delivered even though the data did not fit.
  EXPECT_EQ(std::u16string(_T("Text")), name);
  // Only the name's size is set again; dataSize already holds the 12 reported by the failed call.
  size = 5;
  ASSERT_EQ(ERROR_SUCCESS, RegEnumValueW(m_key, 1, name, &size, nullptr, &type, data, &dataSize));
  EXPECT_EQ(DWORD{REG_SZ}, type);
  EXPECT_EQ(Bytes(_T("hello")), std::vector<BYTE>(data, data + dataSize));
  // A size query without a data buffer.
  size = 16;
  dataSize = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegEnumValueW(m_key, 0, name, &size, nullptr, &type, nullptr, &dataSize));
  EXPECT_EQ(DWORD{4}, dataSize);
}

// An open handle does not prevent the deletion, but from then on it gives ERROR_KEY_DELETED, which
// tells it apart from a handle that was never valid and from a missing value.
TEST_F(RegistryApi, DeletedKeyHandlesFail) {
  HKEY grand = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, Open(m_key, _T("Child\\Grand"), KEY_ALL_ACCESS, grand));
  ASSERT_EQ(ERROR_SUCCESS, SetDword(grand, _T("Gone"), 1));
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyW(m_key, _T("child\\grand")));
  EXPECT_EQ(ERROR_KEY_DELETED, SetDword(grand, _T("x"), 1));
  EXPECT_EQ(ERROR_KEY_DELETED, RegQueryValueExW(grand, _T("Gone"), nullptr, nullptr, nullptr, nullptr));
  // A new key under the same path is another key: the old handle still fails,
  // and the values went with the deleted key.
  HKEY again = Create(m_key, _T("Child\\Grand"));
  EXPECT_EQ(ERROR_KEY_DELETED, RegFlushKey(grand));
  LONG rc = 0;
  Get(again, _T("Gone"), nullptr, &rc);
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, rc);
  // A handle to a deleted key still has to be closed, and that works once. The key made again was
  // opened while this handle was still open, so it has another handle value and the second close
  // cannot hit it.
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(grand));
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(grand));
  RegCloseKey(again);
}

TEST_F(RegistryApi, DeleteWithEmptyNameDeletesTheHandlesKey) {
  HKEY leaf = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, Open(m_key, _T("Leaf"), KEY_READ, leaf));
  // The empty name stands for the handle's own key, and a handle opened with KEY_READ is enough.
  // The same call on a predefined root is denied, as ResultCodes checks.
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyW(leaf, _T("")));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, OpenAndClose(m_key, _T("Leaf")));
  // The key is gone, but its handle stays open until it is closed here.
  RegCloseKey(leaf);
}

TEST_F(RegistryApi, RootsAreSeparate) {
  // The path is the same as the fixture's but under another root, so the Dword and Text that SetUp
  // wrote must not show up here.
  HKEY machine = Create(HKEY_LOCAL_MACHINE, _T("Software\\Test"));
  EXPECT_TRUE(ValueNames(machine).empty());
  RegCloseKey(machine);
  // Both other roots have this path by now, so finding it here would mean that the roots share
  // their keys.
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, OpenAndClose(HKEY_CLASSES_ROOT, _T("Software\\Test")));
}

}  // namespace

namespace {

// Does without the fixture on purpose: SetUp creates Software\Test and with it Software, which
// would hide whether a registry that nobody has written to already has the key.
TEST(RegistryFresh, HasTheSoftwareKeys) {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, _T("software"), 0, KEY_READ, &key));
  RegCloseKey(key);
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, _T("Software"), 0, KEY_READ, &key));
  RegCloseKey(key);
}

}  // namespace
