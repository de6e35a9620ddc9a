// One cell of an imported range: address, texts, geometry in drawing units,
// alignments, orientation, borders, font and fill.
#pragma once
#include "CGridBorders.h"
#include "CGridFont.h"
#include "CGridInterior.h"
#include "CGridShared.h"

class CGridCell : public CObject {
  DECLARE_SERIAL(CGridCell)
 public:
  CGridCell();
  CGridCell(const CGridCell& src);
  CGridCell(CGridCell&& src) noexcept;
  CGridCell& operator=(const CGridCell& src);
  CGridCell& operator=(CGridCell&& src) noexcept;

  void SetAddress(LPCTSTR psz) { m_strAddress = psz; }
  void SetMergeArea(LPCTSTR psz) { m_strMergeArea = psz; }
  void SetFieldText(LPCTSTR psz) { m_strFieldText = psz; }
  void SetText(LPCTSTR psz) { m_strText = psz; }
  void SetFormula(LPCTSTR psz) { m_strFormula = psz; }
  // Stores an Excel orientation; angles are normalised to 0..180 and may change
  // the horizontal alignment, so set that first.
  void SetOrientation(int nOrientation);
  void SetWrapText(int n) { m_nWrapText = n; }
  void SetHeight(double d) { m_dHeight = d; }
  void SetWidth(double d) { m_dWidth = d; }
  void SetMergeWidth(double d) { m_dMergeWidth = d; }
  void SetMergeHeight(double d) { m_dMergeHeight = d; }
  void SetLeft(double d) { m_dLeft = d; }
  void SetTop(double d) { m_dTop = d; }
  void SetHorizontalAlignment(int n) { m_nHorizontalAlignment = n; }
  void SetIndentLevel(int n) { m_nIndentLevel = n; }
  void SetVerticalAlignment(int n) { m_nVerticalAlignment = n; }

  const CString& GetAddress() const { return m_strAddress; }
  const CString& GetMergeArea() const { return m_strMergeArea; }
  CString GetFieldText() const { return m_strFieldText; }
  const CString& GetText() const { return m_strText; }
  CString GetFormula() const { return m_strFormula; }
  int GetOrientation() const { return m_nOrientation; }
  int GetWrapText() const { return m_nWrapText; }
  double GetHeight() const { return m_dHeight; }
  double GetWidth() const { return m_dWidth; }
  double GetMergeWidth() const { return m_dMergeWidth; }
  double GetMergeHeight() const { return m_dMergeHeight; }
  double GetLeft() const { return m_dLeft; }
  double GetTop() const { return m_dTop; }
  int GetHorizontalAlignment() const { return m_nHorizontalAlignment; }
  int GetIndentLevel() const { return m_nIndentLevel; }
  int GetVerticalAlignment() const { return m_nVerticalAlignment; }

  // The borders, font and fill are often shared with other cells that look alike: the
  // forms for changes give the cell a copy of its own first. Readers use the const forms.
  CGridBorders& GetBorders() { return m_borders.Edit(); }
  const CGridBorders& GetBorders() const { return m_borders.Get(); }
  CGridFont& GetFont() { return m_font.Edit(); }
  const CGridFont& GetFont() const { return m_font.Get(); }
  CGridInterior& GetInterior() { return m_interior.Edit(); }
  const CGridInterior& GetInterior() const { return m_interior.Get(); }
  // Shares parts that nothing changes any more (a pool's).
  void ShareBorders(std::shared_ptr<CGridBorders> p) { m_borders.Share(std::move(p)); }
  void ShareFont(std::shared_ptr<CGridFont> p) { m_font.Share(std::move(p)); }
  void ShareInterior(std::shared_ptr<CGridInterior> p) { m_interior.Share(std::move(p)); }

 private:
  // Copies or moves every member, as the source is given.
  template <class Source>
  void Assign(Source&& src);

  // Absolute A1 address ("$B$7").
  CString m_strAddress;
  CString m_strMergeArea;
  int m_nOrientation;
  // Attached to the cell's text as "Field" extended data.
  CString m_strFieldText;
  CString m_strFormula;
  // Already escaped for MText (backslash and braces doubled).
  CString m_strText;
  int m_nWrapText;
  double m_dHeight;
  double m_dWidth;
  double m_dMergeWidth;
  double m_dMergeHeight;
  // From the area's left edge.
  double m_dLeft;
  // Downwards from the area's top edge.
  double m_dTop;
  int m_nHorizontalAlignment;
  int m_nIndentLevel;
  int m_nVerticalAlignment;
  CGridShared<CGridBorders> m_borders;
  CGridShared<CGridFont> m_font;
  CGridShared<CGridInterior> m_interior;
};
