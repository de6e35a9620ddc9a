// The clipboard of the process: formats in the order they were set, each with the
// handle the clipboard owns, and the names of registered formats.
#include <windows.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// One instance serves the whole process, and each function below takes lock before it touches the
// other fields. The owner is written only by EmptyClipboard and is left alone by CloseClipboard,
// so GetClipboardOwner keeps answering after the clipboard is closed.
struct ClipboardState {
  std::mutex lock;
  bool open = false;
  HWND opener = nullptr;
  HWND owner = nullptr;
  std::vector<std::pair<UINT, HANDLE>> data;
  // Names are only appended, never removed or reordered, because the index is the format number
  // callers hold on to.
  std::vector<std::u16string> names;  // format 0xC000 + i

  static ClipboardState& Instance() {
    static ClipboardState state;
    return state;
  }
};

// Folds ASCII letters only, so names that differ in the case of an accented letter count as
// different.
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool SameText(const std::u16string& a, const std::u16string& b) {
  // The sizes are compared first because this form of std::equal reads as many units from b as a
  // holds.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return Upper(x) == Upper(y); });
}

// What the clipboard owns goes with the format: a metafile picture's metafile and
// block, a bitmap, or a global memory block.
void Release(UINT format, HANDLE handle) {
  // SetClipboardData passes null here when it replaced nothing.
  if (!handle) return;
  if (format == CF_BITMAP) {
    DeleteObject(handle);
    return;
  }
  if (format == CF_METAFILEPICT) {
    // The metafile's handle is stored inside the block, so it has to be deleted before the block
    // is freed. The size test keeps hMF from being read beyond the end of a short block.
    if (auto* picture = static_cast<METAFILEPICT*>(GlobalLock(handle))) {
      if (GlobalSize(handle) >= sizeof(METAFILEPICT)) DeleteMetaFile(picture->hMF);
      GlobalUnlock(handle);
    }
  }
  GlobalFree(handle);
}

}  // namespace

BOOL OpenClipboard(HWND hWndNewOwner) {
  auto& state = ClipboardState::Instance();
  std::lock_guard guard(state.lock);
  // The same window may open again while it has the clipboard open. Opens are not counted, so a
  // single CloseClipboard ends them all.
  if (state.open && state.opener != hWndNewOwner) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  state.open = true;
  state.opener = hWndNewOwner;
  return TRUE;
}

BOOL CloseClipboard() {
  auto& state = ClipboardState::Instance();
  std::lock_guard guard(state.lock);
  if (!state.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  state.open = false;
  state.opener = nullptr;
  return TRUE;
}

BOOL EmptyClipboard() {
  std::vector<std::pair<UINT, HANDLE>> old;
  {
    auto& state = ClipboardState::Instance();
    std::lock_guard guard(state.lock);
    if (!state.open) {
      SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
      return FALSE;
    }
    // The entries are swapped out under the lock and released after it is dropped, so no GDI or
    // heap call runs while the lock is held. Handles got earlier from GetClipboardData are dead
    // from then on.
    old.swap(state.data);
    state.owner = state.opener;
  }
  for (const auto& [format, handle] : old) Release(format, handle);
  return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem) {
  HANDLE replaced = nullptr;
  {
    auto& state = ClipboardState::Instance();
    std::lock_guard guard(state.lock);
    // Only the owner, made so by EmptyClipboard, may set data; an opener without a window never is.
    if (!state.open || !state.owner || state.owner != state.opener || uFormat == 0 || !hMem) {
      SetLastError(state.open ? ERROR_ACCESS_DENIED : ERROR_CLIPBOARD_NOT_OPEN);
      return nullptr;
    }
    auto it = std::find_if(state.data.begin(), state.data.end(), [&](const auto& entry) { return entry.first == uFormat; });
    if (it != state.data.end()) {
      // Overwriting in place keeps the format's position in the order EnumClipboardFormats
      // reports.
      replaced = it->second;
      it->second = hMem;
    } else {
      state.data.emplace_back(uFormat, hMem);
    }
  }
  // Setting the handle that is already stored must not free it, since the clipboard still holds
  // it.
  if (replaced != hMem) Release(uFormat, replaced);
  return hMem;
}

// The handle stays the clipboard's: the caller must not free it, and it lasts until the format is
// replaced or the clipboard is emptied.
HANDLE GetClipboardData(UINT uFormat) {
  auto& state = ClipboardState::Instance();
  std::lock_guard guard(state.lock);
  if (!state.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  for (const auto& [format, handle] : state.data)
    if (format == uFormat) return handle;
  SetLastError(NO_ERROR);
  return nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  auto& state = ClipboardState::Instance();
  std::lock_guard guard(state.lock);
  return std::any_of(state.data.begin(), state.data.end(), [&](const auto& entry) { return entry.first == format; });
}

// Walks the formats by passing back the last answer. With formats 13 and 1 stored, 0 gives 13, 13
// gives 1, and 1 gives 0. The last error tells the end of the walk, NO_ERROR, from a closed
// clipboard.
UINT EnumClipboardFormats(UINT format) {
  auto& state = ClipboardState::Instance();
  std::lock_guard guard(state.lock);
  if (!state.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return 0;
  }
  SetLastError(NO_ERROR);
  if (format == 0) return state.data.empty() ? 0 : state.data.front().first;
  // Writing i + 1 < size rather than i < size - 1 keeps an empty list from wrapping around to a
  // huge bound.
  for (size_t i = 0; i + 1 < state.data.size(); ++i)
    if (state.data[i].first == format) return state.data[i + 1].first;
  return 0;
}

int CountClipboardFormats() {
  auto& state = ClipboardState::Instance();
  std::lock_guard guard(state.lock);
  return static_cast<int>(state.data.size());
}

UINT RegisterClipboardFormatW(LPCWSTR lpszFormat) {
  if (!lpszFormat || !*lpszFormat) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto& state = ClipboardState::Instance();
  std::lock_guard guard(state.lock);
  const std::u16string name(lpszFormat);
  // A name seen before gets its old number and keeps its first spelling: "Rows" and then "ROWS"
  // both give 0xC000 if "Rows" came first.
  for (size_t i = 0; i < state.names.size(); ++i)
    if (SameText(state.names[i], name)) return static_cast<UINT>(0xC000 + i);
  // At most 0x3FFF names fit, so the highest number given out is 0xC000 + 0x3FFE = 0xFFFE.
  if (state.names.size() >= 0x3FFF) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  state.names.push_back(name);
  return static_cast<UINT>(0xC000 + state.names.size() - 1);
}

int GetClipboardFormatNameW(UINT format, LPWSTR lpszFormatName, int cchMaxCount) {
  auto& state = ClipboardState::Instance();
  std::lock_guard guard(state.lock);
  // The lower bound is tested before the subtraction, which is unsigned and would wrap for smaller
  // formats.
  if (format < 0xC000 || format - 0xC000 >= state.names.size() || !lpszFormatName || cchMaxCount <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::u16string& name = state.names[format - 0xC000];
  // One unit is kept for the terminator, and the result does not count it: a 9-unit name in a
  // buffer of 5 is cut to 4 units and returns 4.
  const size_t count = std::min(name.size(), static_cast<size_t>(cchMaxCount - 1));
  std::copy_n(name.begin(), count, lpszFormatName);
  lpszFormatName[count] = 0;
  return static_cast<int>(count);
}

HWND GetClipboardOwner() {
  auto& state = ClipboardState::Instance();
  std::lock_guard guard(state.lock);
  return state.owner;
}
