// Selection filters (the result-buffer lists of acedSSGet): entity type (0, or
// RTDXF0) and layer (8) by wild-card pattern, colour number (62), extended-data
// applications (-3 followed by 1001 patterns: the entity must carry data of every
// pattern), and the logical groups of -4: "<AND" ... "AND>", "<OR" ... "OR>",
// "<XOR" two "XOR>", "<NOT" one "NOT>". Names are compared without regard to case.
#pragma once
#include <adsdef.h>
#include <dbmain.h>

#include <string>
#include <vector>

namespace gm::cad {

class SelectionFilter {
 public:
  // False, with the reason, for a list this host cannot apply (an unbalanced or
  // unknown -4 group, a group code it does not filter on).
  bool Parse(const resbuf* pList, std::string& error);
  bool Matches(const AcDbEntity* pEntity) const;

 private:
  struct Node {
    enum class Kind { kAll, kAny, kNot, kOneOf, kType, kLayer, kColor, kXData } kind = Kind::kAll;
    std::vector<std::u16string> patterns;
    int number = 0;
    std::vector<Node> children;
  };
  static bool Evaluate(const Node& node, const AcDbEntity* pEntity);
  Node m_root;
};

}  // namespace gm::cad
