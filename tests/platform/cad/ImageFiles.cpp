#include "ImageFiles.h"

#include <cstdint>

namespace cadtest {

namespace {

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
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

void Chunk(std::string& png, const char* type, const std::string& data) {
  Be32(png, static_cast<uint32_t>(data.size()));
  const std::string typed = std::string(type, 4) + data;
  png += typed;
  Be32(png, Crc32(typed));
}

}  // namespace

std::string TinyPng(int width, int height) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  Be32(ihdr, static_cast<uint32_t>(width));
  Be32(ihdr, static_cast<uint32_t>(height));
  ihdr += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, no interlace
  Chunk(png, "IHDR", ihdr);
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < width; ++x) raw += static_cast<char>((x * 37 + y * 91) & 0xFF);
  }
  // zlib stream of one stored block (the rows are small).
  std::string z = "\x78\x01";
  z += '\x01';
  Le16(z, static_cast<uint32_t>(raw.size()));
  Le16(z, static_cast<uint32_t>(~raw.size() & 0xFFFF));
  z += raw;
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

std::string GifHeader(int width, int height) {
  std::string gif = "GIF89a";
  Le16(gif, static_cast<uint32_t>(width));
  Le16(gif, static_cast<uint32_t>(height));
  gif += std::string("\x00\x00\x00", 3);
  return gif;
}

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
  jpg += static_cast<char>(height >> 8);
  jpg += static_cast<char>(height & 0xFF);
  jpg += static_cast<char>(width >> 8);
  jpg += static_cast<char>(width & 0xFF);
  jpg += std::string(9, '\x01');
  return jpg;
}

}  // namespace cadtest
