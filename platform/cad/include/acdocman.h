// Documents (one per open drawing) and the document manager. A command that changes a
// document from outside the document's own command context locks it first; locks nest
// and every lock is undone by one unlock.
#pragma once
#include <acadstrc.h>
#include <windef.h>

#include <string>
#include <vector>

class AcDbDatabase;

namespace AcAp {
enum DocLockMode {
  kNone = 0x00,
  kAutoWrite = 0x01,
  kNotLocked = 0x02,
  kWrite = 0x04,
  kProtectedAutoWrite = 0x14,
  kRead = 0x20,
  kXWrite = 0x40
};
}  // namespace AcAp

class AcApDocument {
 public:
  explicit AcApDocument(AcDbDatabase* pDatabase) : m_pDatabase(pDatabase) {}
  AcApDocument(const AcApDocument&) = delete;
  AcApDocument& operator=(const AcApDocument&) = delete;

  AcDbDatabase* database() const { return m_pDatabase; }
  // The drawing file of the document; "Drawing1.dxf" (as DWGNAME) while it has none.
  const ACHAR* fileName() const;
  // The mode of the innermost lock, kNotLocked when there is none.
  AcAp::DocLockMode myLockMode() const { return m_locks.empty() ? AcAp::kNotLocked : m_locks.back(); }
  int lockDepth() const { return static_cast<int>(m_locks.size()); }

 private:
  friend class AcApDocManager;
  AcDbDatabase* m_pDatabase;
  std::vector<AcAp::DocLockMode> m_locks;
  mutable std::u16string m_fileName;
};

// Walks the open documents in the order they were opened.
class AcApDocumentIterator {
 public:
  bool done() const { return m_index >= m_documents.size(); }
  void step() { ++m_index; }
  AcApDocument* document() const { return done() ? nullptr : m_documents[m_index]; }

 private:
  friend class AcApDocManager;
  explicit AcApDocumentIterator(std::vector<AcApDocument*> documents) : m_documents(std::move(documents)) {}
  std::vector<AcApDocument*> m_documents;
  size_t m_index = 0;
};

class AcApDocManager {
 public:
  // The document commands work on; null when the host has no drawing open.
  AcApDocument* curDocument() const;
  AcApDocument* mdiActiveDocument() const { return curDocument(); }
  int documentCount() const;
  // The document of a database; null when the database is no document's.
  AcApDocument* document(const AcDbDatabase* pDb) const;
  // A new iterator over the open documents; the caller deletes it.
  AcApDocumentIterator* newAcApDocumentIterator() const;

  // eInvalidInput for a document the manager does not hold or a mode that is no lock
  // (kNone, kNotLocked).
  Acad::ErrorStatus lockDocument(AcApDocument* pDoc, AcAp::DocLockMode mode = AcAp::kWrite,
                                 const ACHAR* pGlobalCmdName = nullptr, const ACHAR* pLocalCmdName = nullptr,
                                 bool prompt = true);
  // eNotApplicable when the document is not locked.
  Acad::ErrorStatus unlockDocument(AcApDocument* pDoc);

  // Queues the text as if typed on the document's command line (line ends end
  // answers, ESC cancels; see gm/CadHost.h): the waiting prompt, else the command
  // prompt, takes it. eInvalidInput for a document that is not the current one.
  Acad::ErrorStatus sendStringToExecute(AcApDocument* pDoc, const ACHAR* pszExecute, bool bActivate = true,
                                        bool bWrapUpInactiveDoc = false, bool bEchoString = true);

  // Makes a module's resources the ones dialogs and strings load from, until the
  // matching pop (gm::cad::CurrentResourceHandle); pushes nest.
  void pushResourceHandle(HINSTANCE hNewResourceHandle);
  void popResourceHandle();
};

AcApDocManager* acDocManagerPtr();
#define acDocManager acDocManagerPtr()

namespace gm::cad {
// The host's side: a drawing opened as a document becomes the current document and
// its database the working database; closing the current document leaves none current
// (and no working database). The document manager keeps the documents.
AcApDocument* OpenDocument(AcDbDatabase* pDatabase);
void CloseDocument(AcApDocument* pDoc);
}  // namespace gm::cad
