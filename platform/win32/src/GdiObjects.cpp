#include "GdiObjects.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

enum class Kind { Font, WindowDC, MemoryDC };

struct GdiObject {
  Kind kind = Kind::Font;
  bool stock = false;
  LOGFONTW font{};
  HGDIOBJ selected = nullptr;  // a device context's font
};

// Handles are the objects' addresses, checked against the table before use, so a stale
// or foreign handle is refused instead of followed.
class ObjectTable {
 public:
  static ObjectTable& Instance() {
    static ObjectTable table;
    return table;
  }
  std::mutex lock;

  GdiObject* Find(const void* handle, Kind kind) {
    auto it = m_objects.find(handle);
    return (it != m_objects.end() && it->second->kind == kind) ? it->second.get() : nullptr;
  }
  GdiObject* FindDC(const void* handle) {
    GdiObject* dc = Find(handle, Kind::WindowDC);
    return dc ? dc : Find(handle, Kind::MemoryDC);
  }
  GdiObject* Add(std::unique_ptr<GdiObject> object) {
    GdiObject* raw = object.get();
    m_objects.emplace(raw, std::move(object));
    return raw;
  }
  void Remove(const void* handle) { m_objects.erase(handle); }
  bool IsSelected(const void* font) const {
    for (const auto& [handle, object] : m_objects)
      if (object->kind != Kind::Font && object->selected == font) return true;
    return false;
  }
  HGDIOBJ StockFont(int index) {
    if (index == SYSTEM_FONT) return m_systemFont;
    if (index == DEFAULT_GUI_FONT) return m_guiFont;
    return nullptr;
  }

 private:
  ObjectTable() {
    m_systemFont = AddStock(16, FW_BOLD, u"System");
    m_guiFont = AddStock(-11, FW_NORMAL, u"MS Shell Dlg");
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
};

HDC NewDC(Kind kind) {
  auto& table = ObjectTable::Instance();
  std::lock_guard guard(table.lock);
  auto dc = std::make_unique<GdiObject>();
  dc->kind = kind;
  dc->selected = table.StockFont(SYSTEM_FONT);
  return reinterpret_cast<HDC>(table.Add(std::move(dc)));
}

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
  if (!stock) std::fprintf(stderr, "GetStockObject: stock object %d is not implemented\n", index);
  return stock;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  auto& table = ObjectTable::Instance();
  std::lock_guard guard(table.lock);
  GdiObject* context = table.FindDC(dc);
  if (!context || !table.Find(object, Kind::Font)) return nullptr;
  HGDIOBJ previous = context->selected;
  context->selected = object;
  return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
  auto& table = ObjectTable::Instance();
  std::lock_guard guard(table.lock);
  GdiObject* font = table.Find(object, Kind::Font);
  // Deleting a stock object is allowed and does nothing; a font still selected into a
  // device context cannot be deleted.
  if (!font || table.IsSelected(object)) return FALSE;
  if (!font->stock) table.Remove(object);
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
  if (!buffer) return static_cast<int>(sizeof(LOGFONTW));
  // A shorter buffer takes what fits, as GDI gives it.
  const int n = std::min<int>(size, static_cast<int>(sizeof(LOGFONTW)));
  if (n <= 0) return 0;
  std::memcpy(buffer, &font->font, static_cast<size_t>(n));
  return n;
}

HDC GetDC(HWND) { return NewDC(Kind::WindowDC); }

int ReleaseDC(HWND, HDC dc) { return RemoveDC(dc, Kind::WindowDC); }

HDC CreateCompatibleDC(HDC dc) {
  if (dc && !gm::IsDeviceContext(dc)) return nullptr;
  return NewDC(Kind::MemoryDC);
}

// A context from GetDC is given back with ReleaseDC, never deleted.
BOOL DeleteDC(HDC dc) { return RemoveDC(dc, Kind::MemoryDC); }

int GetDeviceCaps(HDC dc, int index) {
  if (!gm::IsDeviceContext(dc)) return 0;
  if (index == LOGPIXELSX || index == LOGPIXELSY) return 96;
  std::fprintf(stderr, "GetDeviceCaps: index %d is not implemented\n", index);
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return 0;
}
