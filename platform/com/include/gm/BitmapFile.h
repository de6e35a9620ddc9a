// The header of a Windows bitmap file (.bmp), read for OLE pictures: the pixel size
// and the place of the pixels, checked against the file's length.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace gm::com {

struct BitmapFileInfo {
  int32_t width = 0;
  int32_t height = 0;  // always positive; topDown tells the row order
  bool topDown = false;
  uint16_t bitCount = 0;
  uint32_t compression = 0;
  uint32_t pixelOffset = 0;
};

// False with the reason when the bytes are not a bitmap file whose pixels lie
// within them (uncompressed and bit-field bitmaps of 1 to 32 bits per pixel).
bool ReadBitmapFile(const uint8_t* data, size_t size, BitmapFileInfo& info, std::string& error);

}  // namespace gm::com
