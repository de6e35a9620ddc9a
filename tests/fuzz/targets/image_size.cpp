// Picture files' headers (PNG, JPEG, GIF, BMP), as raster image definitions read them
// for the pixel size.
#include "FuzzTarget.h"

#include "ImageFileInfo.h"
#include "ImageFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int width = 0, height = 0;
  gm::cad::ReadImageSize(data, size, width, height);
  return 0;
}

void gmfuzz::MakeSeeds(Seeds& seeds) {
  seeds.Add("tiny.png", cadtest::TinyPng(3, 2));
  seeds.Add("header.gif", cadtest::GifHeader(640, 480));
  seeds.Add("top-down.bmp", cadtest::BmpHeader(17, 9, true));
  seeds.Add("bottom-up.bmp", cadtest::BmpHeader(17, 9, false));
  seeds.Add("app0.jpg", cadtest::JpegHeader(1024, 768));
}
