// The keywords of acedInitGet: words separated by blanks, optionally followed by
// their global forms after an underscore ("Yes No _Yes No"). A keyword is matched
// without regard to case by its full text or by its abbreviation: its upper-case
// letters and digits; when those begin the keyword, any longer beginning of it too
// ("LType": LT, LTY, ..., LTYPE); a keyword written "LTYPE,LT" gives its abbreviation
// after the comma. A typed leading underscore matches the global forms.
#pragma once
#include <string>
#include <vector>

namespace gm::cad {

class KeywordList {
 public:
  // False for a list whose global forms do not pair up with the local ones.
  bool Parse(const std::u16string& list);
  bool Empty() const { return m_keywords.empty(); }
  // The keyword (its global form when the list has them) that the input names.
  bool Match(const std::u16string& input, std::u16string& keyword) const;

 private:
  struct Keyword {
    std::u16string local;
    std::u16string localAbbreviation;  // from the comma form, else empty
    std::u16string global;
  };
  static bool Names(const std::u16string& full, const std::u16string& explicitAbbreviation,
                    const std::u16string& input);
  std::vector<Keyword> m_keywords;
};

}  // namespace gm::cad
