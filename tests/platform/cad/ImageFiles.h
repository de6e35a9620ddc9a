// Small image files written by the tests: a real PNG, and headers of the other formats.
#pragma once
#include <string>

namespace cadtest {

// A complete, valid PNG of the size (8-bit grey, stored deflate blocks).
std::string TinyPng(int width, int height);
std::string GifHeader(int width, int height);
std::string BmpHeader(int width, int height, bool topDown);
// A JPEG start with an APP0 segment before its start-of-frame marker.
std::string JpegHeader(int width, int height);

}  // namespace cadtest
