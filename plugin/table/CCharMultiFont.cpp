/*
 * Keeps a cell's character runs and turns a stretch of the cell text into MText with font, script
 * and underline codes. Parse fills the list, ShiftPositions corrects it when codes are inserted
 * into the text, and BuildRunText walks it to write the result. That walk needs the runs in
 * ascending order of position, and positions that match the text as it stands at the time of the
 * call.
 */
#include "CCharMultiFont.h"

#include "GridmereSetup.h"

#include <CharRuns.h>
#include <UtiFunc.h>

#include <algorithm>

namespace {

// The stack height as a factor: 70 gives "0.7", 75 "0.75", 100 "1", 5 "0.05".
CString StackFactor(int nStackSize) {
  nStackSize = std::max(nStackSize, 0);
  CString strFactor;
  strFactor.Format(_T("%d"), nStackSize / 100);
  if (int nHundredths = nStackSize % 100) {
    if (nHundredths % 10 == 0)
      strFactor.AppendFormat(_T(".%d"), nHundredths / 10);
    else
      strFactor.AppendFormat(_T(".%02d"), nHundredths);
  }
  return strFactor;
}

// The segment in its script form; bStacked tells whether a stacked form was written.
CString FormatSegment(const CString& strSegment, int nScript, LPCTSTR pszUnderline, const GridmereSetup& setup,
                      bool& bStacked) {
  CString strOut;
  const bool bStack = setup.UseDefaultStackSize != 0;
  // A script takes precedence over underlining: such a segment gets no underline codes. The flag
  // is set for both script forms and is not cleared here, so it tells the caller about all
  // segments so far.
  if (nScript == CCharFont::kSubscript) {
    bStacked = true;
    if (bStack)
      strOut.Format(_T("{\\H%sx;\\S^%s;}"), StackFactor(setup.StackSize), strSegment);
    else
      strOut.Format(_T("{\\A0;\\H0.5x;%s}"), strSegment);
  } else if (nScript == CCharFont::kSuperscript) {
    bStacked = true;
    if (bStack)
      strOut.Format(_T("{\\H%sx;\\S%s^;}"), StackFactor(setup.StackSize), strSegment);
    else
      strOut.Format(_T("{\\A2;\\H0.5x;%s}"), strSegment);
  } else if (pszUnderline && *pszUnderline) {
    strOut.Format(_T("\\L%s\\l"), strSegment);
  } else {
    strOut = strSegment;
  }
  return strOut;
}

}  // namespace

// CArray has no copy constructor, so the elements are copied explicitly.
CCharMultiFont::CCharMultiFont(const CCharMultiFont& src) : CObject() { m_runs.Copy(src.m_runs); }

CCharMultiFont& CCharMultiFont::operator=(const CCharMultiFont& src) {
  m_runs.Copy(src.m_runs);
  return *this;
}

bool CCharMultiFont::Parse(LPCTSTR pszText) {
  const CString strText(pszText);
  if (strText.IsEmpty()) return false;
  int iStart = 0;
  for (CString strItem = strText.Tokenize(CharRuns::kRunSeparator, iStart); iStart >= 0;
       strItem = strText.Tokenize(CharRuns::kRunSeparator, iStart)) {
    CCharFont run;
    // Runs are added to those already present; a caller that wants a fresh list must call
    // RemoveAll first.
    if (run.Parse(strItem)) m_runs.Add(run);
  }
  return true;
}

void CCharMultiFont::ShiftPositions(int nAfter, int nDelta) {
  for (INT_PTR i = 0; i < m_runs.GetSize(); ++i) {
    CCharFont& run = m_runs[i];
    // The comparison is strict: with runs ending at 4 and 9, a shift of 2 after 4 gives 4 and 11,
    // so the inserted characters fall to the second run.
    if (run.GetPosition() > nAfter) run.SetPosition(run.GetPosition() + nDelta);
  }
}

CString CCharMultiFont::BuildRunText(const CString& strText, int nStart, int nEnd, BOOL bPlain, LPCTSTR pszUnderline,
                                     const CCharFont& cellFont) const {
  if (strText.IsEmpty() || bPlain) return strText;
  CString strResult;
  if (nEnd < nStart) return strResult;

  const GridmereSetup& setup = GridmereSetup::Active();
  bool bFirst = true, bStacked = false;
  CCharFont previous;
  int nPrevCharset = 0, nPrevPitch = 0;
  // Writes the characters nFrom..nTo in the font of the run; a font code only
  // where the font changes.
  auto write = [&](const CCharFont& font, int nFrom, int nTo) {
    const long long nCount = static_cast<long long>(nTo) - nFrom + 1;
    // Positions count from the start of the cell text, but strText begins at nStart, hence the
    // subtraction.
    const CString strSegment = strText.Mid(nFrom - nStart, static_cast<int>(std::min<long long>(nCount, INT_MAX)));
    int nCharset = 0, nPitch = 0;
    CUtiFunc::GetFontCharsetAndPitch(font.GetName(), nCharset, nPitch);
    const CString strFormatted = FormatSegment(strSegment, font.GetScript(), pszUnderline, setup, bStacked);
    // Script is not compared, because the script forms stand in their own braces and do not change
    // the font outside them.
    if (bFirst || previous.GetName().CompareNoCase(font.GetName()) != 0 || previous.GetBold() != font.GetBold() ||
        previous.GetItalic() != font.GetItalic() || nPrevCharset != nCharset || nPrevPitch != nPitch) {
      strResult += CCharFont::FontCode(font.GetName(), font.GetBold(), font.GetItalic(), nCharset, nPitch) + strFormatted;
    } else {
      strResult += strFormatted;
    }
    bFirst = false;
    previous = font;
    nPrevCharset = nCharset;
    nPrevPitch = nPitch;
  };

  // Characters past the end of the text are not there to be written.
  const int nLast = static_cast<int>(std::min<long long>(nEnd, static_cast<long long>(nStart) + strText.GetLength() - 1));
  // The first character not yet written. With nStart 5, nLast 14 and runs ending at 3, 8 and 20,
  // the first run is skipped, the second writes 5 to 8 and the third 9 to 14.
  int j = nStart;
  bool bDone = false;
  for (INT_PTR i = 0; i < m_runs.GetSize() && !bDone; ++i) {
    const CCharFont& run = m_runs[i];
    if (run.GetPosition() < j) continue;
    write(run, j, std::min(run.GetPosition(), nLast));
    if (run.GetPosition() >= nLast)
      bDone = true;
    else
      j = run.GetPosition() + 1;
  }
  // What no run covers keeps the cell's own font.
  if (!bDone) write(CCharFont(cellFont.GetName(), cellFont.GetBold(), cellFont.GetItalic()), j, nLast);

  // Stacked text needs centred alignment for the whole result; the unstacked forms carry their own
  // \A code.
  if (bStacked && setup.UseDefaultStackSize) strResult.Insert(0, _T("\\A1;"));
  return strResult;
}
