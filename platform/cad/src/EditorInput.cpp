/*
 * Answers prompts from one shared InputState. ReadItem takes the next item from the innermost
 * argument frame when there is one, else from the queue of typed text, and only then from the
 * input source. Frames link themselves into that state when constructed and restore the outer one
 * when destroyed, so they must end in the reverse order of their creation. While a frame is
 * active, neither the queue nor the source is read, and running out of its answers counts as a
 * cancel.
 */
#include "EditorInput.h"

#include "EditorText.h"

#include <accmd.h>
#include <acedads.h>
#include <gm/CadHost.h>
#include <gm/HostFace.h>
#include <gm/MessagePump.h>
#include <tchar.h>

#include <deque>
#include <map>

namespace gm::cad {
namespace {

struct Item {
  std::u16string text;
  bool echo = true;
};

struct InputState {
  InputSource* source = nullptr;
  bool ended = false;
  // A deque, because ReadItem puts the unread rest of an item back at the front.
  std::deque<Item> typed;
  ArgumentFrame* frame = nullptr;
  std::map<std::u16string, TransparentCommand> transparent;  // upper-case names
};

InputState& State() {
  static InputState state;
  return state;
}

// Trim removes only spaces and tabs, so a raw ESC or ETX character survives it and is still
// recognised here.
bool IsEscape(const std::u16string& text) {
  const std::u16string trimmed = Trim(text);
  return trimmed == kEscapeItem || trimmed == u"\x1b" || trimmed == u"\x03";
}

void Write(const std::u16string& text) {
  if (!text.empty()) WriteCommandLine(text);
}

}  // namespace

ArgumentFrame::ArgumentFrame(std::vector<std::u16string> items) : m_items(std::move(items)) {
  m_pOuter = State().frame;
  State().frame = this;
}

ArgumentFrame::~ArgumentFrame() { State().frame = m_pOuter; }

bool ArgumentFrame::Take(std::u16string& item) {
  if (m_next >= m_items.size()) return false;
  item = m_items[m_next++];
  return true;
}

// Skips the answers left in the innermost frame, so both Take and the next ReadItem find none.
// Outer frames keep theirs.
void CancelCommandInput() {
  if (ArgumentFrame* frame = State().frame) {
    frame->m_next = frame->m_items.size();
    frame->m_cancelled = true;
  }
}

bool EchoSuppressed() {
  if (!State().frame) return false;
  resbuf echo{};
  // A failed read or a value of another type leaves the echo on.
  return acedGetVar(u"CMDECHO", &echo) == RTNORM && echo.restype == RTSHORT && echo.resval.rint == 0;
}

// "LINE\r\n0,0" gives two items, "LINE" and "0,0": the last needs no line end. An empty line gives
// an empty item. Blanks stay in the item, since ReadItem splits at them only if the prompt's rule
// says so.
void QueueTypedText(const std::u16string& text, bool echo) {
  std::u16string current;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\n' || c == u'\r') {
      State().typed.push_back({current, echo});
      current.clear();
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;  // CR LF is one line end
    } else if (c == u'\x1b' || c == u'\x03') {
      // Text before an Esc becomes an item of its own, so it is answered before the cancel takes
      // effect.
      if (!current.empty()) State().typed.push_back({current, echo});
      current.clear();
      State().typed.push_back({kEscapeItem, echo});
    } else {
      current += c;
    }
  }
  if (!current.empty()) State().typed.push_back({current, echo});
}

bool RunTransparentCommand(const std::u16string& line) {
  const std::u16string trimmed = Trim(line);
  size_t blank = 0;
  while (blank < trimmed.size() && !IsBlank(trimmed[blank])) ++blank;
  const std::u16string name = Upper(trimmed.substr(0, blank));
  const std::u16string arguments = Trim(trimmed.substr(blank));
  auto it = State().transparent.find(name);
  if (it != State().transparent.end()) {
    TransparentCommand command = it->second;  // the command may replace itself
    command(arguments);
    return true;
  }
  // Tries the local command name first, then the global one. A command found without the
  // transparent flag is treated like an unknown name.
  AcEdCommand* pCommand = acedRegCmds->lookupCmd(name.c_str(), false);
  if (!pCommand) pCommand = acedRegCmds->lookupCmd(name.c_str(), true);
  if (pCommand && (pCommand->commandFlags() & ACRX_CMD_TRANSPARENT)) {
    pCommand->functionAddr()();
    return true;
  }
  return false;
}

int ReadItem(const std::u16string& prompt, InputRule rule, std::u16string& text) {
  InputState& state = State();
  ArgumentFrame* frame = state.frame;
  const bool quiet = EchoSuppressed();
  if (!quiet) Write(prompt);
  for (;;) {
    Item item;
    bool fromFrame = false;
    if (frame) {
      if (frame->m_next >= frame->m_items.size()) {
        frame->m_cancelled = true;
        if (!quiet) Write(u"*Cancel*");
        return RTCAN;
      }
      item.text = frame->m_items[frame->m_next++];
      fromFrame = true;
    } else {
      // Runs before the queue is looked at, so text that a posted message queues can answer this
      // very prompt.
      PumpPostedMessages();
      std::u16string line;
      if (!state.typed.empty()) {
        item = state.typed.front();
        state.typed.pop_front();
      } else if (!state.ended && state.source && state.source->ReadLine(line)) {
        item = {line, !state.source->ShowsInput()};
      } else {
        // Once set, later reads no longer ask the source until SetInputSource clears it; queued
        // text is still served.
        state.ended = true;
        if (rule != InputRule::kCommandName) Write(u"*Cancel*");
        return RTCAN;
      }
    }
    if (IsEscape(item.text)) {
      if (frame) frame->m_cancelled = true;
      if (!quiet) Write(u"*Cancel*");
      return RTCAN;
    }
    // Comes before the split at blanks, so the command gets its whole line with arguments. The
    // prompt is then shown again, because it still has no answer. In a frame, a leading quote is
    // ordinary text.
    if (!fromFrame && rule != InputRule::kDriverLine && !item.text.empty() && item.text[0] == u'\'') {
      if (item.echo) Write(item.text);
      if (!RunTransparentCommand(item.text.substr(1)))
        Write(u"\nUnknown transparent command \"" + Trim(item.text.substr(1)) + u"\".");
      Write(prompt);
      continue;
    }
    if (rule != InputRule::kLineEnds && rule != InputRule::kDriverLine) {
      std::u16string trimmed = Trim(item.text);
      size_t blank = 0;
      while (blank < trimmed.size() && !IsBlank(trimmed[blank])) ++blank;
      const std::u16string rest = Trim(trimmed.substr(blank));
      item.text = trimmed.substr(0, blank);
      if (!rest.empty()) {
        if (fromFrame)
          frame->m_items.insert(frame->m_items.begin() + static_cast<ptrdiff_t>(frame->m_next), rest);
        else
          state.typed.push_front({rest, item.echo});
      }
    }
    if (item.echo && !quiet) Write(item.text);
    text = item.text;
    return RTNORM;
  }
}

int ReadHostInput(const std::u16string& prompt, std::u16string& text) {
  return ReadItem(prompt, InputRule::kDriverLine, text);
}

void SetInputSource(InputSource* source) {
  State().source = source;
  State().ended = false;
}

// Text queued after the source ran dry makes this false again until it is consumed.
bool InputEnded() { return State().ended && State().typed.empty(); }

void RegisterTransparentCommand(const std::u16string& name, TransparentCommand command) {
  if (command)
    State().transparent[Upper(name)] = std::move(command);
  else
    State().transparent.erase(Upper(name));
}

}  // namespace gm::cad
