/*
 * Turns a cell's text and a justification number into what a drawing text entity takes.
 */
#include "AnnotationText.h"

#include <dbents.h>

#include <iterator>

// ASCII is copied and the rest is written as a code: "5é" becomes "5\U+00E9". A null pointer gives
// an empty string, as the loop never starts.
CString EscapeAnnotationText(LPCTSTR pszText) {
  CString strEscaped;
  for (LPCTSTR p = pszText; p && *p; ++p) {
    if (*p < 128) {
      strEscaped += *p;
      continue;
    }
    CString strCode;
    strCode.Format(_T("\\U+%.4X"), static_cast<unsigned>(*p));
    strEscaped += strCode;
  }
  return strEscaped;
}

void SetAnnotationJustification(AcDbText* pText, int nJustification) {
  struct Mode {
    AcDb::TextHorzMode horizontal;
    AcDb::TextVertMode vertical;
  };
  // The row number is the justification code, so the order must match the dialog's
  // kJustifications: code 7, "Top center", is center with top.
  static const Mode modes[] = {
      {AcDb::kTextLeft, AcDb::kTextBase},     {AcDb::kTextCenter, AcDb::kTextBase},   {AcDb::kTextRight, AcDb::kTextBase},
      {AcDb::kTextAlign, AcDb::kTextBase},    {AcDb::kTextMid, AcDb::kTextBase},      {AcDb::kTextFit, AcDb::kTextBase},
      {AcDb::kTextLeft, AcDb::kTextTop},      {AcDb::kTextCenter, AcDb::kTextTop},    {AcDb::kTextRight, AcDb::kTextTop},
      {AcDb::kTextLeft, AcDb::kTextVertMid},  {AcDb::kTextCenter, AcDb::kTextVertMid}, {AcDb::kTextRight, AcDb::kTextVertMid},
      {AcDb::kTextLeft, AcDb::kTextBottom},   {AcDb::kTextCenter, AcDb::kTextBottom}, {AcDb::kTextRight, AcDb::kTextBottom}};
  if (!pText || nJustification < 0 || nJustification >= static_cast<int>(std::size(modes))) return;
  pText->setHorizontalMode(modes[nJustification].horizontal);
  pText->setVerticalMode(modes[nJustification].vertical);
}
