/*
 * DecodeImage picks a decoder from the leading bytes of the data, and that decoder either returns
 * a cairo surface the caller must destroy or returns null and sets the error text. The PNG path
 * lets cairo pull bytes through a callback, while the JPEG and bitmap paths allocate through
 * NewSurface and write packed RGB words row by row. JPEG decoding is split over two functions,
 * because libjpeg reports failure by jumping out of the inner one and the outer one then cleans
 * up. No state outlives a call.
 */
#include "PlotImages.h"

#include <gm/BitmapFile.h>

#include <jpeglib.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

namespace gm::cad::plot {
namespace {

// This is 67,108,864 pixels, such as 8192 by 8192, which take 256 MiB at four bytes each.
constexpr int64_t kMaxPixels = int64_t{1} << 26;

// A surface of the size, or null when it is too large or cairo refuses it.
cairo_surface_t* NewSurface(int64_t width, int64_t height, cairo_format_t format, std::string& error) {
  // The product is taken in 64 bits, so two large 32-bit sizes cannot wrap. Passing the test also
  // bounds each side by 2^26, which makes the casts to int below lossless.
  if (width <= 0 || height <= 0 || width * height > kMaxPixels) {
    error = "the image has no pixels or too many";
    return nullptr;
  }
  cairo_surface_t* surface = cairo_image_surface_create(format, static_cast<int>(width), static_cast<int>(height));
  // Cairo reports failure through an error surface rather than a null pointer, so the status has
  // to be asked, and the error surface is released like any other.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    error = "no memory for the image";
    return nullptr;
  }
  return surface;
}

// A read cursor over borrowed memory. ReadBytes keeps at no greater than size, so size - at cannot
// wrap below zero.
struct Bytes {
  const unsigned char* data;
  size_t size;
  size_t at = 0;
};

cairo_status_t ReadBytes(void* closure, unsigned char* out, unsigned int length) {
  Bytes& bytes = *static_cast<Bytes*>(closure);
  // Comparing with what remains avoids the overflow that at + length could have. A short read
  // fails as a whole and leaves the cursor where it was.
  if (length > bytes.size - bytes.at) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, bytes.data + bytes.at, length);
  bytes.at += length;
  return CAIRO_STATUS_SUCCESS;
}

cairo_surface_t* DecodePng(const unsigned char* data, size_t size, std::string& error) {
  Bytes bytes{data, size};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadBytes, &bytes);
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) return surface;
  cairo_surface_destroy(surface);
  error = "the PNG file cannot be read";
  return nullptr;
}

// The top byte is widened to unsigned before its shift, since a value of 0x80 or more shifted by
// 24 would not fit a signed int.
uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// The value of the mask's bits in 0..255.
uint32_t MaskedChannel(uint32_t pixel, uint32_t mask) {
  // Without this return the loop below would find no set bit to stop at.
  if (!mask) return 0;
  int shift = 0;
  while (!(mask >> shift & 1)) ++shift;
  const uint32_t top = mask >> shift;
  // Adding top / 2 rounds to nearest. For mask 0x7C00, top is 31, and a field of 16 gives (4080 +
  // 15) / 31 = 132. The product needs 64 bits because a wide mask times 255 overflows 32.
  return static_cast<uint32_t>((static_cast<uint64_t>(pixel >> shift & top) * 255 + top / 2) / top);
}

cairo_surface_t* DecodeBitmap(const unsigned char* data, size_t size, std::string& error) {
  gm::com::BitmapFileInfo info;
  if (!gm::com::ReadBitmapFile(data, size, info, error)) return nullptr;
  const uint32_t headerSize = Le32(data + 14);
  const bool core = headerSize == 12;
  // Bit fields follow an info header of 40 bytes; larger headers hold them inside.
  uint32_t masks[3] = {0xFF0000, 0xFF00, 0xFF};
  if (info.bitCount == 16) masks[0] = 0x7C00, masks[1] = 0x3E0, masks[2] = 0x1F;
  if (info.compression == 3) {
    if (size < 14u + 40u + 12u) {
      error = "the bitmap's bit fields are cut off";
      return nullptr;
    }
    for (int i = 0; i < 3; ++i) masks[i] = Le32(data + 14 + 40 + 4 * i);
  }
  std::vector<uint32_t> palette;
  if (info.bitCount <= 8) {
    const size_t entry = core ? 3 : 4;
    uint32_t count = core ? 0 : Le32(data + 46);
    // Zero stands for the full palette, and a larger count is cut to what the index can address:
    // 16 entries at 4 bits per pixel.
    if (count == 0 || count > (1u << info.bitCount)) count = 1u << info.bitCount;
    const size_t at = 14 + size_t{headerSize} + (info.compression == 3 && headerSize == 40 ? 12 : 0);
    // The bound on size ends the palette early in a short file; pixels whose index has no entry
    // come out black below.
    for (uint32_t i = 0; i < count && at + (i + 1) * entry <= size; ++i) {
      const unsigned char* p = data + at + i * entry;
      palette.push_back(0xFF000000u | p[2] << 16 | p[1] << 8 | p[0]);
    }
  }
  cairo_surface_t* surface = NewSurface(info.width, info.height, CAIRO_FORMAT_RGB24, error);
  if (!surface) return nullptr;
  cairo_surface_flush(surface);
  unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4 gives
  // 16 bytes.
  const size_t rowBytes = (static_cast<size_t>(info.width) * info.bitCount + 31) / 32 * 4;
  for (int32_t row = 0; row < info.height; ++row) {
    const size_t source = info.pixelOffset + rowBytes * static_cast<size_t>(info.topDown ? row : info.height - 1 - row);
    auto* out = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(stride) * row);
    for (int32_t x = 0; x < info.width; ++x) {
      const unsigned char* p = data + source + static_cast<size_t>(x) * info.bitCount / 8;
      uint32_t rgb = 0;
      switch (info.bitCount) {
        case 24: rgb = p[2] << 16 | p[1] << 8 | p[0]; break;
        case 32:
        case 16: {
          const uint32_t value = info.bitCount == 32 ? Le32(p) : static_cast<uint32_t>(p[0] | p[1] << 8);
          rgb = MaskedChannel(value, masks[0]) << 16 | MaskedChannel(value, masks[1]) << 8 | MaskedChannel(value, masks[2]);
          break;
        }
        default: {
          // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 3 starts in
          // byte 1 with 4 bits before it, so the shift is 0 and the low half is taken.
          const int bitsBefore = x * info.bitCount % 8;
          const uint32_t index = (p[0] >> (8 - info.bitCount - bitsBefore)) & ((1u << info.bitCount) - 1);
          rgb = index < palette.size() ? palette[index] & 0xFFFFFF : 0;
        }
      }
      out[x] = rgb;
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

// The manager must stay the first member: libjpeg keeps a pointer to it, and JpegFail casts that
// pointer back to the whole struct.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return. The message is formatted before the jump,
// while the decoder still holds the error's details.
void JpegFail(j_common_ptr info) {
  auto* failure = reinterpret_cast<JpegError*>(info->err);
  info->err->format_message(info, failure->message);
  std::longjmp(failure->jump, 1);
}

void JpegQuiet(j_common_ptr, int) {}

// The decoder's state lives in plain structs only: a failure jumps back over this frame.
bool DecodeJpegInto(const unsigned char* data, size_t size, jpeg_decompress_struct& decoder, JpegError& failure,
                    cairo_surface_t*& surface, std::string& error) {
  // A failure in any libjpeg call below arrives here a second time with a nonzero value. The
  // surface is the caller's variable, so the caller can still release it after the jump.
  if (setjmp(failure.jump)) return false;
  jpeg_create_decompress(&decoder);
  jpeg_mem_src(&decoder, data, static_cast<unsigned long>(size));
  jpeg_read_header(&decoder, TRUE);
  // The output colour space has to be set after the header is read, which chooses a default, and
  // before decompression starts.
  decoder.out_color_space = JCS_RGB;
  jpeg_start_decompress(&decoder);
  surface = NewSurface(decoder.output_width, decoder.output_height, CAIRO_FORMAT_RGB24, error);
  if (!surface || decoder.output_components != 3) return false;
  cairo_surface_flush(surface);
  unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // The decoder's own pool holds the row: it is freed with the decoder, also after a jump.
  JSAMPARRAY rows = (*decoder.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&decoder), JPOOL_IMAGE,
                                                 decoder.output_width * 3, 1);
  while (decoder.output_scanline < decoder.output_height) {
    const JDIMENSION line = decoder.output_scanline;
    if (jpeg_read_scanlines(&decoder, rows, 1) != 1) break;
    auto* out = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(stride) * line);
    const JSAMPLE* in = rows[0];
    for (JDIMENSION x = 0; x < decoder.output_width; ++x) out[x] = in[3 * x] << 16 | in[3 * x + 1] << 8 | in[3 * x + 2];
  }
  cairo_surface_mark_dirty(surface);
  jpeg_finish_decompress(&decoder);
  return true;
}

cairo_surface_t* DecodeJpeg(const unsigned char* data, size_t size, std::string& error) {
  jpeg_decompress_struct decoder{};
  JpegError failure{};
  // jpeg_std_error fills in the whole manager, so the two handlers are replaced after it. All this
  // must precede the creation of the decoder, which can already fail.
  decoder.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = JpegFail;
  failure.manager.emit_message = JpegQuiet;
  cairo_surface_t* surface = nullptr;
  const bool ok = DecodeJpegInto(data, size, decoder, failure, surface, error);
  jpeg_destroy_decompress(&decoder);
  if (ok) return surface;
  if (surface) cairo_surface_destroy(surface);
  // A reason from NewSurface is kept; only an empty error takes libjpeg's message.
  if (error.empty()) error = failure.message[0] ? std::string("the JPEG file cannot be read: ") + failure.message
                                                : "the JPEG file cannot be read";
  return nullptr;
}

}  // namespace

cairo_surface_t* DecodeImage(const unsigned char* data, size_t size, std::string& error) {
  // DecodeJpeg looks at whether the error is empty, so text left from an earlier call would hide
  // the real reason.
  error.clear();
  if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) return DecodePng(data, size, error);
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return DecodeJpeg(data, size, error);
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return DecodeBitmap(data, size, error);
  error = size >= 3 && std::memcmp(data, "GIF", 3) == 0 ? "GIF pictures are not plotted" : "not a PNG, JPEG or bitmap file";
  return nullptr;
}

}  // namespace gm::cad::plot
