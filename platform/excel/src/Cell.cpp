/*
 * Translates between Excel's error codes and their texts by scanning one table in both directions,
 * so a row added there serves both lookups.
 */
#include <gm/xl/Cell.h>
#include <gm/xl/Constants.h>

namespace gm::xl {
namespace {

struct ErrorName {
  int32_t code;
  const char16_t* text;
};
constexpr ErrorName kErrors[] = {{xlErrNull, u"#NULL!"},   {xlErrDiv0, u"#DIV/0!"},  {xlErrValue, u"#VALUE!"},
                                 {xlErrRef, u"#REF!"},     {xlErrName, u"#NAME?"},   {xlErrNum, u"#NUM!"},
                                 {xlErrNA, u"#N/A"},       {xlErrGettingData, u"#GETTING_DATA"},
                                 {2045, u"#SPILL!"},       {2046, u"#CONNECT!"},     {2047, u"#BLOCKED!"},
                                 {2048, u"#UNKNOWN!"},     {2049, u"#FIELD!"},       {2050, u"#CALC!"}};

}  // namespace

// The match is exact and case-sensitive: "#N/A" finds its code, "#n/a" gives 0, which stands for
// no error text.
int32_t ErrorCodeOf(std::u16string_view text) {
  for (const auto& error : kErrors)
    if (text == error.text) return error.code;
  return 0;
}

// A code outside the table gives an empty string.
std::u16string ErrorTextOf(int32_t code) {
  for (const auto& error : kErrors)
    if (code == error.code) return error.text;
  return {};
}

}  // namespace gm::xl
