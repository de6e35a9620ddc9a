// One border of a cell: the spreadsheet's colour, line style and weight, and
// the linetype and width derived from them for the drawing.
#pragma once
#include <afx.h>

class CGridBorder : public CObject {
  DECLARE_SERIAL(CGridBorder)
 public:
  CGridBorder();
  CGridBorder(const CGridBorder& src);
  CGridBorder(CGridBorder&& src) noexcept;
  CGridBorder& operator=(const CGridBorder& src);
  CGridBorder& operator=(CGridBorder&& src) noexcept;

  // Width from Weight and Linetype from LineStyle, with the current settings.
  // A style without a linetype leaves the linetype as it was.
  void UpdateWidthAndLinetype();

  const CString& GetLinetype() const { return m_strLinetype; }
  int GetColor() const { return m_nColor; }
  double GetWidth() const { return m_dWidth; }
  int GetLineStyle() const { return m_nLineStyle; }
  int GetWeight() const { return m_nWeight; }
  bool GetFromCondition() const { return m_bFromCondition; }
  // An empty linetype draws no line.
  void SetLinetype(LPCTSTR psz) { m_strLinetype = psz; }
  void SetColor(int nColor) { m_nColor = nColor; }
  void SetWidth(double dWidth) { m_dWidth = dWidth; }
  void SetLineStyle(int nLineStyle) { m_nLineStyle = nLineStyle; }
  void SetWeight(int nWeight) { m_nWeight = nWeight; }
  void SetFromCondition(bool bFromCondition) { m_bFromCondition = bFromCondition; }

 private:
  // Copies or moves every member, as the source is given.
  template <class Source>
  void Assign(Source&& src);

  CString m_strLinetype;
  int m_nColor;
  double m_dWidth;
  int m_nLineStyle;
  int m_nWeight;
  // A conditional format supplied this edge.
  bool m_bFromCondition;
};
