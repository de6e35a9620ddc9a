// COleDataObject over the clipboard: formats in their order, data as the caller's copy.
#include <afxole.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The block holds the bytes without a terminating zero, so "GIF89a" takes six. The clipboard needs
// movable memory, and owns the block once SetClipboardData accepts it.
HGLOBAL Block(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// Takes the length from the block's size, not from a terminator, and leaves the block with its
// owner.
std::string BytesOf(HGLOBAL block) {
  std::string bytes(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
  GlobalUnlock(block);
  return bytes;
}

TEST(OleDataObject, EnumeratesTheClipboardAndHandsOutCopies) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.lpszClassName = u"GmOleDataTest";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, u"GmOleDataTest", u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  const UINT gif = RegisterClipboardFormatW(u"GIF"), png = RegisterClipboardFormatW(u"PNG");
  ASSERT_TRUE(OpenClipboard(window));
  EmptyClipboard();
  SetClipboardData(gif, Block("GIF89a"));
  SetClipboardData(png, Block("\x89PNG"));
  CloseClipboard();

  COleDataObject data;
  // The test has closed the clipboard by now; as the end of this test shows, data cannot be read
  // while a window holds it open.
  ASSERT_TRUE(data.AttachClipboard());
  data.BeginEnumFormats();
  FORMATETC format{};
  std::string order;
  while (data.GetNextFormat(&format)) {
    char16_t name[16] = {};
    GetClipboardFormatNameW(format.cfFormat, name, 16);
    // Narrowing each character is enough here because both registered names are ASCII.
    for (char16_t* c = name; *c; ++c) order += static_cast<char>(*c);
    order += ' ';
  }
  EXPECT_EQ(order, "GIF PNG ");
  EXPECT_TRUE(data.IsDataAvailable(static_cast<CLIPFORMAT>(png)));
  EXPECT_FALSE(data.IsDataAvailable(CF_METAFILEPICT));
  HGLOBAL copy = data.GetGlobalData(static_cast<CLIPFORMAT>(png));
  ASSERT_TRUE(copy);
  EXPECT_EQ(BytesOf(copy), "\x89PNG");
  EXPECT_EQ(GlobalFree(copy), nullptr) << "the copy is the caller's";
  EXPECT_EQ(data.GetGlobalData(CF_TEXT), nullptr);

  // The clipboard held open by another window cannot be read.
  ASSERT_TRUE(OpenClipboard(window));
  // The PNG data is still there, so the null comes from the open clipboard and not from a lacking
  // format.
  EXPECT_EQ(data.GetGlobalData(static_cast<CLIPFORMAT>(png)), nullptr);
  EmptyClipboard();
  CloseClipboard();
  DestroyWindow(window);
}

}  // namespace
