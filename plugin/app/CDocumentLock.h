// A write lock of the current document for the scope of a command body; released
// on every way out, exceptions included.
#pragma once
#include <acdocman.h>

class CDocumentLock {
 public:
  CDocumentLock();
  ~CDocumentLock();
  CDocumentLock(const CDocumentLock&) = delete;
  CDocumentLock& operator=(const CDocumentLock&) = delete;

  bool IsLocked() const { return m_bLocked; }

 private:
  AcApDocument* m_pDoc;
  bool m_bLocked;
};
