// Where the answers to prompts come from: the answers of a running acedCommandS
// (an argument frame), strings sent to the document, then the host's input source.
#pragma once
#include <string>
#include <vector>

namespace gm::cad {

enum class InputRule {
  kBlankEnds,  // a blank ends the answer; the rest stays for the next prompt
  kLineEnds,   // the whole item is the answer
  kDriverLine, // as kLineEnds, and a transparent command ('NAME ...) is the answer too
  kCommandName // as kBlankEnds; the end of input is no cancel but the end of work
};

// Shows the prompt and takes the next item: RTNORM with its text, or RTCAN for Esc,
// for the end of input, or when the argument frame has no answer left.
int ReadItem(const std::u16string& prompt, InputRule rule, std::u16string& text);

// Text sent to the current document, as if typed: line ends end items, ESC and
// ETX characters are Esc items.
void QueueTypedText(const std::u16string& text, bool echo);

// The answers given to acedCommandS while its commands run.
class ArgumentFrame {
 public:
  explicit ArgumentFrame(std::vector<std::u16string> items);
  ~ArgumentFrame();
  ArgumentFrame(const ArgumentFrame&) = delete;
  ArgumentFrame& operator=(const ArgumentFrame&) = delete;

  // The next answer (a command name when no prompt took it); false when none is left.
  bool Take(std::u16string& item);
  // A prompt inside the frame was cancelled or found no answer.
  bool Cancelled() const { return m_cancelled; }

 private:
  friend int ReadItem(const std::u16string&, InputRule, std::u16string&);
  friend void CancelCommandInput();
  std::vector<std::u16string> m_items;
  size_t m_next = 0;
  bool m_cancelled = false;
  ArgumentFrame* m_pOuter = nullptr;
};

// Output of prompts and answers is suppressed while commands run from a frame and
// CMDECHO is 0.
bool EchoSuppressed();

// Runs a transparent command line (without its quote); false when none has that name.
bool RunTransparentCommand(const std::u16string& line);

}  // namespace gm::cad
