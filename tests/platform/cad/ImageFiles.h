// Small image files written by the tests: a real PNG, and headers of the other formats.
#pragma once
#include <cstdint>
#include <string>

namespace cadtest {

// A complete, valid PNG of the size (8-bit grey, stored deflate blocks).
std::string TinyPng(int width, int height);
std::string GifHeader(int width, int height);
std::string BmpHeader(int width, int height, bool topDown);
// A JPEG start with an APP0 segment before its start-of-frame marker.
std::string JpegHeader(int width, int height);

// Whole images of one colour (0xRRGGBB): an 8-bit RGB PNG; a bitmap of 1, 8 (both with
// a palette whose entry 1 is the colour), 24 or 32 bits per pixel; a baseline JPEG
// written by libjpeg.
std::string SolidPng(int width, int height, uint32_t rgb);
std::string SolidBmp(int width, int height, int bits, uint32_t rgb, bool topDown);
std::string SolidJpeg(int width, int height, uint32_t rgb);

}  // namespace cadtest
