// Raster image files as the plot draws them: PNG, JPEG and Windows bitmaps (1 to 32 bits
// per pixel, uncompressed or bit fields) decoded into cairo image surfaces.
#pragma once
#include <cairo.h>

#include <cstddef>
#include <string>

namespace gm::cad::plot {

// A new surface (the caller destroys it) from the file's bytes; null with the reason
// when they are not an image of those kinds or hold more than 2^26 pixels.
cairo_surface_t* DecodeImage(const unsigned char* data, size_t size, std::string& error);

}  // namespace gm::cad::plot
