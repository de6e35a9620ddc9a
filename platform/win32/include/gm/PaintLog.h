// What has been drawn on a device context: every context keeps its fills, frames,
// focus rectangles, texts and icons in order, so that what an owner-drawn control's
// parent drew can be shown to the person at the console and checked by tests.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace gm {

struct PaintOp {
  enum Kind { kFill, kFrame, kFocus, kText, kIcon };
  Kind kind = kFill;
  RECT rect{};             // fills, frames, focus rectangles, icons; a text's origin in left, top
  COLORREF color = 0;      // the brush of a fill or frame; a text's colour
  std::u16string text;     // texts
  bool opaque = false;     // a text drawn on its background colour
  COLORREF background = 0; // that colour
  LOGFONTW font{};         // a text's font: the one selected into the context
  HICON icon = nullptr;    // an icon
};

// The operations drawn on the context since it was made or last taken; empty for an
// unknown context.
std::vector<PaintOp> TakePaintLog(HDC dc);

// Draws the control as it is painted (WM_PRINTCLIENT into a fresh context) and
// returns what was drawn.
std::vector<PaintOp> PaintControl(HWND hWnd);

}  // namespace gm
