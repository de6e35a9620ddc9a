// The shape reader: every drawing object of the area, read into a shape record and
// sent; pictures, charts and what the plug-in cannot draw go as picture files.
#include <shlwapi.h>

#include "CProgressDialog.h"
#include "CShapeGeoExt.h"
#include "CSignalDialog.h"
#include "CXGMAddin.h"
#include "PictureFileCheck.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Used for sizes in points as well as for the zoom's distance from 100.
constexpr double kTolerance = 1e-6;

bool IsZero(double d) { return std::fabs(d) < kTolerance; }

bool IsOneOf(int n, std::initializer_list<int> values) {
  for (int v : values)
    if (n == v) return true;
  return false;
}

// The zoom of Excel's window, set back to what it was also when the shape pass ends
// with an error.
class CZoomRestorer {
 public:
  // Starts unarmed: without a call to Arm the destructor changes nothing.
  explicit CZoomRestorer(double dZoom) : m_dZoom(dZoom) {}
  ~CZoomRestorer() {
    if (!m_pApplication) return;
    // An exception leaving a destructor during unwinding would end the program, so a COM error is
    // caught here.
    try {
      m_pApplication->GetActiveWindow()->PutZoom(_variant_t(m_dZoom));
    } catch (const _com_error&) {
      // The pass is ending anyway; the error that ended it is the one reported.
    }
  }
  void Arm(Excel::_Application* pApplication) { m_pApplication = pApplication; }
  // Called on the normal path just before the zoom is set back openly, so that an error there
  // reaches the caller instead of being swallowed by the destructor.
  void Disarm() { m_pApplication = nullptr; }

 private:
  Excel::_ApplicationPtr m_pApplication;
  double m_dZoom;
};

// The file of a picture or chart, written from the clipboard, or a picture's file of the
// same name already there; empty when there is none.
CString PictureFile(CXGMAddin& addin, Excel::Shape* pShape, const xlsshapeinfo& record, LPCTSTR pszWorkbookPath,
                    LPCTSTR pszWorkbookName) {
  const CString strObject = static_cast<LPCWSTR>(pShape->GetName());
  CString strName;
  const CString strPath = addin.MakePictureFileName(strObject, pszWorkbookPath, pszWorkbookName, strName,
                                                    record.ShapeType, record.Left, record.Top, record.Width, record.Height);
  if (strPath.IsEmpty()) return strPath;
  if (record.ShapeType == 13) {
    // A picture named by the user is taken from an earlier import's file when there is one
    // that is whole; one that is not is exported again.
    if (strName == strObject) {
      // The first whole file in this order is taken, so a .jpg wins over a .png of the same name.
      for (LPCTSTR pszExtension : {_T(".jpg"), _T(".png"), _T(".gif")}) {
        const CString strFile = strPath + pszExtension;
        if (!PathFileExistsW(strFile)) continue;
        if (IsWholePictureFile(strFile)) {
          addin.GetLog().AddMessage(_T("Picture file reused: ") + strFile, addin.GetStep());
          return strFile;
        }
        addin.GetLog().AddMessage(_T("Picture file not whole, exported again: ") + strFile, addin.GetStep());
      }
    }
    // The clipboard is the channel between the two calls: SaveClipboardPicture reads what Copy has
    // just put there, so nothing that uses the clipboard may come between them.
    pShape->Copy();
    return addin.SaveClipboardPicture(strPath);
  }
  pShape->CopyPicture();
  // Points are turned into pixels at 96 to the inch, 0.75 point each, and the fraction is cut: 300
  // points give 400 pixels. CopyPicture has put the metafile on the clipboard that is drawn at
  // this size.
  const int nWidth = static_cast<int>(record.Width / 0.75), nHeight = static_cast<int>(record.Height / 0.75);
  return addin.SaveClipboardAsBitmap(strPath, nWidth, nHeight) ? strPath : CString();
}

// A property of an object through its dispatch face, by name; false when it fails.
bool GetProperty(IDispatch* pObject, LPCOLESTR pszName, _variant_t& value) {
  // A null object counts as a failure, so lookups can be chained. On each failure value keeps what
  // it held.
  if (!pObject) return false;
  DISPID dispid = 0;
  LPOLESTR name = const_cast<LPOLESTR>(pszName);
  if (FAILED(pObject->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &dispid))) return false;
  DISPPARAMS none{};
  VARIANT result;
  VariantInit(&result);
  if (FAILED(pObject->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr)))
    return false;
  // Attach takes over the raw VARIANT without copying it; from here value releases the string or
  // object inside.
  value.Attach(result);
  return true;
}

// An OLE check box: its value; false for any other control or any failure.
bool ReadOleCheckBox(Excel::Shape* pShape, int& nValue) {
  _variant_t format, object, inner, value;
  // The way leads from the shape's OLEFormat to its OLE object and from there to the control
  // itself. A missing link means that this is no control that can be read.
  if (!GetProperty(pShape, _T("OLEFormat"), format) || format.vt != VT_DISPATCH) return false;
  if (!GetProperty(format.pdispVal, _T("Object"), object) || object.vt != VT_DISPATCH) return false;
  if (!GetProperty(object.pdispVal, _T("Object"), inner) || inner.vt != VT_DISPATCH || !inner.pdispVal) return false;
  ITypeInfo* pInfo = nullptr;
  if (FAILED(inner.pdispVal->GetTypeInfo(0, LOCALE_USER_DEFAULT, &pInfo)) || !pInfo) return false;
  BSTR name = nullptr;
  // The control is recognised by the name of its interface. The returned string is a copy of its
  // own, so the type information can be released before the comparison.
  const HRESULT hr = pInfo->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
  pInfo->Release();
  const bool bCheckBox = SUCCEEDED(hr) && name && CString(name).CompareNoCase(_T("IMdcCheckBox")) == 0;
  SysFreeString(name);
  if (!bCheckBox) return false;
  // Just a true Boolean counts as checked. A value that cannot be read or is not a Boolean, like
  // the Null of a mixed state, gives 0, and the box is still reported as found.
  nValue = GetProperty(inner.pdispVal, _T("Value"), value) && value.vt == VT_BOOL && value.boolVal == VARIANT_TRUE ? 1 : 0;
  return true;
}

}  // namespace

// Reads the sheet's shapes one after another, each into a fresh record that SendShape filters,
// completes and sends. nShape and the step number are kept current on the way, so they tell where
// the pass stood if an Excel call throws.
void CXGMAddin::SendAreaShapes(Excel::_Worksheet* pSheet, int& nShape, int nFuncState, int nImportObj, double dAreaLeft,
                               double dAreaTop, int useSelection, double dAreaWidth, double dAreaHeight,
                               LPCTSTR pszWorkbookPath, LPCTSTR pszWorkbookName) {
  (void)nFuncState;
  SetStep(854);
  Excel::ShapesPtr pShapes = pSheet->GetShapes();
  SetStep(857);
  const long nCount = pShapes->GetCount();
  SetStep(860);
  if (nCount == 0) {
    SetStep(1020);
    return;
  }
  // Copied pictures come out at full size only at zoom 100.
  Excel::WindowPtr pWindow;
  double dZoom = 100;
  // Below version 12 the zoom is left alone: pWindow stays null and the restorer below is not
  // armed.
  if (GetExcelVersion() >= 12) {
    SetStep(872);
    pWindow = GetApplication()->GetActiveWindow();
    SetStep(874);
    dZoom = static_cast<double>(pWindow->GetZoom());
    if (!IsZero(dZoom - 100)) {
      SetStep(879);
      pWindow->PutZoom(_variant_t(100L));
    }
  }
  {
    // The inner block ends the restorer's life before the last step is set. It is armed only if
    // the zoom was really changed.
    CZoomRestorer restorer(dZoom);
    if (pWindow && !IsZero(dZoom - 100)) restorer.Arm(GetApplication());
    SetStep(893);
    // One list serves the whole pass, group items included, so a shape repeated at the same place
    // and size is sent once.
    CShapeGeoExtArray extents;
    std::unique_ptr<CProgressDialog> pProgress;
    if (nCount > 99) {
      pProgress = std::make_unique<CProgressDialog>();
      // The progress window is a convenience shown from 100 shapes up; if it cannot be created,
      // the pass goes on without it.
      if (pProgress->Create(CProgressDialog::kTemplate)) {
        CString strText;
        strText.Format(_T("Reading %ld shapes."), nCount);
        pProgress->m_text.SetWindowText(strText);
        pProgress->m_progress.SetRange32(0, static_cast<int>(nCount));
        pProgress->m_progress.SetPos(0);
        pProgress->m_progress.SetStep(1);
        pProgress->ShowWindow(SW_SHOW);
      } else {
        pProgress.reset();
      }
    }
    // Excel counts its collections from 1.
    for (long i = 1; i <= nCount; ++i) {
      nShape = static_cast<int>(i);
      SetStep(920);
      // Each shape gets a zeroed record, so a field that does not apply goes out as 0 and not as
      // the last shape's value. The owner pointer frees it also when a COM call throws.
      auto pRecord = std::make_unique<xlsshapeinfo>();
      std::memset(pRecord.get(), 0, sizeof(xlsshapeinfo));
      SetStep(922);
      SetStep(925);
      pRecord->RecordSize = xlsshapeinfo::kSize;
      SetStep(928);
      Excel::ShapePtr pShape = pShapes->GetItem(_variant_t(i));
      SetStep(931);
      // These three type fields have to be filled before SendShape is called, because it chooses
      // its branches by them.
      pRecord->AutoShapeType = pShape->GetAutoShapeType();
      SetStep(934);
      pRecord->ShapeType = pShape->GetType();
      SetStep(937);
      pRecord->IsConnector = pShape->GetConnector();
      SetStep(940);
      SendShape(*pRecord, pSheet, pShape, nImportObj, dAreaLeft, dAreaTop, useSelection, dAreaWidth, dAreaHeight,
                pszWorkbookPath, pszWorkbookName, extents);
      if (pProgress) pProgress->m_progress.StepIt();
    }
    if (pProgress) pProgress->DestroyWindow();
    if (GetExcelVersion() >= 12) {
      restorer.Disarm();
      SetStep(1010);
      pWindow = GetApplication()->GetActiveWindow();
      SetStep(1012);
      if (!IsZero(dZoom - 100)) {
        SetStep(1015);
        pWindow->PutZoom(_variant_t(dZoom));
      }
    }
  }
  SetStep(1020);
}

// Filters the shape, then sends it in one of three ways: read property by property, as a metafile
// or plain line, or, for a group, item by item through this same method. An early return leaves
// the object out and, outside the group branch, sends nothing.
void CXGMAddin::SendShape(xlsshapeinfo& record, Excel::_Worksheet* pSheet, Excel::Shape* pShape, int nImportObj,
                          double dAreaLeft, double dAreaTop, int useSelection, double dAreaWidth, double dAreaHeight,
                          LPCTSTR pszWorkbookPath, LPCTSTR pszWorkbookName, CShapeGeoExtArray& extents) {
  // Positions become relative to the area's top left corner. The rotation changes sign because
  // Excel counts clockwise: 30 becomes -30.
  record.Left = pShape->GetLeft() - dAreaLeft;
  record.Top = pShape->GetTop() - dAreaTop;
  record.Width = pShape->GetWidth();
  record.Height = pShape->GetHeight();
  record.Rotation = -pShape->GetRotation();
  SetStep(1408);
  // Both sides must be zero to drop a shape; with one side zero it may be a level or upright line
  // and is kept.
  if (pShape->GetVisible() == Office::msoFalse || (IsZero(record.Width) && IsZero(record.Height))) return;
  const CShapeGeoExt extent(record.Left, record.Top, record.Width, record.Height);
  // An extent enters the list just before its record is sent, so a shape left out by a later test
  // does not block another one at the same place.
  if (extents.Find(extent) >= 0) return;
  if (useSelection != 0) {
    const double dRight = record.Left + record.Width, dBottom = record.Top + record.Height;
    // The right and bottom edges decide. In an area 200 wide, a shape at -20 with width 50 ends at
    // 30 and stays, while one at 180 ends at 230 and is left out.
    if (dRight < 0 || dRight > dAreaWidth || dBottom < 0 || dBottom > dAreaHeight) return;
  }
  // Excel's own types are kept here because the record's copies may be changed further down; later
  // tests choose on purpose between the two.
  const int ast = record.AutoShapeType, t = record.ShapeType;
  const bool bSupportWMF = GetSupportWMF() != 0;
  // -2 is Office's mixed autoshape type, under which t tells the kind: 6 a group, 9 a line, 3 a
  // chart, 8 a form control, 12 an OLE control. A group is taken apart only while metafile support
  // is off; otherwise it goes as one metafile.
  const bool bDetailed =
      (ast == -2 && t == 6 && !bSupportWMF) || (ast == -2 && t == 9) ||
      (t == 1 && IsOneOf(ast, {81, 1, 5, 9, 73, 33, 34, 35, 36, 25, 6, 7, 10})) || (ast == 1 && t == 17) || t == 13 ||
      (ast == -2 && IsOneOf(t, {3, 8, 12})) || (ast == -2 && t == 1 && record.IsConnector != 0);

  // The picture file of an exported object, when its path fits the record; else the
  // object is left out and the trace says why.
  auto setPictureFile = [&](const CString& strPath) {
    // A path as long as the field is refused too, since the terminating zero needs one place.
    if (strPath.GetLength() >= static_cast<int>(std::size(record.PictureFile))) {
      GetLog().AddMessage(_T("Picture path too long, object left out: ") + strPath, GetStep());
      return false;
    }
    CXlsRecordText::Write(record.PictureFile, strPath);
    return true;
  };

  // The outline: weight, transparency, dash style, visibility and colour.
  auto readLine = [&](Excel::LineFormat* pLine) {
    SetStep(1770);
    record.LineWeight = pLine->GetWeight();
    record.LineTransparency = pLine->GetTransparency();
    record.DashStyle = pLine->GetDashStyle();
    record.LineVisible = pLine->GetVisible();
    SetStep(1776);
    // The colour comes as a COLORREF, with red in the lowest byte.
    record.LineColor = pLine->GetForeColor()->GetRGB();
  };

  if (!bDetailed) {
    if (bSupportWMF) {
      if (IsZero(record.Width) || IsZero(record.Height)) {
        // A shape without height or width gives no usable metafile, so it is sent as a plain line,
        // with the types that the line branch expects. Arrowhead style 1 means none, and 2 is the
        // medium length and width.
        record.ShapeType = 9;
        record.AutoShapeType = -2;
        record.BeginArrowheadStyle = record.EndArrowheadStyle = 1;
        record.BeginArrowheadLength = record.BeginArrowheadWidth = 2;
        record.EndArrowheadLength = record.EndArrowheadWidth = 2;
        // A line record without its outline would be drawn invisible: the flat shape's
        // own line is sent with it.
        readLine(pShape->GetLine());
      } else {
        SetStep(1889);
        // Copy fills the clipboard from which SaveClipboardAsMetafile writes the file a few lines
        // on.
        pShape->Copy();
        CString strName;
        const CString strPath = MakePictureFileName(pShape->GetName(), pszWorkbookPath, pszWorkbookName, strName, t,
                                                    record.Left, record.Top, record.Width, record.Height);
        SetStep(1904);
        // An empty name, a failed metafile or a path too long for the record each leave the object
        // out.
        if (strPath.IsEmpty() || !SaveClipboardAsMetafile(strPath) || !setPictureFile(strPath)) return;
      }
    }
    // With metafile support off this is reached directly, and the record carries just the types,
    // position, size and rotation read so far.
    extents.Add(extent);
    SetStep(1911);
    if (CSignalDialog* pSignal = GetSignalDialog()) pSignal->SendRecord(&record, sizeof record);
    return;
  }

  SetStep(1463);
  // Each item passes the filters on its own and gets its own record. The group's extent is not
  // added to the list, because an item that fills the whole group would then be taken for a
  // duplicate.
  if (ast == -2 && t == 6) {
    Excel::GroupShapesPtr pItems = pShape->GetGroupItems();
    const long nItems = pItems->GetCount();
    for (long j = 1; j <= nItems; ++j) {
      Excel::ShapePtr pItem = pItems->GetItem(_variant_t(j));
      auto pItemRecord = std::make_unique<xlsshapeinfo>();
      std::memset(pItemRecord.get(), 0, sizeof(xlsshapeinfo));
      pItemRecord->RecordSize = xlsshapeinfo::kSize;
      pItemRecord->AutoShapeType = pItem->GetAutoShapeType();
      pItemRecord->ShapeType = pItem->GetType();
      pItemRecord->IsConnector = pItem->GetConnector();
      SendShape(*pItemRecord, pSheet, pItem, nImportObj, dAreaLeft, dAreaTop, useSelection, dAreaWidth, dAreaHeight,
                pszWorkbookPath, pszWorkbookName, extents);
    }
    return;
  }
  if (ast == -2 && t == 12) {
    // nImportObj is a set of bits: 0x100 lets controls through, 0x20 pictures, 0x40 charts and
    // 0x10 the remaining drawn shapes.
    if (!(nImportObj & 0x100)) return;
    int nValue = 0;
    try {
      if (!ReadOleCheckBox(pShape, nValue)) return;
    } catch (const _com_error&) {
      return;
    }
    // 1 is Excel's number for a form check box, so the receiver sees an OLE check box as the same
    // kind of control.
    record.FormControlType = 1;
    record.ControlValue = nValue;
  } else if (ast == -2 && t == 8) {
    if (!(nImportObj & 0x100)) return;
    record.FormControlType = pShape->GetFormControlType();
    Excel::ControlFormatPtr pControl = pShape->GetControlFormat();
    // Check boxes, option buttons and scroll bars have a value of their own; a drop-down's choice
    // is read as text below.
    if (IsOneOf(record.FormControlType, {1, 7, 8})) record.ControlValue = pControl->GetValue();
    if (record.FormControlType == 2) {
      try {
        const long nIndex = pControl->GetListIndex();
        // The index counts from 1, and 0 means nothing is chosen. Index 3 with the list range
        // A1:A5 reads cell A3, and its text is taken as displayed, with the cell's number format.
        if (nIndex > 0) {
          CString strRange = static_cast<LPCWSTR>(pControl->GetListFillRange());
          strRange.Replace(_T("popdowns!"), _T(""));
          Excel::RangePtr pList = GetApplication()->GetRange(_variant_t(strRange.GetString()));
          _variant_t item = pList->GetItem(_variant_t(nIndex), _variant_t(1L));
          Excel::RangePtr pCell = item.vt == VT_DISPATCH ? Excel::RangePtr(item.pdispVal) : Excel::RangePtr();
          if (pCell) CXlsRecordText::Write(record.Text, CString(static_cast<LPCWSTR>(_bstr_t(pCell->GetText()))));
        }
      } catch (const _com_error&) {
        // A list that cannot be read costs just the text: it is cleared and the control is still
        // sent.
        std::memset(record.Text, 0, sizeof record.Text);
      }
    }
    if (record.FormControlType == 8) {
      record.ControlMin = pControl->GetMin();
      record.ControlMax = pControl->GetMax();
    }
    // A list box is sent as 13. The change comes last, so the tests above still see Excel's
    // number.
    if (record.FormControlType == 6) record.FormControlType = 13;
  } else if (t == 13) {
    if (!(nImportObj & 0x20)) return;
  } else if (ast == -2 && t == 3) {
    if (!(nImportObj & 0x40)) return;
  } else if (ast == 73 && t == 1) {
    record.AutoShapeType = 9;
  } else if (!(nImportObj & 0x10)) {
    return;
  }

  SetStep(1627);
  record.HorizontalFlip = pShape->GetHorizontalFlip();
  record.VerticalFlip = pShape->GetVerticalFlip();
  SetStep(1631);
  Excel::LineFormatPtr pLine = pShape->GetLine();
  Excel::FillFormatPtr pFill = pShape->GetFill();
  // Shared by lines and connectors; other shapes keep the zeros of the cleared record.
  auto readArrowheads = [&] {
    record.BeginArrowheadStyle = pLine->GetBeginArrowheadStyle();
    record.BeginArrowheadWidth = pLine->GetBeginArrowheadWidth();
    record.BeginArrowheadLength = pLine->GetBeginArrowheadLength();
    record.EndArrowheadStyle = pLine->GetEndArrowheadStyle();
    record.EndArrowheadWidth = pLine->GetEndArrowheadWidth();
    record.EndArrowheadLength = pLine->GetEndArrowheadLength();
  };
  if (ast == -2 && t == 9) {
    SetStep(1636);
    readArrowheads();
    SetStep(1647);
  } else if (t == 1 && ast == 5) {
    SetStep(1654);
    record.Adjustment1 = pShape->GetAdjustments()->GetItem(1);
  } else if (ast == -2 && t == 1 && record.IsConnector != 0) {
    SetStep(1659);
    readArrowheads();
    SetStep(1673);
    Excel::ConnectorFormatPtr pConnector = pShape->GetConnectorFormat();
    SetStep(1676);
    record.ConnectorType = pConnector->GetType();
    // Elbow and curved connectors have an adjustment that places the bend. A straight one has
    // none, and asking for it would raise an error.
    if (record.ConnectorType == 2 || record.ConnectorType == 3) {
      SetStep(1683);
      record.Adjustment1 = pShape->GetAdjustments()->GetItem(1);
    }
  } else if (t == 1 && IsOneOf(ast, {33, 34, 35, 36, 25})) {
    SetStep(1693);
    Excel::AdjustmentsPtr pAdjustments = pShape->GetAdjustments();
    record.Adjustment1 = pAdjustments->GetItem(1);
    record.Adjustment2 = pAdjustments->GetItem(2);
  } else if (t == 1 && IsOneOf(ast, {6, 7, 10})) {
    SetStep(1703);
    Excel::AdjustmentsPtr pAdjustments = pShape->GetAdjustments();
    // The count is checked first because reading an adjustment that does not exist raises an
    // error; without one the field stays 0.
    if (pAdjustments->GetCount() > 0) record.Adjustment1 = pAdjustments->GetItem(1);
  } else if (t == 13 || (ast == -2 && t == 3)) {
    SetStep(1715);
    // PictureFile takes type, position and size from the record, so those must be filled by now.
    // It may also replace what is on the clipboard.
    const CString strPath = PictureFile(*this, pShape, record, pszWorkbookPath, pszWorkbookName);
    SetStep(1749);
    if (strPath.IsEmpty() || !setPictureFile(strPath)) return;
  }

  readLine(pLine);
  SetStep(1780);
  record.FillTransparency = pFill->GetTransparency();
  record.FillVisible = pFill->GetVisible();
  record.FillColor = pFill->GetForeColor()->GetRGB();
  SetStep(1786);

  // The kinds with a text, by the autoshape type as sent: a flowchart circle has
  // become an oval by now and keeps its text.
  const int nSentAst = record.AutoShapeType;
  const bool bText = (t == 1 && IsOneOf(nSentAst, {1, 5, 9, 6, 10, 7})) || (nSentAst == 1 && t == 17) ||
                     (t == 8 && IsOneOf(record.FormControlType, {1, 5, 0, 4, 7}));
  if (bText) {
    // A kind that carries text but has no width or no height is left out altogether, not sent
    // without its text.
    if (IsZero(record.Width) || IsZero(record.Height)) return;
    Excel::TextFramePtr pFrame = pShape->GetTextFrame();
    Excel::CharactersPtr pCharacters = pFrame ? pFrame->Characters() : nullptr;
    if (pCharacters) {
      SetStep(1810);
      const CString strText = static_cast<LPCWSTR>(pCharacters->GetText());
      if (!strText.IsEmpty()) {
        CXlsRecordText::Write(record.Text, strText);
        SetStep(1817);
        // The first character's font stands for the whole text. Over mixed formatting Excel
        // returns Null for a property, which could not be converted to a number below.
        Excel::FontPtr pFont = pFrame->Characters(_variant_t(1L), _variant_t(1L))->GetFont();
        record.Bold = static_cast<bool>(pFont->GetBold()) ? 1 : 0;
        record.Italic = static_cast<bool>(pFont->GetItalic()) ? 1 : 0;
        record.Underline = static_cast<int32_t>(static_cast<double>(pFont->GetUnderline()));
        record.FontSize = static_cast<double>(pFont->GetSize());
        record.FontColor = static_cast<long>(static_cast<double>(pFont->GetColor()));
        CXlsRecordText::Write(record.FontName, CString(static_cast<LPCWSTR>(_bstr_t(pFont->GetName()))));
        SetStep(1833);
        // For a form control ControlValue already holds the control's value. The last of these
        // reads puts the text orientation into the same field, so it must not run for type 8.
        if (t != 8) {
          // Each of the three properties has its own try, so one that fails gets its default,
          // left, top or horizontal, without losing the others or the shape.
          try {
            record.TextHAlign = pFrame->GetHorizontalAlignment();
          } catch (const _com_error&) {
            record.TextHAlign = Excel::xlHAlignLeft;
          }
          try {
            record.TextVAlign = pFrame->GetVerticalAlignment();
          } catch (const _com_error&) {
            record.TextVAlign = Excel::xlVAlignTop;
          }
          try {
            record.ControlValue = pFrame->GetOrientation();
          } catch (const _com_error&) {
            record.ControlValue = Office::msoTextOrientationHorizontal;
          }
        }
      }
    }
  }
  SetStep(1911);
  extents.Add(extent);
  // Without a signal dialog nothing is sent, yet the extent stays in the list.
  if (CSignalDialog* pSignal = GetSignalDialog()) pSignal->SendRecord(&record, sizeof record);
}
