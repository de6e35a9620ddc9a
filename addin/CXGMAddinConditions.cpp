// Conditional formats: Excel shows them only on screen, so the cell reader asks Excel
// which conditions of a cell are true and writes their fill, font and edges over the
// record. Relative references of a condition are moved from the top-left cell of its
// ranges to the cell (Excel 12 and later) by the address helpers of CXGMAddinAddresses.
#include "CXGMAddin.h"
#include "ConditionPass.h"

#include <cstring>
#include <vector>

namespace {

// Excel answers "busy" while it cannot take automation calls; the import ends with it.
constexpr HRESULT kExcelBusy = static_cast<HRESULT>(0x800AC472);
constexpr int kLongAddressText = 240;


// A condition's formula with its leading white space and then its leading "=" removed.
CString StripFormula(const _bstr_t& formula) {
  CString strText(static_cast<LPCTSTR>(formula));
  strText.TrimLeft();
  while (!strText.IsEmpty() && strText[0] == _T('=')) strText.Delete(0);
  return strText;
}

// The outcome of a formula condition as the worksheet evaluated it.
bool IsTrue(const _variant_t& result) {
  switch (result.vt) {
    case VT_I4: return result.lVal != 0;
    case VT_I8: return result.llVal != 0;
    case VT_R4: return result.fltVal >= 1e-6 || result.fltVal <= -1e-6;
    case VT_R8: return result.dblVal >= 1e-6 || result.dblVal <= -1e-6;
    case VT_BOOL: return result.boolVal != VARIANT_FALSE;
    default: return false;
  }
}

// The fields a condition's style can write, merged field by field: a true condition
// of higher priority keeps what it set, one of lower priority fills only the fields no
// earlier one set. The styles are read into a record filled with this byte, so a field
// that still holds it was not written.
constexpr unsigned char kUnwritten = 0xA5;

template <class T>
void MergeField(T& target, const T& read, bool& claimed) {
  T unwritten;
  std::memset(&unwritten, kUnwritten, sizeof unwritten);
  if (claimed || std::memcmp(&read, &unwritten, sizeof read) == 0) return;
  target = read;
  claimed = true;
}

struct CClaimedEdge {
  bool bLineStyle = false, bWeight = false, bColor = false, bFromCondition = false;
};

struct CClaimedFields {
  bool bInteriorColor = false, bInteriorColorIndex = false, bPattern = false, bPatternColor = false;
  bool bUnderline = false, bFontColor = false, bBold = false, bItalic = false, bStrikethrough = false;
  CClaimedEdge top, bottom, left, right;
};

void MergeEdge(xlsborderinfo& target, const xlsborderinfo& read, CClaimedEdge& claimed) {
  MergeField(target.LineStyle, read.LineStyle, claimed.bLineStyle);
  MergeField(target.Weight, read.Weight, claimed.bWeight);
  MergeField(target.Color, read.Color, claimed.bColor);
  MergeField(target.FromCondition, read.FromCondition, claimed.bFromCondition);
}

void MergeCondition(xlscellinfo& record, const xlscellinfo& read, CClaimedFields& claimed) {
  MergeField(record.InteriorColor, read.InteriorColor, claimed.bInteriorColor);
  MergeField(record.InteriorColorIndex, read.InteriorColorIndex, claimed.bInteriorColorIndex);
  MergeField(record.Pattern, read.Pattern, claimed.bPattern);
  MergeField(record.PatternColor, read.PatternColor, claimed.bPatternColor);
  MergeField(record.Underline, read.Underline, claimed.bUnderline);
  MergeField(record.FontColor, read.FontColor, claimed.bFontColor);
  MergeField(record.Bold, read.Bold, claimed.bBold);
  MergeField(record.Italic, read.Italic, claimed.bItalic);
  MergeField(record.Strikethrough, read.Strikethrough, claimed.bStrikethrough);
  MergeEdge(record.TopBorder, read.TopBorder, claimed.top);
  MergeEdge(record.BottomBorder, read.BottomBorder, claimed.bottom);
  MergeEdge(record.LeftBorder, read.LeftBorder, claimed.left);
  MergeEdge(record.RightBorder, read.RightBorder, claimed.right);
}

}  // namespace

void CXGMAddin::ApplyConditionalFormats(xlscellinfo& record, Excel::Range* pCell, Excel::_Workbook* pWorkbook,
                                        Excel::_Worksheet* pSheet) {
  if (!pCell) return;
  CConditionPass pass;
  CConditionPassScope scope(pass);
  std::vector<Excel::FormatConditionPtr> trueConditions;
  try {
    Excel::FormatConditionsPtr pConditions = pCell->GetFormatConditions();
    if (!pConditions || pConditions->GetCount() == 0) return;
    const CString strReference(record.Address);
    bool bActivated = false;
    for (long i = 1; i <= pConditions->GetCount(); ++i) {
      Excel::FormatConditionPtr pCondition(pConditions->Item(_variant_t(i)));
      if (!pCondition) continue;
      CString strRange;
      bool bStopIfTrue = false;
      bool bOutcome = false;
      pass.bFailed = false;
      if (GetExcelVersion() >= 12) {
        Excel::RangePtr pAppliesTo = pCondition->GetAppliesTo();
        strRange = static_cast<LPCTSTR>(pAppliesTo->GetAddress(true, true));
        // Excel cuts long address texts: rebuild it from the areas when they disagree.
        if (strRange.GetLength() > kLongAddressText) {
          try {
            Excel::AreasPtr pAreas = pAppliesTo->GetAreas();
            const long nAreas = pAreas->GetCount();
            long nCommas = 1;
            for (int k = 0; k < strRange.GetLength(); ++k)
              if (strRange[k] == _T(',')) ++nCommas;
            if (nCommas != nAreas) {
              CString strAreas;
              for (long k = 1; k <= nAreas; ++k) {
                if (k > 1) strAreas += _T(",");
                strAreas += static_cast<LPCTSTR>(pAreas->GetItem(k)->GetAddress(true, true));
              }
              strRange = strAreas;
            }
          } catch (const _com_error& e) {
            if (e.Error() == kExcelBusy) throw;
          }
        }
        bStopIfTrue = pCondition->GetStopIfTrue() != VARIANT_FALSE;
      }
      try {
        const long nType = pCondition->GetType();
        if (nType == 1) {
          const long nOperator = pCondition->GetOperator();
          const CString strF1 = ShiftFormulaReferences(StripFormula(pCondition->GetFormula1()), strReference, strRange);
          CString strF2;
          if (nOperator == 1 || nOperator == 2)
            strF2 = ShiftFormulaReferences(StripFormula(pCondition->GetFormula2()), strReference, strRange);
          CString strExpression;
          const LPCTSTR a = strReference, f1 = strF1, f2 = strF2;
          switch (nOperator) {
            case 1: strExpression.Format(_T("AND(%s<=%s, %s<=%s)"), f1, a, a, f2); break;
            case 2: strExpression.Format(_T("OR(%s>%s, %s>%s)"), f1, a, a, f2); break;
            case 3: strExpression.Format(_T("%s=%s"), a, f1); break;
            case 4: strExpression.Format(_T("%s<>%s"), a, f1); break;
            case 5: strExpression.Format(_T("%s>%s"), a, f1); break;
            case 6: strExpression.Format(_T("%s<%s"), a, f1); break;
            case 7: strExpression.Format(_T("%s>=%s"), a, f1); break;
            case 8: strExpression.Format(_T("%s<=%s"), a, f1); break;
            default: break;
          }
          if (!strExpression.IsEmpty() && !pass.bFailed) {
            _variant_t result = GetApplication()->Evaluate(_variant_t(static_cast<LPCTSTR>(strExpression)));
            bOutcome = result.vt == VT_BOOL && result.boolVal != VARIANT_FALSE;
          }
        } else if (nType == 2 || nType == 9) {
          if (!bActivated) {
            pCell->Activate();
            bActivated = true;
          }
          const CString strFormula(static_cast<LPCTSTR>(pCondition->GetFormula1()));
          const CString strMoved = ShiftFormulaReferences(strFormula, strReference, strRange);
          if (!pass.bFailed && pSheet) bOutcome = IsTrue(pSheet->Evaluate(_variant_t(static_cast<LPCTSTR>(strMoved))));
        }
      } catch (const _com_error& e) {
        if (e.Error() == kExcelBusy) throw;
        bOutcome = false;
      }
      if (pass.bFailed) bOutcome = false;
      if (!bOutcome) continue;
      trueConditions.push_back(pCondition);
      if (bStopIfTrue) break;
    }
  } catch (const _com_error& e) {
    if (e.Error() == kExcelBusy) throw;
    // Any other failure ends the conditions of this cell; what was found true stays.
  }

  // The condition of higher priority wins, field by field.
  CClaimedFields claimed;
  for (const Excel::FormatConditionPtr& pCondition : trueConditions) {
    xlscellinfo read;
    std::memset(&read, kUnwritten, sizeof read);
    try {
      // A rule without a fill has a Null colour index: its Interior writes nothing.
      Excel::InteriorPtr pInterior = pCondition->GetInterior();
      if (pInterior && pInterior->GetColorIndex().vt != VT_NULL) ReadInterior(read, pInterior, pWorkbook);
      if (Excel::BordersPtr pBorders = pCondition->GetBorders()) ReadBorders(read, pBorders, TRUE, FALSE);
      if (Excel::FontPtr pFont = pCondition->GetFont()) ReadFont(read, pFont, nullptr, FALSE);
    } catch (const _com_error& e) {
      if (e.Error() == kExcelBusy) throw;
    }
    MergeCondition(record, read, claimed);
  }
}
