// The host's prompts answered by the test: lines taken in order, as typed by a person
// who does not see them echoed; once they run out every prompt is cancelled. An empty
// list answers nothing. For tests that link the CAD host.
#pragma once
#include <acedads.h>
#include <gm/CadHost.h>

#include <deque>
#include <initializer_list>
#include <string>

namespace gmtest {

class ScriptedInput : public gm::cad::InputSource {
 public:
  std::deque<std::u16string> lines;

  // Queues the answers for the next prompts, one per item.
  void Answer(std::initializer_list<const char16_t*> answers) {
    for (const char16_t* answer : answers) lines.emplace_back(answer);
  }
  bool ReadLine(std::u16string& line) override {
    if (lines.empty()) return false;
    line = lines.front();
    lines.pop_front();
    return true;
  }
  bool ShowsInput() const override { return false; }
};

// Ends a test's input: the answers left are dropped, the host is left without a source
// and whatever it still holds typed ahead is consumed, so the next test starts clean.
inline void EndScriptedInput(ScriptedInput& input) {
  input.lines.clear();
  gm::cad::SetInputSource(nullptr);
  ACHAR rest[16];
  while (!gm::cad::InputEnded()) acedGetString(1, u"", rest);
}

}  // namespace gmtest
