/*
 * Checks text measuring, font listing, object lifetimes, rounding and icon drawing of the GDI
 * layer against fixed numbers or against a second font that must give the same result. Extent and
 * Enumerate each obtain a device context, do one job and give it back, so the tests can compare
 * font names in one line. Enumerate hands the address of its vector through the LPARAM to Collect,
 * which adds one entry per reported font. Drawing is checked through the paint log of the device
 * context, which is taken after each draw. Throughout, a font is selected out before it is
 * deleted, and a context is released or deleted according to how it was obtained.
 */
#include <gm/ModuleResources.h>
#include <gm/PaintLog.h>
#include <gm/TextMeasure.h>
#include <gm/Utf.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One reported font. The names are copied into strings, so an entry stays valid after the
// callback's structures are gone.
struct Enumerated {
  std::u16string face;
  std::u16string style;
  BYTE charset;
  BYTE pitchAndFamily;
  DWORD type;
};

// Font callback that stores what it is given. The param must be the address of a vector of
// Enumerated that lives until the enumeration returns.
int CALLBACK Collect(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM param) {
  // The LOGFONTW is the first member of an ENUMLOGFONTEXW, so the cast reaches the style name
  // behind it.
  const auto* full = reinterpret_cast<const ENUMLOGFONTEXW*>(lf);
  reinterpret_cast<std::vector<Enumerated>*>(param)->push_back(
      {lf->lfFaceName, full->elfStyle, lf->lfCharSet, lf->lfPitchAndFamily, type});
  // A nonzero result asks for the next font; 0 would end the listing.
  return 1;
}

// An empty face lists all families and a name limits the listing to that one. DEFAULT_CHARSET sets
// no limit on the character set.
std::vector<Enumerated> Enumerate(const char16_t* face, BYTE charset) {
  HDC dc = GetDC(nullptr);
  LOGFONTW lf{};
  lf.lfCharSet = charset;
  // The face has to fit LF_FACESIZE characters with its terminator.
  wcscpy_s(lf.lfFaceName, LF_FACESIZE, face);
  std::vector<Enumerated> found;
  EnumFontFamiliesExW(dc, &lf, Collect, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

// Measures text in pixels. A negative height is the em size and not the cell height: -15 is 11
// points at 96 dpi, 11 * 96 / 72 = 14.67 rounded.
SIZE Extent(const char16_t* face, LONG height, const std::u16string& text) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  EXPECT_TRUE(GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size));
  // The old font goes back first, because DeleteObject refuses a font that is still selected.
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  return size;
}

}  // namespace

// Widths are cut to whole pixels, not rounded up. Arial at 10 points is 13.33 pixels per em at 96
// dpi, and a digit of 1139/2048 em is then 7.41 pixels wide, which gives 7.
TEST(Gdi, MaximumDigitWidthIsTruncatedAsExcelDoes) {
  struct Case {
    const char16_t* family;
    double size;
    int pixels;
  } cases[] = {{u"Calibri", 11, 7}, {u"Arial", 10, 7}, {u"Calibri", 20, 13}, {u"Cambria", 11, 7}};
  for (const Case& c : cases) EXPECT_EQ(gm::MaxDigitWidthPixels(c.family, c.size), c.pixels) << gm::ToUtf8(c.family);
}

TEST(Gdi, WindowsFamiliesMeasureAsTheirMetricCompatibleSubstitutes) {
  const std::u16string text = u"Gridmere 0123, Wq!";
  // Each pair is a Windows name and the installed font that stands in for it. The last one is a
  // Japanese name in full-width letters and katakana, which must lead to the same font as "MS
  // PGothic". The test needs the fonts of the second column on the machine.
  struct Case {
    const char16_t* windows;
    const char16_t* installed;
  } cases[] = {{u"Arial", u"Liberation Sans"},        {u"Times New Roman", u"Liberation Serif"},
               {u"Courier New", u"Liberation Mono"},  {u"Calibri", u"Carlito"},
               {u"Cambria", u"Caladea"},              {u"MS Gothic", u"IPAGothic"},
               {u"MS PGothic", u"IPAPGothic"},        {u"MS Mincho", u"IPAMincho"},
               {u"MS PMincho", u"IPAPMincho"},        {u"\uff2d\uff33 \uff30\u30b4\u30b7\u30c3\u30af", u"IPAPGothic"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(gm::ToUtf8(c.windows));
    EXPECT_TRUE(gm::IsFontAvailable(c.windows));
    // Both ways of measuring are compared, the one in points and, below, the one through a device
    // context, so a substitution missing from either shows up.
    EXPECT_DOUBLE_EQ(gm::MeasureTextWidthPoints(c.windows, 11, false, false, text),
                     gm::MeasureTextWidthPoints(c.installed, 11, false, false, text));
    EXPECT_EQ(Extent(c.windows, -15, text).cx, Extent(c.installed, -15, text).cx);
  }
  // Liberation Sans digits are 1139/2048 em: ten of them at 10 points.
  EXPECT_NEAR(gm::MeasureTextWidthPoints(u"Arial", 10, false, false, u"0123456789"), 10 * 10 * 1139 / 2048.0, 1e-9);
  // Bold text comes out wider only if the bold flag really reaches the choice of font.
  EXPECT_GT(gm::MeasureTextWidthPoints(u"Arial", 10, true, false, u"Bold"),
            gm::MeasureTextWidthPoints(u"Arial", 10, false, false, u"Bold"));
}

TEST(Gdi, JapaneseTextInALatinFontIsMeasuredWithAFontThatHasIt) {
  // Calibri has no kana: the width comes from a Japanese font, a full em per character.
  double width = gm::MeasureTextWidthPoints(u"Calibri", 10, false, false, u"\u3042\u3044");
  // Two characters of one em at 10 points make 20 points, with half a point of tolerance.
  EXPECT_NEAR(width, 20.0, 0.5);
}

TEST(Gdi, UnknownFontIsMeasuredAsArialAndTraced) {
  // The trace is written only for the first measurement: the variable is set before it and removed
  // before Arial is measured for comparison.
  setenv("GRIDMERE_TRACE", "1", 1);
  testing::internal::CaptureStderr();
  double unknown = gm::MeasureTextWidthPoints(u"No Such Font Gm", 12, false, false, u"Hello");
  std::string trace = testing::internal::GetCapturedStderr();
  unsetenv("GRIDMERE_TRACE");
  EXPECT_DOUBLE_EQ(unknown, gm::MeasureTextWidthPoints(u"Arial", 12, false, false, u"Hello"));
  EXPECT_NE(trace.find("'No Such Font Gm' is not installed"), std::string::npos) << trace;
  EXPECT_FALSE(gm::IsFontAvailable(u"No Such Font Gm"));
  EXPECT_EQ(Extent(u"No Such Font Gm", -16, u"Hello").cx, Extent(u"Arial", -16, u"Hello").cx);
  // Substitution applies to measuring only. The enumeration doesn't pretend that an unknown name
  // exists, so a caller can still find out that the font is missing.
  EXPECT_TRUE(Enumerate(u"No Such Font Gm", DEFAULT_CHARSET).empty());
}

TEST(Gdi, EnumerationReportsCharacterSetAndPitchAsWindowsDoes) {
  struct Case {
    const char16_t* face;
    BYTE charset;
    BYTE pitchAndFamily;
  } cases[] = {{u"Arial", ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS},
               {u"Times New Roman", ANSI_CHARSET, VARIABLE_PITCH | FF_ROMAN},
               {u"Courier New", ANSI_CHARSET, FIXED_PITCH | FF_MODERN},
               {u"Calibri", ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS},
               {u"MS Gothic", SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN},
               {u"MS Mincho", SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(gm::ToUtf8(c.face));
    auto fonts = Enumerate(c.face, DEFAULT_CHARSET);
    // Stops here on an empty list, since the checks below read the first entry.
    ASSERT_FALSE(fonts.empty());
    // The name reported is the Windows name that was asked for, not that of the substitute.
    EXPECT_EQ(fonts[0].face, c.face);
    EXPECT_EQ(fonts[0].charset, c.charset);
    EXPECT_EQ(fonts[0].pitchAndFamily, c.pitchAndFamily);
    EXPECT_EQ(fonts[0].type, DWORD{TRUETYPE_FONTTYPE});
  }
  // A Japanese font is also a Western one.
  auto gothic = Enumerate(u"MS Gothic", ANSI_CHARSET);
  ASSERT_FALSE(gothic.empty());
  // The same font was reported as SHIFTJIS_CHARSET above, without a limit. Asked for ANSI_CHARSET
  // it must answer with that one.
  EXPECT_EQ(gothic[0].charset, ANSI_CHARSET);
}

TEST(Gdi, EnumerationOfAllFamiliesListsEachNameOnce) {
  auto all = Enumerate(u"", DEFAULT_CHARSET);
  // Counts the entries for one well-known family. A family listed once per style or per character
  // set would give more than 1.
  int arial = 0;
  for (const auto& font : all)
    if (font.face == u"Arial") {
      ++arial;
      EXPECT_EQ(font.charset, ANSI_CHARSET);
      EXPECT_EQ(font.style, u"Regular");
    }
  EXPECT_EQ(arial, 1);
  auto japanese = Enumerate(u"", SHIFTJIS_CHARSET);
  ASSERT_FALSE(japanese.empty());
  // A requested character set works as a filter, and each entry left carries that set.
  for (const auto& font : japanese) EXPECT_EQ(font.charset, SHIFTJIS_CHARSET);
}

TEST(Gdi, EnumerationStopsWhenTheCallbackReturnsZero) {
  HDC dc = GetDC(nullptr);
  LOGFONTW lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  int calls = 0;
  // The lambda captures nothing, as it has to convert to a plain function pointer, so the counter
  // travels through the LPARAM. It returns 0 on the second call, which ends the listing and
  // becomes the result of the whole call. At least two fonts have to be listed for that.
  int result = EnumFontFamiliesExW(
      dc, &lf, [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM p) { return ++*reinterpret_cast<int*>(p) == 2 ? 0 : 1; },
      reinterpret_cast<LPARAM>(&calls), 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(calls, 2);
  ReleaseDC(nullptr, dc);
}

TEST(Gdi, TextMetricsDescribeTheSelectedFont) {
  HDC dc = GetDC(nullptr);
  // The sizes below depend on 96 dpi.
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  struct Case {
    const char16_t* face;
    bool variable;
  } cases[] = {{u"Arial", true}, {u"Courier New", false}};
  for (const Case& c : cases) {
    // MulDiv(10, 96, 72) is 13.33 rounded to 13, and the minus sign makes it the em height. That
    // is the 13 in the checks below.
    HFONT font = CreateFontW(-MulDiv(10, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_BOLD, 1, 0, 0, DEFAULT_CHARSET,
                             0, 0, 0, 0, c.face);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(dc, &tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GE(tm.tmHeight, 13);
    // The internal leading is what the cell height has beyond the em size.
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 13);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_EQ(tm.tmItalic, 1);
    EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
    // The bit is set for a variable pitch.
    EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) != 0, c.variable);
    EXPECT_NE(tm.tmPitchAndFamily & TMPF_TRUETYPE, 0);
    SelectObject(dc, old);
    DeleteObject(font);
  }
  ReleaseDC(nullptr, dc);
}

TEST(Gdi, ObjectsFollowTheirLifetimeRules) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
  // SelectObject returns the object it replaces, and for a new memory context that is the system
  // font.
  HGDIOBJ stock = SelectObject(dc, font);
  EXPECT_EQ(stock, GetStockObject(SYSTEM_FONT));
  // The order matters from here on: the font can't be deleted while selected, selecting the stock
  // font frees it, and once deleted its handle is no longer accepted.
  EXPECT_FALSE(DeleteObject(font)) << "a selected font stays";
  EXPECT_EQ(SelectObject(dc, stock), font);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_EQ(SelectObject(dc, font), nullptr) << "a deleted font is refused";
  // Deleting a stock object reports success but leaves it usable.
  EXPECT_TRUE(DeleteObject(GetStockObject(DEFAULT_GUI_FONT)));
  EXPECT_NE(GetStockObject(DEFAULT_GUI_FONT), nullptr);
  SIZE size{};
  // An empty text is valid and has width 0, while a negative length is an error.
  EXPECT_TRUE(GetTextExtentPoint32W(dc, u"", 0, &size));
  EXPECT_EQ(size.cx, 0);
  EXPECT_FALSE(GetTextExtentPoint32W(dc, u"x", -1, &size));
  EXPECT_EQ(ReleaseDC(nullptr, dc), 0) << "a memory context is deleted, not released";
  EXPECT_TRUE(DeleteDC(dc));
  // The second deletion fails, so a dead handle is recognised and not used again.
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_FALSE(GetTextExtentPoint32W(dc, u"x", 1, &size));
  HDC window = GetDC(nullptr);
  // The reverse of the rule for memory contexts: one from GetDC is not deleted but released, and
  // it is still valid after the refused DeleteDC.
  EXPECT_FALSE(DeleteDC(window));
  EXPECT_EQ(ReleaseDC(nullptr, window), 1);
}

// Halves move away from zero: 5 * 1 / 2 = 2.5 gives 3, and -2.5 gives -3. A divisor of 0 or a
// result beyond 32 bits gives -1, as with 0x40000000 * 4 / 2. The last case has a product too
// large for 32 bits but a quotient that fits, so the product needs a wider type.
TEST(Gdi, MulDivRoundsHalfAwayFromZero) {
  struct Case {
    int a, b, c, result;
  } cases[] = {{10, 96, 72, 13},  {11, 96, 72, 15},          {-11, 96, 72, -15},     {5, 1, 2, 3},
               {-5, 1, 2, -3},    {5, 1, -2, -3},            {7, 3, 0, -1},          {0x40000000, 4, 1, -1},
               {0x40000000, 4, 2, -1}, {2147483647, 2, 2, 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Gdi, IconsAreDrawnAtTheGivenTheirOwnOrTheDefaultSize) {
  // A group of one image 24 pixels wide and 256 high (a height byte of 0), and a cursor.
  static const BYTE kIconGroup[] = {0, 0, 1, 0, 1, 0, 24, 0, 0, 0, 1, 0, 32, 0, 40, 0, 0, 0, 1, 0};
  static const BYTE kCursorGroup[] = {0, 0, 2, 0, 1, 0, 32, 0, 64, 0, 1, 0, 1, 0, 40, 0, 0, 0, 2, 0};
  static const gm::res::ResourceEntry kEntries[] = {
      {RT_GROUP_ICON, u"TESTICON", 0x0409, kIconGroup, sizeof kIconGroup},
      {RT_GROUP_CURSOR, u"TESTCURSOR", 0x0409, kCursorGroup, sizeof kCursorGroup},
  };
  // A named object, so the registration lasts until the end of the test; a temporary would be gone
  // after this statement.
  const gm::res::ModuleRegistration resources(kEntries, std::size(kEntries));
  // The lower-case name must find "TESTICON", so the case of resource names doesn't matter. A
  // cursor's name, in contrast, is not found as an icon.
  const HICON hIcon = LoadIconW(nullptr, u"testicon");
  ASSERT_NE(nullptr, hIcon);
  EXPECT_EQ(nullptr, LoadIconW(nullptr, u"TESTCURSOR"));
  EXPECT_EQ(nullptr, LoadIconW(nullptr, MAKEINTRESOURCEW(32512))) << "no system icons";

  struct Case {
    int cx, cy;
    UINT flags;
    RECT drawn;
  };
  const int cxDefault = GetSystemMetrics(SM_CXICON), cyDefault = GetSystemMetrics(SM_CYICON);
  // Drawn at (3, 4): a given size of 16 ends at 19 and 20, a size of 0 takes the image's own 24 by
  // 256 and ends at 27 and 260, and 0 with DI_DEFAULTSIZE takes the system icon size.
  const Case cases[] = {{16, 16, DI_NORMAL, {3, 4, 19, 20}},
                        {0, 0, DI_NORMAL, {3, 4, 27, 260}},
                        {0, 0, DI_NORMAL | DI_DEFAULTSIZE, {3, 4, 3 + cxDefault, 4 + cyDefault}}};
  HDC dc = CreateCompatibleDC(nullptr);
  for (const Case& c : cases) {
    EXPECT_TRUE(DrawIconEx(dc, 3, 4, hIcon, c.cx, c.cy, 0, nullptr, c.flags));
    // Taking the log also empties it, which is why each round expects exactly one entry.
    const std::vector<gm::PaintOp> log = gm::TakePaintLog(dc);
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ(gm::PaintOp::kIcon, log[0].kind);
    EXPECT_EQ(hIcon, log[0].icon);
    EXPECT_EQ(c.drawn.left, log[0].rect.left);
    EXPECT_EQ(c.drawn.top, log[0].rect.top);
    EXPECT_EQ(c.drawn.right, log[0].rect.right) << c.cx << " " << c.flags;
    EXPECT_EQ(c.drawn.bottom, log[0].rect.bottom) << c.cy << " " << c.flags;
  }
  const auto hCursor = reinterpret_cast<HICON>(LoadCursorW(nullptr, u"TESTCURSOR"));
  ASSERT_NE(nullptr, hCursor);
  EXPECT_FALSE(DrawIconEx(dc, 0, 0, hCursor, 0, 0, 0, nullptr, DI_NORMAL)) << "a cursor is not an icon";
  EXPECT_FALSE(DrawIconEx(dc, 0, 0, reinterpret_cast<HICON>(0x1234), 0, 0, 0, nullptr, DI_NORMAL));
  // Neither refused draw, with a cursor or with a made-up handle, may leave an entry.
  EXPECT_TRUE(gm::TakePaintLog(dc).empty());
  DeleteDC(dc);
}
