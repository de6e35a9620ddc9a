/*
 * Checks that CXlsRecordText::Write fits a text into a fixed UTF-16 array, leaves room for the
 * closing zero and keeps surrogate pairs whole.
 */
#include "XlsRecords.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(XlsRecordText, WriteCutsAtACharacterBoundaryAndZeroFills) {
  struct Case {
    const char* what;
    const WCHAR* text;
    std::u16string field;  // the characters written before the zeros
  } cases[] = {
      {"fits", u"Arial", u"Arial"},
      {"exactly the capacity less one", u"ABCDE", u"ABCDE"},
      {"cut", u"ABCDEFG", u"ABCDE"},
      {"a pair that fits whole", u"ABC\U0001F600", u"ABC\U0001F600"},
      {"a pair at the cut goes whole", u"ABCD\U0001F600X", u"ABCD"},
      {"a pair before the cut stays", u"ABC\U0001F600DE", u"ABC\U0001F600"},
      {"nothing", nullptr, u""},
  };
  for (const Case& c : cases) {
    WCHAR field[6];
    // Marks units that Write fails to touch: a field holding "ABCD" must end in two zeros, with no
    // '#' left.
    std::fill(std::begin(field), std::end(field), u'#');
    CXlsRecordText::Write(field, c.text);
    EXPECT_EQ(std::u16string(field), c.field) << c.what;
    for (size_t i = c.field.size(); i < std::size(field); ++i) EXPECT_EQ(field[i], 0) << c.what << " at " << i;
  }
}

}  // namespace
