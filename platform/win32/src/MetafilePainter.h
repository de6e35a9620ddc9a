// Painting a played metafile's geometry into 32-bit pixels (0x00RRGGBB) with cairo.
#pragma once
#include <gm/WindowsMetafile.h>

#include <cstdint>

namespace gm::win {

// The picture's inches are 96 pixels each, from the bitmap's top-left corner. Rows run
// bottom-up unless topDown. False when cairo cannot draw on the pixels.
bool PaintPicture(const gm::wmf::Picture& picture, uint32_t* pixels, int width, int height, bool topDown);

}  // namespace gm::win
