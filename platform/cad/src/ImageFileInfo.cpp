#include "ImageFileInfo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace gm::cad {

namespace {

uint32_t Be32(const unsigned char* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
uint16_t Be16(const unsigned char* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
int32_t Le32(const unsigned char* p) {
  return static_cast<int32_t>(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

bool ReadJpegSize(std::ifstream& in, int& width, int& height) {
  unsigned char b[9];
  in.seekg(2);
  for (;;) {
    int c = in.get();
    while (c != EOF && c != 0xFF) c = in.get();  // tolerate fill bytes between segments
    while (c == 0xFF) c = in.get();
    if (c == EOF) return false;
    const int marker = c;
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;  // no length
    if (marker == 0xD9 || marker == 0xDA) return false;  // end of image or scan before any frame
    if (!in.read(reinterpret_cast<char*>(b), 2)) return false;
    const int length = Be16(b);
    if (length < 2) return false;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 8 || !in.read(reinterpret_cast<char*>(b), 5)) return false;
      height = Be16(b + 1);
      width = Be16(b + 3);
      return true;
    }
    in.seekg(length - 2, std::ios::cur);
    if (!in) return false;
  }
}

}  // namespace

Acad::ErrorStatus ReadImageSize(const std::string& path, int& width, int& height) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return errno == ENOENT ? Acad::eFileNotFound : Acad::eFileAccessErr;
  unsigned char h[32] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  const std::streamsize n = in.gcount();
  in.clear();
  int w = 0, ht = 0;
  if (n >= 24 && std::memcmp(h, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp(h + 12, "IHDR", 4) == 0) {
    w = static_cast<int>(Be32(h + 16));
    ht = static_cast<int>(Be32(h + 20));
  } else if (n >= 10 && (std::memcmp(h, "GIF87a", 6) == 0 || std::memcmp(h, "GIF89a", 6) == 0)) {
    w = Le16(h + 6);
    ht = Le16(h + 8);
  } else if (n >= 26 && h[0] == 'B' && h[1] == 'M') {
    const int32_t headerSize = Le32(h + 14);
    if (headerSize == 12) {
      w = Le16(h + 18);
      ht = Le16(h + 20);
    } else if (headerSize >= 40) {
      w = Le32(h + 18);
      const int32_t raw = Le32(h + 22);
      ht = raw < 0 ? -raw : raw;  // negative: stored top-down
    }
  } else if (n >= 3 && h[0] == 0xFF && h[1] == 0xD8 && h[2] == 0xFF) {
    if (!ReadJpegSize(in, w, ht)) return Acad::eInvalidImageFile;
  } else {
    return Acad::eInvalidImageFile;
  }
  if (w <= 0 || ht <= 0 || w > 1000000 || ht > 1000000) return Acad::eInvalidImageFile;
  width = w;
  height = ht;
  return Acad::eOk;
}

}  // namespace gm::cad
