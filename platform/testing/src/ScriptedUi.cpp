/*
 * Answers UI prompts from one queue of steps per caption. On and Inspect fill the queues,
 * NextAction empties them from the front, and Show and Refuse log what happened for Boxes and
 * Transcript. Queues are found through Key, so captions match whatever their case.
 */
#include <gmtest/ScriptedUi.h>

#include <gm/Utf.h>
#include <tchar.h>

namespace gmtest {

// Drivers nest: each remembers the one it replaced, so they must be destroyed in reverse order of
// creation.
ScriptedUi::ScriptedUi() : m_previous(gm::ui::SetDriver(this)) {}

ScriptedUi::~ScriptedUi() { gm::ui::SetDriver(m_previous); }

std::u16string ScriptedUi::Key(const std::u16string& caption) {
  std::u16string key = caption;
  for (char16_t& c : key) c = towlower16(c);
  return key;
}

ScriptedUi& ScriptedUi::On(const std::u16string& caption, const std::vector<std::u16string>& actions) {
  auto& queue = m_queues[Key(caption)];
  for (const auto& action : actions) queue.push_back(Step{action, nullptr});
  return *this;
}

ScriptedUi& ScriptedUi::Inspect(const std::u16string& caption, std::function<void(HWND)> look) {
  m_queues[Key(caption)].push_back(Step{{}, std::move(look)});
  return *this;
}

bool ScriptedUi::NextAction(const gm::ui::Prompt& prompt, std::u16string& line) {
  auto it = m_queues.find(Key(prompt.caption));
  while (it != m_queues.end() && !it->second.empty()) {
    // The step is copied and removed before its look runs, so a look may queue further steps or
    // lead to another prompt without disturbing this one.
    Step step = it->second.front();
    it->second.pop_front();
    if (step.look) {
      step.look(prompt.window);
      continue;
    }
    line = step.action;
    return true;
  }
  return false;
}

void ScriptedUi::Show(const gm::ui::Prompt& prompt, const std::u16string& text) {
  // A box's message comes with the prompt, a dialog's description with the text argument.
  m_seen.push_back(Shown{prompt.kind, prompt.caption, prompt.kind == gm::ui::Prompt::kMessageBox ? prompt.text : text});
}

void ScriptedUi::Refuse(const gm::ui::Prompt& prompt, const std::u16string& line, const std::u16string& reason) {
  m_refusals.push_back(prompt.caption + u": " + line + u": " + reason);
}

std::vector<std::u16string> ScriptedUi::Boxes() const {
  std::vector<std::u16string> boxes;
  for (const Shown& s : m_seen)
    if (s.kind == gm::ui::Prompt::kMessageBox) boxes.push_back(s.caption + u": " + s.text);
  return boxes;
}

size_t ScriptedUi::Unused(const std::u16string& caption) const {
  auto it = m_queues.find(Key(caption));
  // Looks that never ran count as well as actions.
  return it == m_queues.end() ? 0 : it->second.size();
}

std::string ScriptedUi::Transcript() const {
  std::string out;
  for (const Shown& s : m_seen) out += gm::ToUtf8(s.text) + "\n";
  for (const auto& r : m_refusals) out += "refused: " + gm::ToUtf8(r) + "\n";
  return out;
}

}  // namespace gmtest
