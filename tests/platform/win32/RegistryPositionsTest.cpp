// Enumeration by position: RegEnumValueW and RegEnumKeyExW give the entry at any index,
// in registry order and in key order, however the indexes are asked and whatever was
// added or removed in between.
#include "RegistryTestUtil.h"

#include <algorithm>
#include <random>

using namespace regtest;

namespace {

bool KeyOrder(const std::u16string& a, const std::u16string& b) {
  auto upper = [](std::u16string s) {
    for (char16_t& c : s) c = towupper16(c);
    return s;
  };
  return upper(a) < upper(b);
}

std::u16string ValueAt(HKEY key, DWORD index, LONG& rc) {
  WCHAR name[64];
  DWORD size = 64;
  rc = RegEnumValueW(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
  return rc == ERROR_SUCCESS ? std::u16string(name, size) : std::u16string();
}

std::u16string SubkeyAt(HKEY key, DWORD index, LONG& rc) {
  WCHAR name[64];
  DWORD size = 64;
  rc = RegEnumKeyExW(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
  return rc == ERROR_SUCCESS ? std::u16string(name, size) : std::u16string();
}

std::u16string Name(const char* prefix, unsigned n) {
  std::string text = prefix + std::to_string(n);
  return std::u16string(text.begin(), text.end());
}

// Steps of one kind at random, checked against a plain model of both lists: positions
// asked one after another, backwards, at random, at the ends, between additions and
// removals anywhere.
TEST(RegistryPositions, EveryIndexGivesTheEntryAtItsPlace) {
  HKEY key = Create(HKEY_CURRENT_USER, _T("Software\\Positions"));
  std::vector<std::u16string> values, subkeys;
  std::mt19937 random(44);
  unsigned made = 0;
  auto pick = [&](size_t count) { return static_cast<DWORD>(random() % (count + 1)); };
  DWORD lastValue = 0, lastSubkey = 0;
  for (int step = 0; step < 6000; ++step) {
    const unsigned kind = random() % 10;
    LONG rc = 0;
    if (kind == 0) {
      const std::u16string name = Name(random() % 2 ? "v" : "V", made++);
      ASSERT_EQ(ERROR_SUCCESS, SetDword(key, name.c_str(), made));
      values.push_back(name);
    } else if (kind == 1 && !values.empty()) {
      const size_t at = random() % values.size();
      ASSERT_EQ(ERROR_SUCCESS, RegDeleteValueW(key, values[at].c_str()));
      values.erase(values.begin() + static_cast<std::ptrdiff_t>(at));
    } else if (kind == 2) {
      const std::u16string name = Name(random() % 2 ? "k" : "K", made++);
      RegCloseKey(Create(key, name.c_str()));
      subkeys.insert(std::upper_bound(subkeys.begin(), subkeys.end(), name, KeyOrder), name);
    } else if (kind == 3 && !subkeys.empty()) {
      const size_t at = random() % subkeys.size();
      ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyW(key, subkeys[at].c_str()));
      subkeys.erase(subkeys.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
      // The next, the previous, the same, the first, the last or any index.
      const DWORD choices[] = {lastValue + 1, lastValue ? lastValue - 1 : 0, lastValue, 0,
                               static_cast<DWORD>(values.size()), pick(values.size())};
      lastValue = choices[random() % 6];
      const std::u16string value = ValueAt(key, lastValue, rc);
      if (lastValue < values.size()) {
        ASSERT_EQ(ERROR_SUCCESS, rc) << "value " << lastValue << " at step " << step;
        ASSERT_TRUE(values[lastValue] == value) << "value " << lastValue << " at step " << step;
      } else {
        ASSERT_EQ(ERROR_NO_MORE_ITEMS, rc) << "value " << lastValue << " at step " << step;
      }
      const DWORD subkeyChoices[] = {lastSubkey + 1, lastSubkey ? lastSubkey - 1 : 0, lastSubkey, 0,
                                     static_cast<DWORD>(subkeys.size()), pick(subkeys.size())};
      lastSubkey = subkeyChoices[random() % 6];
      const std::u16string subkey = SubkeyAt(key, lastSubkey, rc);
      if (lastSubkey < subkeys.size()) {
        ASSERT_EQ(ERROR_SUCCESS, rc) << "subkey " << lastSubkey << " at step " << step;
        ASSERT_TRUE(subkeys[lastSubkey] == subkey) << "subkey " << lastSubkey << " at step " << step;
      } else {
        ASSERT_EQ(ERROR_NO_MORE_ITEMS, rc) << "subkey " << lastSubkey << " at step " << step;
      }
    }
  }
  EXPECT_TRUE(values == ValueNames(key));
  EXPECT_TRUE(subkeys == SubkeyNames(key));
  RegCloseKey(key);
}

}  // namespace
