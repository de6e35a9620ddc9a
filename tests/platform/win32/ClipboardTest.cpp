// The clipboard, global memory blocks, and metafiles: written, copied to files,
// and played into a 32-bit DIB section.
#include <gm/NativePath.h>
#include <gm/Utf.h>
#include <gm/WindowsMetafile.h>
#include <gmtest/Fixture.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Gives the clipboard tests a window of no size to open and own the clipboard with. The class
// stays registered after the first call, so the result of a repeated RegisterClassW is ignored.
HWND MakeWindow(const char16_t* caption) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.lpszClassName = u"GmClipboardTest";
  RegisterClassW(&windowClass);
  return CreateWindowExW(0, u"GmClipboardTest", caption, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

// Makes a movable block of exactly the given bytes, with no terminating zero. The caller owns it
// until SetClipboardData accepts it.
HGLOBAL Block(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// Gives each test a window of its own and leaves the clipboard empty for the next one.
class Clipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    m_window = MakeWindow(u"owner");
    ASSERT_TRUE(m_window);
  }
  void TearDown() override {
    // Empties before the window is destroyed, so that the blocks a test left behind are freed
    // while their owner still exists.
    if (OpenClipboard(m_window)) {
      EmptyClipboard();
      CloseClipboard();
    }
    DestroyWindow(m_window);
  }
  HWND m_window = nullptr;
};

TEST(GlobalMemory, BlocksKeepTheirBytesUntilFreed) {
  // GHND asks for movable, zeroed memory, so the handle is not a pointer and has to be locked to
  // reach the bytes.
  HGLOBAL block = GlobalAlloc(GHND, 5);
  ASSERT_TRUE(block);
  EXPECT_EQ(GlobalSize(block), 5u);
  auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes[4], 0) << "zeroed";
  bytes[0] = 42;
  // GlobalUnlock returns FALSE both on failure and when the lock count falls to zero; only
  // NO_ERROR from GetLastError tells the second case.
  EXPECT_FALSE(GlobalUnlock(block)) << "the last unlock";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  EXPECT_EQ(static_cast<unsigned char*>(GlobalLock(block))[0], 42);
  GlobalUnlock(block);
  EXPECT_EQ(GlobalFree(block), nullptr);
  // GlobalFree reports success with null and failure by giving the handle back.
  EXPECT_EQ(GlobalFree(block), block) << "a freed block is no block";
  EXPECT_EQ(GlobalSize(block), 0u);
  EXPECT_EQ(GlobalLock(block), nullptr);
}

TEST_F(Clipboard, FormatsComeInTheOrderTheyWereSet) {
  const UINT png = RegisterClipboardFormatW(u"PNG");
  const UINT jfif = RegisterClipboardFormatW(u"JFIF");
  EXPECT_GE(png, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormatW(u"png"), png) << "names compare without case";
  EXPECT_NE(png, jfif);
  ASSERT_TRUE(OpenClipboard(m_window));
  // Emptying also makes the window that opened the clipboard its owner, which SetClipboardData
  // requires.
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardOwner(), m_window);
  // JFIF goes in first although PNG was registered first, so the enumeration below can only follow
  // the order of setting.
  EXPECT_TRUE(SetClipboardData(jfif, Block("jpeg")));
  EXPECT_TRUE(SetClipboardData(png, Block("png bytes")));
  // Zero starts the walk, each format leads to the one set after it, and zero ends it.
  EXPECT_EQ(EnumClipboardFormats(0), jfif);
  EXPECT_EQ(EnumClipboardFormats(jfif), png);
  EXPECT_EQ(EnumClipboardFormats(png), 0u);
  char16_t name[8];
  EXPECT_EQ(GetClipboardFormatNameW(png, name, 8), 3);
  EXPECT_EQ(std::u16string(name), u"PNG");
  HANDLE data = GetClipboardData(png);
  ASSERT_TRUE(data);
  EXPECT_EQ(GlobalSize(data), 9u);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_TRUE(IsClipboardFormatAvailable(png));
  EXPECT_EQ(GetClipboardData(png), nullptr) << "only while open";

  ASSERT_TRUE(OpenClipboard(m_window));
  EXPECT_TRUE(EmptyClipboard());
  // The old handle is kept only to show this; its block went with the clipboard's contents.
  EXPECT_EQ(GlobalSize(data), 0u) << "emptying frees what the clipboard owned";
  EXPECT_EQ(CountClipboardFormats(), 0);
  EXPECT_TRUE(CloseClipboard());
}

TEST_F(Clipboard, OnlyTheOwnerSetsDataAndOneWindowOpensIt) {
  HWND other = MakeWindow(u"other");
  ASSERT_TRUE(OpenClipboard(m_window));
  EXPECT_FALSE(OpenClipboard(other)) << "open by another window";
  EXPECT_FALSE(SetClipboardData(CF_TEXT, Block("x"))) << "not emptied, so not the owner";
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(EmptyClipboard());
  HGLOBAL text = Block("x");
  EXPECT_FALSE(SetClipboardData(CF_TEXT, text)) << "an opener without a window never owns the clipboard";
  // A refused block still belongs to the caller.
  GlobalFree(text);
  CloseClipboard();
  DestroyWindow(other);
}

// A metafile of 1000 x 500 logical units: a red rectangle over the left half of the
// top half and a text in the bottom right quarter.
std::string SampleMetafile() {
  gm::wmf::CMetafileWriter out;
  out.SetMapMode(MM_ANISOTROPIC);
  out.SetWindowOrg(0, 0);
  out.SetWindowExt(1000, 500);
  const int pen = out.NewPen(5, 0, 0);
  // Colours are 0x00BBGGRR here, so 0x0000FF is red; the DIB test below finds the same red as
  // 0xFF0000, since its pixels are 0x00RRGGBB.
  const int brush = out.NewBrush(0, 0x0000FF);
  out.Select(pen);
  out.Select(brush);
  out.Rectangle(0, 0, 500, 250);
  const int font = out.NewFont(-150, 0, 700, false, false, u"Arial");
  out.Select(font);
  out.SetTextColor(0x00FF00);
  out.Text(600, 300, u"Hi");
  // Records are played in order, so the objects may go only after the shapes and text that use
  // them.
  out.Delete(font);
  out.Delete(brush);
  out.Delete(pen);
  return out.Bytes();
}

TEST(Metafiles, AWrittenMetafileIsCopiedToAFileTheImportReads) {
  const std::string bits = SampleMetafile();
  HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(bits.size()), reinterpret_cast<const BYTE*>(bits.data()));
  ASSERT_TRUE(metafile);
  // A null buffer asks for the size alone.
  EXPECT_EQ(GetMetaFileBitsEx(metafile, 0, nullptr), bits.size());
  const std::u16string path = gm::FromUtf8(gmtest::ScratchFolder() + "/copy.wmf");
  HMETAFILE copy = CopyMetaFileW(metafile, path.c_str());
  ASSERT_TRUE(copy);
  std::ifstream file(gm::NativePath(path), std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Equal bytes also show that the copy puts no extra header in front of the metafile.
  EXPECT_EQ(written, bits);
  gm::wmf::Picture picture;
  std::string error;
  ASSERT_TRUE(gm::wmf::ReadMetafile(reinterpret_cast<const unsigned char*>(written.data()), written.size(), picture, error)) << error;
  ASSERT_EQ(picture.paths.size(), 1u);
  EXPECT_TRUE(picture.paths[0].filled);
  // The rectangle was drawn with the first pen of the sample, which must leave no outline.
  EXPECT_FALSE(picture.paths[0].stroked);
  ASSERT_EQ(picture.texts.size(), 1u);
  EXPECT_EQ(picture.texts[0].text, u"Hi");
  EXPECT_EQ(picture.texts[0].face, u"Arial");
  EXPECT_TRUE(DeleteMetaFile(copy));
  EXPECT_TRUE(DeleteMetaFile(metafile));
  EXPECT_FALSE(DeleteMetaFile(metafile));
  EXPECT_FALSE(CopyMetaFileW(metafile, nullptr)) << "a deleted metafile";
  const BYTE junk[20] = {};
  EXPECT_FALSE(SetMetaFileBitsEx(sizeof junk, junk)) << "no metafile header";
}

// 0x00RRGGBB of the pixel at (x, y) from the top of a bottom-up DIB.
uint32_t Pixel(const uint32_t* bits, int width, int height, int x, int y) {
  // The bottom row comes first in memory. For (100, 50) in a 400 x 200 picture the index is (200 -
  // 1 - 50) * 400 + 100 = 59700. Rows of 32-bit pixels need no padding, and the mask drops the
  // unused top byte.
  return bits[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)] & 0xFFFFFF;
}

TEST(Metafiles, PlayedIntoABottomUpDibSectionOnWhite) {
  const std::string bits = SampleMetafile();
  HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(bits.size()), reinterpret_cast<const BYTE*>(bits.data()));
  HDC display = CreateICW(u"DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_TRUE(display);
  EXPECT_FALSE(CreateICW(u"PRINTER", nullptr, nullptr, nullptr));
  HDC memory = CreateCompatibleDC(display);
  ASSERT_TRUE(memory);
  // The call returns the mode it replaces, and a new device context starts in MM_TEXT.
  EXPECT_EQ(SetMapMode(memory, MM_ANISOTROPIC), MM_TEXT);
  // With the metafile's own window of 1000 x 500 this viewport scales by 0.4, so the 500 x 250
  // rectangle covers 200 x 100 pixels.
  EXPECT_TRUE(SetViewportExtEx(memory, 400, 200, nullptr));
  BITMAPINFO info{};
  // A positive height makes the DIB bottom-up, which Pixel counts on.
  info.bmiHeader = BITMAPINFOHEADER{40, 400, 200, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  ASSERT_TRUE(bitmap && pixels);
  HGDIOBJ old = SelectObject(memory, bitmap);
  ASSERT_TRUE(old);
  HBRUSH white = CreateSolidBrush(0xFFFFFF);
  RECT all{0, 0, 400, 200};
  // The metafile paints only its rectangle and its text, so the white must be there before it is
  // played.
  EXPECT_TRUE(FillRect(memory, &all, white));
  EXPECT_EQ(SetBkMode(memory, TRANSPARENT), OPAQUE);
  EXPECT_TRUE(PlayMetaFile(memory, metafile));
  const auto* dib = static_cast<const uint32_t*>(pixels);
  EXPECT_EQ(Pixel(dib, 400, 200, 100, 50), 0xFF0000u) << "red, top left";
  EXPECT_EQ(Pixel(dib, 400, 200, 300, 50), 0xFFFFFFu) << "white, top right";
  EXPECT_EQ(Pixel(dib, 400, 200, 100, 150), 0xFFFFFFu) << "white, bottom left";
  // White pixels have green in them too, so those with any red are left out. The text starts at
  // (600, 300), which is pixel (240, 120) and so inside the quarter scanned.
  int green = 0;
  for (int y = 100; y < 200; ++y)
    for (int x = 200; x < 400; ++x) green += (Pixel(dib, 400, 200, x, y) & 0x00FF00) && !(Pixel(dib, 400, 200, x, y) & 0xFF0000);
  EXPECT_GT(green, 50) << "the text is drawn in green, bottom right";
  EXPECT_FALSE(DeleteObject(bitmap)) << "still selected";
  // Putting the first bitmap back releases the DIB section, which can then be deleted.
  SelectObject(memory, old);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteObject(white));
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_TRUE(DeleteDC(display));
  DeleteMetaFile(metafile);
}

TEST(Metafiles, DibSectionsOnlyOfWhatIsDrawn) {
  // The last case asks for 10,000,000,000 pixels of four bytes each.
  struct Case {
    const char* name;
    LONG width, height;
    WORD bits;
  } cases[] = {{"24 bits", 10, 10, 24}, {"no width", 0, 10, 32}, {"no height", 10, 0, 32}, {"too many pixels", 100000, 100000, 32}};
  for (const Case& c : cases) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, c.width, c.height, 1, c.bits, BI_RGB, 0, 0, 0, 0, 0};
    // Starts as a non-null value so that the check below proves the failing call cleared it.
    void* pixels = reinterpret_cast<void*>(1);
    EXPECT_FALSE(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0)) << c.name;
    EXPECT_EQ(pixels, nullptr) << c.name;
  }
}

}  // namespace
