/*
 * Locks on construction and remembers whether that worked, so only a held lock is released.
 */
#include "CDocumentLock.h"

CDocumentLock::CDocumentLock() : m_pDoc(acDocManager->curDocument()), m_bLocked(false) {
  m_bLocked = m_pDoc && acDocManager->lockDocument(m_pDoc, AcAp::kWrite) == Acad::eOk;
}

CDocumentLock::~CDocumentLock() {
  if (m_bLocked) acDocManager->unlockDocument(m_pDoc);
}
