// The cell reader: one cell record per cell of an area, with geometry, text, formula,
// alignment, font and character runs, fill and borders.
#include "AddinKeys.h"
#include "OptionNames.h"
#include "CCharFont.h"
#include "CProgressDialog.h"
#include "CSignalDialog.h"
#include "CXGMAddin.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

// A property counts as set unless Excel answered nothing, Null (mixed), an error or an object.
bool IsSet(const _variant_t& value) {
  return value.vt != VT_EMPTY && value.vt != VT_NULL && value.vt != VT_ERROR && value.vt != VT_UNKNOWN &&
         value.vt != VT_DISPATCH;
}

// A value that cannot be converted gives 0 instead of an error, so Null, an error value or text
// that is no number all read as 0. Callers that must tell 0 from no answer ask IsSet first.
double AsDouble(const _variant_t& value) {
  _variant_t converted;
  if (FAILED(VariantChangeType(&converted, &value, 0, VT_R8))) return 0;
  return converted.dblVal;
}

// Goes through double, so a fraction is cut towards zero: 2.9 gives 2. The range test comes before
// the cast because casting a double outside the int32_t range is undefined. It is written as a
// negation so that a NaN, which fails both comparisons, gives 0 too.
int32_t AsLong(const _variant_t& value) {
  const double d = AsDouble(value);
  if (!(d > -2147483648.0 && d < 2147483648.0)) return 0;
  return static_cast<int32_t>(d);
}

// Compares with zero and not with 1, because a VARIANT_TRUE converts to -1.
bool AsBool(const _variant_t& value) { return AsDouble(value) != 0; }

// The whole text, NULs inside it too (a BSTR has its length).
CString AsText(const _variant_t& value) {
  // A null BSTR is a valid empty string, so it is kept apart from a value of another type, which
  // is converted below.
  const BSTR text = value.vt == VT_BSTR ? value.bstrVal : nullptr;
  if (value.vt == VT_BSTR) return text ? CString(text, static_cast<int>(SysStringLen(text))) : CString();
  _variant_t converted;
  if (FAILED(VariantChangeType(&converted, &value, 0, VT_BSTR)) || !converted.bstrVal) return CString();
  return CString(converted.bstrVal, static_cast<int>(SysStringLen(converted.bstrVal)));
}

// Never returns null: a value that is no object, or an object that is no range, raises a type
// mismatch, which SendAreaCells lets through to the handler in ImportRange.
Excel::RangePtr AsRange(const _variant_t& value) {
  Excel::RangePtr range;
  if (value.vt == VT_DISPATCH && value.pdispVal) range = value.pdispVal;
  if (!range) _com_issue_error(DISP_E_TYPEMISMATCH);
  return range;
}

// The variant types Excel gives numbers and dates; a general-aligned cell holding one is
// right-aligned. Currency values are numbers too.
bool IsNumberType(VARTYPE vt) {
  // Text, booleans and error values fall to the default, so SendAreaCells leaves their general
  // alignment as it is.
  switch (vt) {
    case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY: case VT_DATE: case VT_DECIMAL: case VT_I1:
    case VT_UI1: case VT_UI2: case VT_UI4: case VT_I8: case VT_UI8: case VT_INT: case VT_UINT:
      return true;
    default:
      return false;
  }
}

// EscapeMText and the run positions in ReadFont both rely on this one test. If they disagreed
// about which characters take a backslash, the runs would no longer line up with the text.
bool IsEscaped(WCHAR ch) { return ch == _T('\\') || ch == _T('{') || ch == _T('}'); }

// A run from the font of one character.
CCharFont RunOf(Excel::Font* pFont) {
  CCharFont run;
  run.m_strName = AsText(pFont->GetName());
  run.m_bBold = AsBool(pFont->GetBold()) ? 1 : 0;
  run.m_bItalic = AsBool(pFont->GetItalic()) ? 1 : 0;
  // Script is 1 for subscript and 2 for superscript; superscript is tested last and would win if
  // both were reported.
  if (AsBool(pFont->GetSubscript())) run.m_nScript = 1;
  if (AsBool(pFont->GetSuperscript())) run.m_nScript = 2;
  return run;
}

// The capacities count characters and include the closing zero, so a text may have at most one
// character less.
constexpr size_t kTextCapacity = sizeof(xlscellinfo::Text) / sizeof(WCHAR);
constexpr size_t kFormulaCapacity = sizeof(xlscellinfo::Formula) / sizeof(WCHAR);
constexpr int kCharFontsCapacity = static_cast<int>(sizeof(xlscellinfo::CharFonts) / sizeof(WCHAR));

// Zero-fills again what the last cell wrote into the record, which was zero-filled
// before the first cell: the fields before the texts, and each text up to its end
// (every text is written with zeros behind it), instead of all 13 KB for every cell.
void ClearWrittenFields(xlscellinfo& record) {
  // This depends on the order of the record's fields: whatever is not a text must stand before
  // Address. A new text field needs its own clear call below, or a cell would inherit the text of
  // the one before it.
  std::memset(&record, 0, offsetof(xlscellinfo, Address));
  const auto clear = [](auto& field) {
    // The size test also ends the scan in a field that is filled to its last character and has no
    // zero.
    size_t n = 0;
    while (n < std::size(field) && field[n] != 0) ++n;
    std::fill_n(field, n, WCHAR(0));
  };
  clear(record.Address);
  clear(record.MergeAddress);
  clear(record.Text);
  clear(record.Formula);
  clear(record.FieldText);
  clear(record.CharFonts);
  clear(record.FontName);
  clear(record.AreaAddress);
  clear(record.SheetName);
}

}  // namespace

// Copies the text with a backslash before each backslash and brace, so the three characters a{b
// become the four characters a\{b. The destination must have room for kTextCapacity characters,
// since the length is not passed in.
void CXGMAddin::EscapeMText(LPCTSTR pszSource, LPTSTR pszDestination) {
  if (!pszSource || !pszDestination) return;
  // The field holds kTextCapacity - 1 characters: the text is cut before an escape
  // pair or a surrogate pair that would not fit whole.
  size_t nOut = 0;
  for (const WCHAR* p = pszSource; *p; ++p) {
    // Reading p[1] stays inside the string, because *p is not zero and p[1] is at worst the
    // closing zero. Half a surrogate pair standing alone counts as one ordinary character.
    const bool bPair = (*p >= 0xD800 && *p <= 0xDBFF) && p[1] >= 0xDC00 && p[1] <= 0xDFFF;
    const size_t nNeeded = IsEscaped(*p) || bPair ? 2 : 1;
    // With one place left, an opening brace ends the copy here; otherwise a backslash would stand
    // last with nothing behind it. The loop stops and does not skip ahead, so the result is always
    // an unbroken beginning of the text.
    if (nOut + nNeeded > kTextCapacity - 1) break;
    if (IsEscaped(*p)) pszDestination[nOut++] = _T('\\');
    pszDestination[nOut++] = *p;
    // Steps over the second half of the pair as it is copied, so the loop's own increment moves on
    // to the next character.
    if (bPair) pszDestination[nOut++] = *++p;
  }
  pszDestination[nOut] = 0;
}

// Works in two modes. For a cell, bWithRuns is TRUE and record.Text must already be filled, since
// the runs are measured against it. For a condition, pCell is null and bWithRuns is FALSE, so any
// use of pCell has to stay behind that flag. An exception ends the reading quietly and what was
// written so far stays.
void CXGMAddin::ReadFont(xlscellinfo& record, Excel::Font* pFont, Excel::Range* pCell, BOOL bWithRuns) {
  try {
    bool bMixed = false;
    _variant_t value = pFont->GetBold();
    // Mixed bold or italic is only noted here; the run loop below then sets both fields from the
    // first character.
    if (IsSet(value))
      record.Bold = AsBool(value) ? 1 : 0;
    else
      bMixed = true;
    SetStep(2836);
    value = pFont->GetItalic();
    if (IsSet(value))
      record.Italic = AsBool(value) ? 1 : 0;
    else
      bMixed = true;
    SetStep(2846);

    // A property that differs between the characters comes from the first character.
    // A condition's font sets only what the rule sets: the others stay as they are.
    auto readOrFirst = [&](auto get, auto apply) {
      _variant_t v = get(pFont);
      if (IsSet(v)) {
        apply(v, true);
      } else if (bWithRuns) {
        // Reached only for a cell. If even the first character gives no answer, apply is called
        // with false and writes 0. For a condition nothing is written, and MergeField recognises
        // the untouched field by its fill byte.
        Excel::FontPtr pFirst = pCell->GetCharacters(1L, 1L)->GetFont();
        _variant_t first = get(static_cast<Excel::Font*>(pFirst));
        apply(first, IsSet(first));
      }
    };
    readOrFirst([](Excel::Font* f) { return f->GetUnderline(); },
                [&](const _variant_t& v, bool bSet) { record.Underline = bSet ? AsLong(v) : 0; });
    SetStep(2871);
    readOrFirst([](Excel::Font* f) { return f->GetStrikethrough(); },
                [&](const _variant_t& v, bool bSet) { record.Strikethrough = bSet && AsBool(v) ? 1 : 0; });
    SetStep(2895);
    readOrFirst([](Excel::Font* f) { return f->GetColor(); },
                [&](const _variant_t& v, bool bSet) { record.FontColor = bSet ? AsLong(v) : 0; });
    // A condition's font ends here: size, name and character runs are read from cells alone, and
    // pCell may not be used before this point without the flag.
    if (!bWithRuns) return;

    SetStep(2921);
    readOrFirst([](Excel::Font* f) { return f->GetSize(); },
                [&](const _variant_t& v, bool bSet) { record.FontSize = bSet ? AsDouble(v) : 0; });
    SetStep(2945);
    // Only whether the characters differ matters here; the values themselves are read character by
    // character in RunOf.
    if (!IsSet(pFont->GetSuperscript())) bMixed = true;
    SetStep(2952);
    if (!IsSet(pFont->GetSubscript())) bMixed = true;
    SetStep(2959);
    value = pFont->GetName();
    if (IsSet(value))
      CXlsRecordText::Write(record.FontName, AsText(value));
    else
      bMixed = true;
    SetStep(2968);
    // A uniform font needs no runs, which spares several calls into Excel for every character.
    if (!bMixed) return;

    const long nCount = pCell->GetCharacters(1L)->GetCount();
    // Runs are sent only for the characters of the record's text (a long text is cut):
    // the characters beyond it are not asked for.
    const int nTextLength = CXlsRecordText::Read(record.Text).GetLength();
    CArray<CCharFont, const CCharFont&> runs;
    CCharFont current;
    // k counts characters in the cell, while m_nPosition counts places in the escaped text, so the
    // two drift apart with every backslash added. The first character is always read, because the
    // fields of the record are taken from it.
    for (long k = 1; k <= nCount && (k == 1 || current.m_nPosition + 1 < nTextLength); ++k) {
      Excel::CharactersPtr pChar = pCell->GetCharacters(k, 1L);
      Excel::FontPtr pCharFont = pChar->GetFont();
      const CCharFont run = RunOf(pCharFont);
      if (k == 1) {
        current.CopyFormat(run);
        CXlsRecordText::Write(record.FontName, run.m_strName);
        record.Bold = run.m_bBold;
        record.Italic = run.m_bItalic;
      } else if (!run.SameFormat(current)) {
        // A run is stored when the format changes, before the position moves on, so its
        // m_nPosition marks where its last character ended and not where the run began. The
        // position must carry on into the next run.
        runs.Add(current);
        current.CopyFormat(run);
      }
      const CString strChar = static_cast<LPCTSTR>(pChar->GetText());
      // An escaped character takes two places because EscapeMText put a backslash before it. For
      // a{b the position advances by 1, 2 and 1, which makes the 4 characters of a\{b.
      current.m_nPosition += !strChar.IsEmpty() && IsEscaped(strChar[0]) ? 2 : 1;
    }
    // No change of format follows the last run, so it has to be added after the loop. A cell
    // without characters adds none.
    if (nCount > 0) runs.Add(current);
    CXlsRecordText::Write(record.CharFonts, CCharFont::JoinRuns(runs, nTextLength, kCharFontsCapacity));
  } catch (...) {
  }
}

// Serves both cells and conditions. An exception is swallowed and leaves the remaining fields as
// they were: zero in a cell's record, the fill byte in a condition's.
void CXGMAddin::ReadInterior(xlscellinfo& record, Excel::Interior* pInterior, Excel::_Workbook* pWorkbook) {
  try {
    record.InteriorColorIndex = AsLong(pInterior->GetColorIndex());
    // Before version 12 the colour is looked up in the workbook's palette by its index. The
    // constants for no fill and automatic are negative, so they skip the lookup and InteriorColor
    // stays untouched.
    if (m_nExcelVersion >= 12)
      record.InteriorColor = AsLong(pInterior->GetColor());
    else if (record.InteriorColorIndex > 0)
      record.InteriorColor = AsLong(pWorkbook->GetColors(_variant_t(static_cast<long>(record.InteriorColorIndex))));
    SetStep(3073);
    _variant_t value = pInterior->GetPattern();
    if (IsSet(value)) record.Pattern = AsLong(value);
    value = pInterior->GetPatternColorIndex();
    // No answer is treated like no pattern colour, so PatternColor becomes 0. Only a positive
    // index is looked up in the palette.
    const int32_t nIndex = IsSet(value) ? AsLong(value) : Excel::xlNone;
    if (nIndex == Excel::xlNone || nIndex == Excel::xlAutomatic || nIndex <= 0)
      record.PatternColor = 0;
    else
      record.PatternColor = AsLong(pWorkbook->GetColors(_variant_t(static_cast<long>(nIndex))));
  } catch (...) {
  }
}

// Cells and conditions name their sides with different constants, so each edge carries both
// indexes. The blocks are references into the record, so writing to one changes the record
// directly.
void CXGMAddin::ReadBorders(xlscellinfo& record, Excel::Borders* pBorders, BOOL bFromCondition, BOOL bPrintGridlines) {
  struct Edge {
    long nCellIndex;
    long nConditionIndex;
    xlsborderinfo& block;
    int nStep;
  } edges[] = {
      {Excel::xlEdgeTop, Excel::xlTop, record.TopBorder, 2618},
      {Excel::xlEdgeBottom, Excel::xlBottom, record.BottomBorder, 2654},
      {Excel::xlEdgeLeft, Excel::xlLeft, record.LeftBorder, 2692},
      {Excel::xlEdgeRight, Excel::xlRight, record.RightBorder, 2730},
  };
  try {
    for (Edge& edge : edges) {
      SetStep(edge.nStep);
      Excel::BorderPtr pBorder;
      const long nIndex = bFromCondition ? edge.nConditionIndex : edge.nCellIndex;
      // The raw call returns its error instead of throwing, so an edge that cannot be had is
      // skipped and the other edges are still read.
      if (FAILED(pBorders->get_Item(static_cast<Excel::XlBordersIndex>(nIndex), &pBorder)) || !pBorder) continue;
      _variant_t style = pBorder->GetLineStyle();
      if (!IsSet(style)) continue;  // mixed: the block stays as it is
      edge.block.LineStyle = AsLong(style);
      if (edge.block.LineStyle != Excel::xlNone) {
        _variant_t weight = pBorder->GetWeight();
        if (IsSet(weight)) {
          edge.block.Weight = AsLong(weight);
          _variant_t color = pBorder->GetColor();
          if (IsSet(color)) edge.block.Color = AsLong(color);
        }
      } else if (bPrintGridlines) {
        // An edge without a line is sent as a thin black one when the sheet prints its gridlines.
        // Conditions pass FALSE here, so a rule that sets no line does not draw a gridline.
        edge.block.LineStyle = Excel::xlContinuous;
        edge.block.Weight = Excel::xlThin;
        edge.block.Color = 0;
      }
      // Reached only when the line style was set. For a condition that says nothing about this
      // edge, the flag keeps its fill byte and MergeEdge leaves the cell's own border alone.
      edge.block.FromCondition = bFromCondition ? 1 : 0;
    }
    if (bFromCondition) return;
    struct Diagonal {
      Excel::XlBordersIndex nIndex;
      xlsdiagonalinfo& block;
      int nStep;
    } diagonals[] = {{Excel::xlDiagonalDown, record.DiagonalDown, 2770}, {Excel::xlDiagonalUp, record.DiagonalUp, 2792}};
    for (Diagonal& diagonal : diagonals) {
      SetStep(diagonal.nStep);
      Excel::BorderPtr pBorder = pBorders->GetItem(diagonal.nIndex);
      if (!pBorder) continue;
      _variant_t value = pBorder->GetLineStyle();
      if (IsSet(value)) diagonal.block.LineStyle = AsLong(value);
      value = pBorder->GetWeight();
      if (IsSet(value)) diagonal.block.Weight = AsLong(value);
      value = pBorder->GetColor();
      if (IsSet(value)) diagonal.block.Color = AsLong(value);
    }
  } catch (...) {
  }
}

// Announces the table, then sends one record per cell, row by row, hidden cells included. The
// references serve ImportRange: nRow and nCol tell its error message which cell was being read,
// and the area's position and size go on to SendAreaShapes, so they are set before anything else
// can return.
void CXGMAddin::SendAreaCells(Excel::Range* pArea, Excel::_Workbook* pWorkbook, Excel::_Worksheet* pSheet, int& nRow,
                              int& nCol, LPCTSTR pszAreaText, LPCTSTR pszSheetName, double& dAreaLeft, double& dAreaTop,
                              double& dAreaWidth, double& dAreaHeight, CProgressDialog* pProgress) {
  if (!pProgress) return;
  const BOOL bPrintGridlines = pSheet->GetPageSetup()->GetPrintGridlines() != VARIANT_FALSE;
  // The step numbers tell how far the work came: ImportRange shows and returns m_nStep when an
  // exception ends the import. Keep them distinct and set them before the calls they stand for.
  SetStep(663);
  dAreaTop = AsDouble(pArea->GetTop());
  dAreaLeft = AsDouble(pArea->GetLeft());
  dAreaWidth = AsDouble(pArea->GetWidth());
  dAreaHeight = AsDouble(pArea->GetHeight());

  const long nRows = pArea->GetRows()->GetCount();
  const long nColumns = pArea->GetColumns()->GetCount();
  SetStep(675);
  CString strSize;
  strSize.Format(_T("Table Size: %d rows X %d columns"), static_cast<int>(nRows), static_cast<int>(nColumns));
  pProgress->m_text.SetWindowText(strSize);
  // Counted in rows: a row count always fits the control's range, a cell count need not.
  pProgress->m_progress.SetRange32(0, static_cast<int>(nRows));
  pProgress->m_progress.SetPos(0);
  pProgress->m_progress.SetStep(1);
  SetStep(686);

  CSignalDialog* pSender = m_pSignalDlg;
  if (pSender) pSender->SendTableBegin(static_cast<int>(nRows), static_cast<int>(nColumns));
  // The refusal can only be known after the table was announced. ImportRange asks again after this
  // return, skips the shapes and further areas, and still sends the end.
  if (pSender && pSender->IsAreaRefused()) return;
  m_log.AddEntry(static_cast<LPCTSTR>(pWorkbook->GetFullName()), 691);
  m_log.AddEntry(pszSheetName, 692);
  m_log.AddEntry(pszAreaText, 693);

  const DWORD nTableObjOpt = OptionNames::GetDword(OptionNames::kTableObjOpt);
  // make_unique zero-fills the record, which ClearWrittenFields needs for the first cell.
  auto record = std::make_unique<xlscellinfo>();
  auto send = [&] {
    if (pSender) pSender->SendRecord(record.get(), xlscellinfo::kSize);
  };
  for (long i = 1; i <= nRows; ++i) {
    nRow = static_cast<int>(i);
    m_log.AddEntry(_T("iRow "), nRow);
    for (long j = 1; j <= nColumns; ++j) {
      nCol = static_cast<int>(j);
      m_log.AddEntry(_T("iCol "), nCol);
      ClearWrittenFields(*record);
      record->RecordSize = xlscellinfo::kSize;
      CXlsRecordText::Write(record->AreaAddress, pszAreaText);
      CXlsRecordText::Write(record->SheetName, pszSheetName);

      // The indexes are relative to the area and start at 1, so 1, 1 is the area's top-left cell
      // wherever it lies on the sheet.
      Excel::RangePtr pCell = AsRange(pArea->GetItem(_variant_t(i), _variant_t(j)));
      SetStep(717);
      const double dWidth = AsDouble(pCell->GetWidth());
      SetStep(719);
      const double dHeight = AsDouble(pCell->GetHeight());
      SetStep(722);
      // A hidden row or column has no height or width. Its cells are still sent, with only the
      // record size, area text and sheet name, so the number of records matches the announced rows
      // times columns.
      if (dWidth < 1e-6 || dHeight < 1e-6) {
        send();
        continue;
      }

      SetStep(732);
      Excel::RangePtr pMerge = pCell->GetMergeArea();
      Excel::InteriorPtr pInterior = pCell->GetInterior();
      Excel::FontPtr pFont = pCell->GetFont();
      Excel::BordersPtr pBorders = pCell->GetBorders();
      SetStep(739);
      // ApplyConditionalFormats takes the cell's reference from this field, so it must be written
      // before that call.
      CXlsRecordText::Write(record->Address,
                            static_cast<LPCTSTR>(pCell->GetAddress(_variant_t(true), _variant_t(true), Excel::xlA1)));
      SetStep(744);
      // Excel shows a NUL in a cell's text as nothing; the rest of the text is shown
      // (the record's text would end at it).
      CString strText = AsText(pCell->GetText());
      strText.Remove(_T('\0'));
      // Must come before the alignment test and ReadFont, which both look at record->Text. An
      // empty text leaves the cleared field as it is.
      if (!strText.IsEmpty()) EscapeMText(strText, record->Text);
      SetStep(750);
      const VARTYPE vtValue = pCell->GetValue().vt;

      try {
        if (AsBool(pCell->GetHasFormula()) && nTableObjOpt != 0) {
          SetStep(758);
          const CString strFormula = AsText(pCell->GetFormula());
          // A formula too long for the field is left out whole, since a cut one would no longer be
          // a formula.
          if (strFormula.GetLength() >= 1 && strFormula.GetLength() <= static_cast<int>(kFormulaCapacity) - 1)
            CXlsRecordText::Write(record->Formula, strFormula);
        }
      } catch (...) {
      }

      SetStep(770);
      record->Orientation = AsLong(pCell->GetOrientation());
      record->IndentLevel = AsLong(pCell->GetIndentLevel());
      record->WrapText = AsBool(pCell->GetWrapText()) ? 1 : 0;
      // Positions are relative to the area's corner: a cell at 96 in an area that starts at 48
      // gets 48.
      record->Left = AsDouble(pCell->GetLeft()) - dAreaLeft;
      record->Top = AsDouble(pCell->GetTop()) - dAreaTop;
      record->Width = dWidth;
      record->Height = dHeight;
      SetStep(780);
      record->HorizontalAlignment = AsLong(pCell->GetHorizontalAlignment());
      // General alignment is resolved only for cells that show text. Upward text goes right and
      // downward text left, whatever the value is; otherwise numbers and dates go right and the
      // rest stays general.
      if (record->Text[0] != 0 && record->HorizontalAlignment == Excel::xlGeneral) {
        SetStep(783);
        if (record->Orientation == Excel::xlUpward)
          record->HorizontalAlignment = Excel::xlRight;
        else if (record->Orientation == Excel::xlDownward)
          record->HorizontalAlignment = Excel::xlLeft;
        else if (IsNumberType(vtValue))
          record->HorizontalAlignment = Excel::xlRight;
      }
      record->VerticalAlignment = AsLong(pCell->GetVerticalAlignment());
      SetStep(800);
      // For a cell that is not merged, the merge area is the cell itself, so MergeAddress then
      // equals Address.
      CXlsRecordText::Write(record->MergeAddress,
                            static_cast<LPCTSTR>(pMerge->GetAddress(_variant_t(true), _variant_t(true), Excel::xlA1)));
      SetStep(805);
      record->MergeWidth = AsDouble(pMerge->GetWidth());
      record->MergeHeight = AsDouble(pMerge->GetHeight());

      SetStep(809);
      ReadInterior(*record, pInterior, pWorkbook);
      SetStep(814);
      ReadBorders(*record, pBorders, FALSE, bPrintGridlines);
      SetStep(830);
      pFont = pCell->GetFont();
      ReadFont(*record, pFont, pCell, TRUE);
      // Has to follow the three readers above, because true conditions write over the cell's own
      // fill, borders and font, and has to precede the sending.
      ApplyConditionalFormats(*record, pCell, pWorkbook, pSheet);

      SetStep(842);
      send();
      SetStep(846);
    }
    SetStep(839);
    pProgress->m_progress.StepIt();
  }
}
