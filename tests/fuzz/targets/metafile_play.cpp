// Metafiles as GDI plays them into a 32-bit DIB section (the reader and cairo's
// painting), and the metafile writer: the input's first byte chooses. Raw bytes are
// played as a metafile's bits; otherwise the bytes are drawing steps for the writer,
// whose metafile must read back whole and play.
#include "FuzzTarget.h"

#include <gm/WindowsMetafile.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

void Play(const std::string& bits) {
  HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(bits.size()), reinterpret_cast<const BYTE*>(bits.data()));
  if (!metafile) return;
  HDC dc = CreateCompatibleDC(nullptr);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetViewportExtEx(dc, 64, 48, nullptr);
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, 64, 48, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  PlayMetaFile(dc, metafile);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  DeleteMetaFile(metafile);
}

// Drawing steps: a byte chooses the step, the next ones are its numbers.
std::string Written(const uint8_t* data, size_t size) {
  size_t at = 0;
  auto number = [&]() -> int {
    if (at + 2 > size) return 0;
    const int value = static_cast<int16_t>(data[at] | (data[at + 1] << 8));
    at += 2;
    return value;
  };
  gm::wmf::CMetafileWriter out;
  out.SetMapMode(MM_ANISOTROPIC);
  out.SetWindowExt(1000, 800);
  while (at < size) {
    const uint8_t step = data[at++];
    switch (step % 12) {
      case 0: out.Select(number() & 15); break;
      case 1: out.NewPen(number() & 7, number(), static_cast<uint32_t>(number())); break;
      case 2: out.NewBrush(number() & 3, static_cast<uint32_t>(number()), number() & 7); break;
      case 3: out.NewFont(number(), number(), 400, false, false, step & 16 ? u"MS Gothic" : u"Arial"); break;
      case 4: out.Delete(number() & 15); break;
      case 5: out.Rectangle(number(), number(), number(), number()); break;
      case 6: out.Ellipse(number(), number(), number(), number()); break;
      case 7: out.Pie(number(), number(), number(), number(), number(), number(), number(), number()); break;
      case 8: out.Arc(number(), number(), number(), number(), number(), number(), number(), number()); break;
      case 9: {
        std::vector<std::pair<int, int>> points(static_cast<size_t>(number() & 31));
        for (auto& point : points) point = {number(), number()};
        step & 16 ? out.Polygon(points) : out.Polyline(points);
        break;
      }
      case 10: out.Text(number(), number(), step & 16 ? u"\u65e5\u672c" : u"Caf\u00e9"); break;
      default: out.RoundRect(number(), number(), number(), number(), number(), number()); break;
    }
  }
  return out.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] & 1) {
    Play(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
  }
  const std::string bits = Written(data + 1, size - 1);
  gm::wmf::Picture picture;
  std::string error;
  if (!gm::wmf::ReadMetafile(reinterpret_cast<const unsigned char*>(bits.data()), bits.size(), picture, error)) {
    std::fprintf(stderr, "a written metafile does not read back: %s\n", error.c_str());
    std::abort();
  }
  Play(bits);
  return 0;
}

void gmfuzz::MakeSeeds(Seeds& seeds) {
  // Steps: a pen, a brush, select both, a rectangle, a pie, a text.
  const unsigned char steps[] = {0,    1, 0, 0, 0x10, 0, 0xFF, 0, 2, 0, 0, 0xFF, 0, 0, 0, 0,    0, 0, 0, 1, 0,
                                 5, 0x10, 0, 0x10, 0, 0, 2, 0, 1, 7, 0, 0, 0, 0, 0xE8, 3, 0x20, 3, 0, 0, 0, 0, 0xE8,
                                 3, 0,    0, 10,   0x64, 0, 0x64, 0};
  seeds.Add("written.steps", std::string(reinterpret_cast<const char*>(steps), sizeof steps));
  gm::wmf::CMetafileWriter out;
  out.SetMapMode(MM_ANISOTROPIC);
  out.SetWindowExt(100, 100);
  out.Select(out.NewBrush(0, 0xFF));
  out.Ellipse(0, 0, 100, 100);
  out.Text(10, 10, u"Hi");
  std::string played(1, '\x01');
  played += out.Bytes();
  seeds.Add("played.wmf", played);
}
