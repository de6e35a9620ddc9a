/*
 * Implements GDI objects in memory: one locked table owns every font, brush, bitmap, metafile and
 * device context, and handles are resolved through it. A device context starts with stock objects,
 * SelectObject swaps in others, and drawing calls then append to the context's paint log, with
 * fills and frames also written to the selected bitmap's pixels. TakePaintLog hands the log over,
 * and PaintControl uses it to capture what a window draws. Metafiles are kept as raw bits and
 * interpreted only when played. The table's mutex is not recursive, so code that holds it must not
 * call the public functions here that take it.
 */
#include "GdiObjects.h"

#include <gm/PaintLog.h>

#include <gm/ModuleResources.h>
#include <gm/NativePath.h>
#include <gm/SafeFileWrite.h>
#include <gm/WindowsMetafile.h>

#include "MetafilePainter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

enum class Kind { Font, WindowDC, MemoryDC, DisplayDC, Brush, Bitmap, Metafile };

// One record type serves every kind of object, and only the fields for its kind carry meaning. The
// handles inside a device context own nothing; the table owns the objects they name.
struct GdiObject {
  // Font is the default because CreateFontIndirectW and AddStock do not set the kind themselves.
  Kind kind = Kind::Font;
  bool stock = false;
  LOGFONTW font{};
  HGDIOBJ selected = nullptr;  // a device context's font
  // A device context's bitmap, brush and mapping.
  HGDIOBJ bitmap = nullptr;
  HGDIOBJ brush = nullptr;
  int mapMode = MM_TEXT;
  SIZE viewportExtent{1, 1};
  SIZE windowExtent{1, 1};
  int bkMode = OPAQUE;
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  // Grows with each logged drawing call until TakePaintLog empties it. PlayMetaFile paints pixels
  // without adding an entry.
  std::vector<gm::PaintOp> paintLog;
  // A brush's colour (hollow: no fill).
  COLORREF color = 0;
  bool hollow = false;
  // A DIB section: 32-bit pixels, rows bottom-up unless topDown.
  std::vector<uint32_t> pixels;
  // pixels holds exactly width * height values with no row padding, and is not resized after
  // creation.
  int width = 0, height = 0;
  bool topDown = false;
  // A metafile's bits.
  std::string bits;
};

// Handles are the objects' addresses, checked against the table before use, so a stale
// or foreign handle is refused instead of followed.
class ObjectTable {
 public:
  // The first call builds the table together with its stock objects; it lives until the process
  // ends.
  static ObjectTable& Instance() {
    static ObjectTable table;
    return table;
  }
  // The methods below do not take this lock themselves. The caller holds it for the lookup and for
  // as long as it uses the returned pointer, since another thread could otherwise delete the
  // object.
  std::mutex lock;

  // The kind must match as well as the address, so a brush handle passed where a font is expected
  // is treated as unknown. A null handle is simply not found.
  GdiObject* Find(const void* handle, Kind kind) {
    auto it = m_objects.find(handle);
    return (it != m_objects.end() && it->second->kind == kind) ? it->second.get() : nullptr;
  }
  GdiObject* FindDC(const void* handle) {
    for (Kind kind : {Kind::WindowDC, Kind::MemoryDC, Kind::DisplayDC})
      if (GdiObject* dc = Find(handle, kind)) return dc;
    return nullptr;
  }
  // The address is read before the move and serves as the key. The object itself sits on the heap,
  // so the handle stays valid when the map grows and rehashes.
  GdiObject* Add(std::unique_ptr<GdiObject> object) {
    GdiObject* raw = object.get();
    m_objects.emplace(raw, std::move(object));
    return raw;
  }
  void Remove(const void* handle) { m_objects.erase(handle); }
  // Walks the whole table, as objects keep no count of the contexts that use them. The kind test
  // comes first so that only device contexts are compared.
  bool IsSelected(const void* object) const {
    for (const auto& [handle, dc] : m_objects)
      if ((dc->kind == Kind::WindowDC || dc->kind == Kind::MemoryDC || dc->kind == Kind::DisplayDC) &&
          (dc->selected == object || dc->bitmap == object || dc->brush == object))
        return true;
    return false;
  }
  // Returns null for an index that is not a font, which lets GetStockObject go on to try the
  // brushes; the two sets of index values do not overlap.
  HGDIOBJ StockFont(int index) {
    if (index == SYSTEM_FONT) return m_systemFont;
    if (index == DEFAULT_GUI_FONT) return m_guiFont;
    return nullptr;
  }
  HGDIOBJ StockBrush(int index) {
    if (index == WHITE_BRUSH) return m_whiteBrush;
    if (index == BLACK_BRUSH) return m_blackBrush;
    if (index == NULL_BRUSH) return m_nullBrush;
    return nullptr;
  }
  HGDIOBJ StockBitmap() const { return m_stockBitmap; }

 private:
  // Runs inside the first Instance() call and uses Add directly, which needs no lock. These
  // objects must exist before NewDC runs, as it gives each new context a font, a brush and a
  // bitmap from here.
  ObjectTable() {
    m_systemFont = AddStock(16, FW_BOLD, u"System");
    m_guiFont = AddStock(-11, FW_NORMAL, u"MS Shell Dlg");
    m_whiteBrush = AddStockBrush(0xFFFFFF, false);
    m_blackBrush = AddStockBrush(0, false);
    m_nullBrush = AddStockBrush(0, true);
    auto bitmap = std::make_unique<GdiObject>();
    bitmap->kind = Kind::Bitmap;
    bitmap->stock = true;
    // One black pixel stands in until a real bitmap is selected, so a context's bitmap handle
    // always names something.
    bitmap->width = bitmap->height = 1;
    bitmap->pixels.assign(1, 0);
    m_stockBitmap = Add(std::move(bitmap));
  }
  GdiObject* AddStockBrush(COLORREF color, bool hollow) {
    auto brush = std::make_unique<GdiObject>();
    brush->kind = Kind::Brush;
    brush->stock = true;
    brush->color = color;
    brush->hollow = hollow;
    return Add(std::move(brush));
  }
  GdiObject* AddStock(LONG height, LONG weight, const char16_t* face) {
    auto font = std::make_unique<GdiObject>();
    font->stock = true;
    font->font.lfHeight = height;
    font->font.lfWeight = weight;
    font->font.lfCharSet = ANSI_CHARSET;
    wcscpy_s(font->font.lfFaceName, LF_FACESIZE, face);
    return Add(std::move(font));
  }

  std::unordered_map<const void*, std::unique_ptr<GdiObject>> m_objects;
  GdiObject* m_systemFont = nullptr;
  GdiObject* m_guiFont = nullptr;
  GdiObject* m_whiteBrush = nullptr;
  GdiObject* m_blackBrush = nullptr;
  GdiObject* m_nullBrush = nullptr;
  GdiObject* m_stockBitmap = nullptr;
};

// Each new context starts with the system font, the white brush and the 1 x 1 stock bitmap.
// SelectObject returns these as the previous objects, so callers can put them back before deleting
// their own.
HDC NewDC(Kind kind) {
  auto& table = ObjectTable::Instance();
  std::lock_guard guard(table.lock);
  auto dc = std::make_unique<GdiObject>();
  dc->kind = kind;
  dc->selected = table.StockFont(SYSTEM_FONT);
  dc->brush = table.StockBrush(WHITE_BRUSH);
  dc->bitmap = table.StockBitmap();
  return reinterpret_cast<HDC>(table.Add(std::move(dc)));
}

// Removes the context only if it is of the given kind, so ReleaseDC refuses a memory context and
// DeleteDC refuses a window one. Selected objects are not deleted with it; they merely stop
// counting as selected and can then be deleted.
BOOL RemoveDC(HDC dc, Kind kind) {
  auto& table = ObjectTable::Instance();
  std::lock_guard guard(table.lock);
  if (!table.Find(dc, kind)) return FALSE;
  table.Remove(dc);
  return TRUE;
}

}  // namespace

namespace gm {

bool IsDeviceContext(HDC dc) {
  auto& table = ObjectTable::Instance();
  std::lock_guard guard(table.lock);
  return table.FindDC(dc) != nullptr;
}

bool SelectedLogFont(HDC dc, LOGFONTW& font) {
  auto& table = ObjectTable::Instance();
  std::lock_guard guard(table.lock);
  GdiObject* context = table.FindDC(dc);
  if (!context) return false;
  // The lookup needs no null check: a context always has a font selected, and DeleteObject refuses
  // to remove a font while it is selected.
  font = table.Find(context->selected, Kind::Font)->font;
  return true;
}

}  // namespace gm

HFONT CreateFontIndirectW(const LOGFONTW* lf) {
  if (!lf) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto& table = ObjectTable::Instance();
  std::lock_guard guard(table.lock);
  auto font = std::make_unique<GdiObject>();
  font->font = *lf;
  // A caller's name may fill all LF_FACESIZE characters without a terminator; forcing one keeps
  // later string reads inside the field.
  font->font.lfFaceName[LF_FACESIZE - 1] = 0;
  return reinterpret_cast<HFONT>(table.Add(std::move(font)));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR faceName) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // A longer face name is cut to the field, as GDI does.
  if (faceName) wcscpy_s(lf.lfFaceName, LF_FACESIZE, faceName);
  return CreateFontIndirectW(&lf);
}

HGDIOBJ GetStockObject(int index) {
  auto& table = ObjectTable::Instance();
  std::lock_guard guard(table.lock);
  HGDIOBJ stock = table.StockFont(index);
  if (!stock) stock = table.StockBrush(index);
  if (!stock) std::fprintf(stderr, "GetStockObject: stock object %d is not implemented\n", index);
  return stock;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  auto& table = ObjectTable::Instance();
  std::lock_guard guard(table.lock);
  GdiObject* context = table.FindDC(dc);
  if (!context) return nullptr;
  // The handle does not say what it is, so each kind is tried in turn and the matching slot is
  // swapped. The result is the previous object of that same kind.
  if (table.Find(object, Kind::Brush)) return std::exchange(context->brush, object);
  if (table.Find(object, Kind::Bitmap)) {
    // A bitmap goes into one memory context at a time.
    if (context->kind != Kind::MemoryDC) return nullptr;
    // Two cases pass without the search: selecting the bitmap this context already has, and the
    // stock bitmap, which many contexts share. Any other bitmap found selected must be in a
    // different context and is refused.
    if (object != context->bitmap && object != table.StockBitmap() && table.IsSelected(object)) return nullptr;
    return std::exchange(context->bitmap, object);
  }
  if (!table.Find(object, Kind::Font)) return nullptr;
  HGDIOBJ previous = context->selected;
  context->selected = object;
  return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
  auto& table = ObjectTable::Instance();
  std::lock_guard guard(table.lock);
  // Only fonts, brushes and bitmaps are looked for here. Device contexts and metafiles are
  // refused, as they have their own delete functions.
  GdiObject* found = table.Find(object, Kind::Font);
  if (!found) found = table.Find(object, Kind::Brush);
  if (!found) found = table.Find(object, Kind::Bitmap);
  // Deleting a stock object is allowed and does nothing; an object still selected into
  // a device context cannot be deleted.
  if (!found || table.IsSelected(object)) return FALSE;
  if (!found->stock) table.Remove(object);
  return TRUE;
}

int GetObjectW(HANDLE object, int size, LPVOID buffer) {
  auto& table = ObjectTable::Instance();
  std::lock_guard guard(table.lock);
  GdiObject* font = table.Find(object, Kind::Font);
  if (!font) {
    if (table.FindDC(object)) std::fprintf(stderr, "GetObjectW: only fonts are implemented\n");
    return 0;
  }
  // A null buffer asks for the size needed, whatever size was passed.
  if (!buffer) return static_cast<int>(sizeof(LOGFONTW));
  // A shorter buffer takes what fits, as GDI gives it.
  const int n = std::min<int>(size, static_cast<int>(sizeof(LOGFONTW)));
  // A negative size must stop here, because the cast to size_t below would turn it into a huge
  // count.
  if (n <= 0) return 0;
  std::memcpy(buffer, &font->font, static_cast<size_t>(n));
  return n;
}

HDC GetDC(HWND) { return NewDC(Kind::WindowDC); }

int ReleaseDC(HWND, HDC dc) { return RemoveDC(dc, Kind::WindowDC); }

HDC CreateCompatibleDC(HDC dc) {
  // A null context is accepted. The check releases the table's lock before NewDC takes it again,
  // which the non-recursive mutex requires.
  if (dc && !gm::IsDeviceContext(dc)) return nullptr;
  return NewDC(Kind::MemoryDC);
}

// A context from GetDC is given back with ReleaseDC, never deleted.
BOOL DeleteDC(HDC dc) { return RemoveDC(dc, Kind::MemoryDC) || RemoveDC(dc, Kind::DisplayDC); }

int GetDeviceCaps(HDC dc, int index) {
  if (!gm::IsDeviceContext(dc)) return 0;
  // Fixed at 96 dots per inch in both directions, so an 8 point font is 8 * 96 / 72, about 11
  // pixels high, like the stock GUI font's -11.
  if (index == LOGPIXELSX || index == LOGPIXELSY) return 96;
  std::fprintf(stderr, "GetDeviceCaps: index %d is not implemented\n", index);
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return 0;
}

// ---- Display contexts, brushes, DIB sections, mapping ----

namespace {

bool IsDisplay(LPCWSTR driver) {
  static const char16_t kDisplay[] = u"DISPLAY";
  if (!driver) return false;
  // Eight steps cover the seven letters and the terminator, so "display" matches and "DISPLAY1"
  // does not. A shorter name ends at its own terminator, which differs from the letter expected
  // there, so nothing past it is read.
  for (size_t i = 0; i < 8; ++i) {
    char16_t c = driver[i];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    if (c != kDisplay[i]) return false;
  }
  return true;
}

// Runs f on a device context under the table's lock; the value of f, or `failed`.
template <class F, class R>
R WithDC(HDC dc, R failed, F f) {
  auto& table = ObjectTable::Instance();
  std::lock_guard guard(table.lock);
  GdiObject* context = table.FindDC(dc);
  if (!context) {
    SetLastError(ERROR_INVALID_HANDLE);
    return failed;
  }
  return f(table, *context);
}

// Paints a memory context's bitmap (none: nothing to paint); pixels are stored
// 0x00RRGGBB, as a 32-bit DIB holds them.
void FillPixels(GdiObject* bitmap, const RECT& rect, COLORREF color) {
  if (!bitmap) return;
  // COLORREF keeps red in the low byte, so red and blue change places: red 0x0000FF becomes pixel
  // 0xFF0000, while green stays where it is.
  const uint32_t pixel = ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
  // Clamping both ends to the bitmap keeps every write inside pixels: on a width of 10, a span
  // from -5 to 20 becomes 0 to 10. Right and bottom are exclusive.
  const int x0 = std::clamp<int>(rect.left, 0, bitmap->width), x1 = std::clamp<int>(rect.right, 0, bitmap->width);
  const int y0 = std::clamp<int>(rect.top, 0, bitmap->height), y1 = std::clamp<int>(rect.bottom, 0, bitmap->height);
  for (int y = y0; y < y1; ++y) {
    // Bottom-up bitmaps store the last line first: with a height of 10, y = 0 is stored row 9.
    const int row = bitmap->topDown ? y : bitmap->height - 1 - y;
    // A rectangle with right left of left gives a negative count, which is raised to 0 so that
    // nothing is written.
    std::fill_n(bitmap->pixels.begin() + static_cast<ptrdiff_t>(row) * bitmap->width + x0, std::max(0, x1 - x0), pixel);
  }
}

}  // namespace

HDC CreateDCW(LPCWSTR pwszDriver, LPCWSTR, LPCWSTR, const void*) {
  if (!IsDisplay(pwszDriver)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return NewDC(Kind::DisplayDC);
}

HDC CreateICW(LPCWSTR pszDriver, LPCWSTR pszDevice, LPCWSTR pszPort, const void* pdm) {
  return CreateDCW(pszDriver, pszDevice, pszPort, pdm);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto& table = ObjectTable::Instance();
  std::lock_guard guard(table.lock);
  auto brush = std::make_unique<GdiObject>();
  brush->kind = Kind::Brush;
  // The top byte is dropped, leaving just the three colour bytes.
  brush->color = color & 0xFFFFFF;
  return reinterpret_cast<HBRUSH>(table.Add(std::move(brush)));
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection, DWORD) {
  // Cleared first, so that every failure below leaves the caller with a null pointer instead of an
  // old one.
  if (ppvBits) *ppvBits = nullptr;
  if (hdc && !gm::IsDeviceContext(hdc)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (hSection) {
    std::fprintf(stderr, "CreateDIBSection: sections over file mappings are not implemented\n");
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return nullptr;
  }
  const BITMAPINFOHEADER* header = pbmi ? &pbmi->bmiHeader : nullptr;
  // Only what is drawn here: 32 bits per pixel, no compression, at most 2^26 pixels.
  if (!header || usage != DIB_RGB_COLORS || header->biSize < sizeof(BITMAPINFOHEADER) || header->biPlanes != 1 ||
      header->biBitCount != 32 || header->biCompression != BI_RGB || header->biWidth <= 0 || header->biHeight == 0 ||
      header->biHeight == INT32_MIN ||
      static_cast<int64_t>(header->biWidth) * std::abs(static_cast<int64_t>(header->biHeight)) > (int64_t{1} << 26)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto bitmap = std::make_unique<GdiObject>();
  bitmap->kind = Kind::Bitmap;
  bitmap->width = header->biWidth;
  // The sign of biHeight only gives the row order: -20 means 20 rows stored top-down. INT32_MIN
  // was refused above because it has no positive counterpart.
  bitmap->height = std::abs(header->biHeight);
  bitmap->topDown = header->biHeight < 0;
  bitmap->pixels.assign(static_cast<size_t>(bitmap->width) * static_cast<size_t>(bitmap->height), 0);
  // The caller draws straight into this buffer. The address survives moving the object into the
  // table and stays valid until DeleteObject removes the bitmap.
  if (ppvBits) *ppvBits = bitmap->pixels.data();
  auto& table = ObjectTable::Instance();
  std::lock_guard guard(table.lock);
  return reinterpret_cast<HBITMAP>(table.Add(std::move(bitmap)));
}

int SetMapMode(HDC hdc, int iMode) {
  if (iMode < MM_TEXT || iMode > MM_ANISOTROPIC) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Returns the previous mode. Mapping modes start at 1, so 0 can only mean failure.
  return WithDC(hdc, 0, [&](ObjectTable&, GdiObject& dc) { return std::exchange(dc.mapMode, iMode); });
}

int GetMapMode(HDC hdc) {
  return WithDC(hdc, 0, [](ObjectTable&, GdiObject& dc) { return dc.mapMode; });
}

// The extents count only in the scalable modes, as in GDI.
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz) {
  return WithDC(hdc, FALSE, [&](ObjectTable&, GdiObject& dc) -> BOOL {
    // The old extent is reported before any test, so the caller gets it even when the new one is
    // ignored or refused.
    if (lpsz) *lpsz = dc.viewportExtent;
    if (dc.mapMode != MM_ISOTROPIC && dc.mapMode != MM_ANISOTROPIC) return TRUE;
    // A zero extent would leave the scale undefined, so the stored value is kept.
    if (x == 0 || y == 0) return FALSE;
    dc.viewportExtent = SIZE{x, y};
    return TRUE;
  });
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz) {
  return WithDC(hdc, FALSE, [&](ObjectTable&, GdiObject& dc) -> BOOL {
    if (lpsz) *lpsz = dc.windowExtent;
    if (dc.mapMode != MM_ISOTROPIC && dc.mapMode != MM_ANISOTROPIC) return TRUE;
    // Same rules as the viewport extent: ignored with TRUE in the fixed modes, refused when zero
    // in the scalable ones.
    if (x == 0 || y == 0) return FALSE;
    dc.windowExtent = SIZE{x, y};
    return TRUE;
  });
}

int SetBkMode(HDC hdc, int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Both valid modes are nonzero, which keeps 0 free as the failure value.
  return WithDC(hdc, 0, [&](ObjectTable&, GdiObject& dc) { return std::exchange(dc.bkMode, mode); });
}

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  if (!lprc) return 0;
  return WithDC(hDC, 0, [&](ObjectTable& table, GdiObject& dc) -> int {
    GdiObject* brush = table.Find(hbr, Kind::Brush);
    GdiObject* bitmap = table.Find(dc.bitmap, Kind::Bitmap);
    if (!brush) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    // A hollow brush succeeds without a log entry or a pixel.
    if (brush->hollow) return 1;
    // The log keeps the rectangle as given, while FillPixels clips it. Window and display contexts
    // cannot take a bitmap of their own, so for them the log is the useful record.
    dc.paintLog.push_back(gm::PaintOp{gm::PaintOp::kFill, *lprc, brush->color, {}, false, 0, {}, nullptr});
    FillPixels(bitmap, *lprc, brush->color);
    return 1;
  });
}

int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  if (!lprc) return 0;
  return WithDC(hDC, 0, [&](ObjectTable& table, GdiObject& dc) -> int {
    GdiObject* brush = table.Find(hbr, Kind::Brush);
    if (!brush) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    if (brush->hollow || lprc->right <= lprc->left || lprc->bottom <= lprc->top) return 1;
    dc.paintLog.push_back(gm::PaintOp{gm::PaintOp::kFrame, *lprc, brush->color, {}, false, 0, {}, nullptr});
    GdiObject* bitmap = table.Find(dc.bitmap, Kind::Bitmap);
    const RECT& r = *lprc;
    // Four strips one pixel thick, all inside the rectangle. For left 2, top 3, right 10, bottom 8
    // they are row 3, row 7, column 2 and column 9; the corners are filled twice with the same
    // colour.
    for (const RECT& edge : {RECT{r.left, r.top, r.right, r.top + 1}, RECT{r.left, r.bottom - 1, r.right, r.bottom},
                             RECT{r.left, r.top, r.left + 1, r.bottom}, RECT{r.right - 1, r.top, r.right, r.bottom}})
      FillPixels(bitmap, edge, brush->color);
    return 1;
  });
}

BOOL DrawFocusRect(HDC hDC, const RECT* lprc) {
  if (!lprc) return FALSE;
  return WithDC(hDC, FALSE, [&](ObjectTable&, GdiObject& dc) -> BOOL {
    // Logged only; no pixels change, and colour 0 is just a filler.
    dc.paintLog.push_back(gm::PaintOp{gm::PaintOp::kFocus, *lprc, 0, {}, false, 0, {}, nullptr});
    return TRUE;
  });
}

BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT, HBRUSH, UINT diFlags) {
  // An icon handle is its group resource, whose first entry gives the icon's own size.
  const auto hResource = reinterpret_cast<HRSRC>(hIcon);
  const auto* pGroup = static_cast<const BYTE*>(LoadResource(nullptr, hResource));
  const auto* pEntry = reinterpret_cast<const gm::res::ResourceEntry*>(hResource);
  // The null test must come first, as it guards the read of the entry's type. The size covers a
  // 6-byte group header and one 14-byte entry, so bytes 6 and 7 below exist.
  if (!pGroup || pEntry->type != RT_GROUP_ICON || SizeofResource(nullptr, hResource) < 6 + 14) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const bool bDefault = (diFlags & DI_DEFAULTSIZE) != 0;
  // A given size wins. For 0, DI_DEFAULTSIZE selects the system icon size; otherwise the first
  // entry's width byte is used, where 0 stands for 256 because a byte cannot hold that number.
  if (cxWidth == 0) cxWidth = bDefault ? GetSystemMetrics(SM_CXICON) : (pGroup[6] ? pGroup[6] : 256);
  if (cyWidth == 0) cyWidth = bDefault ? GetSystemMetrics(SM_CYICON) : (pGroup[7] ? pGroup[7] : 256);
  return WithDC(hdc, FALSE, [&](ObjectTable&, GdiObject& dc) -> BOOL {
    const RECT rect{xLeft, yTop, xLeft + cxWidth, yTop + cyWidth};
    dc.paintLog.push_back(gm::PaintOp{gm::PaintOp::kIcon, rect, 0, {}, false, 0, {}, hIcon});
    return TRUE;
  });
}

int GetBkMode(HDC hdc) {
  return WithDC(hdc, 0, [](ObjectTable&, GdiObject& dc) { return dc.bkMode; });
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  // CLR_INVALID marks failure. Stored colours are masked to 24 bits, so a returned colour never
  // equals it.
  return WithDC(hdc, static_cast<COLORREF>(CLR_INVALID),
                [&](ObjectTable&, GdiObject& dc) { return std::exchange(dc.textColor, color & 0xFFFFFF); });
}

COLORREF GetTextColor(HDC hdc) {
  return WithDC(hdc, static_cast<COLORREF>(CLR_INVALID), [](ObjectTable&, GdiObject& dc) { return dc.textColor; });
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  return WithDC(hdc, static_cast<COLORREF>(CLR_INVALID),
                [&](ObjectTable&, GdiObject& dc) { return std::exchange(dc.bkColor, color & 0xFFFFFF); });
}

COLORREF GetBkColor(HDC hdc) {
  return WithDC(hdc, static_cast<COLORREF>(CLR_INVALID), [](ObjectTable&, GdiObject& dc) { return dc.bkColor; });
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c, const INT*) {
  if (c && !lpString) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return WithDC(hdc, FALSE, [&](ObjectTable& table, GdiObject& dc) -> BOOL {
    // The background goes first so that the log replays in painting order, with the text on top.
    // This fill uses the background colour whatever the background mode is.
    if ((options & ETO_OPAQUE) && lprect) {
      dc.paintLog.push_back(gm::PaintOp{gm::PaintOp::kFill, *lprect, dc.bkColor, {}, false, 0, {}, nullptr});
      FillPixels(table.Find(dc.bitmap, Kind::Bitmap), *lprect, dc.bkColor);
    }
    if (c) {
      const GdiObject* font = table.Find(dc.selected, Kind::Font);
      // The entry copies the string, colours and font, so it stays correct after the caller frees
      // the text or deletes the font. The empty rectangle at x, y carries only the position, and c
      // sets the length, so no terminator is needed.
      dc.paintLog.push_back(gm::PaintOp{gm::PaintOp::kText, RECT{x, y, x, y}, dc.textColor,
                                        std::u16string(lpString, c), dc.bkMode == OPAQUE, dc.bkColor,
                                        font ? font->font : LOGFONTW{}, nullptr});
    }
    return TRUE;
  });
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c) {
  // A negative count must be stopped before the cast, which would turn -1 into the largest UINT.
  if (c < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return ExtTextOutW(hdc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
}

namespace gm {

std::vector<PaintOp> TakePaintLog(HDC dc) {
  return WithDC(dc, std::vector<PaintOp>(), [](ObjectTable&, GdiObject& context) {
    // Moves the log out and leaves an empty one, so a second call returns only what was drawn in
    // between. An unknown context gives an empty log.
    return std::exchange(context.paintLog, {});
  });
}

std::vector<PaintOp> PaintControl(HWND hWnd) {
  HDC dc = GetDC(hWnd);
  // Sent with the table unlocked, because the window draws into this context through functions
  // that take the lock. The log must be taken before ReleaseDC, which destroys it with the
  // context.
  SendMessageW(hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  std::vector<PaintOp> log = TakePaintLog(dc);
  ReleaseDC(hWnd, dc);
  return log;
}

}  // namespace gm

// ---- Metafiles ----

namespace {

HMETAFILE AddMetafile(std::string bits) {
  auto& table = ObjectTable::Instance();
  std::lock_guard guard(table.lock);
  auto metafile = std::make_unique<GdiObject>();
  metafile->kind = Kind::Metafile;
  metafile->bits = std::move(bits);
  return reinterpret_cast<HMETAFILE>(table.Add(std::move(metafile)));
}

// Copies the bits out so that callers can write files or lock the table again without holding the
// lock here.
bool MetafileBits(HMETAFILE hmf, std::string& bits) {
  auto& table = ObjectTable::Instance();
  std::lock_guard guard(table.lock);
  GdiObject* metafile = table.Find(hmf, Kind::Metafile);
  if (!metafile) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  bits = metafile->bits;
  return true;
}

}  // namespace

HMETAFILE SetMetaFileBitsEx(UINT cbBuffer, const BYTE* lpData) {
  // The bits must at least hold a metafile header; they are read when played.
  if (!lpData || cbBuffer < 18 || (lpData[0] != 1 && lpData[0] != 2) || lpData[2] != 9) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return AddMetafile(std::string(reinterpret_cast<const char*>(lpData), cbBuffer));
}

UINT GetMetaFileBitsEx(HMETAFILE hMF, UINT cbBuffer, LPVOID lpData) {
  std::string bits;
  if (!MetafileBits(hMF, bits)) return 0;
  // A null buffer asks for the size. Otherwise the buffer must hold all the bits; nothing is
  // copied in part.
  if (!lpData) return static_cast<UINT>(bits.size());
  if (cbBuffer < bits.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(lpData, bits.data(), bits.size());
  return static_cast<UINT>(bits.size());
}

HMETAFILE CopyMetaFileW(HMETAFILE hmfSrc, LPCWSTR lpszFile) {
  std::string bits;
  if (!MetafileBits(hmfSrc, bits)) return nullptr;
  // Without a file name the copy exists in memory only. With one, the file is written first, and a
  // failed write returns no handle.
  if (lpszFile) {
    std::string error;
    if (!gm::WriteFileSafely(gm::NativePath(lpszFile), bits, error)) {
      std::fprintf(stderr, "CopyMetaFileW: %s\n", error.c_str());
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
  }
  return AddMetafile(std::move(bits));
}

BOOL DeleteMetaFile(HMETAFILE hmf) {
  auto& table = ObjectTable::Instance();
  std::lock_guard guard(table.lock);
  // No selection check is needed, since SelectObject does not accept metafiles.
  if (!table.Find(hmf, Kind::Metafile)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  table.Remove(hmf);
  return TRUE;
}

BOOL PlayMetaFile(HDC hdc, HMETAFILE hmf) {
  std::string bits;
  // The bits are fetched before WithDC takes the lock; doing it inside would lock the same mutex
  // twice.
  if (!MetafileBits(hmf, bits)) return FALSE;
  return WithDC(hdc, FALSE, [&](ObjectTable& table, GdiObject& dc) -> BOOL {
    GdiObject* bitmap = table.Find(dc.bitmap, Kind::Bitmap);
    if (!bitmap || dc.kind != Kind::MemoryDC) {
      std::fprintf(stderr, "PlayMetaFile: only a memory context with a DIB section is drawn on\n");
      SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
      return FALSE;
    }
    gm::wmf::Frame frame;
    frame.mapMode = dc.mapMode;
    const bool scalable = dc.mapMode == MM_ISOTROPIC || dc.mapMode == MM_ANISOTROPIC;
    // In the scalable modes the picture is fitted to the viewport extent, in the others to the
    // whole bitmap. A 300 x 200 extent on a 640 x 480 bitmap gives a frame of 300 x 200.
    frame.right = scalable ? dc.viewportExtent.cx : bitmap->width;
    frame.bottom = scalable ? dc.viewportExtent.cy : bitmap->height;
    gm::wmf::Picture picture;
    std::string error;
    if (!gm::wmf::PlayMetafile(reinterpret_cast<const unsigned char*>(bits.data()), bits.size(), frame, picture, error)) {
      std::fprintf(stderr, "PlayMetaFile: %s\n", error.c_str());
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
    }
    // The metafile is fully parsed into picture before this point, so a parse failure leaves the
    // bitmap untouched.
    return gm::win::PaintPicture(picture, bitmap->pixels.data(), bitmap->width, bitmap->height, bitmap->topDown);
  });
}
