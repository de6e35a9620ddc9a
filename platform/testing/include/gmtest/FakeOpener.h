// Stands in for the desktop's opener while it lives: a scratch folder that holds an
// "xdg-open" which only records what it was asked to open goes first on PATH, so
// ShellExecuteW hands its targets to it (also in programs the test starts). Without
// an opener (kNone) PATH names only an empty folder, so targets are printed.
#pragma once
#include <string>
#include <vector>

namespace gmtest {

class FakeOpener {
 public:
  enum Mode { kRecording, kNone };
  explicit FakeOpener(Mode mode = kRecording);
  ~FakeOpener();
  FakeOpener(const FakeOpener&) = delete;
  FakeOpener& operator=(const FakeOpener&) = delete;

  // The targets opened so far, sorted, once at least `count` have arrived (the
  // openers run detached, so they arrive a moment after the call and in no fixed
  // order); what there is after a few seconds otherwise.
  std::vector<std::string> Targets(size_t count) const;
  // The folder put on PATH.
  const std::string& Folder() const { return m_folder; }

 private:
  std::string m_folder;
  std::string m_record;
  std::string m_savedPath;
  bool m_hadPath = false;
};

}  // namespace gmtest
