// Shape records: the drawing object of each record and the free text cell of a
// shape's text.
#include <acutads.h>

#include "AutoShape.h"
#include "CSignalDlg.h"
#include "ExcelConstants.h"

#include <cmath>
#include <initializer_list>
#include <memory>

namespace {

// Office shape types and the autoshape types the receiver tells apart.
enum {
  // The first seven values are compared with ShapeType and the last two with AutoShapeType. The
  // numbers overlap, since 9 is a line in one list and an oval in the other, so a constant must
  // not be tested against the other field.
  kShapeAutoShape = 1,
  kShapeChart = 3,
  kShapeFormControl = 8,
  kShapeLine = 9,
  kShapeControlObject = 12,
  kShapePicture = 13,
  kShapeTextBox = 17,
  // Tested against both AutoShapeType and DashStyle, so it belongs to neither list alone.
  kMixed = -2,
  kAutoShapeOval = 9,
  kAutoShapeArc = 25,
};

bool IsOneOf(int n, std::initializer_list<int> values) {
  for (int v : values)
    if (n == v) return true;
  return false;
}

bool IsFinite(std::initializer_list<double> values) {
  for (double d : values)
    if (!std::isfinite(d)) return false;
  return true;
}

// Colour, visibility, weight, dash style and both arrowheads of a line or connector.
void SetLineAttributes(CLineShape& line, const xlsshapeinfo& record) {
  line.SetLineColor(record.LineColor);
  line.SetLineVisible(record.LineVisible);
  line.SetLineWeight(record.LineWeight);
  line.SetDashStyle(record.DashStyle);
  line.SetBeginArrowheadStyle(record.BeginArrowheadStyle);
  line.SetBeginArrowheadLength(record.BeginArrowheadLength);
  line.SetBeginArrowheadWidth(record.BeginArrowheadWidth);
  line.SetEndArrowheadStyle(record.EndArrowheadStyle);
  line.SetEndArrowheadLength(record.EndArrowheadLength);
  line.SetEndArrowheadWidth(record.EndArrowheadWidth);
}

void SetOutline(CGridShape& shape, const xlsshapeinfo& record) {
  shape.SetLineWeight(record.LineWeight);
  shape.SetLineVisible(record.LineVisible);
  shape.SetLineColor(record.LineColor);
}

// A template because the fill setters are called on the concrete class, while the outline needs no
// more than a CGridShape.
template <class Filled>
void SetOutlineAndFill(Filled& shape, const xlsshapeinfo& record) {
  SetOutline(shape, record);
  shape.SetFillColor(record.FillColor);
  shape.SetFillTransparency(record.FillTransparency);
  shape.SetFillVisible(record.FillVisible);
}

}  // namespace

// Needs a target table, since the pointer is used untested once a record makes a shape. The new
// object is handed to the table and not kept or deleted here.
void CSignalDlg::ReceiveShape(const xlsshapeinfo& record) {
  if (CGridShape* pShape = ShapeFromRecord(record)) m_pTargetTable->AddShape(pShape);
}

// The first branch that matches decides, so the order of the tests matters. Some branches also
// append a free text cell to the target table before they return. The caller receives a newly
// allocated object and must take charge of it.
CGridShape* CSignalDlg::ShapeFromRecord(const xlsshapeinfo& record) {
  const double l = record.Left, t = record.Top, w = record.Width, h = record.Height, r = record.Rotation;
  // The finite test is needed beside the sign test because a NaN compares false with w < 0 and
  // would pass. Zero sizes are let through: a horizontal line has height 0.
  if (!IsFinite({l, t, w, h, r, record.FontSize, record.LineWeight, record.FillTransparency, record.Adjustment1,
                 record.Adjustment2}) ||
      w < 0 || h < 0) {
    ReportDamagedRecord();
    return nullptr;
  }
  const int s = record.ShapeType;
  const int a = record.AutoShapeType;

  if (s == kShapeLine && a == kMixed) {
    // A line without one definite dash style makes no object, and no message is printed for it.
    if (record.DashStyle == kMixed) return nullptr;
    auto* pLine = new CLineShape(l, t, w, h, r, record.VerticalFlip, record.HorizontalFlip);
    SetLineAttributes(*pLine, record);
    return pLine;
  }
  // An autoshape of mixed type that is no connector matches none of the branches down to the
  // controls, and ends as a CWmfShape if it brings an accepted file.
  if (s == kShapeAutoShape && a == kMixed && record.IsConnector != 0) {
    auto* pConnector = new CConnectorShape(l, t, w, h, r, record.VerticalFlip, record.HorizontalFlip,
                                           record.ConnectorType, record.Adjustment1);
    SetLineAttributes(*pConnector, record);
    return pConnector;
  }
  // A text box is drawn as a polygon just when it is a plain rectangle. With other outlines it
  // goes on to the tests below.
  if ((s == kShapeAutoShape && IsOneOf(a, {1, 5, 6, 7, 10, 33, 34, 35, 36, 81})) ||
      (s == kShapeTextBox && a == CPolygonShape::kRectangle)) {
    auto* pPolygon = new CPolygonShape(l, t, w, h, r, record.Adjustment1, record.Adjustment2, a);
    SetOutlineAndFill(*pPolygon, record);
    // The text of types 33 to 36 and 81 does not become a cell.
    if (IsOneOf(a, {1, 5, 6, 7, 10})) ShapeTextToCell(record);
    return pPolygon;
  }
  // Tests the autoshape type alone, so a text box with an oval outline is taken here too.
  if (a == kAutoShapeOval) {
    auto* pOval = new COvalShape(l, t, w, h, r);
    SetOutlineAndFill(*pOval, record);
    // The text sits in the rectangle inscribed in the oval.
    auto inscribed = std::make_unique<xlsshapeinfo>(record);
    // 0.7071 is 1/√2, the share of each axis that the largest inscribed rectangle covers, and
    // 0.2929 is the rest, split over both sides. An oval at Left 0 and 100 wide gives text from
    // 14.645 to 85.355. The work is done on a copy because the record is const.
    inscribed->Left += w * 0.2929 * 0.5;
    inscribed->Top += h * 0.2929 * 0.5;
    inscribed->Width *= 0.7071;
    inscribed->Height *= 0.7071;
    ShapeTextToCell(*inscribed);
    return pOval;
  }
  if (a == kAutoShapeArc) {
    // An arc over equal angles is a whole ellipse.
    if (std::fabs(record.Adjustment1 - record.Adjustment2) <= 1e-6) {
      auto* pOval = new COvalShape(l, t, w, h, r);
      SetOutline(*pOval, record);
      // The record's fill is ignored, as it is for the arc below, so the full ellipse stays an
      // outline.
      pOval->SetFillVisible(0);
      return pOval;
    }
    auto* pArc = new CArcShape(l, t, w, h, r, record.Adjustment1, record.Adjustment2, record.VerticalFlip,
                               record.HorizontalFlip);
    SetOutline(*pArc, record);
    return pArc;
  }
  const bool bPicture = s == kShapePicture || (s == kShapeChart && a == kMixed);
  const bool bControl = (s == kShapeFormControl || s == kShapeControlObject) && a == kMixed;
  if (bControl) {
    const int nKind = record.FormControlType;
    double dFontSize = CGridFont().GetSize();
    // The kind is tested first, so other controls never reach ShapeTextToCell and their text makes
    // no cell. When it returns true, its cell is the last free cell, and the size read there
    // already includes the table's font scale. Otherwise the default size of a new CGridFont
    // stands.
    if (IsOneOf(nKind, {CFormControl::kButton, CFormControl::kCheckBox, CFormControl::kDropDown,
                        CFormControl::kGroupBox, CFormControl::kLabel, CFormControl::kOptionButton}) &&
        ShapeTextToCell(record))
      dFontSize = std::as_const(*m_pTargetTable).GetFreeCells()[m_pTargetTable->GetFreeCells().GetUpperBound()]
                      .GetFont()
                      .GetSize();
    const double u = GridmereSetup::Active().GetUnitFactor();
    // An estimate that takes each character as 0.8 of the font size wide: 10 characters at size 8
    // with a unit factor of 1 give 64. A unit factor of zero would make the result infinite or
    // NaN, which the call below turns into 0.
    const double dTextWidth = CXlsRecordText::Read(record.Text).GetLength() * dFontSize * 0.8 / u;
    return new CFormControl(l, t, w, h, r, record.ControlValue, record.ControlMax, record.ControlMin, nKind,
                            std::isfinite(dTextWidth) ? dTextWidth : 0);
  }
  // Pictures and every other object come as files the add-in wrote.
  const CString strFile = CXlsRecordText::Read(record.PictureFile);
  if (strFile.IsEmpty()) {
    // No file to name: the object is named by its kind and place on the sheet.
    acutPrintf(_T("\nThe %s at %.2f, %.2f points was left out: it came without a picture file."),
               s == kShapePicture ? _T("picture") : s == kShapeChart ? _T("chart") : _T("drawing object"), l, t);
    return nullptr;
  }
  // The path comes from the record, so it must pass this test before either class below is given
  // it.
  if (!IsAcceptedPictureFile(strFile)) {
    acutPrintf(_T("\nThe picture file %s was left out: it is no file in the pictures or temporary folder."),
               strFile.GetString());
    return nullptr;
  }
  // Whatever is neither a picture nor a chart of mixed type becomes a CWmfShape.
  if (bPicture) return new CPictureShape(l, t, w, h, r, strFile, s);
  return new CWmfShape(l, t, w, h, r, strFile, s);
}

// Returns false and adds nothing when the text is empty, no table is set or a scaled length is not
// finite. The cell must go to the end of the free cells, because ShapeFromRecord reads its font
// size back from there.
bool CSignalDlg::ShapeTextToCell(const xlsshapeinfo& record) {
  const CString strText = CXlsRecordText::Read(record.Text);
  if (strText.IsEmpty() || !m_pTargetTable) return false;
  double dLeft = record.Left;
  int nHAlign = record.TextHAlign;
  int nVAlign = record.TextVAlign;
  CString strFont = CXlsRecordText::Read(record.FontName);
  double dSize = record.FontSize;
  // Control objects of the other kind, kShapeControlObject, keep the alignment, font and position
  // of their record.
  if (record.ShapeType == kShapeFormControl) {
    switch (record.FormControlType) {
      case CFormControl::kButton:
        nHAlign = xlHAlignCenter;
        nVAlign = xlVAlignCenter;
        break;
      case CFormControl::kCheckBox:
      case CFormControl::kOptionButton:
        nVAlign = xlVAlignCenter;
        // The shift is in points and is scaled later with the rest: a unit factor of 2 makes it
        // 25.5 drawing units.
        dLeft += 12.75;
        break;
      case CFormControl::kDropDown:
        strFont = _T("Arial");
        dSize = 8;
        nVAlign = xlVAlignCenter;
        dLeft += 1;
        break;
      case CFormControl::kGroupBox: dLeft += 3; break;
      default: break;
    }
  } else if (record.ShapeType == kShapeAutoShape) {
    // For these outlines the record's own alignment is overridden. The triangle's text goes to the
    // bottom, where an upright triangle is widest.
    if (record.AutoShapeType == CPolygonShape::kOctagon || record.AutoShapeType == CPolygonShape::kHexagon) {
      nHAlign = xlHAlignCenter;
      nVAlign = xlVAlignCenter;
    } else if (record.AutoShapeType == CPolygonShape::kIsoscelesTriangle) {
      nHAlign = xlHAlignCenter;
      nVAlign = xlVAlignBottom;
    }
  }

  const double u = GridmereSetup::Active().GetUnitFactor();
  const double f = m_pTargetTable->GetSetup().GetFontScale();
  const double left = u * dLeft, top = u * record.Top, width = u * record.Width, height = u * record.Height;
  // Font sizes follow the table's font scale, not the unit factor used for the lengths.
  const double size = f * dSize;
  // Finite record values can still overflow when multiplied, so the products are tested again.
  if (!IsFinite({left, top, width, height, size})) return false;

  CGridCell cell;
  cell.SetLeft(left);
  cell.SetTop(top);
  cell.SetWidth(width);
  cell.SetMergeWidth(width);
  cell.SetHeight(height);
  cell.SetMergeHeight(height);
  cell.SetHorizontalAlignment(nHAlign);
  cell.SetVerticalAlignment(nVAlign);
  cell.SetWrapText(1);
  CGridFont& font = cell.GetFont();
  font.SetBold(record.Bold ? 1 : 0);
  font.SetItalic(record.Italic ? 1 : 0);
  font.SetColor(record.FontColor);
  // Both 0 and the Excel constant mean no underline; any other style is reduced to 1.
  font.SetUnderline(record.Underline != xlUnderlineStyleNone && record.Underline != 0 ? 1 : 0);
  font.SetSize(size);
  font.SetName(strFont);
  cell.SetText(strText);
  cell.SetFormula(_T(""));
  cell.SetFieldText(_T(""));
  if (record.ControlValue == 2)
    cell.SetOrientation(xlUpward);
  else if (record.ControlValue == 3)
    cell.SetOrientation(xlDownward);
  m_pTargetTable->GetFreeCells().Add(cell);
  return true;
}
