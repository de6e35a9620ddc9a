// A resolved colour: what Excel reports as Color (0x00BBGGRR) and whether it is the
// automatic (system) colour.
#pragma once
#include <cstdint>

namespace gm::xl {

struct CColor {
  bool automatic = true;
  uint32_t rgb = 0;      // 0x00BBGGRR, also for an automatic colour (the system colour it stands for)
  int16_t indexed = -1;  // the palette index the file gave, else -1
  bool operator==(const CColor&) const = default;
};

}  // namespace gm::xl
