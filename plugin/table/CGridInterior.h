// The fill of a cell: colour, and the hatch pattern that stands for the
// spreadsheet's fill pattern.
#pragma once
#include <afx.h>

class CGridInterior : public CObject {
  DECLARE_SERIAL(CGridInterior)
 public:
  CGridInterior();
  CGridInterior(const CGridInterior& src);
  CGridInterior(CGridInterior&& src) noexcept;
  CGridInterior& operator=(const CGridInterior& src);
  CGridInterior& operator=(CGridInterior&& src) noexcept;

  // Hatch pattern, scale and angle for an Excel fill pattern, scaled with the
  // current settings. A pattern without a hatch (solid, none, gradients)
  // empties the pattern name and keeps the rest.
  void SetPattern(int nPattern, int nPatternColor);

  int GetColor() const { return m_nColor; }
  int GetPatternColor() const { return m_nPatternColor; }
  const CString& GetHatchPattern() const { return m_strHatchPattern; }
  double GetScale() const { return m_dScale; }
  double GetAngle() const { return m_dAngle; }
  int GetColorIndex() const { return m_nColorIndex; }
  void SetColor(int n) { m_nColor = n; }
  void SetPatternColor(int n) { m_nPatternColor = n; }
  void SetHatchPattern(LPCTSTR psz) { m_strHatchPattern = psz; }
  void SetScale(double d) { m_dScale = d; }
  void SetAngle(double d) { m_dAngle = d; }
  void SetColorIndex(int n) { m_nColorIndex = n; }

 private:
  // Copies or moves every member, as the source is given.
  template <class Source>
  void Assign(Source&& src);

  int m_nColor;
  int m_nPatternColor;
  // "DOTS", "LINE", "NET", "PLAST"; empty for no pattern.
  CString m_strHatchPattern;
  double m_dScale;
  // Radians.
  double m_dAngle;
  // -4142: no fill.
  int m_nColorIndex;
};
