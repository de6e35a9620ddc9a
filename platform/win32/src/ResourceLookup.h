#pragma once
#include <cstddef>

namespace gm::res {

// The bytes left from address to the end of the registered resource that holds it;
// 0 when no registered resource holds it.
size_t BytesLeftInResource(const void* address);

}  // namespace gm::res
