// The pixel size of an image file, read from its header.
#pragma once
#include <acadstrc.h>

#include <cstddef>
#include <string>

namespace gm::cad {

// PNG (IHDR), JPEG (the first start-of-frame marker), GIF (logical screen) and BMP (info
// or core header). eFileNotFound, or eInvalidImageFile for anything unreadable.
Acad::ErrorStatus ReadImageSize(const std::string& path, int& width, int& height);
// The same from the file's bytes (all of them, or at least up to a JPEG's frame).
Acad::ErrorStatus ReadImageSize(const unsigned char* data, size_t size, int& width, int& height);

}  // namespace gm::cad
