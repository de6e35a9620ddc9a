// The text of an annotation: a worksheet cell's displayed text as a single-line text
// of the drawing holds it, and the placement the create dialog offers.
#pragma once
#include <afx.h>

class AcDbText;

// The text with every UTF-16 code unit from 128 on written as "\U+%.4X" (four upper-
// case hexadecimal digits); a character beyond the basic plane gives both halves of
// its surrogate pair so.
CString EscapeAnnotationText(LPCTSTR pszText);
// Gives the text the horizontal and vertical modes of a justification of the create
// dialog's list (0 left ... 14 bottom right); other codes leave left and baseline.
void SetAnnotationJustification(AcDbText* pText, int nJustification);
