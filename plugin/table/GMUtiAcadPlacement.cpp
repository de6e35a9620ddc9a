// Placement of cell texts by alignment, margins, indent and rotation, and the fitting of
// wrapped texts into their cells.
#include "ExcelConstants.h"
#include "GMUtiAcad.h"
#include "GridmereSetup.h"

#include <cmath>
#include <utility>

namespace {

constexpr double kHalfPi = 1.5707963267948961;
constexpr double kPi = 3.1415926535897922;

enum Side { kSideOther, kSideCentre, kSideFar };

// Right, centre or anything else (left) for the horizontal alignment.
Side HorizontalSide(const CGridCell& cell) {
  switch (cell.GetHorizontalAlignment()) {
    case xlHAlignRight: return kSideFar;
    case xlHAlignCenter: return kSideCentre;
    default: return kSideOther;
  }
}

// Bottom, centre or anything else (top) for the vertical alignment.
Side VerticalSide(const CGridCell& cell) {
  switch (cell.GetVerticalAlignment()) {
    case xlVAlignBottom: return kSideFar;
    case xlVAlignCenter: return kSideCentre;
    default: return kSideOther;
  }
}

// y of the location: the middle, the bottom less the top margin, or below the top margin.
double LocationY(const CGridCell& cell, double y) {
  const double dHigh = cell.GetMergeHeight();
  const double dTopMargin = GridmereSetup::Active().TopMargin;
  switch (VerticalSide(cell)) {
    case kSideCentre: return y - dHigh / 2;
    case kSideFar: return y - dHigh + dTopMargin;
    default: return y - dTopMargin;
  }
}

void SetPlace(AcDbMText* pMText, double x, double y, double z, int nAttachment) {
  pMText->setAttachment(static_cast<AcDbMText::AttachmentPoint>(nAttachment));
  pMText->setLocation(AcGePoint3d(x, y, z));
}

// The contents of a fitted text, from the cell's new Text.
CString RebuiltContents(const CGridCell& cell, LPCTSTR pszPrefix, LPCTSTR pszUnderline) {
  const CString strText = cell.GetText();
  return CGMUtiAcad::BuildCellContents(cell, strText, 0, strText.GetLength() - 1, pszPrefix, pszUnderline);
}

// A rotated text that does not wrap and is longer than its cell is high keeps to the
// side its first characters start from.
void KeepLongRotatedText(CGridCell& cell, AcDbMText* pMText, bool bFromBottom) {
  if (pMText->actualWidth() > cell.GetMergeHeight()) cell.SetVerticalAlignment(bFromBottom ? xlVAlignBottom : xlVAlignTop);
}

// Width of a segment of the text with breaks inserted so far, as the MText measures it.
double SegmentWidth(const CGridCell& cell, AcDbMText* pMText, const CString& strText, int nStart, int nEnd,
                    LPCTSTR pszPrefix, LPCTSTR pszUnderline) {
  const CString strSegment = strText.Mid(nStart, nEnd - nStart + 1);
  pMText->setContents(CGMUtiAcad::BuildCellContents(cell, strSegment, nStart, nEnd, pszPrefix, pszUnderline));
  return pMText->actualWidth();
}

}  // namespace

CString CGMUtiAcad::BuildCellContents(const CGridCell& cell, const CString& strText, int nStart, int nEnd,
                                      LPCTSTR pszPrefix, LPCTSTR pszUnderline) {
  const CGridFont& font = cell.GetFont();
  // Runs are written as font codes only where the fonts are inline; with the font map
  // the prefix is the underline code alone and the mapped style holds.
  if (font.GetRuns().GetCount() > 0 && GridmereSetup::Active().UseFontOpt == 1 && pszPrefix && *pszPrefix)
    return font.BuildRunText(strText, nStart, nEnd, FALSE, pszUnderline);
  return CString(pszPrefix) + strText;
}

int CGMUtiAcad::GetTextUnitLength(const CString& strText, int nPos) {
  const int nLength = strText.GetLength();
  if (nPos < 0 || nPos >= nLength) return 0;
  const WCHAR c = strText[nPos];
  if (c == u'\\' && nPos + 1 < nLength) {
    const WCHAR next = strText[nPos + 1];
    if (next == u'\\' || next == u'{' || next == u'}') return 2;
    if (next == u'U' && nPos + 6 < nLength && strText[nPos + 2] == u'+') {
      bool bHex = true;
      for (int k = nPos + 3; k <= nPos + 6; ++k) {
        const WCHAR h = strText[k];
        bHex = bHex && ((h >= u'0' && h <= u'9') || (h >= u'a' && h <= u'f') || (h >= u'A' && h <= u'F'));
      }
      if (bHex) return 7;
    }
  }
  if (c >= 0xD800 && c <= 0xDBFF && nPos + 1 < nLength && strText[nPos + 1] >= 0xDC00 && strText[nPos + 1] <= 0xDFFF)
    return 2;
  return 1;
}

void CGMUtiAcad::FitTextWidth(CGridCell& cell, AcDbMText* pMText, LPCTSTR pszPrefix, LPCTSTR pszUnderline,
                              bool bRotated, double dAngle) {
  const CString strText = cell.GetText();
  if (strText.IsEmpty()) return;
  const GridmereSetup& setup = GridmereSetup::Active();
  double dWidth = bRotated ? cell.GetMergeHeight() - 2 * setup.TopMargin
                           : cell.GetMergeWidth() - 2 * setup.LeftMargin - cell.GetIndentLevel() * setup.IndentWidth;
  if (dAngle > 0 && dAngle < 180 && dAngle != 90) {
    const double a = dAngle * kPi / 180;
    dWidth = (cell.GetMergeHeight() - 2 * setup.TopMargin - std::cos(a) * std::as_const(cell).GetFont().GetSize()) /
             std::sin(a);
  }
  // Without room there is nothing to fit into: breaking would give every character a line
  // of its own and the MText a negative width.
  if (!(dWidth > 0)) return;

  // The runs move on at each break; a cell without runs keeps sharing its font.
  auto shiftRuns = [&cell](int nAfter) {
    if (std::as_const(cell).GetFont().GetRuns().GetCount() > 0) cell.GetFont().GetRuns().ShiftPositions(nAfter, 2);
  };
  const CString strSource = strText + _T(" ");
  CString strOut;
  int nWordStart = 0;
  for (int i = 0; i < strSource.GetLength(); ++i) {
    const WCHAR c = strSource[i];
    if (c != u' ' && c != u'\n') continue;
    const CString strWord = strSource.Mid(nWordStart, i - nWordStart);
    // Where the word starts in the text with its breaks.
    const int nOutStart = strOut.GetLength();
    strOut += strWord;
    const bool bEscape = strWord == _T("\\\\") || strWord == _T("\\{") || strWord == _T("\\}");
    if (strWord.GetLength() > 1 && !bEscape &&
        SegmentWidth(cell, pMText, strOut, nOutStart, strOut.GetLength() - 1, pszPrefix, pszUnderline) > dWidth) {
      // Broken unit by unit: a segment that grows too wide gets a break before its last
      // unit, or after it when that unit alone is too wide.
      strOut = strOut.Left(nOutStart);
      int nSegment = nOutStart;
      for (int u = 0; u < strWord.GetLength();) {
        const int nUnit = GetTextUnitLength(strWord, u);
        const int nUnitStart = strOut.GetLength();
        strOut += strWord.Mid(u, nUnit);
        u += nUnit;
        if (SegmentWidth(cell, pMText, strOut, nSegment, strOut.GetLength() - 1, pszPrefix, pszUnderline) <= dWidth)
          continue;
        if (nSegment == nUnitStart) {
          if (u >= strWord.GetLength()) break;
          shiftRuns(strOut.GetLength() - 1);
          strOut += _T("\\P");
          nSegment = strOut.GetLength();
        } else {
          shiftRuns(nUnitStart - 1);
          strOut.Insert(nUnitStart, _T("\\P"));
          nSegment = nUnitStart + 2;
        }
      }
    }
    // The separator stays; the space appended for the cut does not.
    if (i < strSource.GetLength() - 1) strOut += c;
    nWordStart = i + 1;
  }
  cell.SetText(strOut);
  pMText->setWidth(dWidth);
}

void CGMUtiAcad::PlaceHorizontalText(CGridCell& cell, AcDbMText* pMText, AcGePoint3d point, LPCTSTR pszPrefix,
                                     LPCTSTR pszUnderline) {
  const GridmereSetup& setup = GridmereSetup::Active();
  if (cell.GetWrapText()) {
    FitTextWidth(cell, pMText, pszPrefix, pszUnderline, false, 0);
    CString strCode;
    if (setup.LineSpacing > 0) {
      strCode.Format(_T("\\pxsm%.2f"), setup.LineSpacing);
      if (cell.GetHorizontalAlignment() == xlHAlignJustify) strCode += _T(",qj");
      strCode += _T(";");
    } else if (cell.GetHorizontalAlignment() == xlHAlignJustify) {
      strCode = _T("\\pxqj;");
    }
    pMText->setContents(strCode + RebuiltContents(cell, pszPrefix, pszUnderline));
  }
  const double dWide = cell.GetMergeWidth();
  const double dIndent = cell.GetIndentLevel() * setup.IndentWidth;
  double x = point.x;
  int nAttachment = 0;
  const Side vertical = VerticalSide(cell);
  const int nRow = vertical == kSideCentre ? 3 : vertical == kSideFar ? 6 : 0;
  switch (HorizontalSide(cell)) {
    case kSideFar:
      x += dWide - setup.LeftMargin - dIndent;
      nAttachment = nRow + 3;
      break;
    case kSideCentre:
      x += dWide / 2;
      nAttachment = nRow + 2;
      break;
    default:
      x += dIndent + setup.LeftMargin;
      nAttachment = nRow + 1;
      break;
  }
  SetPlace(pMText, x, LocationY(cell, point.y), point.z, nAttachment);
}

void CGMUtiAcad::PlaceVerticalText(CGridCell& cell, AcDbMText* pMText, AcGePoint3d point, LPCTSTR pszPrefix,
                                   LPCTSTR pszUnderline) {
  const bool bUpward = cell.GetOrientation() == xlUpward;
  if (cell.GetWrapText()) {
    FitTextWidth(cell, pMText, pszPrefix, pszUnderline, true, 0);
    pMText->setContents(RebuiltContents(cell, pszPrefix, pszUnderline));
    pMText->setWidth(cell.GetMergeHeight());
  } else {
    KeepLongRotatedText(cell, pMText, bUpward);
  }
  pMText->setRotation(bUpward ? kHalfPi : -kHalfPi);

  const GridmereSetup& setup = GridmereSetup::Active();
  const Side horizontal = HorizontalSide(cell), vertical = VerticalSide(cell);
  const double dWide = cell.GetMergeWidth();
  const double x = point.x + (horizontal == kSideFar      ? dWide - setup.LeftMargin
                              : horizontal == kSideCentre ? dWide / 2
                                                          : setup.LeftMargin);
  // Attachments by [rotation][horizontal side][vertical side: centre, bottom, other].
  static const int kAttachments[2][3][3] = {
      {{8, 9, 7}, {5, 6, 4}, {2, 3, 1}},  // downward: other, centre, right
      {{2, 1, 3}, {5, 4, 6}, {8, 7, 9}},  // upward: other, centre, right
  };
  const int nColumn = vertical == kSideCentre ? 0 : vertical == kSideFar ? 1 : 2;
  SetPlace(pMText, x, LocationY(cell, point.y), point.z, kAttachments[bUpward ? 1 : 0][horizontal][nColumn]);
}

void CGMUtiAcad::PlaceAngledText(CGridCell& cell, AcDbMText* pMText, AcGePoint3d point, LPCTSTR pszPrefix,
                                 LPCTSTR pszUnderline) {
  const int o = cell.GetOrientation();
  if (cell.GetWrapText()) {
    FitTextWidth(cell, pMText, pszPrefix, pszUnderline, true, o);
    pMText->setContents(RebuiltContents(cell, pszPrefix, pszUnderline));
    pMText->setWidth(cell.GetMergeHeight());
  } else {
    KeepLongRotatedText(cell, pMText, o > 90);
  }
  const bool bSteep = o >= 90;
  const double a = (bSteep ? o - 180 : o) * kPi / 180;
  const double t = bSteep ? std::fabs(std::tan(a)) : std::tan(a);
  pMText->setRotation(a);

  const GridmereSetup& setup = GridmereSetup::Active();
  const double L = setup.LeftMargin, T = setup.TopMargin;
  const double wide = cell.GetMergeWidth(), high = cell.GetMergeHeight();
  const double h = pMText->actualHeight(), c = std::cos(a), s = std::sin(a);
  const Side horizontal = HorizontalSide(cell), vertical = VerticalSide(cell);
  double dx = 0, dy = 0;
  int nAttachment = 1;
  if (bSteep) {
    const double left = horizontal == kSideFar ? wide - L / std::fabs(s) : horizontal == kSideCentre ? wide / 2 : L / c;
    switch (horizontal * 3 + vertical) {
      case kSideFar * 3 + kSideCentre: dx = left - (high / 2) / t, dy = -high / 2, nAttachment = 2; break;
      case kSideFar * 3 + kSideFar: dx = left - (h * c + T) / t, dy = -high + T + h * c, nAttachment = 3; break;
      case kSideFar * 3 + kSideOther: dx = left - (high - T) / t, dy = -T, nAttachment = 1; break;
      case kSideCentre * 3 + kSideCentre: dx = left - (high / 2) / t, dy = -high / 2, nAttachment = 5; break;
      case kSideCentre * 3 + kSideFar: dx = left - (h * c / 2 + T) / t, dy = -high + T + h * c / 2, nAttachment = 6; break;
      case kSideCentre * 3 + kSideOther: dx = left - (high - T - h * c / 2) / t, dy = -(h * c / 2 + T), nAttachment = 4; break;
      case kSideOther * 3 + kSideCentre: dx = left - (high / 2) / t, dy = -high / 2, nAttachment = 8; break;
      case kSideOther * 3 + kSideFar: dx = left - T / t, dy = -high + T, nAttachment = 9; break;
      default: dx = left - (high - T - h * c) / t, dy = -(h * c + T), nAttachment = 7; break;
    }
  } else {
    const double left = horizontal == kSideFar ? wide - L / s : horizontal == kSideCentre ? wide / 2 : L / s;
    switch (horizontal * 3 + vertical) {
      case kSideFar * 3 + kSideCentre: dx = left + (high / 2) / t, dy = -high / 2, nAttachment = 8; break;
      case kSideFar * 3 + kSideFar: dx = left + T / t, dy = -high + T, nAttachment = 7; break;
      case kSideFar * 3 + kSideOther: dx = left + (high - T - h * c) / t, dy = -(h * c + T), nAttachment = 9; break;
      case kSideCentre * 3 + kSideCentre: dx = left + (high / 2) / t, dy = -high / 2, nAttachment = 5; break;
      case kSideCentre * 3 + kSideFar: dx = left + (h * c / 2 + T) / t, dy = -high + T + h * c / 2, nAttachment = 4; break;
      case kSideCentre * 3 + kSideOther: dx = left + (high - T - h * c / 2) / t, dy = -(h * c / 2 + T), nAttachment = 6; break;
      case kSideOther * 3 + kSideCentre: dx = left + (high / 2) / t, dy = -high / 2, nAttachment = 2; break;
      case kSideOther * 3 + kSideFar: dx = left + (h * c + T) / t, dy = -high + T + h * c, nAttachment = 1; break;
      default: dx = left + (high - T) / t, dy = -T, nAttachment = 3; break;
    }
  }
  SetPlace(pMText, point.x + dx, point.y + dy, point.z, nAttachment);
}
