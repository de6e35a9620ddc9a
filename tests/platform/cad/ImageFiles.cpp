/*
 * Builds small image files as byte strings in memory, without touching the disk. The field helpers
 * append to a string in the byte order a format needs: most significant byte first for PNG, least
 * significant first for BMP and GIF. Both PNG builders make rows that start with a filter byte and
 * hand them to one function that adds the signature, chunks and checksums. The full-colour JPEG
 * comes from libjpeg, while the header builders stop after the size fields and carry no pixels,
 * enough for a reader that wants just the dimensions.
 */
#include "ImageFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
// After <cstdio>: the library's header uses FILE.
#include <jpeglib.h>

namespace cadtest {

namespace {

// Bitwise CRC-32 in reflected form. PNG requires the start value of all ones and the final
// inversion.
uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    // Subtracting the low bit from 0 gives a mask of all ones or all zeros, so the polynomial is
    // applied just when a 1 is shifted out.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void Be32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void Le16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

void Le32(std::string& out, uint32_t v) {
  Le16(out, v & 0xFFFF);
  Le16(out, v >> 16);
}

// The length counts the data alone, while the CRC covers type and data. The type must have four
// characters; empty data is fine, as IEND shows.
void Chunk(std::string& png, const char* type, const std::string& data) {
  Be32(png, static_cast<uint32_t>(data.size()));
  const std::string typed = std::string(type, 4) + data;
  png += typed;
  Be32(png, Crc32(typed));
}

// A PNG of 8-bit samples (colour type 0 grey or 2 RGB) from its filtered rows.
std::string Png(int width, int height, char colourType, const std::string& raw) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  Be32(ihdr, static_cast<uint32_t>(width));
  Be32(ihdr, static_cast<uint32_t>(height));
  ihdr += '\x08';
  ihdr += colourType;
  // The explicit length keeps the zero bytes, which would otherwise end the literal at once.
  ihdr += std::string("\x00\x00\x00", 3);  // no interlace
  Chunk(png, "IHDR", ihdr);
  // zlib stream of one stored block (the rows are small).
  std::string z = "\x78\x01";
  // Marks the last block, stored uncompressed. Its length field has 16 bits, so the rows may not
  // exceed 65535 bytes. TinyPng(7, 5) gives 5 * (1 + 7) = 40 bytes, followed by the complement
  // 65495.
  z += '\x01';
  Le16(z, static_cast<uint32_t>(raw.size()));
  Le16(z, static_cast<uint32_t>(~raw.size() & 0xFFFF));
  z += raw;
  // Adler-32 of the uncompressed rows. It is stored big-endian, unlike the block length before it.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Be32(z, (b << 16) | a);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", "");
  return png;
}

}  // namespace

std::string TinyPng(int width, int height) {
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < width; ++x) raw += static_cast<char>((x * 37 + y * 91) & 0xFF);
  }
  return Png(width, height, 0, raw);
}

std::string SolidPng(int width, int height, uint32_t rgb) {
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw += '\0';
    for (int x = 0; x < width; ++x) raw += {static_cast<char>(rgb >> 16), static_cast<char>(rgb >> 8), static_cast<char>(rgb)};
  }
  return Png(width, height, 2, raw);
}

std::string SolidBmp(int width, int height, int bits, uint32_t rgb, bool topDown) {
  const uint32_t colours = bits <= 8 ? 2 : 0;
  const uint32_t offset = 54 + 4 * colours;
  // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits give (72 + 31) / 32 * 4 = 12
  // bytes for 9 bytes of colour.
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * bits + 31) / 32 * 4;
  std::string bmp = "BM";
  Le32(bmp, offset + rowBytes * static_cast<uint32_t>(height));
  Le32(bmp, 0);
  Le32(bmp, offset);
  Le32(bmp, 40);
  Le32(bmp, static_cast<uint32_t>(width));
  // A negative height marks rows stored from the top down. With one colour the pixel bytes are the
  // same either way.
  Le32(bmp, static_cast<uint32_t>(topDown ? -height : height));
  Le16(bmp, 1);
  Le16(bmp, static_cast<uint32_t>(bits));
  Le32(bmp, 0);
  Le32(bmp, rowBytes * static_cast<uint32_t>(height));
  Le32(bmp, 2835);
  Le32(bmp, 2835);
  Le32(bmp, colours);
  Le32(bmp, 0);
  if (colours) {
    Le32(bmp, 0);    // entry 0: black
    Le32(bmp, rgb);  // entry 1, stored blue, green, red, 0
  }
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      if (bits == 24 || bits == 32) row += {static_cast<char>(rgb), static_cast<char>(rgb >> 8), static_cast<char>(rgb >> 16)};
      if (bits == 32) row += '\0';
      if (bits == 8) row += '\x01';
    }
    // The leftmost pixel is the highest bit, and a partial last byte sets just its used bits:
    // width 10 gives 0xFF, then 0xC0.
    if (bits == 1)
      for (int x = 0; x < width; x += 8) row += static_cast<char>(0xFF << (8 - std::min(8, width - x)));
    row.resize(rowBytes, '\0');
    bmp += row;
  }
  return bmp;
}

std::string SolidJpeg(int width, int height, uint32_t rgb) {
  jpeg_compress_struct encoder{};
  jpeg_error_mgr errors{};
  // The error handler must be in place before the encoder is created, because creation can already
  // report errors.
  encoder.err = jpeg_std_error(&errors);
  jpeg_create_compress(&encoder);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer libjpeg allocates the output itself. The caller owns it and frees it once
  // the bytes are copied.
  jpeg_mem_dest(&encoder, &buffer, &size);
  encoder.image_width = static_cast<JDIMENSION>(width);
  encoder.image_height = static_cast<JDIMENSION>(height);
  encoder.input_components = 3;
  encoder.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set first; the quality follows, or
  // the defaults would replace it.
  jpeg_set_defaults(&encoder);
  jpeg_set_quality(&encoder, 95, TRUE);
  jpeg_start_compress(&encoder, TRUE);
  std::string row;
  for (int x = 0; x < width; ++x) row += {static_cast<char>(rgb >> 16), static_cast<char>(rgb >> 8), static_cast<char>(rgb)};
  // Writing a row advances next_scanline, which ends the loop; the same row serves for the whole
  // image.
  while (encoder.next_scanline < encoder.image_height) {
    JSAMPROW rows[1] = {reinterpret_cast<JSAMPLE*>(row.data())};
    jpeg_write_scanlines(&encoder, rows, 1);
  }
  jpeg_finish_compress(&encoder);
  jpeg_destroy_compress(&encoder);
  std::string jpeg(reinterpret_cast<const char*>(buffer), size);
  free(buffer);
  return jpeg;
}

std::string GifHeader(int width, int height) {
  std::string gif = "GIF89a";
  Le16(gif, static_cast<uint32_t>(width));
  Le16(gif, static_cast<uint32_t>(height));
  gif += std::string("\x00\x00\x00", 3);
  return gif;
}

// The height is stored unchanged unless topDown is set, so INT32_MIN can be written with topDown
// false; negating it would overflow.
std::string BmpHeader(int width, int height, bool topDown) {
  std::string bmp = "BM";
  Le32(bmp, 54);
  Le32(bmp, 0);
  Le32(bmp, 54);
  Le32(bmp, 40);
  Le32(bmp, static_cast<uint32_t>(width));
  Le32(bmp, static_cast<uint32_t>(topDown ? -height : height));
  Le16(bmp, 1);
  Le16(bmp, 24);
  bmp += std::string(24, '\0');
  return bmp;
}

std::string JpegHeader(int width, int height) {
  std::string jpg = "\xFF\xD8";
  jpg += "\xFF\xE0";  // APP0 of 16 bytes
  jpg += std::string("\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 16);
  jpg += "\xFF\xC0";  // baseline frame
  jpg += std::string("\x00\x11\x08", 3);
  // A JPEG frame holds the height before the width, high byte first: 768 is 03 00.
  jpg += static_cast<char>(height >> 8);
  jpg += static_cast<char>(height & 0xFF);
  jpg += static_cast<char>(width >> 8);
  jpg += static_cast<char>(width & 0xFF);
  jpg += std::string(9, '\x01');
  return jpg;
}

}  // namespace cadtest
