/*
 * Keeps the open documents in one shared record that also says which of them is current.
 * OpenDocument adds a document, makes it current and makes its database the working one;
 * CloseDocument takes these settings back before it destroys the document. Locking and unlocking
 * look the document up in the record first, so a pointer that is no longer held is refused.
 */
#include <acdocman.h>
#include <dbapserv.h>
#include <dbmain.h>
#include <gm/Utf.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Documents {
  std::vector<std::unique_ptr<AcApDocument>> open;
  AcApDocument* current = nullptr;
};

Documents& TheDocuments() {
  static Documents documents;
  return documents;
}

// Compares addresses without reading through pDoc, so null or a document already closed simply
// gives false.
bool IsHeld(const AcApDocument* pDoc) {
  const auto& open = TheDocuments().open;
  return pDoc && std::any_of(open.begin(), open.end(), [pDoc](const auto& p) { return p.get() == pDoc; });
}

}  // namespace

AcApDocument* AcApDocManager::curDocument() const { return TheDocuments().current; }

int AcApDocManager::documentCount() const { return static_cast<int>(TheDocuments().open.size()); }

Acad::ErrorStatus AcApDocManager::lockDocument(AcApDocument* pDoc, AcAp::DocLockMode mode, const ACHAR*,
                                               const ACHAR*, bool) {
  if (!IsHeld(pDoc) || mode == AcAp::kNone || mode == AcAp::kNotLocked) return Acad::eInvalidInput;
  pDoc->m_locks.push_back(mode);
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::unlockDocument(AcApDocument* pDoc) {
  if (!IsHeld(pDoc)) return Acad::eInvalidInput;
  if (pDoc->m_locks.empty()) return Acad::eNotApplicable;
  // Locks nest and the newest goes first: after two locks, two unlocks succeed and a third returns
  // eNotApplicable.
  pDoc->m_locks.pop_back();
  return Acad::eOk;
}

AcApDocument* AcApDocManager::document(const AcDbDatabase* pDb) const {
  for (const auto& pDoc : TheDocuments().open)
    if (pDb && pDoc->database() == pDb) return pDoc.get();
  return nullptr;
}

AcApDocumentIterator* AcApDocManager::newAcApDocumentIterator() const {
  // The iterator gets a snapshot of the list, so documents opened later do not appear in it.
  std::vector<AcApDocument*> documents;
  for (const auto& pDoc : TheDocuments().open) documents.push_back(pDoc.get());
  return new AcApDocumentIterator(std::move(documents));
}

const ACHAR* AcApDocument::fileName() const {
  // The name is worked out anew on each call and held in m_fileName, so a pointer from an earlier
  // call should not be kept.
  const ACHAR* pName = nullptr;
  if (m_pDatabase && m_pDatabase->getFilename(pName) == Acad::eOk && pName && *pName)
    m_fileName = pName;
  else
    m_fileName = u"Drawing1.dxf";
  return m_fileName.c_str();
}

AcApDocManager* acDocManagerPtr() {
  static AcApDocManager manager;
  return &manager;
}

namespace gm::cad {

AcApDocument* OpenDocument(AcDbDatabase* pDatabase) {
  Documents& documents = TheDocuments();
  documents.open.push_back(std::make_unique<AcApDocument>(pDatabase));
  documents.current = documents.open.back().get();
  acdbHostApplicationServices()->setWorkingDatabase(pDatabase);
  return documents.current;
}

void CloseDocument(AcApDocument* pDoc) {
  Documents& documents = TheDocuments();
  if (!IsHeld(pDoc)) return;
  if (documents.current == pDoc) {
    documents.current = nullptr;
    // The working database is cleared only if it is still this document's. The document must be
    // alive for this test, so the erase comes last.
    if (acdbHostApplicationServices()->workingDatabase() == pDoc->database())
      acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  }
  std::erase_if(documents.open, [pDoc](const auto& p) { return p.get() == pDoc; });
}

}  // namespace gm::cad
