// An xrecord: a chain of typed values (group codes 1..369 of the drawing format, with
// the structural codes 5, 100, 102 and 105 excluded) kept as it was given.
#pragma once
#include <dbmain.h>

class AcDbXrecord : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbXrecord);

 public:
  AcDbXrecord();
  ~AcDbXrecord() override;

  // A copy of the data (null when empty); the caller releases it with acutRelRb.
  Acad::ErrorStatus rbChain(resbuf** ppRb, AcDbDatabase* auxDb = nullptr) const;
  // Replaces the data by a copy of the chain. Refused (nothing changes): a code outside
  // the allowed ones (eInvalidDxfCode) and a binary chunk (310-319) of more than 127 bytes
  // (eInvalidResBuf).
  Acad::ErrorStatus setFromRbChain(const resbuf& pRb, AcDbDatabase* auxDb = nullptr);
  bool isXlateReferences() const { return true; }

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;

 private:
  friend class gm::cad::DatabaseAccess;
  resbuf* m_pData = nullptr;
  int m_cloning = 1;
};
