// The option store as the add-in reads it: every value set to what no reader takes
// by default, written with the registry API, reaches the add-in's readers. The
// plug-in's test program reads the same table of values.
#include <gm/Utf.h>
#include <gmtest/Fixture.h>
#include <gtest/gtest.h>

#include "AddinKeys.h"
#include "OptionCases.h"

namespace {

using namespace OptionNames;
using optioncases::kCases;
using optioncases::OptionCase;

TEST(AddinOptionStore, TheAddInsReadersSeeEveryValue) {
  SetAddinRegistryRoot();
  ASSERT_TRUE(optioncases::StoreAll());
  // The add-in reads the command state the plug-in left, and from it the table's key.
  const LPCTSTR pszTable = TableOptionsKey(GetDword(kFuncState));
  for (const OptionCase& c : kCases) {
    const std::string name = gm::ToUtf8(c.pOption->name);
    if (c.pOption->type == Type::kDword)
      EXPECT_EQ(c.nValue, GetDword(*c.pOption, pszTable)) << name;
    else if (c.pOption->type == Type::kReal)
      EXPECT_DOUBLE_EQ(_wtof(c.pszText), GetReal(*c.pOption, pszTable)) << name;
    else
      EXPECT_EQ(CString(c.pszText), GetText(*c.pOption, pszTable)) << name;
  }
}

}  // namespace
