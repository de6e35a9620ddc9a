/*
 * Keeps one database and the document that shows it as a pair. New and Open build a database and
 * pass it to Show, which closes the old pair before it installs the new one; Save writes the
 * current database.
 */
#include "HostDrawings.h"

#include <acdocman.h>
#include <gm/CadHost.h>
#include <gm/HostFace.h>
#include <shlwapi.h>

namespace gm::cadshell {

HostDrawings::~HostDrawings() { Close(); }

void HostDrawings::Close() {
  if (!m_pDocument) return;
  // Sent while the document still exists, so that a module can use it one last time.
  gm::cad::SendAppMessage(AcRx::kUnloadDwgMsg, m_pDocument);
  gm::cad::CloseDocument(m_pDocument);
  m_pDocument = nullptr;
  // The document was opened on this database, so the database is freed last.
  m_pDatabase.reset();
}

void HostDrawings::Show(std::unique_ptr<AcDbDatabase> database) {
  Close();
  m_pDatabase = std::move(database);
  m_pDocument = gm::cad::OpenDocument(m_pDatabase.get());
  gm::cad::SendAppMessage(AcRx::kLoadDwgMsg, m_pDocument);
}

void HostDrawings::New() { Show(std::make_unique<AcDbDatabase>(true, false)); }

bool HostDrawings::Open(const std::u16string& path) {
  if (!PathFileExistsW(path.c_str())) {
    gm::cad::WriteCommandLine(u"\nCannot open " + path + u": there is no such file.");
    return false;
  }
  // Made without the default contents, unlike in New, because readDwgFile fills it.
  auto database = std::make_unique<AcDbDatabase>(false, false);
  const Acad::ErrorStatus es = database->readDwgFile(path.c_str());
  if (es != Acad::eOk) {
    const std::u16string reason = database->dxfErrorText();
    gm::cad::WriteCommandLine(u"\nCannot open " + path + u": " +
                              (reason.empty() ? std::u16string(acadErrorStatusText(es)) : reason) + u".");
    return false;
  }
  if (const std::u16string notice = gm::cad::DrawingReadNotice(database.get()); !notice.empty())
    gm::cad::WriteCommandLine(u"\n" + notice);
  // Reached only after a successful read; until here the current drawing is untouched.
  Show(std::move(database));
  return true;
}

bool HostDrawings::Save(const std::u16string& path) {
  // The file name is copied before saveAs runs, so the messages below can name the target.
  const std::u16string target = path.empty() ? FileName() : path;
  if (!m_pDatabase || target.empty()) return false;
  const Acad::ErrorStatus es = m_pDatabase->saveAs(target.c_str());
  if (es != Acad::eOk) {
    const std::u16string reason = m_pDatabase->dxfErrorText();
    gm::cad::WriteCommandLine(u"\nCannot save the drawing as " + target + u": " +
                              (reason.empty() ? std::u16string(acadErrorStatusText(es)) : reason) + u".");
    return false;
  }
  gm::cad::WriteCommandLine(u"\nSaved " + target + u".");
  return true;
}

bool HostDrawings::Modified() const { return gm::cad::DrawingModified(m_pDatabase.get()); }

std::u16string HostDrawings::FileName() const {
  const ACHAR* name = nullptr;
  // A missing database, a failed call and a null name all give an empty string.
  return m_pDatabase && m_pDatabase->getFilename(name) == Acad::eOk && name ? std::u16string(name) : u"";
}

}  // namespace gm::cadshell
