// The host's one drawing: created, opened and saved as DXF; loaded modules hear of
// each drawing opened (kLoadDwgMsg) and closed (kUnloadDwgMsg).
#pragma once
#include <dbmain.h>

#include <memory>
#include <string>

class AcApDocument;

namespace gm::cadshell {

class HostDrawings {
 public:
  HostDrawings() = default;
  ~HostDrawings();
  HostDrawings(const HostDrawings&) = delete;
  HostDrawings& operator=(const HostDrawings&) = delete;

  void New();
  // A drawing that cannot be read leaves one line and the current drawing open; false.
  bool Open(const std::u16string& path);
  // Saves as the file (or, with an empty path, the drawing's own file); false with one line.
  bool Save(const std::u16string& path);
  // Whether a drawing is open.
  bool IsOpen() const { return m_pDatabase != nullptr; }
  // The drawing's file, empty for one never saved.
  std::u16string FileName() const;
  // Whether the drawing changed since it was made, opened or saved.
  bool Modified() const;
  void Close();

 private:
  void Show(std::unique_ptr<AcDbDatabase> database);
  std::unique_ptr<AcDbDatabase> m_pDatabase;
  AcApDocument* m_pDocument = nullptr;
};

}  // namespace gm::cadshell
