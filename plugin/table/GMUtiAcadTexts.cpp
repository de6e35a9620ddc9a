// Cell texts as MTexts: inline font codes or font-map styles, runs, underline, stacked
// letters, colour, layer, shift, strike lines, the field text, explosion, and the text
// pass that lets long texts run over empty neighbours.
#include "ExcelConstants.h"
#include "GMUtiAcad.h"
#include "GMUtiAcadError.h"
#include "GridmereKeys.h"
#include "OptionNames.h"
#include "GridmereSetup.h"

#include <dbents.h>

#include <memory>
#include <utility>

namespace {

constexpr LPCTSTR kFieldApp = _T("Field");
constexpr double kTolerance = 1e-6;

// Leading spaces go to the end and trailing ones to the front, so that a right-aligned
// text keeps the gap its trailing spaces make.
CString SwapOuterSpaces(const CString& strText, int& nLeading, int& nTrailing) {
  const CString strTrimmed = CString(strText).Trim(_T(" "));
  nLeading = 0;
  while (nLeading < strText.GetLength() && strText[nLeading] == u' ') ++nLeading;
  nTrailing = strTrimmed.IsEmpty() ? 0 : strText.GetLength() - nLeading - strTrimmed.GetLength();
  if (strTrimmed.IsEmpty()) return strText;
  return CString(u' ', nTrailing) + strTrimmed + CString(u' ', nLeading);
}

// The letters of a vertical text one below the other; escapes and surrogate pairs stay whole.
CString StackLetters(const CString& strText) {
  CString strOut;
  for (int i = 0; i < strText.GetLength();) {
    const int n = CGMUtiAcad::GetTextUnitLength(strText, i);
    if (i > 0) strOut += u'\n';
    strOut += strText.Mid(i, n);
    i += n;
  }
  return strOut;
}

// The shift of a text that holds one of the shift characters, in drawing units.
double TextShift(const CString& strText, const CGMUtiAcad::TextOptions& options) {
  if (!options.bShift) return 0;
  for (int i = 0; i < options.strShiftChars.GetLength(); ++i) {
    const WCHAR c = options.strShiftChars[i];
    if (c == u' ') continue;
    // The text is escaped: a backslash stands there doubled.
    const CString strSought = c == u'\\' ? CString(_T("\\\\")) : CString(c, 1);
    if (strText.Find(strSought) >= 0) return GridmereSetup::Active().GetUnitFactor() * options.dShiftPoints;
  }
  return 0;
}

// A strike line through the text's box, with the text's colour.
void DrawStrikeLine(const AcDbMText* pMText, bool bVertical, AcDbObjectId blockId) {
  AcDbExtents ext;
  if (pMText->getGeomExtents(ext) != Acad::eOk) return;
  const AcGePoint3d& lo = ext.minPoint();
  const AcGePoint3d& hi = ext.maxPoint();
  const double midX = (lo.x + hi.x) / 2, midY = (lo.y + hi.y) / 2, midZ = (lo.z + hi.z) / 2;
  auto* pLine = bVertical ? new AcDbLine(AcGePoint3d(midX, lo.y, midZ), AcGePoint3d(midX, hi.y, midZ))
                          : new AcDbLine(AcGePoint3d(lo.x, midY, midZ), AcGePoint3d(hi.x, midY, midZ));
  pLine->setColor(pMText->color());
  if (CUtiFunc::AppendEntityById(pLine, blockId).isNull()) delete pLine;
}

// The MText's pieces as single-line texts in the block, each with the text's layer and
// the cell's field text; the MText is erased. A failed explosion keeps the MText.
void ExplodeText(AcDbMText* pMText, AcDbObjectId blockId, const CString& strLayer, const CString& strFieldText) {
  AcDbVoidPtrArray parts;
  if (pMText->explode(parts) != Acad::eOk) return;
  for (void* p : parts) {
    auto* pEntity = static_cast<AcDbEntity*>(p);
    if (!strLayer.IsEmpty()) pEntity->setLayer(strLayer);
    // The field text belongs to every piece of the cell's text.
    if (!strFieldText.IsEmpty()) CUtiFunc::SetXDataString(pEntity, kFieldApp, strFieldText);
    if (CUtiFunc::AppendEntityById(pEntity, blockId).isNull()) delete pEntity;
  }
  pMText->erase();
}

}  // namespace

CGMUtiAcad::TextOptions CGMUtiAcad::TextOptions::Read() {
  TextOptions options;
  options.bBoldLineWeight = OptionNames::GetDword(OptionNames::kHasBoldLineWeight) != 0;
  if (options.bBoldLineWeight)
    options.boldLineWeight = static_cast<AcDb::LineWeight>(OptionNames::GetDword(OptionNames::kBoldLineWeight));
  options.bShift = OptionNames::GetDword(OptionNames::kHasShiftChar) != 0;
  if (options.bShift) {
    options.strShiftChars = OptionNames::GetText(OptionNames::kShiftChar);
    options.dShiftPoints = OptionNames::GetReal(OptionNames::kShiftPoints);
  }
  return options;
}

bool CGMUtiAcad::DrawText(CGridCell& cell, AcDbObjectId blockId, AcDbExtents& extents, bool bMayOverflow) {
  return DrawText(cell, blockId, extents, bMayOverflow, TextOptions::Read());
}

bool CGMUtiAcad::DrawText(CGridCell& cell, AcDbObjectId blockId, AcDbExtents& extents, bool bMayOverflow,
                          const TextOptions& options) {
  const GridmereSetup& setup = GridmereSetup::Active();
  CString strText = cell.GetText();
  if (strText.IsEmpty()) return false;
  // Too little room for the margin (less the indent) or below the top margin: no text.
  if (cell.GetMergeWidth() < setup.LeftMargin - cell.GetIndentLevel() * setup.IndentWidth ||
      cell.GetMergeHeight() < setup.TopMargin)
    return false;

  const CGridFont& font = std::as_const(cell).GetFont();
  auto pMText = std::make_unique<AcDbMText>();
  ApplyTextColor(pMText.get(), font.GetColor(), font.GetBold() != 0);

  const CString strUnderline = font.GetUnderline() ? _T("\\L") : _T("");
  int nCharset = 0, nPitch = 0;
  CUtiFunc::GetFontCharsetAndPitch(font.GetName(), nCharset, nPitch);
  const int nOrientation = cell.GetOrientation();

  CGridFont swappedFont;
  const CGridFont* pRunFont = &font;
  if (cell.GetHorizontalAlignment() == xlHAlignRight && nOrientation == xlHorizontal && setup.UseFontOpt == 1) {
    int nLeading = 0, nTrailing = 0;
    strText = SwapOuterSpaces(strText, nLeading, nTrailing);
    // The runs follow their characters to where the swap moved them.
    if (nLeading != nTrailing && font.GetRuns().GetCount() > 0) {
      swappedFont = font;
      swappedFont.GetRuns().ShiftPositions(-1, nTrailing - nLeading);
      pRunFont = &swappedFont;
    }
  }

  CString strPrefix, strContents;
  CString strTextLayer = setup.TextLayer;
  if (setup.UseFontOpt == 1) {
    strPrefix = CCharFont::FontCode(font.GetName(), font.GetBold() != 0, font.GetItalic() != 0, nCharset, nPitch) +
                strUnderline;
    if (font.GetRuns().GetCount() > 0) {
      strContents = pRunFont->BuildRunText(strText, 0, strText.GetLength() - 1, FALSE, strUnderline);
    } else if (nOrientation == xlVertical) {
      strText = StackLetters(strText);
      cell.SetText(strText);
      strContents = strPrefix + strText;
    } else {
      strContents = strPrefix + strText;
    }
    const CString& strStyle = setup.DefaultTextStyleForExcelFont;
    if (!strStyle.IsEmpty() && strStyle.CompareNoCase(kActiveTextStyle) != 0) {
      const AcDbObjectId styleId = CUtiFunc::GetTextStyleId(strStyle);
      if (!styleId.isNull()) pMText->setTextStyle(styleId);
    }
  } else {
    if (font.GetBold() && options.bBoldLineWeight) pMText->setLineWeight(options.boldLineWeight);
    strPrefix = strUnderline;
    strContents = strPrefix + strText;
    CString strStyle, strLayer;
    setup.FontMap.GetTextStyle(font.GetName(), font.GetBold() != 0, font.GetItalic() != 0, strStyle, strLayer);
    if (!strLayer.IsEmpty()) strTextLayer = strLayer;
    const AcDbObjectId styleId = CUtiFunc::GetTextStyleId(strStyle);
    if (!styleId.isNull()) pMText->setTextStyle(styleId);
    if (nOrientation == xlVertical) pMText->setFlowDirection(AcDbMText::kTtoB);
  }

  if (font.GetSize() > 0) pMText->setTextHeight(font.GetSize());
  pMText->setContents(strContents);
  if (!strTextLayer.IsEmpty()) pMText->setLayer(strTextLayer);

  const AcDbObjectId textId = CUtiFunc::AppendEntityById(pMText.get(), blockId);
  if (!textId.isNull()) pMText.release();
  AcDbMText* pText = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(pText, textId, AcDb::kForWrite);
  if (es != Acad::eOk) {
    GMUTIACAD_ARX_ERROR(es);
    return false;
  }

  const double dShift = TextShift(cell.GetText(), options);
  AcGePoint3d point(cell.GetLeft(), -cell.GetTop(), 0);
  if (nOrientation == xlUpward || nOrientation == xlDownward || nOrientation == 90) {
    point.x += dShift;
    PlaceVerticalText(cell, pText, point, strPrefix, strUnderline);
    if (font.GetStrikethrough()) DrawStrikeLine(pText, true, blockId);
  } else if (nOrientation != xlVertical && nOrientation != xlHorizontal && nOrientation != 0) {
    PlaceAngledText(cell, pText, point, strPrefix, strUnderline);
  } else {
    point.y -= dShift;
    PlaceHorizontalText(cell, pText, point, strPrefix, strUnderline);
    if (font.GetStrikethrough()) DrawStrikeLine(pText, false, blockId);
    if (bMayOverflow && nOrientation == xlHorizontal && !cell.GetWrapText() && !IsMerged(cell) &&
        pText->actualWidth() - cell.GetWidth() > kTolerance)
      pText->getGeomExtents(extents);
  }

  const CString strFieldText = cell.GetFieldText();
  if (!strFieldText.IsEmpty()) CUtiFunc::SetXDataString(pText, kFieldApp, strFieldText);
  if (setup.TextObjOpt == 1 && setup.UseFontOpt == 0) ExplodeText(pText, blockId, strTextLayer, strFieldText);
  pText->close();
  return true;
}

void CGMUtiAcad::DrawCellTexts(CGridmere& table, AcDbObjectId blockId) {
  const TextOptions options = TextOptions::Read();
  auto& rows = table.GetRows();
  for (INT_PTR r = 0; r < rows.GetSize(); ++r) {
    CGridmereRow& row = rows[r];
    const INT_PTR nCount = row.GetCount();
    auto isFree = [](const CGridCell& cell) { return cell.GetText().IsEmpty() && !IsMerged(cell); };
    for (INT_PTR l = 0; l < nCount; ++l) {
      AcDbExtents extents;
      // Only a text with an empty neighbour to run into is measured.
      const bool bMayOverflow = (l > 0 && isFree(row.GetAt(l - 1))) || (l + 1 < nCount && isFree(row.GetAt(l + 1)));
      if (!DrawText(row.GetAt(l), blockId, extents, bMayOverflow, options)) continue;
      if (extents.isEmpty() || extents.maxPoint().x - extents.minPoint().x <= kTolerance) continue;
      // Leftwards over empty cells the text reaches into.
      for (INT_PTR i = l; i > 0; --i) {
        CGridCell& left = row.GetAt(i - 1);
        CGridCell& cell = row.GetAt(i);
        if (!isFree(left) || !(extents.minPoint().x < cell.GetLeft() - kTolerance)) break;
        left.GetBorders()[CGridBorders::kRight].SetLinetype(_T(""));
        cell.GetBorders()[CGridBorders::kLeft].SetLinetype(_T(""));
      }
      // Rightwards, up to the last column.
      for (INT_PTR i = l; i + 1 < nCount; ++i) {
        CGridCell& cell = row.GetAt(i);
        CGridCell& right = row.GetAt(i + 1);
        if (!isFree(right) || !(extents.maxPoint().x > right.GetLeft() + kTolerance)) break;
        cell.GetBorders()[CGridBorders::kRight].SetLinetype(_T(""));
        right.GetBorders()[CGridBorders::kLeft].SetLinetype(_T(""));
      }
    }
  }
}
