// The host's input: lines of a script file (UTF-8, CR LF or LF), then of the
// terminal; or standard input alone.
#include <gm/CadShell.h>
#include <gm/Utf.h>

#include <fstream>
#include <iostream>
#include <unistd.h>

namespace gm::cadshell {
namespace {

bool ReadUtf8Line(std::istream& in, std::u16string& line, bool& first) {
  std::string bytes;
  if (!std::getline(in, bytes)) return false;
  if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  if (first && bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  first = false;
  line = gm::FromUtf8(bytes);
  return true;
}

class StandardInput : public gm::cad::InputSource {
 public:
  bool ReadLine(std::u16string& line) override { return ReadUtf8Line(std::cin, line, m_first); }
  bool ShowsInput() const override { return isatty(STDIN_FILENO) != 0; }

 private:
  bool m_first = true;
};

class ScriptThenTerminal : public gm::cad::InputSource {
 public:
  explicit ScriptThenTerminal(const std::string& path) : m_script(path, std::ios::binary) {}
  bool IsOpen() const { return m_script.is_open(); }
  bool ReadLine(std::u16string& line) override {
    if (m_inScript && ReadUtf8Line(m_script, line, m_first)) return true;
    m_inScript = false;
    // Once the script ends a person at a terminal carries on; nobody else is asked.
    return isatty(STDIN_FILENO) && m_terminal.ReadLine(line);
  }
  bool ShowsInput() const override { return !m_inScript && m_terminal.ShowsInput(); }

 private:
  std::ifstream m_script;
  StandardInput m_terminal;
  bool m_inScript = true;
  bool m_first = true;
};

}  // namespace

std::unique_ptr<gm::cad::InputSource> MakeInput(const std::string& scriptPath, std::string& error) {
  if (scriptPath.empty()) return std::make_unique<StandardInput>();
  auto input = std::make_unique<ScriptThenTerminal>(scriptPath);
  if (!input->IsOpen()) {
    error = "cannot read the script " + scriptPath;
    return nullptr;
  }
  return input;
}

}  // namespace gm::cadshell
