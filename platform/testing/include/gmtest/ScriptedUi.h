// The tests' UI driver: actions queued per window caption (dialog caption, message
// box caption, file dialog title), taken in order whenever a window with that
// caption waits for the person. A window whose queue is empty is cancelled. Every
// dialog, box and refused action is kept for the test to check.
#pragma once
#include <gm/UiDriver.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace gmtest {

class ScriptedUi : public gm::ui::Driver {
 public:
  struct Shown {
    gm::ui::Prompt::Kind kind;
    std::u16string caption;
    std::u16string text;  // a dialog's description; a box's message
  };

  // Installs itself as the active driver; the destructor puts the previous one back.
  ScriptedUi();
  ~ScriptedUi() override;
  ScriptedUi(const ScriptedUi&) = delete;
  ScriptedUi& operator=(const ScriptedUi&) = delete;

  // Queues actions (lines of the action language) for the caption.
  ScriptedUi& On(const std::u16string& caption, const std::vector<std::u16string>& actions);
  // Queues a look at the window: the function runs when its turn comes, then the
  // next action is taken.
  ScriptedUi& Inspect(const std::u16string& caption, std::function<void(HWND)> look);

  const std::vector<Shown>& Seen() const { return m_seen; }
  // Message boxes in the order shown, as "caption: text".
  std::vector<std::u16string> Boxes() const;
  const std::vector<std::u16string>& Refusals() const { return m_refusals; }
  // Actions queued for the caption that were never taken.
  size_t Unused(const std::u16string& caption) const;
  // Everything shown and refused, for a failing test's message.
  std::string Transcript() const;

 protected:
  bool NextAction(const gm::ui::Prompt& prompt, std::u16string& line) override;
  void Show(const gm::ui::Prompt& prompt, const std::u16string& text) override;
  void Refuse(const gm::ui::Prompt& prompt, const std::u16string& line, const std::u16string& reason) override;

 private:
  struct Step {
    std::u16string action;
    std::function<void(HWND)> look;
  };
  static std::u16string Key(const std::u16string& caption);

  gm::ui::Driver* m_previous;
  std::map<std::u16string, std::deque<Step>> m_queues;
  std::vector<Shown> m_seen;
  std::vector<std::u16string> m_refusals;
};

}  // namespace gmtest
