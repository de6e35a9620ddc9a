// The character runs of a cell text as the add-in writes them and the plug-in reads
// them back: one run is "name|b1|i0|s0|4" (font name, bold, italic, script 0 normal,
// 1 subscript, 2 superscript, and the index of the run's last character in the
// escaped cell text), and the runs of a cell are joined by ":".
#pragma once
#include <afx.h>

namespace CharRuns {

// Separates the fields of a run.
inline constexpr const WCHAR* kFieldSeparator = _T("|");
// Separates the runs of a cell.
inline constexpr const WCHAR* kRunSeparator = _T(":");
// The bold and italic fields of a run that is bold or italic.
inline constexpr const WCHAR* kBoldOn = _T("b1");
inline constexpr const WCHAR* kItalicOn = _T("i1");

// One run's text.
CString Format(LPCTSTR pszName, bool bBold, bool bItalic, int nScript, int nPosition);

}  // namespace CharRuns
