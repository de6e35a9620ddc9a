/*
 * Finds the width and height of a PNG, GIF, BMP or JPEG by recognising its leading bytes. The path
 * overload loads the file and passes its bytes to the buffer overload, which reads fixed header
 * offsets, except for JPEG, where segments must be walked. Results gather in locals and reach the
 * caller's variables after the range check, so a failed call leaves those unchanged.
 */
#include "ImageFileInfo.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace gm::cad {

namespace {

uint32_t Be32(const unsigned char* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
uint16_t Be16(const unsigned char* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Bytes are widened to unsigned before shifting, so a top byte of 0x80 or more cannot overflow a
// signed int.
int32_t Le32(const unsigned char* p) {
  return static_cast<int32_t>(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

// Walks the segments after the start-of-image marker to the first start-of-frame.
bool ReadJpegSize(const unsigned char* data, size_t size, int& width, int& height) {
  size_t i = 2;
  for (;;) {
    while (i < size && data[i] != 0xFF) ++i;  // tolerate fill bytes between segments
    while (i < size && data[i] == 0xFF) ++i;
    if (i >= size) return false;
    const int marker = data[i++];
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;  // no length
    if (marker == 0xD9 || marker == 0xDA) return false;  // end of image or scan before any frame
    // Here i is at most size, so the subtraction cannot wrap.
    if (size - i < 2) return false;
    const size_t length = Be16(data + i);
    if (length < 2) return false;
    // C4, C8 and CC lie in the frame range but are not frames: Huffman tables, a reserved code and
    // arithmetic conditioning.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // From i come length (2 bytes), precision (1), height (2) and width (2), hence offsets 3 and
      // 5 and the seven bytes needed.
      if (length < 8 || size - i < 7) return false;
      height = Be16(data + i + 3);
      width = Be16(data + i + 5);
      return true;
    }
    if (size - i < length) return false;
    // The length counts its own two bytes, so this lands just past the segment.
    i += length;
  }
}

}  // namespace

Acad::ErrorStatus ReadImageSize(const unsigned char* h, size_t n, int& width, int& height) {
  int w = 0, ht = 0;
  if (!h) return Acad::eInvalidImageFile;
  if (n >= 24 && std::memcmp(h, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp(h + 12, "IHDR", 4) == 0) {
    w = static_cast<int>(Be32(h + 16));
    ht = static_cast<int>(Be32(h + 20));
  } else if (n >= 10 && (std::memcmp(h, "GIF87a", 6) == 0 || std::memcmp(h, "GIF89a", 6) == 0)) {
    w = Le16(h + 6);
    ht = Le16(h + 8);
  } else if (n >= 26 && h[0] == 'B' && h[1] == 'M') {
    // The header size selects the layout: 12 has 16-bit sizes, 40 and up signed 32-bit ones.
    // Others leave both sizes zero, which the final check rejects.
    const int32_t headerSize = Le32(h + 14);
    if (headerSize == 12) {
      w = Le16(h + 18);
      ht = Le16(h + 20);
    } else if (headerSize >= 40) {
      w = Le32(h + 18);
      const int32_t raw = Le32(h + 22);
      // Negative: stored top-down. The smallest value has no positive counterpart.
      ht = raw == INT32_MIN ? 0 : raw < 0 ? -raw : raw;
    }
  } else if (n >= 3 && h[0] == 0xFF && h[1] == 0xD8 && h[2] == 0xFF) {
    if (!ReadJpegSize(h, n, w, ht)) return Acad::eInvalidImageFile;
  } else {
    return Acad::eInvalidImageFile;
  }
  if (w <= 0 || ht <= 0 || w > 1000000 || ht > 1000000) return Acad::eInvalidImageFile;
  width = w;
  height = ht;
  return Acad::eOk;
}

Acad::ErrorStatus ReadImageSize(const std::string& path, int& width, int& height) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return errno == ENOENT ? Acad::eFileNotFound : Acad::eFileAccessErr;
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return Acad::eFileAccessErr;
  return ReadImageSize(bytes.data(), bytes.size(), width, height);
}

}  // namespace gm::cad
