// Picture files (PNG, JPEG, bitmaps) decoded into pixels, as the plot draws raster images.
#include "FuzzTarget.h"

#include "ImageFiles.h"
#include "PlotImages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  // A null surface means the bytes did not decode, a normal outcome here; a returned one is owned
  // by this call and must be destroyed, or memory grows with each input.
  if (cairo_surface_t* surface = gm::cad::plot::DecodeImage(data, size, error)) cairo_surface_destroy(surface);
  return 0;
}

void gmfuzz::MakeSeeds(Seeds& seeds) {
  seeds.Add("solid.png", cadtest::SolidPng(5, 3, 0x3366CC));
  seeds.Add("grey.png", cadtest::TinyPng(3, 2));
  seeds.Add("one-bit.bmp", cadtest::SolidBmp(9, 2, 1, 0xFF0000, false));
  seeds.Add("palette.bmp", cadtest::SolidBmp(5, 3, 8, 0x00FF00, true));
  // Five 24-bit pixels fill 15 bytes, which BMP pads to 16, so the decoder has to skip row
  // padding.
  seeds.Add("rgb.bmp", cadtest::SolidBmp(5, 3, 24, 0x0000FF, false));
  seeds.Add("rgbx.bmp", cadtest::SolidBmp(5, 3, 32, 0x123456, true));
  seeds.Add("solid.jpg", cadtest::SolidJpeg(9, 9, 0x808080));
}
