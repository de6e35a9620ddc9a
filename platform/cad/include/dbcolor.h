// Colours of the drawing: a colour index of the 256-entry palette (ACI), a true
// colour, or ByLayer / ByBlock.
#pragma once
#include <acadstrc.h>

class AcCmEntityColor {
 public:
  enum ColorMethod : Adesk::UInt8 { kByLayer, kByBlock, kByColor, kByACI, kByPen, kForeground, kNone };
  enum ACIcolorMethod { kACIbyBlock = 0, kACIRed = 1, kACIYellow, kACIGreen, kACICyan, kACIBlue, kACIMagenta,
                        kACIforeground = 7, kACIbyLayer = 256 };

  AcCmEntityColor() = default;
  AcCmEntityColor(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue);

  ColorMethod colorMethod() const { return m_method; }
  Acad::ErrorStatus setColorMethod(ColorMethod method);
  // 0 ByBlock, 1..255 a palette index, 256 ByLayer; other values are refused.
  Acad::ErrorStatus setColorIndex(Adesk::Int16 index);
  // ByLayer 256, ByBlock 0, a palette index, or for a true colour the nearest index.
  Adesk::Int16 colorIndex() const;
  Acad::ErrorStatus setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue);
  // The components of a true colour, or the palette's colour of an index (0 for ByLayer/ByBlock).
  Adesk::UInt8 red() const;
  Adesk::UInt8 green() const;
  Adesk::UInt8 blue() const;
  bool isByLayer() const { return m_method == kByLayer; }
  bool isByBlock() const { return m_method == kByBlock; }
  bool isByColor() const { return m_method == kByColor; }
  bool isByACI() const { return m_method == kByACI; }
  bool operator==(const AcCmEntityColor& other) const;
  bool operator!=(const AcCmEntityColor& other) const { return !(*this == other); }

  // 0x00RRGGBB of a palette index 0..255 (0 and out-of-range indexes give 0).
  static Adesk::UInt32 lookUpRGB(Adesk::UInt8 colorIndex);
  // The palette index 1..255 whose colour is nearest (squared distance; lowest index on a tie).
  static Adesk::UInt8 lookUpACI(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue);

 private:
  ColorMethod m_method = kByLayer;
  Adesk::Int16 m_index = 256;
  Adesk::UInt8 m_red = 0;
  Adesk::UInt8 m_green = 0;
  Adesk::UInt8 m_blue = 0;
};

class AcCmColor {
 public:
  AcCmColor() = default;

  AcCmEntityColor::ColorMethod colorMethod() const { return m_color.colorMethod(); }
  Acad::ErrorStatus setColorMethod(AcCmEntityColor::ColorMethod method) { return m_color.setColorMethod(method); }
  Acad::ErrorStatus setColorIndex(Adesk::UInt16 index) { return m_color.setColorIndex(static_cast<Adesk::Int16>(index)); }
  Adesk::UInt16 colorIndex() const { return static_cast<Adesk::UInt16>(m_color.colorIndex()); }
  Acad::ErrorStatus setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue) {
    return m_color.setRGB(red, green, blue);
  }
  Adesk::UInt8 red() const { return m_color.red(); }
  Adesk::UInt8 green() const { return m_color.green(); }
  Adesk::UInt8 blue() const { return m_color.blue(); }
  bool isByLayer() const { return m_color.isByLayer(); }
  bool isByBlock() const { return m_color.isByBlock(); }
  bool isByColor() const { return m_color.isByColor(); }
  bool isByACI() const { return m_color.isByACI(); }
  void setByLayer() { m_color.setColorMethod(AcCmEntityColor::kByLayer); }
  void setByBlock() { m_color.setColorMethod(AcCmEntityColor::kByBlock); }
  const AcCmEntityColor& entityColor() const { return m_color; }
  bool operator==(const AcCmColor& other) const { return m_color == other.m_color; }
  bool operator!=(const AcCmColor& other) const { return !(*this == other); }

 private:
  AcCmEntityColor m_color;
};
