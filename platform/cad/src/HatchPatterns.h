// The host's predefined hatch patterns, in the units of the pattern file (inches).
#pragma once
#include <string_view>
#include <vector>

namespace gm::cad {

struct PatternLineDef {
  double angle;  // degrees
  double baseX, baseY;
  double offsetAlong, offsetAcross;  // in the line's own direction
  std::vector<double> dashes;
};

// The lines of a predefined pattern (empty for SOLID); null for an unknown name.
const std::vector<PatternLineDef>* FindPredefinedPattern(std::u16string_view name);

}  // namespace gm::cad
