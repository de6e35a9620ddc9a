// A logical font realised on the 96-dpi display: its face, its em in pixels and its
// horizontal scale. Callers hold the font catalogue's lock.
#pragma once
#include "FontCatalog.h"

#include <string_view>

namespace gm {

class CFontRealized {
 public:
  explicit CFontRealized(const LOGFONTW& font);
  CFontRealized(CFontFace* face, const LOGFONTW& font);

  double TextWidthPixels(std::u16string_view text) const;
  void GetMetrics(TEXTMETRICW& metrics) const;
  // The character set the font reports: the one asked for when the face has it,
  // else the face's own.
  BYTE Charset() const;

 private:
  void Realize();

  CFontFace* m_face;
  LOGFONTW m_font;
  double m_emPixels = 16;
  double m_scaleX = 1;
};

// The face name of a logical font, up to its terminator.
std::u16string FaceNameOf(const LOGFONTW& font);

}  // namespace gm
