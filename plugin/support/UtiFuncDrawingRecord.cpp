// The members of CUtiFunc that keep the drawing-wide record in the named-object
// dictionary.
#include <acutads.h>
#include <dbapserv.h>
#include <dbdict.h>
#include <dbxrecrd.h>
#include <tchar.h>

#include <cmath>

#include "ArxUtils.h"
#include "UtiFuncError.h"

// The drawing-wide record is a drawing record of the library in the maker's dictionary.
bool CUtiFunc::SaveDrawingVariables(LPCTSTR pszRecord, const resbuf* pChain) {
  return saveDrawingRecord(kMakerDictionary, pszRecord, pChain) == 1;
}

bool CUtiFunc::GetDrawingVariable(LPCTSTR pszRecord, int nIndex, resbuf*& pItem) {
  resbuf* pChain = nullptr;
  if (nIndex < 0 || !getDrawingRecord(kMakerDictionary, pszRecord, pChain)) return false;
  resbuf** ppLink = &pChain;
  for (int i = 0; *ppLink && i < nIndex; ++i) ppLink = &(*ppLink)->rbnext;
  resbuf* pFound = *ppLink;
  if (pFound) {
    // Cut the item out of the chain: the caller owns it, the rest is released.
    *ppLink = pFound->rbnext;
    pFound->rbnext = nullptr;
    pItem = pFound;
  }
  acutRelRb(pChain);
  return pFound != nullptr;
}

double CUtiFunc::GetCellWidthFactor() {
  resbuf* pItem = nullptr;
  double dFactor = 1.0;
  if (GetDrawingVariable(kDrawingRecord, 1, pItem)) {
    if (pItem->restype == AcDb::kDxfReal && std::isfinite(pItem->resval.rreal) && pItem->resval.rreal > 0.0)
      dFactor = pItem->resval.rreal;
    acutRelRb(pItem);
  }
  return dFactor;
}

bool CUtiFunc::SaveCellWidthFactor(double dFactor) {
  if (!std::isfinite(dFactor) || dFactor <= 0.0) return false;
  resbuf* pChain = acutBuildList(AcDb::kDxfInt16, 1, AcDb::kDxfReal, dFactor, 0);
  if (!pChain) return false;
  const bool bSaved = SaveDrawingVariables(kDrawingRecord, pChain);
  acutRelRb(pChain);
  return bSaved;
}
