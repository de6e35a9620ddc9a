// The pixel size of an image file, read from its header.
#pragma once
#include <acadstrc.h>

#include <string>

namespace gm::cad {

// PNG (IHDR), JPEG (the first start-of-frame marker), GIF (logical screen) and BMP (info
// or core header). eFileNotFound, or eInvalidImageFile for anything unreadable.
Acad::ErrorStatus ReadImageSize(const std::string& path, int& width, int& height);

}  // namespace gm::cad
