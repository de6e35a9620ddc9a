// The process's GDI objects (logical fonts, device contexts), shared by the GDI functions.
#pragma once
#include <windows.h>

namespace gm {

bool IsDeviceContext(HDC dc);
// The logical font selected into a device context; false for an unknown context.
bool SelectedLogFont(HDC dc, LOGFONTW& font);

}  // namespace gm
